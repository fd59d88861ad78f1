// The rule classes of the main view and frame that need no window: product texts, timer ids,
// date and time texts, record comparisons, the print area, the modes and the status panes.
#include "app/FeatureMgr.h"
#include "app/FrameRules.h"
#include "app/TimerMgr.h"
#include "app/ViewHelpers.h"
#include "app/ViewUtilities.h"
#include "app/tests/AppTestSupport.h"
#include "calc/CalcNode.h"
#include "model/VehicleNode.h"

#include <QCoreApplication>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Calls the rules directly with made-up inputs and compares each result with a literal, so no main
// window has to be built. Rules with many inputs are checked by walking a local table of cases,
// while the timer, mode, pane and size tests step through calls in a fixed order. Each test builds
// its own objects, so none depends on another having run. The pane and toolbar tests first set up
// language texts, because those functions return or read texts that the caller does not pass in.
TEST(FeatureMgr, VersionTextsComeFromTheProgramsFourNumbers)
{
    FeatureMgr features;
    EXPECT_EQ(features.getProductName(), "VELDRA");
    // The build gives 13.0.1.0.
    EXPECT_EQ(features.getVersionText(), "13.00");
    EXPECT_EQ(features.getServicePackText(), "Service Pack 1");

    struct Case {
        const char* text;
        bool applies;
        const char* version;
        const char* servicePack;
    };
    const Case cases[] = {
        {"14.2.3.7", true, "14.02", "Service Pack 3"},
        {"9.15.0.0", true, "9.15", "Service Pack 0"},
        {"", false, "13.00", "Service Pack 1"},
        {"14.2.3", false, "13.00", "Service Pack 1"},
        {"14.2.3.7.1", false, "13.00", "Service Pack 1"},
        {"a.b.c.d", false, "13.00", "Service Pack 1"},
        {"1.-2.3.4", false, "13.00", "Service Pack 1"},
    };
    for (const Case& c : cases) {
        // A new object for each row, so a refused text is measured against the build's numbers:
        // after the 9.15 row a shared object would still say "9.15" where "13.00" is expected.
        FeatureMgr f;
        EXPECT_EQ(f.applyVersion(c.text), c.applies) << c.text;
        EXPECT_EQ(f.getVersionText(), c.version) << c.text;
        EXPECT_EQ(f.getServicePackText(), c.servicePack) << c.text;
    }
}

TEST(TimerMgr, IdsStartAt1000AndGoUpByOne)
{
    TimerMgr timers;
    // A null owner is accepted. The one-minute interval keeps the timers from firing by themselves
    // during the test.
    EXPECT_EQ(timers.setTimer(nullptr, 60000), 1000);
    EXPECT_EQ(timers.setTimer(nullptr, 60000), 1001);
    EXPECT_TRUE(timers.isActive(1000));
    EXPECT_EQ(timers.interval(1001), 60000);
    timers.killTimer(1000);
    EXPECT_FALSE(timers.isActive(1000));
    // A killed id is never given again.
    EXPECT_EQ(timers.setTimer(nullptr, 10), 1002);
}

TEST(TimerMgr, FiringCallsTheCallbackWithItsIdUntilKilled)
{
    TimerMgr timers;
    std::vector<int> fired;
    // The interval is an hour, so only the explicit fire calls below can reach the callback.
    int id = timers.setTimer(nullptr, 3600000, [&](int which) { fired.push_back(which); });
    timers.fire(id);
    timers.fire(id);
    timers.killTimer(id);
    // Firing a killed id must do nothing: three calls to fire, but two entries in the list.
    timers.fire(id);
    EXPECT_EQ(fired, (std::vector<int> {id, id}));
}

TEST(TimerMgr, ATimerOfADestroyedOwnerStopsWithIt)
{
    TimerMgr timers;
    auto* owner = new QObject;
    int id = timers.setTimer(owner, 10);
    EXPECT_TRUE(timers.isActive(id));
    delete owner;
    EXPECT_FALSE(timers.isActive(id));
    // The id already ended with its owner; killing it again has to be harmless, since a caller may
    // still hold the number.
    timers.killTimer(id);
}

// Fills a std::tm by its own conventions: years count from 1900 and months from 0, so 2026 and 3
// are stored as 126 and 2. Nothing works out the weekday, so the caller must pass the right one,
// with Sunday as 0.
std::tm dayAndTime(int year, int month, int day, int weekday, int hour, int minute, int second)
{
    std::tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_wday = weekday;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(ViewHelpers, DateAndTimeTexts)
{
    struct Case {
        std::tm when;
        int style;
        const char* date;
        const char* time;
    };
    // Style 0 puts the month first and style 1 the day, as 5 March 2026 shows. Style 7 stands for
    // an unknown style; its date, 10/10, reads the same both ways, so the row requires a valid
    // text without fixing the order.
    const Case cases[] = {
        {dayAndTime(2026, 3, 5, 4, 9, 5, 7), 0, "Thu 03/05/26", "09:05:07"},
        {dayAndTime(2026, 3, 5, 4, 9, 5, 7), 1, "Thu 05/03/26", "09:05:07"},
        {dayAndTime(2000, 12, 31, 0, 23, 59, 59), 0, "Sun 12/31/00", "23:59:59"},
        {dayAndTime(2009, 1, 1, 4, 0, 0, 0), 1, "Thu 01/01/09", "00:00:00"},
        {dayAndTime(1999, 10, 10, 0, 12, 30, 5), 7, "Sun 10/10/99", "12:30:05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dateText(c.when, c.style), c.date);
        EXPECT_EQ(timeText(c.when), c.time);
    }
    // The current moment can't be compared with a literal, so only the lengths are checked: three
    // letters, a space and eight characters make 12, and hh:mm:ss makes 8.
    EXPECT_EQ(dateTextNow(0).size(), 12u);
    EXPECT_EQ(timeTextNow().size(), 8u);
}

TEST(ViewHelpers, VehicleModelFlagsFollowTheCurrentEvent)
{
    struct Case {
        bool hasEvent;
        int32_t threeDimensionalWord;
        int threeD;
        int dialogMode;
    };
    const Case cases[] = {
        {false, 0, 1, 2},  // no current event: the full model
        {true, 1, 1, 2},
        {true, 0, 0, 1},   // a two-dimensional method's event
        {true, 7, 1, 2},   // any non-zero word is three-dimensional
    };
    for (const Case& c : cases) {
        CalcNode event;
        event.header.setWord(CALC_HEADER::isThreeDimensional, c.threeDimensionalWord);
        // The event is built for every row but passed only when the row has one; otherwise the
        // rule gets null. Its result then feeds the dialog mode, where 1 becomes 2 and 0 becomes
        // 1.
        const int threeD = viewThreeDMode(c.hasEvent ? &event : nullptr);
        EXPECT_EQ(threeD, c.threeD) << c.hasEvent << " " << c.threeDimensionalWord;
        EXPECT_EQ(viewVehicleDialogMode(threeD), c.dialogMode) << c.hasEvent << " " << c.threeDimensionalWord;
    }
}

TEST(ViewHelpers, HumanBlocksCompareTheirOwnBytesOnly)
{
    struct Case {
        size_t offset;
        bool sizeSame;
        bool bodySame;
    };
    // A change at each byte the blocks read, and at bytes they leave out.
    const Case cases[] = {
        {36, false, true},  {40, false, true},  {44, false, true},  {48, false, true},  {51, false, true},
        {116, true, false}, {120, true, false}, {124, true, false}, {128, true, false}, {132, true, false},
        {136, true, false}, {144, true, false}, {148, true, false}, {152, true, false}, {155, true, false},
        {0, true, true},    {32, true, true},   {52, true, true},   {140, true, true},  {156, true, true},
    };
    for (const Case& c : cases) {
        HuInfo a;
        HuInfo b;
        // Copying the raw bytes makes padding equal too, so the one byte changed next is the only
        // difference.
        std::memcpy(&b, &a, sizeof a);
        // XOR with a non-zero value changes the byte whatever it held, so no row can pass by
        // writing the value already there.
        reinterpret_cast<unsigned char*>(&b)[c.offset] ^= 0x5A;
        EXPECT_EQ(sameHumanSizeBlock(a, b), c.sizeSame) << c.offset;
        EXPECT_EQ(sameHumanBodyBlock(a, b), c.bodySame) << c.offset;
    }
}

TEST(ViewUtilities, PrintArea)
{
    // Portrait page 2400 x 3300, printable 2300 x 3200 at 50, 50.
    PrintDevice portrait {2300, 3200, 2400, 3300, 50, 50};
    // The first argument packs two 16-bit sizes, here 400 in the low half and 200 in the high
    // half. On a portrait page xScale stays 1 and yScale is high over low, 200 / 400 = 0.5.
    PrintArea area = computePrintArea(400u | (200u << 16), portrait);
    EXPECT_EQ(area.side, 2300);
    EXPECT_FLOAT_EQ(area.xScale, 1.0f);
    EXPECT_FLOAT_EQ(area.yScale, 0.5f);
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    // Landscape page, margins of different sizes: the larger on each side counts.
    PrintDevice landscape {3100, 2200, 3300, 2400, 40, 120};
    // The far margins are what the page leaves over: 3300 - 3100 - 40 = 160 and 2400 - 2200 - 120
    // = 80. The larger of each pair is 160 and 120, and left and top are measured from the
    // printable corner. The side is the smaller of 3300 - 320 and 2400 - 240, so 2160. Landscape
    // scales the other way: xScale is 300 / 200 and yScale stays 1.
    area = computePrintArea(300u | (200u << 16), landscape);
    EXPECT_EQ(area.left, 160 - 40);
    EXPECT_EQ(area.top, 120 - 120);
    EXPECT_EQ(area.side, 2400 - 2 * 120);
    EXPECT_FLOAT_EQ(area.xScale, 1.5f);
    EXPECT_FLOAT_EQ(area.yScale, 1.0f);
    // A square viewport and a viewport of height 0 keep scale 1.
    area = computePrintArea(300u | (300u << 16), portrait);
    EXPECT_EQ(area.side, 2300);
    EXPECT_FLOAT_EQ(area.xScale, 1.0f);
    EXPECT_FLOAT_EQ(area.yScale, 1.0f);
    // The low half is the divisor of yScale on a portrait page, so 0 there must skip the division.
    area = computePrintArea(0u | (300u << 16), portrait);
    EXPECT_FLOAT_EQ(area.yScale, 1.0f);
}

TEST(ViewUtilities, VehicleInfoComparison)
{
    // Changes one of two default records and returns the comparison. A result of 1 means the
    // description differs, -1 that only the axle count, driver side, engine location or drive axle
    // does, and 0 that neither does; the name alone does not count.
    auto changed = [](const std::function<void(VeInfo&)>& change) {
        VeInfo a;
        VeInfo b;
        change(b);
        return compareVehicleInfo(a, b);
    };
    EXPECT_EQ(changed([](VeInfo&) {}), 0);
    EXPECT_EQ(changed([](VeInfo& v) { v.description.Type = 3; }), 1);
    EXPECT_EQ(changed([](VeInfo& v) { std::strcpy(v.description.Make, "Other"); }), 1);
    EXPECT_EQ(changed([](VeInfo& v) { std::strcpy(v.description.Model, "Other"); }), 1);
    EXPECT_EQ(changed([](VeInfo& v) { std::strcpy(v.description.Year, "1999"); }), 1);
    EXPECT_EQ(changed([](VeInfo& v) { std::strcpy(v.description.Style, "Coupe"); }), 1);
    EXPECT_EQ(changed([](VeInfo& v) { v.NumAxles = 3; }), -1);
    EXPECT_EQ(changed([](VeInfo& v) { v.DriverSide = 2; }), -1);
    EXPECT_EQ(changed([](VeInfo& v) { v.EngineLocation = 2; }), -1);
    EXPECT_EQ(changed([](VeInfo& v) { v.DriveAxle = 3; }), -1);
    EXPECT_EQ(changed([](VeInfo& v) { std::strcpy(v.name, "Renamed"); }), 0);
    // With both kinds of difference present the description wins, so the result is 1 and not -1.
    EXPECT_EQ(changed([](VeInfo& v) { v.NumAxles = 3; v.description.Type = 1; }), 1);
    EXPECT_EQ(compareTimeStamps(5, 4), 1);
    EXPECT_EQ(compareTimeStamps(4, 4), 0);
    // An earlier first stamp gives 0, the same as an equal one; there is no -1 here.
    EXPECT_EQ(compareTimeStamps(-1, 4), 0);
}

TEST(FrameRules, ModesAndTheirNumbers)
{
    EXPECT_EQ(modeValue(Mode::Human), 1);
    EXPECT_EQ(modeIndex(Mode::Playback), 4);
    EXPECT_EQ(modeFromIndex(2), Mode::Environment);
    // Indexes outside the modes, above or below, fall back to Vehicle.
    EXPECT_EQ(modeFromIndex(7), Mode::Vehicle);
    EXPECT_EQ(modeFromIndex(-1), Mode::Vehicle);
    EXPECT_EQ(modeFromValue(5), Mode::Playback);
    Mode mode;
    // The mode is uninitialised until the call succeeds, so a failure has to end the test before
    // it is read.
    ASSERT_TRUE(modeOfCommand(32777, mode));
    EXPECT_EQ(mode, Mode::Event);
    EXPECT_FALSE(modeOfCommand(32779, mode));
    EXPECT_STREQ(modeInfo(Mode::Vehicle).statusKey, "PaneTextVehicleEditor");
}

TEST(FrameRules, StatusPanesFollowTheSettings)
{
    apptest::ShippedLanguage language;
    Configuration& c = language.configuration;
    c.unitSystem = 0;
    EXPECT_EQ(unitsPaneText(c), "U.S. Units");
    c.unitSystem = 1;
    EXPECT_EQ(unitsPaneText(c), "S.I. Units");
    c.unitSystem = 2;
    EXPECT_EQ(unitsPaneText(c), "Custom Units");
    // Numbers beyond the known unit systems read as custom.
    c.unitSystem = 9;
    EXPECT_EQ(unitsPaneText(c), "Custom Units");
    c.totalMassDimensions = 1;
    EXPECT_EQ(dimensionBasisPaneText(c), "Total Mass");
    c.totalMassDimensions = 0;
    EXPECT_EQ(dimensionBasisPaneText(c), "Sprung Mass");
    c.userPrefs.autoBackup = 1;
    EXPECT_EQ(autoBackupPaneText(c), "Auto Backup   ON");
    // Being non-zero is not enough for ON: 1 turns it on, 2 shows OFF.
    c.userPrefs.autoBackup = 2;
    EXPECT_EQ(autoBackupPaneText(c), "Auto Backup   OFF");

    EventStateView event;
    EXPECT_EQ(eventStatePaneText(event), "");
    // Event mode without a current event still leaves the pane empty; both flags are needed before
    // a state is shown.
    event.eventMode = true;
    EXPECT_EQ(eventStatePaneText(event), "");
    event.hasCurrentEvent = true;
    EXPECT_EQ(eventStatePaneText(event), "Calculated");
    // An event never calculated is not shown as calculated.
    event.calculated = false;
    EXPECT_EQ(eventStatePaneText(event), "Not Calculated");
    // Needing recalculation takes precedence over not calculated, which is still set here, and the
    // reason follows in brackets.
    event.needsRecalculation = true;
    event.reason = "Vehicle changed";
    EXPECT_EQ(eventStatePaneText(event), "Needs Recalculation (Vehicle changed)");
}

TEST(FrameRules, ToolbarWidthsComeFromTheLanguageTexts)
{
    // An empty text, a word and a missing label each give back the caller's default; the defaults
    // differ so that a fixed width could not pass.
    TestLanguageTable table("Label\tWideField\n\t\"120\"\nLabel\tEmptyField\n\t\"\"\nLabel\tWordField\n\t\"wide\"\n");
    EXPECT_EQ(toolbarFieldWidth("WideField", 74), 120);
    EXPECT_EQ(toolbarFieldWidth("EmptyField", 74), 74);
    EXPECT_EQ(toolbarFieldWidth("WordField", 60), 60);
    EXPECT_EQ(toolbarFieldWidth("MissingField", 50), 50);
}

TEST(FrameRules, KeyResultsFollowMinimiseAndRestore)
{
    using Size = KeyResultsSizeTracker::SizeType;
    // One tracker goes through all the steps, so each expected answer depends on the sizes sent
    // before it. The second argument tells whether the key results are shown at that moment.
    KeyResultsSizeTracker tracker;
    // Not shown: nothing is sent whatever happens.
    EXPECT_FALSE(tracker.onSize(Size::Minimized, 0));
    EXPECT_FALSE(tracker.onSize(Size::Restored, 0));
    // Shown: minimising hides them, restoring shows them once.
    EXPECT_TRUE(tracker.onSize(Size::Minimized, 1));
    EXPECT_EQ(tracker.keyResultsShownAtSize(), 1);
    EXPECT_TRUE(tracker.onSize(Size::Restored, 1));
    EXPECT_FALSE(tracker.onSize(Size::Restored, 1));
    // Maximising after a restore sends nothing; minimised then maximised sends twice.
    EXPECT_FALSE(tracker.onSize(Size::Maximized, 1));
    EXPECT_TRUE(tracker.onSize(Size::Minimized, 1));
    EXPECT_TRUE(tracker.onSize(Size::Maximized, 1));
    EXPECT_FALSE(tracker.onSize(Size::Other, 1));
}

}  // namespace
