#pragma once
// A cylinder with its own rotation about the kit's origin; a human joint is drawn as a cross of
// two of them.
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class RotatingCylinderKit : public SoBaseKit {
    SO_KIT_HEADER(RotatingCylinderKit);
    SO_KIT_CATALOG_ENTRY_HEADER(rotCylMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(rotCylRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(rotCylCylinder);

public:
    static void initClass();
    RotatingCylinderKit();

    void setCylinder(float height, float radius);
    // The rotation about the axis by the angle (radians); the cylinder's own axis is local y.
    void setRotation(const SbVec3f& axis, float angle);

protected:
    ~RotatingCylinderKit() override;
};
