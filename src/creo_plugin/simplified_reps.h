// The choice of an assembly's simplified representation before a request
// walks it.
#pragma once

#include "toolkit/pro_types.h"

struct VisitContext;

// Settles the representation of the top assembly and fills the top context's
// defaults and its item table (simprepItems must point to the request's empty
// table). False only when the user cancelled the choice.
bool chooseSimplifiedRep(ProMdl model, VisitContext& top);
