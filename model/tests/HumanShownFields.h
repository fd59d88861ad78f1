#pragma once
// Every value of a human that the human editor's dialogs show, with the language entry (and
// component) that shows it, in program units: the segments' masses, weights and inertias, the
// contact ellipsoids and their materials, the joint places and properties and the injury
// tolerances. The data tests check each against its entry's ranges.
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "model/HumanNode.h"

#include <string>
#include <vector>

namespace testsupport {

struct HumanShownField {
    std::string what;
    const char* key;
    int component;
    float value;
};

inline std::vector<HumanShownField> humanShownFields(const HumanNode& human, float gravity)
{
    static const char* const materialKeys[10] = {"HumMaterialConst",    "HumMaterialStiff1",   "HumMaterialStiff2",
                                                 "HumMaterialStiff3",   "HumMaterialDamp",     "HumMaterialFriction",
                                                 "HumMaterialForceMax", "HumMaterialDeflMax",  "HumMaterialUnload",
                                                 "HumMaterialPenetrnMax"};
    // The joint record's rows in order.
    static const char* const jointKeys[12] = {"JointAngleMax",      "JointAngleMin",     "JointStopElastMax",
                                              "JointStopElastMin",  "JointEnergyDissip", "LinearElasticCoeff",
                                              "QuadElasticCoeff",   "CubicElasticCoeff", "DampingConst",
                                              "FullDampingVel",     "TolJointAngleMax",  "TolJointAngleMin"};
    std::vector<HumanShownField> fields;
    auto add3 = [&](const std::string& what, const char* key, const Vector3& v) {
        fields.push_back({what + " i", key, 0, v.x});
        fields.push_back({what + " j", key, 1, v.y});
        fields.push_back({what + " k", key, 2, v.z});
    };
    for (int s = 0; s < kHumanSegmentCount; ++s) {
        const HuSegment& seg = human.segments[s];
        const std::string at = "segment " + std::to_string(s);
        fields.push_back({at + " mass", "SegMass", 0, seg.mass});
        fields.push_back({at + " weight", "SegWeight", 0, seg.mass * gravity});
        add3(at + " inertia", "SegInertia", seg.inertia);
        for (int e = 0; e < seg.ellipsoids.count && e < kHumanMaxContactEllipsoids; ++e) {
            const HuContactEllipsoid& ellipsoid = seg.ellipsoids.ellipsoid[e];
            const std::string el = at + " ellipsoid " + std::to_string(e);
            add3(el + " centre", "EllipsCoord", ellipsoid.coordinates);
            add3(el + " semi-axis", "EllipsLength", ellipsoid.semiAxes);
            add3(el + " angle", "EllipsPrincipalAxis", ellipsoid.principalAxes);
            for (int v = 0; v < 10; ++v)
                fields.push_back({el + " material " + std::to_string(v), materialKeys[v], 0, ellipsoid.material.value[v]});
        }
        for (int j = 0; j < seg.jointList.count && j < kHumanMaxJointListEntries; ++j)
            add3(at + " joint place " + std::to_string(j), "JointCoord", seg.jointList.entry[j].position);
    }
    for (int j = 0; j < kHumanJointCount; ++j) {
        const HuJoint& joint = human.joints[j];
        const Vector3* rows[12] = {&joint.angleMax,          &joint.angleMin,        &joint.stopElastMax,
                                   &joint.stopElastMin,      &joint.energyDissip,    &joint.linearElasticCoeff,
                                   &joint.quadElasticCoeff,  &joint.cubicElasticCoeff, &joint.dampingConst,
                                   &joint.fullDampingVel,    &joint.tolAngleMax,     &joint.tolAngleMin};
        for (int r = 0; r < 12; ++r)
            add3("joint " + std::to_string(j) + " " + jointKeys[r], jointKeys[r], *rows[r]);
    }
    const HuInjuryTolerance& t = *human.injuryTolerance;
    fields.push_back({"HIC", "TolHIC", 0, t.hic});
    fields.push_back({"head pitch", "TolHeadPitch", 0, t.headPitch});
    fields.push_back({"head side", "TolHeadSide", 0, t.headSideAccel});
    fields.push_back({"chest SI", "TolChestSI", 0, t.chestSI});
    fields.push_back({"chest force", "TolChestForce", 0, t.chestForce});
    fields.push_back({"chest forward", "TolChestFwdAccel", 0, t.chestFwdAccel});
    fields.push_back({"knee force", "TolMaxKneeForce", 0, t.kneeForce});
    fields.push_back({"lap belt left", "TolLapBelt", 0, t.lapBeltLeft});
    fields.push_back({"lap belt right", "TolLapBelt", 1, t.lapBeltRight});
    fields.push_back({"torso belt left", "TolTorsoBelt", 0, t.torsoBeltLeft});
    fields.push_back({"torso belt right", "TolTorsoBelt", 1, t.torsoBeltRight});
    return fields;
}

// The fields outside the valid range of their entries (typical: outside the typical range), in
// the entries' shown precision; each as "what = value (min .. max)".
inline std::vector<std::string> humanFieldsOutOfRange(const HumanNode& human, float gravity, bool typical)
{
    std::vector<std::string> out;
    Resources* table = theResources();
    for (const HumanShownField& f : humanShownFields(human, gravity)) {
        const ResourceNode* e = table ? table->findNode(f.key) : nullptr;
        if (!e) {
            out.push_back(f.what + ": no entry " + f.key);
            continue;
        }
        const ResourceLimits& l = e->limits[f.component];
        const float lo = typical ? l.typicalMin : l.validMin, hi = typical ? l.typicalMax : l.validMax;
        // Half a unit of the last shown decimal either side, as the dialogs' checks read them.
        const double shown = e->convert(f.value, 1);
        const double slack = 0.5 / sliderScaleForField(*e);
        if (shown < e->convert(lo, 1) - slack || shown > e->convert(hi, 1) + slack)
            out.push_back(f.what + " (" + f.key + ") = " + std::to_string(f.value) + " (" + std::to_string(lo) + " .. " +
                          std::to_string(hi) + ")");
    }
    return out;
}

}  // namespace testsupport
