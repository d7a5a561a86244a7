#include "simplified_reps.h"

#include "assembly_walk.h"

// Representations are not read yet: the whole assembly takes part, as with an
// assembly that has none.
bool chooseSimplifiedRep(ProMdl, VisitContext& top)
{
    top.defaultAction = PRO_SIMPREP_ACTION_INCLUDE;
    top.includeByDefault = true;
    return true;
}
