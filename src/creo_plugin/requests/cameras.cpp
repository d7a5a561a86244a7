#include "requests/cameras.h"

#include "core/creo_plugin.h"
#include "core/placement_matrix.h"
#include "platform/text.h"
#include "host/host_array.h"
#include "host/pro_toolkit.h"

#include "LightCamera.h"
#include "tnxSceneapi_oo.h"

#include <cwchar>
#include <string>

namespace {

// The camera matrix of a view: the inverse of its view matrix with the
// translation removed. False when the host gives no matrix or it cannot be
// inverted.
bool cameraMatrixOf(ProMdl model, ProView view, PlacementMatrix& cameraMatrix)
{
    PlacementMatrix viewMatrix = PlacementMatrix::identity();
    if (ProViewMatrixGet(model, view, viewMatrix.m) != PRO_TK_NO_ERROR) {
        return false;
    }
    PlacementMatrix inverse;
    if (!invertPlacementMatrix(viewMatrix, inverse)) {
        return false;
    }
    inverse.m[3][0] = inverse.m[3][1] = inverse.m[3][2] = 0.0;
    cameraMatrix = inverse;
    return true;
}

void writeCamera(tnx::tnxSceneapi_oo& client, const std::string& name, const PlacementMatrix& matrix)
{
    tnx::LightCamera camera(name);
    camera.setPosition(0.0f, 0.0f, 2000.0f);
    camera.setDirection(0.0f, 0.0f, -1.0f);
    camera.setUp(0.0f, 1.0f, 0.0f);
    camera.setFov(55.0f);
    camera.setCameraMatrix(&matrix.m[0][0]);
    camera.setProjection(tnx::LightCamera::kOrthographic);
    client.addNode(&camera);
}

}  // namespace

void exportCameras(CreoPlugin& plugin, ProMdl model)
{
    tnx::tnxSceneapi_oo* client = plugin.writingClient();
    if (!client) {
        return;
    }

    // The current view always gets its camera; without a usable matrix it
    // looks along the model's own axes.
    PlacementMatrix current = PlacementMatrix::identity();
    cameraMatrixOf(model, nullptr, current);
    writeCamera(*client, "Current Creo camera", current);

    HostArray<ProLine> names;  // freed however the loop over it ends
    int count = 0;
    if (ProViewNamesGet(model, names.out(), nullptr, &count) != PRO_TK_NO_ERROR || !names) {
        return;
    }
    count = countWithinHostArray(count, names.data());
    for (int i = 0; i < count; ++i) {
        ProLine name;
        std::wmemcpy(name, names[i], PRO_LINE_SIZE);
        name[PRO_LINE_SIZE - 1] = L'\0';

        ProView view = nullptr;
        PlacementMatrix matrix;
        // A saved view whose orientation cannot be had is left out.
        if (ProViewNameToView(model, name, &view) != PRO_TK_NO_ERROR || !view || !cameraMatrixOf(model, view, matrix)) {
            continue;
        }
        writeCamera(*client, platform::wideToAnsi(name), matrix);
    }
}
