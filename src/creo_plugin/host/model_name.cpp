#include "host/model_name.h"

#include "host/pro_toolkit.h"

std::string modelOwnName(ProMdl model)
{
    ProName wide = {};
    if (ProMdlNameGet(model, wide) != PRO_TK_NO_ERROR) {
        return std::string();
    }
    wide[PRO_NAME_SIZE - 1] = L'\0';
    // Up to four bytes per character: the whole name always fits.
    char narrow[4 * PRO_NAME_SIZE];
    hostWideToNarrow(narrow, wide, static_cast<int>(sizeof narrow));
    return narrow;
}
