#pragma once
// The tire or the rim of one wheel position: one cylinder, or two side by side for a dual wheel,
// with an optional material and texture. The cylinders' axis is the kit's y axis (the axle).
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodekits/SoBaseKit.h>

class SoMaterial;

class TireOrWheelKit : public SoBaseKit {
    SO_KIT_HEADER(TireOrWheelKit);
    SO_KIT_CATALOG_ENTRY_HEADER(towMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(towMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(towTexture);
    SO_KIT_CATALOG_ENTRY_HEADER(towOneOrTwoSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(towOneSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(towOneTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(towOneCylinder);
    SO_KIT_CATALOG_ENTRY_HEADER(towTowSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(towTwoTransformA);
    SO_KIT_CATALOG_ENTRY_HEADER(towTwoCylinderA);
    SO_KIT_CATALOG_ENTRY_HEADER(towTwoTransformB);
    SO_KIT_CATALOG_ENTRY_HEADER(towTwoCylinderB);

public:
    // 1 or 2.
    SoSFInt32 numberOfWheels;

    static void initClass();
    TireOrWheelKit();
    explicit TireOrWheelKit(int wheels);

    // Switches between the one- and two-cylinder forms; other values are refused with a line
    // on the error stream.
    void setNumberOfWheels(int n);
    // Centre distance of the two cylinders of a dual wheel.
    void setSpacing(float spacing);
    // Sizes one cylinder: the single one, or for a dual wheel cylinder B (at +s/2) for dual
    // index 1 on the right side (0) and dual index 0 on the left side (1), else cylinder A.
    // Height is the width along the axle.
    void setCylinder(int dualIndex, int side, float height, float radius);
    // A copy of the material becomes the kit's material.
    void setMaterial(const SoMaterial* material);
    void setTexture(const char* fileName);

    float spacing() const { return spacing_; }

protected:
    ~TireOrWheelKit() override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;

private:
    void applySpacing();
    float spacing_ = 0;
};
