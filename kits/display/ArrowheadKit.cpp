// CLASS ArrowheadKit
// -->"this"
// -->   "ahkMainSep"
// -->      "ahkChildList"
// -->         "ahkTransform"
// -->         "ahkCone"   (bottom radius 1, height 2 along y: sized by the transform)
#include "kits/display/ArrowheadKit.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/SbRotation.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

SO_KIT_SOURCE(ArrowheadKit);

void ArrowheadKit::initClass()
{
    SO_KIT_INIT_CLASS(ArrowheadKit, SoBaseKit, "BaseKit");
}

ArrowheadKit::ArrowheadKit()
{
    SO_KIT_CONSTRUCTOR(ArrowheadKit);
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(ahkMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(ahkChildList, SoSeparator, FALSE, ahkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(ahkTransform, SoTransform, FALSE, ahkChildList, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(ahkCone, SoCone, FALSE, ahkChildList, "", FALSE);
    SO_KIT_INIT_INSTANCE();
    updateTransform();
}

ArrowheadKit::~ArrowheadKit() = default;

void ArrowheadKit::setDiameter(float diameter)
{
    diameter_ = diameter;
    updateTransform();
}

void ArrowheadKit::setHeight(float height)
{
    height_ = height < 0.01f ? 0.01f : height;
    updateTransform();
}

void ArrowheadKit::setTipAndDirection(const SbVec3f& tip, const SbVec3f& direction)
{
    tip_ = tip;
    SbVec3f unit = direction;
    direction_ = unit.normalize() > 0 ? unit : SbVec3f(1, 0, 0);
    updateTransform();
}

void ArrowheadKit::updateTransform()
{
    // The default cone stands on its base centre at y = -1 with its apex at +1: turned onto the
    // direction and moved so that the apex lands on the tip.
    const SbRotation turn(SbVec3f(0, 1, 0), direction_);
    SbMatrix m;
    m.setTransform(tip_ - direction_ * (height_ * 0.5f), turn,
                   SbVec3f(diameter_ * 0.5f, height_ * 0.5f, diameter_ * 0.5f));
    static_cast<SoTransform*>(getAnyPart("ahkTransform", TRUE))->setMatrix(m);
}
