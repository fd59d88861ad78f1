// CLASS PickableCylinderKit: the catalogue of PickableShapeKit.
#include "kits/scene/PickableCylinderKit.h"

SO_KIT_SOURCE(PickableCylinderKit);

void PickableCylinderKit::initClass()
{
    SO_KIT_INIT_CLASS(PickableCylinderKit, PickableShapeKit, "PickableShapeKit");
}

PickableCylinderKit::PickableCylinderKit()
{
    SO_KIT_CONSTRUCTOR(PickableCylinderKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_INIT_INSTANCE();
    setPickMode(0);
    setMainSwitch(0);
    setSearchingChildren(TRUE);
}

PickableCylinderKit::~PickableCylinderKit() = default;
