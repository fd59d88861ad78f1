#pragma once
// The rules of the brake assembly dialog of one wheel: its rows and the order OK checks them,
// which rows are open for typing, the wheels a copy reaches, the per-axle assembly type of the
// vehicle's brake system, and the warning when the two sides of an axle differ.
#include <string>
#include <vector>

#include <cstdint>

class VehicleNode;
struct VeBrakeSystem;
struct VeBrakes;

// The brake system's axle shown last (its flag word 0) and the assembly type of each axle (words
// 1 to 3: 0 disc, 1 drum), as the record stores them.
int32_t& brakeSystemCurrentAxle(VeBrakeSystem& system);
int32_t& brakeSystemAssemblyType(VeBrakeSystem& system, int axle);

// The seven value rows, in dialog order.
enum BrakeRow { kRowLag, kRowRise, kRowPushOut, kRowTorque, kRowPStart, kRowRatio, kRowEffectiveness, kBrakeRowCount };

// The language key of a row ("BrakeTimeLag" ...).
const char* brakeRowKey(int row);
// The order in which OK checks the rows.
const std::vector<int>& brakeRowCheckOrder();

// What decides which rows take typing.
struct BrakeRowState {
    int type = 0;               // the type chosen in the list
    bool proportioningOn = true;
    bool antilockOn = true;
    bool vehicleHasAbs = false;  // the vehicle's anti-lock system replaces the simple antilock
};
// Push-out pressure and torque ratio are typed only for the generic type (a designer computes
// them); the proportioning rows only with proportioning on; the effectiveness only with the
// simple antilock on and no anti-lock system. OK checks and stores only the open rows.
bool brakeRowEnabled(int row, const BrakeRowState& state);

// The vehicle's axle count as stored, held to 1..3.
int brakeAxleCount(const VehicleNode& vehicle);

// A wheel: axle 0..2, side 0 right, 1 left.
struct WheelRef {
    int axle = 0;
    int side = 0;
    bool operator==(const WheelRef& o) const { return axle == o.axle && side == o.side; }
};
// The wheels, other than the edited one, that the copies reach: the other side of the axle;
// the same side of every other axle; with both, every wheel of every axle.
std::vector<WheelRef> brakeCopyTargets(int axle, int side, int axleCount, bool otherSide, bool otherAxles);

// The assembly type of an axle for a brake type: 0 disc (disc, air disc), 1 drum (the drum
// types), -1 for the generic type (the axle keeps its own).
int assemblyTypeOfBrake(int brakeType);

// What OK of the assembly dialog writes into the vehicle beside the wheel itself: the axle's
// assembly type and the copies. True when the other side of the axle then has another brake type
// (the dialog warns).
bool applyBrakeAssembly(VehicleNode& vehicle, int axle, int side, const VeBrakes& brakes, bool otherSide,
                        bool otherAxles);

// Axle and side texts of the titles ("VeAxle1".., "VeBadAxle"; "VeRightSide", "VeLeftSide", "VeNoSide").
const char* brakeAxleKey(int axle);
const char* brakeSideKey(int side);
// "Brake Assembly : Blue car  (Axle 1, Left)"
std::string brakeAssemblyTitle(const std::string& vehicleName, int axle, int side);
// "ABS Wheel Data:  Axle 1 (Left Side)"
std::string absWheelTitle(int axle, int side);
