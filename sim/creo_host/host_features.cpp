// Features and layers: the feature visit, a feature's type and status, and
// the layer items, their status, the layers that hold them and the layers'
// display status, served from the model's fixture.
#include "host_visits.h"

namespace sim {

// Builds the "model:id" subject that the state's fails check is keyed on. For example, model
// "bracket" with feature 12 gives "bracket:12". The layer item functions also use it, with item
// ids.
std::string featureSubject(const Model& model, int featureId) { return model.name + ":" + std::to_string(featureId); }

namespace {

// The model item type this host gives feature and layer records.
enum : int { kItemFeature = 3, kItemLayer = 4 };

// The feature a record names; null (a failure) when its model does not have it.
Feature* enterFeature(ProAppId app, const char* function, const ProFeature* record, HostState** stateOut,
                      Model** modelOut)
{
    // enterModel is handed the record's owner as the model handle. It also sets *stateOut, which
    // the caller relies on even when no feature is found.
    Model* model = enterModel(app, function, record != nullptr ? record->owner : nullptr, stateOut);
    if (model == nullptr)
        return nullptr;
    // A feature id that the model lacks fails without a host error. A feature that does exist can
    // still be failed by the fixture for this function and subject.
    Feature* feature = model->feature(record->id);
    // *modelOut is only written once both checks pass, so callers must not read it after a
    // failure.
    if (feature == nullptr || (*stateOut)->fails(function, featureSubject(*model, record->id)))
        return nullptr;
    *modelOut = model;
    return feature;
}

ProError solidFeatVisit(ProAppId app, ProSolid handle, ProFeatureVisitAction action, ProFeatureFilterAction filter,
                        ProAppData data)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProSolidFeatVisit", handle, &state);
    if (model == nullptr || state->fails("ProSolidFeatVisit", model->name))
        return PRO_TK_GENERAL_ERROR;
    // The records are built in full before any pointer is taken, because a later push_back could
    // move them. They live only until visitItems returns, so the pointers given to the action are
    // valid just for the visit.
    std::vector<ProFeature> records;
    for (const Feature& f : model->features)
        records.push_back(ProFeature{handle, f.id, kItemFeature});
    std::vector<ProFeature*> items;
    for (ProFeature& r : records)
        items.push_back(&r);
    return visitItems(*state, "ProSolidFeatVisit", items, action, filter, data);
}

ProError featureTypeGet(ProAppId app, ProFeature* record, int* type)
{
    HostState* state = nullptr;
    Model* model = nullptr;
    // The type comes from the fixture's feature, as set there.
    Feature* feature = enterFeature(app, "ProFeatureTypeGet", record, &state, &model);
    if (feature == nullptr || type == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *type = feature->type;
    return PRO_TK_NO_ERROR;
}

ProError featureStatusGet(ProAppId app, ProFeature* record, int* status)
{
    HostState* state = nullptr;
    Model* model = nullptr;
    Feature* feature = enterFeature(app, "ProFeatureStatusGet", record, &state, &model);
    if (feature == nullptr || status == nullptr)
        return PRO_TK_GENERAL_ERROR;
    *status = feature->status;
    return PRO_TK_NO_ERROR;
}

ProError layerItemInit(ProAppId app, int itemType, int itemId, ProMdl owner, ProLayerItem* item)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProLayerItemInit", owner, &state);
    // The model is not asked whether it has the item. The record is filled with the owner, id and
    // type exactly as given, and the fails subject uses the item id whatever its type.
    if (model == nullptr || item == nullptr || state->fails("ProLayerItemInit", featureSubject(*model, itemId)))
        return PRO_TK_GENERAL_ERROR;
    *item = ProLayerItem{owner, itemId, itemType};
    return PRO_TK_NO_ERROR;
}

ProError layeritemStatusGet(ProAppId app, ProLayerItem* item, ProLayer*, int* status)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProLayeritemStatusGet", item != nullptr ? item->owner : nullptr, &state);
    if (model == nullptr || status == nullptr ||
        state->fails("ProLayeritemStatusGet", featureSubject(*model, item->id)))
        return PRO_TK_GENERAL_ERROR;
    // The key pairs type with id, so a feature and a layer that share an id are distinct items.
    auto it = model->layerItemStatus.find(LayerItemKey(item->type, item->id));
    *status = it == model->layerItemStatus.end() ? 1 : it->second;
    return PRO_TK_NO_ERROR;
}

// A host array ("layer array") of the layers that hold the item, released with ProArrayFree.
ProError layeritemLayersGet(ProAppId app, ProMdl, ProLayerItem* item, ProLayer** layers)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProLayeritemLayersGet", item != nullptr ? item->owner : nullptr, &state);
    if (model == nullptr || layers == nullptr ||
        state->fails("ProLayeritemLayersGet", featureSubject(*model, item->id)))
        return PRO_TK_GENERAL_ERROR;
    // Layers are scanned in model order and each one whose item set holds the key adds one entry,
    // so the array can be empty.
    std::vector<ProLayer> holding;
    for (const Layer& layer : model->layers)
        if (layer.items.count(LayerItemKey(item->type, item->id)) != 0)
            holding.push_back(ProLayer{item->owner, layer.id, kItemLayer});
    *layers = state->allocations.newArray(holding, "layer array");
    return PRO_TK_NO_ERROR;
}

ProError layerDisplaystatusGet(ProAppId app, ProLayer* layer, int* status)
{
    HostState* state = nullptr;
    Model* model = enterModel(app, "ProLayerDisplaystatusGet", layer != nullptr ? layer->owner : nullptr, &state);
    if (model == nullptr || status == nullptr)
        return PRO_TK_GENERAL_ERROR;
    // The layer is found by a linear search on id. Its fails subject uses the layer's name rather
    // than its id, for example "bracket:Datums".
    for (const Layer& l : model->layers) {
        if (l.id == layer->id) {
            if (state->fails("ProLayerDisplaystatusGet", model->name + ":" + l.name))
                return PRO_TK_GENERAL_ERROR;
            *status = l.display;
            return PRO_TK_NO_ERROR;
        }
    }
    // An id that matches no layer of the model fails without a host error.
    return PRO_TK_GENERAL_ERROR;
}

}  // namespace

// Binds each host function name to its implementation in the table that the plug-in's lookups
// search.
void registerFeatureFunctions(FunctionTable& table)
{
    SIM_HOST_FUNCTION(table, ProSolidFeatVisit, solidFeatVisit);
    SIM_HOST_FUNCTION(table, ProFeatureTypeGet, featureTypeGet);
    SIM_HOST_FUNCTION(table, ProFeatureStatusGet, featureStatusGet);
    SIM_HOST_FUNCTION(table, ProLayerItemInit, layerItemInit);
    SIM_HOST_FUNCTION(table, ProLayeritemStatusGet, layeritemStatusGet);
    SIM_HOST_FUNCTION(table, ProLayeritemLayersGet, layeritemLayersGet);
    SIM_HOST_FUNCTION(table, ProLayerDisplaystatusGet, layerDisplaystatusGet);
}

}  // namespace sim
