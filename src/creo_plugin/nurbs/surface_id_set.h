// The ids of a model's exported surfaces: gathered in any order while the
// surfaces are visited, sorted once, then only looked up. One array instead
// of a tree node per surface.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

class SurfaceIdSet {
public:
    SurfaceIdSet() = default;
    // The set of the ids given (repeats count once).
    explicit SurfaceIdSet(std::vector<int> ids) : ids_(std::move(ids))
    {
        std::sort(ids_.begin(), ids_.end());
        ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
    }

    // 1 when the id is in the set, else 0.
    std::size_t count(int id) const { return std::binary_search(ids_.begin(), ids_.end(), id) ? 1 : 0; }

private:
    std::vector<int> ids_;
};
