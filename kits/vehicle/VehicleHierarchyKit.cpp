// CLASS VehicleHierarchyKit
// -->"this"
// -->   "vhkMainSep"
// -->      "vhkSwappableGroup"   (a group: its transforms reach the humans and the trailer)
// -->         "vhkTranslator"                                 (plane dragger, lead unit only)
// -->         "vhkLastVehicleCenterToConnectionTranslation"   (position, or the hitch point)
// -->         "vhkYawRotation"      (z)
// -->         "vhkPitchRotation"    (y)
// -->         "vhkRollRotation"     (x)
// -->         "vhkYawRotator", "vhkPitchRotator", "vhkRollRotator"   (while dragged)
// -->         "vhkConnectionToStandardTranslation"            (minus a trailer's own hitch)
// -->         "vhkWhichCGSwitch"   (follows "cgMarkersAreSprung")
// -->            "vhkSprungMassCGMarker"
// -->            "vhkTotalMassCGMarkerGroup"
// -->               "vhkTotalMassOffsetTranslation"
// -->               "vhkTotalMassCGMarker"
// -->         "vhkVelocityVector", "vhkAxis"
// -->         "vhkLeftSideSphere", "vhkRightSideSphere", "vhkFrontSphere", "vhkBackSphere"
// -->         "vhkTopSphereSwitch" / "vhkTopSphere", "vhkBottomSphereSwitch" / "vhkBottomSphere"
// -->         "vhkBody", "vhkAxels" (list), "vhkBrakePedalSwitch" / "vhkBrakePedal",
// -->         "vhkEngineSwitch" / "vhkEngine", "vhkSteeringWheel", "vhkContacts",
// -->         "vhkBeltAnchors", "vhkBelts", "vhkAirbags", "vhkAirbagIcons", "vhkConnections" (lists)
// -->      "vhkHumans"    (list of the occupants' human kits)
// -->      "vhkTrailers"  (the VehicleKit of the towed unit)
#include "kits/vehicle/VehicleHierarchyKit.h"

#include "foundation/Rotation.h"
#include "kits/display/AxisKit.h"
#include "kits/display/HandleLink.h"
#include "kits/display/KitParts.h"
#include "kits/display/VectorKit.h"
#include "kits/display/VelocityVectorKit.h"
#include "kits/display/XRotDragger.h"
#include "kits/display/YRotDragger.h"
#include "kits/display/ZRotDragger.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/runtime/KitHost.h"
#include "kits/vehicle/AirbagKit.h"
#include "kits/vehicle/AxelKit.h"
#include "kits/vehicle/BeltSystemKit.h"
#include "kits/vehicle/BrakePedalKit.h"
#include "kits/vehicle/ContactPlanesKit.h"
#include "kits/vehicle/EngineKit.h"
#include "kits/vehicle/KeyedEngines.h"
#include "kits/vehicle/MarkerSpheres.h"
#include "kits/vehicle/OccupantFigures.h"
#include "kits/vehicle/SteeringWheelKit.h"
#include "kits/vehicle/VehicleBodyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "kits/vehicle/WheelSystemKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// The plane translator's two arrows (x and y, 180 long with a cone at each end and an
// invisible wider box as the pick target), at rest and while dragged.
const char* const kTranslatorScene = R"(#Inventor V2.0 ascii
DEF xArrow Separator {
  Scale { scaleFactor 1.1 1.1 1.1 }
  Complexity { value 0.01 }
  Cube { width 180 height 7 depth 7 }
  Complexity { value 0.3 }
  Separator { Translation { translation 92.5 0 0 } RotationXYZ { axis Z angle -1.5707963 } Cone { height 10 bottomRadius 10 } }
  Separator { Translation { translation -92.5 0 0 } RotationXYZ { axis Z angle 1.5707963 } Cone { height 10 bottomRadius 10 } }
  DrawStyle { style INVISIBLE }
  Cube { width 180 height 20 depth 20 }
}
DEF yArrow Separator {
  Scale { scaleFactor 1.1 1.1 1.1 }
  Complexity { value 0.01 }
  Cube { width 7 height 180 depth 7 }
  Complexity { value 0.3 }
  Separator { Translation { translation 0 92.5 0 } Cone { height 10 bottomRadius 10 } }
  Separator { Translation { translation 0 -92.5 0 } RotationXYZ { axis Z angle 3.1415927 } Cone { height 10 bottomRadius 10 } }
  DrawStyle { style INVISIBLE }
  Cube { width 20 height 180 depth 20 }
}
DEF translate2Translator Separator {
  Material { diffuseColor 0.5 0.5 0.5 emissiveColor 0.5 0.5 0.5 }
  DrawStyle { lineWidth 2 }
  LightModel { model PHONG }
  Texture2 { }
  Complexity { value 0.2 }
  USE xArrow
  USE yArrow
}
DEF translate2TranslatorActive Separator {
  Material { diffuseColor 0.5 0.5 0 emissiveColor 0.5 0.5 0 }
  DrawStyle { lineWidth 3 }
  LightModel { model PHONG }
  Texture2 { }
  Complexity { value 0.2 }
  USE xArrow
  USE yArrow
}
DEF translate2Feedback Separator { Material { diffuseColor 0.5 0 0.5 } Coordinate3 { point [ -3 0 0, 3 0 0, 0 -3 0, 0 3 0 ] } LineSet { numVertices [ 2, 2 ] } }
DEF translate2FeedbackActive Separator { Material { diffuseColor 0.5 0 0.5 } Coordinate3 { point [ -3 0 0, 3 0 0, 0 -3 0, 0 3 0 ] } LineSet { numVertices [ 2, 2 ] } }
)";

// The first node of that name under the root (searched without entering kits), or null.
SoNode* findNamedNode(SoNode* root, const char* name)
{
    // The path goes away with the search action, so the node handed back is held by the tree under
    // the root: use it, or take a reference, before that tree is released.
    SoSearchAction search;
    search.setName(name);
    search.setInterest(SoSearchAction::FIRST);
    search.apply(root);
    return search.getPath() ? search.getPath()->getTail() : nullptr;
}

// Gives the plane dragger its two arrows; the rest of the scene is released.
void setTranslate2DraggerGeometry(SoTranslate2Dragger* dragger)
{
    SoInput in;
    in.setBuffer(kTranslatorScene, std::strlen(kTranslatorScene));
    SoSeparator* scene = SoDB::readAll(&in);
    if (!scene)
        return;
    // readAll hands the scene over without a reference. The search paths below take one and drop
    // it again, which would free the scene after the first search. The parts set on the dragger
    // hold their own references and outlive the unref at the end.
    scene->ref();
    if (SoNode* rest = findNamedNode(scene, "translate2Translator"))
        dragger->setPart("translator", rest);
    if (SoNode* active = findNamedNode(scene, "translate2TranslatorActive"))
        dragger->setPart("translatorActive", active);
    scene->unref();
}

// Each pair is a part and the node name the constructor gives it, under which a search by name
// finds the marker.
const char* const kMarkerNames[][2] = {{"vhkSprungMassCGMarker", "cg_sprung"}, {"vhkTotalMassCGMarker", "cg_total"},
                                       {"vhkLeftSideSphere", "leftside"},      {"vhkRightSideSphere", "rightside"},
                                       {"vhkFrontSphere", "front"},            {"vhkBackSphere", "back"},
                                       {"vhkTopSphere", "top"},                {"vhkBottomSphere", "bottom"}};

// The parts another hierarchy draws for a copy (shareParts), in this order.
const char* const kSharedParts[] = {
    "vhkSprungMassCGMarker", "vhkTotalMassOffsetTranslation", "vhkTotalMassCGMarker", "vhkVelocityVector",
    "vhkAxis",               "vhkLeftSideSphere",             "vhkRightSideSphere",   "vhkFrontSphere",
    "vhkBackSphere",         "vhkTopSphere",                  "vhkBottomSphere",      "vhkBody",
    "vhkAxels",              "vhkBrakePedal",                 "vhkEngine",            "vhkSteeringWheel",
    "vhkContacts",           "vhkHumans",                     "vhkBeltAnchors",       "vhkBelts",
    "vhkAirbags",            "vhkAirbagIcons",                "vhkConnections"};

void pitchSensorCB(void*, SoSensor* sensor)
{
    // The first argument tells the shared callback which handle moved: roll is 0, pitch 1 and yaw
    // 2. attachDraggers pairs each callback with its handle, so the two places must agree.
    velocityRotationDraggerCallback(1, sensor);
}

void translatorSensorCB(void*, SoSensor* sensor)
{
    // A sensor that has lost its field, or that watches a field of another type, reports nothing.
    SoField* field = static_cast<SoFieldSensor*>(sensor)->getAttachedField();
    if (!field || !field->isOfType(SoSFVec3f::getClassTypeId()))
        return;
    const SbVec3f p = static_cast<SoSFVec3f*>(field)->getValue();
    // The window may place the unit again (ground placement) while it hears of the move: the
    // translator's connection holds still meanwhile.
    field->enableConnection(FALSE);
    kitHost().notifyPosVelTranslation(p[0], p[1], p[2]);
    // Must be reached on each way out after the connection was held: a return in between would
    // leave the field cut off from its source.
    field->enableConnection(TRUE);
}

SoNodeKitListPart* asList(SoNode* list)
{
    // Null stands both for a missing part and for a node that is no list part, so a caller needs
    // one test before it loops over the children.
    return list && list->isOfType(SoNodeKitListPart::getClassTypeId()) ? static_cast<SoNodeKitListPart*>(list)
                                                                        : nullptr;
}

}  // namespace

void rollRotationSensorCallback(void*, SoSensor* sensor)
{
    velocityRotationDraggerCallback(0, sensor);
}

void yawRotationSensorCallback(void*, SoSensor* sensor)
{
    velocityRotationDraggerCallback(2, sensor);
}

SO_KIT_SOURCE(VehicleHierarchyKit);

void VehicleHierarchyKit::initClass()
{
    SO_KIT_INIT_CLASS(VehicleHierarchyKit, SoBaseKit, "BaseKit");
}

VehicleHierarchyKit::VehicleHierarchyKit()
{
    SearchingChildrenKept searching;
    SO_KIT_CONSTRUCTOR(VehicleHierarchyKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    // Children of one parent are traversed in the order of these entries, so the translation, yaw,
    // pitch and roll must stay ahead of the markers, body and axles they are to move. The main
    // separator ends the transforms that the plain group lets through, so what follows the kit in
    // the scene is not moved by them.
    SO_KIT_ADD_CATALOG_ENTRY(vhkMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkSwappableGroup, SoGroup, FALSE, vhkMainSep, "", TRUE);
    // The four dragger parts are null by default. getAnyPart with FALSE therefore tells whether
    // one is attached, and setPosition, getPosition and setOrientation choose their target by
    // that.
    SO_KIT_ADD_CATALOG_ENTRY(vhkTranslator, SoTranslate2Dragger, TRUE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkLastVehicleCenterToConnectionTranslation, SoTranslation, FALSE, vhkSwappableGroup, "",
                             TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkYawRotation, SoRotation, FALSE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkPitchRotation, SoRotation, FALSE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkRollRotation, SoRotation, FALSE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkYawRotator, ZRotDragger, TRUE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkPitchRotator, YRotDragger, TRUE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkRollRotator, XRotDragger, TRUE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkConnectionToStandardTranslation, SoTranslation, FALSE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkWhichCGSwitch, SoSwitch, FALSE, vhkSwappableGroup, "", TRUE);
    // The switch picks by position: the sprung mass marker is child 0 and the group with the total
    // mass marker is child 1, so these two entries must keep their order.
    SO_KIT_ADD_CATALOG_ENTRY(vhkSprungMassCGMarker, PickableSphereKit, FALSE, vhkWhichCGSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkTotalMassCGMarkerGroup, SoSeparator, FALSE, vhkWhichCGSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkTotalMassOffsetTranslation, SoTranslation, FALSE, vhkTotalMassCGMarkerGroup, "",
                             TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkTotalMassCGMarker, PickableSphereKit, FALSE, vhkTotalMassCGMarkerGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkVelocityVector, VelocityVectorKit, FALSE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkAxis, AxisKit, FALSE, vhkSwappableGroup, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkLeftSideSphere, PickableSphereKit, FALSE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkRightSideSphere, PickableSphereKit, FALSE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkFrontSphere, PickableSphereKit, FALSE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBackSphere, PickableSphereKit, FALSE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkTopSphereSwitch, SoSwitch, FALSE, vhkSwappableGroup, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkTopSphere, PickableSphereKit, FALSE, vhkTopSphereSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBottomSphereSwitch, SoSwitch, FALSE, vhkSwappableGroup, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBottomSphere, PickableSphereKit, FALSE, vhkBottomSphereSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBody, VehicleBodyKit, TRUE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkAxels, SoNodeKitListPart, TRUE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBrakePedalSwitch, SoSwitch, FALSE, vhkSwappableGroup, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBrakePedal, BrakePedalKit, TRUE, vhkBrakePedalSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkEngineSwitch, SoSwitch, FALSE, vhkSwappableGroup, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkEngine, EngineKit, TRUE, vhkEngineSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkSteeringWheel, SteeringWheelKit, TRUE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkContacts, ContactPlanesKit, FALSE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkHumans, SoNodeKitListPart, TRUE, vhkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBeltAnchors, SoNodeKitListPart, TRUE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkBelts, SoNodeKitListPart, TRUE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkAirbags, SoNodeKitListPart, TRUE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkAirbagIcons, SoNodeKitListPart, TRUE, vhkSwappableGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(vhkConnections, SoNodeKitListPart, TRUE, vhkSwappableGroup, "", TRUE);
    // Null by default: a towed unit has a hierarchy of its own, so a trailer built by default
    // would bring a further trailer inside each trailer.
    SO_KIT_ADD_CATALOG_ENTRY(vhkTrailers, VehicleKit, TRUE, vhkMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    for (const auto& marker : kMarkerNames)
        getAnyPart(marker[0], TRUE)->setName(marker[1]);
    connectToGlobalSwitch(static_cast<SoSwitch*>(getAnyPart("vhkWhichCGSwitch", TRUE))->whichChild,
                          "cgMarkersAreSprung");
    // Holds until a caller sets another offset: the total mass marker starts 15 along x and -15
    // along z from the unit's origin.
    setTotalMassOffset(15, 0, -15);
    // These two switches show their sphere from the start. The brake pedal and engine switches
    // stay at the default, none shown, until showBrakePedal and showEngine are called.
    static_cast<SoSwitch*>(getAnyPart("vhkTopSphereSwitch", TRUE))->whichChild = 0;
    static_cast<SoSwitch*>(getAnyPart("vhkBottomSphereSwitch", TRUE))->whichChild = 0;
    static_cast<SoRotation*>(getAnyPart("vhkRollRotation", TRUE))->rotation.setValue(SbVec3f(1, 0, 0), 0);
    static_cast<SoRotation*>(getAnyPart("vhkPitchRotation", TRUE))->rotation.setValue(SbVec3f(0, 1, 0), 0);
    static_cast<SoRotation*>(getAnyPart("vhkYawRotation", TRUE))->rotation.setValue(SbVec3f(0, 0, 1), 0);
    auto* velocity = static_cast<VelocityVectorKit*>(getAnyPart("vhkVelocityVector", TRUE));
    static_cast<VectorKit*>(velocity->getPart("vector", TRUE))->setRadius(1);
    static_cast<AxisKit*>(getAnyPart("vhkAxis", TRUE))->setAxisThickness(1);
}

VehicleHierarchyKit::~VehicleHierarchyKit()
{
    // The sensors go while the fields they watch still exist, since the base class frees the parts
    // after this body. The pointers are null when no draggers are attached, and deleting null does
    // nothing.
    for (SoFieldSensor* sensor : {rollSensor_, pitchSensor_, yawSensor_, translationSensor_})
        delete sensor;
    // Gives back the reference taken in makeEngine. Fields connected to the engine's results keep
    // it until they are freed too.
    if (engine_)
        engine_->unref();
}

SbBool VehicleHierarchyKit::readInstance(SoInput* in, unsigned short flags)
{
    // A switch at its default (none shown) is not written: the file's kit starts from there,
    // not from what the constructor shows.
    for (const char* part : {"vhkTopSphereSwitch", "vhkBottomSphereSwitch"})
        static_cast<SoSwitch*>(getAnyPart(part, TRUE))->whichChild = SO_SWITCH_NONE;
    // The base class reads after the reset, so a value that is in the file wins over it.
    return SoBaseKit::readInstance(in, flags);
}

TransformIntervalEngine* VehicleHierarchyKit::makeEngine()
{
    // Built on first need. The kit's own reference keeps the engine and its keys alive before a
    // field is connected to it and after removeDraggers has disconnected them.
    if (!engine_) {
        engine_ = new TransformIntervalEngine;
        engine_->ref();
    }
    return engine_;
}

void VehicleHierarchyKit::setPosition(float x, float y, float z)
{
    // For a towed unit this translation holds the hitch point on the towing unit, which a position
    // must not overwrite.
    if (trailer_)
        return;
    // While the plane dragger is attached, the translation node is connected to it. The position
    // is written to the dragger, and the node follows; written to the node alone, it would part
    // the unit from its handle.
    if (auto* translator = static_cast<SoTranslate2Dragger*>(getAnyPart("vhkTranslator", FALSE)))
        translator->translation.setValue(x, y, z);
    else
        static_cast<SoTranslation*>(getAnyPart("vhkLastVehicleCenterToConnectionTranslation", TRUE))
            ->translation.setValue(x, y, z);
}

void VehicleHierarchyKit::getPosition(float& x, float& y, float& z)
{
    // The arguments stay as they were for a towed unit, so a caller has to give them values
    // beforehand.
    if (trailer_)
        return;
    SbVec3f p;
    if (auto* translator = static_cast<SoTranslate2Dragger*>(getAnyPart("vhkTranslator", FALSE)))
        p = translator->translation.getValue();
    else
        p = static_cast<SoTranslation*>(getAnyPart("vhkLastVehicleCenterToConnectionTranslation", TRUE))
                ->translation.getValue();
    x = p[0];
    y = p[1];
    z = p[2];
}

void VehicleHierarchyKit::setOrientation(float roll, float pitch, float yaw)
{
    // One row per axis: the dragger part, the rotation node behind it, the axis and the angle in
    // radians. Each angle goes to its own node, and the order of turning comes from the order of
    // the nodes in the catalog, not from the order of these rows.
    const struct {
        const char* rotator;
        const char* rotation;
        SbVec3f axis;
        float angle;
    } turns[] = {{"vhkRollRotator", "vhkRollRotation", SbVec3f(1, 0, 0), roll},
                 {"vhkPitchRotator", "vhkPitchRotation", SbVec3f(0, 1, 0), pitch},
                 {"vhkYawRotator", "vhkYawRotation", SbVec3f(0, 0, 1), yaw}};
    for (const auto& t : turns) {
        SoNode* rotator = getAnyPart(t.rotator, FALSE);
        // The dragger, when attached, drives the rotation node, so it takes the value in the
        // node's place. Its field is looked up by name because the three draggers are of three
        // different classes.
        SoField* field = rotator ? rotator->getField("rotation")
                                 : &static_cast<SoRotation*>(getAnyPart(t.rotation, TRUE))->rotation;
        // Covers a dragger without a "rotation" field (null) as well as a field of another type;
        // that axis is then left as it is.
        if (field && field->isOfType(SoSFRotation::getClassTypeId()))
            static_cast<SoSFRotation*>(field)->setValue(t.axis, t.angle);
    }
}

void VehicleHierarchyKit::setTotalMassOffset(float x, float y, float z)
{
    static_cast<SoTranslation*>(getAnyPart("vhkTotalMassOffsetTranslation", TRUE))->translation.setValue(x, y, z);
}

void VehicleHierarchyKit::setVelocityVector(float vx, float vy, float vz)
{
    auto* velocity = static_cast<VelocityVectorKit*>(getAnyPart("vhkVelocityVector", TRUE));
    // A zero vector has no direction to draw, so a short one along x takes its place and the arrow
    // points forward for a unit at rest.
    if (vx == 0 && vy == 0 && vz == 0)
        velocity->setVector(0.18f, 0, 0);
    else
        velocity->setVector(vx, vy, vz);
}

void VehicleHierarchyKit::scaleAxisAndVelocityVector(float frontDistance, float sideDistance)
{
    auto* velocity = static_cast<VelocityVectorKit*>(getAnyPart("vhkVelocityVector", TRUE));
    velocity->setScaleRange(1.1f, 2.0f);
    static_cast<VectorKit*>(velocity->getPart("vector", TRUE))->setLength(frontDistance);
    // The axes reach half as far again as the given distances: a front distance of 100 and a side
    // distance of 40 give an x axis of 150 and y and z axes of 60, while the velocity arrow gets a
    // length of 100.
    static_cast<AxisKit*>(getAnyPart("vhkAxis", TRUE))
        ->setAxisLengths(1.5f * frontDistance, 1.5f * sideDistance, 1.5f * sideDistance);
}

void VehicleHierarchyKit::addHuman(SoNode* humanKit)
{
    auto* humans = static_cast<SoNodeKitListPart*>(getAnyPart("vhkHumans", TRUE));
    // Null and a kit already in the list are ignored, so adding an occupant twice does not draw it
    // twice, and one removeHuman takes it out again.
    if (humanKit && humans->findChild(humanKit) < 0)
        humans->addChild(humanKit);
}

void VehicleHierarchyKit::removeHuman(SoNode* humanKit)
{
    auto* humans = static_cast<SoNodeKitListPart*>(getAnyPart("vhkHumans", TRUE));
    // Null and a kit that is not in the list both come out as -1, which makes the call do nothing.
    const int index = humanKit ? humans->findChild(humanKit) : -1;
    if (index >= 0)
        humans->removeChild(index);
}

void VehicleHierarchyKit::removeAllHumans()
{
    auto* humans = static_cast<SoNodeKitListPart*>(getAnyPart("vhkHumans", TRUE));
    while (humans->getNumChildren() > 0)
        humans->removeChild(0);
}

VehicleHierarchyKit* VehicleHierarchyKit::attachTrailer(VehicleKit* trailer)
{
    // Replaces a trailer already there; null just takes it off. The part stands behind the
    // swappable group under the same separator, so the towed unit inherits the position and
    // rotations of this one.
    setAnyPart("vhkTrailers", trailer);
    if (!trailer)
        return nullptr;
    VehicleHierarchyKit* towed = trailer->hierarchy();
    // Changes how the towed hierarchy works from here on: setPosition and getPosition do nothing,
    // attachDraggers leaves out the plane dragger, and autoPosition fits the unit at its hitch.
    towed->trailer_ = true;
    return towed;
}

VehicleKit* VehicleHierarchyKit::getTrailer()
{
    // FALSE gives null when no unit is towed; TRUE would build an empty trailer just by asking.
    return static_cast<VehicleKit*>(getAnyPart("vhkTrailers", FALSE));
}

SoGroup* VehicleHierarchyKit::getSwappableGroup()
{
    return static_cast<SoGroup*>(getAnyPart("vhkSwappableGroup", TRUE));
}

void VehicleHierarchyKit::showBrakePedal()
{
    // The switch has the pedal as its one catalog child, index 0. shareParts hands over the pedal
    // but not this switch, so a copy needs this call of its own to show it.
    static_cast<SoSwitch*>(getAnyPart("vhkBrakePedalSwitch", TRUE))->whichChild = 0;
}

void VehicleHierarchyKit::showEngine()
{
    static_cast<SoSwitch*>(getAnyPart("vhkEngineSwitch", TRUE))->whichChild = 0;
}

SbMatrix VehicleHierarchyKit::getLocalMatrix()
{
    // Both helpers read the nodes, not the draggers; the nodes follow attached draggers through
    // their connections, so the matrix holds for a unit being dragged too.
    auto translation = [this](const char* part) {
        SbMatrix m;
        m.setTranslate(static_cast<SoTranslation*>(getAnyPart(part, TRUE))->translation.getValue());
        return m;
    };
    auto rotation = [this](const char* part) {
        SbMatrix m;
        m.setRotate(static_cast<SoRotation*>(getAnyPart(part, TRUE))->rotation.getValue());
        return m;
    };
    // Row vectors: the first transform a point meets is the left-most factor.
    SbMatrix m = SbMatrix::identity();
    // Same order as the nodes in the group, so the last one added acts on a point first. With
    // position (100, 0, 0), a yaw of 90 degrees and a connection translation of (-10, 0, 0), the
    // origin goes to (-10, 0, 0), turns to (0, -10, 0) and ends at (100, -10, 0).
    m.multLeft(translation("vhkLastVehicleCenterToConnectionTranslation"));
    m.multLeft(rotation("vhkYawRotation"));
    m.multLeft(rotation("vhkPitchRotation"));
    m.multLeft(rotation("vhkRollRotation"));
    m.multLeft(translation("vhkConnectionToStandardTranslation"));
    return m;
}

int VehicleHierarchyKit::getWheelPositions(float x[6], float y[6], float z[6])
{
    // Returns the number of axles, at most 3 because the arrays hold six wheels, and fills two
    // entries per axle. Entries past those are not written, so a caller that reads all six must
    // clear them first.
    SoNodeKitListPart* axles = asList(getAnyPart("vhkAxels", TRUE));
    int count = axles ? axles->getNumChildren() : 0;
    if (count > 3)
        count = 3;
    for (int i = 0; i < 2 * count; ++i) {
        // Even entries are right wheels and odd ones left wheels: i = 3 is the left wheel of axle
        // 1. autoPosition relies on the same order for the radii.
        SoNode* node = axles->getChild(i / 2);
        SbVec3f p(0, 0, 0);
        // A list child of another class keeps its two entries, at zero, so the wheels of later
        // axles do not move up.
        if (node->isOfType(AxelKit::getClassTypeId())) {
            auto* axle = static_cast<AxelKit*>(node);
            p = (i % 2 == 0 ? axle->rightWheel() : axle->leftWheel())->getPosition();
        }
        x[i] = p[0];
        y[i] = p[1];
        z[i] = p[2];
    }
    return count;
}

// ---- draggers ------------------------------------------------------------------------------

void VehicleHierarchyKit::attachDraggers(void (*finish)(void* data, SoDragger* dragger))
{
    // A second call replaces the first set. Without the removal the sensor pointers below would be
    // overwritten and the old sensors would go on firing with nobody left to delete them.
    if (hasDraggers())
        removeDraggers();
    auto* pitch = new YRotDragger;
    auto* yaw = new ZRotDragger;
    auto* roll = new XRotDragger;
    SoTranslate2Dragger* translator = nullptr;
    // A towed unit gets the three rotation handles alone: its place is given by the hitch, not by
    // the user. Code below tests the translator for null for this reason.
    if (!trailer_) {
        translator = new SoTranslate2Dragger;
        setTranslate2DraggerGeometry(translator);
    }
    if (finish) {
        // The same function hears the end of a drag on each handle, with null as its data; it
        // tells the handles apart by the dragger it is given.
        for (SoDragger* d : {static_cast<SoDragger*>(roll), static_cast<SoDragger*>(yaw), static_cast<SoDragger*>(pitch)})
            d->addFinishCallback(finish, nullptr);
        if (translator)
            translator->addFinishCallback(finish, nullptr);
    }
    roll->setDraggerSize(50);
    yaw->setDraggerSize(50);
    pitch->setDraggerSize(50);

    // One row per axis: the node to be driven, the dragger field that drives it, the member that
    // keeps the sensor, and the callback. A callback in the wrong row would report a turn under
    // another axis number.
    const struct {
        const char* rotation;
        SoSFRotation* handle;
        SoFieldSensor** sensor;
        SoSensorCB* callback;
    } links[] = {{"vhkRollRotation", &roll->rotation, &rollSensor_, rollRotationSensorCallback},
                 {"vhkYawRotation", &yaw->rotation, &yawSensor_, yawRotationSensorCallback},
                 {"vhkPitchRotation", &pitch->rotation, &pitchSensor_, pitchSensorCB}};
    for (const auto& link : links) {
        // FALSE is enough here, because the rotation nodes are not null by default and exist since
        // the constructor. The sensor that comes back belongs to this kit; removeDraggers or the
        // destructor deletes it.
        auto* node = static_cast<SoRotation*>(getAnyPart(link.rotation, FALSE));
        *link.sensor = followHandle(node->rotation, *link.handle, link.callback, node);
    }
    if (translator) {
        // The same link for the position: the node takes the dragger's translation, and the sensor
        // reports the move through translatorSensorCB.
        auto* node = static_cast<SoTranslation*>(getAnyPart("vhkLastVehicleCenterToConnectionTranslation", FALSE));
        translationSensor_ = followHandle(node->translation, translator->translation, translatorSensorCB, node);
    }
    static_cast<VelocityVectorKit*>(getAnyPart("vhkVelocityVector", TRUE))->setRotationDraggerEnabled(true);
    // The links are made before the handles become parts. From here on setPosition, getPosition
    // and setOrientation find the parts and work on the draggers in place of the nodes.
    setAnyPart("vhkYawRotator", yaw);
    setAnyPart("vhkPitchRotator", pitch);
    setAnyPart("vhkRollRotator", roll);
    if (translator)
        setAnyPart("vhkTranslator", translator);
}

void VehicleHierarchyKit::removeDraggers()
{
    // Harmless for parts that are not there, such as the translator of a towed unit: setting null
    // on an empty part changes nothing.
    for (const char* part : {"vhkRollRotator", "vhkPitchRotator", "vhkYawRotator", "vhkTranslator"})
        setAnyPart(part, nullptr);
    // A field keeps its value when its connection goes, so the unit stays where the handles left
    // it. The call drops whatever drives the field, the playback engine included, so connectToTime
    // has to be called again for playback.
    static_cast<SoTranslation*>(getAnyPart("vhkLastVehicleCenterToConnectionTranslation", TRUE))
        ->translation.disconnect();
    for (const char* part : {"vhkRollRotation", "vhkPitchRotation", "vhkYawRotation"})
        static_cast<SoRotation*>(getAnyPart(part, TRUE))->rotation.disconnect();
    // Set to null after the delete, because the destructor deletes the same four pointers and a
    // later attachDraggers fills them anew.
    for (SoFieldSensor** sensor : {&rollSensor_, &pitchSensor_, &yawSensor_, &translationSensor_}) {
        delete *sensor;
        *sensor = nullptr;
    }
    static_cast<VelocityVectorKit*>(getAnyPart("vhkVelocityVector", TRUE))->setRotationDraggerEnabled(false);
}

// ---- animation ------------------------------------------------------------------------------

void VehicleHierarchyKit::appendTransformKey(float time, float roll, float pitch, float yaw, float x, float y,
                                             float z)
{
    // A key is one attitude with position plus one time, so the two appends belong together. Keys
    // are to be added in time order. The first key also creates the engine, without which
    // clearAnimation returns at once.
    TransformIntervalEngine* e = makeEngine();
    e->appendTransformValue(roll, pitch, yaw, SbVec3f(x, y, z));
    e->appendBoundaryValue(time);
}

void VehicleHierarchyKit::appendVelocityKey(float time, float vx, float vy, float vz)
{
    // Velocity keys live in the arrow's kit and not in this kit's engine, so adding one does not
    // create that engine.
    static_cast<VelocityVectorKit*>(getAnyPart("vhkVelocityVector", TRUE))->appendKey(time, vx, vy, vz);
}

void VehicleHierarchyKit::setHoldSingleKey(bool hold)
{
    // Creates the engine if needed, so the flag may be set before the first key is added.
    makeEngine()->holdSingleKey = hold ? 1 : 0;
}

void VehicleHierarchyKit::connectToTime(SoField* time)
{
    TransformIntervalEngine* e = makeEngine();
    // The results drive the same four fields that attachDraggers ties to the handles, so playback
    // and dragging compete for them. Roll, pitch and yaw go to separate nodes, which keeps the
    // turning order of the catalog.
    connectIfFree(static_cast<SoRotation*>(getAnyPart("vhkRollRotation", TRUE))->rotation, e->rollResult);
    connectIfFree(static_cast<SoRotation*>(getAnyPart("vhkPitchRotation", TRUE))->rotation, e->pitchResult);
    connectIfFree(static_cast<SoRotation*>(getAnyPart("vhkYawRotation", TRUE))->rotation, e->yawResult);
    connectIfFree(static_cast<SoTranslation*>(getAnyPart("vhkLastVehicleCenterToConnectionTranslation", TRUE))
                      ->translation,
                  e->translationResult);
    connectInputIfFree(e->inputValue, time);
    // Occupants are passed over when no figure functions are registered. Those functions take a
    // float field, so a null time or a time field of another type reaches them as null.
    if (SoNodeKitListPart* humans = asList(getAnyPart("vhkHumans", TRUE)))
        if (const OccupantFigures* figures = occupantFigures())
            for (int i = 0; i < humans->getNumChildren(); ++i)
                figures->connectAnimation(humans->getChild(i),
                                          time && time->isOfType(SoSFFloat::getClassTypeId())
                                              ? static_cast<SoSFFloat*>(time)
                                              : nullptr);
    static_cast<VelocityVectorKit*>(getAnyPart("vhkVelocityVector", TRUE))->connectToTime(time);
    // The body is connected if it has a mesh engine; otherwise its geometry switch goes on
    // following "useComplexVehicleGeometry".
    static_cast<VehicleBodyKit*>(getAnyPart("vhkBody", TRUE))->connectEngineToTime(time);
    // FALSE keeps an empty airbag list from being built just to loop over nothing.
    if (SoNodeKitListPart* airbags = asList(getAnyPart("vhkAirbags", FALSE)))
        for (int i = 0; i < airbags->getNumChildren(); ++i)
            if (airbags->getChild(i)->isOfType(AirbagKit::getClassTypeId()))
                static_cast<AirbagKit*>(airbags->getChild(i))->connectToTime(time);
}

void VehicleHierarchyKit::setAnimationTimeRange(float offset, float lower, float upper)
{
    timeOffset_ = offset;
    timeLower_ = lower;
    timeUpper_ = upper;
    // Creates the transform engine when there is none, so the range can be set before the keys.
    makeEngine()->setTimeRange(offset, lower, upper);
    // Creates the body's mesh engine as well, even for a body without crushed meshes. A
    // connectToTime after this call therefore ties the geometry switch to that engine.
    static_cast<VehicleBodyKit*>(getAnyPart("vhkBody", TRUE))->setTimeRange(offset, lower, upper);
    // The offset and limits must be the same for all moving parts, or the wheels, belts and
    // airbags would run out of step with the body. List children of other classes are passed over.
    if (SoNodeKitListPart* axles = asList(getAnyPart("vhkAxels", TRUE)))
        for (int i = 0; i < axles->getNumChildren(); ++i)
            if (axles->getChild(i)->isOfType(AxelKit::getClassTypeId())) {
                auto* axle = static_cast<AxelKit*>(axles->getChild(i));
                axle->rightWheel()->setAnimationTimeRange(offset, lower, upper);
                axle->leftWheel()->setAnimationTimeRange(offset, lower, upper);
            }
    static_cast<VelocityVectorKit*>(getAnyPart("vhkVelocityVector", TRUE))->setTimeRange(offset, lower, upper);
    if (SoNodeKitListPart* belts = asList(getAnyPart("vhkBelts", FALSE)))
        for (int i = 0; i < belts->getNumChildren(); ++i)
            if (belts->getChild(i)->isOfType(BeltSystemKit::getClassTypeId()))
                static_cast<BeltSystemKit*>(belts->getChild(i))->setTimeRange(offset, lower, upper);
    if (SoNodeKitListPart* airbags = asList(getAnyPart("vhkAirbags", FALSE)))
        for (int i = 0; i < airbags->getNumChildren(); ++i)
            if (airbags->getChild(i)->isOfType(AirbagKit::getClassTypeId()))
                static_cast<AirbagKit*>(airbags->getChild(i))->setTimeRange(offset, lower, upper);
}

void VehicleHierarchyKit::clearAnimation()
{
    // The engine comes into being with the first transform key, hold flag, time range or time
    // connection; before that the call ends here.
    if (!engine_)
        return;
    engine_->clearValues();
    // The occupants' keys and the velocity keys go together with the unit's own. Body meshes,
    // wheels, belts and airbags are not cleared here, and the engine stays with its connections,
    // ready for new keys.
    if (SoNodeKitListPart* humans = asList(getAnyPart("vhkHumans", TRUE)))
        if (const OccupantFigures* figures = occupantFigures())
            for (int i = 0; i < humans->getNumChildren(); ++i)
                figures->clearAnimation(humans->getChild(i));
    static_cast<VelocityVectorKit*>(getAnyPart("vhkVelocityVector", TRUE))->clearKeys();
}

// ---- sharing and ground placement -------------------------------------------------------------

void VehicleHierarchyKit::shareParts(VehicleHierarchyKit* other)
{
    // Sharing with itself has to stop here: the last step would take off the unit's own trailer.
    if (!other || other == this)
        return;
    // Both hierarchies then hold the very same nodes, so a change made through one shows in the
    // other, an added occupant included. Position and rotations are not in the list and stay
    // separate. The "Any" calls are needed because some parts, such as vhkAxis and vhkHumans, are
    // not public.
    for (const char* part : kSharedParts)
        setAnyPart(part, other->getAnyPart(part, TRUE));
    // The copy stands for one unit, so a trailer it had is taken off and the other's trailer is
    // not taken over.
    setAnyPart("vhkTrailers", nullptr);
}

int VehicleHierarchyKit::autoPosition(const SbMatrix& parentMatrix, const float radii[6], float& roll, float& pitch,
                                      float& yaw, SbMatrix& out)
{
    // Places the unit on the ground: wheel points go to world coordinates, the ground is sampled
    // under them, the host fits height, roll and pitch, and the result is written back. Returns 0,
    // or the status of a failed fit. The radii come in the order of getWheelPositions, two per
    // axle. The arrays start at zero because just the first 2 * n entries are filled.
    float x[6] = {}, y[6] = {}, z[6] = {}, r[6] = {};
    int n = getWheelPositions(x, y, z);
    for (int i = 0; i < 2 * n; ++i)
        r[i] = radii[i];
    // The unit's own transforms act first and those of its parent after them, hence multRight with
    // row vectors.
    SbMatrix world = getLocalMatrix();
    world.multRight(parentMatrix);
    SbVec3f t, s;
    SbRotation rotation, scaleOrientation;
    world.getTransform(t, rotation, s, scaleOrientation);
    float worldYaw = 0, worldPitch = 0, worldRoll = 0;
    // This function hands back yaw, pitch, roll, the reverse of the roll, pitch, yaw order used by
    // setOrientation; swapped arguments would still compile.
    eulerAnglesFromSbRotation(rotation, worldYaw, worldPitch, worldRoll);

    if (n == 0) {
        // No axles: the four corners of the body stand in for two axles.
        getAnyPart("vhkBody", TRUE);
        auto corner = [this](const char* part) { return markerPosition(asMarkerSphere(getAnyPart(part, TRUE))); };
        const SbVec3f front = corner("vhkFrontSphere"), back = corner("vhkBackSphere");
        const SbVec3f right = corner("vhkRightSideSphere"), left = corner("vhkLeftSideSphere");
        const float bottom = corner("vhkBottomSphere")[2];
        // Same layout as for wheels, right before left and front before back. Front x 100, back x
        // -90, right y 35 and left y -35 give (100, 35), (100, -35), (-90, 35) and (-90, -35).
        const float cx[4] = {front[0], front[0], back[0], back[0]};
        const float cy[4] = {right[1], left[1], right[1], left[1]};
        for (int i = 0; i < 4; ++i) {
            x[i] = cx[i];
            y[i] = cy[i];
            z[i] = bottom;
            // The points lie on the underside itself, so there is no wheel radius between them and
            // the ground.
            r[i] = 0;
        }
        // Four points count as two axles, so the loops over 2 * n below and the fit take them like
        // wheels.
        n = 2;
    }
    float ground[6] = {};
    for (int i = 0; i < 2 * n; ++i) {
        SbVec3f p;
        // The ground is sampled once, under the wheels as the unit stands now; the samples are not
        // taken again after the fit has tilted it.
        world.multVecMatrix(SbVec3f(x[i], y[i], z[i]), p);
        ground[i] = kitHost().groundHeightAt(p[0], p[1]);
    }
    // Both stay zero for a lead unit, which has no hitch to hold on to.
    float hitch[3] = {}, connection[3] = {};
    if (trailer_) {
        SbVec3f h;
        // The hitch point is given in the towing unit's coordinates, so the parent matrix alone
        // takes it to the world; the full world matrix would apply this unit's own transforms as
        // well.
        parentMatrix.multVecMatrix(
            static_cast<SoTranslation*>(getAnyPart("vhkLastVehicleCenterToConnectionTranslation", TRUE))
                ->translation.getValue(),
            h);
        // The node holds minus the trailer's own hitch, so the sign is turned back: a node at
        // (-120, 0, 0) gives a connection point of (120, 0, 0).
        const SbVec3f c =
            -static_cast<SoTranslation*>(getAnyPart("vhkConnectionToStandardTranslation", TRUE))->translation.getValue();
        for (int i = 0; i < 3; ++i) {
            hitch[i] = h[i];
            connection[i] = c[i];
        }
    }
    // The fit fills these three. Yaw is not among them: the unit keeps the heading it has.
    float height = 0, fitRoll = 0, fitPitch = 0;
    const int status =
        kitHost().fitVehicleAttitude(trailer_, hitch, connection, n, ground, r, x, y, z, height, fitRoll, fitPitch);
    if (status != 0) {
        // A fit beyond its limits (or none at all) leaves the unit as it stands.
        if (status != -1)
            kitHost().errorConsole("The vehicle could not be placed on the ground here: the fit exceeds its limits.\n\n");
        // These are world angles, for a towed unit too, whereas a fit that succeeds returns a
        // towed unit's angles relative to the towing unit.
        roll = worldRoll;
        pitch = worldPitch;
        yaw = worldYaw;
        out = world;
        return status;
    }
    // A lead unit keeps x and y and takes the fitted height. World height and angles are written
    // as its own values, which holds as long as the parent matrix neither shifts nor turns the
    // unit.
    if (!trailer_) {
        float px = 0, py = 0, pz = 0;
        getPosition(px, py, pz);
        setPosition(px, py, height);
        setOrientation(fitRoll, fitPitch, worldYaw);
        roll = fitRoll;
        pitch = fitPitch;
        yaw = worldYaw;
    } else {
        // The fitted angles are world angles, but this unit's rotations act on top of the towing
        // unit's, so the parent's share is taken out first. With both units level, a towing yaw of
        // 0.5 and a world yaw of 0.7 leave 0.2. The position is not set, as the hitch gives it.
        SbVec3f pt, ps;
        SbRotation parentRotation, pso;
        parentMatrix.getTransform(pt, parentRotation, ps, pso);
        float parentYaw = 0, parentPitch = 0, parentRoll = 0;
        eulerAnglesFromSbRotation(parentRotation, parentYaw, parentPitch, parentRoll);
        relativeEulerAngles(parentRoll, parentPitch, parentYaw, fitRoll, fitPitch, worldYaw, roll, pitch, yaw);
        setOrientation(roll, pitch, yaw);
    }
    // The next unit takes this matrix as its parent matrix, so it is built again from the values
    // just set; units of a train are therefore placed from front to back.
    if (getTrailer()) {
        out = getLocalMatrix();
        out.multRight(parentMatrix);
    } else {
        out = world;
    }
    return 0;
}
