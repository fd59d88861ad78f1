// The rules of the path-follower page and the wheels sheet: field rows stored in row order with
// the first failing row, sub-page enabling, the steering way, wheel choices outside their ranges,
// the blow-out, brake and damage enabling, the sweeps over every wheel and the sheet's pages.
#include "app/tests/AppTestSupport.h"
#include "events/driver/WheelRules.h"
#include "foundation/MessageBox.h"

#include <gtest/gtest.h>

using namespace driver;
using apptest::ShippedLanguage;

namespace {

// Sets the word at each given offset to 1 and leaves the others as the default constructor made
// them. The tests rely on those others reading as switched off, so {kBrakeFailure} alone must not
// bring up the lining row.
CALC_HEADER wheelHeader(std::initializer_list<int> offsets)
{
    CALC_HEADER h;
    for (int offset : offsets)
        h.setWord(offset, 1);
    return h;
}

// The match is on a plain substring and is case-sensitive, so message wording around the searched
// part can change without breaking the tests.
bool mentions(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

// Keys and texts are paired by index, one text per key. A failedRow of -1 means that no row was
// refused; a warning also leaves it at -1, so only the message count tells a warned set from a
// clean one.
TEST(WheelRulesTest, FieldRowsStopAtTheFirstFailingRowInRowOrder)
{
    // Kept alive for the whole test, because the row names and message wording looked for below,
    // such as "Time lead", come from the language entries and not from the test.
    ShippedLanguage language;
    const std::vector<std::string>& keys = filterRowKeys();  // lag, lead, delay: each 0 and more
    struct Case {
        std::vector<std::string> texts;
        int failedRow;
        bool notANumber;
        size_t messages;
    } cases[] = {
        {{"0.05", "0.009", "0"}, -1, false, 0},
        {{" 0.05 ", "0.009", "0"}, -1, false, 0},      // blanks around a number are fine
        {{"0.05", "-1", "-2"}, 1, false, 1},            // the first refusal only
        {{"abc", "-1", "0"}, 0, true, 1},                // not a number comes first in its row
        {{"0.05", "", "0"}, 1, true, 1},                 // empty is not a number
        {{"0.05", "1.5x", "0"}, 1, true, 1},             // trailing letters are not a number
        {{"5", "0.01", "0"}, -1, false, 1},              // outside only the typical range: a warning
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case starts the count at zero. For "0.05", "-1", "-2" the
        // count must be 1: row 1 is refused and reported, and row 2 is never reached although it
        // is negative too.
        MessageRecorder messages;
        const FieldRowResult r = checkFieldRows(keys, c.texts);
        EXPECT_EQ(r.failedRow, c.failedRow) << c.texts[0] << "," << c.texts[1];
        EXPECT_EQ(r.notANumber, c.notANumber) << c.texts[1];
        EXPECT_EQ(messages.shown().size(), c.messages) << c.texts[1];
    }
    MessageRecorder messages;
    checkFieldRows(keys, {"0.05", "fast", "0"});
    // This has to be an ASSERT: lastText below is only worth reading once a message is known to
    // have been recorded.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(mentions(messages.lastText(), "fast")) << messages.lastText();
    EXPECT_TRUE(mentions(messages.lastText(), "Time lead")) << messages.lastText();
    // The same recorder goes on collecting, so lastText now gives the message of this second call.
    // A number that parses but is refused gets the range wording, where "fast" was quoted back as
    // typed.
    checkFieldRows(keys, {"0.05", "-3", "0"});
    EXPECT_TRUE(mentions(messages.lastText(), "out of range")) << messages.lastText();
}

TEST(WheelRulesTest, MissingEntriesAreNamedOnceEach)
{
    ShippedLanguage language;
    EXPECT_TRUE(missingEntries(speedRowKeys()).empty());
    EXPECT_TRUE(missingEntries(brakeRowKeys()).empty());
    // The first key exists and is dropped; the two unknown ones keep their order. The message then
    // has one line per key, with a line break between them and none after the last.
    const std::vector<std::string> missing = missingEntries({"EventDriverBrakeCor", "NoSuchKeyAtAll", "Nor_This"});
    EXPECT_EQ(missing, (std::vector<std::string>{"NoSuchKeyAtAll", "Nor_This"}));
    EXPECT_EQ(missingEntriesMessage(missing),
              "Unable to find resource for \"NoSuchKeyAtAll\"!\nUnable to find resource for \"Nor_This\"!");
}

TEST(WheelRulesTest, TheRememberedSubPageAndTheTabKeys)
{
    // Indexes 0 to 4 are kept and anything else opens the first sub-page: 4 stays 4, while 5, 7
    // and -1 become 0. A remembered value can therefore be passed in unchecked.
    const std::pair<int32_t, int> cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {5, 0}, {7, 0}, {-1, 0}};
    for (auto [remembered, shown] : cases)
        EXPECT_EQ(pathTabToShow(remembered), shown) << remembered;
    EXPECT_STREQ(pathTabKey(0), "EventDriverPathSourcePage");
    EXPECT_STREQ(pathTabKey(4), "EventDriverFilterPage");
    CaPathFollower record;
    // Fields and keys are matched by position, so each pair of lists must have the same length.
    // When a row is added to one list, it must be added at the same place in the other.
    EXPECT_EQ(driverRowFields(record).size(), driverRowKeys().size());
    EXPECT_EQ(methodRowFields(record).size(), methodRowKeys().size());
    EXPECT_EQ(speedRowFields(record).size(), speedRowKeys().size());
    EXPECT_EQ(filterRowFields(record).size(), filterRowKeys().size());
    // Equal lengths would not show two rows swapped, so a few positions are pinned by address. The
    // lists hold pointers into the record, which must outlive them.
    EXPECT_EQ(driverRowFields(record)[3], &record.minPreviewDist);
    EXPECT_EQ(speedRowFields(record)[8], &record.pedalSwitchDelay);
}

TEST(WheelRulesTest, BoxedSubPagesFollowThePathFollowerTheMethodAndTheBox)
{
    // The box needs the path follower on and the method's permission; the rows need the path
    // follower on and the box ticked. The two are independent: with on, not allowed, ticked, the
    // box is locked but its rows stay open.
    struct Case {
        bool on, allows, ticked, box, rows;
    } cases[] = {
        {true, true, true, true, true},   {true, true, false, true, false}, {true, false, true, false, true},
        {true, false, false, false, false}, {false, true, true, false, false}, {false, false, true, false, false},
    };
    for (const Case& c : cases) {
        const BoxedRowsEnabling e = boxedRowsEnabling(c.on, c.allows, c.ticked);
        EXPECT_EQ(e.box, c.box) << c.on << c.allows << c.ticked;
        EXPECT_EQ(e.rows, c.rows) << c.on << c.allows << c.ticked;
    }
}

TEST(WheelRulesTest, SteeringWayRulesAndWhatIsStored)
{
    // Way 0 is steering and way 1 is torque. An allowed way enables only its own rows. A forbidden
    // one moves the selection to the other way, enables both groups of rows and names the refused
    // way: stored 0 with steering forbidden gives steeringSelected false and the steering message.
    struct Case {
        int32_t way;
        bool allowSteer, allowTorque;
        bool selected, steerRows, torqueRows;
        const char* message;
    } cases[] = {
        {0, true, true, true, true, false, nullptr},
        {0, false, true, false, true, true, "ErVarSteeringNotAllowed"},
        {1, true, true, false, false, true, nullptr},
        {1, true, false, true, true, true, "ErVarTorqueNotAllowed"},
    };
    for (const Case& c : cases) {
        const SteerWayView v = steerWayOnEnable(c.way, true, c.allowSteer, c.allowTorque);
        EXPECT_EQ(v.steeringSelected, c.selected) << c.way << c.allowSteer << c.allowTorque;
        EXPECT_EQ(v.steeringRows, c.steerRows) << c.way << c.allowSteer << c.allowTorque;
        EXPECT_EQ(v.torqueRows, c.torqueRows) << c.way << c.allowSteer << c.allowTorque;
        // A null message is compared as an empty string, so the allowed cases can carry nullptr in
        // the table.
        EXPECT_STREQ(v.message ? v.message : "", c.message ? c.message : "");
    }
    const SteerWayView select = steerWayOnSelect(true);
    EXPECT_TRUE(select.steeringSelected && select.steeringRows && !select.torqueRows);
    EXPECT_STREQ(steerWayOnSelect(false).message, "ErVarSteeringNotAllowed");
    EXPECT_FALSE(steerWayOnSelect(false).steeringSelected);

    // The record's way stays when neither button is selected (a method that forbids variable
    // steering no longer turns 0 into a torque that cannot be chosen).
    struct Store {
        // A selected steering button stores 0 whatever the record held. Otherwise 0 stays 0 and
        // other values are stored as 1, as 7 shows. With both ways forbidden, the refusal comes
        // only while the path follower is on; switched off, the same record passes.
        bool selected;
        int32_t record;
        bool on, allowSteer, allowTorque;
        int32_t way;
        bool refused;
    } stores[] = {
        {true, 1, true, true, true, 0, false},  {false, 0, true, false, true, 0, false},
        {false, 1, true, true, true, 1, false}, {false, 7, false, true, true, 1, false},
        {false, 0, true, false, false, 0, true}, {false, 0, false, false, false, 0, false},
    };
    for (const Store& s : stores) {
        const SteerWayStore r = steerWayToStore(s.selected, s.record, s.on, s.allowSteer, s.allowTorque);
        EXPECT_EQ(r.way, s.way) << s.selected << s.record;
        EXPECT_EQ(r.refusalKey != nullptr, s.refused) << s.selected << s.record << s.on;
    }
}

TEST(WheelRulesTest, WheelChoicesOutsideTheirRangesReadAsZero)
{
    // Each index is judged on its own, so one bad value does not reset the others: axle 2 of 2
    // axles is one too far and reads 0, while side 1 is kept. With no axles at all, the axle still
    // reads 0.
    struct Case {
        int32_t axle, side, location;
        int axles;
        int a, s, l;
    } cases[] = {
        {1, 1, 1, 2, 1, 1, 1}, {2, 1, 0, 2, 0, 1, 0},  {-1, 0, 0, 3, 0, 0, 0},  {5, 7, -3, 3, 0, 0, 0},
        {0, 2, 2, 1, 0, 0, 0}, {2, 1, 1, 3, 2, 1, 1},  {1, 1, 1, 0, 0, 1, 1},   {1, 1, 1, 9, 1, 1, 1},
    };
    for (const Case& c : cases) {
        const WheelPick p = clampPick(c.axle, c.side, c.location, c.axles);
        EXPECT_EQ(p.axle, c.a) << c.axle << "/" << c.axles;
        EXPECT_EQ(p.side, c.s) << c.side;
        EXPECT_EQ(p.location, c.l) << c.location;
    }
    // A record whose stored side and location are garbage never indexes outside its arrays.
    CaBlowOut blow;
    blow.selectedAxle = 1;
    // The side has to be corrected before it is used to look up the tire. Here 1000 becomes 0, the
    // tire is then read from sides[0], and the -5 planted there becomes 0 as well.
    blow.axles[1].selectedSide = 1000;
    blow.axles[1].sides[0].selectedTire = -5;
    const WheelPick p = pickOf(blow, 2);
    EXPECT_EQ(p.axle, 1);
    EXPECT_EQ(p.side, 0);
    EXPECT_EQ(p.location, 0);
    CaWheelDamage damage;
    damage.selectedAxle = 2;
    EXPECT_EQ(pickOf(damage, 2).axle, 0);
    CaBrakeData brakes;
    brakes.selectedAxle = 1;
    brakes.axles[1].selectedSide = -1;
    EXPECT_EQ(pickOf(brakes, 2).side, 0);
    // Writing goes the opposite way to pickOf: the side lands in the selectedSide of the picked
    // axle, replacing the -1 set above.
    selectPick(brakes, {1, 1, 0});
    EXPECT_EQ(brakes.axles[1].selectedSide, 1);
}

TEST(WheelRulesTest, BlownStateEnabling)
{
    // Everything but the location follows the blown state. The start row also needs automatic
    // start off, and the rolling row needs the pedal flag. The location depends on dual tires
    // alone, so the last case enables it on a wheel that is not blown.
    struct Case {
        bool blown, autoStart, pedal, dual;
        bool autoBox, start, duration, stiffness, rolling, location;
    } cases[] = {
        {false, false, true, false, false, false, false, false, false, false},
        {true, false, true, false, true, true, true, true, true, false},
        {true, true, true, true, true, false, true, true, true, true},
        {true, false, false, false, true, true, true, true, false, false},
        {false, true, false, true, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const BlowoutEnabling e = blowoutEnabling(c.blown, c.autoStart, c.pedal, c.dual);
        EXPECT_EQ(e.autoStart, c.autoBox);
        EXPECT_EQ(e.rows[kBlowStart], c.start) << c.blown << c.autoStart;
        EXPECT_EQ(e.rows[kBlowDuration], c.duration);
        EXPECT_EQ(e.rows[kBlowStiffness], c.stiffness);
        EXPECT_EQ(e.rows[kBlowRolling], c.rolling) << c.blown << c.pedal;
        EXPECT_EQ(e.location, c.dual);
    }
}

TEST(WheelRulesTest, BrakeAndFailureEnabling)
{
    // Lining and drum rows follow their header words, but the slack row follows the brake type:
    // type 5 has the slack word set and gets no row, type 6 gets the row without it. The failure
    // controls need the kBrakeFailure word, and the rows below the box also need a failed brake;
    // automatic start removes only the start row.
    struct Case {
        std::initializer_list<int> words;
        int32_t type;
        bool failed, autoStart;
        bool lining, drum, slack, failedBox, autoBox, start, duration, extent;
    } cases[] = {
        {{kBrakeLiningTemperature, kBrakeAdjusterSlack}, 5, false, false, true, false, false, false, false, false,
         false, false},
        {{kBrakeDrumTemperature}, 6, false, false, false, true, true, false, false, false, false, false},
        {{kBrakeFailure, kBrakeLiningTemperature}, 9, true, false, true, false, true, true, true, true, true, true},
        {{kBrakeFailure}, 0, true, true, false, false, false, true, true, false, true, true},
    };
    for (const Case& c : cases) {
        const BrakeEnabling e = brakeEnabling(wheelHeader(c.words), c.type, c.failed, c.autoStart);
        EXPECT_EQ(e.rows[kBrakeLining], c.lining) << c.type;
        EXPECT_EQ(e.rows[kBrakeDrum], c.drum) << c.type;
        EXPECT_EQ(e.rows[kBrakeSlack], c.slack) << c.type;
        EXPECT_EQ(e.failedBox, c.failedBox) << c.type;
        EXPECT_EQ(e.autoStart, c.autoBox) << c.type;
        EXPECT_EQ(e.rows[kBrakeFailStart], c.start) << c.type;
        EXPECT_EQ(e.rows[kBrakeFailDuration], c.duration) << c.type;
        EXPECT_EQ(e.rows[kBrakeFailExtent], c.extent) << c.type;
    }
}

TEST(WheelRulesTest, DamageEnabling)
{
    // The force model counts only when both torvex and mesh are set. It then forces automatic
    // start on and replaces the displacement rows with the force rows. The torque row needs damage
    // and lockup under either model, and the Z and camber rows need the vertical flag on top of
    // the displacement.
    struct Case {
        bool damaged, torvex, autoStart, mesh, lockup, vertical;
        bool torvexBox, autoChecked, autoBox, start, torque, xy, zCamber, forces;
    } cases[] = {
        {false, false, false, true, true, true, false, false, false, false, false, false, false, false},
        {true, false, false, false, true, false, false, false, true, true, true, true, false, false},
        {true, false, true, false, false, true, false, true, true, false, false, true, true, false},
        // the force model: "Auto Start" checked and disabled, no displacement, the six force rows
        {true, true, false, true, true, true, true, true, false, false, true, false, false, true},
        // a record with the force model set but the model off for the event: no force rows
        {true, true, false, false, true, true, false, false, false, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        const DamageEnabling e = damageEnabling(c.damaged, c.torvex, c.autoStart, c.mesh, c.lockup, c.vertical);
        EXPECT_EQ(e.torvexBox, c.torvexBox);
        EXPECT_EQ(e.autoStartChecked, c.autoChecked);
        EXPECT_EQ(e.autoStart, c.autoBox);
        EXPECT_EQ(e.rows[kDamStart], c.start);
        EXPECT_TRUE(e.rows[kDamDuration] == c.damaged);
        EXPECT_EQ(e.rows[kDamTorque], c.torque);
        EXPECT_EQ(e.rows[kDamX] && e.rows[kDamY] && e.displacementGroup, c.xy);
        EXPECT_EQ(e.rows[kDamZ] && e.rows[kDamCamber], c.zCamber);
        // The loop relies on the force rows having consecutive numbers from kDamInitForce to
        // kDamMomentMax; a row inserted between them would be tested as a force row.
        for (int r = kDamInitForce; r <= kDamMomentMax; ++r)
            EXPECT_EQ(e.rows[r], c.forces);
    }
}

TEST(WheelRulesTest, TheBrakeSweepVisitsEveryWheelAndStopsAtTheFirstRefusal)
{
    const CALC_HEADER h = wheelHeader({kBrakeLiningTemperature, kBrakeDrumTemperature});
    CaBrakeData brakes;
    std::vector<std::pair<std::string, std::pair<int, int>>> visited;
    int axle = 0, side = 0;
    // A check that refuses drum temperatures above 1000 and records what it saw.
    auto check = [&](const std::string& key, float value) {
        visited.push_back({key, {axle, side}});
        return key == "EventBrakeDrumT0" && value > 1000.0f;
    };
    // The callback returns true to refuse a value. Nothing in the default record is refused, so
    // the sweep runs to its end, and the visit count then proves that no wheel was skipped.
    WheelFault fault = sweepBrakes(brakes, 2, h, check);
    EXPECT_FALSE(fault.found());
    EXPECT_EQ(visited.size(), 8u);  // 2 axles x 2 sides x (lining, drum)

    // The bad value sits on the last wheel of the last axle, so the sweep has to pass the three
    // good wheels before it can report this one.
    brakes.axles[1].sides[1].drumT0 = 5000.0f;
    fault = sweepBrakes(brakes, 2, h, check);
    ASSERT_TRUE(fault.found());
    EXPECT_EQ(fault.wheel.axle, 1);
    EXPECT_EQ(fault.wheel.side, 1);
    EXPECT_EQ(fault.row, kBrakeDrum);

    // A third axle beyond the vehicle is not checked.
    brakes.axles[1].sides[1].drumT0 = 100.0f;
    brakes.axles[2].sides[0].drumT0 = 5000.0f;
    EXPECT_FALSE(sweepBrakes(brakes, 2, h, check).found());

    // The failure rows count only for a failed brake, the start only without automatic start.
    ShippedLanguage language;
    MessageRecorder messages;
    CaBrakeData failing;
    failing.axles[0].sides[1].failureExtent = 3.0f;  // valid 0..1
    EXPECT_FALSE(sweepBrakes(failing, 1, wheelHeader({kBrakeLiningTemperature}), entryRowCheck()).found());
    // The extent of 3.0 is unchanged; only this flag turns it into a fault. The header passed in
    // has no kBrakeFailure word, so the sweep goes by the wheel's own flag here.
    failing.axles[0].sides[1].isFailed = 1;
    fault = sweepBrakes(failing, 1, wheelHeader({kBrakeLiningTemperature}), entryRowCheck());
    ASSERT_TRUE(fault.found());
    EXPECT_EQ(fault.wheel.side, 1);
    EXPECT_EQ(fault.row, kBrakeFailExtent);
    // The extent is made valid so that the start of -1 is the only bad value left. With automatic
    // start it is skipped and nothing is found; without it, the start row is reported.
    failing.axles[0].sides[1].failureExtent = 0.5f;
    failing.axles[0].sides[1].failureStart = -1.0f;
    failing.axles[0].sides[1].autoStart = 1;
    EXPECT_FALSE(sweepBrakes(failing, 1, wheelHeader({}), entryRowCheck()).found());
    failing.axles[0].sides[1].autoStart = 0;
    EXPECT_EQ(sweepBrakes(failing, 1, wheelHeader({}), entryRowCheck()).row, kBrakeFailStart);
}

TEST(WheelRulesTest, BlowoutAndDamageSweeps)
{
    ShippedLanguage language;
    MessageRecorder messages;
    VehicleWheels wheels{};
    for (auto& axle : wheels)
        for (auto& wheel : axle)
            wheel.numTires = 1;
    CaBlowOut blow;
    EXPECT_FALSE(sweepBlowout(blow, wheels, 2, entryRowCheck()).found());
    // The inner tire of a single wheel is not a tire of the vehicle.
    blow.axles[0].sides[1].tires[1].duration = -1.0f;
    EXPECT_FALSE(sweepBlowout(blow, wheels, 2, entryRowCheck()).found());
    // The tire count of the vehicle's wheel bounds the sweep. The duration of -1 on tire 1 was
    // passed over while the wheel had one tire and is found once it has two.
    wheels[0][1].numTires = 2;
    WheelFault fault = sweepBlowout(blow, wheels, 2, entryRowCheck());
    ASSERT_TRUE(fault.found());
    EXPECT_EQ(fault.wheel.axle, 0);
    EXPECT_EQ(fault.wheel.side, 1);
    EXPECT_EQ(fault.wheel.location, 1);
    EXPECT_EQ(fault.row, kBlowDuration);

    CaWheelDamage damage;
    damage.axles[1].sides[0].duration = -2.0f;
    EXPECT_FALSE(sweepDamage(damage, 2, entryRowCheck()).found());  // not damaged: not checked
    damage.axles[1].sides[0].isDamaged = 1;
    fault = sweepDamage(damage, 2, entryRowCheck());
    EXPECT_EQ(fault.wheel.axle, 1);
    EXPECT_EQ(fault.row, kDamDuration);
    // The duration is repaired first, since the sweep would otherwise stop there again and never
    // show whether the force rows are checked.
    damage.axles[1].sides[0].duration = 0.1f;
    damage.axles[1].sides[0].useTorvex = 1;
    damage.axles[1].sides[0].momentMax = -5.0f;
    EXPECT_EQ(sweepDamage(damage, 2, entryRowCheck()).row, kDamMomentMax);
    damage.axles[1].sides[0].useTorvex = 0;  // without the force model the force rows are not checked
    EXPECT_FALSE(sweepDamage(damage, 2, entryRowCheck()).found());
}

TEST(WheelRulesTest, PagesOfTheWheelsSheetAndTheStartPage)
{
    // Pages come in a fixed order, not in that of the header words: the last case lists the
    // terrain word first and still gets its page last. One brake temperature or slack word is
    // enough for the brakes page, but kBrakeFailure alone is not.
    struct Case {
        std::initializer_list<int> words;
        std::vector<WheelsPage> pages;
    } cases[] = {
        {{kBrakeFailure}, {}},
        {{kBrakeAdjusterSlack}, {WheelsPage::Brakes}},
        {{kTireTerrainContact}, {WheelsPage::TireTerrain}},
        {{kTireTerrainContact, kTireBlowout, kWheelDisplacement, kBrakeDrumTemperature},
         {WheelsPage::Blowout, WheelsPage::Displacement, WheelsPage::Brakes, WheelsPage::TireTerrain}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wheelsPages(wheelHeader(c.words)), c.pages);
    // The result is a position in the list of present pages, not a fixed page number: without a
    // brakes page, "TireTerrain" is at 2. A name whose page is not in the list, such as "Brakes",
    // falls back to the first page.
    const std::vector<WheelsPage> pages = {WheelsPage::Blowout, WheelsPage::Displacement, WheelsPage::TireTerrain};
    EXPECT_EQ(wheelsStartPage(pages, "TireTerrain"), 2);
    EXPECT_EQ(wheelsStartPage(pages, "Displacement"), 1);
    EXPECT_EQ(wheelsStartPage(pages, "Brakes"), 0);
    EXPECT_EQ(wheelsStartPage(pages, ""), 0);
    EXPECT_EQ(wheelsStartPage(pages, "blowout"), 0);
}
