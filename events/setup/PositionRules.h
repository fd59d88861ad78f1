#pragma once
// The rules of the position and velocity window that need no window: which language entry each
// of the fourteen fields uses for each kind of object, which fields can be edited, the loading
// and storing of a position record, the centre-of-gravity basis of a vehicle's position, the
// horizontal velocity that follows from total speed, vertical speed and sideslip, the angle
// brought near a stored one, and the walks along an event's tow chain.
#include "calc/records/PositionRecords.h"

#include <array>
#include <cstdint>
#include <vector>

class CalcNode;
class ResourceNode;

namespace placing {

// What is shown: a vehicle (earth axes), a pedestrian (earth axes, human entries for speeds) or
// an occupant (its vehicle's axes).
enum class ObjectKind { Vehicle, Pedestrian, Occupant };

// The fourteen shown quantities.
enum Field { X, Y, Z, Roll, Pitch, Yaw, Total, U, V, W, Sideslip, RollRate, PitchRate, YawRate, kFieldCount };

// The language entry of a field for a kind of object.
const char* fieldEntry(ObjectKind kind, Field field);
// The entries the window needs, in the order it looks them up when it is made.
const std::array<const char*, 21>& windowEntries();

// Whether a field can be edited: rootOrLead (a human's root segment, a vehicle that is not
// towed), threeD (the method is three-dimensional), assigned (the velocity is given).
bool fieldEnabled(Field field, bool rootOrLead, bool threeD, bool assigned);

// The shown values in program units, in Field order.
using Values = std::array<float, kFieldCount>;

// Record to values, without any basis offset.
Values loadRecord(const PosVel& record);
// Values to record; inUse is set. U and V are stored as given.
void storeRecord(const Values& values, PosVel& record);
// One field through its entry: program to display units (toDisplay true) or back.
Values convertValues(const Values& values, ObjectKind kind, bool toDisplay);
// Each value rounded to the precision its field shows (converted, printed, read back,
// converted back).
Values roundToShown(const Values& programValues, ObjectKind kind);

// The horizontal components from total speed T, vertical speed W and sideslip s (program units):
// h = sqrt(T^2 - W^2), U = h cos s, V = h sin s when |T| > |W|, else both 0.
void horizontalVelocity(double total, double vertical, double sideslip, double& u, double& v);
// |W| not greater than |total|.
bool isVerticalVelocityValid(double total, double vertical);

// The angle moved by whole turns into [reference - pi, reference + pi]. A non-finite angle or
// reference gives the reference back (the stored angle is kept).
float wrapAngleNear(float angle, float reference);

// The basis offset turned into earth axes by roll, pitch and yaw (Rd).
std::array<float, 3> turnedOffset(const std::array<float, 3>& d, float roll, float pitch, float yaw);
// The one-time conversion of a record to the sprung-mass basis: with the total-mass reference
// and a record not yet converted, x and y lose the unturned d (z unchanged); the record is then
// marked converted whatever the reference. True when x and y moved.
bool convertRecordToSprungBasis(PosVel& record, const std::array<float, 3>& d, bool totalMassReference);

// The lead unit of a vehicle's tow chain (the vehicle itself when it is not towed), and the
// chain from a unit down through the units it tows. Both walks stop after as many steps as the
// event has vehicles (a chain that leads back on itself, as a damaged file can hold, ends).
int32_t leadUnit(const CalcNode& event, int32_t vehicleId);
std::vector<int32_t> towChain(const CalcNode& event, int32_t unitId);

}  // namespace placing
