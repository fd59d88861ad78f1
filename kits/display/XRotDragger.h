#pragma once
// A dragger that edits one rotation: rotation about x (the roll handle of a body). It wraps the scene graph's
// SoRotateCylindricalDragger as its child and turns the child's motion into `rotation`; setting
// `rotation` (or driving it through a connection) turns the handle to match. A turn in the
// negative sense is stored about the positive x axis with a negative angle. The default
// handle is a red ring; "XRotDragger.iv" in the folder SO_DRAGGER_DIR names replaces it.
#include "kits/display/RotationDraggerCore.h"

#include <Inventor/draggers/SoDragger.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/nodekits/SoSubKit.h>

class XRotDragger : public AxisRotationDragger {
    typedef AxisRotationDragger inherited;
    SO_KIT_HEADER(XRotDragger);
    SO_KIT_CATALOG_ENTRY_HEADER(translateToCenter);
    SO_KIT_CATALOG_ENTRY_HEADER(surroundScale);
    SO_KIT_CATALOG_ENTRY_HEADER(antiSquish);
    SO_KIT_CATALOG_ENTRY_HEADER(XRotatorSep);
    SO_KIT_CATALOG_ENTRY_HEADER(XRotatorScale);
    SO_KIT_CATALOG_ENTRY_HEADER(XRotatorRot);
    SO_KIT_CATALOG_ENTRY_HEADER(XRotator);

public:
    static void initClass();
    XRotDragger();

    // The handle's size: ring radius s, ring height s / 10.
    void setDraggerSize(float size);

protected:
    ~XRotDragger() override;
};
