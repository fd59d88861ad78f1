/*
 * Keeps the body tree as two constant tables and gives the human records their defaults, file
 * transfer and checks. Joints are numbered from 1 in the lookups but from 0 in a segment's joint
 * list, so the check adds 1 before it searches the tree.
 */
#include "model/records/HuRecords.h"

#include "foundation/FixedText.h"

#include <cstring>

namespace {

// Parent segment of joints 1..14 (index 0 unused).
constexpr int32_t kJointParent[kHumanJointCount + 1] = {-1, 0, 1, 2, 3, 0, 5, 6, 0, 8, 9, 2, 11, 2, 13};

// Every joint has two pairs, one with its parent segment and one with the segment of its own
// number: joint 5 has (0, 5) and (5, 5). That makes 28 slots for 14 joints.
struct SlotPair {
    int32_t segment;
    int32_t joint;
};
// The (segment, joint) pairs of the body tree in slot order.
constexpr SlotPair kSlots[kHumanJointTranslationCount] = {
    {0, 1}, {0, 5}, {0, 8}, {1, 1}, {1, 2}, {2, 2}, {2, 3}, {2, 11}, {2, 13}, {3, 3},
    {3, 4}, {4, 4}, {5, 5}, {5, 6}, {6, 6}, {6, 7}, {7, 7}, {8, 8}, {8, 9}, {9, 9},
    {9, 10}, {10, 10}, {11, 11}, {11, 12}, {12, 12}, {13, 13}, {13, 14}, {14, 14}};


}  // namespace

int32_t humanJointParentSegment(int32_t joint)
{
    return joint >= 1 && joint <= kHumanJointCount ? kJointParent[joint] : -1;
}

// The position in kSlots is the slot number, so reordering the table renumbers the slots; (2, 11)
// gives 7.
int32_t humanJointTranslationSlot(int32_t segment, int32_t joint)
{
    for (int32_t slot = 0; slot < kHumanJointTranslationCount; ++slot)
        if (kSlots[slot].segment == segment && kSlots[slot].joint == joint)
            return slot;
    return -1;
}

int32_t humanParentJointLookup(int32_t joint)
{
    // Joint 0 has no parent, so the search below would turn it into -1.
    if (joint == 0)
        return 0;
    return humanJointTranslationSlot(humanJointParentSegment(joint), joint) >= 0 ? joint : -1;
}

HuInfo::HuInfo()
{
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    copyBoundedText(name, sizeof name, "Untitled Human");
    location = 2;
    weightClass = 1;
    heightClass = 2;
    weightPercentile = 50.0f;
    weight = 130.0f;
    heightPercentile = 50.0f;
    height = 68.0f;
    subjectType = 1;
    basis = 3;
    weightIsValue = 1;
    heightIsValue = 1;
    ageMonths = 24.0f;
}

// Version 88 gives 132 bytes, version 89 the full 188.
int32_t HuInfo::imageSize(int32_t caseVersion)
{
    // The body-data generator's fields came with version 89.
    if (caseVersion <= 88)
        return static_cast<int32_t>(offsetof(HuInfo, subjectType));
    return static_cast<int32_t>(sizeof(HuInfo));
}

int HuInfo::transfer(CBinFile& file, int direction, int32_t caseVersion)
{
    // A write ignores the caller's version and stores the full image.
    if (!isReading(direction))
        caseVersion = 99;
    if (!file.transfer(this, imageSize(caseVersion), direction))
        return 0;
    // The image is read raw, so a text may arrive without its end mark.
    if (isReading(direction))
        terminateTexts();
    return 1;
}

void HuInfo::terminateTexts()
{
    name[sizeof name - 1] = '\0';
    firstText[sizeof firstText - 1] = '\0';
    secondText[sizeof secondText - 1] = '\0';
    thirdText[sizeof thirdText - 1] = '\0';
}

HuContactEllipsoid::HuContactEllipsoid()
{
    std::memset(name, 0, sizeof name);
}

// The counts are checked first because the loop indexes the entries by them. Segment 0 accepts the
// entries 0, 4 and 7, which are joints 1, 5 and 8.
bool HuSegment::isSound(int32_t segment) const
{
    if (ellipsoids.count < 0 || ellipsoids.count > kHumanMaxContactEllipsoids)
        return false;
    if (jointList.count < 0 || jointList.count > kHumanMaxJointListEntries)
        return false;
    for (int32_t i = 0; i < jointList.count; ++i) {
        int32_t joint = jointList.entry[i].joint;
        if (joint < 0 || joint >= kHumanJointCount || humanJointTranslationSlot(segment, joint + 1) < 0)
            return false;
    }
    return true;
}

void HuSegment::terminateTexts()
{
    // Covers the ellipsoids beyond count as well.
    for (HuContactEllipsoid& e : ellipsoids.ellipsoid) {
        e.name[sizeof e.name - 1] = '\0';
        e.material.name[sizeof e.material.name - 1] = '\0';
    }
}
