/*
 * Writes the exact B-spline side of a model surface. For each interface surface record listed
 * under the surface's id, trim loops are collected by a contour visit. An object with "nurbs"
 * geometry is then opened and receives the patch parameters, the trim data and the material.
 * readNurbsPatch checks the host's arrays and turns them into the scene's layout inside the
 * plugin's shared nurbsPatch, which is reused from one surface to the next. The plugin's
 * trimBuffers are also shared and are cleared per record.
 */
#include "nurbs/nurbs_surfaces.h"

#include "core/creo_plugin.h"
#include "core/request_guard.h"
#include "materials/material_definition.h"
#include "host/pro_toolkit.h"
#include "nurbs/trim_loops.h"

#include "tnxScene_api.h"

#include <limits>

namespace {

// Array lengths are handed to the scene as int32_t, so every count must stay within this bound.
constexpr int64_t kMaxCount = std::numeric_limits<int32_t>::max();

void writeDouble(tnxScene_api& scene, const char* name, double value)
{
    scene.setParameter(name, ValueKinds::kDouble, &value);
}

void writeInt(tnxScene_api& scene, const char* name, int32_t value)
{
    scene.setParameter(name, ValueKinds::kInt, &value);
}

void writeDoubles(tnxScene_api& scene, const char* name, const std::vector<double>& values)
{
    const ArrayValue array = {values.data(), static_cast<int32_t>(values.size())};
    scene.setParameter(name, ValueKinds::kDouble | ValueKinds::kArrayBit, &array);
}

}  // namespace

bool readNurbsPatch(const int degrees[2], const double* uKnots, const double* vKnots, const double* weights,
                    const Pro3dPnt* points, int uKnotCount, int vKnotCount, int pointCount, NurbsPatch& patch)
{
    const int64_t p = degrees[0];
    const int64_t q = degrees[1];
    if (p < 0 || q < 0 || !uKnots || !vKnots || !points) {
        return false;
    }
    // Control points per direction are knot count minus degree minus one; for example, degree 3
    // with 8 knots gives 4 points.
    const int64_t cu = static_cast<int64_t>(uKnotCount) - p - 1;
    const int64_t cv = static_cast<int64_t>(vKnotCount) - q - 1;
    if (cu < 1 || cv < 1) {
        return false;
    }
    // Weights are one per control point, so the point count bounds both.
    // "Pw" counts four doubles per point in a 32-bit count.
    if (cu > kMaxCount / cv || cu * cv > pointCount || cu * cv > kMaxCount / 4) {
        return false;
    }

    // Everything is checked: the arrays are refilled in place.
    patch.uknot.assign(uKnots, uKnots + uKnotCount);
    patch.vknot.assign(vKnots, vKnots + vKnotCount);
    // The valid parameter range runs from knot p to knot count - p - 1; with degree 3 and 8 knots,
    // that is uknot[3] to uknot[4].
    patch.umin = patch.uknot[static_cast<std::size_t>(p)];
    patch.umax = patch.uknot[static_cast<std::size_t>(uKnotCount - p - 1)];
    patch.vmin = patch.vknot[static_cast<std::size_t>(q)];
    patch.vmax = patch.vknot[static_cast<std::size_t>(vKnotCount - q - 1)];
    patch.uorder = static_cast<int32_t>(p + 1);
    patch.vorder = static_cast<int32_t>(q + 1);
    // The host lists v fastest (i * cv + j); the scene wants u fastest.
    patch.Pw.resize(static_cast<std::size_t>(4 * cu * cv));
    double* pw = patch.Pw.data();
    for (int64_t j = 0; j < cv; ++j) {
        for (int64_t i = 0; i < cu; ++i) {
            // With cv = 3, host point k = i * 3 + j, so i = 1, j = 2 reads point 5. Its four
            // values land at (j * cu + i) * 4 in Pw.
            const std::size_t k = static_cast<std::size_t>(i * cv + j);
            *pw++ = points[k][0];
            *pw++ = points[k][1];
            *pw++ = points[k][2];
            *pw++ = weights ? weights[k] : 1.0;
        }
    }
    return true;
}

void writeNurbsSurface(CreoPlugin& plugin, ProSurfacedata* interfaceSurface)
{
    tnxScene_api* scene = plugin.sceneWriter();
    if (!scene || !interfaceSurface) {
        return;
    }
    ProSurfaceshapedata* shape = nullptr;
    // A failed read or a missing shape leaves the open geometry without patch parameters.
    if (ProSurfacedataGet(interfaceSurface, nullptr, &shape, nullptr) != PRO_TK_NO_ERROR || !shape) {
        return;
    }
    int degrees[2] = {0, 0};
    double* uKnots = nullptr;
    double* vKnots = nullptr;
    double* weights = nullptr;
    Pro3dPnt* points = nullptr;
    int uKnotCount = 0;
    int vKnotCount = 0;
    int pointCount = 0;
    if (ProBsplinesrfdataGet(shape, degrees, &uKnots, &vKnots, &weights, &points, &uKnotCount, &vKnotCount,
                             &pointCount) != PRO_TK_NO_ERROR) {
        return;
    }
    // On failure readNurbsPatch returns before touching the shared patch, so nothing from a
    // rejected patch is written.
    NurbsPatch& patch = plugin.nurbsPatch;
    if (!readNurbsPatch(degrees, uKnots, vKnots, weights, points, uKnotCount, vKnotCount, pointCount, patch)) {
        return;
    }
    writeDouble(*scene, "umin", patch.umin);
    writeDouble(*scene, "umax", patch.umax);
    writeDouble(*scene, "vmin", patch.vmin);
    writeDouble(*scene, "vmax", patch.vmax);
    writeInt(*scene, "uorder", patch.uorder);
    writeInt(*scene, "vorder", patch.vorder);
    writeDoubles(*scene, "uknot", patch.uknot);
    writeDoubles(*scene, "vknot", patch.vknot);
    writeDoubles(*scene, "Pw", patch.Pw);
}

void writeSurfaceNurbs(CreoPlugin& plugin, ProSurface surface, int surfaceId, const MaterialRecord& record,
                       ProMdl model, const char* modelName, ProIntfData* interfaceData, const IntfEdgeIndex& edgeIndex,
                       const SurfaceIdSet& surfaceIds, const IntfSurfaceMap& surfaceMap)
{
    // A surface with no interface records listed under its id writes no NURBS object.
    const auto listed = surfaceMap.find(surfaceId);
    if (listed == surfaceMap.end()) {
        return;
    }
    for (ProSurfacedata* interfaceSurface : listed->second) {
        // Clearing happens before the null check, so loops from an earlier record never reach the
        // next one.
        plugin.trimBuffers.clear();
        if (!interfaceSurface) {
            continue;
        }
        {
            // The visit runs once per interface record, always over the same model surface.
            ContourVisitData data(model, surface, interfaceData, edgeIndex, surfaceIds);
            // A visit the host ends early keeps the loops collected so far.
            (void)ProSurfaceContourVisit(surface, collectContourTrim, nullptr, &data);
        }
        // The request state is checked after the visit and before anything of this record is
        // written.
        stopIfRequestFailed(plugin);
        // The writer is fetched again for each record; once it is gone, the remaining records of
        // this surface are dropped.
        tnxScene_api* scene = plugin.sceneWriter();
        if (!scene) {
            return;
        }
        // The material is written after endGeometry but inside the object, as writeMaterial
        // requires.
        scene->beginObject(modelName, true);
        scene->beginGeometry("nurbs");
        writeNurbsSurface(plugin, interfaceSurface);
        writeTrimData(plugin);
        scene->endGeometry();
        writeMaterial(plugin, modelName, record);
        scene->endObject();
    }
}
