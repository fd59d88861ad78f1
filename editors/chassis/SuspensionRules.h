#pragma once
// The rules of a wheel's suspension dialog, without windows: which suspension types an axle
// offers, which controls a type enables, whether the roll couple distribution can be edited and
// when it is refused, and what OK writes into the vehicle (the distribution over the axles and
// sides, the axle-level values of the partner wheel, the mirrored copy to the other side and the
// copy to every axle). The dialogs (editors/chassis/dialogs) only show and ask.
#include "editors/chassis/WheelRules.h"
#include "model/records/VeChassis.h"

#include <string>
#include <vector>

class VehicleNode;

// The title of a suspension field dialog: the title key's text, two blanks, the axle's text
// and the words in parentheses ("Springs and Shocks :  Axle 1 (Right)").
std::string suspensionFieldTitle(const char* titleKey, int axle, const std::string& inParentheses);
// The suspension dialog's title: "Suspension Data : Car  (Axle 1, Right Side)".
std::string suspensionDataTitle(const std::string& vehicleName, int axle, int side);

// The suspension types in the order of the type list; the index is the stored type.
enum SuspensionType { kIndependent = 0, kSolidAxle = 1, kTandemFourSpring = 2, kTandemWalking = 3 };
const char* suspensionTypeText(int index);

// Tandem types are offered on a rear axle of a vehicle of more than two axles, and on the last
// two axles of a trailer (type 5) or dolly (type 6) of more than one axle.
bool tandemTypesAllowed(const VehicleNode& vehicle, int axle);
// The number of types the axle offers: two, or four with the tandem types.
int offeredSuspensionTypeCount(const VehicleNode& vehicle, int axle);
// The texts of the type list of the axle.
std::vector<std::string> offeredSuspensionTypes(const VehicleNode& vehicle, int axle);
// The list entry a stored type selects: itself when offered, else "Solid Axle".
int shownSuspensionType(int storedType, int offeredCount);

// What a type selected in the list enables.
struct SuspensionTypeControls {
    bool inertias;      // the solid axle's weight and inertia
    bool antiPitch;     // the anti-pitch table
    bool interTandem;   // the inter-tandem load transfer
    bool tables;        // camber and roll steer as tables (else one value each)
};
SuspensionTypeControls controlsOfSuspensionType(int index);

// The roll couple distribution can be edited on a vehicle of two or more axles whose driver
// sits on a side, or on a movable barrier (type 8).
bool rollCoupleEditable(const VehicleNode& vehicle);
// A rear axle of a vehicle of more than two axles carries v on each of the rear axles, leaving
// 1 - 2v for the front: more than 0.5 is refused ("ErVehSuspLatLoadXfer").
bool rollCoupleRefused(const VehicleNode& vehicle, int axle, float rollCouple);
// The share v of the roll couple given to the axle, the rest spread over the others, alike on
// both sides.
void distributeRollCouple(VehicleNode& vehicle, int axle, int side, float rollCouple);

// What OK does with the roll couple distribution. A share the user typed is shared out over the
// axles, or refused when it cannot be ("ErVehSuspLatLoadXfer"). A share not typed (the field left
// as shown, or one that cannot be edited) never blocks OK: the stored shares stay as they are
// when they are a valid distribution (every share from 0 to 1, at most 0.5 on each rear axle of a
// vehicle of more than two axles), else they are shared out again and the user is told.
enum class RollCoupleStep { Keep, Distribute, Refuse, Repair };
RollCoupleStep rollCoupleStep(const VehicleNode& vehicle, int axle, float shown, bool typed);
// Whether one axle's share can be shared out: 0 to 1, and not refused.
bool rollCoupleShareSound(const VehicleNode& vehicle, int axle, float share);
// Whether the stored shares of the vehicle's axles, on both sides, are a valid distribution.
bool rollCoupleDistributionSound(const VehicleNode& vehicle);
// Shares the roll couple out again: from the edited axle's share when it can be, else from the
// front axle's share held to 0..1 (as an OK of the front axle does). Returns what the user is
// told ("WrVehSuspLatLoadXferShared" with each axle's new share).
std::string repairRollCouple(VehicleNode& vehicle, int axle, int side, float shown);

// The suspension of the other side of the axle: the steer-axis point's y and the roll-steer
// polynomial (constant, linear, quadratic, cubic) change sign; the solid coefficient does not.
VeSuspensionData mirroredSuspension(const VeSuspensionData& suspension);

// What OK of the suspension dialog writes.
struct SuspensionEdit {
    VeSuspensionData work;   // the dialog's copy with its sub-records as confirmed
    int type = kSolidAxle;   // the selected entry of the type list
    float interTandem = 3.0f;
    float rollCouple = 0.5f;
    // Keep leaves every share as stored; Repair has been done by the dialog before the store.
    RollCoupleStep rollCoupleStep = RollCoupleStep::Distribute;
    bool copyToOtherSide = false;
    bool copyToOtherAxles = false;
};
// Writes the edit into the vehicle: the distribution of the roll couple (as its step says), the wheel's type,
// inter-tandem transfer and sub-records, the partner's type and axle-level values (roll
// stiffness, roll centre, spring spacing, the axle's inertias, the solid roll steer), then the
// copies. A copy to another axle takes the type only where that axle offers it (else "Solid
// Axle"), gives the partner the same type and axle-level values, recomputes the steer-axis
// point of every wheel written from its own location, and shares the roll couple equally.
void storeSuspension(VehicleNode& vehicle, WheelPosition wheel, const SuspensionEdit& edit);
