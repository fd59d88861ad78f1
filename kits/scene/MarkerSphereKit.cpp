// CLASS MarkerSphereKit
// -->"this"
// -->   "mainSep"
// -->      "mainTransform"   (the position is its translation)
// -->      "material"
// -->      "pickstyle"
// -->      "sphere"          (private)
#include "kits/scene/MarkerSphereKit.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>

SO_KIT_SOURCE(MarkerSphereKit);

void MarkerSphereKit::initClass()
{
    SO_KIT_INIT_CLASS(MarkerSphereKit, SoBaseKit, "BaseKit");
}

MarkerSphereKit::MarkerSphereKit()
{
    SO_KIT_CONSTRUCTOR(MarkerSphereKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(mainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(mainTransform, SoTransform, FALSE, mainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(material, SoMaterial, FALSE, mainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pickstyle, SoPickStyle, FALSE, mainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(sphere, SoSphere, FALSE, mainSep, "", FALSE);
    SO_KIT_INIT_INSTANCE();

    setColour(SbColor(1, 1, 1));
    static_cast<SoMaterial*>(getAnyPart("material", TRUE))->transparency = 0.0f;
    setRadius(3.0f);
}

MarkerSphereKit::~MarkerSphereKit() = default;

SbVec3f MarkerSphereKit::getPosition()
{
    return static_cast<SoTransform*>(getAnyPart("mainTransform", TRUE))->translation.getValue();
}

void MarkerSphereKit::setPosition(const SbVec3f& position)
{
    static_cast<SoTransform*>(getAnyPart("mainTransform", TRUE))->translation = position;
}

void MarkerSphereKit::setRadius(float radius)
{
    static_cast<SoSphere*>(getAnyPart("sphere", TRUE))->radius = radius;
}

void MarkerSphereKit::setPickable(bool pickable)
{
    static_cast<SoPickStyle*>(getAnyPart("pickstyle", TRUE))->style =
        pickable ? SoPickStyle::SHAPE : SoPickStyle::UNPICKABLE;
}

void MarkerSphereKit::highlight()
{
    setColour(SbColor(0, 1, 0));
}

void MarkerSphereKit::unhighlight()
{
    setColour(SbColor(1, 0, 0));
}

void MarkerSphereKit::setColour(const SbColor& colour)
{
    auto* material = static_cast<SoMaterial*>(getAnyPart("material", TRUE));
    material->ambientColor = colour;
    material->diffuseColor = colour;
}
