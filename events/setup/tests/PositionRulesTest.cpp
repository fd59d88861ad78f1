// The position record rules against hand computation: U and V, the angle brought near a stored
// one, the enabled fields, loading and storing through two unit systems, the centre-of-gravity
// basis, seats and postures, the payload store, and the tow-chain walks on a damaged chain.
#include "app/tests/AppTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "events/setup/HumanPlacement.h"
#include "events/setup/PayloadRules.h"
#include "events/setup/PositionRules.h"
#include "foundation/Resources.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace placing;
constexpr double kPi = 3.141592653589793;

TEST(PositionRules, HorizontalVelocityFollowsTotalVerticalAndSideslip)
{
    struct Row {
        double total, w, s, u, v;
    } const rows[] = {
        {5, 3, 0, 4, 0},
        {5, 5, 0, 0, 0},
        {5, 7, 0.3, 0, 0},
        {-5, 3, 0, 4, 0},
        {10, 0, kPi / 2, 0, 10},
        {13, 5, kPi, -12, 0},
    };
    for (const Row& r : rows) {
        double u = 99, v = 99;
        horizontalVelocity(r.total, r.w, r.s, u, v);
        EXPECT_NEAR(u, r.u, 1e-9) << r.total << " " << r.w << " " << r.s;
        EXPECT_NEAR(v, r.v, 1e-9) << r.total << " " << r.w << " " << r.s;
    }
    EXPECT_TRUE(isVerticalVelocityValid(10, 10));
    EXPECT_TRUE(isVerticalVelocityValid(-10, 3));
    EXPECT_FALSE(isVerticalVelocityValid(10, 12));
    EXPECT_FALSE(isVerticalVelocityValid(0, -0.5));
}

TEST(PositionRules, AnAngleMovesByWholeTurnsNearTheStoredOne)
{
    struct Row {
        float angle, reference, expected;
    } const rows[] = {
        {7.0f, 0.5f, 0.7168147f},  // one turn off
        {0.5f, 0.5f, 0.5f},
        {-0.2f, 6.0f, 6.0831853f},  // a fitted yaw keeps the stored turns
        {-20.0f, 0.0f, -1.1504441f},  // three turns on
        {3.2f, 0.0f, -3.0831853f},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(wrapAngleNear(r.angle, r.reference), r.expected, 1e-5) << r.angle << " near " << r.reference;
    // A huge angle ends at once and lands within half a turn.
    const float huge = wrapAngleNear(3.0e9f, 1.0f);
    EXPECT_LE(std::fabs(huge - 1.0f), float(kPi) + 1e-3f);
    // A non-finite angle keeps the stored one.
    EXPECT_EQ(wrapAngleNear(std::numeric_limits<float>::quiet_NaN(), 0.25f), 0.25f);
    EXPECT_EQ(wrapAngleNear(std::numeric_limits<float>::infinity(), -1.5f), -1.5f);
}

TEST(PositionRules, EnabledFieldsFollowRootThreeDimensionalAndAssigned)
{
    // R, D, A -> the fields that can be edited.
    struct Row {
        bool r, d, a;
        std::vector<Field> enabled;
    } const rows[] = {
        {true, true, true, {X, Y, Z, Roll, Pitch, Yaw, Total, U, V, W, Sideslip, RollRate, PitchRate, YawRate}},
        {true, false, true, {X, Y, Yaw, Total, U, V, Sideslip, YawRate}},  // planar method
        {false, true, false, {Roll, Pitch, Yaw}},  // a trailer or a segment, velocity not given
        {false, false, false, {Yaw}},
        {true, true, false, {X, Y, Z, Roll, Pitch, Yaw}},
    };
    for (const Row& row : rows)
        for (int f = 0; f < kFieldCount; ++f) {
            const bool expected = std::find(row.enabled.begin(), row.enabled.end(), Field(f)) != row.enabled.end();
            EXPECT_EQ(fieldEnabled(Field(f), row.r, row.d, row.a), expected)
                << "field " << f << " R " << row.r << " D " << row.d << " A " << row.a;
        }
}

class PositionUnits : public ::testing::Test {
protected:
    apptest::AppEnvironment environment {false};
    apptest::ShippedLanguage language;
    void useUnits(const char* file)
    {
        language.table.loadUnitsFile(language.table.sysFolder() + file);
        language.table.computeConversionFactors();
    }
};

TEST_F(PositionUnits, EveryFieldRoundTripsThroughTheDisplayInTwoUnitSystems)
{
    PosVel record;
    record.xPos = 1234.5f;
    record.yPos = -321.25f;
    record.zPos = -20.0f;
    record.roll = 0.05f;
    record.pitch = -0.1f;
    record.yaw = 6.0f;
    record.totalVel = 528.0f;
    record.uVel = 500.0f;
    record.vVel = 40.0f;
    record.wVel = 12.0f;
    record.sideslip = 0.08f;
    record.rollRate = 0.5f;
    record.pitchRate = -0.25f;
    record.yawRate = 1.5f;
    for (const char* units : {"units.us", "units.si"}) {
        useUnits(units);
        for (ObjectKind kind : {ObjectKind::Vehicle, ObjectKind::Pedestrian, ObjectKind::Occupant}) {
            const Values program = loadRecord(record);
            const Values display = convertValues(program, kind, true);
            const Values back = convertValues(display, kind, false);
            PosVel stored;
            storeRecord(back, stored);
            EXPECT_EQ(stored.isUsed, 1);
            const Values again = loadRecord(stored);
            for (int f = 0; f < kFieldCount; ++f)
                EXPECT_NEAR(again[size_t(f)], program[size_t(f)], std::fabs(program[size_t(f)]) * 1e-5 + 1e-6)
                    << units << " field " << f << " kind " << int(kind);
        }
    }
    // In SI a speed shows in km/h or m/s, a length in m: the display differs from the record.
    const Values si = convertValues(loadRecord(record), ObjectKind::Vehicle, true);
    EXPECT_NE(si[X], record.xPos);
    EXPECT_NE(si[Total], record.totalVel);
    EXPECT_FLOAT_EQ(si[Yaw], convertValues(loadRecord(record), ObjectKind::Vehicle, true)[Yaw]);
}

TEST_F(PositionUnits, StoredValuesAreRoundedToTheShownPrecision)
{
    Values v {};
    v[X] = 100.123456f;  // inches, shown in feet with two decimals in US units
    v[Yaw] = 0.123456f;
    const Values rounded = roundToShown(v, ObjectKind::Vehicle);
    const ResourceNode* x = theResources()->findNode("EventXPositionVeh");
    ASSERT_NE(x, nullptr);
    const double shown = x->convert(rounded[X], 1);
    EXPECT_NEAR(shown * 100.0, std::round(shown * 100.0), 1e-3);
    EXPECT_NEAR(rounded[X], 100.123456f, 0.1f);
}

TEST(PositionRules, TheTotalMassBasisIsShownAndStoredBackUnchanged)
{
    // d of a vehicle whose total-mass centre lies ahead, to the side and below the sprung one.
    const std::array<float, 3> d = {3.0f, -1.5f, 2.0f};
    for (float yaw : {0.0f, float(kPi / 2)}) {
        PosVel record;
        record.xPos = 100;
        record.yPos = 50;
        record.zPos = -20;
        record.yaw = yaw;
        const std::array<float, 3> rd = turnedOffset(d, record.roll, record.pitch, record.yaw);
        if (yaw == 0.0f) {
            EXPECT_FLOAT_EQ(rd[0], 3.0f);
            EXPECT_FLOAT_EQ(rd[1], -1.5f);
        } else {
            // Turned by 90 degrees: x of d becomes y, y of d becomes -x.
            EXPECT_NEAR(rd[0], 1.5f, 1e-5);
            EXPECT_NEAR(rd[1], 3.0f, 1e-5);
        }
        EXPECT_NEAR(rd[2], 2.0f, 1e-5);
        // Shown: record plus Rd; stored back: shown less Rd.
        Values shown = loadRecord(record);
        for (int i = 0; i < 3; ++i)
            shown[size_t(i)] += rd[size_t(i)];
        EXPECT_NEAR(shown[X] - record.xPos, rd[0], 1e-5);
        PosVel stored = record;
        storeRecord(shown, stored);
        stored.xPos -= rd[0];
        stored.yPos -= rd[1];
        stored.zPos -= rd[2];
        EXPECT_NEAR(stored.xPos, record.xPos, 1e-4) << yaw;
        EXPECT_NEAR(stored.yPos, record.yPos, 1e-4) << yaw;
        EXPECT_NEAR(stored.zPos, record.zPos, 1e-4) << yaw;
    }
    // The one-time conversion subtracts the unturned d from x and y only, once.
    PosVel fresh;
    fresh.xPos = 10;
    fresh.yPos = 20;
    fresh.zPos = 30;
    fresh.yaw = float(kPi / 2);
    EXPECT_TRUE(convertRecordToSprungBasis(fresh, d, true));
    EXPECT_FLOAT_EQ(fresh.xPos, 7.0f);
    EXPECT_FLOAT_EQ(fresh.yPos, 21.5f);
    EXPECT_FLOAT_EQ(fresh.zPos, 30.0f);
    EXPECT_EQ(fresh.flag76, 1);
    EXPECT_FALSE(convertRecordToSprungBasis(fresh, d, true));
    EXPECT_FLOAT_EQ(fresh.xPos, 7.0f);
    // With the sprung-mass reference the record is only marked.
    PosVel sprung;
    EXPECT_FALSE(convertRecordToSprungBasis(sprung, d, false));
    EXPECT_EQ(sprung.flag76, 1);
    EXPECT_FLOAT_EQ(sprung.xPos, 0.0f);
}

TEST(HumanPlacement, SeatsAndPostures)
{
    struct Seat {
        int location;
        float x, y;
    } const seats[] = {{0, -15, 15}, {1, -15, -15}, {2, -15, -15}, {3, -45, 15}, {4, -45, -15},
                       {5, -45, -15}, {6, -75, 15}, {7, -75, -15}, {8, -75, -15}, {9, 0, 0}, {-3, 0, 0}};
    for (const Seat& s : seats) {
        PosVel root;
        root.totalVel = 7;
        placeInSeat(root, s.location);
        EXPECT_FLOAT_EQ(root.xPos, s.x) << s.location;
        EXPECT_FLOAT_EQ(root.yPos, s.y) << s.location;
        EXPECT_FLOAT_EQ(root.pitch, 0.6108652f);
        EXPECT_FLOAT_EQ(root.totalVel, 7.0f) << "other fields are kept";
    }
    for (bool pedestrian : {true, false}) {
        HumanPositions positions;
        positions.at(2, 0).pitch = 0.3f;
        std::vector<int> turned;
        applyPosture(positions, 2, pedestrian, [&](int s, const SegmentAngles&) { turned.push_back(s); });
        EXPECT_EQ(turned.size(), pedestrian ? 15u : 14u);
        EXPECT_FLOAT_EQ(positions.at(2, 0).pitch, pedestrian ? 0.0f : 0.3f) << "an occupant's root is left alone";
        EXPECT_NEAR(positions.at(2, 7).pitch, (pedestrian ? 90 : 85) * kPi / 180, 1e-6);
        EXPECT_NEAR(positions.at(2, 10).pitch, (pedestrian ? 90 : 85) * kPi / 180, 1e-6);
        EXPECT_NEAR(positions.at(2, 5).roll, -5 * kPi / 180, 1e-6);
        EXPECT_FLOAT_EQ(positions.at(1, 7).pitch, 0.0f) << "other positions untouched";
    }
    EXPECT_FALSE(isSeatLocation(9));
    EXPECT_FALSE(isSeatLocation(-1));
    EXPECT_TRUE(isSeatLocation(8));
}

TEST(PayloadRules, StoreLoadMassAndBasis)
{
    EXPECT_FLOAT_EQ(payloadMass(386.4f, 386.4f), 1.0f);
    EXPECT_EQ(payloadMass(100.0f, 0.0f), 0.0f);
    EXPECT_EQ(payloadMass(100.0f, std::numeric_limits<float>::infinity()), 0.0f);
    const std::array<float, 3> d = {2, -1, 4};
    for (bool totalMass : {false, true}) {
        PayloadEntry entry;
        PayloadValues v;
        v.exists = true;
        v.cg = {10, 5, -3};
        v.weight = 772.8f;
        v.inertia = {1, 2, 3};
        storePayload(v, entry, 386.4f, d, totalMass);
        EXPECT_EQ(entry.payloadExists, 1);
        EXPECT_EQ(payloadSprungBasis(entry), 1);
        EXPECT_FLOAT_EQ(entry.mass, 2.0f);
        EXPECT_FLOAT_EQ(entry.cg[0], totalMass ? 12.0f : 10.0f);
        const PayloadValues shown = loadPayload(entry, 386.4f, d, totalMass);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(shown.cg[size_t(i)], v.cg[size_t(i)]) << totalMass;
        // Cleared: the basis word stays.
        v.exists = false;
        storePayload(v, entry, 386.4f, d, totalMass);
        EXPECT_EQ(entry.payloadExists, 0);
        EXPECT_EQ(payloadSprungBasis(entry), 1);
    }
    // A record never confirmed (basis 0) shows as stored.
    PayloadEntry never;
    never.cg[0] = 9;
    EXPECT_FLOAT_EQ(loadPayload(never, 386.4f, d, true).cg[0], 9.0f);
}

TEST_F(PositionUnits, TowChainWalksEndOnADamagedCycle)
{
    apptest::CaseSections sections;
    CaseFile file;
    auto& events = *file.sectionAs<CalcManager>(CaseSection::Events);
    events.setCaseFile(&file);
    auto* event = new CalcNode(&events);
    events.addEvent(event);
    const int32_t car = 0x20001, trailer = 0x20002, other = 0x20003;
    event->info.numVehicles = 3;
    // A car towing a trailer.
    event->header.numObjectEntries = 2;
    event->header.objectEntries[0].headId = car;
    std::fill(std::begin(event->header.objectEntries[0].memberIds), std::end(event->header.objectEntries[0].memberIds), -1);
    event->header.objectEntries[0].memberIds[0] = trailer;
    event->header.objectEntries[1].headId = other;
    std::fill(std::begin(event->header.objectEntries[1].memberIds), std::end(event->header.objectEntries[1].memberIds), -1);
    EXPECT_EQ(leadUnit(*event, trailer), car);
    EXPECT_EQ(leadUnit(*event, car), car);
    EXPECT_EQ(towChain(*event, car), (std::vector<int32_t> {car, trailer}));
    EXPECT_EQ(towChain(*event, other), (std::vector<int32_t> {other}));
    // A damaged file: the other unit tows the car and the car tows it back.
    event->header.objectEntries[1].memberIds[0] = car;
    event->header.objectEntries[0].memberIds[1] = other;
    const int32_t lead = leadUnit(*event, trailer);
    EXPECT_TRUE(lead == car || lead == other);
    EXPECT_LE(towChain(*event, car).size(), 3u);
}

}  // namespace
