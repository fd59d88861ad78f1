#pragma once
// A steerable wheel's spindle: the steering offset at the ground and the stub-axle length are
// tied through the king-pin inclination, the wheel's static camber and its tire's unloaded
// radius; either one is worked out from the other. Angles in radians, lengths in inches.
#include <string>
#include <vector>

struct VeSpindle;
struct VeSuspensionData;
class VehicleNode;

// What the offset and the length are worked out with, for one wheel.
struct SpindleCoupling {
    float camber = 0;       // the suspension's static camber
    float tireRadius = 0;   // the unloaded radius of the wheel's tire
};
SpindleCoupling spindleCouplingOf(const VehicleNode& vehicle, int axle, int side, const VeSuspensionData& suspension);

// The stub-axle length of a steering offset; the previous length when the king-pin and camber
// give no length (a divisor of 0, a king-pin of 90 degrees).
float stubAxleLengthFor(float offset, float kingPin, const SpindleCoupling& coupling, float previousLength);
// The steering offset of a stub-axle length (the inverse); the previous offset when the
// king-pin gives none.
float steeringOffsetFor(float length, float kingPin, const SpindleCoupling& coupling, float previousOffset);

// The language keys of the spindle's dialog, in the order of its fields, then its title.
const std::vector<std::string>& spindleFieldKeys();
std::string spindleTitle(int axle, int side);
