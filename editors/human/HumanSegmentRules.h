#pragma once
// The rules of the editors a click on a segment of the shown human opens, without widgets:
// which editor marks the events for which reason, weight and mass through the case's gravity,
// the human's total weight, the joint numbers a segment's joint list may hold.
#include "model/records/HuRecords.h"

#include <cstdint>
#include <string>

class HumanNode;

// The editors of the segment panel.
enum class SegmentEditor { Inertia, Ellipsoids, InjuryTolerance, Joints };

// The recalculation reason an editor's OK leaves on the events that use the human.
const char* segmentEditorReasonKey(SegmentEditor editor);
// The status text while the editor is open.
const char* segmentEditorStatusText(SegmentEditor editor);
// The segment's name in the panel's caption ("Pelvis" ... "Lt_Lower_Arm"); empty outside 0..14.
std::string segmentCaption(int segment);

// Weight and mass through the gravity (program units). A gravity that is not above zero (a
// damaged environment) gives no mass: false.
double weightOfMass(double mass, double gravity);
bool massOfWeight(double weight, double gravity, double& mass);
// The gravity times the sum of the 15 segments' masses (0 for a human without body records).
double totalWeight(const HumanNode& human, double gravity);

// A joint list entry's joint number names one of the human's 14 joints.
bool isJointNumber(int32_t joint);
// The language key of a joint list item ("HumanJoint0" .. "HumanJoint13"); empty for a joint
// number that names no joint.
std::string jointItemKey(int32_t joint);

// The twelve property rows of a joint (stop angles ... injury tolerance angles), in the record's
// order: the language key that shows each and the row in the record.
constexpr int kJointPropertyRows = 12;
const char* jointPropertyKey(int row);
Vector3& jointPropertyRow(HuJoint& joint, int row);

// The joints of one segment as the joint editor edits them: copies of the segment's joint list
// and of the human's 14 joints; positions in program units, shown through "JointCoord".
class SegmentJointRules {
public:
    SegmentJointRules(const HuJointList& list, const HuJoint* joints);

    // The entries in use (0..4).
    int count() const;
    // The entry shown: the list's current entry, -1 for an empty list.
    int current() const;
    // The entry's joint number names a joint of the human.
    bool entryNamesJoint(int entry) const;
    // The current entry's joint can be edited ("Properties...").
    bool canEditProperties() const;
    // The current entry's joint number (-1 when it names no joint).
    int currentJoint() const;

    // The current entry's position in display units (0 without an entry).
    double shownPosition(int axis) const;
    // Typed positions (display units) into the current entry; nothing without one. A component
    // marked untouched (its box shows what it was given) keeps its stored bytes.
    void setShownPosition(const double (&shown)[3], const bool (&untouched)[3] = {false, false, false});
    // Another entry shown from now on (and the one the next opening starts on).
    void choose(int entry);
    // The 14 joints after the properties editor's OK.
    void takeJoints(const HuJoint* joints);

    const HuJointList& list() const { return list_; }
    const HuJoint* joints() const { return joints_; }
    // The list into the segment and the joints into the human's 14.
    void storeInto(HuJointList& list, HuJoint* joints) const;

private:
    HuJointList list_;
    HuJoint joints_[kHumanJointCount];
};

// The segment's mass and principal inertias as the inertia editor shows them (display units),
// read from and written to the segment.
class SegmentInertiaRules {
public:
    // gravity: the case's (program units).
    SegmentInertiaRules(const HuSegment& segment, double gravity);

    double gravity() const { return gravity_; }
    // Display units of "SegWeight", "SegMass" and "SegInertia".
    double weight() const { return weight_; }
    double mass() const { return mass_; }
    double inertia(int axis) const { return inertia_[axis]; }

    // A typed weight: the mass follows (false: no gravity to divide by; the mass stays).
    bool setWeight(double displayWeight);
    void setInertia(int axis, double displayValue) { inertia_[axis] = displayValue; }
    // The mass as shown (rounded by its format), which OK stores.
    void setShownMass(double displayMass) { mass_ = displayMass; }

    // Mass and roll, pitch and yaw into the segment (program units).
    void storeInto(HuSegment& segment) const;

private:
    double gravity_ = 0;
    double weight_ = 0, mass_ = 0;
    double inertia_[3] = {};
};
