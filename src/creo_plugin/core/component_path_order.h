// The one order of every table keyed by an assembly component path.
#pragma once

#include "host/pro_types.h"

// Shorter paths first; paths of equal length id by id as signed integers.
// The owning model and the ids beyond `count` are never compared, so two paths
// with equal counts and equal leading ids are one key.
struct ComponentPathOrder {
    bool operator()(const ComponentPath& a, const ComponentPath& b) const;
};
