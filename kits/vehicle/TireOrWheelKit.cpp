// CLASS TireOrWheelKit
// -->"this"
// -->   "towMainSep"
// -->      "towMaterial"
// -->      "towTexture"
// -->      "towOneOrTwoSwitch"       (child 0 one wheel, child 1 two wheels)
// -->         "towOneSeparator"
// -->            "towOneTransform"
// -->            "towOneCylinder"
// -->         "towTowSeparator"
// -->            "towTwoTransformA"  (0, -s/2, 0)
// -->            "towTwoCylinderA"
// -->            "towTwoTransformB"  (0, s, 0) on top of A: cylinder B at +s/2
// -->            "towTwoCylinderB"
#include "kits/vehicle/TireOrWheelKit.h"

#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstdio>
#include <initializer_list>

SO_KIT_SOURCE(TireOrWheelKit);

void TireOrWheelKit::initClass()
{
    SO_KIT_INIT_CLASS(TireOrWheelKit, SoBaseKit, "BaseKit");
}

TireOrWheelKit::TireOrWheelKit() : TireOrWheelKit(1) {}

TireOrWheelKit::TireOrWheelKit(int wheels)
{
    SO_KIT_CONSTRUCTOR(TireOrWheelKit);
    // Registered by the program before any scene is read: files need no field description.
    isBuiltIn = TRUE;
    SO_KIT_ADD_CATALOG_ENTRY(towMainSep, SoSeparator, FALSE, this, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(towMaterial, SoMaterial, TRUE, towMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(towTexture, SoTexture2, TRUE, towMainSep, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(towOneOrTwoSwitch, SoSwitch, FALSE, towMainSep, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(towOneSeparator, SoSeparator, FALSE, towOneOrTwoSwitch, "", FALSE);
    // The transforms and cylinders of both forms are null by default, so a kit carries only the
    // nodes of the form it uses. The other methods call getAnyPart with TRUE, which builds a
    // missing part when it is first needed.
    SO_KIT_ADD_CATALOG_ENTRY(towOneTransform, SoTransform, TRUE, towOneSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(towOneCylinder, SoCylinder, TRUE, towOneSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(towTowSeparator, SoSeparator, FALSE, towOneOrTwoSwitch, "", FALSE);
    SO_KIT_ADD_CATALOG_ENTRY(towTwoTransformA, SoTransform, TRUE, towTowSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(towTwoCylinderA, SoCylinder, TRUE, towTowSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(towTwoTransformB, SoTransform, TRUE, towTowSeparator, "", TRUE);
    SO_KIT_ADD_CATALOG_ENTRY(towTwoCylinderB, SoCylinder, TRUE, towTowSeparator, "", TRUE);
    SO_KIT_ADD_FIELD(numberOfWheels, (1));
    SO_KIT_INIT_INSTANCE();

    numberOfWheels = wheels;
    auto* sw = static_cast<SoSwitch*>(getAnyPart("towOneOrTwoSwitch", TRUE));
    // Only the chosen form gets its nodes. In the dual form both new transforms are still zero, so
    // the two cylinders coincide until applySpacing runs.
    if (wheels == 1) {
        sw->whichChild = 0;
        setAnyPart("towOneTransform", new SoTransform);
        setAnyPart("towOneCylinder", new SoCylinder);
    } else {
        sw->whichChild = 1;
        setAnyPart("towTwoTransformA", new SoTransform);
        setAnyPart("towTwoTransformB", new SoTransform);
        setAnyPart("towTwoCylinderA", new SoCylinder);
        setAnyPart("towTwoCylinderB", new SoCylinder);
    }
}

TireOrWheelKit::~TireOrWheelKit() = default;

// Parts the file leaves out would otherwise survive from the constructor, such as a single
// cylinder inside a dual kit. The spacing is no field, so it is recovered from the y of transform
// B: a translation of 0 14 0 gives 14. That lookup passes FALSE so that it does not build the
// part; without a transform B the spacing stays as it was.
SbBool TireOrWheelKit::readInstance(SoInput* in, unsigned short flags)
{
    // A kit read from a file is what the file says: the forms the constructor made go first.
    for (const char* part : {"towOneTransform", "towOneCylinder", "towTwoTransformA", "towTwoCylinderA",
                             "towTwoTransformB", "towTwoCylinderB"})
        setAnyPart(part, nullptr);
    const SbBool ok = SoBaseKit::readInstance(in, flags);
    // The spacing is kept in the second transform (0, s, 0).
    if (auto* b = static_cast<SoTransform*>(getAnyPart("towTwoTransformB", FALSE)))
        spacing_ = b->translation.getValue()[1];
    return ok;
}

// The base class copies fields and parts but knows nothing of the plain member spacing_. Without
// the second line, the next setCylinder on a dual copy would apply the copy's own spacing and move
// its wheels.
void TireOrWheelKit::copyContents(const SoFieldContainer* from, SbBool copyConnections)
{
    SoBaseKit::copyContents(from, copyConnections);
    spacing_ = static_cast<const TireOrWheelKit*>(from)->spacing_;
}

void TireOrWheelKit::setNumberOfWheels(int n)
{
    if (n != 1 && n != 2) {
        std::fputs("TireOrWheelKit: Number of wheels must be 1 or 2\n", stderr);
        return;
    }
    // With n limited to 1 and 2, 3 - n is the other count, so this holds only on a real change:
    // for n = 2 the field must be 1, and the switch then goes to child 1. The nodes of the form
    // left behind stay in place and show again, with their old sizes, on switching back.
    if (numberOfWheels.getValue() == 3 - n) {
        numberOfWheels = n;
        static_cast<SoSwitch*>(getAnyPart("towOneOrTwoSwitch", TRUE))->whichChild = n - 1;
    }
}

// The value is kept in single form too, ready for a later change to two wheels.
void TireOrWheelKit::setSpacing(float spacing)
{
    spacing_ = spacing;
    applySpacing();
}

void TireOrWheelKit::applySpacing()
{
    // Both transforms act in the same separator, so B's adds to A's: a spacing of 14 puts A at -7
    // and B at -7 + 14 = 7.
    static_cast<SoTransform*>(getAnyPart("towTwoTransformA", TRUE))->translation.setValue(0, -spacing_ / 2, 0);
    static_cast<SoTransform*>(getAnyPart("towTwoTransformB", TRUE))->translation.setValue(0, spacing_, 0);
}

// A single wheel ignores dualIndex and side. For a dual one the spacing is applied again first, as
// the transforms may not have been built yet. Cylinder B, on the plus side, is chosen when exactly
// one of dualIndex and side is 1: (1, 0) and (0, 1) give B, (1, 1) and (0, 0) give A.
void TireOrWheelKit::setCylinder(int dualIndex, int side, float height, float radius)
{
    const char* target = "towOneCylinder";
    if (numberOfWheels.getValue() != 1) {
        applySpacing();
        // The outer tire (dual index 1) lies on the plus side of a right wheel and the minus
        // side of a left one.
        target = (dualIndex == 1) != (side == 1) ? "towTwoCylinderB" : "towTwoCylinderA";
    }
    auto* cylinder = static_cast<SoCylinder*>(getAnyPart(target, TRUE));
    cylinder->height = height;
    cylinder->radius = radius;
}

void TireOrWheelKit::setMaterial(const SoMaterial* material)
{
    // The kit keeps a copy, so the caller can change or release its own node afterwards; null
    // leaves the present material.
    if (material)
        setAnyPart("towMaterial", material->copy());
}

void TireOrWheelKit::setTexture(const char* fileName)
{
    auto* texture = static_cast<SoTexture2*>(getAnyPart("towTexture", TRUE));
    // A null name is stored as an empty one. The texture node itself is kept, so its other
    // settings outlast a change of file.
    texture->filename = fileName ? fileName : "";
    setAnyPart("towTexture", texture);
}
