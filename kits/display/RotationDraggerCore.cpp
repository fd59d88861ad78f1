#include "kits/display/RotationDraggerCore.h"

#include "kits/runtime/KitHost.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFNode.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <string>

namespace {

const char* const kChildParts[4] = {"rotator", "rotatorActive", "feedback", "feedbackActive"};
const char* const kNameSuffixes[4] = {"Rotator", "RotatorActive", "Feedback", "FeedbackActive"};

} // namespace

SoCylinder* handleCylinder(SoNode* handle)
{
    if (!handle || !handle->isOfType(SoGroup::getClassTypeId()))
        return nullptr;
    auto* group = static_cast<SoGroup*>(handle);
    if (group->getNumChildren() > 2 && group->getChild(2)->isOfType(SoCylinder::getClassTypeId()))
        return static_cast<SoCylinder*>(group->getChild(2));
    for (int i = 0; i < group->getNumChildren(); ++i)
        if (group->getChild(i)->isOfType(SoCylinder::getClassTypeId()))
            return static_cast<SoCylinder*>(group->getChild(i));
    return nullptr;
}

void setPartIfDefault(SoDragger* kit, const char* part, SoNode* node)
{
    SoField* field = kit->getField(SbName(part));
    if (!node || !field || !field->isOfType(SoSFNode::getClassTypeId()) || !field->isDefault())
        return;
    kit->setPartAsDefault(SbName(part), node);
}

RotationDraggerCore::RotationDraggerCore(SoDragger* owner, SoSFRotation* rotation, int axis, const char* prefix)
    : owner_(owner), rotation_(rotation), axis_(axis), prefix_(prefix), sensor_(new SoFieldSensor(sensorCB, this))
{
    // Priority 0: the handle follows a change of `rotation` at once, inside that change.
    sensor_->setPriority(0);
}

RotationDraggerCore::~RotationDraggerCore()
{
    delete sensor_;
    for (SoNode* copy : copies_)
        if (copy)
            copy->unref();
}

SoNode* RotationDraggerCore::ownCopy(int which)
{
    if (!copies_[which]) {
        const std::string name = std::string(prefix_) + kNameSuffixes[which];
        SoNode* named = SoNode::getByName(SbName(name.c_str()));
        if (!named)
            return nullptr;
        copies_[which] = named->copy();
        copies_[which]->ref();
        // The copy must not answer a later search for the class's default by name.
        copies_[which]->setName("");
    }
    return copies_[which];
}

void RotationDraggerCore::connect(SoDragger* child)
{
    if (child) {
        for (int i = 0; i < 4; ++i)
            setPartIfDefault(child, kChildParts[i], ownCopy(i));
        child->addStartCallback(startFinishCB, this);
        child->addFinishCallback(startFinishCB, this);
        owner_->registerChildDragger(child);
    }
    applyRotationToMotion();
    if (sensor_->getAttachedField() != rotation_)
        sensor_->attach(rotation_);
}

void RotationDraggerCore::disconnect(SoDragger* child)
{
    if (child) {
        child->removeStartCallback(startFinishCB, this);
        child->removeFinishCallback(startFinishCB, this);
        owner_->unregisterChildDragger(child);
    }
    if (sensor_->getAttachedField())
        sensor_->detach();
}

void RotationDraggerCore::storeMotionRotation()
{
    SbVec3f translation, scale;
    SbRotation rotation = SbRotation::identity(), scaleOrientation = SbRotation::identity();
    owner_->getMotionMatrix().getTransform(translation, rotation, scale, scaleOrientation);
    sensor_->detach();
    if (rotation_->getValue() != rotation) {
        SbVec3f axis;
        float angle;
        rotation.getValue(axis, angle);
        // A turn in the negative sense is kept about the positive own axis, with a negative angle.
        if (axis[axis_] < 0.0f) {
            axis[axis_] = 1.0f;
            rotation_->setValue(axis, -angle);
        } else {
            rotation_->setValue(rotation);
        }
    }
    sensor_->attach(rotation_);
}

void RotationDraggerCore::applyRotationToMotion()
{
    SbMatrix motion = owner_->getMotionMatrix();
    owner_->workFieldsIntoTransform(motion);
    owner_->setMotionMatrix(motion);
}

void RotationDraggerCore::sensorCB(void* data, SoSensor*)
{
    static_cast<RotationDraggerCore*>(data)->applyRotationToMotion();
}

void RotationDraggerCore::startFinishCB(void* data, SoDragger*)
{
    // The surround scale is measured again at each start and finish, when there is one.
    SoNode* surround = static_cast<RotationDraggerCore*>(data)->owner_->getPart("surroundScale", FALSE);
    if (surround && surround->isOfType(SoSurroundScale::getClassTypeId()))
        static_cast<SoSurroundScale*>(surround)->invalidate();
}

bool RotationDraggerCore::sizeCylinderHandles(SoDragger* child, float size)
{
    for (const char* part : {"rotator", "rotatorActive"}) {
        SoNode* handle = child ? child->getPart(part, TRUE) : nullptr;
        if (!handle) {
            kitHost().diagnostic("could not set dragger size\n");
            return false;
        }
        if (SoCylinder* ring = handleCylinder(handle)) {
            ring->radius = size;
            ring->height = size / 10.0f;
        }
    }
    return true;
}

AxisRotationDragger::AxisRotationDragger(int axis, const char* prefix, const char* childPart)
    : childPart_(childPart), core_(this, &rotation, axis, prefix)
{
}

AxisRotationDragger::~AxisRotationDragger() = default;

SoDragger* AxisRotationDragger::childDragger(SbBool makeIfNeeded)
{
    SoNode* child = getAnyPart(childPart_, makeIfNeeded);
    return child && child->isOfType(SoDragger::getClassTypeId()) ? static_cast<SoDragger*>(child) : nullptr;
}

SbBool AxisRotationDragger::setUpConnections(SbBool onoff, SbBool doitalways)
{
    if (!doitalways && connectionsSetUp == onoff)
        return onoff;
    if (onoff) {
        inherited::setUpConnections(onoff, doitalways);
        core_.connect(childDragger(FALSE));
    } else {
        core_.disconnect(childDragger(FALSE));
        inherited::setUpConnections(onoff, doitalways);
    }
    return !(connectionsSetUp = onoff);
}

void AxisRotationDragger::setDefaultOnNonWritingFields()
{
    for (const char* part : {"surroundScale", "antiSquish"})
        if (SoField* field = getField(part))
            field->setDefault(TRUE);
    inherited::setDefaultOnNonWritingFields();
}

void AxisRotationDragger::onValueChange(void*, SoDragger* dragger)
{
    static_cast<AxisRotationDragger*>(dragger)->core_.storeMotionRotation();
}
