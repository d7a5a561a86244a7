// Material records made from their values, for the tests of material records
// and material blocks.
#pragma once

#include "materials/material_record.h"

#include <string>

namespace materialtest {

inline MaterialRecord record(double red, double green, double blue, float intensity, const std::string& name = "color",
                             const std::wstring& texture = L"")
{
    MaterialRecord r;
    r.red = red;
    r.green = green;
    r.blue = blue;
    r.intensity = intensity;
    r.name = name;
    r.texture = texture;
    return r;
}

}  // namespace materialtest
