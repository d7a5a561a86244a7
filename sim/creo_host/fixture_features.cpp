// Fixture readers of features and layers. Inside a <model>:
//
//   <layer name="HIDDEN" display="hidden"/>   display: default (-1) | shown (1) |
//                                             isolated (2) | blank (3) | hidden (4)
//                                             or a number; default shown. A layer
//                                             is declared before what it holds.
//   <feature id="4" type="thread"             type: component (1000) | thread (1070)
//            status="active"                  or a number; status: active (0) |
//            layers="HIDDEN DATUMS"           suppressed (1) or a number, default
//            layer_status="1"/>               active; layers: the layers that hold
//                                             the feature; layer_status: its layer
//                                             item status, default 1
//
// Features are visited in fixture order (components among them,
// fixture_assemblies.cpp).
#include "fixture_features.h"

namespace sim {

namespace {

const std::map<std::string, int>& featureTypes()
{
    static const std::map<std::string, int> names = {{"component", PRO_FEAT_COMPONENT}, {"thread", PRO_FEAT_THREAD}};
    return names;
}

}  // namespace

Feature& readFeature(const FixtureElement& element, Model& model, int defaultType)
{
    Feature feature;
    feature.id = element.integer("id", 0);
    if (!element.has("id") || feature.id <= 0)
        element.fail("needs a positive id");
    if (model.feature(feature.id) != nullptr)
        element.fail("two features with id " + std::to_string(feature.id));
    if (defaultType == 0 && !element.has("type"))
        element.fail("needs a type");
    feature.type = element.integerOrName("type", featureTypes(), defaultType);
    feature.status = element.integerOrName("status", {{"active", kFeatureActive}, {"suppressed", kFeatureSuppressed}},
                                           kFeatureActive);
    readLayerItem(element, model, PRO_LAYER_ITEM_FEATURE, feature.id);
    model.features.push_back(feature);
    return model.features.back();
}

void readLayerItem(const FixtureElement& element, Model& model, int itemType, int itemId)
{
    for (const std::string& name : element.words("layers")) {
        Layer* layer = model.layer(name);
        if (layer == nullptr)
            element.fail("no layer " + name + " declared before it");
        layer->items.insert(LayerItemKey(itemType, itemId));
    }
    if (element.has("layer_status"))
        model.layerItemStatus[LayerItemKey(itemType, itemId)] = element.integer("layer_status", 1);
}

void registerFeatureReaders(FixtureReaders& readers)
{
    readers.addModelElement("layer", [](const FixtureElement& e, Model& model, FixtureBuild&) {
        e.allowAttributes({"name", "display"});
        Layer layer;
        layer.name = e.required("name");
        if (model.layer(layer.name) != nullptr)
            e.fail("two layers named " + layer.name);
        layer.id = static_cast<int>(model.layers.size()) + 1;
        layer.display = e.integerOrName("display",
                                        {{"default", kLayerDisplayDefault},
                                         {"shown", kLayerDisplayShown},
                                         {"isolated", kLayerDisplayIsolated},
                                         {"blank", kLayerDisplayBlank},
                                         {"hidden", kLayerDisplayHidden}},
                                        kLayerDisplayShown);
        model.layers.push_back(layer);
    });
    readers.addModelElement("feature", [](const FixtureElement& e, Model& model, FixtureBuild&) {
        e.allowAttributes({"id", "type", "status", "layers", "layer_status"});
        readFeature(e, model, 0);
    });
}

}  // namespace sim
