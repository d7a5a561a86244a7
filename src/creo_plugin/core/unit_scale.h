// The model's length unit as the scene's metre scale.
#pragma once

#include "host/pro_types.h"

class CreoPlugin;

// Model units per metre of the model's length unit: "cm" 100, "ft" 3.2808399,
// "in" 39.370079, "mm" 1000, "mil" 39370.078, "micron" 1000000; any other
// unit, and a unit that cannot be read, 1.
float unitScaleForModel(CreoPlugin& plugin, ProMdl model);
