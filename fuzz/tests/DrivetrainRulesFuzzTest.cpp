// The drivetrain's rules on random record images (as a damaged file could give them): the engine's
// curves are shown and stored without reading or writing past their tables, and a row with a finite
// speed and power gets a finite torque.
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

TEST(DrivetrainRulesFuzz, RandomEngineImages)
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
    }
}

}  // namespace
