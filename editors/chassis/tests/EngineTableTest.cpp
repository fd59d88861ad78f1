// The engine's curves as the drivetrain table shows and stores them, and the working copy: the
// torque from power and speed, a speed-0 row's power kept, unchanged curves stored with their
// bytes, the name held to its field, the curve shown.
#include "editors/chassis/EngineTable.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> bytesOf(const void* record, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(record);
    return std::vector<unsigned char>(p, p + size);
}

bool allFinite(const VeEngineCurve& curve)
{
    for (const auto& row : curve.rows)
        for (float v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

}  // namespace

TEST(EngineTableTest, TheTorqueIsThePowerOverTheSpeedAndNoneWithoutSpeed)
{
    const struct {
        float speed, power, torque;
    } cases[] = {
        {13, 1000, 76.923077f},  // the first row of a new engine's wide-open curve
        {20, 1700, 85},
        {0, 2000, 0},  // the closed-throttle curve's first row: no speed, no torque
        {0, 0, 0},
        {-10, 500, -50},
        {1e-44f, 1e38f, 0},  // would overflow
        {std::numeric_limits<float>::quiet_NaN(), 5, 0},
        {5, std::numeric_limits<float>::infinity(), 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(engine::torqueOf(c.speed, c.power), c.torque) << c.speed << " " << c.power;
}

TEST(EngineTableTest, ANewEnginesCurvesAreShownAndStoredUnchanged)
{
    const VeEngineData engine;
    for (int curve = 0; curve < 2; ++curve) {
        const TableRows shown = engine::shownRows(engine.table[curve]);
        ASSERT_EQ(shown.size(), 8u);
        VeEngineCurve stored = engine.table[curve];
        engine::storeRows(shown, stored);
        EXPECT_EQ(bytesOf(&stored, sizeof stored), bytesOf(&engine.table[curve], sizeof stored)) << curve;
    }
    // The wide-open curve: speed 13, power 1000 and its torque; the closed-throttle curve's first
    // row keeps its power 2000 at speed 0.
    const TableRows wideOpen = engine::shownRows(engine.table[0]);
    EXPECT_FLOAT_EQ(wideOpen[0][engine::Speed], 13);
    EXPECT_FLOAT_EQ(wideOpen[0][engine::Power], 1000);
    EXPECT_NEAR(wideOpen[0][engine::Torque], 76.923, 1e-3);
    const TableRows closed = engine::shownRows(engine.table[1]);
    EXPECT_FLOAT_EQ(closed[0][engine::Speed], 0);
    EXPECT_FLOAT_EQ(closed[0][engine::Power], 2000);
    EXPECT_FLOAT_EQ(closed[0][engine::Torque], 0);
}

TEST(EngineTableTest, AStoredTorqueThatDisagreesWithThePowerGivesThePowerShown)
{
    VeEngineCurve curve;
    curve.tableLen = 3;
    const float rows[3][3] = {{10, 500, 60}, {0, 300, 7}, {20, 1000, 50}};
    std::memcpy(curve.rows, rows, sizeof rows);
    const TableRows shown = engine::shownRows(curve);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FLOAT_EQ(shown[0][engine::Power], 600) << "speed times torque";
    EXPECT_FLOAT_EQ(shown[1][engine::Power], 300) << "no speed: the stored power";
    EXPECT_FLOAT_EQ(shown[2][engine::Power], 1000) << "in agreement: as stored";
}

TEST(EngineTableTest, RowsAreStoredWithTheirTorqueAndTheRowsAfterThemKept)
{
    VeEngineCurve curve;  // eight rows of zeros held
    curve.rows[5][0] = 99;
    engine::storeRows({{13, 1000}, {17, 1700, 12345}, {0, 2000}}, curve);
    EXPECT_EQ(curve.tableLen, 3);
    EXPECT_NEAR(curve.rows[0][engine::Torque], 76.923, 1e-3);
    EXPECT_FLOAT_EQ(curve.rows[1][engine::Torque], 100) << "a typed torque is not stored";
    EXPECT_FLOAT_EQ(curve.rows[2][engine::Power], 2000);
    EXPECT_FLOAT_EQ(curve.rows[2][engine::Torque], 0);
    EXPECT_FLOAT_EQ(curve.rows[5][0], 99) << "rows after the stored ones keep what they held";
    EXPECT_TRUE(allFinite(curve));
    // Never more than the curve's fifteen rows.
    engine::storeRows(TableRows(20, std::vector<float> {1, 1}), curve);
    EXPECT_EQ(curve.tableLen, 15);
    // A row that keeps the speed and power of a stored row keeps its torque's bytes, even one
    // a file wrote slightly off.
    curve.rows[0][engine::Torque] = 1.0000001f;
    engine::storeRows({{1, 1}}, curve);
    EXPECT_EQ(curve.rows[0][engine::Torque], 1.0000001f);
}

TEST(EngineTableTest, TheNameHoldsAtMost29Characters)
{
    VeEngineData engine;
    engine::setName(engine, std::string(40, 'V'));
    EXPECT_EQ(engine::nameOf(engine), std::string(29, 'V'));
    EXPECT_EQ(engine.name[29], '\0');
    engine::setName(engine, "V8");
    EXPECT_EQ(engine::nameOf(engine), "V8");
    for (size_t i = 2; i < sizeof engine.name; ++i)
        EXPECT_EQ(engine.name[i], '\0') << i;
    // A name from a file without a terminator is read to the end of its field.
    std::memset(engine.name, 'x', sizeof engine.name);
    EXPECT_EQ(engine::nameOf(engine).size(), sizeof engine.name);
}

TEST(EngineTableTest, TheWorkingCopyKeepsTheCurveShownAndAnUnchangedName)
{
    VeDrivetrain record;
    std::strcpy(record.engine.name, "Diesel");
    record.engine.name[20] = 'z';  // bytes after the terminator, as a file may hold
    record.engine.leading = 5;     // closed throttle, as a file may say it
    DrivetrainEdit edit(record);
    EXPECT_EQ(edit.currentCurve(), engine::Closed);
    edit.finish("Diesel");
    EXPECT_EQ(bytesOf(&edit.work(), sizeof record), bytesOf(&record, sizeof record));

    edit.showCurve(engine::WideOpen);
    edit.finish("Petrol V6");
    EXPECT_EQ(edit.work().engine.leading, 0);
    EXPECT_EQ(engine::nameOf(edit.work().engine), "Petrol V6");
    EXPECT_EQ(edit.work().engine.name[20], '\0');

    // Rows stored go to the curve shown only.
    edit.showCurve(engine::Closed);
    edit.storeShownRows({{100, 5000}});
    EXPECT_EQ(edit.work().engine.table[1].tableLen, 1);
    EXPECT_EQ(edit.work().engine.table[0].tableLen, 8);
    EXPECT_FLOAT_EQ(edit.shownRows()[0][engine::Torque], 50);
}
