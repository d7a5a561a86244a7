// The simulated host's features and layers, its one visit (filter, action,
// stop), the faults a test can switch on, and the fixture reader's strictness.
#include "fixture_error_cases.h"
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "probe_host.h"

namespace {

// The current attribute picks the model that ProMdlCurrentGet returns. Layers are declared before
// the features that use them, as the reader requires. Read against the cases below, display
// "blank" serves as 3, a missing display as 1, and "-1" as -1. The type names "component" and
// "thread" serve as 1000 and 1070, and status "suppressed" serves as 1.
const char* kFeatures = R"(<creo_session current="engine">
  <model name="engine" type="assembly">
    <layer name="DATUMS" display="blank"/>
    <layer name="PIPES"/>
    <layer name="OLD" display="-1"/>
    <feature id="4" type="917" layers="DATUMS"/>
    <feature id="7" type="component" status="suppressed" layers="PIPES OLD"/>
    <feature id="9" type="thread" layer_status="0"/>
    <feature id="12" type="1000"/>
  </model>
</creo_session>)";

// What the visit's callbacks saw, and how they answer.
struct VisitLog {
    // filtered logs every call to the filter, and visited logs every call to the action, in the
    // order the visit makes them.
    std::vector<int> filtered, visited;
    std::vector<ProError> statuses;
    int skipId = 0;   // the filter answers PRO_TK_CONTINUE for this id
    int stopId = 0;   // the action answers 5 for this id
    int throwId = 0;  // the action throws for this id
    // Set to the status of the latest ProFeatureTypeGet that actionQueryingType makes.
    ProError typeGetResult = PRO_TK_NO_ERROR;
};

// Logs the id, then answers PRO_TK_CONTINUE for skipId so the visit skips the action for that
// feature. Any other feature gets PRO_TK_NO_ERROR, which the visit passes to the action as its
// status.
ProError filterFeature(ProFeature* feature, ProAppData data)
{
    auto* log = static_cast<VisitLog*>(data);
    log->filtered.push_back(feature->id);
    return feature->id == log->skipId ? PRO_TK_CONTINUE : PRO_TK_NO_ERROR;
}

// Logs the id and the status the filter gave. It then throws for throwId or returns 5 for stopId.
// Since 5 is not PRO_TK_NO_ERROR, the visit ends there and returns 5.
ProError visitFeature(ProFeature* feature, ProError status, ProAppData data)
{
    auto* log = static_cast<VisitLog*>(data);
    log->visited.push_back(feature->id);
    log->statuses.push_back(status);
    if (feature->id == log->throwId)
        throw std::runtime_error("action failed");
    return feature->id == log->stopId ? 5 : PRO_TK_NO_ERROR;
}

// Loads kFeatures, starts the host and keeps the current model's handle. Every ProFeature the
// tests build is owned by that model.
struct FeatureHost : ProbeHost {
    FeatureHost()
    {
        host.loadModelText(kFeatures);
        EXPECT_EQ(host.initialize(), 0);
        EXPECT_EQ(PROBE_FUNCTION(*this, ProMdlCurrentGet)(&model), PRO_TK_NO_ERROR);
    }
    // The id is not checked here, so feature(99) builds a handle for a feature the model lacks.
    ProFeature feature(int id) const { return ProFeature{model, id, 0}; }
    ProMdl model = nullptr;
};

TEST(SimulatedHostFeatures, VisitRunsTheFilterThenTheActionAndStopsOnANonZeroAction)
{
    FeatureHost probe;
    auto visit = PROBE_FUNCTION(probe, ProSolidFeatVisit);

    VisitLog all;
    // With no filter, every feature reaches the action in fixture order.
    EXPECT_EQ(visit(probe.model, visitFeature, nullptr, &all), PRO_TK_NO_ERROR);
    EXPECT_EQ(all.visited, (std::vector<int>{4, 7, 9, 12}));  // fixture order; no filter visits all

    VisitLog skipping;
    skipping.skipId = 7;
    EXPECT_EQ(visit(probe.model, visitFeature, filterFeature, &skipping), PRO_TK_NO_ERROR);
    // The filter still sees the skipped feature 7; only the action misses it.
    EXPECT_EQ(skipping.filtered, (std::vector<int>{4, 7, 9, 12}));
    EXPECT_EQ(skipping.visited, (std::vector<int>{4, 9, 12}));
    EXPECT_EQ(skipping.statuses, (std::vector<ProError>{0, 0, 0}));  // the filter's answer

    VisitLog stopping;
    stopping.stopId = 9;
    EXPECT_EQ(visit(probe.model, visitFeature, filterFeature, &stopping), 5);
    // Feature 12 never reaches the filter, because the visit stops as soon as the action for 9
    // returns 5.
    EXPECT_EQ(stopping.filtered, (std::vector<int>{4, 7, 9}));
    EXPECT_EQ(stopping.visited, (std::vector<int>{4, 7, 9}));
    EXPECT_TRUE(probe.host.errors().empty());

    // An exception escaping the plug-in's action is the plug-in's fault: it
    // is recorded and ends the visit.
    VisitLog throwing;
    throwing.throwId = 7;
    EXPECT_EQ(visit(probe.model, visitFeature, nullptr, &throwing), PRO_TK_GENERAL_ERROR);
    // The visit ends at the throwing feature 7, so 9 and 12 are never visited, and the visit
    // returns PRO_TK_GENERAL_ERROR instead of the action's answer.
    EXPECT_EQ(throwing.visited, (std::vector<int>{4, 7}));
    ASSERT_EQ(probe.host.errors().size(), 1u);
    EXPECT_NE(probe.host.errors()[0].find("exception escaped the action of ProSolidFeatVisit"), std::string::npos);
}

TEST(SimulatedHostFeatures, ServesFeatureTypesStatusesAndLayers)
{
    FeatureHost probe;
    auto typeGet = PROBE_FUNCTION(probe, ProFeatureTypeGet);
    auto statusGet = PROBE_FUNCTION(probe, ProFeatureStatusGet);
    auto itemInit = PROBE_FUNCTION(probe, ProLayerItemInit);
    auto itemStatus = PROBE_FUNCTION(probe, ProLayeritemStatusGet);
    auto layersGet = PROBE_FUNCTION(probe, ProLayeritemLayersGet);
    auto display = PROBE_FUNCTION(probe, ProLayerDisplaystatusGet);
    auto arraySize = PROBE_FUNCTION(probe, ProArraySizeGet);
    auto arrayFree = PROBE_FUNCTION(probe, ProArrayFree);

    struct Case {
        int id;
        int type;
        int status;
        int itemStatus;
        std::vector<int> displays;  // of the layers that hold the feature, in layer order
    };
    // Feature 4's numeric type passes through as 917, and its one layer DATUMS is blanked and
    // serves 3. Feature 7 is suppressed and sits on PIPES then OLD, giving 1 and -1. Feature 9's
    // layer_status of 0 sets its item status to 0, while the others give 1. Feature 12 is on no
    // layer, so its list is empty.
    const Case cases[] = {
        {4, 917, 0, 1, {3}},
        {7, 1000, 1, 1, {1, -1}},
        {9, 1070, 0, 0, {}},
        {12, 1000, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("feature " + std::to_string(c.id));
        ProFeature feature = probe.feature(c.id);
        int type = 0, status = -1, layerStatus = -1;
        ASSERT_EQ(typeGet(&feature, &type), PRO_TK_NO_ERROR);
        EXPECT_EQ(type, c.type);
        ASSERT_EQ(statusGet(&feature, &status), PRO_TK_NO_ERROR);
        EXPECT_EQ(status, c.status);

        ProLayerItem item{};
        // The item's owner and id are expected to echo the model and id passed in.
        ASSERT_EQ(itemInit(PRO_LAYER_ITEM_FEATURE, c.id, probe.model, &item), PRO_TK_NO_ERROR);
        EXPECT_EQ(item.owner, probe.model);
        EXPECT_EQ(item.id, c.id);
        ASSERT_EQ(itemStatus(&item, nullptr, &layerStatus), PRO_TK_NO_ERROR);
        EXPECT_EQ(layerStatus, c.itemStatus);

        ProLayer* layers = nullptr;
        // Each call allocates a fresh "layer array" even when the list is empty. It is freed at
        // the end of every pass, so the check for exactly one live array would see 2 if an earlier
        // pass had leaked.
        ASSERT_EQ(layersGet(nullptr, &item, &layers), PRO_TK_NO_ERROR);
        int count = -1;
        ASSERT_EQ(arraySize(layers, &count), PRO_TK_NO_ERROR);
        std::vector<int> displays;
        for (int i = 0; i < count; ++i) {
            int value = 0;
            ASSERT_EQ(display(&layers[i], &value), PRO_TK_NO_ERROR);
            displays.push_back(value);
        }
        EXPECT_EQ(displays, c.displays);
        EXPECT_EQ(probe.host.liveAllocationsByKind(), (std::map<std::string, std::size_t>{{"layer array", 1}}));
        ProArray array = layers;
        ASSERT_EQ(arrayFree(&array), PRO_TK_NO_ERROR);
    }
    // A feature the model does not have.
    ProFeature missing = probe.feature(99);
    int type = 0;
    // A missing feature is refused by status. The host neither allocates anything nor records an
    // error for it.
    EXPECT_NE(typeGet(&missing, &type), PRO_TK_NO_ERROR);
    EXPECT_EQ(probe.host.liveAllocations(), 0u);
    EXPECT_TRUE(probe.host.errors().empty());
}

// The kit's ProFeatureTypeGet, reached from a plain callback.
decltype(&ProFeatureTypeGet) probeTypeGet = nullptr;

// Catches the host's runtime_error, logs -99 for it and still returns PRO_TK_NO_ERROR, so the
// visit goes on to the next feature. A feature is added to visited only when the query returned
// without throwing.
ProError actionQueryingType(ProFeature* feature, ProError, ProAppData data)
{
    auto* log = static_cast<VisitLog*>(data);
    int type = 0;
    try {
        log->typeGetResult = probeTypeGet(feature, &type);
        log->visited.push_back(feature->id);
    } catch (const std::runtime_error&) {
        log->statuses.push_back(-99);  // the host raised inside the callback
    }
    return PRO_TK_NO_ERROR;
}

TEST(SimulatedHostFeatures, FaultsATestSwitchesOn)
{
    FeatureHost probe;
    probeTypeGet = PROBE_FUNCTION(probe, ProFeatureTypeGet);
    auto statusGet = PROBE_FUNCTION(probe, ProFeatureStatusGet);

    // A failure for one subject, and for every subject.
    probe.host.failFunction("ProFeatureStatusGet", "engine:7");
    ProFeature seven = probe.feature(7), four = probe.feature(4);
    int status = 0;
    EXPECT_EQ(statusGet(&seven, &status), PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(statusGet(&four, &status), PRO_TK_NO_ERROR);
    probe.host.failFunction("ProFeatureStatusGet");
    EXPECT_EQ(statusGet(&four, &status), PRO_TK_GENERAL_ERROR);

    // A function switched to throw does so only inside a visit's callbacks.
    probe.host.throwInsideCallbacks("ProFeatureTypeGet");
    int type = 0;
    // Outside a visit the switched function answers normally.
    EXPECT_EQ(probeTypeGet(&four, &type), PRO_TK_NO_ERROR);
    VisitLog log;
    EXPECT_EQ(PROBE_FUNCTION(probe, ProSolidFeatVisit)(probe.model, actionQueryingType, nullptr, &log),
              PRO_TK_NO_ERROR);
    EXPECT_TRUE(log.visited.empty());
    // All four features threw inside the action and were caught there. Since nothing escaped the
    // action, the visit succeeds and no host error is recorded.
    EXPECT_EQ(log.statuses, (std::vector<ProError>{-99, -99, -99, -99}));
    EXPECT_TRUE(probe.host.errors().empty());
    EXPECT_EQ(probeTypeGet(&four, &type), PRO_TK_NO_ERROR);  // outside again
}

TEST(SimulatedHostFeatures, FixtureErrorsNameTheirLine)
{
    // A layer declared after the feature that names it is refused, even though it appears later in
    // the same model. Line numbers count the "\n" characters in each text.
    std::vector<FixtureErrorCase> cases = {
        {"<creo_session>\n<model name='a'>\n<feature id='3'/>\n</model></creo_session>",
         "line 3: <feature>: needs a type"},
        {"<creo_session>\n<model name='a'>\n<feature id='3' type='1' colour='red'/>\n</model></creo_session>",
         "line 3: <feature>: unknown attribute 'colour'"},
        {"<creo_session><model name='a'>\n\n<feature id='3' type='1' layers='L'/>\n<layer "
         "name='L'/></model></creo_session>",
         "line 3: <feature>: no layer L declared before it"},
        {"<creo_session><model name='a'>\n<feature id='3' type='1'/>\n<feature id='3' "
         "type='2'/></model></creo_session>",
         "line 3: <feature>: two features with id 3"},
        {"<creo_session><model name='a'>\n<layer name='L' display='dim'/></model></creo_session>",
         "line 2: <layer>: display must be a whole number or one of"},
        {"<creo_session><model name='a'>\n<feature id='x' type='1'/></model></creo_session>",
         "line 2: <feature>: id must be a whole number"},
        {"<creo_session>\n<model name='a' colour='red'/></creo_session>",
         "line 2: <model>: unknown attribute 'colour'"},
        {"<creo_session>\n<model name='a'>\n<gear/></model></creo_session>", "line 3: <gear>: unknown element"},
    };
    expectFixtureErrors(cases);
}

}  // namespace
