// CLASS PipeKit
// -->"this"
// -->   "pkMainSep"
// -->      "pkChildList"
// -->         "pkTransform"
// -->         "pkCylinder"   (radius 1, height 2 along y: sized by the transform)
#include "kits/display/PipeKit.h"

#include <Inventor/SbMatrix.h>
#include <Inventor/SbRotation.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

SO_KIT_SOURCE(PipeKit);

void PipeKit::initClass()
{
    SO_KIT_INIT_CLASS(PipeKit, SoBaseKit, "BaseKit");
}

PipeKit::PipeKit()
{
    SO_KIT_CONSTRUCTOR(PipeKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(pkMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pkChildList, SoSeparator, FALSE, pkMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(pkTransform, SoTransform, FALSE, pkChildList, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(pkCylinder, SoCylinder, FALSE, pkChildList, "", FALSE);
    SO_KIT_INIT_INSTANCE();
    updateTransform();
}

PipeKit::~PipeKit() = default;

void PipeKit::setDiameter(float diameter)
{
    diameter_ = diameter;
    updateTransform();
}

void PipeKit::setEnds(const SbVec3f& start, const SbVec3f& end)
{
    start_ = start;
    end_ = end;
    updateTransform();
}

void PipeKit::updateTransform()
{
    const SbVec3f axis = end_ - start_;
    float length = axis.length();
    if (length < 0.01f)
        length = 0.01f;
    // Coinciding ends keep the cylinder upright rather than turning it by a NaN.
    const SbRotation turn = axis.length() > 0 ? SbRotation(SbVec3f(0, 1, 0), axis) : SbRotation::identity();
    SbMatrix m;
    m.setTransform((start_ + end_) * 0.5f, turn, SbVec3f(diameter_ * 0.5f, length * 0.5f, diameter_ * 0.5f));
    static_cast<SoTransform*>(getAnyPart("pkTransform", TRUE))->setMatrix(m);
}
