// CLASS AxelKit
// -->"this"
// -->   "akMainSep"
// -->      "akLeftWheel"          (WheelSystemKit)
// -->      "akRightWheel"         (WheelSystemKit)
// -->      "akAxleSwitch"
// -->         "akAxleGroup"
// -->            "akAxleMaterial"
// -->            "akAxleTexture"
// -->            "akAxleBar"      (PipeKit, right wheel to left wheel)
// -->            "akPumpkinSwitch"
// -->               "akAxlePumpkin"   (PickableSphereKit)
#include "kits/vehicle/AxelKit.h"

#include "kits/display/PipeKit.h"
#include "kits/display/KitParts.h"
#include "kits/vehicle/MarkerSpheres.h"
#include "kits/vehicle/VehicleFolders.h"
#include "kits/vehicle/WheelSystemKit.h"

#include <Inventor/sensors/SoFieldSensor.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTranslation.h>

// Joins a left and a right wheel system with a bar and an optional sphere halfway along it, and
// moves them as the wheels move. Field sensors on the two wheel translations call updateAxleBar,
// which redraws only if the axle is shown and a position differs from the one last used. Those
// last positions and the two show flags are plain members, so reading and copying set them anew
// and then call watchWheels to follow the wheel parts now in the kit.
SO_KIT_SOURCE(AxelKit);

void AxelKit::initClass()
{
    SO_KIT_INIT_CLASS(AxelKit, SoBaseKit, "BaseKit");
}

AxelKit::AxelKit() : AxelKit(1) {}

AxelKit::AxelKit(int wheels)
{
    SearchingChildrenKept searching;
    SO_KIT_CONSTRUCTOR(AxelKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(akMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(akLeftWheel, WheelSystemKit, TRUE, akMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(akRightWheel, WheelSystemKit, TRUE, akMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(akAxleSwitch, SoSwitch, TRUE, akMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(akAxleGroup, SoSeparator, TRUE, akAxleSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(akAxleMaterial, SoMaterial, TRUE, akAxleGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(akAxleTexture, SoTexture2, TRUE, akAxleGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(akAxleBar, PipeKit, TRUE, akAxleGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(akPumpkinSwitch, SoSwitch, TRUE, akAxleGroup, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(akAxlePumpkin, PickableSphereKit, TRUE, akPumpkinSwitch, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    setAnyPart("akLeftWheel", new WheelSystemKit(wheels));
    setAnyPart("akRightWheel", new WheelSystemKit(wheels));
    setShowAxle(1);
    setShowPumpkin(1);
    static_cast<PipeKit*>(getAnyPart("akAxleBar", TRUE))->setDiameter(4.0f);
    SoBaseKit* pumpkin = asMarkerSphere(getAnyPart("akAxlePumpkin", TRUE));
    setMarkerRadius(pumpkin, 5.0f);
    showMarker(pumpkin);
    static_cast<SoMaterial*>(getAnyPart("akAxleMaterial", TRUE))->diffuseColor.setValue(0.3f, 0.3f, 0.3f);
    auto* texture = static_cast<SoTexture2*>(getAnyPart("akAxleTexture", TRUE));
    const std::string image = existingVehicleFile(DP_VEHICLESTEXTURES, "axleTex.jpg");
    // With an empty path the filename keeps its default, and the bar shows its material alone.
    if (!image.empty())
        texture->filename = image.c_str();
    // Comes last because it needs both wheel parts in place. Until the sensors exist, setShowAxle
    // only sets the flag and the switch and leaves the bar alone.
    watchWheels();
}

AxelKit::~AxelKit()
{
    // The sensors hold a bare pointer to this kit, so they must go with it, or a later wheel move
    // would call back into freed memory.
    delete leftSensor_;
    delete rightSensor_;
}

WheelSystemKit* AxelKit::rightWheel()
{
    return static_cast<WheelSystemKit*>(getAnyPart("akRightWheel", TRUE));
}

WheelSystemKit* AxelKit::leftWheel()
{
    return static_cast<WheelSystemKit*>(getAnyPart("akLeftWheel", TRUE));
}

void AxelKit::setShowAxle(int flag)
{
    showAxle_ = flag;
    static_cast<SoSwitch*>(getAnyPart("akAxleSwitch", TRUE))->whichChild = flag ? 0 : -1;
    // Wheels that moved while the bar was hidden are caught up at once.
    if (flag && leftSensor_)
        updateAxleBar();
}

void AxelKit::setShowPumpkin(int flag)
{
    showPumpkin_ = flag;
    static_cast<SoSwitch*>(getAnyPart("akPumpkinSwitch", TRUE))->whichChild = flag ? 0 : -1;
}

void AxelKit::updateAxleBar()
{
    // A hidden bar returns before the last positions are stored, so the move still counts as new
    // when setShowAxle shows the bar again.
    if (!showAxle_)
        return;
    auto* bar = static_cast<PipeKit*>(getAnyPart("akAxleBar", TRUE));
    const SbVec3f right = rightWheel()->getPosition();
    const SbVec3f left = leftWheel()->getPosition();
    // Both ends must match exactly to skip the work. If both wheels move before the sensors fire,
    // the first call handles both and the second stops here.
    if (right == lastRight_ && left == lastLeft_)
        return;
    lastLeft_ = left;
    lastRight_ = right;
    bar->setEnds(right, left);
    if (showPumpkin_) {
        // Halfway between the wheels: right (100, -30, 10) and left (100, 30, 14) give (100, 0,
        // 12).
        const SbVec3f middle = (right + left) * 0.5f;
        setMarkerPosition(asMarkerSphere(getAnyPart("akAxlePumpkin", TRUE)), middle[0], middle[1], middle[2]);
    }
}

// The data pointer is the kit handed over when the sensor was made. Field sensors are delayed, so
// several changes in a row can end in a single call.
void AxelKit::wheelMovedCB(void* data, SoSensor*)
{
    static_cast<AxelKit*>(data)->updateAxleBar();
}

void AxelKit::watchWheels()
{
    if (!leftSensor_) {
        leftSensor_ = new SoFieldSensor(wheelMovedCB, this);
        rightSensor_ = new SoFieldSensor(wheelMovedCB, this);
    }
    struct Watch {
        SoFieldSensor* sensor;
        WheelSystemKit* wheel;
    } watches[] = {{leftSensor_, leftWheel()}, {rightSensor_, rightWheel()}};
    for (const Watch& w : watches) {
        SoField* position = &anyPartOf<SoTranslation>(w.wheel, "wskPositionTranslation")->translation;
        // A replaced wheel part brings a new translation field, which this test detects; a sensor
        // already on the current field stays as it is.
        if (w.sensor->getAttachedField() == position)
            continue;
        w.sensor->detach();
        w.sensor->attach(position);
    }
}

SbBool AxelKit::readInstance(SoInput* in, unsigned short flags)
{
    // A switch at its default (none shown) is not written: the file's kit starts from there,
    // not from what the constructor shows.
    static_cast<SoSwitch*>(getAnyPart("akAxleSwitch", TRUE))->whichChild = SO_SWITCH_NONE;
    static_cast<SoSwitch*>(getAnyPart("akPumpkinSwitch", TRUE))->whichChild = SO_SWITCH_NONE;
    const SbBool ok = SoBaseKit::readInstance(in, flags);
    // A file brings its own wheel systems, bar and switches: follow those.
    showAxle_ = static_cast<SoSwitch*>(getAnyPart("akAxleSwitch", TRUE))->whichChild.getValue() != -1;
    showPumpkin_ = static_cast<SoSwitch*>(getAnyPart("akPumpkinSwitch", TRUE))->whichChild.getValue() != -1;
    // The bar from the file is taken to fit the wheels it came with, so it is kept until one of
    // them moves.
    lastRight_ = rightWheel()->getPosition();
    lastLeft_ = leftWheel()->getPosition();
    watchWheels();
    return ok;
}

void AxelKit::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
    SoBaseKit::copyContents(from, copyConnections);
    const auto* other = static_cast<const AxelKit*>(from);
    showAxle_ = other->showAxle_;
    showPumpkin_ = other->showPumpkin_;
    lastLeft_ = other->lastLeft_;
    lastRight_ = other->lastRight_;
    // The constructor attached the sensors to the wheels it made itself; they must move to the
    // copied wheels, or the bar would not follow those.
    watchWheels();
}
