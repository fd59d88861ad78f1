#pragma once
// A material and one ellipsoid: the generic primitive of a human segment, and the base of the
// generic human geometry kit.
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class GeometryKit : public SoBaseKit {
    SO_KIT_HEADER(GeometryKit);
    SO_KIT_CATALOG_ENTRY_HEADER(geomMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(geomMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(geomGeometry);

public:
    static void initClass();
    GeometryKit();

protected:
    ~GeometryKit() override;
};
