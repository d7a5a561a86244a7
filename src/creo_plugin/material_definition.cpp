#include "material_definition.h"

// Material blocks are not written yet.
void writeMaterial(CreoPlugin&, const char*, const MaterialRecord&) {}
