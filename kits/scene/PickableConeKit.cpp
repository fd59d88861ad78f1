// CLASS PickableConeKit: the catalogue of PickableShapeKit.
#include "kits/scene/PickableConeKit.h"

SO_KIT_SOURCE(PickableConeKit);

void PickableConeKit::initClass()
{
    SO_KIT_INIT_CLASS(PickableConeKit, PickableShapeKit, "PickableShapeKit");
}

PickableConeKit::PickableConeKit()
{
    SO_KIT_CONSTRUCTOR(PickableConeKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_INIT_INSTANCE();
    setPickMode(0);
    setMainSwitch(0);
    setSearchingChildren(TRUE);
}

PickableConeKit::~PickableConeKit() = default;
