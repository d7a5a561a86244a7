/*
 * Gathers one object's triangles into the plug-in's MeshBuffers and writes them as a "triangles"
 * geometry. appendTessellation adds a surface's indexed tessellation and shifts its facet indices
 * by a vertexOffset that the caller carries from surface to surface. appendFacet adds one flat
 * triangle with three vertices of its own. writeTriangleObject then sends plugin.meshBuffers,
 * followed by the object's material. Both appends refuse input that would push the counts past
 * what 32-bit array lengths can hold, and they check this before the mesh changes.
 */
#include "triangle_mesh.h"

#include "creo_plugin.h"
#include "material_definition.h"

#include "tnxScene_api.h"
#include "tnxSceneapi_oo.h"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace {

// The most vertices one object may hold: "uv_tex" counts two floats per vertex.
constexpr std::size_t kMaxVertices = static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) / 2;
// The most triangles: "triangles" counts three ints per triangle.
constexpr std::size_t kMaxTriangles = static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) / 3;

// Counts come from the flat arrays, which hold three values per vertex or per triangle: 12 floats
// of vertices mean 4 vertices.
std::size_t vertexCount(const MeshBuffers& mesh) { return mesh.vertices.size() / 3; }
std::size_t triangleCount(const MeshBuffers& mesh) { return mesh.triangles.size() / 3; }

bool fits(const MeshBuffers& mesh, std::size_t addedVertices, std::size_t addedTriangles)
{
    // The test subtracts from the limit instead of adding to the count, so a huge addition cannot
    // wrap around. This relies on the stored counts already being within the limits: with
    // kMaxTriangles - 10 triangles stored, adding 11 fails.
    return addedVertices <= kMaxVertices - vertexCount(mesh) && addedTriangles <= kMaxTriangles - triangleCount(mesh);
}

// Appends `count` triples of doubles as floats; the arrays are grown once.
void appendTriples(std::vector<float>& target, const double (*source)[3], std::size_t count)
{
    const std::size_t start = target.size();
    target.resize(start + 3 * count);
    float* out = target.data() + start;
    // Reads the rows as one contiguous run of 3 * count doubles, which is how an array of
    // double[3] is laid out.
    const double* in = &source[0][0];
    for (std::size_t k = 0; k < 3 * count; ++k) {
        out[k] = static_cast<float>(in[k]);
    }
}

}  // namespace

bool appendTessellation(MeshBuffers& mesh, const TessellationArrays& arrays, int32_t& vertexOffset)
{
    // Negative counts or missing arrays reject the surface before the mesh is touched.
    if (arrays.vertexCount < 0 || arrays.facetCount < 0 || !arrays.vertices || !arrays.facets) {
        return false;
    }
    const std::size_t vertices = static_cast<std::size_t>(arrays.vertexCount);
    const std::size_t facets = static_cast<std::size_t>(arrays.facetCount);
    const std::size_t first = vertexCount(mesh);
    // The offset plus this surface's vertices must stay within kMaxVertices. This keeps every
    // shifted index, and the offset after this surface, within int32_t.
    if (!fits(mesh, vertices, facets) || vertexOffset < 0 ||
        static_cast<std::size_t>(vertexOffset) > kMaxVertices - vertices) {
        return false;
    }

    // Facets first: a bad index leaves the object untouched.
    const std::size_t firstIndex = mesh.triangles.size();
    mesh.triangles.resize(firstIndex + 3 * facets);
    int32_t* out = mesh.triangles.data() + firstIndex;
    const int* in = &arrays.facets[0][0];
    bool outside = false;
    for (std::size_t k = 0; k < 3 * facets; ++k) {
        const int index = in[k];
        // The unsigned cast folds both bounds into one comparison. With vertexCount 4, the indices
        // -1 and 4 are both outside, while 0 to 3 are inside.
        outside |= static_cast<unsigned>(index) >= static_cast<unsigned>(arrays.vertexCount);
        // The addition is done in unsigned so that storing a bad index cannot overflow a signed
        // value; such results are thrown away just below. With offset 100, index 2 becomes 102.
        out[k] = static_cast<int32_t>(static_cast<uint32_t>(index) + static_cast<uint32_t>(vertexOffset));
    }
    if (outside) {
        // Cuts the triangles back to their earlier length, so nothing of the rejected surface
        // remains.
        mesh.triangles.resize(firstIndex);
        return false;
    }

    appendTriples(mesh.vertices, arrays.vertices, vertices);
    // Takes at most one normal per vertex. A surface that gives fewer normals leaves normals
    // shorter than vertices, which writeTriangleObject detects by comparing the two sizes.
    if (arrays.normals && arrays.normalCount > 0) {
        appendTriples(mesh.normals, arrays.normals,
                      std::min(vertices, static_cast<std::size_t>(arrays.normalCount)));
    }
    const bool hasParams = arrays.params && arrays.paramCount > 0;
    // Once any surface has given parameters, every vertex needs a pair. Take a first surface of 4
    // vertices without parameters, then one of 3 vertices with 2 pairs: uv_tex grows to 8 zeros,
    // then to 12 with the two pairs, then to 14 with one zero pair.
    if (hasParams || !mesh.uv_tex.empty()) {
        // Earlier vertices without parameters get 0 0 first, then this
        // surface's own, then 0 0 for those it gave none.
        mesh.uv_tex.resize(2 * first, 0.0f);
        if (hasParams) {
            const std::size_t pairs = std::min(vertices, static_cast<std::size_t>(arrays.paramCount));
            mesh.uv_tex.resize(2 * (first + pairs));
            float* uv = mesh.uv_tex.data() + 2 * first;
            const double* param = &arrays.params[0][0];
            for (std::size_t k = 0; k < 2 * pairs; ++k) {
                uv[k] = static_cast<float>(param[k]);
            }
        }
        mesh.uv_tex.resize(2 * (first + vertices), 0.0f);
    }
    // Moves the offset past this surface's vertices. With offset 0 and 4 vertices, index 0 of the
    // next surface becomes 4.
    vertexOffset += static_cast<int32_t>(vertices);
    return true;
}

// No vertex is shared and each one carries the face normal. On an empty mesh the triangle is 0 1
// 2, and the next one is 3 4 5.
bool appendFacet(MeshBuffers& mesh, const double (&points)[3][3], const double (&normal)[3])
{
    if (!fits(mesh, 3, 1)) {
        return false;
    }
    const int32_t first = static_cast<int32_t>(vertexCount(mesh));
    appendTriples(mesh.vertices, points, 3);
    for (int k = 0; k < 3; ++k) {
        mesh.normals.push_back(static_cast<float>(normal[0]));
        mesh.normals.push_back(static_cast<float>(normal[1]));
        mesh.normals.push_back(static_cast<float>(normal[2]));
        mesh.triangles.push_back(first + k);
    }
    return true;
}

// Writes nothing when there is no client or no interface. The material is written after the
// geometry closes but before the object ends.
void writeTriangleObject(CreoPlugin& plugin, const char* modelName, const MaterialRecord& record)
{
    tnx::tnxSceneapi_oo* client = plugin.sceneClient();
    tnxScene_api* scene = client ? client->sceneInterface() : nullptr;
    if (!scene) {
        return;
    }
    const MeshBuffers& mesh = plugin.meshBuffers;
    scene->beginObject(modelName, true);
    scene->beginGeometry("triangles");
    // Each array length counts elements of the declared kind: vertices are counted in float
    // triples, while uv_tex and triangles are counted in single floats and ints. Four vertices
    // therefore give a vertices length of 4 but a uv_tex length of 8.
    const ArrayValue vertices = {mesh.vertices.data(), static_cast<int32_t>(mesh.vertices.size() / 3)};
    scene->setParameter("vertices", ValueKinds::kFloat3 | ValueKinds::kArrayBit, &vertices);
    // A surface that gave fewer normals than vertices would shift every later
    // normal onto the wrong vertex: such an object goes without.
    if (!mesh.normals.empty() && mesh.normals.size() == mesh.vertices.size()) {
        const ArrayValue normals = {mesh.normals.data(), static_cast<int32_t>(mesh.normals.size() / 3)};
        scene->setParameter("normals", ValueKinds::kFloat3 | ValueKinds::kArrayBit, &normals);
    }
    if (!mesh.uv_tex.empty()) {
        const ArrayValue uv = {mesh.uv_tex.data(), static_cast<int32_t>(mesh.uv_tex.size())};
        scene->setParameter("uv_tex", ValueKinds::kFloat | ValueKinds::kArrayBit, &uv);
    }
    const ArrayValue triangles = {mesh.triangles.data(), static_cast<int32_t>(mesh.triangles.size())};
    scene->setParameter("triangles", ValueKinds::kInt | ValueKinds::kArrayBit, &triangles);
    scene->endGeometry();
    writeMaterial(plugin, modelName, record);
    client->sceneInterface()->endObject();
}
