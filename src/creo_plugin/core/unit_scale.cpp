/*
 * Converts the model's principal length unit into model units per metre by matching its name
 * against a fixed table. A unit that is unmatched or cannot be read gives 1.
 */
#include "core/unit_scale.h"

#include "host/pro_toolkit.h"

#include <cwchar>

float unitScaleForModel(CreoPlugin&, ProMdl model)
{
    struct UnitFactor {
        const wchar_t* name;
        float factor;
    };
    static const UnitFactor factors[] = {
        {L"cm", 100.0f},  {L"ft", 3.2808399f},  {L"in", 39.370079f},
        {L"mm", 1000.0f}, {L"mil", 39370.078f}, {L"micron", 1000000.0f},
    };

    // The unit name starts empty, so a failed query falls through to 1.
    ProUnitsystem system = {};
    ProUnititem unit = {};
    if (ProMdlPrincipalunitsystemGet(model, &system) != PRO_TK_NO_ERROR ||
        ProUnitsystemUnitGet(&system, PRO_UNITTYPE_LENGTH, &unit) != PRO_TK_NO_ERROR) {
        return 1.0f;
    }
    // Forcing a terminator in the last slot keeps wcscmp inside the name array, whatever the host
    // wrote there.
    unit.name[PRO_NAME_SIZE - 1] = L'\0';
    // The match is exact and case-sensitive, so "MM" finds no entry and gives 1.
    for (const UnitFactor& entry : factors) {
        if (std::wcscmp(unit.name, entry.name) == 0) {
            return entry.factor;
        }
    }
    return 1.0f;
}
