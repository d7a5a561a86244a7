#include "requests/simplified_reps.h"

#include "core/request_guard.h"
#include "requests/assembly_walk.h"
#include "host/host_entry_guard.h"
#include "host/held.h"
#include "host/pro_toolkit.h"
#include "host/queried.h"

namespace {

// The representation's data as the host hands it out; given back with
// ProSimprepdataFree however the choice ends.
typedef Held<ProSimprepdata*, freeByAddress<ProSimprepdata*, ProSimprepdataFree>> SimprepData;

// No usable representation: the whole assembly takes part.
void includeEverything(VisitContext& top)
{
    top.defaultAction = PRO_SIMPREP_ACTION_INCLUDE;
    top.includeByDefault = true;
}

}  // namespace

bool chooseSimplifiedRep(ProMdl model, VisitContext& top)
{
    ProSimprep choice = {};
    SimprepCount count = {&choice, 0};
    // A visit the host ends early keeps what it collected; a failed request
    // shows in its mark, read right after.
    (void)ProSolidSimprepVisit(model, countSimpreps, nullptr, &count);
    if (currentPlugin().requestFailed) {
        return false;
    }
    if (count.counter <= 0) {
        includeEverything(top);
        return true;
    }
    if (count.counter >= 2) {
        // With one representation it is taken without asking. A choice that
        // fails otherwise than by the user's cancel keeps the first one.
        ProSimprep picked = choice;
        const ProError result = ProSimprepSelect(model, &picked);
        if (result == PRO_TK_USER_ABORT) {
            return false;
        }
        if (result == PRO_TK_NO_ERROR) {
            choice = picked;
        }
    }
    top.includeByDefault = choice.id == -1;

    SimprepData data;
    if (ProSimprepdataGet(&choice, data.out()) != PRO_TK_NO_ERROR || !data.get()) {
        includeEverything(top);
        return true;
    }
    // A default the host cannot give includes, as unreadable data does.
    top.defaultAction =
        queried<int>(PRO_SIMPREP_ACTION_INCLUDE, [&](int* out) { return ProSimprepdataDefltGet(data.get(), out); });
    SimprepItemsData items = {top.simprepItems, model};
    if (items.table) {
        // A visit the host ends early keeps what it collected; a failed request
        // shows in its mark, read right after.
        (void)ProSimprepdataitemsVisit(data.get(), recordSimprepItem, nullptr, &items);
        if (currentPlugin().requestFailed) {
            return false;
        }
    }
    // Given back here rather than by the holder, so that a host raising in
    // the release ends the request as any other host call would.
    ProSimprepdata* done = data.release();
    (void)ProSimprepdataFree(&done);
    return true;
}

ProError countSimpreps(ProSimprep* simprep, ProError, ProAppData data)
{
    return guardRequestCallback("The representation count", [&] {
        auto* count = static_cast<SimprepCount*>(data);
        if (!count || !simprep) {
            return;
        }
        if (count->counter == 0) {
            *count->choice = *simprep;
        }
        count->counter += 1;
    });
}

ProError recordSimprepItem(ProSimprepitem* item, ProError, ProAppData data)
{
    return guardRequestCallback("The representation item", [&] {
        auto* items = static_cast<SimprepItemsData*>(data);
        if (!items || !items->table || !item) {
            return;
        }
        // An item naming no component (-1), or whose length no path can hold.
        if (item->pathCount < 0 || item->pathCount > PRO_COMPONENT_PATH_MAX_DEPTH) {
            return;
        }
        ComponentPath path = {};
        if (ProAsmcomppathInit(items->model, item->pathIds, item->pathCount, &path) != PRO_TK_NO_ERROR) {
            return;
        }
        (*items->table)[path] = item->action;  // the later item wins
    });
}
