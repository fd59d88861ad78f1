/*
 * Holds the calculations behind the position and velocity window, free of any widget. A PosVel
 * record becomes a Values array indexed by Field, passes through the language entries for unit
 * conversion and rounding, and goes back into the record. Separate helpers derive horizontal
 * speed, wrap angles, move a position to the sprung-mass basis and follow tow links. Apart from
 * the lookup of language entries, the functions work on their arguments alone.
 */
#include "events/setup/PositionRules.h"

#include "model/CgBasis.h"
#include "calc/CalcNode.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <algorithm>
#include <cmath>

namespace placing {

namespace {

// Vehicle, pedestrian, occupant.
const char* const kFieldEntries[kFieldCount][3] = {
    {"EventXPositionVeh", "EventXPositionVeh", "EventXPositionOcc"},
    {"EventYPositionVeh", "EventYPositionVeh", "EventYPositionOcc"},
    {"EventZPositionVeh", "EventZPositionVeh", "EventZPositionOcc"},
    {"EventRollOrientation", "EventRollOrientation", "EventRollOrientation"},
    {"EventPitchOrientation", "EventPitchOrientation", "EventPitchOrientation"},
    {"EventYawOrientation", "EventYawOrientation", "EventYawOrientation"},
    {"EventTotVelocity", "EventTotHumVelocity", "EventTotHumVelocity"},
    {"EventuVelocity", "EventFwdVelocity", "EventFwdVelocity"},
    {"EventvVelocity", "EventLatVelocity", "EventLatVelocity"},
    {"EventwVelocity", "EventVertVelocity", "EventVertVelocity"},
    {"EventSideslipVel", "EventSideslipVel", "EventSideslipVel"},
    {"EventRollVelocity", "EventRollVelocity", "EventRollVelocity"},
    {"EventPitchVelocity", "EventPitchVelocity", "EventPitchVelocity"},
    {"EventYawVelocity", "EventYawVelocity", "EventYawVelocity"},
};

// Null when there is no resource table or the entry is not found; callers then leave the field's
// value unconverted.
const ResourceNode* entryOf(ObjectKind kind, Field field)
{
    Resources* table = theResources();
    return table ? table->findNode(fieldEntry(kind, field)) : nullptr;
}

}  // namespace

const char* fieldEntry(ObjectKind kind, Field field)
{
    // The columns of kFieldEntries follow the order of ObjectKind and its rows the order of Field,
    // so a change to either enum needs the same change in the table.
    return kFieldEntries[field][static_cast<int>(kind)];
}

const std::array<const char*, 21>& windowEntries()
{
    // Lists the distinct names of kFieldEntries once each. Nothing ties the two together, so a
    // name changed there has to be changed here as well.
    static const std::array<const char*, 21> entries = {
        "EventXPositionVeh",  "EventYPositionVeh",     "EventZPositionVeh",   "EventRollOrientation",
        "EventPitchOrientation", "EventYawOrientation", "EventTotVelocity",   "EventuVelocity",
        "EventvVelocity",     "EventwVelocity",        "EventTotHumVelocity", "EventFwdVelocity",
        "EventLatVelocity",   "EventVertVelocity",     "EventSideslipVel",    "EventRollVelocity",
        "EventPitchVelocity", "EventYawVelocity",      "EventXPositionOcc",   "EventYPositionOcc",
        "EventZPositionOcc"};
    return entries;
}

bool fieldEnabled(Field field, bool rootOrLead, bool threeD, bool assigned)
{
    // Position depends on the unit leading and speeds on being assigned, while angles depend on
    // neither: a towed unit in a three-dimensional method can still have its roll, pitch and yaw
    // edited, but not X, Y or Z.
    switch (field) {
    case X:
    case Y:
        return rootOrLead;
    case Z:
        return rootOrLead && threeD;
    case Roll:
    case Pitch:
        return threeD;
    case Yaw:
        return true;
    case Total:
    case Sideslip:
    case YawRate:
    case U:
    case V:
        return assigned;
    case W:
    case RollRate:
    case PitchRate:
        return assigned && threeD;
    default:
        return false;
    }
}

Values loadRecord(const PosVel& r)
{
    Values v {};
    v[X] = r.xPos;
    v[Y] = r.yPos;
    v[Z] = r.zPos;
    v[Roll] = r.roll;
    v[Pitch] = r.pitch;
    v[Yaw] = r.yaw;
    v[Total] = r.totalVel;
    v[U] = r.uVel;
    v[V] = r.vVel;
    v[W] = r.wVel;
    v[Sideslip] = r.sideslip;
    v[RollRate] = r.rollRate;
    v[PitchRate] = r.pitchRate;
    v[YawRate] = r.yawRate;
    return v;
}

// Leaves flag76 alone, so storing edited values does not make convertRecordToSprungBasis shift the
// record a second time.
void storeRecord(const Values& v, PosVel& r)
{
    r.xPos = v[X];
    r.yPos = v[Y];
    r.zPos = v[Z];
    r.roll = v[Roll];
    r.pitch = v[Pitch];
    r.yaw = v[Yaw];
    r.totalVel = v[Total];
    r.uVel = v[U];
    r.vVel = v[V];
    r.wVel = v[W];
    r.sideslip = v[Sideslip];
    r.rollRate = v[RollRate];
    r.pitchRate = v[PitchRate];
    r.yawRate = v[YawRate];
    r.isUsed = 1;
}

Values convertValues(const Values& values, ObjectKind kind, bool toDisplay)
{
    // Starts as a copy so that a field without an entry keeps its value as given.
    Values out = values;
    for (int f = 0; f < kFieldCount; ++f)
        if (const ResourceNode* entry = entryOf(kind, Field(f)))
            out[size_t(f)] = entry->convert(values[size_t(f)], toDisplay ? 1 : 0);
    return out;
}

Values roundToShown(const Values& programValues, ObjectKind kind)
{
    Values out = programValues;
    for (int f = 0; f < kFieldCount; ++f) {
        const ResourceNode* entry = entryOf(kind, Field(f));
        if (!entry)
            continue;
        // Rounding has to happen in display units, since the format describes the printed number.
        // If the format keeps one decimal, a shown 12.34 becomes 12.3 and that is what is
        // converted back.
        const double shown = roundByFormat(fieldFormat(*entry), entry->convert(programValues[size_t(f)], 1));
        out[size_t(f)] = entry->convert(float(shown), 0);
    }
    return out;
}

void horizontalVelocity(double total, double vertical, double sideslip, double& u, double& v)
{
    // Guards the square root against a negative argument. A total of 5 with a vertical speed of 3
    // gives h = 4, so a sideslip of 0 yields u = 4 and v = 0. Only squares of the speeds are used,
    // so their signs have no effect on u and v.
    if (std::fabs(total) > std::fabs(vertical)) {
        const double h = std::sqrt(total * total - vertical * vertical);
        u = h * std::cos(sideslip);
        v = h * std::sin(sideslip);
    } else {
        u = v = 0.0;
    }
}

bool isVerticalVelocityValid(double total, double vertical)
{
    // Equal magnitudes pass: the motion is then wholly vertical and horizontalVelocity gives
    // zeros.
    return !(std::fabs(vertical) > std::fabs(total));
}

float wrapAngleNear(float angle, float reference)
{
    constexpr double kPi = 3.141592653589793;
    constexpr double kTurn = 2.0 * kPi;
    // A finite reference replaces an angle that is not finite. If the reference itself is not
    // finite there is nothing to wrap towards, and the angle comes back unchanged.
    if (!std::isfinite(angle) || !std::isfinite(reference))
        return std::isfinite(reference) ? reference : angle;
    double a = angle;
    const double ref = reference;
    // Whole turns by a remainder, not by repeated steps: a huge angle takes one step.
    if (a < ref - kPi || a > ref + kPi) {
        // Counts the turns from the lower end of the range. For angle 7 and reference 0 this is
        // floor(10.14 / 6.28) = 1, which leaves about 0.717.
        const double turns = std::floor((a - (ref - kPi)) / kTurn);
        a -= turns * kTurn;
        // The remainder can land just outside the range through rounding; one turn either way
        // corrects that.
        if (a > ref + kPi)
            a -= kTurn;
        if (a < ref - kPi)
            a += kTurn;
    }
    return float(a);
}

std::array<float, 3> turnedOffset(const std::array<float, 3>& d, float roll, float pitch, float yaw)
{
    std::array<float, 3> r = d;
    rotateBodyToGlobal(r[0], r[1], r[2], roll, pitch, yaw);
    return r;
}

bool convertRecordToSprungBasis(PosVel& record, const std::array<float, 3>& d, bool totalMassReference)
{
    // The flag makes the shift happen at most once: with d[0] = 2 an x of 10 becomes 8, and a
    // second call leaves it at 8.
    const bool move = totalMassReference && record.flag76 == 0;
    if (move) {
        record.xPos -= d[0];
        record.yPos -= d[1];
    }
    // Set even when nothing moved, so a record first handled without the total-mass reference is
    // not shifted by a later call with it.
    record.flag76 = 1;
    return move;
}

int32_t leadUnit(const CalcNode& event, int32_t vehicleId)
{
    int32_t unit = vehicleId;
    // At least one step is tried, even if the event reports no vehicles.
    const int32_t bound = std::max<int32_t>(event.getNumVehicles(), 1);
    for (int32_t step = 0; step < bound; ++step) {
        // An id of 0 or less ends the chain. If 3 is towed by 2 and 2 by 1, the walk from 3
        // returns 1. Coming back to the starting vehicle also ends it, with the last unit before
        // the start as the result.
        const int32_t parent = event.getParentObject(unit);
        if (parent <= 0 || parent == vehicleId)
            break;
        unit = parent;
    }
    return unit;
}

std::vector<int32_t> towChain(const CalcNode& event, int32_t unitId)
{
    // The unit itself is the first element, so the result is never empty. If 1 tows 2 and 2 tows
    // 3, starting at 2 gives 2, 3.
    std::vector<int32_t> chain {unitId};
    const int32_t bound = std::max<int32_t>(event.getNumVehicles(), 1);
    for (int32_t child = event.getChildObject(unitId); child > 0 && int32_t(chain.size()) < bound;
         child = event.getChildObject(child)) {
        // Stops at any unit already listed, so no id appears twice even when the links form a
        // loop.
        if (std::find(chain.begin(), chain.end(), child) != chain.end())
            break;
        chain.push_back(child);
    }
    return chain;
}

}  // namespace placing
