// A host query's output that counts only when the call succeeds: it starts
// at the value the caller uses when the host cannot answer, and stays there
// when the call fails, whatever the host left in it.
//
//   const int mode = queried(0, [](int* out) { return ProModeCurrentGet(out); });
#pragma once

#include "host/pro_types.h"

#include <cstddef>

template <typename T, typename Query>
T queried(T fallback, Query query)
{
    T value = fallback;
    return query(&value) == PRO_TK_NO_ERROR ? value : fallback;
}

// The same for a fixed wide text field (a ProName, a ProLine): empty when the
// call fails, and always terminated.
template <std::size_t N, typename Query>
void queriedText(wchar_t (&field)[N], Query query)
{
    field[0] = L'\0';
    if (query(field) != PRO_TK_NO_ERROR) {
        field[0] = L'\0';
    }
    field[N - 1] = L'\0';
}
