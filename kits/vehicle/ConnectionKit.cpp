// CLASS ConnectionKit: the catalogue of PickableObjectKit with "poObject" a separator holding the
// icon scene below; named "connection".
#include "kits/vehicle/ConnectionKit.h"

#include "kits/vehicle/EquipmentIcon.h"

#include <cstdio>

SO_KIT_SOURCE(ConnectionKit);

const char* const ConnectionKit::kScene =
    "#Inventor V2.0 ascii\n"
    "Separator {\n"
    "  Material { diffuseColor 1 1 0 specularColor 1 1 1 emissiveColor 0 0 0 shininess 0.8 transparency 0 }\n"
    "  Transform { scaleFactor 1 0.7 0.7 }\n"
    "  Sphere { radius 4 }\n"
    "}\n";

void ConnectionKit::initClass()
{
    SO_KIT_INIT_CLASS(ConnectionKit, PickableObjectKit, "PickableObjectKit");
}

ConnectionKit::ConnectionKit()
{
    SO_KIT_CONSTRUCTOR(ConnectionKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_CHANGE_ENTRY_TYPE(poObject, SoSeparator, SoSeparator);
    SO_KIT_INIT_INSTANCE();

    if (!installEquipmentIcon(this, {kScene, "connectionsSwitch", true, "connection"}))
        std::fputs("cannot read connection geometry\n", stderr);
}

ConnectionKit::~ConnectionKit() = default;
