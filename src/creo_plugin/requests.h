// The three requests that send the current model to Zelvane once: into a
// scene file at exportPath, or over the live link.
#pragma once

class CreoPlugin;

// Writes the current model into the scene file at exportPath. Returns false
// only when the scene file could not be written (opened, written or closed);
// a request that ends early by design (prompt declined, no path, no current
// model, cancelled choice) returns true.
bool exportToFile(CreoPlugin& plugin);

// Sends the current model to a Zelvane with an empty scene, starting one when
// none qualifies.
void renderViaLiveLink(CreoPlugin& plugin);

// Refreshes the model in the Zelvane that shows it (else any accepted one),
// resending only what changed or what the user selected.
void updateViaLiveLink(CreoPlugin& plugin);
