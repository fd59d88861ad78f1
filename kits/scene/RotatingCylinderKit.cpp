// CLASS RotatingCylinderKit
// -->"this"
// -->   "rotCylMainSep"
// -->      "rotCylRotation"
// -->      "rotCylCylinder"
//
// part            type          public
// rotCylMainSep   SoSeparator   yes
// rotCylRotation  SoRotation    yes
// rotCylCylinder  SoCylinder    yes
#include "kits/scene/RotatingCylinderKit.h"

#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>

SO_KIT_SOURCE(RotatingCylinderKit);

void RotatingCylinderKit::initClass()
{
    SO_KIT_INIT_CLASS(RotatingCylinderKit, SoBaseKit, "BaseKit");
}

RotatingCylinderKit::RotatingCylinderKit()
{
    SO_KIT_CONSTRUCTOR(RotatingCylinderKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(rotCylMainSep, SoSeparator, FALSE, this, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(rotCylRotation, SoRotation, FALSE, rotCylMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(rotCylCylinder, SoCylinder, FALSE, rotCylMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();
}

RotatingCylinderKit::~RotatingCylinderKit() = default;

void RotatingCylinderKit::setCylinder(float height, float radius)
{
    auto* cylinder = static_cast<SoCylinder*>(getAnyPart("rotCylCylinder", TRUE));
    cylinder->height = height;
    cylinder->radius = radius;
}

void RotatingCylinderKit::setRotation(const SbVec3f& axis, float angle)
{
    static_cast<SoRotation*>(getAnyPart("rotCylRotation", TRUE))->rotation.setValue(axis, angle);
}
