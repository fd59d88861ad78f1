// CLASS HumanJointKit
// -->"this"
// -->   "jointMainSep"
// -->      "jointDrawSwitch"
// -->         "jointDrawSeparator"
// -->            "jointMaterial"
#include "kits/scene/HumanJointKit.h"

#include "kits/scene/HumanKitFields.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

SO_KIT_SOURCE(HumanJointKit);

void HumanJointKit::initClass()
{
    SO_KIT_INIT_CLASS(HumanJointKit, SoBaseKit, "BaseKit");
}

HumanJointKit::HumanJointKit()
{
    SO_KIT_CONSTRUCTOR(HumanJointKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(jointMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(jointDrawSwitch, SoSwitch, FALSE, jointMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(jointDrawSeparator, SoSeparator, FALSE, jointDrawSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(jointMaterial, SoMaterial, FALSE, jointDrawSeparator, "", FALSE);
    SO_KIT_INIT_INSTANCE();

    auto* material = static_cast<SoMaterial*>(getAnyPart("jointMaterial", TRUE));
    material->transparency = 0.0f;
    material->diffuseColor.setValue(0, 1, 0);
    material->ambientColor.setValue(0, 1, 0);
    auto* drawSwitch = static_cast<SoSwitch*>(getAnyPart("jointDrawSwitch", TRUE));
    drawSwitch->whichChild = 0;
    connectToGlobalSwitch(drawSwitch->whichChild, "drawHumanJointSwitch");
}

HumanJointKit::~HumanJointKit() = default;
