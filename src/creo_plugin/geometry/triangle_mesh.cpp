/*
 * Builds the plug-in's triangle meshes in MeshBuffers and writes them as scene objects.
 * appendTessellation adds a host tessellation with its indices shifted by a running vertexOffset,
 * and appendFacet adds one loose triangle. Both refuse input that would push the counts past what
 * the 32-bit parameter counts can hold, and then leave the mesh as it was. Vertices and normals
 * are stored as flat float triples, texture coordinates as pairs padded with zeros, and triangles
 * as flat index triples. writeTriangleObject sends the buffers as one "triangles" geometry
 * followed by its material.
 */
#include "geometry/triangle_mesh.h"

#include "core/creo_plugin.h"
#include "materials/material_definition.h"

#include "tnxScene_api.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>

namespace {

// The most vertices one object may hold: "uv_tex" counts two floats per vertex.
constexpr std::size_t kMaxVertices = static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) / 2;
// The most triangles: "triangles" counts three ints per triangle.
constexpr std::size_t kMaxTriangles = static_cast<std::size_t>(std::numeric_limits<int32_t>::max()) / 3;

// The buffers are flat, three floats per vertex and three ints per triangle, so counts are sizes
// divided by 3.
std::size_t vertexCount(const MeshBuffers& mesh) { return mesh.vertices.size() / 3; }
std::size_t triangleCount(const MeshBuffers& mesh) { return mesh.triangles.size() / 3; }

// Subtracting from the limit cannot overflow, because the counts never exceed the limits this
// check keeps; for example, kMaxTriangles is 2147483647 / 3 = 715827882.
bool fits(const MeshBuffers& mesh, std::size_t addedVertices, std::size_t addedTriangles)
{
    return addedVertices <= kMaxVertices - vertexCount(mesh) && addedTriangles <= kMaxTriangles - triangleCount(mesh);
}

// Reads a host array converted element by element, so an append writes
// each new element once (no zero fill first) and grows the array at most once.
template <typename In, typename Out, typename Convert>
class ConvertingIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Out;
    using difference_type = std::ptrdiff_t;
    using pointer = const Out*;
    using reference = Out;

    ConvertingIterator(const In* at, Convert convert) : at_(at), convert_(convert) {}
    // Each read converts anew and returns by value, which is why reference is Out rather than a
    // reference.
    Out operator*() const { return convert_(*at_); }
    Out operator[](difference_type n) const { return convert_(at_[n]); }
    ConvertingIterator& operator++()
    {
        ++at_;
        return *this;
    }
    ConvertingIterator operator++(int)
    {
        ConvertingIterator before = *this;
        ++at_;
        return before;
    }
    ConvertingIterator& operator--()
    {
        --at_;
        return *this;
    }
    ConvertingIterator operator--(int)
    {
        ConvertingIterator before = *this;
        --at_;
        return before;
    }
    ConvertingIterator& operator+=(difference_type n)
    {
        at_ += n;
        return *this;
    }
    ConvertingIterator& operator-=(difference_type n)
    {
        at_ -= n;
        return *this;
    }
    ConvertingIterator operator+(difference_type n) const { return ConvertingIterator(at_ + n, convert_); }
    ConvertingIterator operator-(difference_type n) const { return ConvertingIterator(at_ - n, convert_); }
    difference_type operator-(const ConvertingIterator& other) const { return at_ - other.at_; }
    bool operator==(const ConvertingIterator& other) const { return at_ == other.at_; }
    bool operator!=(const ConvertingIterator& other) const { return at_ != other.at_; }
    bool operator<(const ConvertingIterator& other) const { return at_ < other.at_; }

private:
    const In* at_;
    Convert convert_;
};

template <typename Out, typename In, typename Convert>
void appendConverted(std::vector<Out>& target, const In* source, std::size_t count, Convert convert)
{
    // A random-access pair lets insert measure the distance and grow the vector once for all count
    // elements.
    target.insert(target.end(), ConvertingIterator<In, Out, Convert>(source, convert),
                  ConvertingIterator<In, Out, Convert>(source + count, convert));
}

struct Narrowed {
    float operator()(double value) const { return static_cast<float>(value); }
};

// Appends `count` triples of doubles as floats.
void appendTriples(std::vector<float>& target, const double (*source)[3], std::size_t count)
{
    // The rows are read as 3 * count contiguous doubles.
    appendConverted(target, &source[0][0], 3 * count, Narrowed());
}

}  // namespace

bool appendTessellation(MeshBuffers& mesh, const TessellationArrays& arrays, int32_t& vertexOffset)
{
    // A negative count or a missing vertex or facet array leaves the mesh untouched.
    if (arrays.vertexCount < 0 || arrays.facetCount < 0 || !arrays.vertices || !arrays.facets) {
        return false;
    }
    const std::size_t vertices = static_cast<std::size_t>(arrays.vertexCount);
    const std::size_t facets = static_cast<std::size_t>(arrays.facetCount);
    const std::size_t first = vertexCount(mesh);
    // The largest shifted index is vertexOffset + vertices - 1, kept within kMaxVertices; with an
    // offset of 100 and 50 vertices the indices run from 100 to 149.
    if (!fits(mesh, vertices, facets) || vertexOffset < 0 ||
        static_cast<std::size_t>(vertexOffset) > kMaxVertices - vertices) {
        return false;
    }

    // Every index names a vertex of this tessellation, so no shifted index
    // passes 32 bits; a facet that does not leaves the object untouched.
    const int* indices = &arrays.facets[0][0];
    bool outside = false;
    for (std::size_t k = 0; k < 3 * facets; ++k) {
        // The cast turns a negative index into a huge unsigned one, so one comparison rejects both
        // ends; -1 becomes 4294967295, which is at least any count.
        outside |= static_cast<unsigned>(indices[k]) >= static_cast<unsigned>(arrays.vertexCount);
    }
    if (outside) {
        return false;
    }
    const int32_t base = vertexOffset;
    // Triangles are appended before vertices; nothing after this point can fail, so the buffers
    // stay consistent.
    appendConverted(mesh.triangles, indices, 3 * facets, [base](int index) { return base + index; });

    appendTriples(mesh.vertices, arrays.vertices, vertices);
    if (arrays.normals && arrays.normalCount > 0) {
        // At most one normal per vertex is taken; a surface with fewer normals leaves mesh.normals
        // short, and writeTriangleObject then drops all normals.
        appendTriples(mesh.normals, arrays.normals, std::min(vertices, static_cast<std::size_t>(arrays.normalCount)));
    }
    const bool hasParams = arrays.params && arrays.paramCount > 0;
    // Once any surface has given parameters, every later one is padded too; with 10 earlier
    // vertices and 4 new ones carrying 2 pairs, uv_tex grows to 20 zeros, then 24 floats, then 28.
    if (hasParams || !mesh.uv_tex.empty()) {
        // Earlier vertices without parameters get 0 0 first, then this
        // surface's own, then 0 0 for those it gave none.
        mesh.uv_tex.resize(2 * first, 0.0f);
        if (hasParams) {
            const std::size_t pairs = std::min(vertices, static_cast<std::size_t>(arrays.paramCount));
            appendConverted(mesh.uv_tex, &arrays.params[0][0], 2 * pairs, Narrowed());
        }
        mesh.uv_tex.resize(2 * (first + vertices), 0.0f);
    }
    // This cannot overflow, since the check above kept vertexOffset + vertices within
    // kMaxVertices.
    vertexOffset += static_cast<int32_t>(vertices);
    return true;
}

bool appendFacet(MeshBuffers& mesh, const double (&points)[3][3], const double (&normal)[3])
{
    if (!fits(mesh, 3, 1)) {
        return false;
    }
    // The indices follow the mesh's own vertex count, not a vertexOffset, so each call uses the
    // next three slots.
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

void writeTriangleObject(CreoPlugin& plugin, const char* modelName, const MaterialRecord& record)
{
    // Without a scene writer no object is written.
    tnxScene_api* scene = plugin.sceneWriter();
    if (!scene) {
        return;
    }
    const MeshBuffers& mesh = plugin.meshBuffers;
    scene->beginObject(modelName, true);
    scene->beginGeometry("triangles");
    // "vertices" and "normals" are counted in triples, while "uv_tex" and "triangles" below are
    // counted in single values, matching the limits at the top.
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
    // The material is written inside the object, after its geometry is closed.
    writeMaterial(plugin, modelName, record);
    scene->endObject();
}
