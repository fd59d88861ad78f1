/*
 * Computes a brake's torque ratio and its factors from the parameter sets in the record.
 * brakeTorqueModel branches on the type: the generic brake returns its stored torque, the disc
 * types use one friction factor and a mean radius, and the drum types combine two shoe factors.
 * Zero denominators become NaN in divide and travel through the later arithmetic, so callers test
 * the results at the end with brakeResultDefined. evaluateBrake and describedBrakeFigures wrap the
 * model with fixed operating conditions.
 */
#include "editors/brake/BrakeTorqueModel.h"

#include "foundation/Rotation.h"

#include <cmath>
#include <limits>

namespace {

const float kPi = 3.1415927f;
const float kUndefined = std::numeric_limits<float>::quiet_NaN();

// a / b, undefined when b is 0 (or itself undefined).
float divide(float a, float b)
{
    // NaN is used because an infinity could turn back into an ordinary 0 when something is later
    // divided by it, while a NaN stays NaN through the arithmetic.
    return b == 0.0f || std::isnan(b) ? kUndefined : a / b;
}

// Products with 0.5, 0.25 and 0.125 are carried in double precision and rounded back.
float times(float value, double constant)
{
    return static_cast<float>(static_cast<double>(value) * constant);
}

// The order must follow the BrakeType numbers, as the type is the index: kBrakeSCam is 6 and so is
// the position of "BrakeSCamType".
const char* const kTypeKeys[kBrakeTypeCount] = {
    "BrakeGenericType", "BrakeDiscType",     "BrakeDuoServoType", "BrakeDuplexType", "Brake1PistonType",
    "Brake2PistonType", "BrakeSCamType",     "Brake1WedgeType",   "Brake2WedgeType", "BrakeAirDiscType",
};

}  // namespace

const char* brakeTypeKey(int type)
{
    return type >= 0 && type < kBrakeTypeCount ? kTypeKeys[type] : nullptr;
}

namespace brakemodel {

int pointCount(int32_t stored)
{
    return stored < 0 ? 0 : stored > 6 ? 6 : stored;
}

// The first column of the table holds the temperatures and the second the friction; the value
// between points comes from interpolateTable.
float liningFriction(const VeBrakes& brakes, float temperature)
{
    const VeBrakeTable& t = brakes.frictionTempData;
    return interpolateTable(pointCount(brakes.numLiningTemps), t.var[0], t.var[1], temperature, nullptr);
}

float frictionMultiplier(const VeBrakes& brakes, float slidingSpeed)
{
    const VeBrakeTable& t = brakes.frictionVelData;
    return interpolateTable(pointCount(brakes.numLiningVels), t.var[0], t.var[1], slidingSpeed, nullptr);
}

// Factor of a shoe turning on a pin. The friction term h is subtracted for a leading shoe, which
// friction presses on harder, and added for a trailing one. With friction 0.4, block length equal
// to drum radius, g = 1 and h = 0.5, leading gives 0.4 / 0.5 = 0.8 and trailing 0.4 / 1.5 = 0.27.
// Angles go straight into the sine and cosine, so they must be in radians.
float pivotShoeFactor(bool trailing, float arc, float startAngle, float pinRadius, float drumRadius,
                      float blockLength, float friction)
{
    // Half of psi is the start angle plus half the arc, which is the middle of the lining.
    const float psi = arc + 2.0f * startAngle;
    const float ar = divide(pinRadius, drumRadius);
    const float g = ar * divide(arc - std::sin(arc) * std::cos(psi),
                                4.0f * std::sin(times(arc, 0.5)) * std::sin(times(psi, 0.5)));
    const float h = friction * (1.0f + ar * std::cos(times(arc, 0.5)) * std::cos(times(psi, 0.5)));
    // G = H: a self-locking leading shoe.
    return divide(friction * divide(blockLength, drumRadius), trailing ? g + h : g - h);
}

// Factor of a shoe that rests on a sloped abutment instead of a pin. Lengths are first divided by
// the drum radius, so only their ratios matter. Without lining friction the numerator is 0 and so
// is the factor, provided w is neither 0 nor undefined.
float abutmentShoeFactor(float arc, float liningAngle, float drumRadius, float cylinderDistance,
                         float abutmentDistance, float abutmentWidth, float abutmentFriction, float abutmentAngle,
                         float friction)
{
    // The slope of the abutment and its friction act together, as one tangent.
    const float t = std::tan(abutmentAngle) + abutmentFriction;
    const float x = divide(t * cylinderDistance, drumRadius);
    const float y = divide(cylinderDistance + abutmentDistance + t * abutmentWidth, drumRadius);
    const float sb = std::sin(liningAngle), cb = std::cos(liningAngle);
    // p and q are x and y turned by the lining angle; at angle 0 they are simply y and x.
    const float p = x * sb + y * cb;
    const float q = x * cb - y * sb;
    const float w = divide(arc + std::sin(arc), 4.0f * std::sin(times(arc, 0.5))) *
                    divide(abutmentDistance + t * abutmentWidth, drumRadius);
    const float mu2 = friction * friction;
    return divide(friction * p + mu2 * q, w - friction * (t * sb + cb) + mu2 * (w - t * cb + sb));
}

float discBrakeFactor(float temperature, float wheelSpeed, float effectiveRadius, const VeBrakes& brakes)
{
    // The 2 stands for the two faces of the disc. Wheel speed times radius is the sliding speed at
    // which the multiplier is looked up.
    return 2.0f * liningFriction(brakes, temperature) * frictionMultiplier(brakes, wheelSpeed * effectiveRadius);
}

float chamberStrokeFactor(float temperature, float referenceTemperature, float initialStroke, const float* set0)
{
    // In the order read: the factor at the bend of the curve, the stroke at the bend, the stroke
    // where the factor reaches 0, and the added stroke per degree.
    const float f2 = set0[14], s2 = set0[15], smax = set0[16], k = set0[17];
    const float s = (temperature - referenceTemperature) * k + initialStroke;
    // Two straight lines meet at the bend. With f2 = 0.8, s2 = 2 and smax = 2.5, a stroke of 1
    // gives 0.5 * 0.2 + 0.8 = 0.9, a stroke of 2.25 gives 0.8 - 0.5 * 0.8 = 0.4, and a stroke of 3
    // would give -0.8 and is held at 0.
    if (s2 > s)
        return divide(s2 - s, s2) * (1.0f - f2) + f2;
    // A chamber at the end of its stroke gives no force: never below 0 (an undefined factor stays
    // undefined).
    const float falling = f2 - divide(s - s2, smax - s2) * f2;
    return falling < 0.0f ? 0.0f : falling;
}

}  // namespace brakemodel

float brakeTorqueModel(const VeBrakes& brakes, float temperature, float referenceTemperature, float wheelSpeed,
                       float& pushOutPressure, float& brakeFactor, float& actuationFactor, float initialStroke)
{
    using namespace brakemodel;
    const float* d0 = brakes.data[0].var;
    const float* d1 = brakes.data[1].var;
    const int type = brakes.currentType;
    if (type == kBrakeGeneric) {
        pushOutPressure = brakes.pressure;
        return brakes.torque;
    }
    if (type == kBrakeDisc || type == kBrakeAirDisc) {
        // A quarter of the sum of two diameters is their mean radius: 10 and 6 give 4, halfway
        // between 5 and 3.
        const float radius = times(d0[4] + d0[5], 0.25);
        brakeFactor = discBrakeFactor(temperature, wheelSpeed, radius, brakes);
        if (type == kBrakeDisc) {
            // Pi / 4 times the square is the area of a round piston, with entry 1 as its diameter.
            actuationFactor = d0[0] * d0[2] * times(kPi, 0.25) * (d0[1] * d0[1]);
        } else {
            actuationFactor = d0[2] * d0[0] * d1[23] * d0[28];
            actuationFactor *= chamberStrokeFactor(temperature, referenceTemperature, initialStroke, d0);
        }
        pushOutPressure = d0[3];
        return brakeFactor * actuationFactor * radius;
    }
    // The disc types have returned by now, so this catches negative and too large numbers. The
    // default case of the switch below can then only be the dual wedge.
    if (type < kBrakeDuoServo || type > kBrake2Wedge) {
        pushOutPressure = 0;
        return 0;
    }
    const float mu = liningFriction(brakes, temperature);
    // The record holds the drum's diameter, while the shoe formulas and the torque need its
    // radius.
    const float r = times(d1[4], 0.5);
    const float eta = d1[2];
    pushOutPressure = d1[3];
    // The two shoes: primary takes arc 6, start 7, lining angle 8, abutment angle 17 and friction
    // 19; secondary 9, 10, 11, 18 and 20.
    auto pivot = [&](bool secondary, bool trailing) {
        return pivotShoeFactor(trailing, d1[secondary ? 9 : 6], d1[secondary ? 10 : 7], d1[12], r, d1[13], mu);
    };
    auto abutment = [&](bool secondary) {
        return abutmentShoeFactor(d1[secondary ? 9 : 6], d1[secondary ? 11 : 8], r, d1[15], d1[14], d1[16],
                                  d1[secondary ? 20 : 19], d1[secondary ? 18 : 17], mu);
    };
    switch (type) {
    case kBrakeDuoServo: {
        const float s1 = abutment(false);
        // The primary shoe pushes the secondary one, and k is how many times the applied force it
        // passes on. With s1 = 2, r = 5 and both distances 4, k = (10 + 4) / 4 = 3.5; a secondary
        // factor of 3 then makes the brake factor 2 + 3 * 3.5 = 12.5.
        const float k = divide(s1 * r + d1[15], d1[14]);
        const float s2 = pivot(true, false);
        brakeFactor = s1 + s2 * k;
        actuationFactor = eta * times(kPi, 0.25) * (d1[0] * d1[0]);
        return brakeFactor * actuationFactor * r;
    }
    case kBrakeDuplex: {
        brakeFactor = abutment(false) + abutment(true);
        actuationFactor = eta * times(kPi, 0.25) * (d1[0] * d1[0]);
        return brakeFactor * actuationFactor * r;
    }
    case kBrake1Piston:
    case kBrake2Piston: {
        const float s1 = pivot(false, false);
        // With one piston the secondary shoe trails; with two, both shoes lead.
        const float s2 = pivot(true, type == kBrake1Piston);
        const float d1sq = d1[0] * d1[0], d2sq = d1[1] * d1[1];
        brakeFactor = s1 + s2;
        // An eighth of pi is half of pi / 4, so this is the mean of the two piston areas times the
        // efficiency.
        actuationFactor = times((d1sq + d2sq) * eta * kPi, 0.125);
        // Each shoe is weighted with its own piston, so the torque can differ from brake factor ×
        // actuation factor × r. Diameters 1 and 2 with shoe factors 1 and 2 give 1 + 8 = 9 here,
        // against 2.5 * 3 = 7.5 from the means.
        return (d1sq * s1 + d2sq * s2) * (kPi / 4.0f) * eta * r;
    }
    case kBrakeSCam:
    case kBrake1Wedge: {
        brakeFactor = pivot(true, true) + pivot(false, false);
        if (type == kBrakeSCam)
            actuationFactor = times(divide(d1[22] * eta * d1[24], d1[25]), 0.5);
        else
            actuationFactor = times(divide(d1[22] * eta, std::tan(times(d1[26], 0.5))), 0.5);
        // This must follow both branches above, since the stroke loss applies to the S-cam and the
        // single wedge alike.
        actuationFactor *= chamberStrokeFactor(temperature, referenceTemperature, initialStroke, d0);
        return brakeFactor * actuationFactor * r;
    }
    default: {  // dual wedge
        const float s1 = abutment(false), s2 = abutment(true);
        brakeFactor = s1 + s2;
        const float a = d1[22];
        const float t1 = std::tan(times(d1[26], 0.5)), t2 = std::tan(times(d1[27], 0.5));
        // The wedge force per shoe, A / t · eta / 2, of the two wedges averaged: the factor the
        // torque uses (with equal wedge angles torque = brake factor × actuation factor × r).
        actuationFactor = times((divide(a, t1) + divide(a, t2)) * eta, 0.25);
        // Each shoe's factor goes with its own wedge angle, so s1 must stay paired with t1 and s2
        // with t2.
        return times((divide(a * s2, t2) + divide(a * s1, t1)) * eta, 0.5) * r;
    }
    }
}

BrakeModelResult evaluateBrake(const VeBrakes& brakes, float temperature, float pushOut)
{
    BrakeModelResult result;
    result.pushOut = pushOut;
    // Equal temperatures and no initial stroke make the stroke 0, so chamberStrokeFactor gives 1
    // whenever the stroke at the bend is above 0.
    result.torque = brakeTorqueModel(brakes, temperature, temperature, 0.0f, result.pushOut, result.brakeFactor,
                                     result.actuationFactor, 0.0f);
    return result;
}

bool brakeResultDefined(float value)
{
    // This refuses an infinity from an overflow as well as the NaN of a zero denominator.
    return std::isfinite(value);
}

DescribedBrakeFigures describedBrakeFigures(const VeBrakes& brakes)
{
    const BrakeModelResult r = evaluateBrake(brakes, kBrakeCaseTemperature, brakes.pressure);
    DescribedBrakeFigures figures;
    figures.torque = r.torque;
    figures.pushOut = r.pushOut;
    figures.brakeFactor = r.brakeFactor;
    figures.actuationFactor = r.actuationFactor;
    return figures;
}
