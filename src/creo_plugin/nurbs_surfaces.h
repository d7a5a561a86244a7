// The exact NURBS side of a model's surfaces, written beside the triangles
// when includeNURBS is on: the part's interface data with its tables, built
// once per model, and the NURBS objects of each surface, written inside the
// surface's material group before the group's triangle object.
//
// Not written yet: buildIntfSurfaceMap leaves the tables empty and no
// interface data, so writeSurfaceNurbs has no patch to write; the material
// groups around them are written all the same.
#pragma once

#include "material_record.h"
#include "toolkit/pro_types.h"

#include <map>
#include <set>
#include <vector>

class CreoPlugin;

// Interface edge index by edge id.
typedef std::map<int, int> IntfEdgeIndex;
// The interface surface records (owned by the interface data) assigned to
// each model surface id, in the order they were assigned.
typedef std::map<int, std::vector<ProSurfacedata*>> IntfSurfaceMap;

// Converts the part into interface data and assigns its B-spline patches to
// the model's surfaces. interfaceData receives the data, which the caller
// releases with ProIntfDataFree when it is set; the tables and `unmatched`
// come in empty.
void buildIntfSurfaceMap(ProMdl part, std::set<int> surfaceIds, std::vector<ProSurface> surfaces,
                         ProIntfData*& interfaceData, IntfEdgeIndex& edgeIndex, IntfSurfaceMap& surfaceMap,
                         std::vector<ProSurfacedata*>& unmatched);

// The NURBS objects of one surface (surfaceId: its id): one object per
// record surfaceMap lists under that id, each with its patch, its trim loops and the
// material group's material.
void writeSurfaceNurbs(CreoPlugin& plugin, ProSurface surface, int surfaceId, const MaterialRecord& record, ProMdl model,
                       const char* modelName, ProIntfData* interfaceData, const IntfEdgeIndex& edgeIndex,
                       const std::set<int>& surfaceIds, const IntfSurfaceMap& surfaceMap);
