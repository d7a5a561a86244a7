// The model's views as orthographic cameras: the current view first, then
// every saved view in the host's order.
#pragma once

#include "host/pro_types.h"

class CreoPlugin;

// Writes the cameras through the running request's scene client; does nothing
// without one.
void exportCameras(CreoPlugin& plugin, ProMdl model);
