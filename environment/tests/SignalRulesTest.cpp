/*
 * Checks the rules beneath the traffic-signal dialogs on plain tables and records, without
 * widgets: layout and orientation choices, start times and groups, light changes, head aim, timing
 * charts and the calibration of an aerial picture. A signal table keeps lights and timing side by
 * side under one index, and the rules must tolerate indexes outside it. The chart tests form a
 * chain: columns are checked against known times and then against the table's own lights, after
 * which the merged rectangles are checked against the columns. Calibration tests pass a placement
 * and its markers through one step and, in places, on into the terrain record.
 */
#include "environment/SignalRules.h"

#include "model/records/EnRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace signalrules;

namespace {

constexpr float kPi = 3.14159265358979f;

// A table of n sequence signals with the 3x1 layout (red 0-30 s, green 30-56 s, yellow 56-60 s).
TrafficSignalTable tableOf(int n)
{
    // New signals are active and repeating and have a fixed start, which several tests rely on
    // when they check that a signal was left alone.
    TrafficSignalTable table;
    table.addSignals(n);
    return table;
}

}  // namespace

TEST(SignalLayouts, CombosListTheCodesOfTheType)
{
    // The code is what a signal stores and the entry is its position in the type's combo box. Type
    // 0 lists codes 0 and 1 at the same positions; type 1 lists codes 2 to 12 at positions 0 to
    // 10, so code 12 is entry 10. A code that the type does not list gives -1 and a null key.
    struct Case {
        int type, code, entry;
        const char* key;
    };
    const Case cases[] = {
        {0, 0, 0, "EnvSignalLayout1Light"},  {0, 1, 1, "EnvSignalLayout2Light"},
        {0, 3, -1, nullptr},                 {1, 2, 0, "EnvSignalLayout2Light"},
        {1, 3, 1, "EnvSignalLayout3x1Light"}, {1, 12, 10, "EnvSignalLayout2x2p1Light"},
        {1, 1, -1, nullptr},                 {1, 13, -1, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layoutEntryOfCode(c.type, c.code), c.entry) << c.type << " " << c.code;
        const char* key = layoutKey(c.type, c.code);
        // A null key is turned into an empty string before comparing, since a std::string must not
        // be built from a null pointer.
        EXPECT_EQ(key ? std::string(key) : std::string(), c.key ? std::string(c.key) : std::string());
        if (c.entry >= 0)
            EXPECT_EQ(layoutCodeOfEntry(c.type, c.entry), c.code);
    }
    // One past the last entry of each type: two entries for type 0, eleven for type 1.
    EXPECT_EQ(layoutCodeOfEntry(0, 2), -1);
    EXPECT_EQ(layoutCodeOfEntry(1, 11), -1);
}

TEST(SignalOrientation, TheEntryWithinATenThousandthOfARadian)
{
    struct Case {
        float angle;
        int entry;
    };
    // The stored 1.5708 is off from a quarter turn by about 0.000004 and still matches entry 2. An
    // angle of 0.00005 counts as 0, but 0.0002 is outside the tolerance and, like 0.5, belongs to
    // no entry.
    const Case cases[] = {{0, 0},     {kPi, 1},       {1.5708f, 2}, {-1.5708f, 3},
                          {0.5f, -1}, {0.0002f, -1},  {0.00005f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(orientationEntryOf(c.angle), c.entry) << c.angle;
    EXPECT_FLOAT_EQ(orientationAngle(2), kPi / 2);  // "minus 90" turns by +90 degrees
    EXPECT_STREQ(orientationKey(2), "EnvSignalOrientHorzMinus90");
}

TEST(SignalTiming, FollowStartIsTheFirstLightsEndLessTheOverlap)
{
    TrafficSignalTable table = tableOf(3);
    table.timing(0).start = 5;
    table.signal(0).lights[0].primary.start = 0;
    table.signal(0).lights[0].primary.duration = 30;
    // Start 5 plus the first light's end at 30, less an overlap of 2, gives 33. The next check has
    // no overlap: 12.5 + 30 = 42.5.
    EXPECT_FLOAT_EQ(followStartTime(table, 0, 2), 33);
    table.timing(1).start = 12.5f;
    EXPECT_FLOAT_EQ(followStartTime(table, 1, 0), 42.5f);
    // A followed index outside the table gives no time.
    EXPECT_FLOAT_EQ(followStartTime(table, 3, 2), 0);
    EXPECT_FLOAT_EQ(followStartTime(table, -1, 2), 0);

    struct Case {
        int self, follow;
        bool usable;
    };
    // A signal may follow another one inside the table, earlier or later, but not itself. Index 3
    // is one past the end of the three signals.
    const Case cases[] = {{1, 0, true}, {1, 1, false}, {1, -1, false}, {1, 3, false}, {0, 2, true}};
    for (const Case& c : cases)
        EXPECT_EQ(isUsableFollow(table, c.self, c.follow), c.usable) << c.self << " " << c.follow;
}

// Storing writes one set of values to the anchor and its group and makes the anchor the current
// signal.
TEST(SignalTiming, StoreWritesAnchorAndGroupAndDropsAFollowOfItself)
{
    TrafficSignalTable table = tableOf(4);
    TimingValues values;
    values.isActive = 1;
    values.timingMode = 1;
    // The start time is stored as given. It is not worked out from the followed signal while
    // storing, so the caller has to supply the value that fits.
    values.startTime = 33;
    values.followIndex = 0;
    values.overlap = 2;
    values.isRepeating = 0;
    // Signal 1 is the anchor. Of the group, 2 and 0 exist, while 7 and -3 lie outside the table of
    // four and are skipped.
    storeTiming(table, 1, {2, 0, 7, -3}, values);
    EXPECT_EQ(table.currentIndex(), 1);
    for (int i : {1, 2}) {
        EXPECT_EQ(table.timing(i).mode, 1);
        EXPECT_FLOAT_EQ(table.timing(i).start, 33);
        EXPECT_EQ(table.timing(i).followed, 0);
        EXPECT_FLOAT_EQ(table.timing(i).overlap, 2);
        EXPECT_EQ(table.signal(i).repeating, 0);
    }
    // Signal 0 was in the group and would follow itself: stored without a follow.
    EXPECT_EQ(table.timing(0).followed, -1);
    // Just the followed index is dropped for signal 0; its mode still says following. Code reading
    // the mode must therefore be ready for an index of -1.
    EXPECT_EQ(table.timing(0).mode, 1);
    // Signal 3 was not selected.
    EXPECT_EQ(table.timing(3).mode, 0);
    EXPECT_EQ(table.signal(3).repeating, 1);

    // A stored follow index outside the table loads as none; an anchor outside stores nothing.
    table.timing(3).followed = 99;
    // The index is checked on reading too, because a record may hold one that no longer fits the
    // table.
    EXPECT_EQ(timingOf(table, 3).followIndex, -1);
    storeTiming(table, 9, {}, values);
    // Still the anchor of the earlier call, which shows that the refused one did not even move the
    // current index.
    EXPECT_EQ(table.currentIndex(), 1);
    TrafficSignalTable empty;
    storeTiming(empty, 0, {}, values);
    EXPECT_EQ(empty.count(), 0);
}

TEST(SignalTiming, GroupsKeepTheAnchorsTypeAndFollowChoicesSkipTheSelection)
{
    TrafficSignalTable table = tableOf(5);
    table.signal(0).type = 0;  // the anchor: flashing
    table.signal(2).type = 0;
    table.signal(4).type = 0;
    std::vector<int> dropped;
    // The result leaves out the anchor itself and keeps the order of the selection. Signal 1 is of
    // the other type, so it is handed back through the dropped list, which lets the caller
    // deselect it.
    EXPECT_EQ(groupOfSameType(table, 0, {0, 1, 2, 4}, &dropped), (std::vector<int>{2, 4}));
    EXPECT_EQ(dropped, (std::vector<int>{1}));
    // The choices are the unselected signals of either type: 4 is flashing, 1 and 3 are sequence
    // signals.
    EXPECT_EQ(followChoices(table, {0, 2}), (std::vector<int>{1, 3, 4}));
    TrafficSignalTable one = tableOf(1);
    EXPECT_TRUE(followChoices(one, {}).empty());
}

TEST(SignalTiming, SequenceLengthsDifferingByMoreThanAHundredthAreReported)
{
    struct Case {
        float second;
        int different;
    };
    // The result is the index of the first signal whose length differs, or -1. A difference of
    // 0.005 passes, 0.02 does not, and a shorter sequence counts just as a longer one does.
    const Case cases[] = {{60.0f, -1}, {60.005f, -1}, {60.02f, 1}, {59.9f, 1}};
    for (const Case& c : cases) {
        TrafficSignalTable table = tableOf(2);
        table.signal(0).cycle = 60;
        table.signal(1).cycle = c.second;
        EXPECT_EQ(firstDifferentSequenceLength(table), c.different) << c.second;
    }
}

TEST(SignalTest, NextJumpsToEachLightChangeOfTheThreeLightColumn)
{
    TrafficSignal signal;
    signal.setLayout(3);
    ASSERT_FLOAT_EQ(signal.cycle, 60);
    struct Case {
        float from, next;
    };
    // The next change lies strictly after the given time, so asking at 30 moves on to 56 instead
    // of staying put. At the end of the cycle the answer stays 60 and does not wrap to 0.
    const Case cases[] = {{0, 30}, {12.3f, 30}, {30, 56}, {56, 60}, {60, 60}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(nextTransition(signal, c.from), c.next) << c.from;
    // An inactive secondary state does not count; an active one does.
    signal.lights[0].secondary.start = 10;
    EXPECT_FLOAT_EQ(nextTransition(signal, 0), 30);
    // Activating the state makes both its ends count: from 0 the next change is its start at 10,
    // and from 10 its end at 20, ahead of the primary's 30.
    signal.lights[0].secondary.active = 1;
    EXPECT_FLOAT_EQ(nextTransition(signal, 0), 10);
    EXPECT_FLOAT_EQ(nextTransition(signal, 10), 20);  // its end: start 10 + duration 10
}

TEST(SignalAim, TheAnglesAHeadWasTurnedByComeBackAsAzimuthAndZenith)
{
    // The editor reports the head's angles (about z, about y, about x); the head itself is
    // turned with setOrientation(0, zenith, azimuth).
    struct Case {
        float azimuth, zenith;
    };
    // The azimuth of 2.5 is more than a quarter turn, so a result that lost the quadrant would
    // come back wrong. The rows with both angles set check that neither disturbs the other.
    const Case cases[] = {{0, 0}, {kPi / 2, 0}, {-kPi / 4, 0}, {0.3f, 0.2f}, {2.5f, -0.4f}};
    for (const Case& c : cases) {
        // Seeded with 9, which lies outside the angles tested, so an output left unwritten fails
        // the comparison.
        float azimuth = 9, zenith = 9;
        aimFromRotation(c.azimuth, c.zenith, 0, azimuth, zenith);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-5) << c.azimuth << " " << c.zenith;
        EXPECT_NEAR(zenith, c.zenith, 1e-5) << c.azimuth << " " << c.zenith;
    }
    // A turn about x alone leaves the X axis where it was.
    float azimuth = 9, zenith = 9;
    aimFromRotation(0, 0, 1.0f, azimuth, zenith);
    EXPECT_NEAR(azimuth, 0, 1e-5);
    EXPECT_NEAR(zenith, 0, 1e-5);
}

TEST(EventSignalSetup, ActiveListAndTheStoredEntry)
{
    TrafficSignalTable table = tableOf(3);
    table.timing(0).active = 0;
    // The list holds table indexes: with signal 0 switched off, its first position refers to
    // signal 1.
    EXPECT_EQ(activeSignals(table), (std::vector<int>{1, 2}));
    struct Case {
        int stored, count, entry;
    };
    // -1 and ids past the active list open on the first active signal; none: no entry.
    const Case cases[] = {{-1, 2, 0}, {0, 2, 0}, {1, 2, 1}, {2, 2, 0}, {57, 2, 0}, {0, 0, -1}, {-1, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(firstSignalEntry(c.stored, c.count), c.entry) << c.stored << " " << c.count;
}

TEST(EventSignalChart, SamplesEveryColumnButTheLastWithBandsPerLitLight)
{
    TrafficSignalTable table = tableOf(1);
    ASSERT_FLOAT_EQ(table.signal(0).cycle, 60);
    const std::vector<ChartColumn> columns = chartColumns(table, 0, 60, 200, 90);
    // Column x stands for the time x * cycle / width, so at 200 pixels and 60 s one column is 0.3
    // s. The last one drawn, 198, stands for 59.4 s.
    ASSERT_EQ(columns.size(), 199u);  // x = 199 stays undrawn
    EXPECT_FLOAT_EQ(columns[1].time, 0.3f);
    EXPECT_FLOAT_EQ(columns[198].time, 59.4f);
    // 0 s: red alone over the whole height; 30 s (x = 100): green; 57 s (x = 190): yellow.
    struct Case {
        int x;
        uint32_t rgb;
    };
    // A light is on from its start up to but not including its end: column 100 is exactly 30 s and
    // already green. Yellow begins at 56 s, between column 186 (55.8 s) and column 187 (56.1 s).
    const Case cases[] = {{0, 0xff0000}, {99, 0xff0000}, {100, 0x00ff00}, {186, 0x00ff00}, {187, 0xffff00}};
    for (const Case& c : cases) {
        // Asserted before the bands are indexed, so a column without bands stops the test instead
        // of being read past its end.
        ASSERT_EQ(columns[c.x].bands.size(), 1u) << c.x;
        EXPECT_EQ(columns[c.x].bands[0].rgb, c.rgb) << c.x;
        EXPECT_EQ(columns[c.x].bands[0].top, 0);
        EXPECT_EQ(columns[c.x].bands[0].bottom, 90);
    }
    // Two lights lit: two bands in light order, the first on top.
    table.signal(0).lights[2].primary.start = 0;
    // Light 2 is the green one; lit from 0 to 56 s it overlaps red. Column 10 is 3 s, so the 90
    // pixels are shared by two bands of 45.
    table.signal(0).lights[2].primary.duration = 56;
    const std::vector<ChartColumn> two = chartColumns(table, 0, 60, 200, 90);
    ASSERT_EQ(two[10].bands.size(), 2u);
    EXPECT_EQ(two[10].bands[0].rgb, 0xff0000u);
    EXPECT_EQ(two[10].bands[0].bottom, 45);
    EXPECT_EQ(two[10].bands[1].rgb, 0x00ff00u);
    EXPECT_EQ(two[10].bands[1].top, 45);
    // Nothing lit: a black column.
    table.signal(0).lights[0].primary.active = 0;
    table.signal(0).lights[2].primary.active = 0;
    table.signal(0).lights[1].primary.active = 0;
    const std::vector<ChartColumn> dark = chartColumns(table, 0, 60, 200, 90);
    // Darkness is one black band and not an empty list, so the column is still painted.
    ASSERT_EQ(dark[5].bands.size(), 1u);
    EXPECT_EQ(dark[5].bands[0].rgb, 0u);
    // No signal, or no room: no columns.
    EXPECT_TRUE(chartColumns(table, 1, 60, 200, 90).empty());
    // A width of 1 leaves just the last column, which is not drawn.
    EXPECT_TRUE(chartColumns(table, 0, 60, 1, 90).empty());
}

TEST(EventSignalChart, ColourCodesAsDrawn)
{
    // Indexed by colour code. Codes 2 and 3 give the same green, 5 is the black of an unlit light,
    // and a code outside the table, such as -1, gives the same cyan as 6.
    const uint32_t expected[] = {0xff0000, 0xffff00, 0x00ff00, 0x00ff00, 0x0000ff, 0x000000, 0x00ffff};
    for (int code = 0; code < 7; ++code)
        EXPECT_EQ(chartColour(code), expected[code]) << code;
    EXPECT_EQ(chartColour(-1), 0x00ffffu);
}

TEST(EventSignalChart, ARepeatingSignalWithoutCycleIsNotWrapped)
{
    // Every light inactive: the cycle length is 0; the time must pass unwrapped (no division).
    TrafficSignalTable table = tableOf(1);
    // Goes over the fixed slots and not just the lights of the layout, so no slot is left that
    // could lengthen the cycle.
    for (int i = 0; i < kSignalLightSlots; ++i)
        table.signal(0).lights[i].primary.active = 0;
    // Repeating is what makes the table wrap the time by the cycle length, so it is set explicitly
    // to reach the case of a zero length.
    table.signal(0).repeating = 1;
    EXPECT_EQ(table.countLightsOn(0, 12.3f), 0);
    EXPECT_EQ(table.colourAtIndex(0, 0, 12.3f), 5);
    // A cycle of 0 still gives the full 49 columns for a width of 50, each falling on time 0, and
    // the signal is dark there.
    const std::vector<ChartColumn> columns = chartColumns(table, 0, 0, 50, 10);
    ASSERT_EQ(columns.size(), 49u);
    EXPECT_EQ(columns[3].bands[0].rgb, 0u);
}

TEST(ImageCalibration, ScaleDoublesPictureOriginAndMarkers)
{
    ImagePlacement placement;
    placement.width = 400;
    placement.angle = 0;
    placement.originX = 10;
    placement.originY = -4;
    ImageMarkerPair markers;
    markers.first.setValue(0, 0);
    markers.second.setValue(60, 0);
    // The markers are 60 apart and the true distance is 120, a factor of 2. Width, origin and
    // markers are scaled together, so the markers stay on the same spots of the picture.
    const Calibration result = calibrateScale(placement, markers, 120);
    ASSERT_TRUE(result.refusal.empty());
    EXPECT_FLOAT_EQ(result.placement.width, 800);
    EXPECT_FLOAT_EQ(result.placement.originX, 20);
    EXPECT_FLOAT_EQ(result.placement.originY, -8);
    EXPECT_FLOAT_EQ(result.markers.second[0], 120);
    EXPECT_FLOAT_EQ(result.markers.distance(), 120);

    EnTerrain terrain;
    // The second argument is the picture's height divided by its width: 800 wide gives 600 high.
    // The bounds are centred on zero, running from -400, -300 to 400, 300; the origin is stored
    // apart from them, after the angle.
    storeAerial(result.placement, 0.75f, terrain);
    EXPECT_FLOAT_EQ(terrain.aerialBounds[0], -400);
    EXPECT_FLOAT_EQ(terrain.aerialBounds[1], -300);
    EXPECT_FLOAT_EQ(terrain.aerialBounds[2], 400);
    EXPECT_FLOAT_EQ(terrain.aerialBounds[3], 300);
    EXPECT_FLOAT_EQ(terrain.aerialOrigin[1], 20);
    EXPECT_FLOAT_EQ(terrain.aerialOrigin[2], -8);
}

TEST(ImageCalibration, ScaleWithoutAFactorIsRefusedAndChangesNothing)
{
    struct Case {
        float width;
        float x2;
        float known;
    };
    // Both markers on one point; a picture of no width; no distance typed.
    const Case cases[] = {{400, 0, 120}, {0, 60, 120}, {400, 60, 0}, {400, 60, -5}};
    for (const Case& c : cases) {
        ImagePlacement placement;
        placement.width = c.width;
        placement.originX = 3;
        ImageMarkerPair markers;
        markers.second.setValue(c.x2, 0);
        const Calibration result = calibrateScale(placement, markers, c.known);
        EXPECT_EQ(result.refusal, "ErImageScaleNoFactor") << c.width << " " << c.x2 << " " << c.known;
        // The result repeats the input on a refusal, so a caller that takes it over without
        // looking at the refusal still keeps the old placement.
        EXPECT_FLOAT_EQ(result.placement.width, c.width);
        EXPECT_FLOAT_EQ(result.placement.originX, 3);
        EXPECT_FLOAT_EQ(result.markers.second[0], c.x2);
    }
}

TEST(ImageCalibration, RotateTurnsTheOriginByTheDifference)
{
    ImagePlacement placement;
    placement.width = 400;
    placement.angle = kPi / 6;  // 30 degrees
    placement.originX = 10;
    placement.originY = 0;
    // The last argument is the new total angle, not a turn to add. Going from 30 to 90 degrees
    // turns the origin by 60: (10, 0) becomes (10 cos 60°, 10 sin 60°) = (5, 8.660).
    const Calibration result = calibrateRotate(placement, ImageMarkerPair(), kPi / 2);
    EXPECT_FLOAT_EQ(result.placement.angle, kPi / 2);
    // Turned by 60 degrees.
    EXPECT_NEAR(result.placement.originX, 5, 1e-4);
    EXPECT_NEAR(result.placement.originY, 8.660254, 1e-4);
    EnTerrain terrain;
    storeAerial(result.placement, 0.75f, terrain);
    // The angle is the first element of the stored origin, in radians, ahead of the x and y that
    // the scale test reads.
    EXPECT_FLOAT_EQ(terrain.aerialOrigin[0], kPi / 2);
}

TEST(ImageCalibration, OriginReadoutAndApply)
{
    ImagePlacement placement;
    placement.width = 400;
    placement.originX = 10;
    placement.originY = 0;
    ImageMarkerPair markers;
    markers.second.setValue(100, 50);
    // The readout adds the second marker to the origin: 10 + 100 = 110 and 0 + 50 = 50.
    const SbVec2f shown = originReadout(placement, markers);
    EXPECT_FLOAT_EQ(shown[0], 110);
    EXPECT_FLOAT_EQ(shown[1], 50);
    // Applying the readout as it stands makes it the new origin and returns the second marker to
    // zero. The marker has to be reset, or the next readout would add its offset again. The width
    // plays no part.
    const Calibration result = calibrateOrigin(placement, markers, shown[0], shown[1]);
    EXPECT_FLOAT_EQ(result.placement.originX, 110);
    EXPECT_FLOAT_EQ(result.placement.originY, 50);
    EXPECT_FLOAT_EQ(result.markers.second[0], 0);
    EXPECT_FLOAT_EQ(result.markers.second[1], 0);
    EXPECT_FLOAT_EQ(result.placement.width, 400);
}

TEST(ImageCalibration, PixelsBetweenTheMarkers)
{
    ImagePlacement placement;
    placement.width = 800;
    ImageMarkerPair markers;
    markers.second.setValue(120, 0);
    // Marker distance over picture width, times the image's pixels: 120 / 800 * 400 = 60. A
    // picture without width gives 0 and no division.
    EXPECT_FLOAT_EQ(scalePixels(placement, markers, 400), 60);
    placement.width = 0;
    EXPECT_FLOAT_EQ(scalePixels(placement, markers, 400), 0);
}

// Rebuilds each column from the table's own light queries, so the chart cannot drift from what the
// signal shows at that time.
TEST(EventSignalChart, ColumnsAgreeWithTheTablesLightsForAShiftedRepeatingSignal)
{
    struct Case {
        float start;
        int repeating;
    };
    // Covers a start inside the cycle, a negative one, one without repeating, where time is not
    // wrapped, and one as late as 120 s.
    const Case cases[] = {{12.3f, 1}, {-47.5f, 1}, {12.3f, 0}, {120.0f, 1}};
    for (const Case& c : cases) {
        TrafficSignalTable table = tableOf(1);
        table.signal(0).setLayout(8);
        table.signal(0).repeating = c.repeating;
        table.timing(0).start = c.start;
        const float cycle = table.signal(0).cycleLength();
        const std::vector<ChartColumn> columns = chartColumns(table, 0, cycle, 240, 80);
        for (const ChartColumn& column : columns) {
            // Colours are gathered in light order, which is also the order of the bands from the
            // top. With no light on, the one band expected is colour 5, black.
            std::vector<uint32_t> expected;
            for (int light = 0; light < table.signal(0).lightCount; ++light)
                if (table.isLightOn(0, light, column.time))
                    expected.push_back(chartColour(table.colourAtIndex(0, light, column.time)));
            if (expected.empty())
                expected.push_back(chartColour(5));
            std::vector<uint32_t> drawn;
            for (const ChartBand& band : column.bands)
                drawn.push_back(band.rgb);
            ASSERT_EQ(drawn, expected) << c.start << " " << c.repeating << " at " << column.time;
        }
    }
}

namespace {

// The chart as a grid of colours, row by row; 0xff000000 where nothing is painted.
constexpr uint32_t kUnpainted = 0xff000000u;

// Paints columns into a row-by-row grid, so pixel x, y sits at y * width + x. The chart's colours
// leave the high byte clear, so even black differs from an unpainted cell.
std::vector<uint32_t> paintedColumns(const std::vector<ChartColumn>& columns, int width, int height)
{
    std::vector<uint32_t> grid(static_cast<size_t>(width * height), kUnpainted);
    for (const ChartColumn& column : columns)
        for (const ChartBand& band : column.bands)
            for (int y = band.top; y < band.bottom; ++y)
                grid[static_cast<size_t>(y * width + column.x)] = band.rgb;
    return grid;
}

// Same grid from rectangles. Later ones would overwrite earlier ones, and the right and bottom
// edges are exclusive.
std::vector<uint32_t> paintedRects(const std::vector<ChartRect>& rects, int width, int height)
{
    std::vector<uint32_t> grid(static_cast<size_t>(width * height), kUnpainted);
    for (const ChartRect& rect : rects)
        for (int y = rect.top; y < rect.top + rect.height; ++y)
            for (int x = rect.x; x < rect.x + rect.width; ++x)
                grid[static_cast<size_t>(y * width + x)] = rect.rgb;
    return grid;
}

}  // namespace

// The widget paints rectangles, while the rules define columns; this ties the two together over
// odd sizes and signals.
TEST(EventSignalChart, RectanglesPaintTheSamePictureAsTheColumns)
{
    enum Signal { Sequence, EightLights, Blinking, Shifted, Dark };
    struct Case {
        Signal signal;
        int width, height;
    };
    // The small sizes are the edge cases: width 2 leaves a single drawn column, height 1 a single
    // row, and eight lights in 7 or 2 rows do not divide evenly.
    const Case cases[] = {{Sequence, 200, 90},  {Sequence, 2, 5},      {Sequence, 3, 1},  {EightLights, 1000, 80},
                          {EightLights, 57, 7}, {EightLights, 300, 2}, {Blinking, 400, 30}, {Shifted, 240, 80},
                          {Dark, 100, 10}};
    for (const Case& c : cases) {
        TrafficSignalTable table = tableOf(1);
        TrafficSignal& signal = table.signal(0);
        switch (c.signal) {
        case Sequence: break;
        case EightLights: signal.setLayout(8); break;
        // Yellow blinks through the whole cycle beneath the other lights. At 400 pixels for 60 s a
        // column is 0.15 s, so a blink of 1.5 s spans ten columns and splits the picture into many
        // narrow rectangles.
        case Blinking:
            signal.lights[1].primary.start = 0;
            signal.lights[1].primary.duration = 60;
            signal.lights[1].primary.blinker = 1;
            signal.lights[1].primary.blinkerCycle = 1.5f;
            break;
        case Shifted:
            signal.setLayout(8);
            table.timing(0).start = 12.3f;
            break;
        case Dark:
            for (int i = 0; i < kSignalLightSlots; ++i)
                signal.lights[i].primary.active = 0;
            break;
        }
        // With its lights inactive, the dark signal has a cycle length of 0, so 60 s is supplied
        // to give the chart a time span.
        const float cycle = c.signal == Dark ? 60 : signal.cycleLength();
        const std::vector<ChartColumn> columns = chartColumns(table, 0, cycle, c.width, c.height);
        const std::vector<ChartRect> rects = chartRects(columns);
        EXPECT_EQ(paintedRects(rects, c.width, c.height), paintedColumns(columns, c.width, c.height))
            << "signal " << c.signal << ", " << c.width << " x " << c.height;
        // Sampled straight from the signal: the very same rectangles.
        const std::vector<ChartRect> direct = chartRects(table, 0, cycle, c.width, c.height);
        // Asserted first, since the loop uses one index for both lists.
        ASSERT_EQ(direct.size(), rects.size()) << "signal " << c.signal << ", " << c.width << " x " << c.height;
        for (size_t i = 0; i < rects.size(); ++i) {
            EXPECT_EQ(direct[i].x, rects[i].x) << i;
            EXPECT_EQ(direct[i].top, rects[i].top) << i;
            EXPECT_EQ(direct[i].width, rects[i].width) << i;
            EXPECT_EQ(direct[i].height, rects[i].height) << i;
            EXPECT_EQ(direct[i].rgb, rects[i].rgb) << i;
        }
        // Every drawn column is painted from top to bottom (the widget paints no background there).
        const std::vector<uint32_t> grid = paintedRects(rects, c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width - 1; ++x)
                ASSERT_NE(grid[static_cast<size_t>(y * c.width + x)], kUnpainted) << x << ", " << y;
        for (const ChartRect& rect : rects) {
            EXPECT_GT(rect.width, 0);
            EXPECT_GT(rect.height, 0);
            // The right edge is exclusive, so it may reach at most width - 1, which keeps column
            // width - 1 clear.
            EXPECT_LT(rect.x + rect.width, c.width) << "the last column stays undrawn";
        }
    }
}

TEST(EventSignalChart, NeighbouringColumnsOfTheSameLightsAreOneRectangle)
{
    // The sequence signal at 200 pixels: red to x = 99, green to 186, yellow to 198.
    TrafficSignalTable table = tableOf(1);
    // Columns merge while their lights stay the same, so the 199 drawn columns become three
    // rectangles: 0 to 99 is 100 wide, 100 to 186 is 87 and 187 to 198 is 12.
    const std::vector<ChartRect> rects = chartRects(chartColumns(table, 0, 60, 200, 90));
    ASSERT_EQ(rects.size(), 3u);
    struct Expected {
        int x, width;
        uint32_t rgb;
    };
    const Expected expected[] = {{0, 100, 0xff0000}, {100, 87, 0x00ff00}, {187, 12, 0xffff00}};
    for (size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].x, expected[i].x) << i;
        EXPECT_EQ(rects[i].width, expected[i].width) << i;
        EXPECT_EQ(rects[i].rgb, expected[i].rgb) << i;
        EXPECT_EQ(rects[i].top, 0) << i;
        EXPECT_EQ(rects[i].height, 90) << i;
    }
    EXPECT_TRUE(chartRects({}).empty());
    // No signal, or no room: nothing.
    EXPECT_TRUE(chartRects(table, 1, 60, 200, 90).empty());
    // The table overload takes a signal index, so it is tried one past the end and below zero as
    // well as with a chart too small to draw.
    EXPECT_TRUE(chartRects(table, -1, 60, 200, 90).empty());
    EXPECT_TRUE(chartRects(table, 0, 60, 1, 90).empty());
    EXPECT_TRUE(chartRects(table, 0, 60, 200, 0).empty());
}
