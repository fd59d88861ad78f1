#include "model/CgBasis.h"

#include "foundation/Configuration.h"
#include "model/VehicleNode.h"

#include <algorithm>
#include <cmath>

namespace {

// The unsprung weight of one wheel: its tires, and half its suspension's unsprung mass unless
// the suspension is of type 0.
float unsprungWeight(const VeWheelInfo& wheel, float gravity)
{
    float weight = static_cast<float>(wheel.numTires) * wheel.tire.physical.mass * gravity;
    if (wheel.suspension.type != 0)
        weight += 0.5f * wheel.suspension.inertias.mass * gravity;
    return weight;
}

float finiteOr(float value, int32_t& status)
{
    if (std::isfinite(value))
        return value;
    status = kCgBasisZeroWeight;
    return 0.0f;
}

}  // namespace

float convertVehicleCGBasis(const VehicleNode& vehicle, int axis, int direction, const float* coordinates,
                            int32_t& status, float gravity)
{
    status = kCgBasisOk;
    const int axles = std::min(vehicle.info.NumAxles, 3);
    if (axles < 1)
        return 0.0f;
    if (axis < 0 || axis > 2) {
        status = kCgBasisBadAxis;
        return 0.0f;
    }
    const float g = gravity;
    const float total = vehicle.inertialData.mass * g;

    // Group sums: for x the front axle against the rest; for y and z the first wheels against
    // the second wheels.
    float weightA = 0, momentA = 0, weightB = 0, momentB = 0;
    for (int i = 0; i < axles; ++i) {
        for (int side = 0; side < 2; ++side) {
            const VeWheelInfo& wheel = vehicle.wheels[i][side];
            const float wu = unsprungWeight(wheel, g);
            const float c = direction == 1 ? wheel.location.loc[axis] : (coordinates ? coordinates[2 * i + side] : 0.0f);
            const bool groupA = axis == 0 ? i == 0 : side == 0;
            if (groupA) {
                weightA += wu;
                momentA += wu * c;
            } else {
                weightB += wu;
                momentB += wu * c;
            }
        }
    }
    const float sprung = total - weightA - weightB;

    // Every weight divided by below must be non-zero.
    if (total == 0.0f || (direction != 1 && sprung == 0.0f)) {
        status = kCgBasisZeroWeight;
        return 0.0f;
    }
    if (axis == 2) {
        float result = direction == 1 ? (momentA + momentB) / total : -(momentA + momentB) / sprung;
        return finiteOr(result, status);
    }
    const bool hasGroupB = axis != 0 || axles >= 2;
    if (weightA == 0.0f || (hasGroupB && weightB == 0.0f)) {
        status = kCgBasisZeroWeight;
        return 0.0f;
    }
    const float first = momentA / weightA;
    const float span = hasGroupB ? first - momentB / weightB : first;
    // Both wheel groups at the same place: the conversion gives 0 on that axis.
    if (span == 0.0f)
        return 0.0f;
    float result;
    if (direction == 1)
        result = -(((sprung * first / span + weightB) * span - first * total) / total);
    else
        result = -(((first * total / span - weightB) * span - first * sprung) / sprung);
    return finiteOr(result, status);
}

void rotateBodyToGlobal(float& x, float& y, float& z, float roll, float pitch, float yaw)
{
    const double cr = static_cast<float>(std::cos(static_cast<double>(roll)));
    const double sr = static_cast<float>(std::sin(static_cast<double>(roll)));
    const double cp = static_cast<float>(std::cos(static_cast<double>(pitch)));
    const double sp = static_cast<float>(std::sin(static_cast<double>(pitch)));
    const double cy = static_cast<float>(std::cos(static_cast<double>(yaw)));
    const double sy = static_cast<float>(std::sin(static_cast<double>(yaw)));
    const double bx = x, by = y, bz = z;
    x = static_cast<float>(bx * cy * cp + by * (cy * sr * sp - sy * cr) + bz * (cy * sp * cr + sy * sr));
    y = static_cast<float>(bx * sy * cp + by * (sy * sr * sp + cy * cr) + bz * (sy * sp * cr - cy * sr));
    z = static_cast<float>(-bx * sp + by * cp * sr + bz * cp * cr);
}

bool cgBasisOffsets(const VehicleNode& vehicle, float gravity, float offsets[3])
{
    bool ok = true;
    for (int axis = 0; axis < 3; ++axis) {
        int32_t status = kCgBasisOk;
        offsets[axis] = convertVehicleCGBasis(vehicle, axis, 1, nullptr, status, gravity);
        ok = ok && status == kCgBasisOk;
    }
    return ok;
}

void basisChangeOffset(const VehicleNode& vehicle, float gravity, float roll, float pitch, float yaw,
                       int32_t newBasis, float offset[3])
{
    cgBasisOffsets(vehicle, gravity, offset);
    rotateBodyToGlobal(offset[0], offset[1], offset[2], roll, pitch, yaw);
    if (newBasis == 1)
        for (int axis = 0; axis < 3; ++axis)
            offset[axis] = -offset[axis];
}

BasisOffset::BasisOffset(float x, float y, float z) : offset_ {x, y, z} {}

BasisOffset BasisOffset::ofVehicle(const VehicleNode& vehicle, float gravity, int32_t totalMassDimensions)
{
    if (totalMassDimensions != 1)
        return BasisOffset();
    float offsets[3];
    cgBasisOffsets(vehicle, gravity, offsets);
    return BasisOffset(offsets[0], offsets[1], offsets[2]);
}

BasisOffset BasisOffset::ofVehicle(const VehicleNode& vehicle, float gravity)
{
    const Configuration* configuration = theConfiguration();
    return ofVehicle(vehicle, gravity, configuration ? configuration->totalMassDimensions : 0);
}
