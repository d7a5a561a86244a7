// The plug-in's tables keyed by component path, all ordered by
// ComponentPathOrder (iteration: shallow paths first, then by ids).
#pragma once

#include "core/component_path_order.h"
#include "core/placement_matrix.h"
#include "host/pro_types.h"
#include "host/verstamp_handle.h"

#include <map>
#include <vector>

// The version stamp of each visited component's model as the last walk saw
// it; only stored and compared with ProVerstampEqual. A new entry holds null
// (also the entry of a stamp that could not be read). The cache owns its
// stamps: replacing, erasing or clearing entries releases them to the host.
typedef std::map<ComponentPath, VerstampHandle, ComponentPathOrder> VerstampCache;

// The action record a simplified-representation item carries, copied whole
// from the host's item; only `actionType` is read (1 inverts the level's
// default, 3 excludes, anything else includes). A new entry is all zero.
typedef ProSimprepAction SimprepItemAction;
typedef std::map<ComponentPath, SimprepItemAction, ComponentPathOrder> SimprepItemMap;

// Per-frame placements of each animated component, in frame-file order.
typedef std::map<ComponentPath, std::vector<PlacementMatrix>, ComponentPathOrder> AnimationMap;
