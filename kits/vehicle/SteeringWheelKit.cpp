// CLASS SteeringWheelKit: the catalogue of PickableObjectKit with "poObject" a separator holding the
// icon scene below; named "steeringWheel".
#include "kits/vehicle/SteeringWheelKit.h"

#include "kits/vehicle/EquipmentIcon.h"

#include <cstdio>

SO_KIT_SOURCE(SteeringWheelKit);

const char* const SteeringWheelKit::kScene =
    "#Inventor V2.0 ascii\n"
    "Separator {\n"
    "  Transform { translation -9 0 26.5 }\n"
    "  Separator {\n"
    "    Transform { translation -14.285714 0 -9.5 }\n"
    "    Transform { rotation 0 1 0 2.55868 scaleFactor 0.3 1 1 }\n"
    "    Sphere { radius 6 }\n"
    "  }\n"
    "  Separator {\n"
    "    Transform { rotation 0 0 1 1.5708 }\n"
    "    Transform { rotation 1 0 0 2.55868 }\n"
    "    Cylinder { radius 1 height 30 }\n"
    "  }\n"
    "}\n";

void SteeringWheelKit::initClass()
{
    SO_KIT_INIT_CLASS(SteeringWheelKit, PickableObjectKit, "PickableObjectKit");
}

SteeringWheelKit::SteeringWheelKit()
{
    SO_KIT_CONSTRUCTOR(SteeringWheelKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_CHANGE_ENTRY_TYPE(poObject, SoSeparator, SoSeparator);
    SO_KIT_INIT_INSTANCE();

    if (!installEquipmentIcon(this, {kScene, "drawSphereSwitch", false, "steeringWheel"}))
        std::fputs("SteeringWheelKit: cannot read the built-in icon scene\n", stderr);
}

SteeringWheelKit::~SteeringWheelKit() = default;
