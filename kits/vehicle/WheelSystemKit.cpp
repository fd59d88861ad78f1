// CLASS WheelSystemKit
// -->"this"
// -->   "wskMainSep"
// -->      "wskPickStyle"
// -->      "wskPositionTranslation"                  (the wheel position, or the engine's)
// -->      "wskPositionToSteerRotationTranslation"
// -->      "wskSteerRotation"                        (about z)
// -->      "wskSteerRotationToPositionTranslation"
// -->      "wskCamberRotation"                       (about x)
// -->      "wskSpinRotation"                         (about y, the axle)
// -->      "wskTireAndWheel"                         (TireAndWheelKit)
#include "kits/vehicle/WheelSystemKit.h"

#include "kits/vehicle/KeyedEngines.h"
#include "kits/vehicle/TireAndWheelKit.h"

#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

// Builds a small scene graph that places one wheel, to be posed through setters or played back
// from keys. The setters write into catalog parts or pass their values on to the TireAndWheelKit
// at the end of the transform chain. For playback, appendKey fills a transform engine made on
// first need, and connectToTime joins its outputs to the rotations and the position, and its input
// to a time field. The kit holds one reference to that engine, taken in makeEngine and dropped in
// the destructor.
SO_KIT_SOURCE(WheelSystemKit);

void WheelSystemKit::initClass()
{
    SO_KIT_INIT_CLASS(WheelSystemKit, SoBaseKit, "BaseKit");
}

WheelSystemKit::WheelSystemKit() : WheelSystemKit(1) {}

WheelSystemKit::WheelSystemKit(int wheels)
{
    SO_KIT_CONSTRUCTOR(WheelSystemKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(wskMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(wskPickStyle, SoPickStyle, FALSE, wskMainSep, "", FALSE);
    // Children of the separator are added in traversal order, and a transform acts on what comes
    // after it. Spin therefore turns the wheel inside the camber, camber inside the steer, and
    // steer inside the position; reordering these lines changes the geometry.
    SO_KIT_ADD_CATALOG_ENTRY(wskPositionTranslation, SoTranslation, FALSE, wskMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(wskPositionToSteerRotationTranslation, SoTranslation, FALSE, wskMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(wskSteerRotation, SoRotation, FALSE, wskMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(wskSteerRotationToPositionTranslation, SoTranslation, FALSE, wskMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(wskCamberRotation, SoRotation, FALSE, wskMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(wskSpinRotation, SoRotation, FALSE, wskMainSep, "", FALSE);
    // Null by default, unlike the parts above, so that SO_KIT_INIT_INSTANCE builds no wheel before
    // the requested wheel count is applied below.
    SO_KIT_ADD_CATALOG_ENTRY(wskTireAndWheel, TireAndWheelKit, TRUE, wskMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    // Set by its number: by its name, a default part would be built first only to be replaced.
    setPart(getNodekitCatalog()->getPartNumber("wskTireAndWheel"), new TireAndWheelKit(wheels));
}

WheelSystemKit::~WheelSystemKit()
{
    if (engine_)
        engine_->unref();
}

TireAndWheelKit* WheelSystemKit::tireAndWheel()
{
    return static_cast<TireAndWheelKit*>(getAnyPart("wskTireAndWheel", TRUE));
}

void WheelSystemKit::setPosition(float x, float y, float z)
{
    // The transform parts are private in the catalog, so getPart would refuse them; getAnyPart
    // skips that check.
    static_cast<SoTranslation*>(getAnyPart("wskPositionTranslation", TRUE))->translation.setValue(x, y, z);
}

SbVec3f WheelSystemKit::getPosition()
{
    // Reading a connected field first brings it up to date, so during playback this gives the
    // engine's position and not the last one set.
    return static_cast<SoTranslation*>(getAnyPart("wskPositionTranslation", TRUE))->translation.getValue();
}

void WheelSystemKit::setNumberOfWheels(int n)
{
    tireAndWheel()->setNumberOfWheels(n);
}

void WheelSystemKit::setSpacing(float spacing)
{
    tireAndWheel()->setSpacing(spacing);
}

void WheelSystemKit::setDimensions(int dualIndex, int side, float tireWidth, float tireRadius, float wheelWidth,
                                   float wheelRadius)
{
    tireAndWheel()->setDimensions(dualIndex, side, tireWidth, tireRadius, wheelWidth, wheelRadius);
}

void WheelSystemKit::setWheelTexture(const char* fileName)
{
    tireAndWheel()->setWheelTexture(fileName);
}

void WheelSystemKit::setTireAndWheelName(const char* name)
{
    tireAndWheel()->setName(name ? name : "");
}

TransformIntervalEngine* WheelSystemKit::makeEngine()
{
    if (!engine_) {
        engine_ = new TransformIntervalEngine;
        // This reference keeps the engine and its keys alive while no field is connected to it.
        engine_->ref();
    }
    return engine_;
}

void WheelSystemKit::appendKey(float time, float spin, float steer, float camber, float x, float y, float z)
{
    TransformIntervalEngine* e = makeEngine();
    // The order is roll, pitch, yaw: spin 2, steer 0.1 and camber 0.02 are stored as (0.02, -2,
    // 0.1). One value and one time are added per call, which keeps the two lists the same length.
    e->appendTransformValue(camber, -spin, steer, SbVec3f(x, y, z));
    // The time goes in directly: one trace line per wheel key would flood the log.
    appendKeyTime(e, time);
}

void WheelSystemKit::connectToTime(SoField* timeField)
{
    TransformIntervalEngine* e = makeEngine();
    // The pairing must mirror appendKey: pitch carries the spin, yaw the steer and roll the
    // camber.
    connectIfFree(static_cast<SoRotation*>(getAnyPart("wskSpinRotation", TRUE))->rotation, e->pitchResult);
    connectIfFree(static_cast<SoRotation*>(getAnyPart("wskSteerRotation", TRUE))->rotation, e->yawResult);
    connectIfFree(static_cast<SoRotation*>(getAnyPart("wskCamberRotation", TRUE))->rotation, e->rollResult);
    connectIfFree(static_cast<SoTranslation*>(getAnyPart("wskPositionTranslation", TRUE))->translation,
                  e->translationResult);
    connectInputIfFree(e->inputValue, timeField);
}

void WheelSystemKit::setAnimationTimeRange(float offset, float lower, float upper)
{
    makeEngine()->setTimeRange(offset, lower, upper);
}

void WheelSystemKit::clearAnimation()
{
    // The engine and its connections stay, so keys appended later play without connecting again.
    if (engine_)
        engine_->clearValues();
}
