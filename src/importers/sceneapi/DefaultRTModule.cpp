/*
 * Holds the options for the importer module named in the LightModule base and writes them as
 * eleven client parameters in a fixed order. The setters only store their values, and nothing is
 * sent until emitParameters runs.
 */
#include "DefaultRTModule.h"

#include "tnxSceneapi_oo.h"

namespace tnx {

// Defaults: every switch is on except keepOriginal and snapToGround, the up vector is 0 and the
// meter scale is 1.0.
DefaultRTModule::DefaultRTModule()
    : LightModule("tnxrtopt.so"), importMode(true), mergeGroups(true), mergeObjects(true), upVector(0),
      meterScale(1.0f), keepOriginal(false), centerGeometry(true), snapToGround(false), adjustCamera(true),
      adjustEnvironment(true), ext(true)
{}

DefaultRTModule::~DefaultRTModule() = default;

void DefaultRTModule::setImportMode(bool on) { importMode = on; }
void DefaultRTModule::setMergeGroups(bool on) { mergeGroups = on; }
void DefaultRTModule::setMergeObjects(bool on) { mergeObjects = on; }
void DefaultRTModule::setUpVector(int axis) { upVector = axis; }
void DefaultRTModule::setMeterScale(float scale) { meterScale = scale; }
void DefaultRTModule::setKeepOriginal(bool on) { keepOriginal = on; }
void DefaultRTModule::setSnapToGround(bool on) { snapToGround = on; }
void DefaultRTModule::setAdjustCamera(bool on) { adjustCamera = on; }
void DefaultRTModule::setAdjustEnvironment(bool on) { adjustEnvironment = on; }
void DefaultRTModule::setExt(bool on) { ext = on; }

// Writes the values exactly as set, with no range check, and each one keeps its own type: bool,
// int for the up vector, float for the scale. The client is used without a null check.
void DefaultRTModule::emitParameters(tnxSceneapi_oo* client)
{
    // The importer reads the options in this order.
    client->setParameter("import_mode", importMode);
    client->setParameter("import_merge_groups", mergeGroups);
    client->setParameter("import_merge_objects", mergeObjects);
    client->setParameter("import_up_vector", upVector);
    client->setParameter("meter_scale", meterScale);
    client->setParameter("import_keep_original", keepOriginal);
    client->setParameter("import_center_geometry", centerGeometry);
    client->setParameter("import_snap_to_ground", snapToGround);
    client->setParameter("import_adjust_camera", adjustCamera);
    client->setParameter("import_adjust_environment", adjustEnvironment);
    client->setParameter("ext", ext);
}

}  // namespace tnx
