// CLASS PickableLightKit: the catalogue of PickableShapeKit and
// -->"this"
// -->   "poMainSwitch" ...
// -->   "poLight"      (SoLightKit, null by default; outside the main switch)
#include "kits/scene/PickableLightKit.h"

#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/fields/SoField.h>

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

void PickableLightKit::dropObjectShape()
{
    // A light has no shape. The empty part is not written: a shape kit read back with "shape NULL"
    // fails, and one without it would make its default cube, which readInstance drops again.
    auto* object = static_cast<SoBaseKit*>(getAnyPart("poObject", TRUE));
    object->setPart("shape", nullptr);
    if (SoField* shape = object->getField("shape"))
        shape->setDefault(TRUE);
}

SbBool PickableLightKit::readInstance(SoInput* in, unsigned short flags)
{
    const SbBool ok = inherited::readInstance(in, flags);
    dropObjectShape();
    return ok;
}
