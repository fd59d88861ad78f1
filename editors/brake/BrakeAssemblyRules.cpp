#include "editors/brake/BrakeAssemblyRules.h"

#include "editors/brake/BrakeTorqueModel.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

int32_t& brakeSystemCurrentAxle(VeBrakeSystem& system)
{
    return system.systemFlags[0];
}

int32_t& brakeSystemAssemblyType(VeBrakeSystem& system, int axle)
{
    return system.systemFlags[1 + (axle < 0 ? 0 : axle > 2 ? 2 : axle)];
}

const char* brakeRowKey(int row)
{
    static const char* const keys[kBrakeRowCount] = {
        "BrakeTimeLag",         "BrakeTimeRise",        "BrakePushoutPress",   "BrakeTorqueRatio",
        "BrakeProportionStart", "BrakeProportionRatio", "BrakeAntilockEffect",
    };
    return row >= 0 && row < kBrakeRowCount ? keys[row] : nullptr;
}

const std::vector<int>& brakeRowCheckOrder()
{
    static const std::vector<int> order = {kRowEffectiveness, kRowTorque, kRowPushOut, kRowPStart,
                                           kRowRatio,         kRowLag,    kRowRise};
    return order;
}

bool brakeRowEnabled(int row, const BrakeRowState& state)
{
    switch (row) {
    case kRowPushOut:
    case kRowTorque:
        return state.type == kBrakeGeneric;
    case kRowPStart:
    case kRowRatio:
        return state.proportioningOn;
    case kRowEffectiveness:
        return state.antilockOn && !state.vehicleHasAbs;
    default:
        return row == kRowLag || row == kRowRise;
    }
}

int brakeAxleCount(const VehicleNode& vehicle)
{
    const int n = vehicle.info.NumAxles;
    return n < 1 ? 1 : n > 3 ? 3 : n;
}

std::vector<WheelRef> brakeCopyTargets(int axle, int side, int axleCount, bool otherSide, bool otherAxles)
{
    std::vector<WheelRef> targets;
    const int other = side == 0 ? 1 : 0;
    if (otherSide)
        targets.push_back({axle, other});
    if (otherAxles) {
        for (int a = 0; a < axleCount; ++a) {
            if (a == axle)
                continue;
            targets.push_back({a, side});
            if (otherSide)
                targets.push_back({a, other});
        }
    }
    return targets;
}

int assemblyTypeOfBrake(int brakeType)
{
    if (brakeType == kBrakeDisc || brakeType == kBrakeAirDisc)
        return 0;
    if (brakeType >= kBrakeDuoServo && brakeType <= kBrake2Wedge)
        return 1;
    return -1;
}

bool applyBrakeAssembly(VehicleNode& vehicle, int axle, int side, const VeBrakes& brakes, bool otherSide,
                        bool otherAxles)
{
    if (axle < 0 || axle > 2 || side < 0 || side > 1)
        return false;
    const int assembly = assemblyTypeOfBrake(brakes.currentType);
    if (assembly >= 0)
        brakeSystemAssemblyType(vehicle.brakeSystem, axle) = assembly;
    for (const WheelRef& wheel : brakeCopyTargets(axle, side, brakeAxleCount(vehicle), otherSide, otherAxles))
        vehicle.wheels[wheel.axle][wheel.side].brake = brakes;
    return vehicle.wheels[axle][side == 0 ? 1 : 0].brake.currentType != brakes.currentType;
}

const char* brakeAxleKey(int axle)
{
    switch (axle) {
    case 0:
        return "VeAxle1";
    case 1:
        return "VeAxle2";
    case 2:
        return "VeAxle3";
    default:
        return "VeBadAxle";
    }
}

const char* brakeSideKey(int side)
{
    return side == 0 ? "VeRightSide" : side == 1 ? "VeLeftSide" : "VeNoSide";
}

std::string brakeAssemblyTitle(const std::string& vehicleName, int axle, int side)
{
    return languageText("BrakeInformationTitle") + vehicleName + " " + " (" + languageText(brakeAxleKey(axle)) +
           ", " + languageText(brakeSideKey(side)) + ")";
}

std::string absWheelTitle(int axle, int side)
{
    return languageText("AbsWheelDataTitle") + "  " + languageText(brakeAxleKey(axle)) + " (" +
           languageText(brakeSideKey(side)) + " Side)";
}
