#include "requests/requests.h"

#include "requests/assembly_walk.h"
#include "requests/cameras.h"
#include "core/creo_plugin.h"
#include "geometry/model_geometry.h"
#include "host/pro_toolkit.h"

void exportModel(CreoPlugin& plugin, ProMdl model, int mode, VisitContext& top, std::string name)
{
    exportCameras(plugin, model);

    top.levelModel = model;
    top.levelMatrix = PlacementMatrix::identity();
    top.verstampCache = &plugin.verstampCache;
    // The top model's own path: no ids. Filled by hand first, so the path is
    // right even when the host does not build it.
    ComponentPath topPath = {};
    topPath.owner = model;
    topPath.count = 0;
    const int noIds[1] = {0};
    ComponentPath hostPath = {};
    if (ProAsmcomppathInit(model, noIds, 0, &hostPath) == PRO_TK_NO_ERROR) {
        topPath = hostPath;
    }
    top.path = topPath;

    if (mode == PRO_MODE_ASSEMBLY) {
        // A visit the host ends early keeps the components written so far.
        (void)ProSolidFeatVisit(model, visitComponent, acceptComponent, &top);
    }
    if (mode == PRO_MODE_PART || mode == PRO_MODE_SHEET_PART || mode == PRO_MODE_ASSEMBLY) {
        exportModelGeometry(plugin, model, top.path, top.path, name, PlacementMatrix::identity(), true);
    }
}
