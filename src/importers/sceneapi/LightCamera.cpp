/*
 * Stores one camera's settings and writes them as a camera block on the scene client. The setters
 * only record values. emit writes the projection with either its window or its field of view, then
 * a reflection map captured from an inline environment shader, then the position, direction and up
 * vectors. The stored matrix is written only after setCameraMatrix has run. By default the camera
 * sits at the origin, looks down -Z with +Y up, has fov 60 and a perspective projection.
 */
#include "LightCamera.h"

#include "tnxSceneapi_oo.h"

#include <algorithm>
#include <utility>

namespace tnx {

LightCamera::LightCamera(std::string cameraName)
    : name(std::move(cameraName)), position{0.0, 0.0, 0.0}, direction{0.0, 0.0, -1.0}, up{0.0, 1.0, 0.0},
      fov(60.0f), window{0.0f, 0.0f, 0.0f, 0.0f},
      hasTransform(false), matrix{1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0},
      projection(kPerspective)
{}

LightCamera::~LightCamera() = default;

void LightCamera::setPosition(float x, float y, float z)
{
    position[0] = x;
    position[1] = y;
    position[2] = z;
}

void LightCamera::setDirection(float x, float y, float z)
{
    direction[0] = x;
    direction[1] = y;
    direction[2] = z;
}

void LightCamera::setUp(float x, float y, float z)
{
    up[0] = x;
    up[1] = y;
    up[2] = z;
}

void LightCamera::setFov(float angle) { fov = angle; }

void LightCamera::setWindow(float left, float right, float bottom, float top)
{
    window[0] = left;
    window[1] = right;
    window[2] = bottom;
    window[3] = top;
}

// Any value is stored; emit treats every value other than kOrthographic as perspective.
void LightCamera::setProjection(int value) { projection = value; }

void LightCamera::setCameraMatrix(const double values[16])
{
    std::copy(values, values + 16, matrix);
    hasTransform = true;
}

void LightCamera::emit(tnxSceneapi_oo* client)
{
    // Without a client or interface, not even the camera's begin is written.
    tnxScene_api* scene = client ? client->sceneInterface() : nullptr;
    if (!scene) {
        return;
    }
    scene->beginCamera(name.c_str());
    if (projection == kOrthographic) {
        client->setParameter("projection", std::string("orthographic"));
        // The window goes straight to the interface as four floats, all zero unless setWindow ran.
        scene->setParameter("window", ValueKinds::kWindow, window);
    } else {
        client->setParameter("projection", std::string("perspective"));
        client->setParameter("fov", fov);
    }
    // The reflection map is always written; an interface that captured
    // nothing receives its null blob and decides what that means.
    TextBlob* environment = emitEnvironment(client);
    // The address of the blob pointer is passed, not the blob. The shader block is written inside
    // the open camera block, before the vectors.
    scene->setParameter("reflection map", ValueKinds::kTextBlob, &environment);
    client->setParameter("position", position);
    client->setParameter("direction", direction);
    client->setParameter("up", up);
    // The identity matrix set in the constructor is never written by itself.
    if (hasTransform) {
        client->transform(matrix);
    }
    scene->endCamera();
}

void LightCamera::reservedNodeOp1() {}

bool LightCamera::reservedNodeOp2() { return false; }

TextBlob* LightCamera::emitEnvironment(tnxSceneapi_oo* client)
{
    tnxScene_api* scene = client ? client->sceneInterface() : nullptr;
    if (!scene) {
        return nullptr;
    }
    // The shader gets a null first argument. Its three parameters are fixed here and do not depend
    // on the camera's settings.
    scene->beginShader(nullptr, "tnx_envmap");
    client->setParameter("texture", std::string("startup.hdr"));
    client->setParameter("format", 3);
    client->setParameter("radius", 25.0f);
    // Taken while the capture is still open, as the interface guarantees it then.
    TextBlob* text = scene->shaderText();
    client->endShader();
    return text;
}

}  // namespace tnx
