/*
 * Works out who sits where in an event and moves one seat's belt or airbag values between the
 * record and display units. eventOccupants gathers the humans, and the seat functions work on that
 * list alone. BeltEdit and AirbagEdit each hold a copy of a record: load converts a slot and
 * remembers what it gave, and store compares with that memory, so load must come before the store
 * of the same slot for exact values to survive. airbagRows numbers the ellipsoids a human has, and
 * the airbag load and store need the same numbering.
 */
#include "events/setup/RestraintRules.h"

#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"

#include <algorithm>
#include <cstring>

namespace contacts {

const char* seatLabel(int seat)
{
    static const char* const labels[kSeatCount] = {"(F/R)", "(F/C)", "(F/L)", "(B/R)", "(B/C)",
                                                   "(B/L)", "(R/R)", "(R/C)", "(R/L)"};
    return seat >= 0 && seat < kSeatCount ? labels[seat] : "";
}

std::vector<Occupant> eventOccupants(const CalcNode& event, const CalcManager& events, const HumanManager& humans)
{
    std::vector<Occupant> occupants;
    for (int32_t i = 0; i < event.getNumEventObjects(); ++i) {
        const int32_t id = event.getEventObjectId(i);
        if (events.getObjectType(id) != 0)
            continue;
        const HumanNode* human = humans.findHuman(id);
        if (!human)
            continue;
        Occupant o;
        o.id = id;
        o.name = human->getName();
        o.location = human->info.location;
        const CaHuDataNode* data = event.humanData.findHuman(id);
        o.hasData = data != nullptr;
        // Without data the kit is not asked for, so hasKit implies hasData.
        o.hasKit = data && data->getHumanKit(0);
        occupants.push_back(std::move(o));
    }
    return occupants;
}

int32_t restraintVehicleId(const CalcNode& event, const CalcManager& events)
{
    for (int32_t i = 0; i < event.getNumEventObjects(); ++i) {
        const int32_t id = event.getEventObjectId(i);
        if (events.getObjectType(id) == 1)
            return id;
    }
    return 0;
}

std::array<int, 15> humanEllipsoidCounts(const HumanNode& human)
{
    std::array<int, 15> counts {};
    if (!human.hasRecords())
        return counts;
    // Both bounds matter: the result has fifteen places, the human kHumanSegmentCount segments.
    // The limit of 3 matches the three contact flags per segment in the airbag record.
    for (int g = 0; g < 15 && g < kHumanSegmentCount; ++g)
        counts[size_t(g)] = std::clamp<int>(human.segments[size_t(g)].ellipsoids.count, 0, 3);
    return counts;
}

std::vector<SeatRow> seatRows(const std::vector<Occupant>& occupants)
{
    std::vector<SeatRow> rows;
    // The seat loop is the outer one, which gives the seat order; a location of 9 matches no seat,
    // so pedestrians get no row.
    for (int seat = 0; seat < kSeatCount; ++seat)
        for (const Occupant& o : occupants) {
            if (o.location != seat)
                continue;
            SeatRow row;
            row.seat = seat;
            row.text = o.name.substr(0, 30);
            // The full name's length decides, not the cut text: 23 characters give 23 + 1 + 5 = 29
            // with the label, while names of 24 or more stand alone.
            if (o.name.size() < 24)
                row.text += std::string(" ") + seatLabel(seat);
            rows.push_back(std::move(row));
        }
    return rows;
}

// The pointer leads into the caller's list and holds only while that list is unchanged.
const Occupant* occupantOfSeat(const std::vector<Occupant>& occupants, int seat)
{
    for (const Occupant& o : occupants)
        if (o.location == seat)
            return &o;
    return nullptr;
}

bool seatTakesRestraints(const std::vector<Occupant>& occupants, int seat)
{
    const Occupant* occupant = occupantOfSeat(occupants, seat);
    if (!occupant || !occupant->hasData)
        return false;
    if (!occupant->hasKit) {
        showMessageKey("ErHumanNotFound");
        return false;
    }
    return true;
}

int startingSeat(const std::vector<Occupant>& occupants, int32_t selectedId, bool needKit)
{
    auto qualifies = [needKit](const Occupant& o) {
        // The range test keeps a pedestrian's 9 from becoming a seat index into the nine-seat
        // records.
        return o.location >= 0 && o.location < kSeatCount && o.hasData && (!needKit || o.hasKit);
    };
    int last = -1;
    for (const Occupant& o : occupants) {
        if (!qualifies(o))
            continue;
        if (o.id == selectedId)
            return o.location;
        // Overwritten on each match: with qualifying occupants in seats 0, 2 and 5, in that order,
        // and some other object selected, the answer is 5.
        last = o.location;
    }
    return last;
}

namespace {

float restraintToDisplay(const ResourceNode* node, float value)
{
    return node ? node->convert(value, 1) : value;
}
float restraintToProgram(const ResourceNode* node, float value)
{
    return node ? node->convert(value, 0) : value;
}
// The program value for a shown value: the stored one when the shown value is what load gave.
float restraintStoreValue(const ResourceNode* node, float shown, float loadedShown, float stored, bool sameSlot)
{
    // The remembered values belong to one slot. Without sameSlot, a value for another slot that
    // happened to equal them would be dropped and that slot's old value kept. The comparison is
    // exact, so an untouched value has to come back as the same float that load gave.
    return sameSlot && shown == loadedShown ? stored : restraintToProgram(node, shown);
}
const ResourceNode* restraintEntry(const char* key)
{
    Resources* table = theResources();
    return table ? table->findNode(key) : nullptr;
}

}  // namespace

BeltUnits beltUnitsFromLanguage()
{
    // Filled by position, so the order must follow the members of BeltUnits: right, left, slack.
    return {restraintEntry("BeltAttachCoordRight"), restraintEntry("BeltAttachCoordLeft"), restraintEntry("BeltSlack")};
}

AirbagUnits airbagUnitsFromLanguage()
{
    return {restraintEntry("AirbagBeginFill"), restraintEntry("AirbagFillDuration")};
}

BeltEdit::BeltEdit(const CaBeltRestraints& record, const BeltUnits& units) : record_(record), units_(units) {}

BeltValues BeltEdit::load(int seat, int belt)
{
    BeltValues v;
    // A seat or belt out of range gives the defaults and leaves the remembered slot as it was.
    if (seat < 0 || seat >= kSeatCount || belt < 0 || belt > 1)
        return v;
    const BeltSegment& b = record_.belts[seat][belt];
    v.inUse = b.inUse != 0;
    v.attachedTo = b.attachedTo;
    for (int i = 0; i < 3; ++i) {
        v.right[size_t(i)] = restraintToDisplay(units_.coordRight, b.rightPoint[i]);
        v.left[size_t(i)] = restraintToDisplay(units_.coordLeft, b.leftPoint[i]);
    }
    v.rightSlack = restraintToDisplay(units_.slack, b.slack[0]);
    v.leftSlack = restraintToDisplay(units_.slack, b.slack[1]);
    loadedSeat_ = seat;
    loadedBelt_ = belt;
    loaded_ = v;
    return v;
}

void BeltEdit::store(int seat, int belt, const BeltValues& v)
{
    if (seat < 0 || seat >= kSeatCount || belt < 0 || belt > 1)
        return;
    BeltSegment& b = record_.belts[seat][belt];
    b.inUse = v.inUse ? 1 : 0;
    b.attachedTo = std::clamp(v.attachedTo, 0, 4);
    // Leaving here keeps the shown points and slacks of an unused belt out of the record.
    if (!v.inUse)
        return;
    const bool same = seat == loadedSeat_ && belt == loadedBelt_;
    for (size_t i = 0; i < 3; ++i) {
        b.rightPoint[i] = restraintStoreValue(units_.coordRight, v.right[i], loaded_.right[i], b.rightPoint[i], same);
        b.leftPoint[i] = restraintStoreValue(units_.coordLeft, v.left[i], loaded_.left[i], b.leftPoint[i], same);
    }
    b.slack[0] = restraintStoreValue(units_.slack, v.rightSlack, loaded_.rightSlack, b.slack[0], same);
    b.slack[1] = restraintStoreValue(units_.slack, v.leftSlack, loaded_.leftSlack, b.slack[1], same);
}

bool BeltEdit::changedFrom(const CaBeltRestraints& original) const
{
    // Covers the whole record with all seats and both belts, not just the slot loaded last.
    return std::memcmp(&record_, &original, sizeof record_) != 0;
}

AirbagRows airbagRows(const std::array<int, 15>& ellipsoidCounts)
{
    AirbagRows rows;
    // The map starts out as zeros, and 0 is the number of the first row, so -1 has to be set
    // before any row is given out.
    for (auto& segment : rows.map)
        segment.fill(-1);
    for (size_t g = 0; g < 15; ++g) {
        const int n = std::clamp(ellipsoidCounts[g], 0, 3);
        // Rows are numbered across segments: counts 2, 0, 1 give rows 0 and 1 to the first
        // segment, none to the second and row 2 to the third; with no further ellipsoids count
        // ends at 3.
        for (int e = 0; e < n; ++e)
            rows.map[g][size_t(e)] = rows.count++;
    }
    return rows;
}

AirbagEdit::AirbagEdit(const CaAirbagRestraints& record, const AirbagUnits& units) : record_(record), units_(units) {}

AirbagValues AirbagEdit::load(int seat, const AirbagRows& rows)
{
    AirbagValues v;
    if (seat < 0 || seat >= kSeatCount)
        return v;
    const Airbag& bag = record_.bags[seat];
    v.inUse = bag.inUse != 0;
    v.autoStart = bag.autoStart != 0;
    v.beginFill = restraintToDisplay(units_.beginFill, bag.beginFill);
    v.fillDuration = restraintToDisplay(units_.fillDuration, bag.fillDuration);
    v.selected.assign(size_t(rows.count), false);
    for (size_t g = 0; g < 15; ++g)
        for (size_t e = 0; e < 3; ++e) {
            const int row = rows.map[g][e];
            // Segment g and ellipsoid e have flag 3 * g + e, so segment 2, ellipsoid 1 is flag 7.
            // A flag set for an ellipsoid without a row does not appear in the selection.
            if (row >= 0 && row < rows.count && bag.contacts[3 * g + e])
                v.selected[size_t(row)] = true;
        }
    loadedSeat_ = seat;
    loaded_ = v;
    return v;
}

void AirbagEdit::store(int seat, const AirbagRows& rows, const AirbagValues& v)
{
    if (seat < 0 || seat >= kSeatCount)
        return;
    Airbag& bag = record_.bags[seat];
    bag.inUse = v.inUse ? 1 : 0;
    if (v.inUse) {
        // Cleared first because the loop only sets flags; a row the user deselected would
        // otherwise stay a contact.
        std::fill(std::begin(bag.contacts), std::end(bag.contacts), uint8_t(0));
        for (size_t g = 0; g < 15; ++g)
            for (size_t e = 0; e < 3; ++e) {
                const int row = rows.map[g][e];
                // A selection shorter than the row count leaves the flags of the rows beyond it at
                // 0.
                if (row >= 0 && size_t(row) < v.selected.size() && v.selected[size_t(row)])
                    bag.contacts[3 * g + e] = 1;
            }
    }
    bag.autoStart = v.autoStart ? 1 : 0;
    // The seat alone identifies the slot, as the record has one bag per seat.
    const bool same = seat == loadedSeat_;
    bag.beginFill = restraintStoreValue(units_.beginFill, v.beginFill, loaded_.beginFill, bag.beginFill, same);
    bag.fillDuration =
        restraintStoreValue(units_.fillDuration, v.fillDuration, loaded_.fillDuration, bag.fillDuration, same);
}

bool AirbagEdit::changedFrom(const CaAirbagRestraints& original) const
{
    return std::memcmp(&record_, &original, sizeof record_) != 0;
}

bool eventHasOccupiedVehicle(const CalcManager& events)
{
    const CalcNode* event = events.getCurrentNode();
    if (!event)
        return false;
    for (int32_t i = 0; i < event->getNumEventObjects(); ++i) {
        const int32_t id = event->getEventObjectId(i);
        if (events.getObjectType(id) != 1)
            continue;
        const CaVeDataNode* data = event->vehicleData.findVehicle(id);
        // A vehicle without data or kit does not end the search, so a later one can still give
        // true, whereas restraintVehicleId stops at the first vehicle.
        if (data && data->getVehicleKit(0))
            return true;
    }
    return false;
}

}  // namespace contacts
