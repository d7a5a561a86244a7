// The one way every host visit (features, simplified representations and
// their items, surfaces, quilts, facet sets, contours, ...) calls the
// plug-in's filter and action.
#pragma once

#include <string>
#include <vector>

#include "host_state.h"

namespace sim {

// For each item in order: the filter, when given, answers first, and
// PRO_TK_CONTINUE skips the item; any other answer goes to the action with
// the item. A non-zero action result stops the visit and is returned;
// otherwise the visit returns 0. An exception escaping a callback is recorded
// as the plug-in's misuse and stops the visit with PRO_TK_GENERAL_ERROR.
// `what` names the visit in messages ("ProSolidFeatVisit"); Item is what the
// callbacks receive (a record pointer or a handle).
template <typename Item, typename Filter, typename Action>
ProError visitItems(HostState& state, const std::string& what, const std::vector<Item>& items, Action action,
                    Filter filter, ProAppData data)
{
    if (action == nullptr) {
        state.error(what + " without an action");
        return PRO_TK_GENERAL_ERROR;
    }
    for (const Item& item : items) {
        ProError answer = PRO_TK_NO_ERROR;
        CallbackScope inside(state);
        if (filter != nullptr &&
            !runPluginCallback(state, "the filter of " + what, [&] { answer = filter(item, data); }))
            return PRO_TK_GENERAL_ERROR;
        if (answer == PRO_TK_CONTINUE)
            continue;
        ProError result = PRO_TK_NO_ERROR;
        if (!runPluginCallback(state, "the action of " + what, [&] { result = action(item, answer, data); }))
            return PRO_TK_GENERAL_ERROR;
        if (result != PRO_TK_NO_ERROR)
            return result;
    }
    return PRO_TK_NO_ERROR;
}

}  // namespace sim
