#include "nurbs_surfaces.h"

// The part is not converted yet: no interface data, no patches.
void buildIntfSurfaceMap(ProMdl, std::set<int>, std::vector<ProSurface>, ProIntfData*&, IntfEdgeIndex&,
                         IntfSurfaceMap&, std::vector<ProSurfacedata*>&)
{
}

// No surface has a patch yet, so there is no NURBS object to write.
void writeSurfaceNurbs(CreoPlugin&, ProSurface, int, const MaterialRecord&, ProMdl, const char*, ProIntfData*,
                       const IntfEdgeIndex&, const std::set<int>&, const IntfSurfaceMap&)
{
}
