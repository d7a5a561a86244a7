// Writes a mesh of about one million vertices and two million triangles
// through the scene-file writer with binary blocks, and the same arrays with
// plain fwrite, into real files under a temporary folder; prints both
// throughputs and their ratio. Exits 1 when the writer reaches less than
// 0.9 of plain fwrite.
//
//   scene_write_bench [rounds]   (default 7; best round of each counts)
#include "tnxScene_api_file.h"

#include "platform/temporary_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kVertices = 1000000;
constexpr int kTriangles = 2000000;

// Flat arrays in the layout the writer takes, so both ways of writing send the same bytes.
struct Mesh {
    std::vector<float> vertices;   // 3 per vertex
    std::vector<float> normals;    // 3 per vertex
    std::vector<float> uv;         // 2 per vertex
    std::vector<int32_t> indices;  // 3 per triangle
};

Mesh makeMesh()
{
    Mesh m;
    m.vertices.resize(size_t(kVertices) * 3);
    m.normals.resize(size_t(kVertices) * 3);
    m.uv.resize(size_t(kVertices) * 2);
    m.indices.resize(size_t(kTriangles) * 3);
    // Vertices lie on a grid 1000 wide: i = 1234 gives x = 234, y = 1, so the vertex is (2.34,
    // 0.01, 0.07), since 1234 % 97 = 70. Only the normals' z is set; resize left the rest zero.
    for (int i = 0; i < kVertices; ++i) {
        const float x = float(i % 1000), y = float(i / 1000);
        m.vertices[3 * size_t(i)] = x * 0.01f;
        m.vertices[3 * size_t(i) + 1] = y * 0.01f;
        m.vertices[3 * size_t(i) + 2] = 0.001f * float(i % 97);
        m.normals[3 * size_t(i) + 2] = 1.0f;
        m.uv[2 * size_t(i)] = x / 1000.0f;
        m.uv[2 * size_t(i) + 1] = y / 1000.0f;
    }
    for (int t = 0; t < kTriangles; ++t) {
        // Each pair of triangles shares v and splits one grid cell; t = 0 gives (0, 1, 1000) and t
        // = 1 gives (1, 1001, 1000). The modulo caps v at kVertices - 1002, so v + 1001 stays a
        // valid index.
        const int v = (t / 2) % (kVertices - 1001);
        int32_t* tri = &m.indices[3 * size_t(t)];
        if (t % 2 == 0) {
            tri[0] = v, tri[1] = v + 1, tri[2] = v + 1000;
        } else {
            tri[0] = v + 1, tri[1] = v + 1001, tri[2] = v + 1000;
        }
    }
    return m;
}

FILE* openOut(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot open " + path);
    return f;
}

long closeOut(FILE* f, const std::string& path)
{
    // The file is new and written straight through, so its position before closing is the number
    // of bytes written.
    const long size = std::ftell(f);
    if (std::fclose(f) != 0)
        throw std::runtime_error("cannot close " + path);
    return size;
}

// The whole object statement through the writer, as the exporter writes it.
long writeWithWriter(const Mesh& m, const std::string& path)
{
    FILE* f = openOut(path);
    {
        // The writer lives in its own block so that it is destroyed, and whatever it does on
        // destruction is done, before the file is closed and its size taken.
        tnxScene_api_file writer(f, true);
        writer.setWriteOptions(WriteOptions::kBinaryArrays);
        writer.beginGroup("bench", true);
        writer.beginObject("mesh", true);
        writer.beginGeometry("triangles");
        // Each count is in units of the kind set below: vertices and normals count three-float
        // vertices (kFloat3), uv counts single floats and triangles counts ints.
        ArrayValue vertices{m.vertices.data(), kVertices};
        ArrayValue normals{m.normals.data(), kVertices};
        ArrayValue uv{m.uv.data(), kVertices * 2};
        ArrayValue triangles{m.indices.data(), kTriangles * 3};
        writer.setParameter("vertices", ValueKinds::kArrayBit | ValueKinds::kFloat3, &vertices);
        writer.setParameter("normals", ValueKinds::kArrayBit | ValueKinds::kFloat3, &normals);
        writer.setParameter("uv_tex", ValueKinds::kArrayBit | ValueKinds::kFloat, &uv);
        writer.setParameter("triangles", ValueKinds::kArrayBit | ValueKinds::kInt, &triangles);
        writer.endGeometry();
        writer.endObject();
        writer.endGroup();
    }
    return closeOut(f, path);
}

long writePlain(const Mesh& m, const std::string& path)
{
    FILE* f = openOut(path);
    // The same four arrays back to back with no framing, the baseline the writer is measured
    // against.
    std::fwrite(m.vertices.data(), sizeof(float), m.vertices.size(), f);
    std::fwrite(m.normals.data(), sizeof(float), m.normals.size(), f);
    std::fwrite(m.uv.data(), sizeof(float), m.uv.size(), f);
    std::fwrite(m.indices.data(), sizeof(int32_t), m.indices.size(), f);
    return closeOut(f, path);
}

struct Best {
    // Starts far above any real time, so the first round always replaces it.
    double seconds = 1e300;
    long bytes = 0;
    double mbPerSecond() const { return double(bytes) / 1e6 / seconds; }
};

template <typename Write>
void timeOnce(Best& best, Write write, const Mesh& m, const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    const long bytes = write(m, path);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::remove(path.c_str());
    if (took.count() < best.seconds)
        best.seconds = took.count();
    // Each round of one way of writing gives the same file, so the last round's byte count stands
    // for the best one's.
    best.bytes = bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    // A missing or non-numeric argument becomes at least one round, since atoi gives 0 for text
    // that is not a number.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string dir = platform::makeTemporaryFolder("scene_write_bench.");
    if (dir.empty()) {
        std::fprintf(stderr, "scene_write_bench: cannot make a temporary folder\n");
        return 2;
    }
    const std::string writerPath = dir + "/mesh.zvs";
    const std::string plainPath = dir + "/mesh.bin";

    // 0 when the writer reaches the bound, 1 when it misses it, 2 when a write or close fails.
    int status = 0;
    try {
        const Mesh mesh = makeMesh();
        Best writer, plain;
        // Alternate the order so neither side always meets a warmer cache.
        for (int r = 0; r < rounds; ++r) {
            if (r % 2 == 0) {
                timeOnce(writer, writeWithWriter, mesh, writerPath);
                timeOnce(plain, writePlain, mesh, plainPath);
            } else {
                timeOnce(plain, writePlain, mesh, plainPath);
                timeOnce(writer, writeWithWriter, mesh, writerPath);
            }
        }
        // Each throughput uses its own byte count, so whatever the writer adds beyond the raw
        // arrays counts in its favour.
        const double ratio = writer.mbPerSecond() / plain.mbPerSecond();
        std::printf("mesh: %d vertices, %d triangles; best of %d rounds each, files in %s\n", kVertices, kTriangles,
                    rounds, dir.c_str());
        std::printf("scene writer (binary blocks): %ld bytes, %.1f MB/s\n", writer.bytes, writer.mbPerSecond());
        std::printf("plain fwrite:                 %ld bytes, %.1f MB/s\n", plain.bytes, plain.mbPerSecond());
        std::printf("ratio writer/fwrite: %.3f (%s, needs at least 0.9)\n", ratio, ratio >= 0.9 ? "ok" : "TOO SLOW");
        if (ratio < 0.9)
            status = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scene_write_bench: %s\n", e.what());
        status = 2;
    }
    // timeOnce removes a file only after a write returns, so a failed write may leave one here.
    std::remove(writerPath.c_str());
    std::remove(plainPath.c_str());
    platform::removeFolderTree(dir);
    return status;
}
