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
    axleCount_ = std::clamp<int32_t>(vehicle.info.NumAxles, 0, 3);
    for (int a = 0; a < axleCount_; ++a) {
        const auto& wheels = vehicle.wheels[a];
        Axle& axle = axles_[a];
        const VeSuspensionData& suspension = wheels[0].suspension;
        axle.solid = suspension.type != 0;
        axle.axleMass = suspension.inertias.mass;
        axle.axleInertia = suspension.inertias.inertia;
        if (axle.solid)
            unsprung_ += axle.axleMass;
        for (int side = 0; side < 2; ++side) {
            const VeWheelInfo& wheel = wheels[side];
            const VeTirePhysicalData& tire = wheel.tire.physical;
            for (int k = 0; k < 3; ++k)
                axle.location[side][k] = wheel.location.loc[k];
            // Every tire of the record at the record's place.
            axle.tires[side] = static_cast<float>(std::max<int32_t>(wheel.numTires, 0));
            axle.tireMass[side] = tire.mass;
            axle.steerInertia[side] = tire.steerInertia;
            axle.polarInertia[side] = tire.polarInertia;
            unsprung_ += axle.tires[side] * tire.mass;
        }
    }
}

float InertiaTransfer::unsprungMass() const
{
    return unsprung_;
}

bool InertiaTransfer::transferMass(float& sprung, float& total, bool fromTotal) const
{
    if (fromTotal)
        sprung = total - unsprung_;
    else
        total = sprung + unsprung_;
    return sprung > 0;
}

bool InertiaTransfer::unsprungInertia(int axis, float& share) const
{
    if (axis < 0 || axis > 2)
        return false;
    const float sprungMass = vehicle_.inertialData.mass - unsprung_;
    if (!(sprungMass > 0))
        return false;
    const AxisRoles r = kRoles[axis];
    float m = sprungMass * (square(c_[r.d]) + square(c_[r.b]));
    for (int a = 0; a < axleCount_; ++a) {
        const Axle& axle = axles_[a];
        if (axle.solid) {
            const float centre = (axle.location[0][r.a] + axle.location[1][r.a]) / 2;
            m += square(centre - c_[r.a]) * axle.axleMass;
            if (axis != 1)
                m += axle.axleInertia;
        }
        for (int side = 0; side < 2; ++side) {
            const float* w = axle.location[side];
            const float own = axis == 1 ? axle.polarInertia[side] : axle.steerInertia[side];
            m += axle.tires[side] * ((square(w[r.d] - c_[r.d]) + square(w[r.b] - c_[r.b])) * axle.tireMass[side] + own);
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
