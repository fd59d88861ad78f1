// CLASS ContactPlanesKit
// -->"this"
// -->   "cpkDrawSwitch"        (follows "contactsSwitch")
// -->      "cpkContactList"    (list of ContactPlaneGeometryKit)
#include "kits/vehicle/ContactPlanesKit.h"

#include "foundation/DebugLog.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/vehicle/ContactPlaneGeometryKit.h"
#include "model/records/VeContact.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoSwitch.h>

#include <string>

SO_KIT_SOURCE(ContactPlanesKit);

void ContactPlanesKit::initClass()
{
    SO_KIT_INIT_CLASS(ContactPlanesKit, SoBaseKit, "BaseKit");
}

ContactPlanesKit::ContactPlanesKit()
{
    SO_KIT_CONSTRUCTOR(ContactPlanesKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(cpkDrawSwitch, SoSwitch, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(cpkContactList, SoNodeKitListPart, FALSE, cpkDrawSwitch, "", FALSE);
    SO_KIT_INIT_INSTANCE();

    // Ties the switch's whichChild to the global field, so one field shows or hides the planes of
    // each kit connected to it.
    connectToGlobalSwitch(static_cast<SoSwitch*>(getAnyPart("cpkDrawSwitch", TRUE))->whichChild, "contactsSwitch");
    auto* list = static_cast<SoNodeKitListPart*>(getAnyPart("cpkContactList", TRUE));
    // From this call on the list takes children of this type only, so setContactSurfaces must add
    // ContactPlaneGeometryKit nodes.
    list->addChildType(ContactPlaneGeometryKit::getClassTypeId());
}

ContactPlanesKit::~ContactPlanesKit() = default;

int ContactPlanesKit::planeCount()
{
    return static_cast<SoNodeKitListPart*>(getAnyPart("cpkContactList", TRUE))->getNumChildren();
}

void ContactPlanesKit::setContactSurfaces(const VeContactSurfaces& record)
{
    auto* list = static_cast<SoNodeKitListPart*>(getAnyPart("cpkContactList", TRUE));
    // Runs from the last child down, so a removal never shifts an index still to be visited.
    for (int i = list->getNumChildren() - 1; i >= 0; --i)
        list->removeChild(i);
    int count = record.count;
    // The clamp must come before the loop, which indexes the record's fixed array: a count of 30
    // is logged and cut to 25.
    if (count > VeContactSurfaces::kCapacity) {
        logDebugLine("ContactPlanesKit: " + std::to_string(count) + " contact surfaces given, " +
                     std::to_string(VeContactSurfaces::kCapacity) + " drawn");
        count = VeContactSurfaces::kCapacity;
    }
    for (int i = 0; i < count; ++i) {
        // The record gives three corners and PlaneKit derives the fourth: (0,0,0), (2,0,0),
        // (2,1,0) lead to (0,1,0).
        const float(*c)[3] = record.surfaces[i].corners;
        const SbVec3f corners[3] = {SbVec3f(c[0]), SbVec3f(c[1]), SbVec3f(c[2])};
        auto* plane = new ContactPlaneGeometryKit;
        plane->setCorners(corners);
        // The list's reference is the plane's first, so its removal in a later call frees the
        // plane unless something else holds it.
        list->addChild(plane);
    }
}
