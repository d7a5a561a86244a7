// The material block of one object: a name built from the record's colour
// (and the model's name with separate materials), and a diffuse shader or,
// with a texture image, an advanced shader linked to an inline texture.
#pragma once

#include "materials/material_record.h"

class CreoPlugin;

// Writes the block through the running request's client. Must be called
// inside an open object, after its geometry.
void writeMaterial(CreoPlugin& plugin, const char* modelName, const MaterialRecord& record);
