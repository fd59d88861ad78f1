// CLASS HumanHierarchyKit
// -->"this"
// -->   "hhMainSep"
// -->      "hhTranslator"             (SoDragPointDragger, null; root segment while dragged)
// -->      "hhCGToJointTranslation"   parent-side translation (parent's CG to the joint)
// -->      "hhYawRotator"             (ZRotDragger, null)
// -->      "hhPitchRotator"           (YRotDragger, null)
// -->      "hhRollRotator"            (XRotDragger, null)
// -->      "hhYawRotation"
// -->      "hhPitchRotation"
// -->      "hhRollRotation"
// -->      "hhJoint"                  (HumanJointKit)
// -->      "hhJointToCGTranslation"   own-side translation (joint to own CG)
// -->      "hhvelocityVector"         (VelocityVectorKit)
// -->      "hhPickCallback"           (SoEventCallback, null)
// -->      "hhHumanSegment"           (HumanSegmentKit, null)
// -->      "hhChildList"              (SoNodeKitListPart) the segments hanging from this one
//
// Every part is public but hhMainSep, hhvelocityVector and hhPickCallback. The draggers sit in
// the parent's frame: the translator before the parent-side translation, the rotators at the
// joint before the rotations they drive.
#include "kits/scene/HumanHierarchyKit.h"

#include "kits/display/GeometryKit.h"
#include "kits/display/HandleLink.h"
#include "kits/display/VelocityVectorKit.h"
#include "kits/display/XRotDragger.h"
#include "kits/display/YRotDragger.h"
#include "kits/display/ZRotDragger.h"
#include "kits/runtime/KitHost.h"
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/scene/HumanJointKit.h"
#include "kits/scene/HumanSegmentKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"

#include <Inventor/draggers/SoDragPointDragger.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cmath>
#include <cstring>

namespace {

constexpr float kDraggerSize = 10.0f;

// The signed angle of a rotation about one of the coordinate axes. From the quaternion by atan2:
// the arc cosine of its scalar part loses small angles to rounding.
float angleAbout(const SbRotation& rotation, const SbVec3f& axis)
{
    // The vector part has length |sin(a/2)| and w is cos(a/2), so atan2 gives half the angle
    // without a sign; the side of the axis the vector points to supplies it. A turn of -0.5 about
    // +z has z = -0.247 and w = 0.969: atan2 gives 0.25, doubled 0.5, and the negative dot product
    // makes it -0.5.
    float x, y, z, w;
    rotation.getValue(x, y, z, w);
    const SbVec3f v(x, y, z);
    const float angle = 2.0f * std::atan2(v.length(), w);
    return v.dot(axis) < 0 ? -angle : angle;
}

// Lets go of the present source before connecting the new one, so repeated calls replace the
// connection.
void reconnect(SoField& field, SoEngineOutput* from)
{
    if (field.isConnected())
        field.disconnect();
    field.connectFrom(from);
}

}  // namespace

// Passes the axis index 1 for pitch; addDraggers hands this callback to the pitch link only.
void pitchRotationSensorCallback(void*, SoSensor* sensor)
{
    velocityRotationDraggerCallback(1, sensor);
}

// Reads the position from the field the sensor is attached to and reports it to the host. A
// detached sensor or a field of another type is ignored, which also guards the cast below.
void translationSensorCallback(void*, SoSensor* sensor)
{
    SoField* field = sensor ? static_cast<SoFieldSensor*>(sensor)->getAttachedField() : nullptr;
    if (!field || !field->isOfType(SoSFVec3f::getClassTypeId()))
        return;
    const SbVec3f p = static_cast<SoSFVec3f*>(field)->getValue();
    kitHost().notifyPosVelTranslation(p[0], p[1], p[2]);
}

SO_KIT_SOURCE(HumanHierarchyKit);

void HumanHierarchyKit::initClass()
{
    SO_KIT_INIT_CLASS(HumanHierarchyKit, SoBaseKit, "BaseKit");
}

// The catalogue entries must stand between the constructor macro and the instance macro, and a
// parent must be entered before its children. With an empty sibling name each part goes to the
// right end of its parent, so the order of these lines is the traversal order.
HumanHierarchyKit::HumanHierarchyKit()
{
    SO_KIT_CONSTRUCTOR(HumanHierarchyKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(hhMainSep, SoSeparator, FALSE, this, "", FALSE);
    // A TRUE third argument leaves the part null until it is set or asked for with makeIfNeeded,
    // so an idle figure carries no draggers.
    SO_KIT_ADD_CATALOG_ENTRY(hhTranslator, SoDragPointDragger, TRUE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhCGToJointTranslation, SoTranslation, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhYawRotator, ZRotDragger, TRUE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhPitchRotator, YRotDragger, TRUE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhRollRotator, XRotDragger, TRUE, hhMainSep, "", TRUE);
    // Yaw, pitch, roll in this order means that the geometry below is rolled first, then pitched,
    // then yawed. Swapping the entries would change the pose for the same three angles.
    SO_KIT_ADD_CATALOG_ENTRY(hhYawRotation, SoRotation, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhPitchRotation, SoRotation, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhRollRotation, SoRotation, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhJoint, HumanJointKit, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhJointToCGTranslation, SoTranslation, FALSE, hhMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(hhvelocityVector, VelocityVectorKit, FALSE, hhMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(hhPickCallback, SoEventCallback, TRUE, hhMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(hhHumanSegment, HumanSegmentKit, TRUE, hhMainSep, "", TRUE);
    // Last under the separator, so the child segments inherit all transforms above: each child's
    // own hhCGToJointTranslation starts at this segment's centre of gravity.
    SO_KIT_ADD_CATALOG_ENTRY(hhChildList, SoNodeKitListPart, FALSE, hhMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
    // Searches for light switches, markers and named segments look inside kits.
    SoBaseKit::setSearchingChildren(TRUE);
}

HumanHierarchyKit::~HumanHierarchyKit()
{
    // Sensors are not reference counted, so the kit deletes them itself; those never made are
    // null, which delete accepts.
    for (SoFieldSensor* sensor : {rollSensor_, pitchSensor_, yawSensor_, translationSensor_})
        delete sensor;
    if (engine_)
        engine_->unref();
}

// While the translator exists, the value goes to it and the linked translation node follows; a
// value written to the node alone would be replaced at the next drag. The lookup with FALSE keeps
// the question from creating a dragger.
void HumanHierarchyKit::setTranslation(float x, float y, float z)
{
    if (SoNode* translator = getAnyPart("hhTranslator", FALSE))
        static_cast<SoDragPointDragger*>(translator)->translation.setValue(x, y, z);
    else
        static_cast<SoTranslation*>(getAnyPart("hhCGToJointTranslation", TRUE))->translation.setValue(x, y, z);
}

// Angles are in radians. Each axis has its own node, so getRotation can read the angles back one
// by one without splitting a combined rotation.
void HumanHierarchyKit::setRotation(float roll, float pitch, float yaw)
{
    static_cast<SoRotation*>(getAnyPart("hhRollRotation", TRUE))->rotation.setValue(SbVec3f(1, 0, 0), roll);
    static_cast<SoRotation*>(getAnyPart("hhPitchRotation", TRUE))->rotation.setValue(SbVec3f(0, 1, 0), pitch);
    static_cast<SoRotation*>(getAnyPart("hhYawRotation", TRUE))->rotation.setValue(SbVec3f(0, 0, 1), yaw);
}

void HumanHierarchyKit::getRotation(float& roll, float& pitch, float& yaw)
{
    roll = angleAbout(static_cast<SoRotation*>(getAnyPart("hhRollRotation", TRUE))->rotation.getValue(), SbVec3f(1, 0, 0));
    pitch = angleAbout(static_cast<SoRotation*>(getAnyPart("hhPitchRotation", TRUE))->rotation.getValue(), SbVec3f(0, 1, 0));
    yaw = angleAbout(static_cast<SoRotation*>(getAnyPart("hhYawRotation", TRUE))->rotation.getValue(), SbVec3f(0, 0, 1));
}

// Creates the segment and its generic geometry if they are still null. Only colour 0 is written;
// further entries in the material stay as they are.
void HumanHierarchyKit::setSegmentColor(const SbColor& color)
{
    auto* segment = static_cast<HumanSegmentKit*>(getAnyPart("hhHumanSegment", TRUE));
    auto* generic = static_cast<GeometryKit*>(segment->getPart("humSegGenericPrimitives", TRUE));
    static_cast<SoMaterial*>(generic->getPart("geomMaterial", TRUE))->diffuseColor.set1Value(0, color);
}

SbColor HumanHierarchyKit::getSegmentColor()
{
    auto* segment = static_cast<HumanSegmentKit*>(getAnyPart("hhHumanSegment", TRUE));
    auto* generic = static_cast<GeometryKit*>(segment->getPart("humSegGenericPrimitives", TRUE));
    const SoMFColor& colors = static_cast<SoMaterial*>(generic->getPart("geomMaterial", TRUE))->diffuseColor;
    // A material with no colours reads as black.
    return colors.getNum() > 0 ? colors[0] : SbColor(0, 0, 0);
}

// The root is recognised by the node name "_0" of the segment's humSegCG part. The lookups use
// FALSE so that asking builds nothing; a missing segment or part simply means not the root.
bool HumanHierarchyKit::isRootSegment()
{
    SoNode* segment = getAnyPart("hhHumanSegment", FALSE);
    if (!segment || !segment->isOfType(HumanSegmentKit::getClassTypeId()))
        return false;
    SoNode* cg = static_cast<HumanSegmentKit*>(segment)->getPart("humSegCG", FALSE);
    return cg && std::strcmp(cg->getName().getString(), "_0") == 0;
}

// Made on first use and kept for the kit's life. The kit's own reference matters because the
// engine would otherwise be deleted when its last output connection is dropped.
TransformIntervalEngine* HumanHierarchyKit::animationEngine()
{
    if (!engine_) {
        engine_ = new TransformIntervalEngine;
        engine_->ref();
    }
    return engine_;
}

// Repeated calls reuse the same engine and only renew the connections.
TransformIntervalEngine* HumanHierarchyKit::createAnimationEngine()
{
    TransformIntervalEngine* engine = animationEngine();
    connectToEngine(engine);
    return engine;
}

// Every segment takes its three rotations from the engine, but only the root takes its
// translation; the others keep their fixed offset to the joint. The segment's humSegCG part must
// therefore have its name before this call, or the root stays in place.
void HumanHierarchyKit::connectToEngine(TransformIntervalEngine* engine)
{
    reconnect(static_cast<SoRotation*>(getAnyPart("hhRollRotation", TRUE))->rotation, &engine->rollResult);
    reconnect(static_cast<SoRotation*>(getAnyPart("hhPitchRotation", TRUE))->rotation, &engine->pitchResult);
    reconnect(static_cast<SoRotation*>(getAnyPart("hhYawRotation", TRUE))->rotation, &engine->yawResult);
    if (isRootSegment())
        reconnect(static_cast<SoTranslation*>(getAnyPart("hhCGToJointTranslation", TRUE))->translation,
                  &engine->translationResult);
}

// Builds the handles, links each to the transform it drives and then puts them into the kit. The
// finish callback is used for the root only. The selection record stays the caller's and must live
// until the deselection callback has run, since its address is registered there.
void HumanHierarchyKit::addDraggers(HumanDraggerSelection* selection, void (*finish)(void* data, SoDragger* dragger))
{
    // A second call replaces the first set (a kit never carries two).
    if (hasDraggers())
        removeDraggers();
    const bool root = isRootSegment();
    if (selection) {
        if (selection->selection)
            selection->selection->addDeselectionCallback(&HumanHierarchyKit::deselectionCallback, selection);
        selection->segmentKit = this;
    }
    auto* pitch = new YRotDragger;
    auto* yaw = new ZRotDragger;
    auto* roll = new XRotDragger;
    SoDragPointDragger* translator = nullptr;
    // Only the root can be moved freely; any other segment is placed by its parent's joint and
    // gets rotators alone.
    if (root) {
        translator = new SoDragPointDragger;
        // Moves the translator on from its initial set of line and plane handles to the next.
        translator->showNextDraggerSet();
        if (finish)
            translator->addFinishCallback(finish, nullptr);
    }
    roll->setDraggerSize(kDraggerSize);
    yaw->setDraggerSize(kDraggerSize);
    pitch->setDraggerSize(kDraggerSize);

    // One row per axis: the node to drive, the handle's field, the member that keeps the sensor
    // and the callback that reports changes. A row that mixes axes would turn the wrong node.
    const struct {
        const char* rotation;
        SoSFRotation* handle;
        SoFieldSensor** sensor;
        SoSensorCB* callback;
    } links[] = {{"hhRollRotation", &roll->rotation, &rollSensor_, rollRotationSensorCallback},
                 {"hhYawRotation", &yaw->rotation, &yawSensor_, yawRotationSensorCallback},
                 {"hhPitchRotation", &pitch->rotation, &pitchSensor_, pitchRotationSensorCallback}};
    for (const auto& link : links) {
        auto* node = static_cast<SoRotation*>(getAnyPart(link.rotation, TRUE));
        *link.sensor = followHandle(node->rotation, *link.handle, link.callback, node);
    }
    if (translator) {
        auto* node = static_cast<SoTranslation*>(getAnyPart("hhCGToJointTranslation", TRUE));
        // From here on setTranslation writes to the translator instead of the node.
        setAnyPart("hhTranslator", translator);
        translationSensor_ = followHandle(node->translation, translator->translation, translationSensorCallback, node);
    }
    // The catalogue fixes where the rotators sit, ahead of the rotations they drive, so the order
    // of these three calls does not matter.
    setAnyPart("hhYawRotator", yaw);
    setAnyPart("hhPitchRotator", pitch);
    setAnyPart("hhRollRotator", roll);
}

// Undoes addDraggers and also copes with a partial set, such as a segment without a translator.
// The transforms end up with no source at all, so playback needs createAnimationEngine or
// connectToEngine again.
void HumanHierarchyKit::removeDraggers()
{
    for (const char* part : {"hhRollRotator", "hhPitchRotator", "hhYawRotator", "hhTranslator"})
        setAnyPart(part, nullptr);
    // Each keeps its last value.
    static_cast<SoTranslation*>(getAnyPart("hhCGToJointTranslation", TRUE))->translation.disconnect();
    for (const char* part : {"hhRollRotation", "hhPitchRotation", "hhYawRotation"})
        static_cast<SoRotation*>(getAnyPart(part, TRUE))->rotation.disconnect();
    // The members are reached through their addresses so that they can be cleared: hasDraggers
    // tests rollSensor_, and the destructor would otherwise delete the sensors twice.
    for (SoFieldSensor** sensor : {&rollSensor_, &pitchSensor_, &yawSensor_, &translationSensor_}) {
        delete *sensor;
        *sensor = nullptr;
    }
}

// The parts are checked besides the sensor because they are public and can be set without
// addDraggers. FALSE keeps the test from creating them.
bool HumanHierarchyKit::hasDraggers()
{
    return rollSensor_ || getAnyPart("hhRollRotator", FALSE) || getAnyPart("hhTranslator", FALSE);
}

// Ends the dragging at the first deselection reported; the path is not examined.
void HumanHierarchyKit::deselectionCallback(void* data, SoPath*)
{
    auto* record = static_cast<HumanDraggerSelection*>(data);
    if (!record)
        return;
    // Callbacks are matched by function and data together, so this must name the same record that
    // addDraggers registered. Once removed, later deselections no longer reach the record.
    if (record->selection)
        record->selection->removeDeselectionCallback(&HumanHierarchyKit::deselectionCallback, record);
    if (record->segmentKit)
        record->segmentKit->removeDraggers();
}
