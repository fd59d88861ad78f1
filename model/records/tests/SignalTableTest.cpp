/*
 * Checks traffic signals, the table that holds them and the text keys of their lights. A layout
 * number fills a signal's lights with start times and durations, and the latest end among active
 * lights gives the cycle. The table pairs each signal with a timing entry at the same index: it
 * subtracts the start from the event time, wraps the result into the cycle and asks the signal for
 * the light's state or colour. Other tests write the table to memory, read it back, and damage
 * single words to see the read refuse them.
 */
#include "model/records/SignalTable.h"

#include "foundation/CBinFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Gives a table with one signal, whose id is 0, so its lights are reached as index 0 or by names
// beginning with S:0_. The start time belongs to the timing entry, not to the signal.
TrafficSignalTable tableWithLayout(int layout, float start = 0)
{
    TrafficSignalTable table;
    table.addSignals(1);
    table.signal(0).setLayout(layout);
    table.timing(0).start = start;
    return table;
}

}  // namespace

TEST(TrafficSignal, DefaultsAndLayoutThreeCycle)
{
    TrafficSignal signal;
    EXPECT_EQ(signal.id, -1);
    EXPECT_STREQ(signal.name, "Untitled Signal");
    EXPECT_EQ(signal.type, 1);
    EXPECT_EQ(signal.layout, 3);
    EXPECT_FLOAT_EQ(signal.cycle, 20.0f);
    EXPECT_EQ(signal.repeating, 1);
    EXPECT_EQ(signal.lightCount, 0);
    EXPECT_EQ(signal.lights[5].primary.lightNumber, -1);
    EXPECT_EQ(signal.lights[5].primary.active, 1);
    EXPECT_EQ(signal.lights[5].secondary.active, 0);
    EXPECT_FLOAT_EQ(signal.lights[5].primary.louverAngle, 0.3926991f);

    // A new signal already reports layout 3 but has no lights, so setLayout must build them even
    // when the number does not change.
    signal.setLayout(3);
    EXPECT_EQ(signal.lightCount, 3);
    EXPECT_FLOAT_EQ(signal.cycle, 60.0f);
    // Red 0-30, green 30-56, yellow 56-60; the end of each interval is dark.
    EXPECT_EQ(signal.lightColourAt(0, 0.0f), 0);
    EXPECT_EQ(signal.lightStateAt(0, 29.9f), 1);
    EXPECT_EQ(signal.lightStateAt(0, 30.0f), 0);
    EXPECT_EQ(signal.lightColourAt(2, 30.0f), 2);
    EXPECT_EQ(signal.lightColourAt(1, 56.0f), 1);
    // Colour 5 is the answer for a dark light. At 60 the yellow interval has just ended.
    EXPECT_EQ(signal.lightColourAt(1, 60.0f), 5);
}

TEST(TrafficSignal, LightCountsAndCyclesOfEveryLayout)
{
    struct Case {
        int layout;
        int lights;
        float cycle;
    };
    // The half second in layout 1 matters: floats near 1000000 are 0.0625 apart and
    // EXPECT_FLOAT_EQ allows four such steps, or 0.25, so 1000000 would not pass for 1000000.5.
    const Case cases[] = {{0, 1, 1000000}, {1, 2, 1000000.5f}, {2, 2, 7}, {3, 3, 60}, {4, 4, 60}, {5, 5, 60},
                          {6, 4, 30},     {7, 6, 60},          {8, 8, 12}, {9, 3, 60}, {10, 3, 25}, {11, 5, 60},
                          {12, 5, 60},    {13, 1, 1000000}};
    for (const Case& c : cases) {
        TrafficSignal signal;
        // The id goes into the light names while the layout is being built, so it must be set
        // before setLayout.
        signal.id = 7;
        signal.setLayout(c.layout);
        EXPECT_EQ(signal.lightCount, c.lights) << "layout " << c.layout;
        EXPECT_FLOAT_EQ(signal.cycle, c.cycle) << "layout " << c.layout;
        EXPECT_EQ(signal.lights[0].primary.colour, 0) << "layout " << c.layout;
        // The remainder picks light 1 where the layout has one and falls back to light 0 for
        // single-light layouts.
        EXPECT_STREQ(signal.lights[1 % c.lights].secondary.name, c.lights > 1 ? "S:7_L:1_" : "S:7_L:0_");
    }
    TrafficSignal ten;
    ten.setLayout(10);
    EXPECT_FLOAT_EQ(ten.lights[0].primary.start, 5.0f);
    EXPECT_FLOAT_EQ(ten.lights[2].secondary.start, 15.5f);
    // Start and duration together reach the end of the cycle: 15.5 + 9.5 = 25 for layout 10, and
    // 15.5 + 14.5 = 30 for layout 6 below.
    EXPECT_FLOAT_EQ(ten.lights[2].secondary.duration, 9.5f);
    TrafficSignal six;
    six.setLayout(6);
    EXPECT_FLOAT_EQ(six.lights[3].primary.start, 15.5f);
    EXPECT_FLOAT_EQ(six.lights[3].primary.duration, 14.5f);
}

TEST(TrafficSignal, BlinkingLightIsLitUpToItsOnFraction)
{
    TrafficSignal signal;
    signal.setLayout(4);  // light 3: blinking yellow arrow from 30 for 10 s
    // The lit part of a blink includes its end, unlike the light's whole interval: 30.5 is still
    // lit, 30.75 is dark, and 31.0 is lit again as the next blink begins.
    EXPECT_EQ(signal.lightStateAt(3, 30.5f), 1);
    EXPECT_EQ(signal.lightStateAt(3, 30.25f), 1);
    EXPECT_EQ(signal.lightStateAt(3, 30.75f), 0);
    EXPECT_EQ(signal.lightStateAt(3, 31.0f), 1);
}

TEST(TrafficSignal, LightNumbersOutsideTheSignalAreDark)
{
    TrafficSignal signal;
    signal.setLayout(3);
    // 3 and 11 are numbers a light name may carry but lie beyond the three lights of this layout;
    // the others are outside the range of light numbers altogether.
    for (int light : {-1, 3, 11, 12, 13, 1000})
        EXPECT_EQ(signal.lightStateAt(light, 1.0f), 0) << light;
    EXPECT_EQ(signal.lightColourAt(12, 1.0f), 5);
}

TEST(TrafficSignal, CopyTakesTheLayoutAndLights)
{
    TrafficSignal from;
    from.id = 4;
    from.setLayout(3);
    // Changed after setLayout, so a copy that merely rebuilt the layout would lose it. Yellow
    // starts at 56, and 8 seconds instead of 4 move the end of the cycle to 64.
    from.lights[1].primary.duration = 8;
    from.lights[1].value = 9;
    TrafficSignal to;
    to = from;
    EXPECT_EQ(to.id, 4);
    EXPECT_EQ(to.lightCount, 3);
    EXPECT_FLOAT_EQ(to.lights[1].primary.duration, 8);
    EXPECT_EQ(to.lights[1].value, 9);
    EXPECT_FLOAT_EQ(to.cycle, 64.0f);
}

TEST(SignalLightName, Parsing)
{
    struct Case {
        const char* name;
        int light;
    };
    // The closing underscore is required, the letter before the second number must be L, and only
    // light numbers 0 to 11 are accepted.
    const Case cases[] = {{"S:12_L:3_", 3}, {"S:12_L:13_", -1}, {"S:12_L:3", -1}, {"", -1},
                          {"S:1_L:11_", 11}, {"S:1_L:12_", -1}, {"S:1_L:-2_", -1}, {"S:1_X:2_", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(signalLightIndexFromName(c.name), c.light) << c.name;
    EXPECT_EQ(signalLightIndexFromName(nullptr), -1);
}

TEST(TrafficSignalTable, AddFindRemove)
{
    TrafficSignalTable table;
    // Adding nothing gives -1; otherwise the result is the position of the first new signal.
    EXPECT_EQ(table.addSignals(0), -1);
    EXPECT_EQ(table.addSignals(2), 0);
    ASSERT_EQ(table.count(), 2);
    EXPECT_EQ(table.signal(0).id, 0);
    EXPECT_EQ(table.signal(1).id, 1);
    EXPECT_STREQ(table.signal(0).name, "Untitled Signal 1");
    EXPECT_STREQ(table.signal(1).name, "Untitled Signal 2");
    EXPECT_EQ(table.nextId(), 2);
    EXPECT_EQ(table.findByLightName("S:1_L:2_"), &table.signal(1));
    EXPECT_EQ(table.findById(5), nullptr);
    EXPECT_EQ(table.countActive(), 2);
    // removeSignal takes an id, not an index. An unknown id changes nothing, and after id 0 is
    // gone the signal with id 1 sits at index 0 but is still removed by 1.
    table.removeSignal(5);
    EXPECT_EQ(table.count(), 2);
    table.removeSignal(0);
    ASSERT_EQ(table.count(), 1);
    EXPECT_EQ(table.signal(0).id, 1);
    EXPECT_EQ(table.indexOfId(1), 0);
    table.removeSignal(1);
    EXPECT_EQ(table.count(), 0);
    // The next id falls back to 0 once the table is empty, so ids can be used again.
    EXPECT_EQ(table.nextId(), 0);
}

TEST(TrafficSignalTable, TimeWrapsIntoTheCycle)
{
    TrafficSignalTable table = tableWithLayout(3, 10);
    // Event time 75 with start 10: 65 - 60 = 5, red.
    EXPECT_EQ(table.stateAtIndex(0, 0, 75.0f), 1);
    EXPECT_EQ(table.colourAtIndex(0, 0, 75.0f), 0);
    // A time equal to the cycle length stays there: every light is dark at 60.
    EXPECT_EQ(table.countLightsOn(0, 70.0f), 0);
    // 130 - 10 = 120 is two whole cycles and comes down to 60, not 0; at 0 the red light would be
    // lit.
    EXPECT_EQ(table.countLightsOn(0, 130.0f), 0);
    // Before the start the time wraps up: -5 becomes 55, green.
    EXPECT_EQ(table.colourAtIndex(0, 2, 5.0f), 2);
    EXPECT_EQ(table.stateAt("S:0_L:2_", 5.0f), 1);
    // Switching off the timing entry darkens the signal although the light's own interval still
    // covers this time.
    table.timing(0).active = 0;
    EXPECT_EQ(table.stateAt("S:0_L:2_", 5.0f), 0);
}

TEST(TrafficSignalTable, LargeTimesAndTinyCyclesStayBounded)
{
    TrafficSignalTable table = tableWithLayout(2);
    TrafficSignal& signal = table.signal(0);
    signal.lights[0].primary.duration = 1e-6f;
    // With light 1 inactive, light 0 alone sets the cycle. Taking off a microsecond at a time from
    // 1e30 would leave the float unchanged, so wrapping by repeated subtraction would never end.
    signal.lights[1].primary.active = 0;
    // A cycle of a microsecond at a time of 1e30 s: answered at once, without looping.
    EXPECT_GE(table.stateAtIndex(0, 0, 1e30f), 0);
    EXPECT_EQ(table.stateAtIndex(0, 0, std::numeric_limits<float>::infinity()), 0);
}

TEST(TrafficSignalTable, InactiveLightsAreNotWrapped)
{
    TrafficSignalTable table = tableWithLayout(3);
    // With every light inactive the cycle length is 0, and there is nothing to wrap a time into;
    // the state must still come back as 0.
    for (int i = 0; i < 3; ++i)
        table.signal(0).lights[i].primary.active = 0;
    EXPECT_EQ(table.stateAtIndex(0, 0, 5.0f), 0);
    EXPECT_FLOAT_EQ(table.signal(0).cycleLength(), 0.0f);
    // Index 7 lies outside this one-signal table and counts as no lights on.
    EXPECT_EQ(table.countLightsOn(7, 1.0f), 0);
}

TEST(TrafficSignalTable, TransferRoundTripAndCopy)
{
    TrafficSignalTable table;
    table.addSignals(3);
    table.setKeptValue(42);
    // Marks in nested arrays and in a timing name: if the read lost or misplaced one of them, the
    // second write would differ from the first.
    table.signal(1).pairs[3] = 77;
    table.signal(2).lights[4].secondary.pairs[5] = 5;
    std::strcpy(table.timing(2).name, "timing");
    CBinFile out;
    out.openMemory();
    ASSERT_EQ(table.transfer(out, kTransferWrite), 1);

    CBinFile in;
    in.openMemory(out.memory());
    TrafficSignalTable back;
    ASSERT_EQ(back.transfer(in, kTransferRead), 1);
    EXPECT_EQ(in.bytesLeft(), 0);
    CBinFile again;
    again.openMemory();
    back.transfer(again, kTransferWrite);
    EXPECT_EQ(again.memory(), out.memory());

    TrafficSignalTable copy;
    copy = back;
    // Compares the signal as raw bytes, so the copy must carry every light and array, not just the
    // fields in use.
    EXPECT_EQ(std::memcmp(&copy.signal(2), &back.signal(2), sizeof(TrafficSignal)), 0);
    EXPECT_EQ(copy.keptValue(), 42);

    // An empty table stores only version, count and the kept value.
    TrafficSignalTable empty;
    CBinFile small;
    small.openMemory();
    empty.transfer(small, kTransferWrite);
    // Two bytes for the version and four each for the count and the kept value.
    EXPECT_EQ(small.memory().size(), 10u);
}

TEST(TrafficSignalTable, DamagedStoredTablesFail)
{
    TrafficSignalTable table;
    table.addSignals(1);
    CBinFile out;
    out.openMemory();
    table.transfer(out, kTransferWrite);
    const std::vector<char> good = out.memory();

    // Starts from a fresh copy of the good bytes each time, so a case carries one damaged word and
    // nothing else.
    auto withInt = [&](size_t offset, int32_t value) {
        std::vector<char> bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // The light count of the first signal follows the timing entry and the signal head.
    const size_t timingSize = 2 + 16 + 4 + 8 + 20;                                  // empty timing name
    const size_t headSize = 2 + 4 + (4 + 17) + 12 + 20 + 4 + 4 + 4 + 8 + 4 + 24;  // "Untitled Signal 1"
    // The ten header bytes, 50 bytes of timing and 107 of signal head put the light count at byte
    // 167. A longer signal name or a second timing entry would move it.
    const size_t lightCountAt = 10 + timingSize + headSize;
    struct Case {
        const char* what;
        std::vector<char> bytes;
    };
    // A count of 2 is reasonable in itself but the file holds data for one signal, so the read
    // must fail for lack of bytes. 13 is one more than the twelve lights a signal can have.
    const Case cases[] = {
        {"negative count", withInt(2, -1)},
        {"count beyond the file", withInt(2, 2)},
        {"huge count", withInt(2, 0x7fffffff)},
        {"light count 13", withInt(lightCountAt, 13)},
        {"negative light count", withInt(lightCountAt, -4)},
        {"truncated", std::vector<char>(good.begin(), good.end() - 7)},
    };
    // Confirms the offset worked out by hand. If the stored layout changed, the light count cases
    // could otherwise fail the read for an unrelated reason and still pass here.
    ASSERT_EQ(std::memcmp(good.data() + lightCountAt, &table.signal(0).lightCount, 4), 0);
    for (const Case& c : cases) {
        CBinFile in;
        in.openMemory(c.bytes);
        TrafficSignalTable back;
        EXPECT_EQ(back.transfer(in, kTransferRead), 0) << c.what;
    }
}

TEST(SignalLightKeys, ShapesAndColours)
{
    EXPECT_STREQ(signalLightShapeKey(0), "EnvSigLightPropsShapeSolid");
    EXPECT_STREQ(signalLightShapeKey(4), "EnvSigLightPropsShapeArrowLt");
    EXPECT_STREQ(signalLightShapeKey(11), "EnvSigLightPropsShapeBarVert");
    // Shape numbers run from 0 to 11; a number on either side has no key.
    EXPECT_EQ(signalLightShapeKey(12), nullptr);
    EXPECT_EQ(signalLightShapeKey(-1), nullptr);
    EXPECT_STREQ(signalLightColourKey(2), "EnvSigLightPropsColorGreen");
    // 5 is the colour reported for a dark light, so it has no key.
    EXPECT_EQ(signalLightColourKey(5), nullptr);
}
