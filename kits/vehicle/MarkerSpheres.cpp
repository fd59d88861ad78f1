/*
 * Reads and changes marker sphere kits through their named parts, so that the vehicle kits need no
 * header of the sphere's class. The shape and transform helpers check the node's type before
 * casting; the setters then do nothing, and the getters return zero, when the kit or the expected
 * part is absent.
 */
#include "kits/vehicle/MarkerSpheres.h"

#include "kits/display/KitParts.h"

#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>

namespace {
SoSphere* sphereOf(SoBaseKit* kit)
{
    SoNode* shape = kit ? anyPartOf(kit, "poObject.shape", true) : nullptr;
    return shape && shape->isOfType(SoSphere::getClassTypeId()) ? static_cast<SoSphere*>(shape) : nullptr;
}

SoTransform* transformOf(SoBaseKit* kit)
{
    SoNode* transform = kit ? anyPartOf(kit, "poObject.transform", true) : nullptr;
    return transform && transform->isOfType(SoTransform::getClassTypeId()) ? static_cast<SoTransform*>(transform)
                                                                             : nullptr;
}
}  // namespace

SoBaseKit* asMarkerSphere(SoNode* node)
{
    // The type is looked up by name once, on the first call, and that result is kept. The sphere
    // class must therefore be registered before anything calls this; until a type is known, no
    // node counts as a marker.
    static const SoType type = SoType::fromName("PickableSphereKit");
    return node && type != SoType::badType() && node->isOfType(type) ? static_cast<SoBaseKit*>(node) : nullptr;
}

void setMarkerRadius(SoBaseKit* sphere, float radius)
{
    if (SoSphere* s = sphereOf(sphere))
        s->radius = radius;
}

float markerRadius(SoBaseKit* sphere)
{
    SoSphere* s = sphereOf(sphere);
    // A result of 0 can also mean that there is no sphere.
    return s ? s->radius.getValue() : 0.0f;
}

void setMarkerPosition(SoBaseKit* sphere, float x, float y, float z)
{
    if (SoTransform* t = transformOf(sphere))
        t->translation.setValue(x, y, z);
}

SbVec3f markerPosition(SoBaseKit* sphere)
{
    SoTransform* t = transformOf(sphere);
    return t ? t->translation.getValue() : SbVec3f(0, 0, 0);
}

void setMarkerMaterial(SoBaseKit* sphere, const SoMaterial* material)
{
    if (sphere && material)
        setAnyPartOf(sphere, "poObject.material", material->copy());
}

void showMarker(SoBaseKit* sphere)
{
    auto* show = sphere ? anyPartOf<SoSwitch>(sphere, "poMainSwitch") : nullptr;
    if (!show)
        return;
    // Disconnecting comes first: while connected, the field would take the global value again at
    // its next change.
    show->whichChild.disconnect();
    show->whichChild = 0;
}
