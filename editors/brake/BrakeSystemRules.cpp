#include "editors/brake/BrakeSystemRules.h"

#include "editors/brake/BrakeAssemblyRules.h"
#include "model/VehicleNode.h"

std::vector<std::string> brakeSystemAxleKeys(int axleCount)
{
    static const char* const keys[3] = {"NumberOne", "NumberTwo", "NumberThree"};
    const int n = axleCount < 1 ? 1 : axleCount > 3 ? 3 : axleCount;
    return std::vector<std::string>(keys, keys + n);
}

int brakeSystemOpeningAxle(const VeBrakeSystem& system, int axleCount)
{
    const int n = axleCount < 1 ? 1 : axleCount > 3 ? 3 : axleCount;
    const int stored = system.systemFlags[0];
    return stored < 0 ? 0 : stored >= n ? n - 1 : stored;
}

void setBrakeSystemAssemblyType(VeBrakeSystem& system, int axle, bool drum)
{
    brakeSystemAssemblyType(system, axle) = drum ? 1 : 0;
}

int axleWithDifferentBrakeTypes(const VehicleNode& vehicle)
{
    for (int axle = 0; axle < brakeAxleCount(vehicle); ++axle)
        if (vehicle.wheels[axle][0].brake.currentType != vehicle.wheels[axle][1].brake.currentType)
            return axle;
    return -1;
}

bool absGeneralEnabled(const AbsSystemState& state)
{
    return state.thisVehicle;
}

bool absCycleRateEnabled(const AbsSystemState& state)
{
    return state.thisVehicle && state.controlMethod == 0;
}

bool absDelaysEnabled(const AbsSystemState& state)
{
    return state.thisVehicle && state.delayMethod == 0;
}
