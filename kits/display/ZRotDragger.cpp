// CLASS ZRotDragger
// -->"this"
// -->   "topSeparator"
// -->      "motionMatrix"
// -->      "translateToCenter"
// -->      "surroundScale"       (null by default)
// -->      "antiSquishWrapper"   (switch: 0 keeps proportions, -1 lets the handle scale)
// -->         "antiSquish"
// -->      "ZRotatorSep"
// -->         "ZRotatorRot"      (null by default)
// -->         "ZRotator"         (SoRotateDiscDragger, null by default; rest and active
// -->                             handles are flat rings built here)
// -->      "geomSeparator"
#include "kits/display/ZRotDragger.h"

#include "kits/runtime/KitHost.h"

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
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSurroundScale.h>
#include <Inventor/nodes/SoSwitch.h>

#include <cmath>
#include <Inventor/nodes/SoGroup.h>

#include <cstring>

SO_KIT_SOURCE(ZRotDragger);

namespace {

// The default parts: the rest and active handles, and empty feedback.
const char kZRotScene[] =
    "#Inventor V2.1 ascii\n"
    "Separator {\n"
    "  DEF ZRotRotator Separator {\n"
    "    Material { diffuseColor 0.75 0.75 0 emissiveColor 0.75 0.75 0 }\n"
    "    DrawStyle { lineWidth 2 }\n"
    "    Cylinder { parts SIDES radius 2.85 height 0.5 }\n"
    "  }\n"
    "  DEF ZRotRotatorActive Separator {\n"
    "    Material { diffuseColor 0.95 0.95 0 emissiveColor 0.95 0.95 0 }\n"
    "    DrawStyle { lineWidth 2 }\n"
    "    Cylinder { parts SIDES radius 2.85 height 0.5 }\n"
    "  }\n"
    "  DEF ZRotFeedback Separator { }\n"
    "  DEF ZRotFeedbackActive Separator { }\n"
    "}\n";

// The flat ring of the yaw handle: inner radius 0.9, outer radius 1, in the xy plane; 32 points
// and 32 triangles.
SoSeparator* buildZRotatorRing()
{
    auto* ring = new SoSeparator;
    // Seen from either side: the scene graph culls back faces of dragger geometry otherwise.
    auto* bothSides = new SoShapeHints;
    bothSides->vertexOrdering = SoShapeHints::UNKNOWN_ORDERING;
    ring->addChild(bothSides);
    auto* coordinates = new SoCoordinate3;
    auto* faces = new SoIndexedFaceSet;
    for (int k = 0; k < 16; ++k) {
        const float theta = static_cast<float>(k) * 6.2831855f * 0.0625f;
        coordinates->point.set1Value(2 * k, 0.9f * std::cos(theta), 0.9f * std::sin(theta), 0);
        coordinates->point.set1Value(2 * k + 1, std::cos(theta), std::sin(theta), 0);
        const int n = (k + 1) % 16;
        const int32_t indices[8] = {2 * k, 2 * n, 2 * k + 1, -1, 2 * k + 1, 2 * n, 2 * n + 1, -1};
        faces->coordIndex.setValues(8 * k, 8, indices);
    }
    ring->addChild(coordinates);
    ring->addChild(faces);
    return ring;
}

// The ring under a scale (which sizes it) and a material: dark yellow at rest, bright while
// dragged.
SoSeparator* buildZRotatorGeometry(bool active)
{
    auto* geometry = new SoSeparator;
    auto* scale = new SoScale;
    scale->scaleFactor.setValue(1, 1, 1);
    auto* material = new SoMaterial;
    const SbColor color = active ? SbColor(0.9f, 0.9f, 0.0f) : SbColor(0.25f, 0.25f, 0.0f);
    material->diffuseColor.setValue(color);
    material->emissiveColor.setValue(color);
    geometry->addChild(scale);
    geometry->addChild(material);
    geometry->addChild(buildZRotatorRing());
    return geometry;
}

} // namespace

void ZRotDragger::initClass()
{
    SO_KIT_INIT_CLASS(ZRotDragger, SoDragger, "Dragger");
}

ZRotDragger::ZRotDragger() : AxisRotationDragger(2, "ZRot", "ZRotator")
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
    if (SO_KIT_IS_FIRST_INSTANCE())
        readDefaultParts("ZRotDragger.iv", kZRotScene, static_cast<int>(std::strlen(kZRotScene)));
    SO_KIT_ADD_FIELD(rotation, (SbRotation::identity()));
    SO_KIT_INIT_INSTANCE();

    static_cast<SoSwitch*>(getAnyPart("antiSquishWrapper", TRUE))->whichChild = 0;
    static_cast<SoAntiSquish*>(getAnyPart("antiSquish", TRUE))->sizing = SoAntiSquish::LONGEST_DIAGONAL;
    SoDragger* child = childDragger(TRUE);
    child->setPart("rotator", buildZRotatorGeometry(false));
    child->setPart("rotatorActive", buildZRotatorGeometry(true));
    setPartAsDefault("ZRotatorRot", new SoRotation);
    addValueChangedCallback(onValueChange);
    setUpConnections(TRUE, TRUE);
}

ZRotDragger::~ZRotDragger() = default;

void ZRotDragger::setDraggerSize(float size)
{
    SoDragger* child = childDragger(TRUE);
    SoNode* rest = child ? child->getPart("rotator", TRUE) : nullptr;
    if (!rest) {
        kitHost().diagnostic("could not set dragger size\n");
        return;
    }
    if (!rest->isOfType(SoGroup::getClassTypeId()) || static_cast<SoGroup*>(rest)->getNumChildren() < 3)
        return;
    auto* restGroup = static_cast<SoGroup*>(rest);
    if (handleCylinder(rest)) {
        // Geometry from a default-parts file that has the cylinder rings.
        RotationDraggerCore::sizeCylinderHandles(child, size);
        return;
    }
    if (!restGroup->getChild(0)->isOfType(SoScale::getClassTypeId()))
        return;
    static_cast<SoScale*>(restGroup->getChild(0))->scaleFactor.setValue(size, size, size);
    SoNode* active = child->getPart("rotatorActive", TRUE);
    if (active && active->isOfType(SoGroup::getClassTypeId()) && static_cast<SoGroup*>(active)->getNumChildren() > 0 &&
        static_cast<SoGroup*>(active)->getChild(0)->isOfType(SoScale::getClassTypeId()))
        static_cast<SoScale*>(static_cast<SoGroup*>(active)->getChild(0))->scaleFactor.setValue(size, size, size);
}

void ZRotDragger::setAntiSquishShown(bool on)
{
    static_cast<SoSwitch*>(getAnyPart("antiSquishWrapper", TRUE))->whichChild = on ? 0 : -1;
}
