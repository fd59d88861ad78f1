#pragma once
// The fixed-size records of one human: information, 15 body segments, 14 joints and the
// injury tolerances. Files and calculation methods take them as their little-endian images.
#include "foundation/CBinFile.h"
#include "model/records/MaterialProperties.h"
#include "model/records/Vector3.h"

#include <cstddef>
#include <cstdint>

constexpr int kHumanSegmentCount = 15;
constexpr int kHumanJointCount = 14;
constexpr int kHumanJointTranslationCount = 28;
constexpr int kHumanMaxContactEllipsoids = 3;
constexpr int kHumanMaxJointListEntries = 4;
constexpr int32_t kHumanPedestrianLocation = 9;

// The parent segment of joint 1..14; -1 for any other number.
int32_t humanJointParentSegment(int32_t joint);
// The joint-translation slot 0..27 of a (segment, joint number) pair of the body tree; -1 when
// the pair is not in the tree.
int32_t humanJointTranslationSlot(int32_t segment, int32_t joint);
// 0 for 0, the joint number for a joint whose parent pair exists (1..14), -1 otherwise.
int32_t humanParentJointLookup(int32_t joint);

struct HuInfo {
    char name[32];
    int32_t location;  // 0..8 seats, 9 pedestrian
    int32_t sex;  // 0 male, 1 female; -1 made by the body-data generator
    int32_t ageClass;
    int32_t weightClass;
    int32_t heightClass;
    char firstText[31];
    char secondText[31];
    char padding1[2];
    float weightPercentile;
    float weight;
    float heightPercentile;
    float height;
    // From here on the record came with case version 89.
    int32_t subjectType;
    int32_t basis;
    int32_t ageInYears;
    int32_t weightIsValue;
    int32_t heightIsValue;
    float ageMonths;
    char thirdText[31];
    char padding2;

    HuInfo();
    // The image size a file of this case version holds.
    static int32_t imageSize(int32_t caseVersion);
    // The image, its size chosen by the case version; reading keeps the defaults of what an
    // older image lacks and terminates the texts.
    int transfer(CBinFile& file, int direction, int32_t caseVersion);
    void terminateTexts();
};
static_assert(sizeof(HuInfo) == 188, "human information image");
static_assert(offsetof(HuInfo, location) == 32, "human information image");
static_assert(offsetof(HuInfo, weightClass) == 44, "human information image");
static_assert(offsetof(HuInfo, firstText) == 52, "human information image");
static_assert(offsetof(HuInfo, secondText) == 83, "human information image");
static_assert(offsetof(HuInfo, weightPercentile) == 116, "human information image");
static_assert(offsetof(HuInfo, height) == 128, "human information image");
static_assert(offsetof(HuInfo, subjectType) == 132, "human information image");
static_assert(offsetof(HuInfo, ageMonths) == 152, "human information image");
static_assert(offsetof(HuInfo, thirdText) == 156, "human information image");

struct HuContactEllipsoid {
    char name[32];
    Vector3 coordinates;
    Vector3 semiAxes;
    Vector3 principalAxes;
    MaterialProperties material;

    HuContactEllipsoid();
};
static_assert(sizeof(HuContactEllipsoid) == 148, "contact ellipsoid image");
static_assert(offsetof(HuContactEllipsoid, coordinates) == 32, "contact ellipsoid image");
static_assert(offsetof(HuContactEllipsoid, material) == 68, "contact ellipsoid image");

struct HuEllipsoidSet {
    int32_t count = 0;  // 0..3 in use
    int32_t currentIndex = 0;
    HuContactEllipsoid ellipsoid[kHumanMaxContactEllipsoids];
};
static_assert(sizeof(HuEllipsoidSet) == 452, "ellipsoid set image");
static_assert(offsetof(HuEllipsoidSet, ellipsoid) == 8, "ellipsoid set image");

struct HuJointListEntry {
    int32_t joint = 0;  // joint number - 1
    Vector3 position;  // the joint in the segment's frame
};

struct HuJointList {
    int32_t count = 0;  // 0..4 in use
    int32_t currentIndex = 0;
    HuJointListEntry entry[kHumanMaxJointListEntries];
};
static_assert(sizeof(HuJointList) == 72, "joint list image");
static_assert(offsetof(HuJointList, entry) == 8, "joint list image");

struct HuSegment {
    Vector3 color{1, 0, 0};
    float mass = 0.3f;
    Vector3 inertia{30, 30, 30};
    HuEllipsoidSet ellipsoids;
    HuJointList jointList;

    // Counts within their capacities and every joint entry naming a joint of this segment.
    bool isSound(int32_t segment) const;
    void terminateTexts();
};
static_assert(sizeof(HuSegment) == 552, "segment image");
static_assert(offsetof(HuSegment, mass) == 12, "segment image");
static_assert(offsetof(HuSegment, inertia) == 16, "segment image");
static_assert(offsetof(HuSegment, ellipsoids) == 28, "segment image");
static_assert(offsetof(HuSegment, jointList) == 480, "segment image");

struct HuJoint {
    int32_t jointType = 0;  // carried unchanged
    // Per rotation axis i, j, k.
    Vector3 angleMax, angleMin, stopElastMax, stopElastMin, energyDissip, linearElasticCoeff, quadElasticCoeff,
        cubicElasticCoeff, dampingConst, fullDampingVel, tolAngleMax, tolAngleMin;
};
static_assert(sizeof(HuJoint) == 148, "joint image");

struct HuInjuryTolerance {
    float hic = 1000;
    float headPitch = 0;
    float chestSI = 0;
    float headSideAccel = 0;
    float chestForce = 0;
    float chestFwdAccel = 0;
    float kneeForce = 0;
    float lapBeltLeft = 0.1f;
    float torsoBeltLeft = 0.1f;
    float lapBeltRight = 0.1f;
    float torsoBeltRight = 0.1f;
};
static_assert(sizeof(HuInjuryTolerance) == 44, "injury tolerance image");

// Sizes of the body records together, as files and messages hold them.
constexpr int32_t kHuSegmentsImageSize = kHumanSegmentCount * static_cast<int32_t>(sizeof(HuSegment));
constexpr int32_t kHuJointsImageSize = kHumanJointCount * static_cast<int32_t>(sizeof(HuJoint));
constexpr int32_t kHuBodyImageSize = kHuSegmentsImageSize + kHuJointsImageSize + static_cast<int32_t>(sizeof(HuInjuryTolerance));
static_assert(kHuSegmentsImageSize == 8280 && kHuJointsImageSize == 2072 && kHuBodyImageSize == 10396, "body images");

// The human record a calculation method receives (message HUMAN_INFO).
struct HuProcessRecord {
    int32_t id;
    HuInfo info;
    HuSegment segments[kHumanSegmentCount];
    HuJoint joints[kHumanJointCount];
    HuInjuryTolerance injuryTolerance;
};
static_assert(sizeof(HuProcessRecord) == 10588, "human message");
static_assert(offsetof(HuProcessRecord, info) == 4, "human message");
static_assert(offsetof(HuProcessRecord, segments) == 192, "human message");
static_assert(offsetof(HuProcessRecord, joints) == 8472, "human message");
static_assert(offsetof(HuProcessRecord, injuryTolerance) == 10544, "human message");
