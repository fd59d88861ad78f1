#pragma once
// The drawing of one joint of the human figure. Shown while the global field
// "drawHumanJointSwitch" is 0 (when the application has created it).
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class HumanJointKit : public SoBaseKit {
    SO_KIT_HEADER(HumanJointKit);
    SO_KIT_CATALOG_ENTRY_HEADER(jointMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(jointDrawSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(jointDrawSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(jointMaterial);

public:
    static void initClass();
    HumanJointKit();

protected:
    ~HumanJointKit() override;
};
