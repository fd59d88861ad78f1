/*
 * Seats a chain of units on the ground from front to back, passing each unit's resulting transform
 * on to the next.
 */
#include "events/setup/GroundFit.h"

#include "events/setup/PositionRules.h"
#include "kits/vehicle/VehicleKit.h"

#include <Inventor/SbMatrix.h>

namespace placing {

int fitChainToGround(const std::vector<ChainUnit>& chain)
{
    SbMatrix transform = SbMatrix::identity();
    int fitted = 0;
    for (const ChainUnit& unit : chain) {
        // Units fitted before the break keep their new angles.
        if (!unit.kit || !unit.record)
            break;
        float roll = 0, pitch = 0, yaw = 0;
        SbMatrix next = SbMatrix::identity();
        unit.kit->placeOnGround(transform, roll, pitch, yaw, next);
        PosVel& r = *unit.record;
        r.pitch = wrapAngleNear(pitch, r.pitch);
        r.yaw = wrapAngleNear(yaw, r.yaw);
        r.roll = wrapAngleNear(roll, r.roll);
        // Without this step the next unit would be seated under the wrong transform.
        transform = next;
        ++fitted;
    }
    return fitted;
}

}  // namespace placing
