// Seat rows and the starting seat of the belt and airbag set-up, and the belt and airbag records
// loaded and stored on a copy: slack offsets, belts switched off keeping their values, missing
// ellipsoids, and values kept exact through display units.
#include "app/tests/AppTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/setup/RestraintRules.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace contacts;

// Exercises the rules behind the belt and airbag set-up without a window. The seat tests pass
// hand-made occupant lists to functions that list, pick and change seats. The record tests follow
// one path: an edit object is made from the event's record, load gives the values of one seat,
// store puts them into the edit's own copy, and changedFrom compares that copy with the event. The
// last tests use real display units, and case files that show which vehicle and occupants an event
// offers.
TEST(RestraintRules, SeatRowsListOccupantsBySeatWithTheirLabels)
{
    const std::string longName(26, 'L');
    // Five occupants give four rows, as the pedestrian in seat 9 gets none. The two in seat 0 keep
    // the order of this list.
    const std::vector<Occupant> occupants {
        {0x10001, "Rear passenger", 8, true, true},
        {0x10002, "Driver", 0, true, true},
        {0x10003, "Walker", 9, true, true},
        {0x10004, longName + "-and-more", 0, true, false},
        {0x10005, "Middle", 4, false, false},
    };
    const std::vector<SeatRow> rows = seatRows(occupants);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text, "Driver (F/R)");
    // The 35-character name is cut to 30, which leaves no room for a label.
    EXPECT_EQ(rows[1].text, (longName + "-and").substr(0, 30)) << "30 characters, no label";
    EXPECT_EQ(rows[1].seat, 0);
    EXPECT_EQ(rows[2].text, "Middle (B/C)");
    EXPECT_EQ(rows[3].text, "Rear passenger (R/L)");
    EXPECT_EQ(occupantOfSeat(occupants, 0)->id, 0x10002);
    EXPECT_EQ(occupantOfSeat(occupants, 3), nullptr);
    EXPECT_STREQ(seatLabel(9), "");

    struct Row {
        int32_t selected;
        bool needKit;
        // A selected occupant who lacks what is asked for gives way to the last in the list who
        // has it. Pedestrians are left out: otherwise the first fallback would end at the walker,
        // who has both data and kit.
        int seat;
    } const starts[] = {
        {0x10001, true, 8},
        {0x10004, true, 0},   // no kit: the last usable one (the driver)
        {0x10004, false, 0},  // the airbags ask only for data
        {0x10005, false, 0},  // no data: the last with data
        {0x10003, true, 0},   // a pedestrian has no seat
        {0, true, 0},
    };
    for (const Row& r : starts)
        EXPECT_EQ(startingSeat(occupants, r.selected, r.needKit), r.seat) << std::hex << r.selected;
    EXPECT_EQ(startingSeat({{1, "Nobody", 2, true, false}}, 1, true), -1);
}

TEST(RestraintRules, AMoveToAnotherSeatStoresTheSeatLeftOnlyWhenEveryCheckPasses)
{
    MessageRecorder messages;
    const std::vector<Occupant> occupants {
        {0x10001, "Driver", 0, true, true},
        {0x10002, "No kit", 2, true, false},
        {0x10003, "No data", 4, false, false},
        {0x10004, "Rear", 8, true, true},
    };
    struct Row {
        int chosen;
        bool readable;
        bool moved;
        int seatAfter;
        const char* stores;  // "" none, else the seat stored, then "load"
        bool said;           // "ErHumanNotFound"
    } const rows[] = {
        {8, true, true, 8, "0 load", false},
        {0, true, true, 0, "", false},        // the seat shown: nothing to do
        {8, false, false, 0, "", false},      // a bad value keeps the seat
        {2, true, false, 0, "", true},        // an occupant without a kit
        {4, true, false, 0, "", false},       // no data: silently
        {5, true, false, 0, "", false},       // nobody there
    };
    for (const Row& r : rows) {
        messages.clear();
        int seat = 0;
        std::string log;
        // The callbacks read the values of the seat shown, store them under the seat left and load
        // the new seat. The last two write to the log, so a move from 0 to 8 must give "0 load":
        // the old number first, the loading afterwards.
        const bool moved = moveToSeat<int>(
            occupants, seat, r.chosen,
            [&](int& v) {
                // Set even when the read is reported as failed, so the empty log shows that the
                // returned result decides.
                v = 7;
                return r.readable;
            },
            [&](int from, const int& v) {
                EXPECT_EQ(v, 7);
                log += std::to_string(from);
            },
            [&] { log += " load"; });
        EXPECT_EQ(moved, r.moved) << r.chosen;
        EXPECT_EQ(seat, r.seatAfter) << r.chosen;
        EXPECT_EQ(log, r.stores) << r.chosen;
        // Only the occupant without a kit causes a message; the other refusals are silent here.
        EXPECT_EQ(messages.shown().size(), r.said ? 1u : 0u) << r.chosen;
    }
}

TEST(RestraintRules, BeltsLoadAndStoreSlacksAtTheirOffsetsOnACopy)
{
    CaBeltRestraints event;
    BeltSegment& lap = event.belts[3][1];
    lap.inUse = 1;
    lap.attachedTo = 2;
    lap.rightPoint[0] = 1.5f;
    lap.leftPoint[2] = -4.0f;
    lap.slack[0] = 0.25f;  // right, offset 32
    lap.slack[1] = 0.75f;  // left, offset 36
    static_assert(offsetof(BeltSegment, slack) == 32, "slack offsets");

    // The edit takes its copy here, so the record must be filled in before. Empty units leave the
    // numbers unconverted, which allows exact comparisons.
    BeltEdit edit(event, BeltUnits {});
    BeltValues v = edit.load(3, 1);
    EXPECT_TRUE(v.inUse);
    EXPECT_EQ(v.attachedTo, 2);
    EXPECT_EQ(v.rightSlack, 0.25f);
    EXPECT_EQ(v.leftSlack, 0.75f);
    EXPECT_EQ(v.left[2], -4.0f);
    // Unchanged: the copy is the record.
    edit.store(3, 1, v);
    EXPECT_FALSE(edit.changedFrom(event));
    // Switched off: only the flag (and the segment) change; on again shows the old values.
    v.inUse = false;
    // Changed while the belt is off, so the load below can show that the 9 was dropped and 0.75
    // kept.
    v.leftSlack = 9;
    edit.store(3, 1, v);
    EXPECT_TRUE(edit.changedFrom(event));
    EXPECT_EQ(event.belts[3][1].inUse, 1) << "the event's record is untouched";
    BeltValues again = edit.load(3, 1);
    EXPECT_FALSE(again.inUse);
    EXPECT_EQ(again.leftSlack, 0.75f);
    again.inUse = true;
    again.rightSlack = 2;
    again.attachedTo = 7;  // a damaged row number: a segment 0..4
    edit.store(3, 1, again);
    EXPECT_EQ(edit.record().belts[3][1].slack[0], 2.0f);
    EXPECT_EQ(edit.record().belts[3][1].slack[1], 0.75f);
    EXPECT_EQ(edit.record().belts[3][1].attachedTo, 4);
    // Out of range seats and belts are ignored.
    edit.store(9, 0, again);
    edit.store(0, 2, again);
    EXPECT_EQ(edit.load(-1, 0).rightSlack, 0.0f);
    EXPECT_TRUE(beltDeviceAvailable(0, true, false));
    EXPECT_FALSE(beltDeviceAvailable(1, true, false));
}

TEST(RestraintRules, AirbagFlagsFollowTheOccupantsEllipsoids)
{
    std::array<int, 15> counts {};
    counts.fill(3);
    counts[1] = 1;   // segment 1 has only its first ellipsoid
    counts[2] = 9;   // a damaged count: three at most
    // Rows number the existing ellipsoids segment by segment: 15 * 3 - 2 = 43. Segment 0 takes
    // rows 0 to 2 and segment 1 row 3, so segment 2 starts at row 4; -1 marks an ellipsoid without
    // a row.
    const AirbagRows rows = airbagRows(counts);
    EXPECT_EQ(rows.count, 43);
    EXPECT_EQ(rows.map[1][1], -1);
    EXPECT_EQ(rows.map[2][0], 4);

    CaAirbagRestraints event;
    Airbag& bag = event.bags[0];
    bag.inUse = 1;
    // The record keeps three flags for each segment, whether the ellipsoids exist or not, at 3 *
    // segment + ellipsoid, so these indexes are not row numbers.
    bag.contacts[3 * 0 + 1] = 1;
    bag.contacts[3 * 1 + 2] = 1;  // an ellipsoid the occupant lacks
    bag.contacts[3 * 14 + 2] = 1;
    AirbagEdit edit(event, AirbagUnits {});
    AirbagValues v = edit.load(0, rows);
    ASSERT_EQ(v.selected.size(), 43u);
    EXPECT_TRUE(v.selected[1]);
    // Row 42 is the last, flag 44. Flag 5 is set too but has no row, hence two selected and not
    // three.
    EXPECT_TRUE(v.selected[42]);
    EXPECT_EQ(std::count(v.selected.begin(), v.selected.end(), true), 2);
    EXPECT_EQ(v.beginFill, 0.001f);
    // Off: the flags stay, the times are stored.
    v.inUse = false;
    v.fillDuration = 0.08f;
    edit.store(0, rows, v);
    EXPECT_EQ(edit.record().bags[0].contacts[3 * 1 + 2], 1);
    EXPECT_EQ(edit.record().bags[0].fillDuration, 0.08f);
    // In use: the flags are the selected rows; the missing ellipsoid's flag is cleared.
    v.inUse = true;
    v.selected[42] = false;
    v.selected[4] = true;
    edit.store(0, rows, v);
    const Airbag& stored = edit.record().bags[0];
    EXPECT_EQ(stored.contacts[1], 1);
    EXPECT_EQ(stored.contacts[3 * 1 + 2], 0);
    EXPECT_EQ(stored.contacts[3 * 2 + 0], 1);
    EXPECT_EQ(stored.contacts[3 * 14 + 2], 0);
    EXPECT_EQ(event.bags[0].contacts[3 * 1 + 2], 1) << "the event's record is untouched";
    // A list shorter than the rows (a damaged caller) sets nothing beyond it.
    v.selected.resize(2);
    edit.store(0, rows, v);
    EXPECT_EQ(edit.record().bags[0].contacts[3 * 2 + 0], 0);
}

// Members are built in this order and destroyed in reverse, so the language exists only while the
// environment does.
class RestraintUnits : public ::testing::Test {
protected:
    apptest::AppEnvironment environment {false};
    apptest::ShippedLanguage language;
};

TEST_F(RestraintUnits, OpeningAndClosingInOtherUnitsKeepsTheStoredValues)
{
    language.table.loadUnitsFile(language.table.sysFolder() + "units.si");
    language.table.computeConversionFactors();
    const BeltUnits belt = beltUnitsFromLanguage();
    ASSERT_NE(belt.slack, nullptr);
    // Guards the test itself: with a factor of 1 the values would survive any handling.
    ASSERT_NE(belt.slack->convert(1.0f, 1), 1.0f) << "metric display units";

    CaBeltRestraints beltRecord;
    beltRecord.belts[0][0].inUse = 1;
    // Neither 3.3 nor 0.7 is exact in a float, so converting to display units and back could alter
    // the last bit, and changedFrom would then report an edit nobody made.
    beltRecord.belts[0][0].rightPoint[1] = 3.3f;
    beltRecord.belts[0][0].slack[1] = 0.7f;
    BeltEdit beltEdit(beltRecord, belt);
    BeltValues shown = beltEdit.load(0, 0);
    EXPECT_NEAR(shown.leftSlack, belt.slack->convert(0.7f, 1), 1e-6);
    beltEdit.store(0, 0, shown);
    EXPECT_FALSE(beltEdit.changedFrom(beltRecord));
    // An edited value does go through the conversion and comes back only near 1.0, while
    // rightPoint, stored by the same call, stays exactly 3.3: unchanged values are kept one by
    // one.
    shown.leftSlack = belt.slack->convert(1.0f, 1);
    beltEdit.store(0, 0, shown);
    EXPECT_NEAR(beltEdit.record().belts[0][0].slack[1], 1.0f, 1e-5);
    EXPECT_EQ(beltEdit.record().belts[0][0].rightPoint[1], 3.3f);

    CaAirbagRestraints bags;
    bags.bags[2].beginFill = 0.0123f;
    AirbagEdit airbagEdit(bags, airbagUnitsFromLanguage());
    // No ellipsoids means no rows, which leaves the bag's other values, such as the fill start, to
    // compare.
    const AirbagRows rows = airbagRows({});
    AirbagValues v = airbagEdit.load(2, rows);
    airbagEdit.store(2, rows, v);
    EXPECT_FALSE(airbagEdit.changedFrom(bags));
}

// Builds the case up step by step, and each step still falls short: no event, an event without
// objects, then an object id with nothing behind it.
TEST_F(RestraintUnits, AnOccupiedVehicleNeedsACurrentEventWithAVehicleOfData)
{
    apptest::CaseSections sections;
    CaseFile file;
    auto& events = *file.sectionAs<CalcManager>(CaseSection::Events);
    events.setCaseFile(&file);
    EXPECT_FALSE(eventHasOccupiedVehicle(events)) << "no event";
    auto* event = new CalcNode(&events);
    events.addEvent(event);
    EXPECT_FALSE(eventHasOccupiedVehicle(events)) << "no objects";
    event->header.numObjectEntries = 1;
    event->header.objectEntries[0].headId = 0x20001;
    std::fill(std::begin(event->header.objectEntries[0].memberIds), std::end(event->header.objectEntries[0].memberIds), -1);
    EXPECT_FALSE(eventHasOccupiedVehicle(events)) << "a vehicle id without calculation data or kit";
}

TEST_F(RestraintUnits, OccupantsAndTheVehicleComeFromTheEventsObjects)
{
    apptest::CaseSections sections;
    CaseFile file;
    apptest::addSampleObjects(file);
    auto* humans = file.sectionAs<HumanManager>(CaseSection::Humans);
    auto* vehicles = file.sectionAs<VehicleManager>(CaseSection::Vehicles);
    auto rear = std::make_unique<HumanNode>(true, false);
    std::strcpy(rear->info.name, "Rear");
    rear->info.location = 7;
    // release() gives up the node, so rear must not be used after this line.
    humans->addNode(rear.release());
    const int32_t driver = humans->idAt(0), back = humans->idAt(1), car = vehicles->idAt(0);
    CalcNode* event = apptest::addEvent(file, "Crash");
    ASSERT_NE(event, nullptr);
    auto& events = *file.sectionAs<CalcManager>(CaseSection::Events);
    EXPECT_EQ(restraintVehicleId(*event, events), 0);
    event->header.numObjectEntries = 3;
    // The vehicle stands between the two occupants, so it cannot be found by taking the first or
    // last entry. The occupants must come out in this order.
    const int32_t order[] = {back, car, driver};
    for (int i = 0; i < 3; ++i) {
        event->header.objectEntries[i].headId = order[i];
        std::fill(std::begin(event->header.objectEntries[i].memberIds), std::end(event->header.objectEntries[i].memberIds), -1);
    }
    // Only the car and the driver get calculation data, which is why hasData is false for the rear
    // occupant below.
    event->vehicleData.addNode(event->vehicleData.createNode(), car);
    event->humanData.addNode(event->humanData.createNode(), driver);
    EXPECT_EQ(restraintVehicleId(*event, events), car);
    const std::vector<Occupant> occupants = eventOccupants(*event, events, *humans);
    ASSERT_EQ(occupants.size(), 2u);
    EXPECT_EQ(occupants[0].id, back);
    EXPECT_EQ(occupants[0].location, 7);
    EXPECT_FALSE(occupants[0].hasData);
    EXPECT_EQ(occupants[1].name, "Driver");
    EXPECT_TRUE(occupants[1].hasData);
    EXPECT_FALSE(occupants[1].hasKit);
    EXPECT_EQ(startingSeat(occupants, back, false), 0) << "the rear occupant has no data in the event";
    EXPECT_EQ(seatRows(occupants).front().text, "Driver (F/R)");
    EXPECT_FALSE(eventHasOccupiedVehicle(events)) << "the vehicle has no kit";
    // airbagRows takes at most three ellipsoids a segment, so the counts of a human from the case
    // must stay within 0 to 3.
    for (int n : humanEllipsoidCounts(*humans->findHuman(driver))) {
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 3);
    }
}

}  // namespace
