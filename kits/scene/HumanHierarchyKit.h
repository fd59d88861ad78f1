#pragma once
// One level of the human figure's kinematic tree: the joint carrying a segment, the segment's
// rotations about it, its geometry and the segments hanging from it. The transform chain is the
// catalogue order: parent-side translation, yaw about z, pitch about y, roll about x, the joint
// drawing, own-side translation, the segment at its centre of gravity, the child segments.
//
// A segment is free (its rotations, and on the root its translation, take set values or follow
// its animation engine) or dragged (rotation draggers at the joint, on the root also a
// translation dragger, whose moves reach the position and velocity window through the kits'
// host). Angles are radians.
#include <Inventor/SbColor.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

class HumanHierarchyKit;
class SoDragger;
class SoFieldSensor;
class SoPath;
class SoSelection;
class SoSensor;
class TransformIntervalEngine;

// What addDraggers registers on a selection: the selection whose deselection removes the
// draggers, and the segment kit that carries them (filled in by addDraggers).
struct HumanDraggerSelection {
    SoSelection* selection = nullptr;
    HumanHierarchyKit* segmentKit = nullptr;
};

class HumanHierarchyKit : public SoBaseKit {
    SO_KIT_HEADER(HumanHierarchyKit);
    SO_KIT_CATALOG_ENTRY_HEADER(hhMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(hhTranslator);
    SO_KIT_CATALOG_ENTRY_HEADER(hhCGToJointTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(hhYawRotator);
    SO_KIT_CATALOG_ENTRY_HEADER(hhPitchRotator);
    SO_KIT_CATALOG_ENTRY_HEADER(hhRollRotator);
    SO_KIT_CATALOG_ENTRY_HEADER(hhYawRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(hhPitchRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(hhRollRotation);
    SO_KIT_CATALOG_ENTRY_HEADER(hhJoint);
    SO_KIT_CATALOG_ENTRY_HEADER(hhJointToCGTranslation);
    SO_KIT_CATALOG_ENTRY_HEADER(hhvelocityVector);
    SO_KIT_CATALOG_ENTRY_HEADER(hhPickCallback);
    SO_KIT_CATALOG_ENTRY_HEADER(hhHumanSegment);
    SO_KIT_CATALOG_ENTRY_HEADER(hhChildList);

public:
    static void initClass();
    HumanHierarchyKit();

    // The joint's position in the parent's frame (the root: the figure's position). Moves the
    // translation dragger instead while there is one; the translation follows it.
    void setTranslation(float x, float y, float z);
    void setRotation(float roll, float pitch, float yaw);
    // The three angles as the rotation fields hold them now (set, animated or dragged).
    void getRotation(float& roll, float& pitch, float& yaw);
    // The first diffuse colour of the segment's generic ellipsoid.
    void setSegmentColor(const SbColor& color);
    SbColor getSegmentColor();

    // True when the segment's centre-of-gravity sphere is named "_0".
    bool isRootSegment();

    // The segment's engine, made (and held) when missing, not connected.
    TransformIntervalEngine* animationEngine();
    // The engine, made when missing, with the rotations (and on the root the translation)
    // connected from its outputs.
    TransformIntervalEngine* createAnimationEngine();
    // Connects the rotations (and on the root the translation) from the engine's outputs.
    void connectToEngine(TransformIntervalEngine* engine);

    // Rotation draggers at the joint, on the root also the translation dragger. With a selection
    // record, deselecting on that selection removes them again; the finish callback goes to the
    // translation dragger.
    void addDraggers(HumanDraggerSelection* selection, void (*finish)(void* data, SoDragger* dragger));
    void removeDraggers();
    bool hasDraggers();
    // Deselection callback of addDraggers (user data: the selection record).
    static void deselectionCallback(void* data, SoPath* path);

    SbBool affectsState() const override { return FALSE; }

protected:
    ~HumanHierarchyKit() override;

private:
    TransformIntervalEngine* engine_ = nullptr;
    SoFieldSensor* rollSensor_ = nullptr;
    SoFieldSensor* pitchSensor_ = nullptr;
    SoFieldSensor* yawSensor_ = nullptr;
    SoFieldSensor* translationSensor_ = nullptr;
};

// Field-sensor callback on a pitch rotation of a handle: the angle goes to the position and
// velocity window as pitch.
void pitchRotationSensorCallback(void* data, SoSensor* sensor);
// Field-sensor callback on the root's translation: the new position goes to the window.
void translationSensorCallback(void* data, SoSensor* sensor);
