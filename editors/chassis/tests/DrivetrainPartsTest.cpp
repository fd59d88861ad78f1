// The transmission's gear ratios per gear count, the differential's ratios per number of speeds
// and the stability systems' rows: what is shown, what a switch or OK stores, what is refused.
#include "editors/chassis/DrivetrainParts.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> gearBytesOf(const void* record, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(record);
    return std::vector<unsigned char>(p, p + size);
}

// A six-speed gearbox: reverse -3.5, then 3.8 down to 0.8.
VeTransmissionData sixGears()
{
    VeTransmissionData t;
    t.Type = 6;
    const float row[8] = {0, -3.5f, 3.8f, 2.2f, 1.5f, 1.1f, 0.9f, 0.8f};
    std::memcpy(t.table[4], row, sizeof row);
    return t;
}

}  // namespace

TEST(GearTableTest, TheGearCountShownAndItsRows)
{
    const struct {
        int32_t type;
        int gears;
        bool clamped;
    } cases[] = {{0, 2, false}, {-7, 2, false}, {2, 2, false}, {6, 6, false}, {12, 12, false}, {13, 12, true},
                 {1000000, 12, true}};
    for (const auto& c : cases) {
        VeTransmissionData t;
        t.Type = c.type;
        const GearTable table(t);
        EXPECT_EQ(table.gears(), c.gears) << c.type;
        EXPECT_EQ(table.clamped(), c.clamped) << c.type;
        EXPECT_EQ(table.ratios(table.gears()).size(), static_cast<size_t>(c.gears + 1)) << c.type;
    }
    EXPECT_EQ(GearTable::gearNameKey(1), "VeTransGearRev");
    EXPECT_EQ(GearTable::gearNameKey(2), "VeTransGear1");
    EXPECT_EQ(GearTable::gearNameKey(13), "VeTransGear12");
    const GearTable six(sixGears());
    EXPECT_EQ(six.ratios(6), (std::vector<float> {-3.5f, 3.8f, 2.2f, 1.5f, 1.1f, 0.9f, 0.8f}));
}

TEST(GearTableTest, TheSignRule)
{
    const struct {
        std::vector<float> ratios;
        int refused;
    } cases[] = {
        {{3.5f, 3, 2}, 1},  // reverse above 0
        {{-3.5f, 3, 2}, 0},
        {{0, 0, 0}, 0},  // 0 passes in any row
        {{-3.5f, 3, -0.1f}, 3},
        {{-1, -2, 1}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GearTable::firstWrongSign(c.ratios), c.refused) << c.ratios[0];
}

TEST(GearTableTest, AGearCountChoiceStoresAllRowsOrNone)
{
    GearTable table(sixGears());
    // A wrong sign in the fourth row: the count stays, no row stored.
    std::vector<float> shown = table.ratios(6);
    shown[0] = -4.0f;
    shown[3] = -1.2f;
    EXPECT_EQ(table.choose(4, shown), 4);
    EXPECT_EQ(table.gears(), 6);
    EXPECT_EQ(table.ratios(6), GearTable(sixGears()).ratios(6)) << "no row stored";
    // 4 gears shown, then 6 again: the six-gear ratios as they were.
    EXPECT_EQ(table.choose(4, GearTable(sixGears()).ratios(6)), 0);
    EXPECT_EQ(table.gears(), 4);
    EXPECT_EQ(table.ratios(4), GearTable(VeTransmissionData()).ratios(4));
    std::vector<float> four = {-3.2f, 3.5f, 2, 1.3f, 1};
    EXPECT_EQ(table.choose(6, four), 0);
    EXPECT_EQ(table.ratios(6), GearTable(sixGears()).ratios(6));
    EXPECT_EQ(table.ratios(4), four);
    // OK stores 0 as neutral, the count and, standard, the shift points as they were.
    VeTransmissionData record = sixGears();
    record.table[4][0] = 0.5f;
    record.groups[0][0] = 123;
    GearTable ok(record);
    ASSERT_EQ(ok.store(ok.ratios(6)), 0);
    const float typed[6] = {1, 2, 3, 4, 5, 6};
    ok.finish(false, typed);
    EXPECT_EQ(ok.record().table[4][0], 0.0f);
    EXPECT_EQ(ok.record().Type, 6);
    EXPECT_EQ(ok.record().trailing, 0);
    EXPECT_EQ(ok.record().groups[0][0], 123.0f);
    // Automatic: the six values in their places, the spare words left.
    ok.finish(true, typed);
    EXPECT_EQ(ok.record().trailing, 1);
    float back[6];
    GearTable::shiftPointsOf(ok.record(), back);
    EXPECT_EQ(std::vector<float>(back, back + 6), std::vector<float>(typed, typed + 6));
    EXPECT_EQ(ok.record().groups[1][0], 4.0f);
    EXPECT_EQ(ok.record().groups[0][3], record.groups[0][3]);
}

TEST(GearTableTest, ANewRecordAndAClampedCountAreStoredAsShown)
{
    // A new transmission's ratios (0.1 in reverse) are the program's own: OK stores them as they are.
    const VeTransmissionData fresh;
    GearTable table(fresh);
    ASSERT_EQ(table.store(table.ratios(table.gears())), 0);
    float points[6];
    GearTable::shiftPointsOf(fresh, points);
    table.finish(fresh.trailing != 0, points);
    EXPECT_EQ(gearBytesOf(&table.record(), sizeof fresh), gearBytesOf(&fresh, sizeof fresh));
    // But a positive reverse typed over it is refused.
    std::vector<float> typed = table.ratios(12);
    typed[0] = 0.2f;
    EXPECT_EQ(table.store(typed), 1);
    // A count of 40 from a file is stored as 12.
    VeTransmissionData damaged;
    damaged.Type = 40;
    GearTable clamped(damaged);
    clamped.finish(true, points);
    EXPECT_EQ(clamped.record().Type, 12);
}

TEST(DifferentialTableTest, SpeedsShownChosenAndStored)
{
    VeDifferentialData record;
    EXPECT_EQ(DifferentialTable(record).speeds(), 1);
    EXPECT_EQ(DifferentialTable(record).ratios(1), (std::vector<float> {0.02f}));
    EXPECT_EQ(DifferentialTable::speedNameKeys(2), (std::vector<std::string> {"VeDiffGearHigh", "VeDiffGearLow"}));
    EXPECT_EQ(DifferentialTable::speedNameKeys(3).at(1), "VeDiffGearMed");
    // Three speeds typed, then one: numRatios 1, the three-speed row kept.
    DifferentialTable table(record);
    table.choose(3, table.ratios(1));
    table.choose(1, {3.73f, 2.1f, 1.0f});
    table.finish({4.1f}, 1);
    EXPECT_EQ(table.record().numRatios, 1);
    EXPECT_EQ(table.record().table[0][0], 4.1f);
    EXPECT_EQ(table.record().table[0][1], record.table[0][1]) << "an unused speed's cell kept";
    EXPECT_EQ(std::vector<float>(table.record().table[2], table.record().table[2] + 3),
              (std::vector<float> {3.73f, 2.1f, 1.0f}));
    // An unchanged OK keeps the bytes; a stored type no button was chosen for is kept.
    record.trailing = 7;
    DifferentialTable same(record);
    same.finish(same.ratios(1), -1);
    EXPECT_EQ(gearBytesOf(&same.record(), sizeof record), gearBytesOf(&record, sizeof record));
    same.finish(same.ratios(1), 2);
    EXPECT_EQ(same.record().trailing, 2);
    // A damaged count of speeds: one shown, and OK stores 1.
    for (int32_t n : {0, 4, -1, 1 << 30}) {
        VeDifferentialData damaged;
        damaged.numRatios = n;
        DifferentialTable d(damaged);
        EXPECT_TRUE(d.reset()) << n;
        EXPECT_EQ(d.speeds(), 1) << n;
        d.finish(d.ratios(1), -1);
        EXPECT_EQ(d.record().numRatios, 1) << n;
    }
}

TEST(StabilityRulesTest, RowsEnabledAndCheckedBySystem)
{
    using namespace stability;
    const struct {
        bool tcs, ysc;
        std::vector<Field> checked;
        std::vector<Field> enabledRows;
    } cases[] = {
        {false, false, {}, {}},
        {true, false, {AxleDifference, WheelDifference, DriveTorque, DriveTorqueRate},
         {WheelDifference, AxleDifference, DriveTorque, DriveTorqueRate}},
        {false, true,
         {MinVelocity, YawVelocityError, SpinVelocityError, BrakePressure, BrakePressureRate, WheelDifference, DriveTorque,
          DriveTorqueRate},
         {MinVelocity, YawVelocityError, SpinVelocityError, WheelDifference, DriveTorque, BrakePressure, DriveTorqueRate,
          BrakePressureRate}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fieldsToCheck(c.tcs, c.ysc), c.checked) << c.tcs << c.ysc;
        std::vector<Field> rows;
        for (int f = 0; f < kFields; ++f)
            if (enabled(static_cast<Field>(f), c.tcs, c.ysc))
                rows.push_back(static_cast<Field>(f));
        EXPECT_EQ(rows, c.enabledRows) << c.tcs << c.ysc;
        EXPECT_EQ(groupsEnabled(c.tcs, c.ysc), c.tcs || c.ysc);
    }
    // Both: the yaw control's velocity comes before the drive torque.
    const std::vector<Field> both = fieldsToCheck(true, true);
    EXPECT_EQ(both.front(), MinVelocity);
    EXPECT_EQ(both.size(), 9u);
    // The fields lie in the record in the order of the rows.
    VeESS record;
    for (int f = 0; f < kFields; ++f)
        EXPECT_EQ(reinterpret_cast<const char*>(&valueOf(record, static_cast<Field>(f))) -
                      reinterpret_cast<const char*>(&record),
                  12 + 4 * f);
    EXPECT_STREQ(languageKey(BrakePressureRate), "VeEspBrakePressRate");
}
