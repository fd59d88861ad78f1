#pragma once
// The force-deflection curve of a human contact material as its dialog draws it: the loading
// law of model/MaterialCurve sampled from 0 to the maximum deflection and held at the maximum
// force, the turning point of the law (the highest force it can reach), and the straight
// unloading line of the unloading slope from zero force to the curve's end. Values in the units
// the dialog shows them in.
#include <vector>

struct HumanMaterialValues {
    float constant = 0, k1 = 0, k2 = 0, k3 = 0;
    float maxForce = 0, maxDeflection = 0, unloadSlope = 0;
};

struct HumanMaterialCurve {
    // Loading points from deflection 0 to the maximum deflection: 6 points up to a maximum
    // deflection under 6, else one per whole unit and one more.
    std::vector<float> x, force;
    // The law's highest force and where it turns (hasPeak false: the force grows without end).
    bool hasPeak = false;
    double peakForce = 0;
    double peakDeflection = 0;
    // The maximum force lies above the highest force the law reaches ("ErMatBadFmax", a warning).
    bool maxForceUnreached = false;
    // The force at the maximum deflection, held at the maximum force.
    float lastForce = 0;
    // The unloading line from (unloadStart, 0) to (maximum deflection, lastForce). A slope whose
    // line would start left of zero deflection (or none) is refused ("ErMatBadUnloadSlope") and
    // the line drawn with the fallback slope.
    bool slopeRefused = false;
    float unloadSlope = 0;
    float unloadStart = 0;
};

// The ten values a human material dialog edits, as "New" sets them (program units): the human
// defaults, but with a damping of 0.55 where the default material has 0.5. The shipped file
// "Default Human Material.matl" holds them.
extern const float kHumanMaterialNewValues[10];

// The number of loading points of a maximum deflection.
int humanMaterialPointCount(float maxDeflection);
// fallbackSlope: the slope last accepted, used when values.unloadSlope is refused.
HumanMaterialCurve humanMaterialCurve(const HumanMaterialValues& values, float fallbackSlope);
// The same into a curve whose storage is used again (a dialog's curve, worked out anew at each
// change).
void computeHumanMaterialCurve(const HumanMaterialValues& values, float fallbackSlope, HumanMaterialCurve& curve);
