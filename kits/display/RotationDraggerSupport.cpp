#include "kits/display/RotationDraggerSupport.h"

#include "kits/display/KitParts.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/SbRotation.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <Inventor/sensors/SoFieldSensor.h>

namespace rotationdragger {

namespace {
void startFinishCB(void* data, SoDragger*)
{
    // The surround scale, when the dragger has one, is measured again.
    auto* dragger = static_cast<SoDragger*>(data);
    if (auto* scale = anyPartOf<SoSurroundScale>(dragger, "surroundScale", false))
        scale->invalidate();
}

// Gives the motion matrix access that the dragger keeps to itself and its kin.
struct MotionAccess : SoDragger {
    using Work = void (SoDragger::*)(SbMatrix&);
    using Child = void (SoDragger::*)(SoDragger*);
    static Work work() { return &MotionAccess::workFieldsIntoTransform; }
    static Child registerChild() { return &MotionAccess::registerChildDragger; }
    static Child unregisterChild() { return &MotionAccess::unregisterChildDragger; }
};
}  // namespace

SbString defaultScene(const char* prefix, const float rest[3], const float active[3])
{
    SbString scene("#Inventor V2.0 ascii\n");
    const struct {
        const char* suffix;
        const float* colour;
    } rings[] = {{"Rotator", rest}, {"RotatorActive", active}};
    for (const auto& ring : rings) {
        SbString text;
        text.sprintf("DEF %s%s Separator { Material { diffuseColor %g %g %g emissiveColor %g %g %g } "
                     "DrawStyle { lineWidth 2 } Cylinder { parts SIDES radius 2.85 height 0.5 } }\n",
                     prefix, ring.suffix, ring.colour[0], ring.colour[1], ring.colour[2], ring.colour[0],
                     ring.colour[1], ring.colour[2]);
        scene += text;
    }
    SbString feedback;
    feedback.sprintf("DEF %sFeedback Separator { }\nDEF %sFeedbackActive Separator { }\n", prefix, prefix);
    scene += feedback;
    return scene;
}

void storeMotion(SoDragger* dragger, SoSFRotation& rotation, SoFieldSensor* sensor, int axis)
{
    SbVec3f translation, scale;
    SbRotation turn, scaleOrientation;
    dragger->getMotionMatrix().getTransform(translation, turn, scale, scaleOrientation);
    sensor->detach();
    if (rotation.getValue() != turn) {
        SbVec3f about;
        float angle;
        turn.getValue(about, angle);
        if (about[axis] < 0) {
            about[axis] = 1;
            angle = -angle;
        }
        rotation.setValue(SbRotation(about, angle));
    }
    sensor->attach(&rotation);
}

void followField(SoDragger* dragger)
{
    SbMatrix motion = dragger->getMotionMatrix();
    (dragger->*MotionAccess::work())(motion);
    dragger->setMotionMatrix(motion);
}

void connectChild(SoDragger* dragger, SoDragger* child, const char* prefix, SoFieldSensor* sensor,
                  SoSFRotation& rotation, bool ownRotators)
{
    if (child) {
        const char* parts[] = {"rotator", "rotatorActive", "feedback", "feedbackActive"};
        const char* names[] = {"Rotator", "RotatorActive", "Feedback", "FeedbackActive"};
        for (int i = ownRotators ? 2 : 0; i < 4; ++i)
            child->setPartAsDefault(parts[i], SbName((SbString(prefix) + names[i]).getString()));
        child->addStartCallback(startFinishCB, dragger);
        child->addFinishCallback(startFinishCB, dragger);
        (dragger->*MotionAccess::registerChild())(child);
    }
    followField(dragger);
    if (sensor->getAttachedField() != &rotation)
        sensor->attach(&rotation);
}

void disconnectChild(SoDragger* dragger, SoDragger* child, SoFieldSensor* sensor)
{
    if (child) {
        child->removeStartCallback(startFinishCB, dragger);
        child->removeFinishCallback(startFinishCB, dragger);
        (dragger->*MotionAccess::unregisterChild())(child);
    }
    if (sensor->getAttachedField())
        sensor->detach();
}

bool sizeCylinder(SoBaseKit* child, const char* part, float s)
{
    SoNode* rotator = anyPartOf(child, part);
    if (!rotator)
        return false;
    // Geometry from a default-parts file may hold something else there: left alone.
    auto* group = rotator->isOfType(SoGroup::getClassTypeId()) ? static_cast<SoGroup*>(rotator) : nullptr;
    if (group && group->getNumChildren() > 2 && group->getChild(2)->isOfType(SoCylinder::getClassTypeId())) {
        auto* cylinder = static_cast<SoCylinder*>(group->getChild(2));
        cylinder->radius = s;
        cylinder->height = s / 10;
    }
    return true;
}

}  // namespace rotationdragger
