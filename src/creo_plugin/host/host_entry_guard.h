// Every function the host calls into the plug-in runs its body through
// guardHostEntry: an exception must never unwind into the host.
#pragma once

#include "host/pro_types.h"

#include <cstdio>
#include <exception>

template <typename Body>
void guardHostEntry(const char* entry, Body&& body) noexcept
{
    try {
        body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zelvane plug-in: %s stopped: %s\n", entry, error.what());
    } catch (...) {
        std::fprintf(stderr, "Zelvane plug-in: %s stopped by an unknown error\n", entry);
    }
}

// A visit filter's answer: PRO_TK_NO_ERROR visits the item when `accepts`
// returns true, PRO_TK_CONTINUE skips it, also when the test fails inside.
template <typename Test>
ProError guardHostFilter(const char* entry, Test&& accepts) noexcept
{
    bool accepted = false;
    guardHostEntry(entry, [&] { accepted = accepts(); });
    return accepted ? PRO_TK_NO_ERROR : PRO_TK_CONTINUE;
}
