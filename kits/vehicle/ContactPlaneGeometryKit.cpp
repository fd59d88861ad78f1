// CLASS ContactPlaneGeometryKit: the catalogue of GenericShapeKit with "gskGeometry" a PlaneKit.
#include "kits/vehicle/ContactPlaneGeometryKit.h"

#include "kits/vehicle/PlaneKit.h"

SO_KIT_SOURCE(ContactPlaneGeometryKit);

void ContactPlaneGeometryKit::initClass()
{
    SO_KIT_INIT_CLASS(ContactPlaneGeometryKit, GenericShapeKit, "GenericShapeKit");
}

ContactPlaneGeometryKit::ContactPlaneGeometryKit()
{
    SO_KIT_CONSTRUCTOR(ContactPlaneGeometryKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_CHANGE_ENTRY_TYPE(gskGeometry, PlaneKit, PlaneKit);
    SO_KIT_INIT_INSTANCE();
}

ContactPlaneGeometryKit::~ContactPlaneGeometryKit() = default;

void ContactPlaneGeometryKit::setCorners(const SbVec3f p[3])
{
    static_cast<PlaneKit*>(getAnyPart("gskGeometry", TRUE))->setCorners(p);
}
