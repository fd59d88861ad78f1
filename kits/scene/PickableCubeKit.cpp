// CLASS PickableCubeKit: the catalogue of PickableShapeKit.
#include "kits/scene/PickableCubeKit.h"

SO_KIT_SOURCE(PickableCubeKit);

void PickableCubeKit::initClass()
{
    SO_KIT_INIT_CLASS(PickableCubeKit, PickableShapeKit, "PickableShapeKit");
}

PickableCubeKit::PickableCubeKit()
{
    SO_KIT_CONSTRUCTOR(PickableCubeKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_INIT_INSTANCE();
    setPickMode(0);
    setMainSwitch(0);
    setSearchingChildren(TRUE);
}

PickableCubeKit::~PickableCubeKit() = default;
