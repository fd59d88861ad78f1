#pragma once
// The rules of the vehicle's brake system dialogs: the axle list (one item per axle, the item's
// data its axle), the axle shown and its assembly type, and which of the anti-lock controller's
// rows take typing.
#include <string>
#include <vector>

class VehicleNode;
struct VeBrakeSystem;

// The axle items' language keys for a vehicle of that many axles (held to 1..3).
std::vector<std::string> brakeSystemAxleKeys(int axleCount);
// The axle the dialog opens on: the stored one held to 0..axleCount - 1.
int brakeSystemOpeningAxle(const VeBrakeSystem& system, int axleCount);
// Disc (false) or drum (true) chosen for an axle: its assembly type 0 or 1.
void setBrakeSystemAssemblyType(VeBrakeSystem& system, int axle, bool drum);
// The first axle of the vehicle whose two wheels have brakes of different types; -1 when none.
int axleWithDifferentBrakeTypes(const VehicleNode& vehicle);

// The anti-lock controller's rows. With the controller on the tow vehicle nothing of this
// vehicle's controller takes typing; on this vehicle the cycle rate takes typing when the
// control method is the system's (0), the two delays when the delay method is.
struct AbsSystemState {
    bool thisVehicle = true;
    int controlMethod = 2;
    int delayMethod = 2;
};
bool absGeneralEnabled(const AbsSystemState& state);
bool absCycleRateEnabled(const AbsSystemState& state);
bool absDelaysEnabled(const AbsSystemState& state);
