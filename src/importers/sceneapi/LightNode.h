// A scene node: a self-contained piece of a scene that writes itself through
// the scene client when the client's addNode is called.
#pragma once

namespace tnx {

class tnxSceneapi_oo;

class LightNode {
public:
    virtual void emit(tnxSceneapi_oo* client) = 0;
    virtual void reservedNodeOp1() = 0;
    virtual bool reservedNodeOp2() = 0;
    virtual ~LightNode();
};

}  // namespace tnx
