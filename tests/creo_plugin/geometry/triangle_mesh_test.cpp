// Appending tessellations and facets to one object's mesh, with literal
// arrays: the running index offset, normals and texture coordinates that stay
// with their vertices, and what is refused (a facet outside its tessellation,
// counts past 32 bits).
#include "geometry/triangle_mesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

// A tessellation of n vertices (x = index), each with a normal and (u, v) =
// (index, -index), and n - 2 facets fanning from vertex 0.
struct Tessellation {
    explicit Tessellation(int n)
    {
        for (int i = 0; i < n; ++i) {
            points.push_back({double(i), 0.5, -1.0});
            normals.push_back({0.0, 0.0, 1.0});
            params.push_back({double(i), -double(i)});
        }
        for (int i = 1; i + 1 < n; ++i) {
            facets.push_back({0, i, i + 1});
        }
    }
    // The arrays as the host gives them; fewer normals or parameters when told.
    TessellationArrays arrays(int normalCount = -1, int paramCount = -1) const
    {
        TessellationArrays a;
        a.vertices = reinterpret_cast<const Pro3dPnt*>(points.data());
        a.vertexCount = int(points.size());
        a.normals = reinterpret_cast<const ProVector*>(normals.data());
        a.normalCount = normalCount < 0 ? int(normals.size()) : normalCount;
        a.params = reinterpret_cast<const ProUvParam*>(params.data());
        a.paramCount = paramCount < 0 ? int(params.size()) : paramCount;
        a.facets = reinterpret_cast<const ProTriangle*>(facets.data());
        a.facetCount = int(facets.size());
        return a;
    }

    std::vector<std::array<double, 3>> points, normals;
    std::vector<std::array<double, 2>> params;
    std::vector<std::array<int, 3>> facets;
};

TEST(TriangleMesh, SecondSurfaceIndicesAreShiftedByTheRunningOffset)
{
    MeshBuffers mesh;
    int32_t offset = 0;
    ASSERT_TRUE(appendTessellation(mesh, Tessellation(10).arrays(), offset));
    EXPECT_EQ(offset, 10);
    ASSERT_TRUE(appendTessellation(mesh, Tessellation(20).arrays(), offset));
    EXPECT_EQ(offset, 30);

    ASSERT_EQ(mesh.vertices.size(), 90u);
    EXPECT_EQ(mesh.vertices[3 * 10], 0.0f);  // the second surface's first vertex
    EXPECT_EQ(mesh.vertices[3 * 29], 19.0f);
    ASSERT_EQ(mesh.triangles.size(), 3u * (8 + 18));
    EXPECT_EQ(std::vector<int32_t>(mesh.triangles.begin(), mesh.triangles.begin() + 3),
              (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(std::vector<int32_t>(mesh.triangles.begin() + 24, mesh.triangles.begin() + 27),
              (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(mesh.triangles.back(), 29);
    EXPECT_EQ(mesh.normals.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.uv_tex.size(), 60u);
}

TEST(TriangleMesh, CoordinatesAreNarrowedToFloatAsTheyAreAppended)
{
    Tessellation t(3);
    t.points[1] = {0.1, 1e-3, 123456.789};
    t.params[2] = {0.3, 2.0 / 3.0};
    MeshBuffers mesh;
    int32_t offset = 0;
    ASSERT_TRUE(appendTessellation(mesh, t.arrays(), offset));
    EXPECT_EQ(mesh.vertices[3], 0.1f);
    EXPECT_EQ(mesh.vertices[4], 1e-3f);
    EXPECT_EQ(mesh.vertices[5], 123456.789f);
    EXPECT_EQ(mesh.uv_tex[4], 0.3f);
    EXPECT_EQ(mesh.uv_tex[5], float(2.0 / 3.0));
}

// Fewer normals than vertices: the first vertices keep theirs, and the
// object then has fewer normals than vertices (it is written without them).
// Texture coordinates missing for some vertices are filled with 0 0 as soon
// as any surface of the object gave some, before or after.
TEST(TriangleMesh, NormalsAndTextureCoordinatesStayWithTheirVertices)
{
    struct Case {
        const char* what;
        int firstParams;   // parameters the first surface (3 vertices) gives
        int secondParams;  // the second (4 vertices)
        std::vector<float> uv;
    };
    const Case cases[] = {
        {"both give all", -1, -1, {0, 0, 1, -1, 2, -2, 0, 0, 1, -1, 2, -2, 3, -3}},
        {"only the second gives", 0, -1, {0, 0, 0, 0, 0, 0, 0, 0, 1, -1, 2, -2, 3, -3}},
        {"only the first gives", -1, 0, {0, 0, 1, -1, 2, -2, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"the first gives two", 2, -1, {0, 0, 1, -1, 0, 0, 0, 0, 1, -1, 2, -2, 3, -3}},
        {"neither gives", 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshBuffers mesh;
        int32_t offset = 0;
        ASSERT_TRUE(appendTessellation(mesh, Tessellation(3).arrays(-1, c.firstParams), offset));
        ASSERT_TRUE(appendTessellation(mesh, Tessellation(4).arrays(2, c.secondParams), offset));
        EXPECT_EQ(mesh.uv_tex, c.uv);
        EXPECT_EQ(mesh.normals.size(), 3u * (3 + 2));
    }
}

TEST(TriangleMesh, RefusesWhatWouldBreakTheObjectAndAppendsNothingThen)
{
    Tessellation t(4);
    struct Case {
        const char* what;
        TessellationArrays arrays;
        int32_t offset;
    };
    TessellationArrays outside = t.arrays();
    std::vector<std::array<int, 3>> badFacets = {{0, 1, 2}, {0, 3, 4}};
    outside.facets = reinterpret_cast<const ProTriangle*>(badFacets.data());
    outside.facetCount = 2;
    TessellationArrays negative = outside;
    std::vector<std::array<int, 3>> negativeFacets = {{0, 1, -1}};
    negative.facets = reinterpret_cast<const ProTriangle*>(negativeFacets.data());
    negative.facetCount = 1;
    // Counts that would pass 32-bit array sizes are refused before any array is read.
    TessellationArrays manyVertices = t.arrays();
    manyVertices.vertexCount = std::numeric_limits<int32_t>::max();
    TessellationArrays manyFacets = t.arrays();
    manyFacets.facetCount = std::numeric_limits<int32_t>::max() / 3 + 1;
    TessellationArrays noFacets = t.arrays();
    noFacets.facets = nullptr;
    noFacets.facetCount = 0;

    const Case cases[] = {
        {"a facet names a vertex past the tessellation's", outside, 0},
        {"a negative index", negative, 0},
        {"more vertices than uv_tex can count", manyVertices, 0},
        {"more triangles than the index array can count", manyFacets, 0},
        {"an offset that would pass 32 bits", t.arrays(), std::numeric_limits<int32_t>::max() / 2 - 2},
        {"no facets", noFacets, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshBuffers mesh;
        int32_t offset = c.offset;
        EXPECT_FALSE(appendTessellation(mesh, c.arrays, offset));
        EXPECT_EQ(offset, c.offset);
        EXPECT_TRUE(mesh.vertices.empty());
        EXPECT_TRUE(mesh.triangles.empty());
        EXPECT_TRUE(mesh.normals.empty());
        EXPECT_TRUE(mesh.uv_tex.empty());
    }
}

TEST(TriangleMesh, FacetsGetVerticesOfTheirOwnWithTheFacetsNormal)
{
    MeshBuffers mesh;
    const double first[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const double second[3][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double up[3] = {0, 0, 1};
    const double tilted[3] = {0.6, 0, 0.8};
    ASSERT_TRUE(appendFacet(mesh, first, up));
    ASSERT_TRUE(appendFacet(mesh, second, tilted));
    EXPECT_EQ(mesh.vertices, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}));
    EXPECT_EQ(mesh.normals,
              (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1, 0.6f, 0, 0.8f, 0.6f, 0, 0.8f, 0.6f, 0, 0.8f}));
    EXPECT_EQ(mesh.triangles, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(mesh.uv_tex.empty());
}

TEST(TriangleMesh, EmptyingKeepsTheStorageForTheNextObject)
{
    MeshBuffers mesh;
    int32_t offset = 0;
    ASSERT_TRUE(appendTessellation(mesh, Tessellation(100).arrays(), offset));
    const std::size_t capacity = mesh.vertices.capacity();
    const float* storage = mesh.vertices.data();
    mesh.clear();
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_EQ(mesh.vertices.capacity(), capacity);
    offset = 0;
    ASSERT_TRUE(appendTessellation(mesh, Tessellation(50).arrays(), offset));
    EXPECT_EQ(mesh.vertices.data(), storage);
}

}  // namespace
