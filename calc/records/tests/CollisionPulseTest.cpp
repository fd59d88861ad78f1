/*
 * Exercises the collision pulse record, which holds four row tables besides its scalar fields. The
 * fixed image carries the row counts, while tableImage() delivers the rows of one table as
 * separate bytes. The tests cover stored blocks of the current and the first version, the
 * separately versioned extra block, copying between records with different tables, and row counts
 * larger than the data behind them.
 */
#include "calc/records/CollisionPulse.h"

#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The six values count up from the base, so one value identifies both row and column: base 10
// gives 15 in the last column.
PulseRow pulseRow(float t, float base)
{
    PulseRow r{};
    r.time = t;
    for (int i = 0; i < 6; ++i)
        r.values[i] = base + static_cast<float>(i);
    return r;
}

TEST(CollisionPulse, NewRecordSendsOneZeroAccelerationRow)
{
    CaCollisionPulse p;
    EXPECT_EQ(p.sourceEventId, -1);
    EXPECT_EQ(p.pulseType, 2);
    EXPECT_EQ(p.factors[5], 1.0f);
    CaCollisionPulseImage image = p.image();
    const char* b = reinterpret_cast<const char*>(&image);
    EXPECT_EQ(valueAt<int32_t>(b, 0), -1);
    EXPECT_EQ(valueAt<int32_t>(b, 36), 2);
    EXPECT_EQ(valueAt<int32_t>(b, 40), 0);
    EXPECT_EQ(valueAt<int32_t>(b, 44), 0);
    EXPECT_EQ(valueAt<int32_t>(b, 48), 1);
    EXPECT_EQ(valueAt<int32_t>(b, 52), 0);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(valueAt<uint32_t>(b, 56 + 4 * slot), 0u);
    EXPECT_EQ(valueAt<float>(b, 72), 1.0f);
    EXPECT_EQ(valueAt<float>(b, 92), 1.0f);
    // One row is a time and six values, 7 * 4 = 28 bytes. Empty tables give no bytes at all.
    EXPECT_EQ(p.tableImage(2), std::vector<char>(28, 0));
    EXPECT_TRUE(p.tableImage(0).empty());
    EXPECT_TRUE(p.tableImage(3).empty());
}

TEST(CollisionPulse, WrittenReadAndWrittenAgainGivesIdenticalBytes)
{
    CaCollisionPulse p;
    p.sourceEventId = 0x4341002;
    std::strcpy(p.pulseName, "Barrier 30 mph");
    p.pulseType = 1;
    p.allocTable(1, 3);
    p.table(1)[2] = pulseRow(0.02f, 10.0f);
    p.allocTable(3, 2);
    p.table(3)[0] = pulseRow(0.0f, -5.0f);
    p.factors[3] = 0.5f;
    p.pulseThreshold = 2.0f;
    p.pulseImpulseCenter[1] = 12.0f;
    p.words120[3] = 9;
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(p, &bytes));
    CaCollisionPulse back;
    ASSERT_EQ(readRecord(back, bytes), 1);
    EXPECT_EQ(back.count(0), 0);
    EXPECT_EQ(back.count(1), 3);
    // Table 2 was not touched above, so this is the single row a new record starts with.
    EXPECT_EQ(back.count(2), 1);
    EXPECT_EQ(back.table(1)[2].values[5], 15.0f);
    EXPECT_EQ(back.words120[3], 9);
    EXPECT_STREQ(back.pulseName, "Barrier 30 mph");
}

TEST(CollisionPulse, ValueAt116IsSentButNotStored)
{
    CaCollisionPulse p;
    p.value116 = 3.5f;
    CaCollisionPulseImage image = p.image();
    EXPECT_EQ(image.value116, 3.5f);
    CaCollisionPulse back;
    ASSERT_EQ(readRecord(back, writeRecord(p)), 1);
    // The target is a new record, so 0 means the stored block did not supply the 3.5.
    EXPECT_EQ(back.value116, 0.0f);

    // An extra block of version 3 carries it.
    BlockBuilder extra;
    // The sixth float is the one that version 3 adds; the version 2 block in the next test ends
    // after five.
    extra.i16(3).f32(1.0f).f32(2.0f).f32(3.0f).f32(4.0f).f32(5.0f).f32(6.0f);
    CaCollisionPulse q;
    CBinFile file;
    file.openMemory(extra.bytes());
    ASSERT_EQ(q.readWritePulseExtra(file, kTransferRead), 1);
    EXPECT_EQ(q.pulseImpulseCenter[2], 5.0f);
    EXPECT_EQ(q.value116, 6.0f);
}

TEST(CollisionPulse, VersionOneBlockSizesAccelerationAndImpulseByTheVelocityCount)
{
    BlockBuilder b;
    // The last four words are the row counts 0, 3, 5 and 5. Just three rows are stored for each of
    // the last two tables, so a reader trusting their 5 would take 2 * 28 = 56 bytes too many for
    // the acceleration table alone.
    b.i16(1).i32(-1).text("old").i32(1).i32(0).i32(3).i32(5).i32(5);
    for (int k = 0; k < 3; ++k)  // velocity, acceleration and impulse rows: three each
        for (int r = 0; r < 3; ++r) {
            PulseRow row = pulseRow(static_cast<float>(r), static_cast<float>(k * 10));
            b.raw(&row, sizeof row);
        }
    b.i16(1);
    for (int i = 0; i < 6; ++i)
        b.f32(2.0f);
    b.i16(2).f32(0.1f).f32(0.2f).zeros(12);
    CaCollisionPulse p;
    int64_t used = 0;
    ASSERT_EQ(readRecord(p, b.bytes(), &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(b.size()));
    EXPECT_EQ(p.count(0), 0);
    EXPECT_EQ(p.count(1), 3);
    EXPECT_EQ(p.count(2), 3);
    EXPECT_EQ(p.count(3), 3);
    // The third stored table was built with base 2 * 10, so its first column holds 20.
    EXPECT_EQ(p.table(3)[2].values[0], 20.0f);
    EXPECT_EQ(p.factors[4], 2.0f);
    EXPECT_EQ(p.pulseStartTime, 0.2f);
}

TEST(CollisionPulse, CopyKeepsOwnRowsForTablesEmptyInTheOther)
{
    CaCollisionPulse source;
    source.freeTable(2);
    source.allocTable(0, 2);
    source.table(0)[1] = pulseRow(1.0f, 1.0f);
    CaCollisionPulse target;
    // The target's own row gets a recognisable time, so that keeping it can be told from receiving
    // a new zero row.
    target.table(2)[0] = pulseRow(9.0f, 9.0f);
    target = source;
    EXPECT_EQ(target.count(2), 1);
    EXPECT_EQ(target.table(2)[0].time, 9.0f);
    EXPECT_EQ(target.count(0), 2);
    CaCollisionPulse fresh(source);
    // The copy constructor starts from a new record's single row and the source has none to
    // replace it, so the copy has one row more than its source.
    EXPECT_EQ(fresh.count(2), 1);
}

TEST(CollisionPulse, RowCountsTheFileCannotHoldFail)
{
    CaCollisionPulse p;
    std::vector<char> bytes = writeRecord(p);
    // int16, sourceEventId, an empty name (4), pulseType, then the four counts from offset 14.
    struct Case {
        int kind;
        int32_t count;
    };
    // The byte size has to be worked out in more than 32 bits: 100000000 rows * 28 bytes is
    // 2800000000, above INT32_MAX. The 50 is small but still needs 1400 bytes for a table stored
    // with one row.
    const Case cases[] = {{0, 1000}, {1, INT32_MAX}, {3, 100000000}, {2, 50}};
    for (const auto& c : cases) {
        std::vector<char> damaged = bytes;
        std::memcpy(damaged.data() + 14 + 4 * c.kind, &c.count, 4);
        CaCollisionPulse q;
        EXPECT_EQ(readRecord(q, damaged), 0) << c.kind << " " << c.count;
        // A failed read must not leave a table enlarged to the bad count.
        for (int k = 0; k < 4; ++k)
            EXPECT_LE(q.count(k), 1);
    }
}

}  // namespace
