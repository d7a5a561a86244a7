// A model's facet sets: ready-made triangles the host holds in place of
// surfaces, written as a group of their own with a single triangle object
// and one material for the whole model (no texture coordinates, no NURBS).
#pragma once

#include "core/placement_matrix.h"
#include "host/pro_types.h"

#include <string>
#include <vector>

class CreoPlugin;

// The model's facet group through the running request's client, framed like
// its surface group: the group, with send its flags and the object, then its
// animation record and transform. A facet whose vertices or normal cannot be
// read is left out.
void exportFacetModel(CreoPlugin& plugin, std::vector<ProFacet> facets, ProMdl model, const ComponentPath& fullPath,
                      const ComponentPath& levelPath, const std::string& name, const PlacementMatrix& placement,
                      bool send);
