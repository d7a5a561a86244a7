#include "animation/mechanism_animation.h"

#include "core/creo_plugin.h"
#include "core/placement_matrix.h"
#include "host/pro_toolkit.h"

#include "tnxScene_api.h"

#include <climits>

namespace {

const char* const kAnimationKind = "fbx_animation";
const char* const kAnimationFolder = "Creo animation";

// The placement of the path inverted, so that each frame's placement can be
// given relative to the node's own transform; false when the host gives no
// placement or it cannot be inverted.
bool inversePlacement(const ComponentPath& placementPath, PlacementMatrix& inverse)
{
    PlacementMatrix placement = PlacementMatrix::identity();
    if (ProAsmcomppathTrfGet(&placementPath, PRO_B_TRUE, placement.m) != PRO_TK_NO_ERROR) {
        return false;
    }
    return invertPlacementMatrix(placement, inverse) != 0;
}

}  // namespace

int animationTimestamp(int32_t frame, int32_t frameRate)
{
    const float millisecondsPerFrame = (1.0f / static_cast<float>(frameRate)) * 1000.0f;
    const float time = static_cast<float>(frame) * millisecondsPerFrame;
    if (time >= 2147483648.0f) {
        return INT_MAX;
    }
    if (time <= -2147483648.0f) {
        return INT_MIN;
    }
    return time == time ? static_cast<int>(time) : 0;
}

void CreoPlugin::writeAnimation(const ComponentPath& keyPath, const ComponentPath& placementPath, const char* name)
{
    const auto entry = animationMap.find(keyPath);
    if (entry == animationMap.end()) {
        return;
    }
    tnxScene_api* scene = sceneWriter();
    if (scene == nullptr) {
        return;
    }
    PlacementMatrix inverse;
    if (!inversePlacement(placementPath, inverse)) {
        return;  // no record rather than one built on an undefined placement
    }

    const float secondsPerFrame = 1.0f / static_cast<float>(frameRate);
    const int startTime = 0;
    const float duration = static_cast<float>(frameCount) * secondsPerFrame;
    scene->beginAnimation(kAnimationKind, name != nullptr ? name : "");
    scene->setParameter("start_time", ValueKinds::kInt, &startTime);
    scene->setParameter("duration", ValueKinds::kFloat, &duration);
    scene->setParameter("folder", ValueKinds::kString, kAnimationFolder);

    scene->beginArray("matrices");
    for (const PlacementMatrix& frame : entry->second) {
        PlacementMatrix relative;
        multiplyMatrix(frame, relative, inverse);
        scene->addArrayElement(ValueKinds::kMatrix, &relative.m[0][0]);
    }
    scene->endArray();

    // One time per frame the file announced; none for a negative count.
    scene->beginArray("timestamps");
    for (int32_t frame = 0; frame < frameCount; ++frame) {
        const int time = animationTimestamp(frame, frameRate);
        scene->addArrayElement(ValueKinds::kInt, &time);
    }
    scene->endArray();
    scene->endAnimation();
}
