// CLASS BrakePedalKit: the catalogue of PickableObjectKit with "poObject" a separator holding the
// icon scene below; named "brake".
#include "kits/vehicle/BrakePedalKit.h"

#include "foundation/MessageBox.h"
#include "kits/vehicle/EquipmentIcon.h"

SO_KIT_SOURCE(BrakePedalKit);

const char* const BrakePedalKit::kScene =
    "#Inventor V2.0 ascii\n"
    "Separator {\n"
    "  Transform { translation 0 0 13 }\n"
    "  RotationXYZ { axis Z angle -1.57 }\n"
    "  Separator {\n"
    "    Translation { translation 0 1 0 } Cylinder { radius 4.5 height 2 }\n"
    "    Translation { translation 0 5 0 } Cylinder { radius 1.5 height 8 }\n"
    "  }\n"
    "  Separator {\n"
    "    Translation { translation 0 -4 0 } RotationXYZ { axis X angle -0.8 }\n"
    "    Translation { translation 0 -6 -1 } Cube { width 6 height 2.5 depth 0.75 }\n"
    "    Translation { translation 0 6 1 } Cube { width 1 height 12 depth 1 }\n"
    "  }\n"
    "}\n";

void BrakePedalKit::initClass()
{
    SO_KIT_INIT_CLASS(BrakePedalKit, PickableObjectKit, "PickableObjectKit");
}

BrakePedalKit::BrakePedalKit()
{
    SO_KIT_CONSTRUCTOR(BrakePedalKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_CHANGE_ENTRY_TYPE(poObject, SoSeparator, SoSeparator);
    SO_KIT_INIT_INSTANCE();

    if (!installEquipmentIcon(this, {kScene, "drawSphereSwitch", false, "brake"}))
        showMessage("cannot read brake geometry");
}

BrakePedalKit::~BrakePedalKit() = default;
