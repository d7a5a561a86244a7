// The model item types of this host: the `type` of the ProModelitem records
// (geometry items, features) it hands out. A surface's item holds its model
// and the surface's id, a quilt's its model and the quilt's id. A model's
// own item (ProMdlToModelitem, host_appearances.cpp) carries the model's
// type, 1 or 2, which no other item type shares.
#pragma once

namespace sim {

enum : int {
    kItemTypeFeature = 3,  // as host_features.cpp gives feature records
    kItemTypeSurface = 5,
    kItemTypeQuilt = 21
};

}  // namespace sim
