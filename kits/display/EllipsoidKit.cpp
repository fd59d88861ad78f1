// CLASS EllipsoidKit
// -->"this"
// -->   "ellipMainSep"
// -->      "ellipTransform"
// -->      "ellipSphere"
//
// part            type          public
// ellipMainSep    SoSeparator   yes
// ellipTransform  SoTransform   yes
// ellipSphere     SoSphere      yes
#include "kits/display/EllipsoidKit.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>

SO_KIT_SOURCE(EllipsoidKit);

void EllipsoidKit::initClass()
{
    SO_KIT_INIT_CLASS(EllipsoidKit, SoBaseKit, "BaseKit");
}

EllipsoidKit::EllipsoidKit()
{
    SO_KIT_CONSTRUCTOR(EllipsoidKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(ellipMainSep, SoSeparator, FALSE, this, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(ellipTransform, SoTransform, FALSE, ellipMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(ellipSphere, SoSphere, FALSE, ellipMainSep, "", TRUE);
    SO_KIT_INIT_INSTANCE();

    static_cast<SoTransform*>(getAnyPart("ellipTransform", TRUE))->scaleFactor.setValue(1.6f, 1.0f, 1.0f);
}

EllipsoidKit::~EllipsoidKit() = default;

void EllipsoidKit::setTransform(const SbVec3f& position, const SbVec3f& radii, const SbVec3f& angles)
{
    auto* transform = static_cast<SoTransform*>(getAnyPart("ellipTransform", TRUE));
    SbMatrix m, t, s, rx, ry, rz;
    t.setTranslate(position);
    s.setScale(radii);
    rx.setRotate(SbRotation(SbVec3f(1, 0, 0), angles[0]));
    ry.setRotate(SbRotation(SbVec3f(0, 1, 0), angles[1]));
    rz.setRotate(SbRotation(SbVec3f(0, 0, 1), angles[2]));
    // Row vectors: M = S Rz Ry Rx T scales first and translates last.
    m = t;
    m.multLeft(rx);
    m.multLeft(ry);
    m.multLeft(rz);
    m.multLeft(s);
    transform->setMatrix(m);
}
