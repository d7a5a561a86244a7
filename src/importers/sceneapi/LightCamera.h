// The camera node: writes one camera block with its projection, an inline
// environment shader as reflection map, its orientation vectors and, when it
// has one, its placement transform.
#pragma once

#include "LightNode.h"
#include "tnxScene_api.h"

#include <string>

namespace tnx {

class LightCamera : public LightNode {
public:
    enum Projection { kPerspective = 0, kOrthographic = 1 };

    explicit LightCamera(std::string name);
    ~LightCamera() override;

    void setPosition(float x, float y, float z);
    void setDirection(float x, float y, float z);
    void setUp(float x, float y, float z);
    void setFov(float angle);
    // The orthographic view window; all zero until set.
    void setWindow(float left, float right, float bottom, float top);
    void setProjection(int projection);
    // Copies 16 doubles, row by row, and makes the camera write its transform.
    void setCameraMatrix(const double matrix[16]);

    void emit(tnxSceneapi_oo* client) override;
    void reservedNodeOp1() override;
    bool reservedNodeOp2() override;
    // Captures the "tnx_envmap" shader in the interface and returns its text,
    // which the interface keeps owning.
    virtual TextBlob* emitEnvironment(tnxSceneapi_oo* client);

private:
    std::string name;
    double position[3];
    double direction[3];
    double up[3];
    float fov;
    float window[4];
    bool hasTransform;
    double matrix[16];
    int projection;
};

}  // namespace tnx
