// The grid options every component of the plug-in's dialogs is added with.
#pragma once

#include "host/pro_types.h"

// At the row and column, `columns` cells wide and one high, attached on all
// four sides, resizable both ways, the four offsets -1.
ProUIGridopts gridAt(int row, int column, int columns = 1);
