// The three requests that send the current model to Zelvane once: into a
// scene file at exportPath, or over the live link; and exportModel, which
// writes the model inside the request's model group.
#pragma once

#include "host/pro_types.h"

#include <string>

class CreoPlugin;
struct VisitContext;

// Writes the current model into the scene file at exportPath: into a new file
// in the same folder that replaces the file at exportPath once it is closed
// without error, with the replaced file's mode (a symbolic link is followed
// to the file it ends at, which is replaced; standard output "-" and devices
// are written directly).
// Returns false only when the scene file could not be written (not opened, a
// write, the close or the replacement failed, the path too long, or an error
// while writing, a host callback's included, which stops the writing at
// once); the new file is then removed and an earlier file at exportPath is
// left as it was. An error in a representation visit returns false before
// anything is opened. A failed Export empties the version-stamp cache, as a
// failed Render or Update does. A request that ends early by design (prompt
// declined, no path, no current model, cancelled choice) writes nothing and
// returns true.
bool exportToFile(CreoPlugin& plugin);

// Sends the current model to a Zelvane with an empty scene, starting one when
// none qualifies. Prints "Failed" on standard output when no live link could
// be established, the link broke off before the scene arrived whole, or an
// error while writing (a host callback's included) failed the request: the
// link is then dropped without the scene's end, so Zelvane keeps nothing of it.
// A failure after the link was made empties the version-stamp cache.
void renderViaLiveLink(CreoPlugin& plugin);

// Refreshes the model in the Zelvane that shows it (else any accepted one);
// `updating` is set for the whole request and cleared however it ends. Says
// nothing when no live link could be established; otherwise fails as
// renderViaLiveLink does.
void updateViaLiveLink(CreoPlugin& plugin);

// Inside the model's group: the cameras, in an assembly (mode 5) the walk over
// the components, then in modes 1, 2 and 5 the model's own geometry. Completes
// the top context (level model, identity level matrix, stamp cache, empty path).
void exportModel(CreoPlugin& plugin, ProMdl model, int mode, VisitContext& top, std::string name);
