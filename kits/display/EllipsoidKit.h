#pragma once
// A unit sphere under its own transform: an ellipsoid placed, sized and turned by one matrix.
// The contact ellipsoids and the generic body shapes of a human are built from it.
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class EllipsoidKit : public SoBaseKit {
    SO_KIT_HEADER(EllipsoidKit);
    SO_KIT_CATALOG_ENTRY_HEADER(ellipMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(ellipTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(ellipSphere);

public:
    static void initClass();
    // Semi-axes 1.6 along x and 1 along y and z until a transform is given.
    EllipsoidKit();

    // Scales the sphere by the radii, turns it about the fixed z, then y, then x axis by the
    // angles (radians) and moves it to the position.
    void setTransform(const SbVec3f& position, const SbVec3f& radii, const SbVec3f& angles);

    SbBool affectsState() const override { return FALSE; }

protected:
    ~EllipsoidKit() override;
};
