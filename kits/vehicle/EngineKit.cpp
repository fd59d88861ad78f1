// CLASS EngineKit: the catalogue of PickableObjectKit with "poObject" a separator holding the
// icon scene below; named "engine".
#include "kits/vehicle/EngineKit.h"

#include "kits/vehicle/EquipmentIcon.h"

#include <cstdio>

SO_KIT_SOURCE(EngineKit);

const char* const EngineKit::kScene =
    "#Inventor V2.0 ascii\n"
    "DEF up Separator {\n"
    "  DEF up Separator { RotationXYZ { axis Z angle 1.57 } Cylinder { radius 6 height 24 } }\n"
    "  Translation { translation 0 0 -10 }\n"
    "  Cube { width 24 height 5 depth 8 }\n"
    "  Translation { translation 6 0 -6 }\n"
    "  DEF up Separator { RotationXYZ { axis X angle 1.57 } Cylinder { radius 6 height 2 } }\n"
    "}\n";

void EngineKit::initClass()
{
    SO_KIT_INIT_CLASS(EngineKit, PickableObjectKit, "PickableObjectKit");
}

EngineKit::EngineKit()
{
    SO_KIT_CONSTRUCTOR(EngineKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_CHANGE_ENTRY_TYPE(poObject, SoSeparator, SoSeparator);
    SO_KIT_INIT_INSTANCE();

    if (!installEquipmentIcon(this, {kScene, "drawSphereSwitch", false, "engine"}))
        std::fputs("EngineKit: cannot read the built-in icon scene\n", stderr);
}

EngineKit::~EngineKit() = default;
