// CLASS YRotDragger (the dragger's own parts, then these before "geomSeparator")
// -->"topSeparator"
// -->   "translateToCenter"
// -->   "surroundScale"
// -->   "antiSquish"
// -->   "YRotator"         (SoRotateCylindricalDragger, which turns about its own y)
#include "kits/display/YRotDragger.h"

#include "kits/display/KitParts.h"
#include "kits/display/RotationDraggerSupport.h"

#include <Inventor/draggers/SoRotateCylindricalDragger.h>
#include <Inventor/nodes/SoAntiSquish.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cstdio>

SO_KIT_SOURCE(YRotDragger);

void YRotDragger::initClass()
{
    SO_KIT_INIT_CLASS(YRotDragger, SoDragger, "Dragger");
}

YRotDragger::YRotDragger()
{
    SO_KIT_CONSTRUCTOR(YRotDragger);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(translateToCenter, SoMatrixTransform, FALSE, topSeparator, geomSeparator, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(surroundScale, SoSurroundScale, TRUE, topSeparator, geomSeparator, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(antiSquish, SoAntiSquish, FALSE, topSeparator, geomSeparator, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(YRotator, SoRotateCylindricalDragger, FALSE, topSeparator, geomSeparator, TRUE);
    if (SO_KIT_IS_FIRST_INSTANCE()) {
        // A file of that name in the folder of $SO_DRAGGER_DIR replaces the built-in geometry.
        static const float rest[3] = {0.65f, 0.5f, 0.65f}, active[3] = {0.95f, 0.0f, 0.95f};
        static const SbString scene = rotationdragger::defaultScene("YRot", rest, active);
        readDefaultParts("YRotDragger.iv", scene.getString(), scene.getLength());
    }
    SO_KIT_ADD_FIELD(rotation, (0.0f, 0.0f, 0.0f, 1.0f));
    SO_KIT_INIT_INSTANCE();

    static_cast<SoAntiSquish*>(getAnyPart("antiSquish", TRUE))->sizing = SoAntiSquish::LONGEST_DIAGONAL;
    getAnyPart("YRotator", TRUE);
    addValueChangedCallback(valueChangedCB);
    sensor_ = new SoFieldSensor(fieldSensorCB, this);
    sensor_->setPriority(0);
    setUpConnections(TRUE, TRUE);
}

YRotDragger::~YRotDragger()
{
    delete sensor_;
}

SbBool YRotDragger::setUpConnections(SbBool onoff, SbBool doitalways)
{
    if (!doitalways && connectionsSetUp == onoff)
        return onoff;
    auto* child = static_cast<SoDragger*>(getAnyPart("YRotator", FALSE));
    if (onoff) {
        SoDragger::setUpConnections(onoff, doitalways);
        rotationdragger::connectChild(this, child, "YRot", sensor_, rotation);
    } else {
        rotationdragger::disconnectChild(this, child, sensor_);
        SoDragger::setUpConnections(onoff, doitalways);
    }
    return !(connectionsSetUp = onoff);
}

void YRotDragger::setDefaultOnNonWritingFields()
{
    surroundScale.setDefault(TRUE);
    antiSquish.setDefault(TRUE);
    SoDragger::setDefaultOnNonWritingFields();
}

void YRotDragger::valueChangedCB(void*, SoDragger* dragger)
{
    auto* self = static_cast<YRotDragger*>(dragger);
    rotationdragger::storeMotion(self, self->rotation, self->sensor_, 1);
}

void YRotDragger::fieldSensorCB(void* data, SoSensor*)
{
    rotationdragger::followField(static_cast<YRotDragger*>(data));
}

void YRotDragger::setDraggerSize(float size)
{
    auto* child = static_cast<SoBaseKit*>(getAnyPart("YRotator", TRUE));
    if (!rotationdragger::sizeCylinder(child, "rotator", size) ||
        !rotationdragger::sizeCylinder(child, "rotatorActive", size))
        std::fputs("could not set dragger size\n", stderr);
}
