/*
 * Works out the global shift of a vehicle's position for a change of basis: three body-axis
 * values, rotated by roll, pitch and yaw, then negated when the new basis is 1.
 */
#include "app/commands/PositionVelocityWindow.h"

#include "app/ViewUtilities.h"

void basisChangeOffset(const VehicleNode& vehicle, float gravity, float roll, float pitch, float yaw,
                       int32_t newBasis, float offset[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        int32_t status = 0;
        offset[axis] = convertVehicleCGBasis(vehicle, axis, 1, nullptr, status, gravity);
    }
    rotateBodyToGlobal(offset[0], offset[1], offset[2], roll, pitch, yaw);
    if (newBasis == 1)
        for (int axis = 0; axis < 3; ++axis)
            offset[axis] = -offset[axis];
}
