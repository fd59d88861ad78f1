#pragma once
// The two reference points of vehicle coordinates and the turn of vehicle axes into earth axes.
// A vehicle's records hold its coordinates from the centre of gravity of its sprung mass; the
// user preference "Vehicle Dimensions Basis" (Configuration::totalMassDimensions) may show them
// from the centre of gravity of the whole vehicle instead. The offset between the two comes from
// the unsprung weights of the wheels (convertVehicleCGBasis); BasisOffset is what every dialog
// that shows vehicle coordinates applies to them; the placing of an object, the result windows
// and the variable lists turn that offset into earth axes (rotateBodyToGlobal).
#include <array>
#include <cstddef>
#include <cstdint>

class VehicleNode;

// Status of convertVehicleCGBasis.
constexpr int32_t kCgBasisOk = 0;
constexpr int32_t kCgBasisBadAxis = -9999;
// A weight the conversion divides by is 0 (no mass, or a wheel group without tires and
// unsprung mass): the result is 0 instead of a value that is not a number.
constexpr int32_t kCgBasisZeroWeight = -9998;

// Converts one coordinate (axis 0 x, 1 y, 2 z) of the basis origin. Direction 1: the position of
// the total-mass CG in the sprung-mass basis, from the wheel locations of the records. Any other
// direction: the position of the sprung-mass CG in the total-mass basis, from the caller's wheel
// coordinates (two per axle, the first wheel then the second). gravity: the case's gravitational
// constant. Single-precision arithmetic throughout.
float convertVehicleCGBasis(const VehicleNode& vehicle, int axis, int direction, const float* coordinates,
                            int32_t& status, float gravity);

// The three offsets (x, y, z, vehicle axes) of the vehicle's total-mass centre of gravity from its
// sprung-mass one (direction 1 on each axis); false when one of them could not be had (it is 0).
bool cgBasisOffsets(const VehicleNode& vehicle, float gravity, float offsets[3]);

// Turns a vehicle-fixed vector into earth-fixed axes: Rz(yaw) Ry(pitch) Rx(roll), angles in
// radians. x, y and z are all read before any is written.
void rotateBodyToGlobal(float& x, float& y, float& z, float roll, float pitch, float yaw);

// The offset the shown position of a vehicle moves by when the dimension basis changes to
// newBasis: the total-mass centre of gravity in the sprung-mass basis, turned into earth axes by
// the position's attitude, negated for a change to the total-mass basis.
void basisChangeOffset(const VehicleNode& vehicle, float gravity, float roll, float pitch, float yaw,
                       int32_t newBasis, float offset[3]);

// Stored and shown vehicle coordinates: shown = stored - o, stored = shown + o (program units, o
// per vehicle axis). o is the total-mass centre of gravity measured from the sprung-mass one
// when the basis is 1 (total mass), else 0. A dialog makes one when it opens and applies it to
// every value it shows and every value it stores, so a value the user leaves alone is stored as
// it was. Sizes taken between two coordinates need none.
class BasisOffset {
public:
    // No offset: the sprung-mass basis.
    BasisOffset() = default;
    BasisOffset(float x, float y, float z);
    // The vehicle's offset in the basis given (Configuration::totalMassDimensions).
    static BasisOffset ofVehicle(const VehicleNode& vehicle, float gravity, int32_t totalMassDimensions);
    // The same in the basis the user's configuration chooses (none without a configuration).
    static BasisOffset ofVehicle(const VehicleNode& vehicle, float gravity);

    float offset(int axis) const { return offset_[static_cast<size_t>(axis)]; }
    float shown(int axis, float stored) const { return stored - offset(axis); }
    float stored(int axis, float shown) const { return shown + offset(axis); }
    bool none() const { return offset_[0] == 0.0f && offset_[1] == 0.0f && offset_[2] == 0.0f; }

private:
    std::array<float, 3> offset_ {};
};
