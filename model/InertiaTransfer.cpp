#include "model/InertiaTransfer.h"

#include "model/VehicleNode.h"

#include <algorithm>

namespace {

// Per axis: the two coordinates whose distances make the lever (d, b) and the coordinate of an
// axle's centre (a): roll y, z and z; pitch z, x and x; yaw x, y and x.
struct AxisRoles {
    int d, b, a;
};
constexpr AxisRoles kRoles[3] = {{1, 2, 2}, {2, 0, 0}, {0, 1, 0}};

float square(float x)
{
    return x * x;
}

}  // namespace

InertiaTransfer::InertiaTransfer(const VehicleNode& vehicle, const BasisOffset& offset) : vehicle_(vehicle)
{
    for (int k = 0; k < 3; ++k)
        c_[k] = offset.offset(k);
}

float InertiaTransfer::unsprungMass() const
{
    float unsprung = 0;
    const int axles = std::clamp<int32_t>(vehicle_.info.NumAxles, 0, 3);
    for (int a = 0; a < axles; ++a) {
        const auto& axle = vehicle_.wheels[a];
        if (axle[0].suspension.type != 0)
            unsprung += axle[0].suspension.inertias.mass;
        for (int side = 0; side < 2; ++side)
            unsprung += static_cast<float>(std::max<int32_t>(axle[side].numTires, 0)) * axle[side].tire.physical.mass;
    }
    return unsprung;
}

bool InertiaTransfer::transferMass(float& sprung, float& total, bool fromTotal) const
{
    const float unsprung = unsprungMass();
    if (fromTotal)
        sprung = total - unsprung;
    else
        total = sprung + unsprung;
    return sprung > 0;
}

bool InertiaTransfer::unsprungInertia(int axis, float& share) const
{
    if (axis < 0 || axis > 2)
        return false;
    const float sprungMass = vehicle_.inertialData.mass - unsprungMass();
    if (!(sprungMass > 0))
        return false;
    const AxisRoles r = kRoles[axis];
    float m = sprungMass * (square(c_[r.d]) + square(c_[r.b]));
    const int axles = std::clamp<int32_t>(vehicle_.info.NumAxles, 0, 3);
    for (int a = 0; a < axles; ++a) {
        const auto& axle = vehicle_.wheels[a];
        const VeSuspensionData& suspension = axle[0].suspension;
        if (suspension.type != 0) {
            const float centre = (axle[0].location.loc[r.a] + axle[1].location.loc[r.a]) / 2;
            m += square(centre - c_[r.a]) * suspension.inertias.mass;
            if (axis != 1)
                m += suspension.inertias.inertia;
        }
        for (int side = 0; side < 2; ++side) {
            const VeWheelInfo& wheel = axle[side];
            const VeTirePhysicalData& tire = wheel.tire.physical;
            const float* w = wheel.location.loc;
            const float own = axis == 1 ? tire.polarInertia : tire.steerInertia;
            // Every tire of the record at the record's place.
            const float tires = static_cast<float>(std::max<int32_t>(wheel.numTires, 0));
            m += tires * ((square(w[r.d] - c_[r.d]) + square(w[r.b] - c_[r.b])) * tire.mass + own);
        }
    }
    share = m;
    return true;
}

bool InertiaTransfer::transferInertia(float& sprung, float& total, int axis, bool fromTotal) const
{
    float share = 0;
    if (!unsprungInertia(axis, share))
        return false;
    if (fromTotal)
        sprung = total - share;
    else
        total = sprung + share;
    return sprung > 0;
}

bool InertiaTransfer::scaleByMassRatio(float oldMass, float newMass, float inertias[3])
{
    if (oldMass == 0)
        return false;
    for (int k = 0; k < 3; ++k)
        inertias[k] *= newMass / oldMass;
    return true;
}
