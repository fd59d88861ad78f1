// CLASS XRotDragger (the dragger's own parts, then these before "geomSeparator")
// -->"topSeparator"
// -->   "translateToCenter"
// -->   "surroundScale"
// -->   "antiSquish"
// -->   "XRotatorSep"
// -->      "XRotatorScale"
// -->      "XRotatorRot"   (turns the child's y axis onto x)
// -->      "XRotator"      (SoRotateCylindricalDragger)
#include "kits/display/XRotDragger.h"

#include "kits/display/KitParts.h"
#include "kits/display/RotationDraggerSupport.h"

#include <Inventor/draggers/SoRotateCylindricalDragger.h>
#include <Inventor/nodes/SoAntiSquish.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cstdio>

SO_KIT_SOURCE(XRotDragger);

void XRotDragger::initClass()
{
    SO_KIT_INIT_CLASS(XRotDragger, SoDragger, "Dragger");
}

XRotDragger::XRotDragger()
{
    SO_KIT_CONSTRUCTOR(XRotDragger);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(translateToCenter, SoMatrixTransform, FALSE, topSeparator, geomSeparator, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(surroundScale, SoSurroundScale, TRUE, topSeparator, geomSeparator, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(antiSquish, SoAntiSquish, FALSE, topSeparator, geomSeparator, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(XRotatorSep, SoSeparator, FALSE, topSeparator, geomSeparator, FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(XRotatorScale, SoScale, TRUE, XRotatorSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(XRotatorRot, SoRotation, TRUE, XRotatorSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(XRotator, SoRotateCylindricalDragger, TRUE, XRotatorSep, "", TRUE);
    if (SO_KIT_IS_FIRST_INSTANCE()) {
        // A file of that name in the folder of $SO_DRAGGER_DIR replaces the built-in geometry.
        static const float rest[3] = {0.75f, 0.18f, 0.18f}, active[3] = {0.95f, 0.2025f, 0.18f};
        static const SbString scene = rotationdragger::defaultScene("XRot", rest, active);
        readDefaultParts("XRotDragger.iv", scene.getString(), scene.getLength());
    }
    SO_KIT_ADD_FIELD(rotation, (0.0f, 0.0f, 0.0f, 1.0f));
    SO_KIT_INIT_INSTANCE();

    static_cast<SoAntiSquish*>(getAnyPart("antiSquish", TRUE))->sizing = SoAntiSquish::LONGEST_DIAGONAL;
    getAnyPart("XRotator", TRUE);
    auto* turn = new SoRotation;
    turn->rotation = SbRotation(SbVec3f(0, 1, 0), SbVec3f(1, 0, 0));
    setPartAsDefault("XRotatorRot", turn);
    auto* scale = new SoScale;
    scale->scaleFactor.setValue(1, 1, 1);
    setPartAsDefault("XRotatorScale", scale);
    addValueChangedCallback(valueChangedCB);
    sensor_ = new SoFieldSensor(fieldSensorCB, this);
    sensor_->setPriority(0);
    setUpConnections(TRUE, TRUE);
}

XRotDragger::~XRotDragger()
{
    delete sensor_;
}

SbBool XRotDragger::setUpConnections(SbBool onoff, SbBool doitalways)
{
    if (!doitalways && connectionsSetUp == onoff)
        return onoff;
    auto* child = static_cast<SoDragger*>(getAnyPart("XRotator", FALSE));
    if (onoff) {
        SoDragger::setUpConnections(onoff, doitalways);
        rotationdragger::connectChild(this, child, "XRot", sensor_, rotation);
    } else {
        rotationdragger::disconnectChild(this, child, sensor_);
        SoDragger::setUpConnections(onoff, doitalways);
    }
    return !(connectionsSetUp = onoff);
}

void XRotDragger::setDefaultOnNonWritingFields()
{
    surroundScale.setDefault(TRUE);
    antiSquish.setDefault(TRUE);
    SoDragger::setDefaultOnNonWritingFields();
}

void XRotDragger::valueChangedCB(void*, SoDragger* dragger)
{
    auto* self = static_cast<XRotDragger*>(dragger);
    rotationdragger::storeMotion(self, self->rotation, self->sensor_, 0);
}

void XRotDragger::fieldSensorCB(void* data, SoSensor*)
{
    rotationdragger::followField(static_cast<XRotDragger*>(data));
}

void XRotDragger::setDraggerSize(float size)
{
    auto* child = static_cast<SoBaseKit*>(getAnyPart("XRotator", TRUE));
    if (!rotationdragger::sizeCylinder(child, "rotator", size) ||
        !rotationdragger::sizeCylinder(child, "rotatorActive", size))
        std::fputs("could not set dragger size\n", stderr);
}
