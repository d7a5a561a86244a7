#include "host/model_name.h"

#include "host/pro_toolkit.h"

std::string modelOwnName(ProMdl model)
{
    ProName wide = {};
    if (ProMdlNameGet(model, wide) != PRO_TK_NO_ERROR) {
        return std::string();
    }
    wide[PRO_NAME_SIZE - 1] = L'\0';
    // A narrow name needs at most four bytes for each wide character of the
    // host's name field, so the toolkit's conversion never has to cut it.
    char narrow[4 * PRO_NAME_SIZE];
    hostWideToNarrow(narrow, wide, static_cast<int>(sizeof narrow));
    return narrow;
}
