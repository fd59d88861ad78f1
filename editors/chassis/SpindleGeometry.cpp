/*
 * Solves one relation between stub-axle length and steering offset in both directions, for a given
 * king-pin angle, camber and tire radius. Camber and radius are gathered once per wheel and passed
 * to either direction. Input that gives no finite result hands back the caller's previous value,
 * so no error is reported.
 */
#include "editors/chassis/SpindleGeometry.h"

#include "editors/chassis/WheelRules.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"
#include "model/records/VeChassis.h"

#include <algorithm>
#include <cmath>

SpindleCoupling spindleCouplingOf(const VehicleNode& vehicle, int axle, int side, const VeSuspensionData& suspension)
{
    SpindleCoupling coupling;
    coupling.camber = suspension.staticCamber();
    // An axle outside 0 to 2 is taken as the nearest one, a side other than 1 as side 0.
    coupling.tireRadius =
        vehicle.wheels[std::clamp(axle, 0, 2)][side == 1 ? 1 : 0].tire.physical.unloadedRadius;
    return coupling;
}

namespace {

// A king-pin within a degree of upright to the ground plane, or a divisor this near 0, gives
// no usable length or offset (the entry's valid range stays far inside it).
const float kLeastKingPinCosine = std::cos(89.0f * 3.14159265f / 180.0f);
constexpr float kLeastDivisor = 1e-4f;

bool kingPinUsable(float kingPin)
{
    return std::fabs(std::cos(kingPin)) >= kLeastKingPinCosine;
}

}  // namespace

float stubAxleLengthFor(float offset, float kingPin, const SpindleCoupling& coupling, float previousLength)
{
    // The sum tested here is the factor of the length in steeringOffsetFor; solving for the length
    // divides by it.
    if (!kingPinUsable(kingPin) ||
        std::fabs(std::tan(kingPin) * std::sin(coupling.camber) + std::cos(coupling.camber)) < kLeastDivisor)
        return previousLength;
    VeSpindle spindle;
    spindle.steering = offset;
    spindle.kingPin = kingPin;
    spindle.stubAxleLength = previousLength;
    const float length = spindle.computeStubAxleLength(coupling.camber, coupling.tireRadius);
    return std::isfinite(length) ? length : previousLength;
}

float steeringOffsetFor(float length, float kingPin, const SpindleCoupling& coupling, float previousOffset)
{
    const float c = coupling.camber, r = coupling.tireRadius;
    if (!kingPinUsable(kingPin))
        return previousOffset;
    // With camber 0 this is length - tan(kingPin) * radius: a length of 5, a radius of 13 and a
    // king-pin of 0.1 give about 3.7. Nothing is divided here, so only the tangent needs guarding.
    const float offset = length * std::cos(c) - std::tan(kingPin) * (r * std::cos(c) - length * std::sin(c)) +
                         r * std::sin(c);
    return std::isfinite(offset) ? offset : previousOffset;
}

const std::vector<std::string>& spindleFieldKeys()
{
    static const std::vector<std::string> keys = {
        "VehCaster",           "VehKingPinInclination", "VehSteeringOffset", "VehSteeringAxleLength",
        "VehSteeringToeIn",    "VehSteeringFriction",   "VehSteerStopAngle", "VehSteerStopRate",
        "VehSteerStopDamping",
    };
    return keys;
}

std::string spindleTitle(int axle, int side)
{
    return languageText("VehSpindleTitle") + "  " + languageText(axleTextKey(axle)) + " (" +
           languageText(sideTextKey(side)) + ")";
}
