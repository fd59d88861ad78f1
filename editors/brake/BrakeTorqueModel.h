#pragma once
// The torque model of one wheel's brake: from the designer parameters of its record, the torque
// ratio (brake torque per unit of line pressure, in*lb/psi), the brake factor, the actuation
// factor and the push-out pressure, for each of the ten brake types.
//
// Single precision throughout. A zero denominator (drum radius, S-cam radius, wedge angle,
// abutment distance, a self-locking shoe, a stroke table with no length) makes the result
// undefined: the quantities it reaches come back as NaN, never as an infinity or a wrong number,
// and callers show "undefined" and store nothing (brakeResultDefined).
#include "model/DatabaseDescription.h"
#include "model/records/VeChassis.h"

// Brake types (VeBrakes::currentType); the number is also the position in the type list.
enum BrakeType {
    kBrakeGeneric = 0,
    kBrakeDisc = 1,
    kBrakeDuoServo = 2,
    kBrakeDuplex = 3,
    kBrake1Piston = 4,
    kBrake2Piston = 5,
    kBrakeSCam = 6,
    kBrake1Wedge = 7,
    kBrake2Wedge = 8,
    kBrakeAirDisc = 9,
    kBrakeTypeCount = 10,
};

// The language key of a type's name ("BrakeGenericType" .. "BrakeAirDiscType"); null outside 0..9.
const char* brakeTypeKey(int type);

// The torque ratio. pushOutPressure, brakeFactor and actuationFactor are written only as the
// type needs (the generic type writes the push-out pressure alone; an unknown type writes a
// push-out pressure of 0 and returns 0); callers preset them.
float brakeTorqueModel(const VeBrakes& brakes, float temperature, float referenceTemperature, float wheelSpeed,
                       float& pushOutPressure, float& brakeFactor, float& actuationFactor, float initialStroke);

// The model's helpers, open for tests.
namespace brakemodel {
// The table counts read from a file are held to the six points the tables have.
int pointCount(int32_t stored);
float liningFriction(const VeBrakes& brakes, float temperature);
float frictionMultiplier(const VeBrakes& brakes, float slidingSpeed);
float pivotShoeFactor(bool trailing, float arc, float startAngle, float pinRadius, float drumRadius,
                      float blockLength, float friction);
float abutmentShoeFactor(float arc, float liningAngle, float drumRadius, float cylinderDistance,
                         float abutmentDistance, float abutmentWidth, float abutmentFriction, float abutmentAngle,
                         float friction);
float discBrakeFactor(float temperature, float wheelSpeed, float effectiveRadius, const VeBrakes& brakes);
float chamberStrokeFactor(float temperature, float referenceTemperature, float initialStroke, const float* set0);
}  // namespace brakemodel

// The model as the brake dialogs call it: the case's temperature as lining and reference
// temperature, wheel speed 0, initial stroke 0, the push-out output preset with pushOut and
// the factors with 0.
struct BrakeModelResult {
    float torque = 0;
    float pushOut = 0;
    float brakeFactor = 0;
    float actuationFactor = 0;
};
BrakeModelResult evaluateBrake(const VeBrakes& brakes, float temperature, float pushOut);

// A result that may be shown and stored (finite).
bool brakeResultDefined(float value);

// The air temperature of a case without an environment (degF), at which the brake dialogs then
// evaluate the model.
constexpr float kBrakeCaseTemperature = 68.0f;
// The figures a described vehicle's brake stores (model/DatabaseDescription.h): the model as the
// brake dialogs evaluate it at that temperature, the push-out preset with the record's.
DescribedBrakeFigures describedBrakeFigures(const VeBrakes& brakes);
