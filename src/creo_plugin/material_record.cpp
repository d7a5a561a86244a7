#include "material_record.h"

namespace {

// UTF-16 code units compared as unsigned values, whatever wchar_t is here.
int compareCodeUnits(const std::wstring& a, const std::wstring& b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned long>(a[i]) & 0xFFFFu;
        const auto cb = static_cast<unsigned long>(b[i]) & 0xFFFFu;
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

bool MaterialRecordOrder::operator()(const MaterialRecord& a, const MaterialRecord& b) const
{
    if (a.red != b.red) return a.red < b.red;
    if (a.green != b.green) return a.green < b.green;
    if (a.blue != b.blue) return a.blue < b.blue;
    if (a.intensity != b.intensity) return a.intensity < b.intensity;
    // std::string compares as unsigned bytes (char_traits<char>::lt).
    const int byName = a.name.compare(b.name);
    if (byName != 0) return byName < 0;
    return compareCodeUnits(a.texture, b.texture) < 0;
}

// Appearances are not read yet: every surface shows the default material.
MaterialRecord materialFromAppearance(CreoPlugin&, const ProGeomitem*, const ComponentPath&,
                                      const ProSurfaceAppearanceProps*, const ProSurfaceTextureProps*)
{
    return MaterialRecord{};
}
