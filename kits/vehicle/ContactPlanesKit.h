#pragma once
// The contact surfaces of a vehicle (its VeContactSurfaces record, as the calculation methods
// get it): one ContactPlaneGeometryKit per surface, under a switch that follows the global field
// "contactsSwitch".
#include <Inventor/nodekits/SoBaseKit.h>

struct VeContactSurfaces;

class ContactPlanesKit : public SoBaseKit {
    SO_KIT_HEADER(ContactPlanesKit);
    SO_KIT_CATALOG_ENTRY_HEADER(cpkDrawSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(cpkContactList);

public:
    static void initClass();
    ContactPlanesKit();

    // Replaces the planes by one per surface of the record. A count above the record's 25
    // slots is clamped to 25 (and said in the debug log); a count of 0 or less leaves none.
    void setContactSurfaces(const VeContactSurfaces& record);
    int planeCount();

protected:
    ~ContactPlanesKit() override;
};
