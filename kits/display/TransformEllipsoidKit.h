#pragma once
// A material, a transform and one ellipsoid, so that the whole ellipsoid moves as a unit.
// Available to scene files and by name; nothing of ours builds one.
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class TransformEllipsoidKit : public SoBaseKit {
    SO_KIT_HEADER(TransformEllipsoidKit);
    SO_KIT_CATALOG_ENTRY_HEADER(transEllipMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(transEllipMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(transEllipTrans);
    SO_KIT_CATALOG_ENTRY_HEADER(transEllipEllip);

public:
    static void initClass();
    TransformEllipsoidKit();

protected:
    ~TransformEllipsoidKit() override;
};
