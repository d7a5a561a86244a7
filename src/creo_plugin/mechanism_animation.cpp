#include "creo_plugin.h"

// Animation records are not written yet: every node goes without one.
void CreoPlugin::writeAnimation(const ComponentPath&, const ComponentPath&, const char*)
{
}
