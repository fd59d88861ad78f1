// The tire tables' rules on random record images (as a damaged tire section could give them):
// the counts are held inside the record, then adding, deleting and editing keys and drawing the
// friction and roll-off graphs stay inside the record and keep the lists' sizes in range.
#include "editors/tire/TireTables.h"
#include "fuzz/tests/FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace tiretablesfuzz {

// Overwrites the record byte by byte, so its counts, flags and floats can take any bit pattern,
// NaN included. The counts mean nothing until clampTableCounts has run, so the test calls that
// before it loops or edits.
template <typename Record>
Record randomImage(fuzz::Random& random)
{
    Record record;
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<unsigned char>(random.next());
    return record;
}

// Makes twenty random edits and checks the counts after each one. A failed ASSERT returns from
// this helper only, and the calling test carries on.
template <typename Lists>
void randomEdits(Lists lists, fuzz::Random& random, int max)
{
    for (int step = 0; step < 20; ++step) {
        const TableKind kind = random.below(2) ? TableKind::First : TableKind::Second;
        const int n = lists.count(kind);
        // Gives tenths below 400: a draw of 1234 becomes 123.4.
        const float value = static_cast<float>(static_cast<int32_t>(random.next() % 4000)) / 10.0f;
        switch (random.below(3)) {
        // Positions run from -2 to 5, so calls before the first key and past the last one are made
        // too.
        case 0: lists.add(kind, value, static_cast<int>(random.below(8)) - 2); break;
        case 1: lists.remove(kind, static_cast<int>(random.below(8)) - 2); break;
        default: lists.edit(kind, static_cast<int>(random.below(8)) - 2, value); break;
        }
        // Even a run of removals has to leave one key, and a single edit may move the count by one
        // at most.
        ASSERT_GE(lists.count(kind), 1);
        ASSERT_LE(lists.count(kind), max);
        ASSERT_LE(std::abs(lists.count(kind) - n), 1);
    }
}

TEST(TireTablesFuzz, RandomTableImagesStayInsideTheirRecords)
{
    fuzz::Random random(76);
    for (int round = 0; round < 2000; ++round) {
        VeFyVsSlipAngle fy = randomImage<VeFyVsSlipAngle>(random);
        clampTableCounts(fy);
        for (const auto& row : fy.curves)
            for (const VeTireCurve& curve : row)
                ASSERT_TRUE(curve.numPoints >= 0 && curve.numPoints <= 9);
        randomEdits(fyTableLists(fy), random, 3);

        VeTireFrictionData friction = randomImage<VeTireFrictionData>(random);
        clampTableCounts(friction);
        randomEdits(frictionLists(friction), random, 3);
        // The edited counts bound these loops, so they must still fit the entries array here.
        for (int i = 0; i < friction.numLoads; ++i)
            for (int j = 0; j < friction.numSpeeds; ++j) {
                const auto curve = frictionCurve(friction.entries[i][j], friction.inUse, friction.loads[i]);
                for (const CurvePoint& p : finitePoints(std::vector<CurvePoint>(curve.begin(), curve.end())))
                    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            }

        VeSlipVsRollOff rollOff = randomImage<VeSlipVsRollOff>(random);
        // Copied before clamping and editing, to show at the end that neither touched it.
        const float kept = rollOff.extraValue;
        clampTableCounts(rollOff);
        randomEdits(rollOffLists(rollOff), random, 6);
        const RollOffLines lines = rollOffLines(rollOff, static_cast<int>(random.below(8)) - 1, true);
        ASSERT_LE(lines.longitudinal.size(), 6u);
        // Compares bits, because a random float may be NaN, which is unequal even to itself.
        ASSERT_EQ(std::memcmp(&kept, &rollOff.extraValue, sizeof kept), 0);
    }
}

}  // namespace tiretablesfuzz
