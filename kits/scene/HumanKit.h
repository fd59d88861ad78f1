#pragma once
// The 3-D figure of one human: 15 segment kits in a kinematic tree, built from the human's
// records and its shared joint translations, with a material over the whole figure.
#include "kits/scene/HumanKitSource.h"

#include <Inventor/SbColor.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

#include <memory>

class HumanHierarchyKit;
class SoNode;
struct CaHuOutputTrackNode;
struct HumanAnimationKeys;

class HumanKit : public SoBaseKit {
    SO_KIT_HEADER(HumanKit);
    SO_KIT_CATALOG_ENTRY_HEADER(humVisibilitySwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(humMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(humMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(humHumanHierarchy);

public:
    static void initClass();
    // For the type system only: a figure without a human and without segments.
    HumanKit();
    explicit HumanKit(const HumanKitSource* human);

    // Segment kit n (0..14), null otherwise.
    HumanHierarchyKit* getHierarchyKitById(int n) const;
    void setTranslation(float x, float y, float z);
    void setRotation(float roll, float pitch, float yaw);
    void setSegmentRotation(int segment, float roll, float pitch, float yaw);
    void setSegmentColor(int segment, const SbColor& color);
    SbColor getSegmentColor(int segment) const;
    // Standing posture for a pedestrian, seated posture for an occupant.
    void applyJointAngles(bool pedestrian);
    // Colours and contact ellipsoids of the 15 segments from the human's segment records.
    void updateSegments();
    // Visible only while the global field "showTargets" is on.
    void connectShowTargets();

    const HumanKitSource* human() const { return human_; }

    // The figure's animation follows the global "time" (the scene root kit connects its humans).
    void connectTime();
    // Animation keys: one per output step, in step order, from the step's segment kinematics.
    void clearAnimation();
    void appendAnimationKey(float time, const CaHuOutputTrackNode& step);
    const HumanAnimationKeys& animationKeys() const;

protected:
    ~HumanKit() override;

private:
    void buildHierarchy();

    const HumanKitSource* human_ = nullptr;
    HumanHierarchyKit* segmentKits_[kHumanSegmentCount] = {};
    std::unique_ptr<HumanAnimationKeys> animation_;
};
