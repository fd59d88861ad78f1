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

// ---- The two-dimensional model's brake dialogs

struct VeBrakes;

// The brake designer's chamber list of the two-dimensional model: six chambers (9, 12, 20, 24,
// 30, 36 in^2; no 18). The record keeps the position in the seven-entry list of the S-cam
// designer, so both models open the same chamber: an item maps to and from that position by area.
constexpr int kTwoDChamberCount = 6;
const char* twoDChamberKey(int item);
// The item showing a stored position (held as the S-cam designer holds it); -1 when the list has
// no chamber of that area (18 in^2) or the position is outside 0..6.
int twoDChamberItem(float storedPosition);
// The stored position of an item; -1 outside 0..5.
int chamberPositionOfTwoDItem(int item);

// The values of the two-dimensional brake designer (program units). The chamber item -1 keeps
// the stored chamber.
struct TwoDBrakeDesign {
    int chamberItem = -1;
    float slackAdjusterLength = 0;
    float sCamRadius = 0;
    float drumDiameter = 0;
    float maxStroke = 0;
};
// From the record: chamber, slack adjuster and S-cam radius and drum diameter in the type's
// parameter set (set 0 for the disc brake, else 1), the maximum stroke in set 0.
TwoDBrakeDesign twoDBrakeDesignOf(const VeBrakes& brakes, int brakeType);
// Into the record, with the chosen chamber's area. When the wheel's brake is an S-cam, its brake
// factor, actuation factor and torque ratio follow the new geometry (the torque model at the
// temperature; an undefined result is not stored).
void storeTwoDBrakeDesign(VeBrakes& brakes, int brakeType, const TwoDBrakeDesign& design, float temperature);

// The "Brake Designer" button of the two-dimensional assembly: air brakes of trucks, trailers
// and dollies (vehicle types 4, 5, 6).
bool twoDBrakeDesignerAllowed(int vehicleType);
// What OK of the two-dimensional assembly writes into the vehicle beside its own wheel: the whole
// record to the wheels the copies reach (the same targets as the full assembly dialog's copies);
// the axles' assembly types stay.
void copyTwoDBrakes(VehicleNode& vehicle, int axle, int side, const VeBrakes& brakes, bool otherSide,
                    bool otherAxles);
