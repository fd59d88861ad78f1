/*
 * Backs the editors of a single body segment with fixed keys and texts, the arithmetic between
 * weight and mass, and two working copies that hold edits until they are stored. Each copy is
 * filled by its constructor, changed through its setters and written to the record by storeInto,
 * so dropping the object leaves the record as it was. Mass, weight and inertias are held in
 * display units and converted on the way in and out, whereas joint positions stay in program units
 * and are converted at each access. A value whose resource entry is absent passes through
 * unconverted.
 */
#include "editors/human/HumanSegmentRules.h"

#include "foundation/Resources.h"
#include "model/HumanNode.h"

const char* segmentEditorReasonKey(SegmentEditor editor)
{
    switch (editor) {
    case SegmentEditor::Inertia:
        return "DirtyHumanInertia";
    case SegmentEditor::Ellipsoids:
        return "DirtyHumanEllipsoid";
    case SegmentEditor::InjuryTolerance:
        return "DirtyHumanInjuryTolerance";
    case SegmentEditor::Joints:
        return "DirtyHumanJoints";
    }
    // Reached by a value outside the four editors; callers get an empty key, not null.
    return "";
}

const char* segmentEditorStatusText(SegmentEditor editor)
{
    switch (editor) {
    case SegmentEditor::Inertia:
        return "Human - Inertial Dialog";
    case SegmentEditor::Ellipsoids:
        return "Human - Ellipsoids Dialog";
    case SegmentEditor::InjuryTolerance:
        return "Human - Injury Dialog";
    case SegmentEditor::Joints:
        return "Human - Joint Dialog";
    }
    return "";
}

std::string segmentCaption(int segment)
{
    // Indexed by segment number, so the order must stay that of the human's segments.
    static const char* const names[kHumanSegmentCount] = {
        "Pelvis",       "Abdomen",      "Chest",        "Neck",         "Head",
        "Rt_Upper_Leg", "Rt_Lower_Leg", "Rt_Foot",      "Lt_Upper_Leg", "Lt_Lower_Leg",
        "Lt_Foot",      "Rt_Upper_Arm", "Rt_Lower_Arm", "Lt_Upper_Arm", "Lt_Lower_Arm"};
    return segment >= 0 && segment < kHumanSegmentCount ? names[segment] : std::string();
}

double weightOfMass(double mass, double gravity) { return mass * gravity; }

bool massOfWeight(double weight, double gravity, double& mass)
{
    // Written as a negation so that a NaN gravity is refused along with zero and negative ones;
    // mass is then left untouched.
    if (!(gravity > 0))
        return false;
    mass = weight / gravity;
    return true;
}

double totalWeight(const HumanNode& human, double gravity)
{
    if (!human.hasRecords())
        return 0;
    double sum = 0;
    for (int s = 0; s < kHumanSegmentCount; ++s)
        sum += human.segments[s].mass;
    return gravity * sum;
}

bool isJointNumber(int32_t joint) { return joint >= 0 && joint < kHumanJointCount; }

std::string jointItemKey(int32_t joint)
{
    return isJointNumber(joint) ? "HumanJoint" + std::to_string(joint) : std::string();
}

const char* jointPropertyKey(int row)
{
    // Same row order as the member table in jointPropertyRow: row 2 is the maximum stop elasticity
    // in both. Change the two together, or a value appears under another property's key.
    static const char* const keys[kJointPropertyRows] = {
        "JointAngleMax",      "JointAngleMin",    "JointStopElastMax", "JointStopElastMin",
        "JointEnergyDissip",  "LinearElasticCoeff", "QuadElasticCoeff", "CubicElasticCoeff",
        "DampingConst",       "FullDampingVel",   "TolJointAngleMax",  "TolJointAngleMin"};
    return row >= 0 && row < kJointPropertyRows ? keys[row] : "";
}

Vector3& jointPropertyRow(HuJoint& joint, int row)
{
    // Pointers to members rather than to one joint's data, so a single static table serves
    // whichever joint is passed.
    static Vector3 HuJoint::*const rows[kJointPropertyRows] = {
        &HuJoint::angleMax,          &HuJoint::angleMin,         &HuJoint::stopElastMax,
        &HuJoint::stopElastMin,      &HuJoint::energyDissip,     &HuJoint::linearElasticCoeff,
        &HuJoint::quadElasticCoeff,  &HuJoint::cubicElasticCoeff, &HuJoint::dampingConst,
        &HuJoint::fullDampingVel,    &HuJoint::tolAngleMax,      &HuJoint::tolAngleMin};
    // A reference must refer to something, so a row out of range yields row 0, angleMax; writing
    // through it would change that property.
    return joint.*rows[row < 0 || row >= kJointPropertyRows ? 0 : row];
}

namespace {

const ResourceNode* segmentEntry(const char* key)
{
    Resources* table = theResources();
    return table ? table->findNode(key) : nullptr;
}

double toDisplay(const char* key, double value)
{
    const ResourceNode* e = segmentEntry(key);
    // The second argument of convert sets the direction: 1 to display units, 0 back to program
    // units. The value is narrowed to float first.
    return e ? e->convert(static_cast<float>(value), 1) : value;
}

double toProgram(const char* key, double value)
{
    const ResourceNode* e = segmentEntry(key);
    return e ? e->convert(static_cast<float>(value), 0) : value;
}

}  // namespace

SegmentInertiaRules::SegmentInertiaRules(const HuSegment& segment, double gravity) : gravity_(gravity)
{
    mass_ = toDisplay("SegMass", segment.mass);
    weight_ = toDisplay("SegWeight", weightOfMass(segment.mass, gravity));
    const float inertia[3] = {segment.inertia.x, segment.inertia.y, segment.inertia.z};
    for (int a = 0; a < 3; ++a)
        inertia_[a] = toDisplay("SegInertia", inertia[a]);
}

bool SegmentInertiaRules::setWeight(double displayWeight)
{
    double mass = 0;
    // The division is done in program units: a weight of 100 under a gravity of 10 gives a mass of
    // 10, which is then converted for display. A refused gravity returns before either member
    // changes.
    if (!massOfWeight(toProgram("SegWeight", displayWeight), gravity_, mass))
        return false;
    weight_ = displayWeight;
    mass_ = toDisplay("SegMass", mass);
    return true;
}

void SegmentInertiaRules::storeInto(HuSegment& segment) const
{
    // The weight is not written; it reaches the record only through the mass that setWeight
    // derived.
    segment.mass = static_cast<float>(toProgram("SegMass", mass_));
    // Roll, pitch and yaw in the record's order.
    segment.inertia.x = static_cast<float>(toProgram("SegInertia", inertia_[0]));
    segment.inertia.y = static_cast<float>(toProgram("SegInertia", inertia_[1]));
    segment.inertia.z = static_cast<float>(toProgram("SegInertia", inertia_[2]));
}

namespace {

float& component(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float component(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

double coordToDisplay(double value)
{
    const ResourceNode* e = segmentEntry("JointCoord");
    return e ? e->convert(static_cast<float>(value), 1) : value;
}

double coordToProgram(double value)
{
    const ResourceNode* e = segmentEntry("JointCoord");
    return e ? e->convert(static_cast<float>(value), 0) : value;
}

}  // namespace

SegmentJointRules::SegmentJointRules(const HuJointList& list, const HuJoint* joints) : list_(list)
{
    for (int j = 0; j < kHumanJointCount; ++j)
        joints_[j] = joints[j];
}

int SegmentJointRules::count() const
{
    // A stored count of -3 reads as 0, and one above the limit reads as the limit. Entry checks
    // use this result, not the raw field.
    return list_.count < 0 ? 0 : list_.count > kHumanMaxJointListEntries ? kHumanMaxJointListEntries : list_.count;
}

int SegmentJointRules::current() const
{
    if (count() == 0)
        return -1;
    // With 3 entries, a stored index of 5 shows entry 0. The stored index itself is not corrected
    // here.
    return list_.currentIndex >= 0 && list_.currentIndex < count() ? list_.currentIndex : 0;
}

bool SegmentJointRules::entryNamesJoint(int entry) const
{
    return entry >= 0 && entry < count() && isJointNumber(list_.entry[entry].joint);
}

bool SegmentJointRules::canEditProperties() const { return entryNamesJoint(current()); }

// The check comes first because current() is -1 for an empty list and must not be used as an
// index.
int SegmentJointRules::currentJoint() const { return canEditProperties() ? list_.entry[current()].joint : -1; }

double SegmentJointRules::shownPosition(int axis) const
{
    const int entry = current();
    return entry < 0 ? 0 : coordToDisplay(component(list_.entry[entry].position, axis));
}

void SegmentJointRules::setShownPosition(const double (&shown)[3], const bool (&untouched)[3])
{
    const int entry = current();
    if (entry < 0)
        return;
    // Skipping untouched axes avoids a round trip through display units and float, which could
    // alter the stored value.
    for (int a = 0; a < 3; ++a)
        if (!untouched[a])
            component(list_.entry[entry].position, a) = static_cast<float>(coordToProgram(shown[a]));
}

void SegmentJointRules::choose(int entry)
{
    // An entry out of range is ignored and the earlier choice stays.
    if (entry >= 0 && entry < count())
        list_.currentIndex = entry;
}

void SegmentJointRules::takeJoints(const HuJoint* joints)
{
    for (int j = 0; j < kHumanJointCount; ++j)
        joints_[j] = joints[j];
}

void SegmentJointRules::storeInto(HuJointList& list, HuJoint* joints) const
{
    // The list goes back whole, with its raw count and chosen index; joints needs room for
    // kHumanJointCount elements.
    list = list_;
    for (int j = 0; j < kHumanJointCount; ++j)
        joints[j] = joints_[j];
}
