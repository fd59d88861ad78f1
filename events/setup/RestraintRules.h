#pragma once
// The rules of the belt and airbag set-up that need no window: the seat rows of an event's
// occupants and the starting seat, and the load and store of one seat's belt or airbag between the
// record and the shown values. The dialogs edit a copy of the event's record and hand it back on
// OK, so that Cancel keeps the event as it was.
#include "calc/records/VehicleCalcRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CalcManager;
class CalcNode;
class HumanManager;
class HumanNode;
class ResourceNode;

namespace contacts {

constexpr int kSeatCount = 9;

// "(F/R)" .. "(R/L)" by seat 0..8; "" for any other number.
const char* seatLabel(int seat);

// A human object of the event, in event-object order.
struct Occupant {
    int32_t id = 0;
    std::string name;
    int location = 9;       // 0..8 a seat; 9 a pedestrian
    bool hasData = false;   // its calculation data in the event exists
    bool hasKit = false;    // ... and has a human kit at position 0
};

// The human objects of the event in event-object order: those the case's human list holds, with
// their names, locations and whether the event has their data and a kit at position 0.
std::vector<Occupant> eventOccupants(const CalcNode& event, const CalcManager& events, const HumanManager& humans);
// The vehicle whose belts and airbags the dialogs edit: the event's first object of kind vehicle
// (0 when there is none). Its records are used throughout, never another vehicle's.
int32_t restraintVehicleId(const CalcNode& event, const CalcManager& events);
// The ellipsoid counts of a human's fifteen segments (at most 3 each; 0 without records).
std::array<int, 15> humanEllipsoidCounts(const HumanNode& human);

struct SeatRow {
    std::string text;
    int seat = 0;
};
// One row per occupant of a seat, seats 0..8 in order, occupants of one seat in event order: the
// name (at most 30 characters) and, for names shorter than 24, a blank and the seat label.
std::vector<SeatRow> seatRows(const std::vector<Occupant>& occupants);
// The first occupant of the seat in event order, or null.
const Occupant* occupantOfSeat(const std::vector<Occupant>& occupants, int seat);
// The seat of the selected object when it is an occupant that qualifies, else of the last one
// that qualifies; -1 when none does. The belts ask for a kit, the airbags for data.
int startingSeat(const std::vector<Occupant>& occupants, int32_t selectedId, bool needKit);

// Whether the set-up can move to the seat: its first occupant has data in the event (else no,
// silently) and a human kit (else no, with "ErHumanNotFound").
bool seatTakesRestraints(const std::vector<Occupant>& occupants, int seat);

// A move of the belt or airbag set-up to the chosen seat. The values shown for the seat being
// left are read first (read answers false after saying why, and the seat stays); then the chosen
// seat must take restraints; only then are the values stored for the seat left (store(seat,
// values)), the seat becomes the chosen one and load() shows it. False when the seat stays (the
// caller shows its row again); true also when the chosen seat is the one shown.
template <typename Values, typename Read, typename Store, typename Load>
bool moveToSeat(const std::vector<Occupant>& occupants, int& seat, int chosen, Read&& read, Store&& store,
                Load&& load)
{
    if (chosen == seat)
        return true;
    Values values;
    if (!read(values) || !seatTakesRestraints(occupants, chosen))
        return false;
    store(seat, values);
    seat = chosen;
    load();
    return true;
}

// The conversions of the shown values (null: none, as in tests without a language table).
struct BeltUnits {
    const ResourceNode* coordRight = nullptr;
    const ResourceNode* coordLeft = nullptr;
    const ResourceNode* slack = nullptr;
};
BeltUnits beltUnitsFromLanguage();

// One belt as shown, in display units.
struct BeltValues {
    bool inUse = false;
    int attachedTo = 0;
    std::array<float, 3> right {};
    std::array<float, 3> left {};
    float rightSlack = 0;  // stored at offset 32
    float leftSlack = 0;   // stored at offset 36
};

// The event's belt record edited seat by seat and belt by belt (0 torso, 1 lap) on a copy.
class BeltEdit {
public:
    BeltEdit(const CaBeltRestraints& record, const BeltUnits& units);
    const CaBeltRestraints& record() const { return record_; }

    BeltValues load(int seat, int belt);
    // In use: the attachment segment (0..4), points and slacks; off: only the flag and the
    // segment, the rest keeps its values. A value shown unchanged since load keeps its exact
    // stored value, so display units do not wear the record down.
    void store(int seat, int belt, const BeltValues& values);
    // The copy differs from the given record (OK marks the event only then).
    bool changedFrom(const CaBeltRestraints& original) const;

private:
    CaBeltRestraints record_;
    BeltUnits units_;
    int loadedSeat_ = -1;
    int loadedBelt_ = -1;
    BeltValues loaded_;
};

// Whether "Device In Use" can be ticked: the vehicle defines the belt at the seat.
inline bool beltDeviceAvailable(int belt, bool vehicleHasTorso, bool vehicleHasLap)
{
    return belt == 0 ? vehicleHasTorso : vehicleHasLap;
}

// The airbag contact list of an occupant: one row per existing ellipsoid (at most 3 a segment),
// and the row of segment g, ellipsoid e (-1 for an ellipsoid the occupant lacks).
struct AirbagRows {
    int count = 0;
    std::array<std::array<int, 3>, 15> map {};
};
AirbagRows airbagRows(const std::array<int, 15>& ellipsoidCounts);

struct AirbagUnits {
    const ResourceNode* beginFill = nullptr;
    const ResourceNode* fillDuration = nullptr;
};
AirbagUnits airbagUnitsFromLanguage();

struct AirbagValues {
    bool inUse = false;
    bool autoStart = false;
    float beginFill = 0;     // display units
    float fillDuration = 0;  // display units
    std::vector<bool> selected;  // by row
};

class AirbagEdit {
public:
    AirbagEdit(const CaAirbagRestraints& record, const AirbagUnits& units);
    const CaAirbagRestraints& record() const { return record_; }

    AirbagValues load(int seat, const AirbagRows& rows);
    // In use: the 45 contact flags from the selected rows (flags of missing ellipsoids cleared);
    // off: the flags stay. The auto-start flag and the two times always. Unchanged times keep
    // their exact stored values.
    void store(int seat, const AirbagRows& rows, const AirbagValues& values);
    bool changedFrom(const CaAirbagRestraints& original) const;

private:
    CaAirbagRestraints record_;
    AirbagUnits units_;
    int loadedSeat_ = -1;
    AirbagValues loaded_;
};

// A current event one of whose vehicle objects has calculation data with a vehicle kit at
// position 0. Occupants are not looked at.
bool eventHasOccupiedVehicle(const CalcManager& events);

}  // namespace contacts
