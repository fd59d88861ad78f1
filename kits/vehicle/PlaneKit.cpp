// CLASS PlaneKit
// -->"this"
// -->   "planeCoords"
// -->   "planeFaceSet"   (one face through all the points)
#include "kits/vehicle/PlaneKit.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>

SO_KIT_SOURCE(PlaneKit);

void PlaneKit::initClass()
{
    SO_KIT_INIT_CLASS(PlaneKit, SoBaseKit, "BaseKit");
}

PlaneKit::PlaneKit()
{
    SO_KIT_CONSTRUCTOR(PlaneKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(planeCoords, SoCoordinate3, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(planeFaceSet, SoFaceSet, FALSE, this, "", FALSE);
    SO_KIT_INIT_INSTANCE();
}

PlaneKit::~PlaneKit() = default;

SbVec3f PlaneKit::fourthCorner(const SbVec3f p[3])
{
    return p[0] + p[2] - p[1];
}

void PlaneKit::setCorners(const SbVec3f p[3])
{
    auto* coords = static_cast<SoCoordinate3*>(getAnyPart("planeCoords", TRUE));
    const SbVec3f corners[4] = {p[0], p[1], p[2], fourthCorner(p)};
    coords->point.setValues(0, 4, corners);
}
