// PLACEHOLDER: the requests are not built yet. These entry points exist so the
// commands can call them; each one returns at once and sends nothing. The
// task that builds the requests replaces this file.
#include "requests.h"

bool exportToFile(CreoPlugin&)
{
    return true;  // placeholder: writes nothing
}

void renderViaLiveLink(CreoPlugin&)
{
    // placeholder: sends nothing
}

void updateViaLiveLink(CreoPlugin&)
{
    // placeholder: sends nothing
}
