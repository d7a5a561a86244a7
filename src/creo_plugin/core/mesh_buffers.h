// Scratch arrays of the one triangle-mesh object being built; emptied (length
// 0, storage kept) between objects and after every model.
#pragma once

#include <cstdint>
#include <vector>

struct MeshBuffers {
    std::vector<float> vertices;     // x, y, z per vertex, model units
    std::vector<float> normals;      // x, y, z per vertex
    std::vector<float> uv_tex;       // u, v per vertex
    std::vector<int32_t> triangles;  // three 0-based vertex indices per triangle

    void clear()
    {
        vertices.clear();
        normals.clear();
        uv_tex.clear();
        triangles.clear();
    }
};
