// A small plug-in built on the host kit alone, for testing the kit and the
// simulated host without the real plug-in. Its exported probe_* functions
// give tests its state and the kit's toolkit functions.
#pragma once

#include <cwchar>

#include "host/pro_types.h"

struct ProbeState {
    // initializePlugin and terminatePlugin
    int initializeCount = 0;
    int terminateCount = 0;
    int initializeResult = 0;       // what initializePlugin returns
    bool initializeThrows = false;  // initializePlugin throws instead
    int registerResult = 0;         // ProCmdActionAdd of "Probe_Hello"

    // "Probe_Hello": counts its runs; throws when asked to.
    int helloRuns = 0;
    bool helloThrows = false;

    // "Probe_Dialog": dialog "Probe_Outer" with a label, a spin box, an OK
    // button (exit 0), a Cancel button (exit -3) and a button that runs the
    // nested dialog "Probe_Inner" (its button "Probe_InnerOk" exits 5).
    int spinUpdates = 0;
    double lastSpinValue = 0.0;
    int outerStatus = -100;  // status after the outer activation
    int innerStatus = -100;
    int outerActivateResult = -100;

    // "Probe_Save" and "Probe_Open": the start values to pass, the result.
    wchar_t startFolder[PRO_PATH_SIZE] = L"";
    wchar_t defaultName[40] = L"";
    int fileStatus = -100;
    wchar_t filePath[PRO_PATH_SIZE] = L"";
};

extern "C" {
ProbeState* probe_state();
// The kit's toolkit function of that name ("ProMdlCurrentGet"), or null.
void* probe_function(const char* name);
}
typedef ProbeState* (*ProbeStateFn)();
typedef void* (*ProbeFunctionFn)(const char* name);
