#pragma once
// The 3-D figure of one human: 15 segment kits in a kinematic tree, built from the human's
// records and its shared joint translations, with a material over the whole figure. Every figure
// of one human shares the human's 28 joint translation nodes, so a change of the human's joint
// geometry moves them all without a rebuild.
//
// Playback: one TransformIntervalEngine per segment, driven by a time field, turns the segments
// (and moves the root) from the keys of the human's output track. Positioning: rotation and
// translation draggers on single segments report to the position and velocity window.
#include "kits/scene/HumanKitSource.h"

#include <Inventor/SbColor.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class HumanHierarchyKit;
class SoDragger;
class SoNode;
class SoSFFloat;
class TransformIntervalEngine;
struct CaHuOutputTrackNode;

class HumanKit : public SoBaseKit {
    SO_KIT_HEADER(HumanKit);
    SO_KIT_CATALOG_ENTRY_HEADER(humVisibilitySwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(humMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(humMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(humHumanHierarchy);

public:
    static void initClass();
    // A figure without a human: the kit the type system makes when it reads or copies a scene.
    // It takes its segment kits from the tree it is then given (a copy also keeps the human).
    HumanKit();
    explicit HumanKit(const HumanKitSource* human);

    // Segment kit n (0..14, the number of the joint above it), null otherwise.
    HumanHierarchyKit* getHierarchyKitById(int n) const;
    // The index of the segment kit that is the node; 0 when it is none of them.
    int segmentIndexOfKit(const SoNode* node) const;

    // Position and orientation of the whole figure (its root segment).
    void setTranslation(float x, float y, float z);
    void setRotation(float roll, float pitch, float yaw);
    void setSegmentRotation(int segment, float roll, float pitch, float yaw);
    void setSegmentColor(int segment, const SbColor& color);
    SbColor getSegmentColor(int segment) const;
    // Standing posture for a pedestrian, seated posture for an occupant. Resets the root too.
    void applyJointAngles(bool pedestrian);
    // The posture angles (roll, pitch, yaw in radians) of one segment.
    static const float* postureAngles(bool pedestrian, int segment);
    // Colours, generic ellipsoids and contact ellipsoids of the 15 segments from the human's
    // segment records.
    void updateSegments();
    // Visible only while the global field "showTargets" shows it.
    void connectShowTargets();

    const HumanKitSource* human() const { return human_; }

    // ---- Playback
    // connectAnimation with the global field "time" (nothing when it does not exist).
    void connectTime();
    // Makes the missing engines and connects all 15 from the time source and to the segment
    // rotations (the root's also to its translation). Again: the same engines, connections
    // restored (after draggers were removed, for example).
    void connectAnimation(SoSFFloat* time);
    // One key at time t from an output step: the root's position and angles, each joint's
    // angles. Engines are made when missing (not connected until connectAnimation).
    void appendAnimationKey(float time, const CaHuOutputTrackNode& step);
    void setAnimationTimeRange(float start, float minimum, float maximum);
    // Empties the keys of every engine; engines and connections stay.
    void clearAnimation();
    // The engine of segment 0..14; null before it is made.
    TransformIntervalEngine* animationEngine(int segment) const;

    // ---- Positioning by hand
    void addSegmentDraggers(int segment, void (*finish)(void* data, SoDragger* dragger));
    void removeSegmentDraggers(int segment);

    // A figure belongs to one human: copy() gives none.
    SoNode* copy(SbBool copyConnections = FALSE) const override;
    SbBool affectsState() const override { return FALSE; }

protected:
    ~HumanKit() override;
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;

private:
    void buildHierarchy();
    // Finds the segment kits in the tree held by humHumanHierarchy (read or copied figures).
    void adoptHierarchy();
    void releaseSegmentKits();
    TransformIntervalEngine* engineOf(int segment);
    // A diagnostic, once per figure and text.
    void reportOnce(int which, const char* text);

    const HumanKitSource* human_ = nullptr;
    HumanHierarchyKit* segmentKits_[kHumanSegmentCount] = {};
    TransformIntervalEngine* engines_[kHumanSegmentCount] = {};
    unsigned reported_ = 0;
};
