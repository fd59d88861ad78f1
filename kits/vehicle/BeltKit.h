#pragma once
// One seat belt of an occupant: two flat four-cornered strips, each joining a point on the
// occupant's body to an anchor of the vehicle. The vehicle ends are fixed in the vehicle frame;
// the occupant ends follow the occupant's human kit while an event is edited (field sensors on
// its hierarchy) and a belt engine keyed from the human output steps during playback.
#include <Inventor/SbVec3f.h>
#include <Inventor/nodekits/SoBaseKit.h>

#include <cstdint>

class BeltEngine;
class SoField;
class SoFieldSensor;
class SoSensor;
class SoTranslation;
struct BeltSegment;
struct VeBeltPart;

// One human output step as a belt key needs it: the time, the kinematic values (root position
// 0-2, root angles about x, y, z 3-5), the joint values (records of 21, the first three the
// rotation angles of the joint carrying segment j + 1) and the belt values (entries of 12 by
// 2 x seat + belt: end 1 at 0-2, end 2 at 6-8, in the attach segment's frame). Counts are value
// counts; a key whose values are missing is dropped.
struct BeltKeyStep {
    float time = 0;
    const float* kinematic = nullptr;
    int kinematicCount = 0;
    const float* joints = nullptr;
    int jointCount = 0;
    const float* belts = nullptr;
    int beltCount = 0;
};

class BeltKit : public SoBaseKit {
    SO_KIT_HEADER(BeltKit);
    SO_KIT_CATALOG_ENTRY_HEADER(bkSwitch);
    SO_KIT_CATALOG_ENTRY_HEADER(bkMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(bkMaterial);
    SO_KIT_CATALOG_ENTRY_HEADER(bkRightBeltSep);
    SO_KIT_CATALOG_ENTRY_HEADER(bkRightCoords);
    SO_KIT_CATALOG_ENTRY_HEADER(bkRightFaceSet);
    SO_KIT_CATALOG_ENTRY_HEADER(bkLeftBeltSep);
    SO_KIT_CATALOG_ENTRY_HEADER(bkLeftCoords);
    SO_KIT_CATALOG_ENTRY_HEADER(bkLeftFaceSet);

public:
    // The body chain of an occupant end: segment ids 0 to N, N at most this.
    static constexpr int kLevels = 5;
    // Width of a strip, along z of the frame a point is given in.
    static constexpr float kWidth = 2.0f;

    static void initClass();
    // A lap belt (the type system's form).
    BeltKit();
    explicit BeltKit(bool isTorso);

    // Binds the belt to the occupant of the seat in the event; false only when nobody of the
    // event sits there. An attach segment outside 0-4 leaves the belt unattached (false).
    bool setBelt(int seat, const BeltSegment& occupantRecord, const VeBeltPart& vehiclePart, int32_t eventId);
    // Both strips with the vehicle ends and the occupant ends at the origin.
    void layStaticGeometry();
    void attachSensors();
    void detachSensors();
    void appendKey(const BeltKeyStep& step);
    void connectToTime(SoField* timeField);
    void setTimeRange(float start, float minimum, float maximum);
    void clearKeys();
    void setVisible(bool visible);

    // Recomputes the occupant ends from the occupant kit's present pose.
    void followPose();

    bool isTorso() const { return torso_; }
    // The belt's kind, for a belt that a belt system read from a file (where the part it sits
    // in says which it is).
    void setTorso(bool isTorso) { torso_ = isTorso; }
    int beltIndex() const { return torso_ ? 0 : 1; }
    int seat() const { return seat_; }
    int32_t eventId() const { return eventId_; }
    int32_t occupantId() const { return occupantId_; }
    int attachSegment() const { return attachSegment_; }
    BeltEngine* engine() const { return engine_; }
    // True while any pose sensor is attached.
    bool followsPose() const;

protected:
    ~BeltKit() override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;

private:
    BeltEngine* makeEngine();
    // The occupant's human kit in the event, and one segment level of it; null when unknown.
    SoNode* occupantKit() const;
    static SoBaseKit* level(SoNode* human, int segment);
    void releaseLevels();
    // Segment frame N to vehicle frame through the levels' present transforms; false when a
    // level is missing.
    bool poseChain(SoNode* human, const SbVec3f& p, SbVec3f& out) const;
    static void poseSensorCB(void* data, SoSensor* sensor);

    bool torso_ = false;
    int seat_ = 0;
    int32_t eventId_ = -1;
    int32_t occupantId_ = -1;
    int attachSegment_ = 0;
    SbVec3f p1_{0, 0, 0}, p2_{0, 0, 0};
    SbVec3f a1_{0, 0, 0}, a2_{0, 0, 0};
    SoTranslation* cgToJoint_[kLevels] = {};
    SoTranslation* jointToCG_[kLevels] = {};
    SoFieldSensor* rootSensor_ = nullptr;
    SoFieldSensor* rotationSensors_[kLevels][3] = {};
    BeltEngine* engine_ = nullptr;
};
