// The exact NURBS side of a model's surfaces, written beside the triangles
// when includeNURBS is on: the part's interface data with its tables, built
// once per model (intf_surface_map.cpp), and the NURBS objects of each
// surface, written inside the surface's material group before the group's
// triangle object: each its B-spline patch followed by its trim loops
// (trim_loops.h).
#pragma once

#include "materials/material_record.h"
#include "host/pro_types.h"
#include "nurbs/nurbs_patch.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

class CreoPlugin;

// Interface edge index by edge id; hashed, as every edge of every trim
// loop is looked up in it.
typedef std::unordered_map<int, int> IntfEdgeIndex;
// The interface surface records (owned by the interface data) assigned to
// each model surface id, in the order they were assigned.
typedef std::unordered_map<int, std::vector<ProSurfacedata*>> IntfSurfaceMap;
// The interface quilt records whose surface records the tables point into.
// They stay alive until the interface data is released (releaseIntfData):
// releasing a quilt record may release the surface records it lists.
typedef std::vector<ProQuiltdata*> IntfQuiltRecords;

// Converts the part into interface data and assigns its B-spline patches to
// the model's surfaces: by id directly, then through the quilts, then the
// unmatched ones by contour matching. interfaceData receives the data (set
// once allocated, also when the conversion fails) and `quilts` the quilt
// records read; the caller releases both with releaseIntfData. The tables,
// `unmatched` and `quilts` come in empty.
void buildIntfSurfaceMap(ProMdl part, const std::set<int>& surfaceIds, const std::vector<ProSurface>& surfaces,
                         ProIntfData*& interfaceData, IntfEdgeIndex& edgeIndex, IntfSurfaceMap& surfaceMap,
                         std::vector<ProSurfacedata*>& unmatched, IntfQuiltRecords& quilts);

// Releases the quilt records and then the interface data (ProIntfDataFree);
// both come back empty. The tables that pointed into them are dead after this.
void releaseIntfData(ProIntfData*& interfaceData, IntfQuiltRecords& quilts);

// Writes one interface surface's B-spline patch into the current "nurbs"
// geometry: "umin", "umax", "vmin", "vmax", "uorder", "vorder", "uknot",
// "vknot" and "Pw" (v index outer, u index inner; x y z as the host gives
// them, w 1 without weights). A patch that cannot be read or does not add up
// (see readNurbsPatch) writes nothing.
void writeNurbsSurface(CreoPlugin& plugin, ProSurfacedata* interfaceSurface);

// The NURBS objects of one surface (surfaceId: its id): one object per
// record surfaceMap lists under that id, each with its patch, its trim loops and the
// material group's material.
void writeSurfaceNurbs(CreoPlugin& plugin, ProSurface surface, int surfaceId, const MaterialRecord& record, ProMdl model,
                       const char* modelName, ProIntfData* interfaceData, const IntfEdgeIndex& edgeIndex,
                       const std::set<int>& surfaceIds, const IntfSurfaceMap& surfaceMap);

// The patch as the host gives it (ProBsplinesrfdataGet) turned into what is
// written, refilling the patch's arrays in place. False, with `patch`
// untouched, when it does not add up: a
// negative degree, fewer than one control point either way (the knot counts
// must exceed degree + 1), a missing array, fewer points (or weights, when
// given) than cu * cv, or arrays too large for the scene's 32-bit counts.
bool readNurbsPatch(const int degrees[2], const double* uKnots, const double* vKnots, const double* weights,
                    const Pro3dPnt* points, int uKnotCount, int vKnotCount, int pointCount, NurbsPatch& patch);
