#include "app/ViewUtilities.h"

#include "model/VehicleNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

bool sameText(const char* a, const char* b, size_t size)
{
    return std::strncmp(a, b, size) == 0;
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

PrintArea computePrintArea(uint32_t viewportSize, const PrintDevice& device)
{
    const int width = static_cast<int>(viewportSize & 0xFFFFu);
    const int height = static_cast<int>(viewportSize >> 16);
    const int rightStrip = device.pageWidth - device.leftOffset - device.printableWidth;
    const int bottomStrip = device.pageHeight - device.topOffset - device.printableHeight;
    const int mx = std::max(device.leftOffset, rightStrip);
    const int my = std::max(device.topOffset, bottomStrip);

    PrintArea area;
    area.left = mx - device.leftOffset;
    area.top = my - device.topOffset;
    const int aw = device.pageWidth - 2 * mx;
    const int ah = device.pageHeight - 2 * my;
    area.side = std::min(aw, ah);

    const float m = static_cast<float>(width) / static_cast<float>(height == 0 ? 1 : height);
    if (m == 0.0f || m == 1.0f || ah == 0)
        return area;
    if (static_cast<float>(aw) / static_cast<float>(ah) > 1.0f) {
        area.side = ah;
        area.xScale = m;
        area.yScale = 1.0f;
    } else {
        area.side = aw;
        area.xScale = 1.0f;
        area.yScale = 1.0f / m;
    }
    return area;
}

int compareVehicleInfo(VeInfo a, VeInfo b)
{
    const VeDescription& da = a.description;
    const VeDescription& db = b.description;
    if (da.Type != db.Type || !sameText(da.Make, db.Make, sizeof da.Make) ||
        !sameText(da.Model, db.Model, sizeof da.Model) || !sameText(da.Year, db.Year, sizeof da.Year) ||
        !sameText(da.Style, db.Style, sizeof da.Style))
        return 1;
    if (a.NumAxles != b.NumAxles || a.DriverSide != b.DriverSide || a.EngineLocation != b.EngineLocation ||
        a.DriveAxle != b.DriveAxle)
        return -1;
    return 0;
}

int compareTimeStamps(int64_t first, int64_t second)
{
    return first > second ? 1 : 0;
}
