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
    static const char* const names[kHumanSegmentCount] = {
        "Pelvis",       "Abdomen",      "Chest",        "Neck",         "Head",
        "Rt_Upper_Leg", "Rt_Lower_Leg", "Rt_Foot",      "Lt_Upper_Leg", "Lt_Lower_Leg",
        "Lt_Foot",      "Rt_Upper_Arm", "Rt_Lower_Arm", "Lt_Upper_Arm", "Lt_Lower_Arm"};
    return segment >= 0 && segment < kHumanSegmentCount ? names[segment] : std::string();
}

double weightOfMass(double mass, double gravity) { return mass * gravity; }

bool massOfWeight(double weight, double gravity, double& mass)
{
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

namespace {

const ResourceNode* segmentEntry(const char* key)
{
    Resources* table = theResources();
    return table ? table->findNode(key) : nullptr;
}

double toDisplay(const char* key, double value)
{
    const ResourceNode* e = segmentEntry(key);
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
    if (!massOfWeight(toProgram("SegWeight", displayWeight), gravity_, mass))
        return false;
    weight_ = displayWeight;
    mass_ = toDisplay("SegMass", mass);
    return true;
}

void SegmentInertiaRules::storeInto(HuSegment& segment) const
{
    segment.mass = static_cast<float>(toProgram("SegMass", mass_));
    // Roll, pitch and yaw in the record's order.
    segment.inertia.x = static_cast<float>(toProgram("SegInertia", inertia_[0]));
    segment.inertia.y = static_cast<float>(toProgram("SegInertia", inertia_[1]));
    segment.inertia.z = static_cast<float>(toProgram("SegInertia", inertia_[2]));
}
