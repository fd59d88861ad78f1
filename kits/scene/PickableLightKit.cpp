// CLASS PickableLightKit: the catalogue of PickableShapeKit and
// -->"this"
// -->   "poMainSwitch" ...
// -->   "poLight"      (SoLightKit, null by default; outside the main switch)
#include "kits/scene/PickableLightKit.h"

#include <Inventor/nodekits/SoLightKit.h>

SO_KIT_SOURCE(PickableLightKit);

void PickableLightKit::initClass()
{
    SO_KIT_INIT_CLASS(PickableLightKit, PickableShapeKit, "PickableShapeKit");
}

PickableLightKit::PickableLightKit()
{
    SO_KIT_CONSTRUCTOR(PickableLightKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(poLight, SoLightKit, TRUE, this, "", TRUE);
    SO_KIT_INIT_INSTANCE();
    setPickMode(0);
    poSurfaceType = EdTypeOther;
    dropObjectShape();
    setMainSwitch(0);
    setSearchingChildren(TRUE);
}

PickableLightKit::~PickableLightKit() = default;

SbBool PickableLightKit::readInstance(SoInput* in, unsigned short flags)
{
    const SbBool ok = inherited::readInstance(in, flags);
    dropObjectShape();
    return ok;
}
