// CLASS PickableObjectKit
// -->"this"
// -->   "poMainSwitch"          (follows "drawSphereSwitch")
// -->      "poMainSep"
// -->         "poPickCB"
// -->         "poPickSwitch"    (follows "pickSphereSwitch")
// -->            "poUnPickStyle"   (unpickable)
// -->            "poPickStyle"     (shape)
// -->         "poTransform"
// -->         "poMaterial"
// -->         "poObject"         (any node, a cube by default)
#include "kits/display/PickableObjectKit.h"

#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/display/KitParts.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

SO_KIT_SOURCE(PickableObjectKit);

void PickableObjectKit::initClass()
{
    SO_KIT_INIT_CLASS(PickableObjectKit, SoBaseKit, "BaseKit");
}

PickableObjectKit::PickableObjectKit()
{
    SO_KIT_CONSTRUCTOR(PickableObjectKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(poMainSwitch, SoSwitch, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(poMainSep, SoSeparator, FALSE, poMainSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(poPickCB, SoEventCallback, FALSE, poMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(poPickSwitch, SoSwitch, FALSE, poMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poUnPickStyle, SoPickStyle, FALSE, poPickSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(poPickStyle, SoPickStyle, FALSE, poPickSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poTransform, SoTransform, FALSE, poMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(poMaterial, SoMaterial, FALSE, poMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ABSTRACT_ENTRY(poObject, SoNode, SoCube, FALSE, poMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    connectDrawSwitch(globalIntField("drawSphereSwitch"));
    connectPickSwitch(globalIntField("pickSphereSwitch"));
    static_cast<SoPickStyle*>(getAnyPart("poUnPickStyle", TRUE))->style = SoPickStyle::UNPICKABLE;
    static_cast<SoPickStyle*>(getAnyPart("poPickStyle", TRUE))->style = SoPickStyle::SHAPE;
}

PickableObjectKit::~PickableObjectKit() = default;

namespace {

void connectSwitchPart(SoBaseKit* kit, const char* part, SoField* field)
{
    auto* sw = anyPartOf<SoSwitch>(kit, part);
    if (!sw)
        return;
    if (sw->whichChild.isConnected())
        sw->whichChild.disconnect();
    if (field)
        sw->whichChild.connectFrom(field);
}

} // namespace

void PickableObjectKit::connectDrawSwitch(SoBaseKit* kit, SoField* field)
{
    connectSwitchPart(kit, "poMainSwitch", field);
}

void PickableObjectKit::connectPickSwitch(SoBaseKit* kit, SoField* field)
{
    connectSwitchPart(kit, "poPickSwitch", field);
}

void PickableObjectKit::setPosition(float x, float y, float z)
{
    static_cast<SoTransform*>(getAnyPart("poTransform", TRUE))->translation.setValue(x, y, z);
}
