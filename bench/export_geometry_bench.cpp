// The Export command as a user runs it, on a simulated part of bicubic bumps
// (200 triangles a surface, in 8 materials) at four sizes from 0.5M to 4M
// triangles, with NURBS objects (the default) and without. Each part's
// tessellation quality is set so that its chord height is what the default
// quality gives the 100 x 100 field: every surface gets the same triangles
// whatever the part's size. The plug-in and the simulated host run in this
// process; the host's tessellations are made before the timing starts, so
// the host only hands them out.
//
// At every size and setting, five times each, interleaved:
//   - the Export into the null device: the processing (the time inside the
//     host's functions, which the host sums, is taken off, and so is the
//     host clock's cost on the caller's side of each host call, measured at
//     the start on an empty host call; both figures are printed);
//   - the Export into a new file;
//   - a plain fwrite of the same bytes into a new file in pages the page
//     cache has just freed (the file written before it was removed), the
//     steady baseline;
//   - a plain fwrite of the same bytes into a new file that stays.
// Prints medians with their spread (min-max), the processing's cost per
// triangle, the host calls per Export and what the host clock costs a call
// (in all and on the caller's side),
// and the heap the Export adds (peak in use during it minus in use
// before it, the host's records included).
//
// Exits 1 when a bound is missed:
//   - NURBS on, every size: processing at most 7 times the fwrite into
//     just-freed pages;
//   - processing per triangle at 4M at most 1.2 times that at 0.5M;
//   - heap added at most 3 times the largest material group's mesh bytes
//     plus 64 MiB;
//   - the mesh buffers never hold more than one material group (their peak
//     capacity below twice the largest group's).
//
//   export_geometry_bench [folder]   (default: a new temporary folder, removed afterwards)
#include "core/creo_plugin.h"
#include "geometry_area.h"
#include "heap_meter.h"
#include "host_clock.h"
#include "host_state.h"
#include "host_in_process.h"
#include "geometry/surface_tessellation.h"
#include "host/pro_host_abi.h"
#include "host/pro_toolkit.h"

#include "scene_reader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Size {
    int columns;
    int rows;
};
const Size kSizes[] = {{50, 50}, {100, 50}, {100, 100}, {200, 100}};
constexpr int kRuns = 5;
constexpr double kTile = 10.0;  // each surface spans kTile x kTile
constexpr double kBump = 35.0;  // its bump: 10 x 10 cells at the default quality
constexpr int kMaterials = 8;
constexpr double kProcessingBound = 7.0;
constexpr double kGrowthBound = 1.2;
constexpr double kHeapFactor = 3.0;
constexpr double kHeapAllowance = 64.0 * 1024 * 1024;
constexpr double kCapacityBound = 2.0;

#if defined(_WIN32)
const char* const kNullDevice = "NUL";
#else
const char* const kNullDevice = "/dev/null";
#endif

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Five timings: their median and spread.
struct Figures {
    std::vector<double> values;

    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    }
    double least() const { return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end()); }
    double most() const { return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end()); }
};

// The part: a field of bumps, surface i in material i % 8.
std::string benchFixture(const Size& size)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "<creo_session current=\"field\"><model name=\"field\" type=\"part\" length_unit=\"mm\" verstamp=\"1\">"
        << "<feature id=\"1\" type=\"917\"/>";
    int id = 0;
    for (int row = 0; row < size.rows; ++row) {
        for (int column = 0; column < size.columns; ++column) {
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

// The quality at which a part of this size (its outline's diagonal) gets
// the chord height the default quality gives the 100 x 100 field. The
// plug-in asks for h = s * (0.05 - b * (0.05 - 1e-5)) with s = size / 100
// and b = ln(quality) / 5 + 1.
double qualityFor(double size, double defaultQuality)
{
    const double slope = 0.05 - 1e-5;
    const double reference = std::sqrt(2.0 * 1000.0 * 1000.0 + kBump * kBump) * 0.01;
    const double height = reference * (0.05 - (std::log(defaultQuality) * 0.2 + 1.0) * slope);
    const double b = (0.05 - height / (size * 0.01)) / slope;
    return std::exp((b - 1.0) / 0.2);
}

// The chord height the plug-in asks for on this model, as the host records it.
double pluginChordHeight(ProMdl model, sim::GeometryArea& geometry)
{
    const double quality = tessellationQualityOf(ThePlugin->pluginSettings.tessellationQuality);
    const TessellationInput input = makeTessellationInput(model, quality);
    ProTessellation tessellation = nullptr;
    const ProSurface surface = reinterpret_cast<ProSurface>(geometry.surfaces.front().get());
    (void)ProSurfaceTessellationGet(surface, input.get(), &tessellation);
    if (tessellation) {
        (void)ProTessellationFree(tessellation);
    }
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
        if (!geometry.hasParam("triangles")) {
            continue;  // a NURBS object
        }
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
    return 4 *
           (mesh.vertices.capacity() + mesh.normals.capacity() + mesh.uv_tex.capacity() + mesh.triangles.capacity());
}

// One Export, its time and the time inside the host.
struct ExportRun {
    double seconds = 0.0;
    double hostSeconds = 0.0;
    std::size_t heapAdded = 0;
    long long hostCalls = 0;
};

// What one host call's clock costs (a start and a stop of the host clock),
// in seconds.
double hostClockSeconds()
{
    constexpr int kCalls = 1000000;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
        sim::HostClock::Inside inside;
    }
    return secondsSince(start) / kCalls;
}

// An empty host function, called through the host's timed entry as every
// host function is, and directly without the clock.
ProError emptyHostFunction(ProAppId, int* out)
{
    *out = 0;
    return PRO_TK_NO_ERROR;
}
struct EmptySite;
using TimedEmpty = sim::HostEntry<EmptySite, ProError (*)(ProAppId, int*)>;
ProError untimedEmpty(ProAppId app, int* out) { return TimedEmpty::target(app, out); }

// The part of the host clock's cost that falls on the caller's side of a
// host call, in seconds: an empty host call's time outside the host with
// the clock, less the whole untimed call (medians of 5 runs each,
// interleaved). The untimed call counts the empty function itself on the
// caller's side, so this never takes off more than the clock adds there.
double callerSideClockSeconds()
{
    constexpr int kCalls = 1000000;
    TimedEmpty::target = emptyHostFunction;
    ProError (*volatile timedCall)(ProAppId, int*) = &TimedEmpty::call;
    ProError (*volatile untimedCall)(ProAppId, int*) = &untimedEmpty;
    int out = 0;
    Figures timed, untimed;
    for (int run = 0; run < kRuns; ++run) {
        sim::HostClock::reset();
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kCalls; ++i) {
            (void)timedCall(nullptr, &out);
        }
        timed.values.push_back((secondsSince(start) - sim::HostClock::seconds()) / kCalls);
        start = Clock::now();
        for (int i = 0; i < kCalls; ++i) {
            (void)untimedCall(nullptr, &out);
        }
        untimed.values.push_back(secondsSince(start) / kCalls);
    }
    return std::max(0.0, timed.median() - untimed.median());
}

class ExportBench {
public:
    ExportBench(const std::string& folder, const Size& size) : folder_(folder)
    {
        host_.state.session.parseFixture(benchFixture(size));
        if (host_.start(ZV_SOURCE_ROOT) != 0) {
            throw std::runtime_error("the plug-in did not start");
        }
        sim::Model& model = *host_.state.session.current();
        geometry_ = &model.area<sim::GeometryArea>();
        ThePlugin->pluginSettings.tessellationQuality =
            qualityFor(modelSize(sim::handleOf(&model)), PluginSettings().tessellationQuality);
        height_ = pluginChordHeight(sim::handleOf(&model), *geometry_);
        sim::prepareSurfaceMeshes(model, height_);
        for (const auto& surface : geometry_->surfaces) {
            triangles_ += surface->meshes.at(height_)->facets.size();
        }
        exportCommand_ = host_.state.commandByName("ZV8_Plugin_Export");
        if (!exportCommand_) {
            throw std::runtime_error("no Export command");
        }
    }

    std::size_t surfaces() const { return geometry_->surfaces.size(); }
    double chordHeight() const { return height_; }
    std::size_t triangles() const { return triangles_; }

    ExportRun exportInto(const std::string& path)
    {
        host_.state.script.answerSaveDialog(path);
        host_.state.script.dialog("ExportFinished").press("ExportOk");
        // The host's record of earlier runs is not this Export's.
        host_.state.calls.clear();
        host_.state.transcript.clear();
        geometry_->requests.clear();
        ExportRun run;
        const std::size_t before = heapmeter::inUse();
        heapmeter::markPeak();
        sim::HostClock::reset();
        const Clock::time_point start = Clock::now();
        exportCommand_->action(exportCommand_->id, nullptr);
        run.seconds = secondsSince(start);
        run.hostSeconds = sim::HostClock::seconds();
        run.heapAdded = heapmeter::peak() - before;
        run.hostCalls = host_.state.calls.total();
        if (!host_.state.errors.empty() || host_.state.allocations.live() != 0) {
            throw std::runtime_error("the export misused the host or left " +
                                     std::to_string(host_.state.allocations.live()) + " records");
        }
        for (const sim::TessellationRequest& request : geometry_->requests) {
            if (request.chordHeight != height_) {
                throw std::runtime_error("a tessellation was asked at another height");
            }
        }
        return run;
    }

private:
    std::string folder_;
    sim::InProcessHost host_;
    sim::GeometryArea* geometry_ = nullptr;
    double height_ = 0.0;
    std::size_t triangles_ = 0;
    sim::Command* exportCommand_ = nullptr;
};

void printFigures(const char* what, const Figures& figures, std::size_t bytes)
{
    std::printf("  %-34s %8.1f ms  (%.1f-%.1f)  %7.0f MB/s\n", what, figures.median() * 1e3, figures.least() * 1e3,
                figures.most() * 1e3, double(bytes) / figures.median() / 1e6);
}

// One size and setting: the figures printed; false when a bound of its own is missed.
struct SettingResult {
    double processingPerTriangle = 0.0;
    bool met = true;
};

SettingResult runSetting(ExportBench& bench, const std::string& folder, bool nurbs, double clockShare)
{
    ThePlugin->setIncludeNURBS(nurbs);
    const std::string tag = nurbs ? "on" : "off";
    Figures own, processing, host, toFile, fwriteFreed, fwriteNew;
    std::size_t heapAdded = 0;
    long long hostCalls = 0;
    std::vector<std::string> kept;
    // A first Export, not timed: the bytes for the plain writes.
    const std::string firstPath = folder + "/field_" + tag + ".zvs";
    bench.exportInto(firstPath);
    const std::string bytes = readAll(firstPath);
    std::remove(firstPath.c_str());
    for (int run = 0; run < kRuns; ++run) {
        // The pages the fwrite into freed pages reuses: those of a file of
        // the same size, just written and removed.
        const std::string primer = folder + "/primer.bin";
        const std::string freed = folder + "/freed.bin";
        fwriteSeconds(bytes, primer);
        std::remove(primer.c_str());
        fwriteFreed.values.push_back(fwriteSeconds(bytes, freed));
        std::remove(freed.c_str());

        const std::string fresh = folder + "/fwrite_" + tag + std::to_string(run) + ".bin";
        fwriteNew.values.push_back(fwriteSeconds(bytes, fresh));
        kept.push_back(fresh);

        const ExportRun toNull = bench.exportInto(kNullDevice);
        own.values.push_back(toNull.seconds - toNull.hostSeconds);
        processing.values.push_back(own.values.back() - double(toNull.hostCalls) * clockShare);
        host.values.push_back(toNull.hostSeconds);
        heapAdded = std::max(heapAdded, toNull.heapAdded);
        hostCalls = toNull.hostCalls;

        const std::string scenePath = folder + "/field_" + tag + std::to_string(run) + ".zvs";
        const ExportRun toNew = bench.exportInto(scenePath);
        toFile.values.push_back(toNew.seconds);
        heapAdded = std::max(heapAdded, toNew.heapAdded);
        kept.push_back(scenePath);
    }

    const scenereader::Scene scene = scenereader::parseBytes(bytes);
    const std::size_t largest = largestGroupBytes(scene);
    const std::size_t capacity = meshCapacityBytes(ThePlugin->meshBuffers);
    for (const std::string& path : kept) {
        std::remove(path.c_str());
    }

    SettingResult result;
    const double triangles = double(bench.triangles());
    result.processingPerTriangle = processing.median() / triangles;
    const double ratio = processing.median() / fwriteFreed.median();
    const double ownRatio = own.median() / fwriteFreed.median();
    const double heapBound = kHeapFactor * double(largest) + kHeapAllowance;
    const double capacityRatio = largest ? double(capacity) / double(largest) : 0.0;
    const bool fastEnough = !nurbs || ratio <= kProcessingBound;
    const bool heapMet = double(heapAdded) <= heapBound;
    const bool capacityMet = capacityRatio < kCapacityBound;

    std::printf(" NURBS %s: scene %zu bytes (%.1f per triangle); medians of %d (min-max)\n", tag.c_str(), bytes.size(),
                double(bytes.size()) / triangles, kRuns);
    printFigures("Export into the null device, own", own, bytes.size());
    printFigures("  inside the host", host, bytes.size());
    std::printf("  host calls: %lld per Export, %.1f per surface\n", hostCalls,
                double(hostCalls) / double(bench.surfaces()));
    printFigures("  own less the clock's caller side", processing, bytes.size());
    std::printf("  own: %.2f x fwrite into just-freed pages; less %.1f ms of host clock on the caller's side "
                "(%lld calls x %.1f ns): the processing\n",
                ownRatio, double(hostCalls) * clockShare * 1e3, hostCalls, clockShare * 1e9);
    printFigures("Export into a new file", toFile, bytes.size());
    printFigures("fwrite into just-freed pages", fwriteFreed, bytes.size());
    printFigures("fwrite into a new file", fwriteNew, bytes.size());
    std::printf("  processing: %.1f ns per triangle, %.2f ns per byte, %.2f x fwrite into just-freed pages%s%s\n",
                result.processingPerTriangle * 1e9, processing.median() / double(bytes.size()) * 1e9, ratio,
                nurbs ? " (bound 7.00)" : "", fastEnough ? "" : "  TOO SLOW");
    std::printf("  heap the Export adds: %.1f MiB (bound %.1f MiB: 3 x %.1f MiB largest group + 64)%s\n",
                double(heapAdded) / 1048576.0, heapBound / 1048576.0, double(largest) / 1048576.0,
                heapMet ? "" : "  TOO MUCH");
    std::printf("  mesh buffers at their peak: %.2f x the largest group (bound %.2f)%s\n", capacityRatio,
                kCapacityBound, capacityMet ? "" : "  MORE THAN ONE GROUP");
    result.met = fastEnough && heapMet && capacityMet;
    return result;
}

int run(const std::string& folder)
{
    std::filesystem::current_path(folder);  // the plug-in keeps its settings file in the working folder
    const double clockShare = callerSideClockSeconds();
    std::printf("host clock: %.1f ns a host call (its start and stop), %.1f ns of it on the caller's side "
                "(an empty host call's time outside the host less the untimed call)\n",
                hostClockSeconds() * 1e9, clockShare * 1e9);
    bool met = true;
    double firstPerTriangle[2] = {0.0, 0.0};
    double lastPerTriangle[2] = {0.0, 0.0};
    for (std::size_t s = 0; s < sizeof kSizes / sizeof kSizes[0]; ++s) {
        ExportBench bench(folder, kSizes[s]);
        std::printf("part: %zu surfaces, %zu triangles, %d materials, chord height %.6g\n", bench.surfaces(),
                    bench.triangles(), kMaterials, bench.chordHeight());
        for (const bool nurbs : {true, false}) {
            const SettingResult result = runSetting(bench, folder, nurbs, clockShare);
            met = met && result.met;
            (s == 0 ? firstPerTriangle : lastPerTriangle)[nurbs ? 0 : 1] = result.processingPerTriangle;
        }
        std::fflush(stdout);
    }
    for (const bool nurbs : {true, false}) {
        const int k = nurbs ? 0 : 1;
        const double growth = lastPerTriangle[k] / firstPerTriangle[k];
        const bool linear = !nurbs || growth <= kGrowthBound;
        std::printf("NURBS %s: processing per triangle at the largest size %.2f x that at the smallest%s%s\n",
                    nurbs ? "on" : "off", growth, nurbs ? " (bound 1.20)" : "", linear ? "" : "  NOT LINEAR");
        met = met && linear;
    }
    std::printf("%s\n", met ? "all bounds met" : "a bound was missed");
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
