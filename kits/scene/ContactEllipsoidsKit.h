#pragma once
// The contact ellipsoids of one body segment: up to three translucent grey ellipsoids placed
// from the segment's ellipsoid set. Shown or hidden together by the global field
// "contactsSwitch" when it exists.
#include "model/records/HuRecords.h"

#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class ContactEllipsoidsKit : public SoBaseKit {
    SO_KIT_HEADER(ContactEllipsoidsKit);
    SO_KIT_CATALOG_ENTRY_HEADER(contEllipDrawSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(contEllipMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(contEllipMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(contEllipEllip1);
    SO_KIT_CATALOG_ENTRY_HEADER(contEllipEllip2);
    SO_KIT_CATALOG_ENTRY_HEADER(contEllipEllip3);

public:
    static void initClass();
    ContactEllipsoidsKit();

    // One ellipsoid part per contact in use (created when missing), the parts beyond removed.
    void setContacts(const HuEllipsoidSet& set);

protected:
    ~ContactEllipsoidsKit() override;
};
