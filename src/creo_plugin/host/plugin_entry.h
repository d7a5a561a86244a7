// The plug-in's own entry functions behind the host kit's exported entries.
#pragma once

#include <cwchar>

// Runs once after the host kit's start-up succeeded; its result goes back to
// the host. The five values come from the host and are not used.
int initializePlugin(int argc, char* argv[], char* displayVersion, char* buildCode, wchar_t* errorBuffer);

// Runs once when the host unloads the plug-in.
void terminatePlugin();
