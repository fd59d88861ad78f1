#pragma once
// One level of the human figure's kinematic tree: the joint carrying a segment, the segment's
// rotations about it, its geometry and the segments hanging from it.
#include <Inventor/SbColor.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class HumanHierarchyKit : public SoBaseKit {
    SO_KIT_HEADER(HumanHierarchyKit);
    SO_KIT_CATALOG_ENTRY_HEADER(hhMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(hhCGToJointTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(hhYawRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(hhPitchRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(hhRollRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(hhJoint);
    SO_KIT_CATALOG_ENTRY_HEADER(hhJointToCGTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(hhHumanSegment);
    SO_KIT_CATALOG_ENTRY_HEADER(hhChildList);

public:
    static void initClass();
    HumanHierarchyKit();

    // Position of the segment's joint in the parent's frame (the root: the figure's position).
    void setTranslation(float x, float y, float z);
    // Roll about x, pitch about y, yaw about z of the segment about its joint (radians).
    void setRotation(float roll, float pitch, float yaw);
    void getRotation(float& roll, float& pitch, float& yaw) const;
    void setSegmentColor(const SbColor& color) { color_ = color; }
    const SbColor& getSegmentColor() const { return color_; }

protected:
    ~HumanHierarchyKit() override;

private:
    SbColor color_{0.32f, 0.19f, 0.11f};
    float roll_ = 0, pitch_ = 0, yaw_ = 0;
};
