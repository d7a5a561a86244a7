// Shared by the readers of elements that are features or layer items.
#pragma once

#include "fixture_reader.h"

namespace sim {

// Appends a feature to the model from the element's id, type, status,
// layers and layer_status attributes (the caller allows them); the type
// defaults to `defaultType` (0: the type is required). Refuses an id the
// model already has.
Feature& readFeature(const FixtureElement& element, Model& model, int defaultType);

// Puts a layer item on the layers named by the element's `layers` attribute
// (declared before in the model) and sets its item status from `layer_status`
// (default 1).
void readLayerItem(const FixtureElement& element, Model& model, int itemType, int itemId);

}  // namespace sim
