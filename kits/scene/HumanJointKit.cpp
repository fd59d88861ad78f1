// CLASS HumanJointKit
// -->"this"
// -->   "jointMainSep"
// -->      "jointDrawSwitch"        follows "drawHumanJointSwitch"
// -->         "jointDrawSeparator"
// -->            "jointMaterial"     green
// -->            "jointRotCylKit1"   (RotatingCylinderKit) a quarter turn about y
// -->            "jointRotCylKit2"   (RotatingCylinderKit) a quarter turn about z
//
// part                type                  public
// jointMainSep        SoSeparator           no
// jointDrawSwitch     SoSwitch              no
// jointDrawSeparator  SoSeparator           no
// jointMaterial       SoMaterial            no
// jointRotCylKit1     RotatingCylinderKit   yes
// jointRotCylKit2     RotatingCylinderKit   yes
#include "kits/scene/HumanJointKit.h"

#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/scene/RotatingCylinderKit.h"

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
    SO_KIT_ADD_CATALOG_ENTRY(jointRotCylKit1, RotatingCylinderKit, FALSE, jointDrawSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(jointRotCylKit2, RotatingCylinderKit, FALSE, jointDrawSeparator, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    const struct {
        const char* part;
        SbVec3f axis;
    } cylinders[] = {{"jointRotCylKit1", SbVec3f(0, 1, 0)}, {"jointRotCylKit2", SbVec3f(0, 0, 1)}};
    for (const auto& c : cylinders) {
        auto* cylinder = static_cast<RotatingCylinderKit*>(getAnyPart(c.part, TRUE));
        cylinder->setRotation(c.axis, 1.57f);
        cylinder->setCylinder(1.5f, 0.2f);
    }
    auto* material = static_cast<SoMaterial*>(getAnyPart("jointMaterial", TRUE));
    material->transparency = 0.0f;
    material->diffuseColor.setValue(0, 1, 0);
    material->ambientColor.setValue(0, 1, 0);
    // Drawn as well where the application has made no global switch (a scene read alone).
    auto* drawSwitch = static_cast<SoSwitch*>(getAnyPart("jointDrawSwitch", TRUE));
    drawSwitch->whichChild = 0;
    connectToGlobalSwitch(drawSwitch->whichChild, "drawHumanJointSwitch");
}

HumanJointKit::~HumanJointKit() = default;

void HumanJointKit::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
    SoBaseKit::copyContents(from, copyConnections);
    connectToGlobalSwitch(static_cast<SoSwitch*>(getAnyPart("jointDrawSwitch", TRUE))->whichChild, "drawHumanJointSwitch");
}
