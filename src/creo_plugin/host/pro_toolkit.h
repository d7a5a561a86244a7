// The plug-in's view of the host toolkit: every Pro* function the plug-in
// calls (signatures in pro_functions.h), the records and constants they use
// (pro_types.h), and the toolkit's local text conversions.
//
// Each Pro* function is a trampoline of the host kit (host_kit.cpp): on its
// first call it looks up "Pro*_v" in the host, calls it with the application
// id ahead of the arguments and, for message, designation, icon and dialog
// calls, the text or resource folder after them. When the host lacks the
// function the call does nothing and returns PRO_TK_GENERAL_ERROR, or
// PRO_TK_NOT_AVAILABLE for the newer functions.
#pragma once

#include "host/pro_functions.h"
#include "host/pro_types.h"

#define PRO_TOOLKIT_DECLARE_FUNCTION(name, folder, availability, params, args) [[nodiscard]] ProError name params;

extern "C" {
PRO_TOOLKIT_FUNCTIONS(PRO_TOOLKIT_DECLARE_FUNCTION)

// Message texts take up to ten values; callers usually pass none.
ProError ProMessageToBuffer(wchar_t* buffer, const wchar_t* messageFile, const char* key, const void* value1 = nullptr,
                            const void* value2 = nullptr, const void* value3 = nullptr, const void* value4 = nullptr,
                            const void* value5 = nullptr, const void* value6 = nullptr, const void* value7 = nullptr,
                            const void* value8 = nullptr, const void* value9 = nullptr, const void* value10 = nullptr);

// The toolkit's conversions between wide text and 8-bit text (UTF-8 here).
// Both write at most `size` elements including the terminator, cut at a
// whole character, and always terminate (size must be at least 1). They
// return the output buffer; a null input gives an empty text.
char* hostWideToNarrow(char* narrow, const wchar_t* wide, int size);
wchar_t* hostNarrowToWide(wchar_t* wide, const char* narrow, int size);
}

#undef PRO_TOOLKIT_DECLARE_FUNCTION
