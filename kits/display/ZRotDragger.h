#pragma once
// A dragger that edits one rotation: rotation about z (the yaw or heading handle). It wraps the scene graph's
// SoRotateDiscDragger as its child and turns the child's motion into `rotation`; setting
// `rotation` (or driving it through a connection) turns the handle to match. A turn in the
// negative sense is stored about the positive z axis with a negative angle. The default
// handle is a yellow ring; "ZRotDragger.iv" in the folder SO_DRAGGER_DIR names replaces it.
#include "kits/display/RotationDraggerCore.h"

#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/nodekits/SoSubKit.h>

class ZRotDragger : public AxisRotationDragger {
    typedef AxisRotationDragger inherited;
    SO_KIT_HEADER(ZRotDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(translateToCenter);
    SO_KIT_CATALOG_ENTRY_HEADER(surroundScale);
    SO_KIT_CATALOG_ENTRY_HEADER(antiSquishWrapper);
    SO_KIT_CATALOG_ENTRY_HEADER(antiSquish);
    SO_KIT_CATALOG_ENTRY_HEADER(ZRotatorSep);
    SO_KIT_CATALOG_ENTRY_HEADER(ZRotatorRot);
    SO_KIT_CATALOG_ENTRY_HEADER(ZRotator);

public:
    static void initClass();
    ZRotDragger();

    // The handle's size: ring radius s (the ring's inner edge at 0.9 s).
    void setDraggerSize(float size);
    // 0 keeps the handle's proportions whatever the transforms above it; off lets it scale with them.
    void setAntiSquishShown(bool on);

protected:
    ~ZRotDragger() override;
};
