// A scene node that writes a load block addressed to a renderer module; the
// derived node supplies the parameters inside the block.
#pragma once

#include "LightNode.h"

#include <string>

namespace tnx {

class LightModule : public LightNode {
public:
    explicit LightModule(std::string moduleName);
    ~LightModule() override;

    void emit(tnxSceneapi_oo* client) override;
    void reservedNodeOp1() override;
    bool reservedNodeOp2() override;

    virtual void emitParameters(tnxSceneapi_oo* client) = 0;

protected:
    std::string moduleName;
};

}  // namespace tnx
