// The material a surface shows: colour, intensity, name and texture image,
// read from the host's appearances. Surfaces with equivalent records share
// one object in the model's geometry.
#pragma once

#include "host/pro_types.h"

#include <string>

class CreoPlugin;

struct MaterialRecord {
    std::string name = "color";  // the appearance's label, the material's base name
    std::wstring texture;        // full path of the texture image; empty for none
    double red = 0.5;            // appearance colour, 0 to 1
    double green = 0.5;
    double blue = 0.5;
    float intensity = 1.0f;  // diffuse coefficient; scales the colour
};

// Strict weak order: red, green, blue, intensity, then name by unsigned
// bytes and texture by unsigned 16-bit code units, a proper prefix first.
// Equivalent only when all six fields are equal.
struct MaterialRecordOrder {
    bool operator()(const MaterialRecord& a, const MaterialRecord& b) const;
};

// The record of one surface. surfaceItem null: no surface (faceted models).
// modelAppearance and modelTexture: the model's own records, or null when the
// host gave none.
MaterialRecord materialFromAppearance(CreoPlugin& plugin, const ProGeomitem* surfaceItem,
                                      const ComponentPath& componentPath,
                                      const ProSurfaceAppearanceProps* modelAppearance,
                                      const ProSurfaceTextureProps* modelTexture);
