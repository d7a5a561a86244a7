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
