#include "core/component_path_order.h"

bool ComponentPathOrder::operator()(const ComponentPath& a, const ComponentPath& b) const
{
    if (a.count != b.count) {
        return a.count < b.count;
    }
    // A count beyond the record's capacity would read past the ids; compare
    // what the record can hold.
    const int n = a.count < PRO_COMPONENT_PATH_MAX_DEPTH ? a.count : PRO_COMPONENT_PATH_MAX_DEPTH;
    for (int i = 0; i < n; ++i) {
        if (a.ids[i] != b.ids[i]) {
            return a.ids[i] < b.ids[i];
        }
    }
    return false;
}
