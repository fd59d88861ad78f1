// CLASS ZRotDragger (the dragger's own parts, then these before "geomSeparator")
// -->"topSeparator"
// -->   "translateToCenter"
// -->   "surroundScale"
// -->   "antiSquishWrapper"   (switch: 0 anti-squish on, -1 off)
// -->      "antiSquish"
// -->   "ZRotatorSep"
// -->      "ZRotatorRot"
// -->      "ZRotator"         (SoRotateDiscDragger with a flat ring as its rotator)
#include "kits/display/ZRotDragger.h"

#include "kits/display/KitParts.h"
#include "kits/display/RotationDraggerSupport.h"

#include <Inventor/draggers/SoRotateDiscDragger.h>
#include <Inventor/nodes/SoAntiSquish.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <cmath>
#include <cstdio>

namespace {
// A flat ring of inner radius 0.9 and outer radius 1 in the xy plane: 32 points, 32 triangles.
SoSeparator* ring()
{
    auto* sep = new SoSeparator;
    auto* coords = new SoCoordinate3;
    auto* faces = new SoIndexedFaceSet;
    const float twoPi = 6.2831855f;
    for (int k = 0; k < 16; ++k) {
        const float theta = float(k) * twoPi * 0.0625f;
        coords->point.set1Value(2 * k, 0.9f * std::cos(theta), 0.9f * std::sin(theta), 0);
        coords->point.set1Value(2 * k + 1, std::cos(theta), std::sin(theta), 0);
        const int n = (k + 1) % 16;
        const int32_t face[8] = {2 * k, 2 * n, 2 * k + 1, -1, 2 * k + 1, 2 * n, 2 * n + 1, -1};
        faces->coordIndex.setValues(8 * k, 8, face);
    }
    sep->addChild(coords);
    sep->addChild(faces);
    return sep;
}

// The scaled ring in a colour: the rotator at rest (dark yellow) or while dragged (bright).
SoSeparator* ringGeometry(const char* colour)
{
    auto* sep = new SoSeparator;
    auto* scale = new SoScale;
    scale->scaleFactor.set("1 1 1");
    auto* material = new SoMaterial;
    material->diffuseColor.set(colour);
    material->emissiveColor.set(colour);
    sep->addChild(scale);
    sep->addChild(material);
    sep->addChild(ring());
    return sep;
}
}  // namespace

SO_KIT_SOURCE(ZRotDragger);

void ZRotDragger::initClass()
{
    SO_KIT_INIT_CLASS(ZRotDragger, SoDragger, "Dragger");
}

ZRotDragger::ZRotDragger()
{
    SO_KIT_CONSTRUCTOR(ZRotDragger);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(translateToCenter, SoMatrixTransform, FALSE, topSeparator, geomSeparator, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(surroundScale, SoSurroundScale, TRUE, topSeparator, geomSeparator, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(antiSquishWrapper, SoSwitch, FALSE, topSeparator, geomSeparator, TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(antiSquish, SoAntiSquish, FALSE, antiSquishWrapper, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(ZRotatorSep, SoSeparator, FALSE, topSeparator, geomSeparator, FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(ZRotatorRot, SoRotation, TRUE, ZRotatorSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(ZRotator, SoRotateDiscDragger, TRUE, ZRotatorSep, "", TRUE);
    if (SO_KIT_IS_FIRST_INSTANCE()) {
        // A file of that name in the folder of $SO_DRAGGER_DIR replaces the built-in geometry.
        static const float rest[3] = {0.75f, 0.75f, 0.0f}, active[3] = {0.95f, 0.95f, 0.0f};
        static const SbString scene = rotationdragger::defaultScene("ZRot", rest, active);
        readDefaultParts("ZRotDragger.iv", scene.getString(), scene.getLength());
    }
    SO_KIT_ADD_FIELD(rotation, (0.0f, 0.0f, 0.0f, 1.0f));
    SO_KIT_INIT_INSTANCE();

    static_cast<SoSwitch*>(getAnyPart("antiSquishWrapper", TRUE))->whichChild = 0;
    static_cast<SoAntiSquish*>(getAnyPart("antiSquish", TRUE))->sizing = SoAntiSquish::LONGEST_DIAGONAL;
    auto* child = static_cast<SoDragger*>(getAnyPart("ZRotator", TRUE));
    child->setPart("rotator", ringGeometry("0.25 0.25 0.0"));
    child->setPart("rotatorActive", ringGeometry("0.9  0.9  0.0"));
    setPartAsDefault("ZRotatorRot", new SoRotation);
    addValueChangedCallback(valueChangedCB);
    sensor_ = new SoFieldSensor(fieldSensorCB, this);
    sensor_->setPriority(0);
    setUpConnections(TRUE, TRUE);
}

ZRotDragger::~ZRotDragger()
{
    delete sensor_;
}

SbBool ZRotDragger::setUpConnections(SbBool onoff, SbBool doitalways)
{
    if (!doitalways && connectionsSetUp == onoff)
        return onoff;
    auto* child = static_cast<SoDragger*>(getAnyPart("ZRotator", FALSE));
    if (onoff) {
        SoDragger::setUpConnections(onoff, doitalways);
        // The constructor gave the child its ring: only the feedback parts come by name.
        rotationdragger::connectChild(this, child, "ZRot", sensor_, rotation, true);
    } else {
        rotationdragger::disconnectChild(this, child, sensor_);
        SoDragger::setUpConnections(onoff, doitalways);
    }
    return !(connectionsSetUp = onoff);
}

void ZRotDragger::setDefaultOnNonWritingFields()
{
    surroundScale.setDefault(TRUE);
    antiSquish.setDefault(TRUE);
    SoDragger::setDefaultOnNonWritingFields();
}

void ZRotDragger::valueChangedCB(void*, SoDragger* dragger)
{
    auto* self = static_cast<ZRotDragger*>(dragger);
    rotationdragger::storeMotion(self, self->rotation, self->sensor_, 2);
}

void ZRotDragger::fieldSensorCB(void* data, SoSensor*)
{
    rotationdragger::followField(static_cast<ZRotDragger*>(data));
}

void ZRotDragger::setAntiSquishShown(bool on)
{
    static_cast<SoSwitch*>(getAnyPart("antiSquishWrapper", TRUE))->whichChild = on ? 0 : -1;
}

void ZRotDragger::setDraggerSize(float size)
{
    auto* child = static_cast<SoBaseKit*>(getAnyPart("ZRotator", TRUE));
    SoNode* rotator = anyPartOf(child, "rotator");
    if (!rotator) {
        std::fputs("could not set dragger size\n", stderr);
        return;
    }
    if (!rotator->isOfType(SoGroup::getClassTypeId()) || static_cast<SoGroup*>(rotator)->getNumChildren() < 3)
        return;
    auto* rest = static_cast<SoGroup*>(rotator);
    if (rest->getChild(2)->isOfType(SoCylinder::getClassTypeId())) {
        if (!rotationdragger::sizeCylinder(child, "rotator", size) ||
            !rotationdragger::sizeCylinder(child, "rotatorActive", size))
            std::fputs("could not set dragger size\n", stderr);
        return;
    }
    if (!rest->getChild(0)->isOfType(SoScale::getClassTypeId()))
        return;
    static_cast<SoScale*>(rest->getChild(0))->scaleFactor.setValue(size, size, size);
    // The active ring is left alone unless it begins with its own scale.
    SoNode* active = anyPartOf(child, "rotatorActive");
    if (active && active->isOfType(SoGroup::getClassTypeId()) && static_cast<SoGroup*>(active)->getNumChildren() > 0 &&
        static_cast<SoGroup*>(active)->getChild(0)->isOfType(SoScale::getClassTypeId()))
        static_cast<SoScale*>(static_cast<SoGroup*>(active)->getChild(0))->scaleFactor.setValue(size, size, size);
}
