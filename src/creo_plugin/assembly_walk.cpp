#include "assembly_walk.h"

// The components are not walked yet: every feature is skipped, so an assembly
// sends its top model's own geometry alone.
ProError acceptComponent(ProFeature*, ProAppData)
{
    return PRO_TK_CONTINUE;
}

ProError visitComponent(ProFeature*, ProError, ProAppData)
{
    return PRO_TK_NO_ERROR;
}
