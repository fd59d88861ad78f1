#pragma once
// The ground fit of a vehicle and the units it tows at one position: each unit's kit seats
// itself on the terrain under the transform the unit before it gives, and its record takes the
// fitted roll, pitch and yaw, each moved by whole turns to lie near the stored angle. Positions
// are not changed.
#include "calc/records/PositionRecords.h"

#include <vector>

class VehicleKit;

namespace placing {

struct ChainUnit {
    VehicleKit* kit = nullptr;
    PosVel* record = nullptr;
};

// Fits the units in chain order, stopping at the first without a kit or record; the number fitted.
int fitChainToGround(const std::vector<ChainUnit>& chain);

}  // namespace placing
