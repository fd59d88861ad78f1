#pragma once
// A cone of a given base diameter and height whose apex sits on a tip point and points along a
// direction (the heads of the damage displays' arrows). The default cone is sized and turned by
// the transform part alone; a shaft drawn behind the head ends at tip - direction x height.
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>

class ArrowheadKit : public SoBaseKit {
    SO_KIT_HEADER(ArrowheadKit);
    SO_KIT_CATALOG_ENTRY_HEADER(ahkMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(ahkChildList);
    SO_KIT_CATALOG_ENTRY_HEADER(ahkTransform);
    SO_KIT_CATALOG_ENTRY_HEADER(ahkCone);

public:
    static void initClass();
    ArrowheadKit();

    void setDiameter(float diameter);
    // Heights below 0.01 become 0.01.
    void setHeight(float height);
    // The direction is kept at unit length (a zero direction points the cone along +x).
    void setTipAndDirection(const SbVec3f& tip, const SbVec3f& direction);
    void updateTransform();

    float diameter() const { return diameter_; }
    float height() const { return height_; }
    const SbVec3f& tip() const { return tip_; }
    const SbVec3f& direction() const { return direction_; }

protected:
    ~ArrowheadKit() override;

private:
    float diameter_ = 1.0f;
    float height_ = 1.0f;
    SbVec3f tip_{0, 0, 0};
    SbVec3f direction_{1, 0, 0};
};
