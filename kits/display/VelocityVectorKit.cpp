// CLASS VelocityVectorKit
// -->"this"
// -->   "mainSwitch"          (follows "velVectorSwitch")
// -->      "mainSep"
// -->         "rotationDragger"   (ZRotDragger, null by default; not turned by rotationNode)
// -->         "rotationNode"
// -->         "scaleNode"
// -->         "vector"            (VectorKit, laid along +x)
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

SO_KIT_SOURCE(VelocityVectorKit);

namespace {

void dragFinished(void*, SoDragger*)
{
    kitHost().notifyPosVelDragFinished();
}

} // namespace

bool canonicalAngleOf(const SoField* field, float& angle)
{
    if (!field || !field->isOfType(SoSFRotation::getClassTypeId()))
        return false;
    SbVec3f axis;
    static_cast<const SoSFRotation*>(field)->getValue().getValue(axis, angle);
    canonicalizeAxisAngle(axis, angle);
    return true;
}

void velocityRotationDraggerCallback(int which, SoSensor* sensor)
{
    float angle;
    if (!sensor || !canonicalAngleOf(static_cast<SoFieldSensor*>(sensor)->getAttachedField(), angle))
        return;
    switch (which) {
    case 0:
        kitHost().notifyPosVelRoll(angle, true);
        break;
    case 1:
        kitHost().notifyPosVelPitch(angle, true);
        break;
    case 2:
        kitHost().notifyPosVelYaw(angle, true);
        break;
    default:
        break;
    }
}

void velocitySideslipSensorCallback(void*, SoSensor* sensor)
{
    float angle;
    if (sensor && canonicalAngleOf(static_cast<SoFieldSensor*>(sensor)->getAttachedField(), angle))
        kitHost().notifyPosVelSideslip(angle, true);
}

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

    SbMatrix alongX;
    alongX.setRotate(SbRotation(SbVec3f(0, 0, 1), -1.570796f));
    auto* arrow = static_cast<VectorKit*>(getAnyPart("vector", TRUE));
    static_cast<SoMatrixTransform*>(arrow->getPart("mainTransform", TRUE))->matrix = alongX;
    auto* sw = static_cast<SoSwitch*>(getAnyPart("mainSwitch", TRUE));
    connectToGlobalSwitch(sw->whichChild, "velVectorSwitch");
    setRotationDraggerEnabled(false);
    engine_ = new VectorHelperEngine;
    engine_->ref();
    // Quiet until the first key: a kit without a track costs no evaluation.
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
    const float share = v.length() / 880.0f;
    const float scale = static_cast<float>(1.1 + 0.9 * static_cast<double>(share));
    static_cast<SoScale*>(getAnyPart("scaleNode", TRUE))->scaleFactor.setValue(scale, 1, 1);
    // A velocity of zero has no direction: the arrow keeps pointing along +x.
    const SbRotation turn = v.length() > 0.0f ? SbRotation(SbVec3f(1, 0, 0), v) : SbRotation::identity();
    static_cast<SoRotation*>(getAnyPart("rotationNode", TRUE))->rotation = turn;
    if (SoNode* handle = getAnyPart("rotationDragger", FALSE))
        static_cast<ZRotDragger*>(handle)->rotation = turn;
}

void VelocityVectorKit::setRotationDraggerEnabled(bool on)
{
    auto* rotationNode = static_cast<SoRotation*>(getAnyPart("rotationNode", TRUE));
    if (!on) {
        rotationNode->rotation.disconnect();
        delete headingSensor_;
        headingSensor_ = nullptr;
        // Cleared only when there is one: asking for a missing part builds it first.
        if (getAnyPart("rotationDragger", FALSE))
            setAnyPart("rotationDragger", nullptr);
        return;
    }
    if (headingSensor_)
        return;
    auto* handle = new ZRotDragger;
    handle->addFinishCallback(dragFinished);
    // The user grabs the arrow itself: the handle's rest and active looks share the arrow's
    // scale and arrow nodes, a touch larger so that they are hit first.
    SoNode* scaleNode = getAnyPart("scaleNode", TRUE);
    SoNode* arrow = getAnyPart("vector", TRUE);
    for (const char* part : {"ZRotator.rotator", "ZRotator.rotatorActive"}) {
        auto* look = new SoSeparator;
        auto* larger = new SoScale;
        larger->scaleFactor.setValue(1.01f, 1.01f, 1.01f);
        look->addChild(larger);
        look->addChild(scaleNode);
        look->addChild(arrow);
        handle->setPart(part, look);
    }
    handle->setAntiSquishShown(false);
    handle->rotation = rotationNode->rotation.getValue();
    rotationNode->rotation.disconnect();
    rotationNode->rotation.connectFrom(&handle->rotation);
    rotationNode->rotation.enableConnection(TRUE);
    headingSensor_ = new SoFieldSensor(velocitySideslipSensorCallback, rotationNode);
    headingSensor_->attach(&rotationNode->rotation);
    setAnyPart("rotationDragger", handle);
}

namespace {

// Connects the field from the output unless it already follows it. A connection made again
// notifies the whole scene above the field: once per key, that cost more than the key itself
// when a track of many steps is appended.
void followOutput(SoField& field, SoEngineOutput& output)
{
    SoEngineOutput* source = nullptr;
    if (field.getConnectedEngine(source) && source == &output && field.isConnectionEnabled())
        return;
    field.disconnect();
    field.connectFrom(&output);
}

}  // namespace

void VelocityVectorKit::appendKey(float time, float vx, float vy, float vz)
{
    engine_->appendKey(time, vx, vy, vz);
    if (!engine_->isNotifyEnabled())
        engine_->enableNotify(TRUE);
    followOutput(static_cast<SoScale*>(getAnyPart("scaleNode", TRUE))->scaleFactor, engine_->scaleResult);
    followOutput(static_cast<SoRotation*>(getAnyPart("rotationNode", TRUE))->rotation, engine_->rotationResult);
}

void VelocityVectorKit::connectToTime(SoField* source)
{
    if (source && !engine_->inputValue.isConnected())
        engine_->inputValue.connectFrom(source);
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

void VelocityVectorKit::setScaleRange(float min, float max)
{
    engine_->setScaleRange(min, max);
}
