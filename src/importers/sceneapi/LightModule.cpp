#include "LightModule.h"

#include "tnxSceneapi_oo.h"

#include <utility>

namespace tnx {

LightModule::LightModule(std::string name) : moduleName(std::move(name)) {}

LightModule::~LightModule() = default;

void LightModule::emit(tnxSceneapi_oo* client)
{
    tnxScene_api* scene = client ? client->sceneInterface() : nullptr;
    if (!scene) {
        return;
    }
    // The block is closed whatever beginLoad answers, so the scene stays balanced.
    scene->beginLoad(moduleName.c_str());
    emitParameters(client);
    client->sceneInterface()->endLoad();
}

void LightModule::reservedNodeOp1() {}

bool LightModule::reservedNodeOp2() { return false; }

}  // namespace tnx
