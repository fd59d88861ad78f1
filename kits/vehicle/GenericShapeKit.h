#pragma once
// A transform, a material and one geometry node (a cube by default) in a separator.
#include <Inventor/nodekits/SoBaseKit.h>

class GenericShapeKit : public SoBaseKit {
    SO_KIT_HEADER(GenericShapeKit);
    SO_KIT_CATALOG_ENTRY_HEADER(gskMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(gskTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(gskMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(gskGeomSep);
    SO_KIT_CATALOG_ENTRY_HEADER(gskGeometry);

public:
    static void initClass();
    GenericShapeKit();

protected:
    ~GenericShapeKit() override;
};
