#pragma once
// The drawing of one joint of the human figure: two green cylinders crossed at the joint. Shown
// while the global field "drawHumanJointSwitch" is 0, hidden at -1, in every figure at once.
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class HumanJointKit : public SoBaseKit {
    SO_KIT_HEADER(HumanJointKit);
    SO_KIT_CATALOG_ENTRY_HEADER(jointMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(jointDrawSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(jointDrawSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(jointMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(jointRotCylKit1);
    SO_KIT_CATALOG_ENTRY_HEADER(jointRotCylKit2);

public:
    static void initClass();
    HumanJointKit();

    SbBool affectsState() const override { return FALSE; }

protected:
    ~HumanJointKit() override;
    // A copy follows "drawHumanJointSwitch" too (connections are not copied).
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;
};
