// The model item types of this host: the `type` of the ProModelitem records
// (geometry items, model items, features) it hands out. A surface's item
// holds its model and the surface's id, a quilt's its model and the quilt's
// id, a model's (ProMdlToModelitem) the model and id 0.
#pragma once

namespace sim {

enum : int {
    kItemTypeFeature = 3,  // as host_features.cpp gives feature records
    kItemTypeSurface = 5,
    kItemTypeQuilt = 21,
    kItemTypeModel = 40
};

}  // namespace sim
