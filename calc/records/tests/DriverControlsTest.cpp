/*
 * Covers the driver control record and its parts: throttle, brake and steering tables, gear
 * shifts, wheel data, path follower, options and lights. The parts are versioned separately and
 * can be read alone, so many tests hand-build one part in an older layout and check which stored
 * values are used, replaced or ignored. Throttle and steering have two table forms: a legacy area
 * with room for 50 rows per table, and dynamic tables that store just the rows they have. The
 * light entries follow an outside list of light types and are rebuilt when its stamp changes.
 */
#include "calc/records/DriverControls.h"

#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Wheel values derive from the time, so a row carries its own identity through storage and
// conversion.
TimeRow row(float t, float value)
{
    TimeRow r{};
    r.time = t;
    for (int i = 0; i < 6; ++i)
        r.wheels[i] = t + 0.1f * static_cast<float>(i);
    r.value = value;
    return r;
}

// Gives tables different row counts, including one with no rows at all, so that mixing up two
// tables changes a count. The light entry is edited after syncWithLights, because that call
// creates the entries.
CaDriverControls busyDriver()
{
    CaDriverControls d;
    d.throttle.tableInUse = 0;
    d.throttle.allocTable(0, 3);
    d.throttle.table(0)[2] = row(2.0f, 80.0f);
    d.brakes.allocTable(1, 2);
    d.brakes.table(1)[1] = row(1.5f, 300.0f);
    d.brakes.freeTable(2);
    d.steer.tableInUse = 2;
    d.steer.secondWord = 7;
    d.steer.allocTable(2, 4);
    d.steer.table(2)[3] = row(4.0f, 0.25f);
    d.gear.numShifts = 2;
    d.gear.shifts[1] = {1.25f, 3};
    d.gear.diffShifts[9] = {9.0f, 2};
    d.wheels.skidding = 1;
    d.wheels.wheels[5] = {0.5f, 0.1f};
    d.pathFollower.usePathFollower = 1;
    d.pathFollower.maxLatAccel = 200.0f;
    d.pathFollower.useFilter = 1;
    d.pathFollower.timeDelay = 0.2f;
    d.options.words[2] = 4;
    d.lights.syncWithLights(3, {1, 6, 7, 8});
    d.lights.current = 2;
    d.lights.entries[1].rows[4] = {1.0f, 2.0f};
    return d;
}

TEST(DriverControls, Defaults)
{
    CaDriverControls d;
    EXPECT_EQ(d.throttle.tableInUse, 2);
    EXPECT_EQ(d.brakes.tableInUse, 2);
    EXPECT_EQ(d.steer.tableInUse, 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(d.throttle.count(k), 1);
        EXPECT_EQ(d.steer.count(k), 1);
        EXPECT_EQ(d.steer.table(k)[0].value, 0.0f);
    }
    EXPECT_EQ(d.gear.diffShifts[4].gear, 1);
    EXPECT_EQ(d.wheels.preImpactDrag, 1.0f);
    EXPECT_EQ(d.wheels.wheels[3].lockUp, 0.2f);
    EXPECT_EQ(d.pathFollower.minPreviewDist, 240.0f);
    EXPECT_EQ(d.pathFollower.modelVersion, 1);
    EXPECT_EQ(d.pathFollower.maxSteerVel, 12.566371f);
    EXPECT_EQ(d.options.words[0], 1);
    EXPECT_EQ(d.options.words[3], 1);
    EXPECT_EQ(d.lights.count(), 0);
}

TEST(DriverControls, WrittenReadAndWrittenAgainGivesIdenticalBytes)
{
    CaDriverControls d = busyDriver();
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(d, &bytes));
    CaDriverControls back;
    ASSERT_EQ(readRecord(back, bytes), 1);
    EXPECT_EQ(back.throttle.count(0), 3);
    EXPECT_EQ(back.brakes.count(2), 0);
    EXPECT_EQ(back.steer.table(2)[3].value, 0.25f);
    EXPECT_EQ(back.lights.count(), 4);
    EXPECT_EQ(back.lights.entries[1].rows[4].end, 2.0f);
    // Table images are numbered across the three parts, three each: 0 to 2 throttle, 3 to 5
    // brakes, 6 to 8 steering. Number 8 is the steering table with four rows.
    EXPECT_EQ(back.tableImage(8), d.tableImage(8));
    EXPECT_EQ(back.lightEntriesImage(), d.lightEntriesImage());
}

TEST(DriverControls, ImageHoldsCountsAndZeroPointerSlots)
{
    CaDriverControls d = busyDriver();
    CaDriverControlsImage image = d.image();
    // Throttle and brakes take 28 bytes each: the word for the table in use, then a count and a
    // pointer slot per table, so count k lies at 4 + 8 * k. Steering has a second word first,
    // which moves its counts to 8 + 8 * k and puts the last one at 228 + 24.
    const char* p = reinterpret_cast<const char*>(&image);
    EXPECT_EQ(valueAt<int32_t>(p, 0), 0);       // throttle table in use
    EXPECT_EQ(valueAt<int32_t>(p, 4), 3);       // WOT rows
    EXPECT_EQ(valueAt<uint32_t>(p, 8), 0u);     // pointer slot
    EXPECT_EQ(valueAt<int32_t>(p, 28 + 20), 0);  // brake friction rows
    EXPECT_EQ(valueAt<int32_t>(p, 56 + 4), 2);  // transmission shifts
    EXPECT_EQ(valueAt<int32_t>(p, 228), 2);     // steering table in use
    EXPECT_EQ(valueAt<int32_t>(p, 232), 7);
    EXPECT_EQ(valueAt<int32_t>(p, 228 + 24), 4);  // path rows
    EXPECT_EQ(valueAt<uint32_t>(p, 228 + 28), 0u);
    EXPECT_EQ(valueAt<float>(p, 316 + 20), 200.0f);
    EXPECT_EQ(valueAt<int32_t>(p, 444 + 8), 4);
    EXPECT_EQ(valueAt<int32_t>(p, 460), 4);  // light entries
    EXPECT_EQ(valueAt<int32_t>(p, 464), 2);
    EXPECT_EQ(valueAt<int32_t>(p, 468), 3);
    EXPECT_EQ(valueAt<uint32_t>(p, 472), 0u);
    // A row is eight 4-byte values: time, six wheels and a value.
    EXPECT_EQ(d.tableImage(0).size(), 3u * 32u);
    EXPECT_EQ(d.tableImage(5).size(), 0u);
    EXPECT_EQ(d.lightEntriesImage().size(), 4u * 84u);
    // The padding bytes of the wheel data and path follower are zero.
    EXPECT_EQ(p[260 + 5], 0);
    EXPECT_EQ(p[316 + 1], 0);
}

TEST(DriverControls, CopyGivesEveryTableAtLeastOneRow)
{
    CaDriverControls d = busyDriver();
    CaDriverControls copy;
    // Copying is not exact: a source table without rows comes out with one. Writing such a copy
    // therefore gives different bytes from writing its source.
    copy = d;
    EXPECT_EQ(copy.brakes.count(2), 1);  // a table with no rows becomes one zero row
    EXPECT_EQ(copy.brakes.table(2)[0].time, 0.0f);
    EXPECT_EQ(copy.throttle.count(0), 3);
    EXPECT_EQ(copy.throttle.table(0)[2].value, 80.0f);
    EXPECT_EQ(copy.lights.count(), 4);
    EXPECT_EQ(copy.steer.secondWord, 7);
    CaDynThrottle t;
    // The copy constructor of a single part follows the same rule as assignment of the whole
    // record.
    t.freeTable(1);
    CaDynThrottle u(t);
    EXPECT_EQ(u.count(1), 1);
}

// A three-table block of the given version: word, legacy area (when given), dynamic tables.
std::vector<char> throttleBlock(int16_t version, const int32_t legacyCounts[3], bool withDynamic)
{
    BlockBuilder b;
    b.i16(version).i32(1);
    if (legacyCounts) {
        // The legacy area has a fixed size: each table stores its count and then 50 rows, used or
        // not. The row times k * 100 + r tell the table and row a value came from.
        for (int k = 0; k < 3; ++k) {
            b.i32(legacyCounts[k]);
            for (int r = 0; r < kLegacyTableRows; ++r) {
                TimeRow tr = row(static_cast<float>(k * 100 + r), -1.0f);
                b.raw(&tr, sizeof tr);
            }
        }
    }
    if (withDynamic) {
        // The dynamic tables hold 1, 2 and 3 rows, with times from 1000 up so they cannot be
        // confused with legacy rows.
        for (int k = 0; k < 3; ++k) {
            b.i32(k + 1);
            for (int r = 0; r <= k; ++r) {
                TimeRow tr = row(static_cast<float>(1000 + k * 10 + r), 5.0f);
                b.raw(&tr, sizeof tr);
            }
        }
    }
    return b.bytes();
}

TEST(DriverControls, VersionTwoThrottleTakesTheDynamicTables)
{
    const int32_t counts[3] = {4, 0, 50};
    std::vector<char> block = throttleBlock(2, counts, true);
    // The legacy area takes 3 * (4 + 50 * 32) = 4812 bytes. Then come three counts and 1 + 2 + 3 =
    // 6 rows.
    ASSERT_EQ(block.size(), 2u + 4u + 4812u + 3u * 4u + 6u * 32u);
    CaDynThrottle t;
    int64_t used = 0;
    ASSERT_EQ(readRecord(t, block, &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(block.size()));
    EXPECT_EQ(t.tableInUse, 1);
    // The legacy counts were 4, 0 and 50, so 1 here and 3 for the last table show that the legacy
    // area is read past but not used.
    EXPECT_EQ(t.count(0), 1);
    EXPECT_EQ(t.count(2), 3);
    // Last row of the last dynamic table: 1000 + 2 * 10 + 2.
    EXPECT_EQ(t.table(2)[2].time, 1022.0f);
}

TEST(DriverControls, VersionOneThrottleConvertsTheLegacyArea)
{
    const int32_t counts[3] = {4, 0, 50};
    CaDynThrottle t;
    int64_t used = 0;
    std::vector<char> block = throttleBlock(1, counts, false);
    ASSERT_EQ(readRecord(t, block, &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(block.size()));
    EXPECT_EQ(t.count(0), 4);
    EXPECT_EQ(t.table(0)[3].time, 3.0f);
    EXPECT_EQ(t.count(1), 1);  // a count of 0 keeps the table as it was
    EXPECT_EQ(t.count(2), 50);
    // Row 49 of table 2 has time 2 * 100 + 49. A count of exactly 50 is still valid.
    EXPECT_EQ(t.table(2)[49].time, 249.0f);
}

TEST(DriverControls, LegacyRowCountsAboveFiftyFailTheBlock)
{
    struct Case {
        int16_t version;
        int32_t counts[3];
        bool steer;
    };
    const Case cases[] = {
        {1, {51, 0, 0}, false}, {1, {0, 0, 1000}, false}, {1, {0, INT32_MAX, 0}, false},
        {2, {0, 51, 0}, true},  {1, {100000, 0, 0}, true},
    };
    for (const auto& c : cases) {
        BlockBuilder b;
        b.i16(c.version).i32(0);
        // Steering blocks store a second word from version 2 on. Without it here, the first count
        // would be read from the wrong place.
        if (c.steer && c.version >= 2)
            b.i32(0);
        // All 50 rows are stored whatever the count says, so the area itself is complete and the
        // count is what is wrong with it.
        for (int k = 0; k < 3; ++k)
            b.i32(c.counts[k]).zeros(kLegacyTableRows * sizeof(TimeRow));
        if (c.steer) {
            CaDynSteer s;
            EXPECT_EQ(readRecord(s, b.bytes()), 0) << c.version << " " << c.counts[0];
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(s.count(k), kLegacyTableRows);
        } else {
            CaDynThrottle t;
            EXPECT_EQ(readRecord(t, b.bytes()), 0) << c.version << " " << c.counts[0];
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(t.count(k), kLegacyTableRows);
        }
    }
}

TEST(DriverControls, DynamicRowCountsTheFileCannotHoldFail)
{
    CaDriverControls d = busyDriver();
    std::vector<char> bytes = writeRecord(d.throttle);
    // int16, the word, then the first table's count.
    for (int32_t bad : {100, 1000000, INT32_MAX}) {
        // The table count lies at 2 + 4 = 6. The block holds five rows in all, 160 bytes, so even
        // the smallest bad count, needing 3200 bytes, must be refused.
        std::vector<char> damaged = bytes;
        std::memcpy(damaged.data() + 6, &bad, 4);
        CaDynThrottle t;
        EXPECT_EQ(readRecord(t, damaged), 0) << bad;
    }
    std::vector<char> lights = writeRecord(d.lights);
    // One more than the four entries that were written.
    int32_t many = 5;
    std::memcpy(lights.data() + 2, &many, 4);
    CaLightData l;
    EXPECT_EQ(readRecord(l, lights), 0);
}

TEST(DriverControls, OlderSteeringBlocks)
{
    // Version 1: no second word, legacy area converted. Version 3: legacy area, then tables.
    BlockBuilder v1;
    v1.i16(1).i32(1);
    for (int k = 0; k < 3; ++k) {
        // Only the middle table has rows in use; the other two still take up their 50 stored rows.
        v1.i32(k == 1 ? 2 : 0);
        for (int r = 0; r < kLegacyTableRows; ++r) {
            TimeRow tr = row(static_cast<float>(r), 1.0f);
            v1.raw(&tr, sizeof tr);
        }
    }
    CaDynSteer s;
    // Version 1 has no such word, so the value set here must survive the read.
    s.secondWord = 42;
    ASSERT_EQ(readRecord(s, v1.bytes()), 1);
    EXPECT_EQ(s.secondWord, 42);
    EXPECT_EQ(s.count(1), 2);
    EXPECT_EQ(s.table(1)[1].time, 1.0f);

    BlockBuilder v3;
    v3.i16(3).i32(2).i32(5);
    for (int k = 0; k < 3; ++k)
        v3.i32(50).zeros(kLegacyTableRows * sizeof(TimeRow));
    for (int k = 0; k < 3; ++k) {
        v3.i32(1);
        TimeRow tr = row(7.0f, 7.0f);
        v3.raw(&tr, sizeof tr);
    }
    CaDynSteer s3;
    int64_t used = 0;
    ASSERT_EQ(readRecord(s3, v3.bytes(), &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(v3.size()));
    EXPECT_EQ(s3.secondWord, 5);
    EXPECT_EQ(s3.count(0), 1);
    EXPECT_EQ(s3.table(2)[0].value, 7.0f);
}

// Builds a path follower block of the given version. The first 14 floats are numbered 1 to 14 so
// that a field can be traced to its position, and the group of seven floats exists from version 2
// on. The preview distance and the last word are stored in each version, even where the reader
// does not use them.
std::vector<char> pathFollowerBlock(int16_t version, float minPreview, int32_t lastWord)
{
    BlockBuilder b;
    b.i16(version).u8(1);
    for (int i = 0; i < 14; ++i)
        b.f32(static_cast<float>(i + 1));
    b.u8(1).f32(20.0f).f32(0.9f).f32(90.0f);
    if (version >= 2)
        for (int i = 0; i < 7; ++i)
            b.f32(0.5f);
    b.u8(0).f32(0.06f).f32(0.01f).f32(0.0f).f32(minPreview).i32(lastWord);
    return b.bytes();
}

TEST(DriverControls, OlderPathFollowerBlocks)
{
    struct Case {
        int16_t version;
        float expectedPreview;
        int32_t expectedModel;
    };
    // The stored preview distance of 100 counts from version 3 on; before that the result is 240.
    // The stored last word of 1 counts from version 4 on; before that modelVersion becomes 0,
    // although a new record starts with 1.
    const Case cases[] = {{1, 240.0f, 0}, {2, 240.0f, 0}, {3, 100.0f, 0}, {4, 100.0f, 1}};
    for (const auto& c : cases) {
        std::vector<char> block = pathFollowerBlock(c.version, 100.0f, 1);
        CaPathFollower p;
        // Differs from the stored 0.5, so it shows whether the seven extra floats were read or, in
        // version 1, the field was left alone.
        p.initThrottlePedal = 0.25f;
        int64_t used = 0;
        ASSERT_EQ(readRecord(p, block, &used), 1) << c.version;
        EXPECT_EQ(used, static_cast<int64_t>(block.size())) << c.version;
        EXPECT_EQ(p.minPreviewDist, c.expectedPreview) << c.version;
        EXPECT_EQ(p.modelVersion, c.expectedModel) << c.version;
        EXPECT_EQ(p.steerTorqDamp, 14.0f) << c.version;
        EXPECT_EQ(p.maxBrakePedal, 90.0f) << c.version;
        EXPECT_EQ(p.initThrottlePedal, c.version >= 2 ? 0.5f : 0.25f) << c.version;
    }
}

TEST(DriverControls, OlderDriverControlBlocksLackOptionsAndLights)
{
    CaDriverControls d = busyDriver();
    std::vector<char> bytes = writeRecord(d);
    std::vector<char> options = writeRecord(d.options);
    std::vector<char> lights = writeRecord(d.lights);
    // Options and lights are the last two parts written, so cutting their sizes off the end leaves
    // a version 1 body. A part added after them would break this construction.
    std::vector<char> v1(bytes.begin(), bytes.end() - static_cast<long>(options.size() + lights.size()));
    // Replaces the low byte of the version word; the high byte is already zero for such small
    // versions.
    v1[0] = 1;
    CaDriverControls back;
    // Must still be 9 afterwards, since an old block has nothing to replace it with.
    back.options.words[1] = 9;
    int64_t used = 0;
    ASSERT_EQ(readRecord(back, v1, &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(v1.size()));
    EXPECT_EQ(back.options.words[1], 9);
    EXPECT_EQ(back.lights.count(), 0);
}

TEST(DriverControls, LightsRebuildOnlyWhenTheStampChanges)
{
    CaLightData l;
    // The list holds one light type per entry, and the type decides the start state: 6 and 7 begin
    // active, while 1 and 8 do not. Type 1 also gets activation 1, unlike 6 and 8.
    l.syncWithLights(1, {1, 2, 6, 7, 8, 3});
    ASSERT_EQ(l.count(), 6);
    EXPECT_EQ(l.entries[0].isActive, 0);
    EXPECT_EQ(l.entries[0].activation, 1);
    EXPECT_EQ(l.entries[2].isActive, 1);
    EXPECT_EQ(l.entries[2].activation, 0);
    EXPECT_EQ(l.entries[3].isActive, 1);
    EXPECT_EQ(l.entries[4].isActive, 0);
    EXPECT_EQ(l.entries[4].activation, 0);
    EXPECT_EQ(l.entries[5].cycleTime, 0.5f);
    EXPECT_EQ(l.entries[5].toggleAngle, 1.5707964f);
    EXPECT_EQ(l.entries[5].numRows, 1);
    // Rows beyond numRows get their default times too, so raising the row count later exposes
    // usable rows.
    EXPECT_EQ(l.entries[5].rows[4].end, 10.0f);
    l.current = 5;
    l.entries[0].isActive = 1;
    // The list differs but the stamp does not, so it is ignored and the edit to entry 0 survives.
    // A caller that changes its lights has to change the stamp as well.
    l.syncWithLights(1, {1});
    EXPECT_EQ(l.count(), 6);  // same stamp: nothing changes
    EXPECT_EQ(l.entries[0].isActive, 1);
    l.syncWithLights(2, {1, 2});
    EXPECT_EQ(l.count(), 2);
    // The old selection of 5 no longer exists, so it is pulled back to the last of the two
    // entries.
    EXPECT_EQ(l.current, 1);
    EXPECT_EQ(l.sourceStamp, 2);
    // A rebuild resets entries to their defaults, so the earlier edit is lost.
    EXPECT_EQ(l.entries[0].isActive, 0);
    l.syncWithLights(3, {});
    // With no entries left the selection is 0, not -1, so code that uses it as an index has to
    // check the count first.
    EXPECT_EQ(l.current, 0);
}

TEST(DriverControls, RemovingLightEntries)
{
    CaLightData l;
    l.syncWithLights(1, {1, 2, 3});
    l.current = 2;
    l.removeEntry(0);
    ASSERT_EQ(l.count(), 2);
    EXPECT_EQ(l.entries[0].type, 2);
    // Removing an entry before the selected one lowers the index, which keeps the same light
    // selected: type 3 moved from 2 to 1.
    EXPECT_EQ(l.current, 1);
    // An index past the end is ignored.
    l.removeEntry(5);
    EXPECT_EQ(l.count(), 2);
    l.removeEntry(1);
    l.removeEntry(0);
    EXPECT_EQ(l.count(), 0);
    EXPECT_EQ(l.current, 0);
}

TEST(DriverControls, WheelDefaultsFollowTheDriveAxles)
{
    struct Case {
        int32_t code;
        bool driven[3];
    };
    // Codes 1 to 3 drive a single axle, 4 the first two, 5 the last two and 6 all three. Code 0
    // and the unknown code 9 drive none.
    const Case cases[] = {{0, {false, false, false}}, {1, {true, false, false}}, {2, {false, true, false}},
                          {3, {false, false, true}},  {4, {true, true, false}},  {5, {false, true, true}},
                          {6, {true, true, true}},    {9, {false, false, false}}};
    for (const auto& c : cases) {
        CaDriverControls d;
        d.initWheelDefaults(c.code);
        // Wheels come in pairs, so w / 2 is the axle: wheels 2 and 3 belong to axle 1. A new
        // record already has 0.2 on wheel 3, so undriven wheels must actively be set to 0.01.
        for (int w = 0; w < 6; ++w)
            EXPECT_EQ(d.wheels.wheels[w].lockUp, c.driven[w / 2] ? 0.2f : 0.01f) << c.code << " wheel " << w;
    }
}

}  // namespace
