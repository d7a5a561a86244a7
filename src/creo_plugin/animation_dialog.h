// The animation dialog that asks for a mechanism frame file before a request
// when the mechanism prompt is on.
#pragma once

class CreoPlugin;

// Runs the dialog; true when the user accepted it, false when refused (the
// request then ends).
bool promptForMechanismAnimation(CreoPlugin& plugin);
