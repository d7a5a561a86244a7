// A model's features and layers as the simulated host serves them
// (fixture_features.cpp reads them, host_features.cpp serves them).
#pragma once

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace sim {

struct Model;

// Feature status codes of this host: 0 is the only status that is exported.
enum : int { kFeatureActive = 0, kFeatureSuppressed = 1 };

// Layer display codes of this host. -1 and 1 show what a layer holds.
enum : int {
    kLayerDisplayDefault = -1,
    kLayerDisplayShown = 1,
    kLayerDisplayIsolated = 2,
    kLayerDisplayBlank = 3,
    kLayerDisplayHidden = 4
};

// A layer item: its item type (PRO_LAYER_ITEM_FEATURE, PRO_LAYER_ITEM_QUILT, ...)
// and its id in the model.
typedef std::pair<int, int> LayerItemKey;

struct Feature {
    int id = 0;
    int type = 0;                 // ProFeatureTypeGet; 1000 for a component
    int status = kFeatureActive;  // ProFeatureStatusGet

    // A component feature (fixture_assemblies.cpp): its model (null: the host
    // cannot give it) and its placement in the assembly that holds it.
    bool component = false;
    Model* componentModel = nullptr;
    std::array<double, 16> placement{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
};

struct Layer {
    int id = 0;  // 1, 2, ... in fixture order
    std::string name;
    int display = kLayerDisplayShown;
    std::set<LayerItemKey> items;  // what the layer holds
};

}  // namespace sim
