// CLASS VelocityVectorKit
// -->"this"
// -->   "mainSwitch"          (follows "velVectorSwitch")
// -->      "mainSep"
// -->         "rotationDragger"   (ZRotDragger, while the heading handle is on)
// -->         "rotationNode"      (+x onto the velocity)
// -->         "scaleNode"         (x grows with the speed)
// -->         "vector"            (VectorKit turned onto +x)
#include "kits/display/VelocityVectorKit.h"

#include "foundation/Rotation.h"
#include "kits/display/VectorHelperEngine.h"
#include "kits/display/VectorKit.h"
#include "kits/display/ZRotDragger.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/runtime/KitHost.h"

#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <initializer_list>

namespace {
// The speed that gets the full arrow.
constexpr float kFullScaleSpeed = 880.0f;

void dragFinished(void*, SoDragger*)
{
    kitHost().notifyPosVelDragFinished();
}

// The canonical angle of the rotation a sensor watches; false for another kind of field.
bool watchedAngle(SoSensor* sensor, float& angle)
{
    SoField* field = sensor ? static_cast<SoFieldSensor*>(sensor)->getAttachedField() : nullptr;
    if (!field || !field->isOfType(SoSFRotation::getClassTypeId()))
        return false;
    SbVec3f axis;
    static_cast<SoSFRotation*>(field)->getValue().getValue(axis, angle);
    canonicalizeAxisAngle(axis, angle);
    return true;
}
}  // namespace

void velocityRotationDraggerCallback(int kind, SoSensor* sensor)
{
    float angle = 0;
    if (!watchedAngle(sensor, angle))
        return;
    switch (kind) {
    case 0: kitHost().notifyPosVelRoll(angle, true); break;
    case 1: kitHost().notifyPosVelPitch(angle, true); break;
    case 2: kitHost().notifyPosVelYaw(angle, true); break;
    default: break;
    }
}

void rollRotationSensorCallback(void*, SoSensor* sensor)
{
    velocityRotationDraggerCallback(0, sensor);
}

void pitchRotationSensorCallback(void*, SoSensor* sensor)
{
    velocityRotationDraggerCallback(1, sensor);
}

void yawRotationSensorCallback(void*, SoSensor* sensor)
{
    velocityRotationDraggerCallback(2, sensor);
}

SO_KIT_SOURCE(VelocityVectorKit);

void VelocityVectorKit::initClass()
{
    SO_KIT_INIT_CLASS(VelocityVectorKit, SoBaseKit, "BaseKit");
}

VelocityVectorKit::VelocityVectorKit()
{
    SO_KIT_CONSTRUCTOR(VelocityVectorKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(mainSwitch, SoSwitch, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(mainSep, SoSeparator, FALSE, mainSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(rotationDragger, ZRotDragger, TRUE, mainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(rotationNode, SoRotation, FALSE, mainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(scaleNode, SoScale, FALSE, mainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vector, VectorKit, FALSE, mainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    SbMatrix toX;
    toX.setRotate(SbRotation(SbVec3f(0, 0, 1), -1.570796f));
    auto* arrow = static_cast<VectorKit*>(getAnyPart("vector", TRUE));
    static_cast<SoMatrixTransform*>(arrow->getPart("mainTransform", TRUE))->matrix = toX;
    connectToGlobalSwitch(static_cast<SoSwitch*>(getAnyPart("mainSwitch", TRUE))->whichChild, "velVectorSwitch");
    setRotationDraggerEnabled(false);
    engine_ = new VectorHelperEngine;
    engine_->ref();
    // Quiet until the first key: until then the arrow is set by hand.
    engine_->enableNotify(FALSE);
}

VelocityVectorKit::~VelocityVectorKit()
{
    delete headingSensor_;
    engine_->unref();
}

void VelocityVectorKit::setVector(float vx, float vy, float vz)
{
    const SbVec3f v(vx, vy, vz);
    const float share = v.length() / kFullScaleSpeed;
    const float scale = static_cast<float>(1.1 + (2.0 - 1.1) * static_cast<double>(share));
    static_cast<SoScale*>(getAnyPart("scaleNode", TRUE))->scaleFactor.setValue(scale, 1, 1);
    const SbRotation turn(SbVec3f(1, 0, 0), v);
    static_cast<SoRotation*>(getAnyPart("rotationNode", TRUE))->rotation = turn;
    if (auto* handle = static_cast<ZRotDragger*>(getAnyPart("rotationDragger", FALSE)))
        handle->rotation = turn;
}

void VelocityVectorKit::setRotationDraggerEnabled(bool on)
{
    auto* rotation = static_cast<SoRotation*>(getAnyPart("rotationNode", TRUE));
    if (!on) {
        rotation->rotation.disconnect();
        if (headingSensor_) {
            headingSensor_->detach();
            delete headingSensor_;
            headingSensor_ = nullptr;
        }
        setAnyPart("rotationDragger", nullptr);
        return;
    }
    auto* handle = new ZRotDragger;
    handle->addFinishCallback(dragFinished, nullptr);
    SoNode* scale = getAnyPart("scaleNode", TRUE);
    SoNode* arrow = getAnyPart("vector", TRUE);
    for (const char* part : {"ZRotator.rotator", "ZRotator.rotatorActive"}) {
        auto* look = new SoSeparator;
        auto* grow = new SoScale;
        grow->scaleFactor.setValue(1.01f, 1.01f, 1.01f);
        look->addChild(grow);
        look->addChild(scale);
        look->addChild(arrow);
        handle->setPart(part, look);
    }
    handle->setAntiSquishShown(false);
    handle->rotation = rotation->rotation.getValue();
    rotation->rotation.disconnect();
    rotation->rotation.connectFrom(&handle->rotation);
    rotation->rotation.enableConnection(TRUE);
    // Enabling twice keeps one sensor.
    if (!headingSensor_)
        headingSensor_ = new SoFieldSensor(headingSensorCB, rotation);
    headingSensor_->detach();
    headingSensor_->attach(&rotation->rotation);
    setAnyPart("rotationDragger", handle);
}

void VelocityVectorKit::headingSensorCB(void*, SoSensor* sensor)
{
    float angle = 0;
    if (watchedAngle(sensor, angle))
        kitHost().notifyPosVelSideslip(angle, true);
}

void VelocityVectorKit::appendKey(float time, float vx, float vy, float vz)
{
    engine_->appendKey(time, vx, vy, vz);
    if (!engine_->isNotifyEnabled())
        engine_->enableNotify(TRUE);
    auto* scale = static_cast<SoScale*>(getAnyPart("scaleNode", TRUE));
    auto* rotation = static_cast<SoRotation*>(getAnyPart("rotationNode", TRUE));
    scale->scaleFactor.disconnect();
    scale->scaleFactor.connectFrom(&engine_->scaleResult);
    rotation->rotation.disconnect();
    rotation->rotation.connectFrom(&engine_->rotationResult);
}

void VelocityVectorKit::connectToTime(SoField* time)
{
    if (time && !engine_->inputValue.isConnected())
        engine_->inputValue.connectFrom(time);
}

void VelocityVectorKit::clearKeys()
{
    engine_->keyTimes.clear();
    engine_->keyVectors.clear();
}

void VelocityVectorKit::setTimeRange(float offset, float lower, float upper)
{
    engine_->setTimeRange(offset, lower, upper);
}

void VelocityVectorKit::setScaleRange(float minimum, float maximum)
{
    engine_->setScaleRange(minimum, maximum);
}
