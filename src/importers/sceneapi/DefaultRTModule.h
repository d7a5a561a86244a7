// The import-options node: a load block for the renderer's importer module
// "tnxrtopt.so" carrying the options it applies to the incoming scene.
#pragma once

#include "LightModule.h"

namespace tnx {

class DefaultRTModule : public LightModule {
public:
    DefaultRTModule();
    ~DefaultRTModule() override;

    void setImportMode(bool on);
    void setMergeGroups(bool on);
    void setMergeObjects(bool on);
    void setUpVector(int axis);
    void setMeterScale(float scale);
    void setKeepOriginal(bool on);
    void setSnapToGround(bool on);
    void setAdjustCamera(bool on);
    void setAdjustEnvironment(bool on);
    void setExt(bool on);

    void emitParameters(tnxSceneapi_oo* client) override;

private:
    bool importMode;
    bool mergeGroups;
    bool mergeObjects;
    int upVector;
    float meterScale;
    bool keepOriginal;
    bool centerGeometry;  // no setter: always written as on
    bool snapToGround;
    bool adjustCamera;
    bool adjustEnvironment;
    bool ext;
};

}  // namespace tnx
