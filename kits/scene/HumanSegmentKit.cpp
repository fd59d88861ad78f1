// CLASS HumanSegmentKit
// -->"this"
// -->   "humSegMainSep"
// -->      "humSegGeomSeparator"
// -->         "humSegPickSwitch"
// -->            "humSegUnPickStyle"
// -->            "humSegPickStyle"
// -->         "humSegContactEllipsoids"   (ContactEllipsoidsKit)
// -->         "humSegDrawingSwitch"
#include "kits/scene/HumanSegmentKit.h"

#include "kits/scene/ContactEllipsoidsKit.h"
#include "kits/scene/HumanKitFields.h"

#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include <cstdio>

SO_KIT_SOURCE(HumanSegmentKit);

void HumanSegmentKit::initClass()
{
    SO_KIT_INIT_CLASS(HumanSegmentKit, SoBaseKit, "BaseKit");
}

HumanSegmentKit::HumanSegmentKit()
{
    build();
}

HumanSegmentKit::HumanSegmentKit(int segment) : segment_(segment)
{
    build();
    char name[16];
    std::snprintf(name, sizeof name, "_%d", segment);
    setName(name);
}

void HumanSegmentKit::build()
{
    SO_KIT_CONSTRUCTOR(HumanSegmentKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(humSegMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegGeomSeparator, SoSeparator, FALSE, humSegMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegPickSwitch, SoSwitch, FALSE, humSegGeomSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegUnPickStyle, SoPickStyle, FALSE, humSegPickSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegPickStyle, SoPickStyle, FALSE, humSegPickSwitch, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegContactEllipsoids, ContactEllipsoidsKit, FALSE, humSegGeomSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(humSegDrawingSwitch, SoSwitch, FALSE, humSegGeomSeparator, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    static_cast<SoSwitch*>(getAnyPart("humSegDrawingSwitch", TRUE))->whichChild = 0;
    auto* pickSwitch = static_cast<SoSwitch*>(getAnyPart("humSegPickSwitch", TRUE));
    pickSwitch->whichChild = 0;
    connectToGlobalSwitch(pickSwitch->whichChild, "pickHumanBodySwitch");
    static_cast<SoPickStyle*>(getAnyPart("humSegUnPickStyle", TRUE))->style = SoPickStyle::UNPICKABLE;
    static_cast<SoPickStyle*>(getAnyPart("humSegPickStyle", TRUE))->style = SoPickStyle::SHAPE;
}

HumanSegmentKit::~HumanSegmentKit() = default;
