// The geometry of one model: its group with one triangle-mesh object per
// material, its animation record and its placement.
#pragma once

#include "placement_matrix.h"
#include "toolkit/pro_types.h"

#include <string>

class CreoPlugin;

// Writes the model's group through the running request's client. fullPath and
// levelPath are both the top model's empty path for the top model; placement
// is relative to the enclosing group; send false writes the group, animation
// and transform without geometry.
void exportModelGeometry(CreoPlugin& plugin, ProMdl model, const ComponentPath& fullPath,
                         const ComponentPath& levelPath, const std::string& name,
                         const PlacementMatrix& placement, bool send);
