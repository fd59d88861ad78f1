// CLASS VectorKit
// -->"this"
// -->   "mainSep"
// -->      "mainTransform"
// -->      "material"
// -->      "cylinderTransform"
// -->      "cylinder"
// -->      "coneTransform"
// -->      "cone"
#include "kits/display/VectorKit.h"

#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

SO_KIT_SOURCE(VectorKit);

void VectorKit::initClass()
{
    SO_KIT_INIT_CLASS(VectorKit, SoBaseKit, "BaseKit");
}

VectorKit::VectorKit()
{
    SO_KIT_CONSTRUCTOR(VectorKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(mainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(mainTransform, SoMatrixTransform, FALSE, mainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(material, SoMaterial, FALSE, mainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(cylinderTransform, SoTransform, FALSE, mainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(cylinder, SoCylinder, FALSE, mainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(coneTransform, SoTransform, FALSE, mainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(cone, SoCone, FALSE, mainSep, "", FALSE);
    SO_KIT_INIT_INSTANCE();

    static_cast<SoCylinder*>(getAnyPart("cylinder", TRUE))->radius = 0.1f;
    auto* cone = static_cast<SoCone*>(getAnyPart("cone", TRUE));
    cone->bottomRadius = 0.4f;
    cone->height = 0.5f;
    auto* mat = static_cast<SoMaterial*>(getAnyPart("material", TRUE));
    mat->ambientColor.setValue(1, 1, 1);
    mat->diffuseColor.setValue(1, 1, 1);
    mat->transparency = 0.0f;
    setLength(6.0f);
}

VectorKit::~VectorKit() = default;

void VectorKit::setLength(float length)
{
    const float coneHeight = static_cast<SoCone*>(getAnyPart("cone", TRUE))->height.getValue();
    // Not clamped: a length below half the cone gives a negative shaft.
    const float shaft = length - 0.5f * coneHeight;
    static_cast<SoCylinder*>(getAnyPart("cylinder", TRUE))->height = shaft;
    // The transforms accumulate: the shaft spans 0 .. shaft, the cone's centre sits at its end.
    static_cast<SoTransform*>(getAnyPart("cylinderTransform", TRUE))->translation.setValue(0, 0.5f * shaft, 0);
    static_cast<SoTransform*>(getAnyPart("coneTransform", TRUE))->translation.setValue(0, 0.5f * shaft, 0);
}

void VectorKit::setRadius(float radius)
{
    const float tip = length();
    static_cast<SoCylinder*>(getAnyPart("cylinder", TRUE))->radius = radius;
    auto* cone = static_cast<SoCone*>(getAnyPart("cone", TRUE));
    cone->bottomRadius = 3.0f * radius;
    cone->height = 5.0f * radius;
    setLength(tip);
}

float VectorKit::length()
{
    return static_cast<SoCylinder*>(getAnyPart("cylinder", TRUE))->height.getValue() +
           0.5f * static_cast<SoCone*>(getAnyPart("cone", TRUE))->height.getValue();
}
