// CLASS PickableSphereKit: the catalogue of PickableShapeKit, with a sphere of radius 0.5 as the
// shape of "poObject".
#include "kits/scene/PickableSphereKit.h"

#include "kits/runtime/GlobalFieldLinks.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoSphere.h>

SO_KIT_SOURCE(PickableSphereKit);

void PickableSphereKit::initClass()
{
    SO_KIT_INIT_CLASS(PickableSphereKit, PickableShapeKit, "PickableShapeKit");
}

PickableSphereKit::PickableSphereKit()
{
    SO_KIT_CONSTRUCTOR(PickableSphereKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_INIT_INSTANCE();

    setPickMode(0);
    connectPickSwitch(globalIntField("pickSphereSwitch"));
    connectDrawSwitch(globalIntField("drawSphereSwitch"));
    auto* sphere = new SoSphere;
    sphere->radius = 0.5f;
    static_cast<SoShapeKit*>(getAnyPart("poObject", TRUE))->setPart("shape", sphere);
}

PickableSphereKit::~PickableSphereKit() = default;

void PickableSphereKit::setRadius(float radius)
{
    SoNode* shape = getAnyPart("poObject.shape", TRUE);
    if (shape && shape->isOfType(SoSphere::getClassTypeId()))
        static_cast<SoSphere*>(shape)->radius = radius;
}

float PickableSphereKit::getRadius()
{
    SoNode* shape = getAnyPart("poObject.shape", TRUE);
    return shape && shape->isOfType(SoSphere::getClassTypeId()) ? static_cast<SoSphere*>(shape)->radius.getValue()
                                                                 : 0.0f;
}

void PickableSphereKit::setNodeName(const char* name)
{
    setName(name ? name : "");
}
