// The test assembly "engine" for the assembly walk and simplified
// representations, placement helpers, the group tree of a scene, and an
// in-process walker that drives the walk's own filter and steps level by level
// and records what they decide for each component.
//
//   engine (assembly)
//     2   a datum feature (no component)
//     10  block   part       T(100, 0, 0)
//     20  crank   assembly   Rz90 then T(0, 50, 0)
//           30  pin     part       T(0, 0, 5)
//           40  arm     assembly   Rx90 then T(10, 0, 0)
//                 50  bolt   part  T(1, 2, 3)
//     60  bolt    part       T(-5, 0, 0)
//     61  bolt    part       T(5, 0, 0)      the same model placed twice
//     70  notes   drawing                    a model of another type
#pragma once

#include "requests/assembly_walk.h"
#include "core/creo_plugin.h"
#include "in_process_host.h"
#include "core/placement_matrix.h"
#include "scene_reader.h"
#include "host/pro_toolkit.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace assemblytest {

using Matrix = std::array<double, 16>;

inline Matrix translation(double x, double y, double z) { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

// A quarter turn about z (x goes to y), then the translation.
inline Matrix turnZ(double x, double y, double z) { return {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, x, y, z, 1}; }

// A quarter turn about x (y goes to z), then the translation.
inline Matrix turnX(double x, double y, double z) { return {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, x, y, z, 1}; }

inline Matrix product(const Matrix& left, const Matrix& right)
{
    Matrix result{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                result[4 * i + j] += left[4 * i + k] * right[4 * k + j];
    return result;
}

inline Matrix toArray(const PlacementMatrix& m)
{
    Matrix result{};
    for (int i = 0; i < 16; ++i)
        result[i] = m.m[i / 4][i % 4];
    return result;
}

inline std::string matrixText(const Matrix& m)
{
    std::ostringstream out;
    for (int i = 0; i < 16; ++i)
        out << (i ? " " : "") << m[i];
    return out.str();
}

inline void expectMatrix(const Matrix& actual, const Matrix& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-9) << "element " << i;
}

// The engine fixture; the extras go into the engine's and the crank's model
// elements (layers, representations, further components), and further models
// after the rest.
struct EngineFixture {
    std::string engineExtra;
    std::string crankExtra;
    std::string moreModels;
    std::string crankPlacement = matrixText(turnZ(0, 50, 0));

    std::string xml() const
    {
        std::ostringstream out;
        out << "<creo_session current='engine'>"
            << "<model name='engine' type='assembly' length_unit='mm' verstamp='1'>"
            << "<current_view matrix='1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1'/>" << engineExtra
            << "<feature id='2' type='917'/>"
            << "<component id='10' model='block' placement='" << matrixText(translation(100, 0, 0)) << "'/>"
            << "<component id='20' model='crank' placement='" << crankPlacement << "'/>"
            << "<component id='60' model='bolt' placement='" << matrixText(translation(-5, 0, 0)) << "'/>"
            << "<component id='61' model='bolt' placement='" << matrixText(translation(5, 0, 0)) << "'/>"
            << "<component id='70' model='notes'/>"
            << "</model>"
            << "<model name='crank' type='assembly' verstamp='1'>" << crankExtra
            << "<component id='30' model='pin' placement='" << matrixText(translation(0, 0, 5)) << "'/>"
            << "<component id='40' model='arm' placement='" << matrixText(turnX(10, 0, 0)) << "'/>"
            << "</model>"
            << "<model name='arm' type='assembly' verstamp='1'>"
            << "<component id='50' model='bolt' placement='" << matrixText(translation(1, 2, 3)) << "'/>"
            << "</model>"
            << "<model name='block' type='part' verstamp='1'/>"
            << "<model name='pin' type='part' verstamp='1'/>"
            << "<model name='bolt' type='part' verstamp='1'/>"
            << "<model name='notes' type='drawing' verstamp='1'/>" << moreModels << "</creo_session>";
        return out.str();
    }
};

// Every accepted component of the engine, in walk order, by full path.
inline std::vector<std::string> allEngineComponents()
{
    return {"10", "20", "20/30", "20/40", "20/40/50", "60", "61", "70"};
}

inline std::string pathText(const ComponentPath& path)
{
    std::string text;
    for (int i = 0; i < path.count; ++i)
        text += (i ? "/" : "") + std::to_string(path.ids[i]);
    return text.empty() ? "top" : text;
}

// What the walk decided for one component.
struct Seen {
    ComponentVisit visit;
    int type = 0;
};

// Walks the current model's components in this process through the real
// filter (acceptComponent) and steps (examineComponent, subassemblyContext),
// recording each component's decisions in walk order. The top context is the
// one a request would give, with the plug-in's stamp cache.
class RecordingWalk {
public:
    explicit RecordingWalk(CreoPlugin& plugin) : plugin_(plugin) {}

    VisitContext top;  // filled by topContext; a test may change it before run

    void topContext(ProMdl model, SimprepItemMap* items)
    {
        top = VisitContext();
        top.levelModel = model;
        top.path.owner = model;
        top.verstampCache = &plugin_.verstampCache;
        top.defaultAction = PRO_SIMPREP_ACTION_INCLUDE;
        top.includeByDefault = true;
        top.simprepItems = items;
    }

    std::map<std::string, Seen> run()
    {
        seen_.clear();
        order_.clear();
        current() = this;
        (void)ProSolidFeatVisit(top.levelModel, &RecordingWalk::visit, acceptComponent, &top);
        current() = nullptr;
        return seen_;
    }
    const std::vector<std::string>& order() const { return order_; }

private:
    static RecordingWalk*& current()
    {
        static RecordingWalk* walk = nullptr;
        return walk;
    }

    static ProError visit(ProFeature* feature, ProError, ProAppData data)
    {
        RecordingWalk& walk = *current();
        auto& context = *static_cast<VisitContext*>(data);
        Seen seen;
        if (!examineComponent(walk.plugin_, *feature, context, seen.visit)) {
            return PRO_TK_NO_ERROR;
        }
        (void)ProMdlTypeGet(seen.visit.model, &seen.type);
        const std::string key = pathText(seen.visit.fullPath);
        walk.order_.push_back(key);
        walk.seen_[key] = seen;
        if (seen.type == PRO_MDL_ASSEMBLY) {
            VisitContext child = subassemblyContext(context, seen.visit);
            (void)ProSolidFeatVisit(seen.visit.model, &RecordingWalk::visit, acceptComponent, &child);
        }
        return PRO_TK_NO_ERROR;
    }

    CreoPlugin& plugin_;
    std::map<std::string, Seen> seen_;
    std::vector<std::string> order_;
};

// The groups of a scene below a node, as "name[flags]" with their children
// in braces; cameras and other blocks left out.
inline std::string groupTree(const scenereader::Node& node)
{
    std::string text;
    for (const scenereader::Node& child : node.children) {
        if (child.kind != "group")
            continue;
        text += (text.empty() ? "" : " ") + child.name;
        if (child.flags()) {
            std::ostringstream flags;
            flags << std::hex << *child.flags();
            text += "[" + flags.str() + "]";
        }
        std::string inner = groupTree(child);
        if (!inner.empty())
            text += "{" + inner + "}";
    }
    return text;
}

inline Matrix transformOf(const scenereader::Node& group) { return group.transform(); }

}  // namespace assemblytest
