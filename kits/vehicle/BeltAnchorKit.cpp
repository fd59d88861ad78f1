// CLASS BeltAnchorKit: the catalogue of PickableObjectKit with "poObject" a separator holding the
// icon scene below; named "beltAnchor".
#include "kits/vehicle/BeltAnchorKit.h"

#include "kits/vehicle/EquipmentIcon.h"

#include <cstdio>

SO_KIT_SOURCE(BeltAnchorKit);

const char* const BeltAnchorKit::kScene =
    "#Inventor V2.0 ascii\n"
    "DEF up Separator {\n"
    "  DEF up Separator {\n"
    "    Translation { translation 0 0 0 } RotationXYZ { axis Z angle 1.57 } Cylinder { radius 0.8 height 2.0 }\n"
    "  }\n"
    "  Translation { translation 0 0 -0.7 }\n"
    "  Cube { width 0.8 height 0.8 depth 0.8 }\n"
    "}\n";

void BeltAnchorKit::initClass()
{
    SO_KIT_INIT_CLASS(BeltAnchorKit, PickableObjectKit, "PickableObjectKit");
}

BeltAnchorKit::BeltAnchorKit()
{
    SO_KIT_CONSTRUCTOR(BeltAnchorKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_CHANGE_ENTRY_TYPE(poObject, SoSeparator, SoSeparator);
    SO_KIT_INIT_INSTANCE();

    if (!installEquipmentIcon(this, {kScene, "beltAnchorsSwitch", true, "beltAnchor"}))
        std::fputs("cannot read belt geometry\n", stderr);
}

BeltAnchorKit::~BeltAnchorKit() = default;
