// Component paths and placement matrices made from their values, for the
// tests of animation tables, frame files and model placements.
#pragma once

#include "core/placement_matrix.h"
#include "host/pro_types.h"

#include <vector>

namespace placementtest {

// A path of these ids, without an owner.
inline ComponentPath pathOf(const std::vector<int>& ids)
{
    ComponentPath path = {};
    path.count = static_cast<int>(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        path.ids[i] = ids[i];
    }
    return path;
}

// The identity moved by (x, y, z).
inline PlacementMatrix translation(double x, double y, double z)
{
    PlacementMatrix m = PlacementMatrix::identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

}  // namespace placementtest
