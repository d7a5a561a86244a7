// Building one triangle-mesh object in MeshBuffers and writing it: a
// surface's tessellation or a facet appended at a time, then the object with
// its geometry and material.
//
// Every count the scene receives is a signed 32-bit int (points, floats of
// "uv_tex", ints of "triangles"), and so is every index: what would take an
// object past those counts is not appended, so nothing is ever wrapped.
// "normals" and "uv_tex" stay aligned with the vertices they belong to:
// normals are written only when every vertex has one, and once any surface
// gave texture parameters the vertices of the others get 0 0.
#pragma once

#include "materials/material_record.h"
#include "core/mesh_buffers.h"
#include "host/pro_types.h"

#include <cstdint>

class CreoPlugin;

// The arrays of one tessellation as the host gave them; a count of 0 for an
// array the host did not give.
struct TessellationArrays {
    const Pro3dPnt* vertices = nullptr;
    int vertexCount = 0;
    const ProVector* normals = nullptr;
    int normalCount = 0;  // fewer than the vertices: the first vertices only
    const ProUvParam* params = nullptr;
    int paramCount = 0;  // likewise
    const ProTriangle* facets = nullptr;
    int facetCount = 0;
};

// Appends the vertices (narrowed to float) and the facets (shifted by
// vertexOffset, which then grows by the vertex count). Appends nothing and
// returns false when the object would outgrow its 32-bit counts or a facet
// names a vertex the tessellation does not have.
bool appendTessellation(MeshBuffers& mesh, const TessellationArrays& arrays, int32_t& vertexOffset);

// Appends one facet as three vertices of its own, each with the facet's
// normal, and the triangle of their indices. False, appending nothing, when
// the object would outgrow its 32-bit counts.
bool appendFacet(MeshBuffers& mesh, const double (&points)[3][3], const double (&normal)[3]);

// Writes the mesh as a triangle object named after the model, with its
// material, through the running request's client; nothing without a client.
void writeTriangleObject(CreoPlugin& plugin, const char* modelName, const MaterialRecord& record);
