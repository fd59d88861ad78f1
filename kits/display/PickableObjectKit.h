#pragma once
// The small base kit of marker-like objects that sit on a vehicle (equipment icons): an object
// under a show/hide switch and a pick-style switch, with its own transform and material. Both
// switches follow the global fields "drawSphereSwitch" and "pickSphereSwitch".
#include <Inventor/nodekits/SoBaseKit.h>

class SoField;

class PickableObjectKit : public SoBaseKit {
    SO_KIT_HEADER(PickableObjectKit);
    SO_KIT_CATALOG_ENTRY_HEADER(poMainSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(poMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(poPickCB);
    SO_KIT_CATALOG_ENTRY_HEADER(poPickSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(poUnPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(poPickStyle);
    SO_KIT_CATALOG_ENTRY_HEADER(poTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(poMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(poObject);

public:
    static void initClass();
    PickableObjectKit();

    // whichChild of "poMainSwitch" from the field (an earlier connection dropped); works on
    // every kit that has such a part.
    static void connectDrawSwitch(SoBaseKit* kit, SoField* field);
    // whichChild of "poPickSwitch" from the field (an earlier connection dropped).
    static void connectPickSwitch(SoBaseKit* kit, SoField* field);
    void connectDrawSwitch(SoField* field) { connectDrawSwitch(this, field); }
    void connectPickSwitch(SoField* field) { connectPickSwitch(this, field); }

    // Translation of "poTransform".
    void setPosition(float x, float y, float z);

protected:
    ~PickableObjectKit() override;
};
