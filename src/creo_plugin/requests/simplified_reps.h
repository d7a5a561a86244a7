// The choice of an assembly's simplified representation before a request
// walks it.
#pragma once

#include "core/path_tables.h"
#include "host/pro_types.h"

struct VisitContext;

// Settles the representation of the top assembly and fills the top context's
// defaults and its item table (simprepItems must point to the request's empty
// table). False when the user cancelled the choice, or when a representation
// visit met an error, which fails the request (CreoPlugin::requestFailed).
bool chooseSimplifiedRep(ProMdl model, VisitContext& top);

// What countSimpreps is given: where the first representation is copied, and
// the number of representations visited.
struct SimprepCount {
    ProSimprep* choice;
    int counter;
};

// What recordSimprepItem is given: the request's item table and the model the
// item paths start from.
struct SimprepItemsData {
    SimprepItemMap* table;
    ProMdl model;
};

// Action of ProSolidSimprepVisit: copies the first representation into the
// choice and counts every one. Returns 0 (go on), or PRO_TK_GENERAL_ERROR once
// an error failed the request; throws nothing to the host.
ProError countSimpreps(ProSimprep* simprep, ProError status, ProAppData data);

// Action of ProSimprepdataitemsVisit: stores the item's action record in the
// table under the item's component path (a later item replaces an earlier
// one); an item without a usable path is left out. Returns as countSimpreps.
ProError recordSimprepItem(ProSimprepitem* item, ProError status, ProAppData data);
