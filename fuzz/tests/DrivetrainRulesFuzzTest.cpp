// The drivetrain's rules on random record images (as a damaged file could give them): the engine's
// curves, the transmission (656 bytes), the differential (44) and the stability systems (52) are
// shown and stored without reading or writing past their tables, and what is shown unchanged is
// stored with the bytes it had.
#include "editors/chassis/DrivetrainParts.h"
#include "editors/chassis/EngineTable.h"
#include "fuzz/tests/FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

template <typename Record>
Record randomImage(fuzz::Random& random)
{
    Record record;
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<unsigned char>(random.next());
    return record;
}

template <typename Record>
bool sameBytes(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(DrivetrainRulesFuzz, RandomEngineTransmissionDifferentialAndStabilityImages)
{
    fuzz::Random random(77);
    for (int round = 0; round < 2000; ++round) {
        const auto engineImage = randomImage<VeEngineData>(random);
        for (const VeEngineCurve& curve : engineImage.table) {
            const TableRows rows = engine::shownRows(curve);
            ASSERT_LE(rows.size(), 15u);
            VeEngineCurve stored = curve;
            engine::storeRows(rows, stored);
            EXPECT_EQ(stored.tableLen, static_cast<int32_t>(rows.size()));
            // A row whose speed and power are finite gets a finite torque.
            for (size_t r = 0; r < rows.size(); ++r)
                if (std::isfinite(stored.rows[r][0]) && std::isfinite(stored.rows[r][1]) &&
                    !std::isfinite(curve.rows[r][2]))
                    EXPECT_TRUE(std::isfinite(stored.rows[r][2])) << round;
        }
        // A name typed over it keeps at most 29 characters and its terminator.
        DrivetrainEdit edit(VeDrivetrain {});
        edit.work().engine = engineImage;
        edit.finish(engine::nameOf(engineImage) + "!");
        EXPECT_LE(strnlen(edit.work().engine.name, sizeof edit.work().engine.name), engine::kNameLength);

        const auto transmission = randomImage<VeTransmissionData>(random);
        GearTable gears(transmission);
        ASSERT_GE(gears.gears(), GearTable::kMinGears);
        ASSERT_LE(gears.gears(), GearTable::kMaxGears);
        EXPECT_EQ(gears.store(gears.ratios(gears.gears())), 0) << "the record's own ratios pass";
        const int other = GearTable::kMinGears + static_cast<int>(random.below(11));
        EXPECT_EQ(gears.choose(other, gears.ratios(gears.gears())), 0);
        EXPECT_EQ(gears.gears(), other);
        float points[6];
        GearTable::shiftPointsOf(transmission, points);
        gears.finish(random.below(2) == 1, points);
        EXPECT_LE(gears.record().Type, GearTable::kMaxGears);

        const auto differential = randomImage<VeDifferentialData>(random);
        DifferentialTable speeds(differential);
        ASSERT_GE(speeds.speeds(), 1);
        ASSERT_LE(speeds.speeds(), 3);
        speeds.choose(1 + static_cast<int>(random.below(3)), speeds.ratios(speeds.speeds()));
        speeds.finish(speeds.ratios(speeds.speeds()), -1);
        if (!speeds.reset() && speeds.speeds() == differential.numRatios)
            EXPECT_TRUE(sameBytes(speeds.record(), differential)) << round;

        auto ess = randomImage<VeESS>(random);
        const VeESS before = ess;
        const bool tcs = ess.hasTCS != 0, ysc = ess.hasYSC != 0;
        for (stability::Field f : stability::fieldsToCheck(tcs, ysc)) {
            EXPECT_TRUE(stability::enabled(f, tcs, ysc));
            const float value = stability::valueOf(ess, f);
            stability::valueOf(ess, f) = value;
        }
        EXPECT_TRUE(sameBytes(ess, before));
    }
}

}  // namespace
