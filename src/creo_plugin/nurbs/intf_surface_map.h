// The part's interface data and the tables read from it, built once per
// model when includeNURBS is on: its edges indexed by id and its B-spline
// patches assigned to the model's surfaces. The NURBS objects
// (nurbs_surfaces.h) and their trim loops (trim_loops.h) read these tables.
#pragma once

#include "nurbs/surface_id_set.h"
#include "host/pro_types.h"

#include <unordered_map>
#include <vector>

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
void buildIntfSurfaceMap(ProMdl part, const SurfaceIdSet& surfaceIds, const std::vector<ProSurface>& surfaces,
                         ProIntfData*& interfaceData, IntfEdgeIndex& edgeIndex, IntfSurfaceMap& surfaceMap,
                         std::vector<ProSurfacedata*>& unmatched, IntfQuiltRecords& quilts);

// Releases the quilt records and then the interface data (ProIntfDataFree),
// each through releaseGuarded (host/held.h), so it raises nothing; both come
// back empty. The tables that pointed into them are dead after this.
void releaseIntfData(ProIntfData*& interfaceData, IntfQuiltRecords& quilts) noexcept;
