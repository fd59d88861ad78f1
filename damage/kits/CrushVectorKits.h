#pragma once
// The damage profile of an impulse as arrows. CDCKit: along a reference line of measuring
// points, a free-space arrow from the line to the undamaged surface and a crush arrow on to the
// crushed surface at each point, and a line joining the first and last points. PDOFKit: a sphere
// at the impulse centre and an arrow along the principal direction of force whose tip touches it.
#include <Inventor/SbColor.h>
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>

#include <vector>

class CDCKit : public SoBaseKit {
    SO_KIT_HEADER(CDCKit);
    SO_KIT_CATALOG_ENTRY_HEADER(cdckMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(cdckChildList);
    SO_KIT_CATALOG_ENTRY_HEADER(cdckFreeShafts);
    SO_KIT_CATALOG_ENTRY_HEADER(cdckFreeArrows);
    SO_KIT_CATALOG_ENTRY_HEADER(cdckCrushShafts);
    SO_KIT_CATALOG_ENTRY_HEADER(cdckCrushArrows);
    SO_KIT_CATALOG_ENTRY_HEADER(cdckInside);
    SO_KIT_CATALOG_ENTRY_HEADER(cdckOutside);

public:
    static constexpr float kFreeShaft = 0.7f;
    static constexpr float kCrushShaft = 0.4f;
    static constexpr float kHead = 1.5f;

    static void initClass();
    CDCKit();

    // The colour of the crush arrows (shafts and heads) of the next setProfile; (0, 0, 0.99)
    // until set. The free-space arrows and the line stay black.
    void setCrushColour(const SbColor& colour) { crushColour_ = colour; }
    const SbColor& crushColour() const { return crushColour_; }
    // The direction is taken as given (a unit axis of the damaged side). At least one point.
    void setProfile(const SbVec3f& start, const SbVec3f& step, const SbVec3f& direction, int count,
                    const float* crushDepths, const float* freeSpaces);
    void clearProfile();
    SbVec3f referencePoint(int i) const { return start_ + step_ * float(i); }
    SbVec3f surfacePoint(int i) const;
    SbVec3f crushedPoint(int i) const;
    int count() const { return int(crush_.size()); }

protected:
    ~CDCKit() override;

private:
    SbVec3f start_, step_, direction_;
    SbColor crushColour_ {0, 0, 0.99f};
    std::vector<float> crush_;
    std::vector<float> free_;
};

class PDOFKit : public SoBaseKit {
    SO_KIT_HEADER(PDOFKit);
    SO_KIT_CATALOG_ENTRY_HEADER(pdofkMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(pdofkChildList);
    SO_KIT_CATALOG_ENTRY_HEADER(pdofkMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(pdofkArrowShaft);
    SO_KIT_CATALOG_ENTRY_HEADER(pdofkArrowhead);
    SO_KIT_CATALOG_ENTRY_HEADER(pdofkSphere);

public:
    static void initClass();
    PDOFKit();

    // The colour of the arrow and the sphere at the next rebuild: diffuse that colour, ambient
    // half of it ((0.99, 0, 0) and (0.5, 0.2, 0.2) until set).
    void setColour(const SbColor& colour);
    // The impulse centre and the force's (azimuth, zenith) in radians.
    void setForce(const SbVec3f& centre, const float angles[2]);
    void rebuild();
    // The unit direction of the force the arrow shows.
    SbVec3f direction() const;

    float sphereRadius = 2.0f;
    float shaftLength = 36.0f;
    float shaftRadius = 2.0f;
    float headHeight = 8.0f;
    float headRadius = 4.0f;

protected:
    ~PDOFKit() override;

private:
    SbVec3f centre_ {0, 0, 0};
    SbColor ambient_ {0.5f, 0.2f, 0.2f};
    SbColor diffuse_ {0.99f, 0.0f, 0.0f};
    float azimuth_ = 0.0f;
    float zenith_ = 0.0f;
};
