// CLASS AirbagIconKit: the catalogue of PickableObjectKit with "poObject" a separator holding a
// sphere (driver) or a cylinder (passenger); named "airbagIcon".
#include "kits/vehicle/AirbagIconKit.h"

#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/display/KitParts.h"

#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>

// Builds a pickable icon whose separator holds one shape, and lets callers size that shape. The
// constructor picks the shape from its flag; after that the setters go by the type of the node
// found through bag(), so they also work on a shape that came from a file. The flag driver_ is not
// a field, so reading and copying each have to bring it back in line with the scene.
SO_KIT_SOURCE(AirbagIconKit);

void AirbagIconKit::initClass()
{
    SO_KIT_INIT_CLASS(AirbagIconKit, PickableObjectKit, "PickableObjectKit");
}

AirbagIconKit::AirbagIconKit() : AirbagIconKit(true) {}

AirbagIconKit::AirbagIconKit(bool isDriver) : driver_(isDriver)
{
    SO_KIT_CONSTRUCTOR(AirbagIconKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    // The entry type has to change between the constructor macro and the instance macro, because
    // the latter builds the parts from the finished catalogue.
    SO_KIT_CHANGE_ENTRY_TYPE(poObject, SoSeparator, SoSeparator);
    SO_KIT_INIT_INSTANCE();

    auto* object = anyPartOf<SoSeparator>(this, "poObject");
    if (driver_)
        object->addChild(new SoSphere);
    else
        object->addChild(new SoCylinder);
    connectDrawSwitch(globalIntField("drawSphereSwitch"));
    anyPartOf<SoMaterial>(this, "poMaterial")->diffuseColor.setValue(0, 1, 0);
    setName("airbagIcon");
}

AirbagIconKit::~AirbagIconKit() = default;

SbBool AirbagIconKit::readInstance(SoInput* in, unsigned short flags)
{
    const SbBool ok = PickableObjectKit::readInstance(in, flags);
    // The form is the shape the file's icon holds.
    SoNode* shape = bag();
    // Only a cylinder as first child makes the passenger form; a sphere, another shape or an empty
    // separator counts as driver.
    driver_ = !(shape && shape->isOfType(SoCylinder::getClassTypeId()));
    return ok;
}

void AirbagIconKit::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
    PickableObjectKit::copyContents(from, copyConnections);
    driver_ = static_cast<const AirbagIconKit*>(from)->driver_;
}

SoNode* AirbagIconKit::bag()
{
    auto* object = anyPartOf<SoSeparator>(this, "poObject");
    // Later children are ignored, and an empty separator gives null, which callers must test for.
    return object->getNumChildren() > 0 ? object->getChild(0) : nullptr;
}

void AirbagIconKit::setRadius(float radius)
{
    SoNode* shape = bag();
    if (shape && shape->isOfType(SoSphere::getClassTypeId()))
        static_cast<SoSphere*>(shape)->radius = radius;
    else if (shape && shape->isOfType(SoCylinder::getClassTypeId()))
        static_cast<SoCylinder*>(shape)->radius = radius;
}

void AirbagIconKit::setLength(float length)
{
    SoNode* shape = bag();
    if (!driver_ && shape && shape->isOfType(SoCylinder::getClassTypeId()))
        static_cast<SoCylinder*>(shape)->height = length;
}
