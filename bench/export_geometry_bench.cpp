// The Export command on a large simulated part: about two million
// triangles over 10,100 bicubic surfaces in 8 materials, run once into a
// scene file, with the plug-in and the simulated host in this process. The
// host's tessellations are made before the timing starts, so the host only
// hands them out.
//
// Prints the whole Export's time, the time spent inside the host's functions
// (the host sums it), the plug-in's own share (the difference), the scene
// file's size and the time plain fwrite takes for that many bytes in the same
// run, and the plug-in's peak mesh-buffer capacity against the largest
// material group. Exits 1 when a bound is missed:
//   - the plug-in's share at most 1.5 times the fwrite time;
//   - the mesh buffers never hold more than one material group: their peak
//     capacity stays below twice the largest group (growing by doubling, one
//     group reaches less than that; two groups would need at least as much).
//
//   export_geometry_bench [folder]   (default: a new temporary folder, removed afterwards)
#include "core/creo_plugin.h"
#include "geometry_area.h"
#include "host_clock.h"
#include "host_state.h"
#include "host_in_process.h"
#include "geometry/surface_tessellation.h"
#include "host/pro_host_abi.h"
#include "host/pro_toolkit.h"

#include "scene_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 101;
constexpr int kRows = 100;
constexpr double kTile = 10.0;      // each surface spans kTile x kTile
constexpr double kBump = 35.0;      // its bump: 10 x 10 cells at the default quality
constexpr int kMaterials = 8;
constexpr double kShareBound = 1.5;
constexpr double kCapacityBound = 2.0;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The part: a field of bumps, surface i in material i % 8.
std::string benchFixture()
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "<creo_session current=\"field\"><model name=\"field\" type=\"part\" length_unit=\"mm\" verstamp=\"1\">"
        << "<feature id=\"1\" type=\"917\"/>";
    int id = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const double x = column * kTile, y = row * kTile;
            out << "<surface id=\"" << ++id << "\" feature=\"1\" shape=\"bspline\""
                << " u_knots=\"0 0 0 0 1 1 1 1\" v_knots=\"0 0 0 0 1 1 1 1\" points=\"";
            for (int i = 0; i < 4; ++i) {
                for (int j = 0; j < 4; ++j) {
                    const bool inner = i > 0 && i < 3 && j > 0 && j < 3;
                    out << x + kTile * i / 3.0 << ' ' << y + kTile * j / 3.0 << ' ' << (inner ? kBump : 0.0) << ' ';
                }
            }
            out << "\"/>";
            const int material = (id - 1) % kMaterials;
            out << "<appearance surface=\"" << id << "\" name=\"paint" << material << "\" label=\"Paint_" << material
                << "\" rgb=\"" << 0.1 * material << " 0.5 " << 1.0 - 0.1 * material << "\"/>";
        }
    }
    out << "</model></creo_session>";
    return out.str();
}

// The chord height the plug-in asks for on this model, as the host records it.
double pluginChordHeight(ProMdl model, sim::GeometryArea& geometry)
{
    const double quality = tessellationQualityOf(ThePlugin->pluginSettings.tessellationQuality);
    ProSurfaceTessellationInput input = makeTessellationInput(model, quality);
    ProTessellation tessellation = nullptr;
    const ProSurface surface = reinterpret_cast<ProSurface>(geometry.surfaces.front().get());
    (void)ProSurfaceTessellationGet(surface, input, &tessellation);
    if (tessellation) {
        (void)ProTessellationFree(tessellation);
    }
    (void)ProSurfacetessellationinputFree(input);
    if (geometry.requests.empty()) {
        throw std::runtime_error("the host recorded no tessellation");
    }
    const double height = geometry.requests.back().chordHeight;
    geometry.requests.clear();
    return height;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// One fopen, fwrite and fclose of the bytes into a new file, which stays.
double fwriteSeconds(const std::string& bytes, const std::string& path)
{
    const Clock::time_point start = Clock::now();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    const double seconds = secondsSince(start);
    if (!written || !closed) {
        throw std::runtime_error("cannot write " + path);
    }
    return seconds;
}

// Bytes one material group's object needs in the mesh buffers, the largest.
std::size_t largestGroupBytes(const scenereader::Scene& scene)
{
    std::size_t largest = 0;
    for (const scenereader::Node* object : scene.root().findAll("object")) {
        const scenereader::Node& geometry = object->child("geometry");
        std::size_t bytes = 0;
        for (const char* array : {"vertices", "normals", "uv_tex", "triangles"}) {
            if (geometry.hasParam(array)) {
                bytes += geometry.param(array).numbers.size() * 4;
            }
        }
        largest = std::max(largest, bytes);
    }
    return largest;
}

std::size_t meshCapacityBytes(const MeshBuffers& mesh)
{
    return 4 * (mesh.vertices.capacity() + mesh.normals.capacity() + mesh.uv_tex.capacity() +
                mesh.triangles.capacity());
}

int run(const std::string& folder)
{
    const std::string scenePath = folder + "/field.zvs";
    std::filesystem::current_path(folder);  // the plug-in keeps its settings file in the working folder

    sim::InProcessHost host;
    host.state.session.parseFixture(benchFixture());
    if (host.start(ZV_SOURCE_ROOT) != 0) {
        throw std::runtime_error("the plug-in did not start");
    }
    sim::Model& model = *host.state.session.current();
    sim::GeometryArea& geometry = model.area<sim::GeometryArea>();

    // The host's tessellations, made before the timing at the height the plug-in will ask for.
    const double height = pluginChordHeight(sim::handleOf(&model), geometry);
    sim::prepareSurfaceMeshes(model, height);
    std::size_t triangles = 0;
    for (const auto& surface : geometry.surfaces) {
        triangles += surface->meshes.at(height)->facets.size();
    }

    host.state.script.answerSaveDialog(scenePath);
    host.state.script.dialog("ExportFinished").press("ExportOk");
    sim::Command* exportCommand = host.state.commandByName("ZV8_Plugin_Export");
    if (!exportCommand) {
        throw std::runtime_error("no Export command");
    }

    sim::HostClock::reset();
    const Clock::time_point start = Clock::now();
    exportCommand->action(exportCommand->id, nullptr);
    const double exportSeconds = secondsSince(start);
    const double hostSeconds = sim::HostClock::seconds();

    if (!host.state.errors.empty() || host.state.allocations.live() != 0) {
        std::fprintf(stderr, "export_geometry_bench: the export misused the host or left %zu records\n",
                     host.state.allocations.live());
        return 1;
    }
    for (const sim::TessellationRequest& request : geometry.requests) {
        if (request.chordHeight != height) {
            std::fprintf(stderr, "export_geometry_bench: a tessellation was asked at another height\n");
            return 1;
        }
    }

    // Plain writes of the same bytes, each into a new file while the scene
    // file and the earlier ones stay: like the export's own write, each claims
    // fresh page-cache pages (rewriting pages a removed file just freed is
    // several times faster on some machines, and not the same work). The
    // median of three counts.
    const std::string bytes = readAll(scenePath);
    std::vector<double> fwrites;
    for (int i = 0; i < 3; ++i) {
        fwrites.push_back(fwriteSeconds(bytes, folder + "/fwrite" + std::to_string(i) + ".bin"));
    }
    for (int i = 0; i < 3; ++i) {
        std::remove((folder + "/fwrite" + std::to_string(i) + ".bin").c_str());
    }
    std::sort(fwrites.begin(), fwrites.end());
    const double fwriteTime = fwrites[1];

    const scenereader::Scene scene = scenereader::parseBytes(bytes);
    const std::size_t objects = scene.root().findAll("object").size();
    const std::size_t largest = largestGroupBytes(scene);
    const std::size_t capacity = meshCapacityBytes(ThePlugin->meshBuffers);

    const double ownSeconds = exportSeconds - hostSeconds;
    const double share = ownSeconds / fwriteTime;
    const double capacityRatio = largest ? double(capacity) / double(largest) : 0.0;
    std::printf("part: %zu surfaces, %zu triangles, %zu objects (material groups), chord height %.6g\n",
                geometry.surfaces.size(), triangles, objects, height);
    std::printf("export:            %8.1f ms\n", exportSeconds * 1e3);
    std::printf("inside the host:   %8.1f ms\n", hostSeconds * 1e3);
    std::printf("plug-in's share:   %8.1f ms\n", ownSeconds * 1e3);
    std::printf("scene file:        %8zu bytes\n", bytes.size());
    std::printf("fwrite of those:   %8.1f ms (median of 3 into new files; %.0f MB/s)\n", fwriteTime * 1e3,
                double(bytes.size()) / fwriteTime / 1e6);
    std::printf("share / fwrite:    %8.2f (bound %.2f)%s\n", share, kShareBound, share <= kShareBound ? "" : "  TOO SLOW");
    std::printf("mesh buffers:      %8zu bytes at their peak, %.2f x the largest material group (%zu bytes; bound %.2f)%s\n",
                capacity, capacityRatio, largest, kCapacityBound,
                capacityRatio < kCapacityBound ? "" : "  MORE THAN ONE GROUP");
    const bool met = share <= kShareBound && capacityRatio < kCapacityBound;
    return met ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc > 1) {
            return run(std::filesystem::absolute(argv[1]).string());
        }
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        std::filesystem::path folder;
        for (unsigned n = unsigned(Clock::now().time_since_epoch().count());; ++n) {
            folder = base / ("export_geometry_bench." + std::to_string(n % 1000000u));
            if (std::filesystem::create_directory(folder)) {
                break;
            }
        }
        int status = 1;
        try {
            status = run(folder.string());
        } catch (...) {
            std::filesystem::current_path(base);
            std::filesystem::remove_all(folder);
            throw;
        }
        std::filesystem::current_path(base);
        std::filesystem::remove_all(folder);
        return status;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "export_geometry_bench: %s\n", error.what());
        return 1;
    }
}
