// The exact NURBS side of a model's surfaces, written beside the triangles
// when includeNURBS is on: the NURBS objects of each surface, read from the
// part's interface data and its tables (intf_surface_map.h) and written
// inside the surface's material group before the group's triangle object:
// each its B-spline patch followed by its trim loops (trim_loops.h).
#pragma once

#include "nurbs/surface_id_set.h"
#include "materials/material_record.h"
#include "host/pro_types.h"
#include "nurbs/intf_surface_map.h"
#include "core/nurbs_patch.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CreoPlugin;

// Writes one interface surface's B-spline patch into the current "nurbs"
// geometry: "umin", "umax", "vmin", "vmax", "uorder", "vorder", "uknot",
// "vknot" and "Pw" (v index outer, u index inner; x y z as the host gives
// them, w 1 without weights). A patch that cannot be read or does not add up
// (see readNurbsPatch) writes nothing.
void writeNurbsSurface(CreoPlugin& plugin, ProSurfacedata* interfaceSurface);

// The NURBS objects of one surface (surfaceId: its id): one object per
// record surfaceMap lists under that id, each with its patch, its trim loops and the
// material group's material.
void writeSurfaceNurbs(CreoPlugin& plugin, ProSurface surface, int surfaceId, const MaterialRecord& record,
                       ProMdl model, const char* modelName, ProIntfData* interfaceData, const IntfEdgeIndex& edgeIndex,
                       const SurfaceIdSet& surfaceIds, const IntfSurfaceMap& surfaceMap);

// The patch as the host gives it (ProBsplinesrfdataGet) turned into what is
// written, refilling the patch's arrays in place. False, with `patch`
// untouched, when it does not add up: a
// negative degree, fewer than one control point either way (the knot counts
// must exceed degree + 1), a missing array, fewer points (or weights, when
// given) than cu * cv, or arrays too large for the scene's 32-bit counts.
bool readNurbsPatch(const int degrees[2], const double* uKnots, const double* vKnots, const double* weights,
                    const Pro3dPnt* points, int uKnotCount, int vKnotCount, int pointCount, NurbsPatch& patch);
