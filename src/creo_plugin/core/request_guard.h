// The guard of the host callbacks that run while a request writes (component,
// surface, quilt, facet, contour and edge visits, and the representation
// visits before it): an exception there fails the whole request, since the
// scene can no longer be completed as it should.
#pragma once

#include "core/creo_plugin.h"
#include "host/pro_types.h"

#include <cstdio>
#include <exception>

// Unwinds the writing of a request that has failed; its cause was told when
// the failure happened.
class RequestFailed : public std::exception {
public:
    const char* what() const noexcept override { return "an error stopped the request"; }
};

// Throws RequestFailed when the running request has failed: called after each
// host visit, so nothing more is written.
inline void stopIfRequestFailed(const CreoPlugin& plugin)
{
    if (plugin.requestFailed) {
        throw RequestFailed();
    }
}

// Runs the body of a callback unless the request has already failed. An
// exception it meets is told once, marks the request failed and makes the
// callback answer PRO_TK_GENERAL_ERROR, as does every later callback of the
// request, so each visit still running stops at its next action. Nothing is
// thrown to the host.
template <typename Body>
ProError guardRequestCallback(const char* entry, Body&& body) noexcept
{
    CreoPlugin* plugin = nullptr;
    try {
        plugin = &currentPlugin();
        if (plugin->requestFailed) {
            return PRO_TK_GENERAL_ERROR;
        }
        body();
        return PRO_TK_NO_ERROR;
    } catch (const RequestFailed&) {
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zelvane plug-in: %s stopped the request: %s\n", entry, error.what());
    } catch (...) {
        std::fprintf(stderr, "Zelvane plug-in: %s stopped the request by an unknown error\n", entry);
    }
    if (plugin) {
        plugin->requestFailed = true;
    }
    return PRO_TK_GENERAL_ERROR;
}

// A filter under the same guard: its answer, or PRO_TK_GENERAL_ERROR once the
// request has failed, which hands the item to the action that stops the visit.
template <typename Body>
ProError guardRequestFilter(const char* entry, Body&& body) noexcept
{
    ProError answer = PRO_TK_CONTINUE;
    if (guardRequestCallback(entry, [&] { answer = body(); }) != PRO_TK_NO_ERROR) {
        return PRO_TK_GENERAL_ERROR;
    }
    return answer;
}
