// One surface into triangles: the chord height from the model's size and the
// user's quality, the host's tessellation with its retries at other
// qualities, and the mesh appended to the material group's object.
#pragma once

#include "nurbs/surface_id_set.h"
#include "materials/material_record.h"
#include "nurbs/intf_surface_map.h"
#include "host/held.h"
#include "host/pro_toolkit.h"

#include <cstdint>

class CreoPlugin;

// The diagonal of the model's outline box; 1.0 when the outline cannot be read.
double modelSize(ProMdl model);

// The quality tessellation works with: the stored setting clamped to 0..1,
// and 0.2 for a value that is no number. The retry passes step from it by
// 0.1 to the ends of that range, so they always end.
double tessellationQualityOf(double storedQuality);

typedef Held<ProSurfaceTessellationInput, ProSurfacetessellationinputFree> TessellationInput;

// A new tessellation input with the chord height for that quality:
// s = size * 0.01; b = 0 below a quality of 1e-6, else ln(q) * 0.2 + 1;
// h = s * 0.05 - b * (s * 0.05 - s * 1e-5). Held from its allocation; empty
// (and nothing set) when the host cannot allocate one.
TessellationInput makeTessellationInput(ProMdl model, double quality);

// Tessellates the surface with the model's input, retrying upwards and then
// downwards in steps of 0.1 of quality while the host fails (an input the
// host could not allocate counts as a failed attempt), and appends the
// mesh to the plug-in's meshBuffers with indices shifted by vertexOffset
// (which grows by the vertices appended). With includeNURBS, writes the
// surface's NURBS objects afterwards, whether or not it gave triangles.
void tessellateSurface(CreoPlugin& plugin, ProSurface surface, const MaterialRecord& record, ProMdl model,
                       const char* modelName, ProIntfData* interfaceData, const IntfEdgeIndex& edgeIndex,
                       const SurfaceIdSet& surfaceIds, ProSurfaceTessellationInput modelInput, int32_t& vertexOffset,
                       const IntfSurfaceMap& surfaceMap);
