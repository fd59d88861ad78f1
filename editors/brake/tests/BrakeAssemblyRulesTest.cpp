// The assembly dialog's rules: the wheels a copy reaches, the axle's assembly type, the warning
// when the sides differ, which rows take typing and the order OK checks them.
#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/VehicleNode.h"
#include "model/records/VeChassis.h"

#include <gtest/gtest.h>

namespace {

// Checks the rules behind the brake assembly dialog without opening it. A copy request is turned
// into a list of wheels, applying a record writes those wheels and the edited axle's assembly
// type, and the return value says whether the axle's sides now differ. The edited wheel is left to
// the caller throughout, so a caller must store it itself. Other cases hold the axle count to what
// the arrays have room for, decide which rows accept typing, and compare the dialogs' keys,
// default values and SI conversions with the shipped language and units files.
TEST(BrakeAssemblyRulesTest, WheelsACopyReaches)
{
    struct Case {
        int axle, side, axles;
        bool otherSide, otherAxles;
        std::vector<WheelRef> reached;
    };
    // The expected order matters, because the lists are compared element by element: the other
    // side of the edited axle comes first, then the other axles in ascending order. With both
    // options on, axle 1 side 1 of two axles gives {1,0}, {0,1}, {0,0}. On a one-axle vehicle the
    // axles option adds nothing.
    const Case cases[] = {
        {0, 0, 1, false, false, {}},
        {0, 0, 1, true, false, {{0, 1}}},
        {0, 1, 1, false, true, {}},
        {0, 1, 1, true, true, {{0, 0}}},
        {1, 1, 2, true, false, {{1, 0}}},
        {1, 1, 2, false, true, {{0, 1}}},
        {1, 1, 2, true, true, {{1, 0}, {0, 1}, {0, 0}}},
        {0, 0, 3, false, true, {{1, 0}, {2, 0}}},
        {2, 0, 3, true, true, {{2, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(brakeCopyTargets(c.axle, c.side, c.axles, c.otherSide, c.otherAxles), c.reached)
            << c.axle << c.side << " of " << c.axles << " axles, side " << c.otherSide << " axles " << c.otherAxles;
}

// The steps share one vehicle and build on each other, so moving one changes what the later
// expectations see.
TEST(BrakeAssemblyRulesTest, OkWritesCopiesAssemblyTypeAndWarns)
{
    VehicleNode vehicle;
    vehicle.info.NumAxles = 3;
    VeBrakes scam;
    scam.currentType = kBrakeSCam;
    scam.torque = 1000;
    // The same side of every axle; the other side keeps its generic brake: the sides differ.
    EXPECT_TRUE(applyBrakeAssembly(vehicle, 1, 1, scam, false, true));
    // Axles 0 and 2 receive the S-cam on side 1. Wheel 1/1 stays at type 0 because applying a
    // record does not write the wheel being edited.
    for (int axle = 0; axle < 3; ++axle) {
        EXPECT_EQ(vehicle.wheels[axle][1].brake.currentType, axle == 1 ? 0 : kBrakeSCam) << axle;
        EXPECT_EQ(vehicle.wheels[axle][0].brake.currentType, 0) << axle;
    }
    // Only the edited axle changes its assembly type. Axle 0 also got an S-cam on one side, yet
    // its type stays 0.
    EXPECT_EQ(brakeSystemAssemblyType(vehicle.brakeSystem, 1), 1);
    EXPECT_EQ(brakeSystemAssemblyType(vehicle.brakeSystem, 0), 0);
    // Both: every other wheel (the edited one is the caller's), no warning.
    EXPECT_FALSE(applyBrakeAssembly(vehicle, 1, 1, scam, true, true));
    // Seeing 1000 on five wheels and 0 on wheel 1/1 shows that the warning is judged from the
    // record passed in, since the vehicle itself still holds two different brakes on axle 1.
    for (int axle = 0; axle < 3; ++axle)
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(vehicle.wheels[axle][side].brake.torque, axle == 1 && side == 1 ? 0.0f : 1000.0f);
    // A disc brake makes the axle a disc axle; the generic type leaves it.
    VeBrakes disc;
    disc.currentType = kBrakeAirDisc;
    applyBrakeAssembly(vehicle, 2, 0, disc, true, false);
    EXPECT_EQ(brakeSystemAssemblyType(vehicle.brakeSystem, 2), 0);
    // The accessor returns a reference that can be assigned. Presetting 1 makes the next step
    // visible: a generic brake that wrote 0 for its axle would change it.
    brakeSystemAssemblyType(vehicle.brakeSystem, 2) = 1;
    VeBrakes generic;
    applyBrakeAssembly(vehicle, 2, 0, generic, true, false);
    EXPECT_EQ(brakeSystemAssemblyType(vehicle.brakeSystem, 2), 1);
    // Words 1..3 of the system's flags are the axles' types, word 0 the axle shown last.
    EXPECT_EQ(vehicle.brakeSystem.systemFlags[3], 1);
    EXPECT_EQ(&brakeSystemCurrentAxle(vehicle.brakeSystem), &vehicle.brakeSystem.systemFlags[0]);
}

// The count comes from a file and may be anything, while the wheel array has three axles, so code
// that loops over axles needs the limited count and not NumAxles itself.
TEST(BrakeAssemblyRulesTest, AxleCountFromAFileIsHeld)
{
    VehicleNode vehicle;
    VeBrakes b;
    b.torque = 5;
    for (int stored : {-7, 0, 9, 1000000}) {
        vehicle.info.NumAxles = stored;
        const int n = brakeAxleCount(vehicle);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 3);
        applyBrakeAssembly(vehicle, 0, 0, b, true, true);  // never beyond the three axles
    }
    // Disc types give 0 and drum types 1. The generic type gives -1, meaning no opinion, which is
    // why applying one leaves the axle's type as it was.
    EXPECT_EQ(assemblyTypeOfBrake(kBrakeDisc), 0);
    EXPECT_EQ(assemblyTypeOfBrake(kBrakeDuoServo), 1);
    EXPECT_EQ(assemblyTypeOfBrake(kBrake2Wedge), 1);
    EXPECT_EQ(assemblyTypeOfBrake(kBrakeGeneric), -1);
}

TEST(BrakeAssemblyRulesTest, RowsOpenForTypingAndCheckOrder)
{
    struct Case {
        BrakeRowState state;
        std::vector<int> open;
    };
    // The first case opens seven rows and the others close some of them. A type other than generic
    // closes push-out and torque, proportioning off closes its start and ratio, and antilock off
    // closes effectiveness. In the last case effectiveness is closed although antilock is on; that
    // is the one case with the final flag set.
    const Case cases[] = {
        {{kBrakeGeneric, true, true, false}, {kRowLag, kRowRise, kRowPushOut, kRowTorque, kRowPStart, kRowRatio, kRowEffectiveness}},
        {{kBrakeSCam, true, true, false}, {kRowLag, kRowRise, kRowPStart, kRowRatio, kRowEffectiveness}},
        {{kBrakeGeneric, false, true, false}, {kRowLag, kRowRise, kRowPushOut, kRowTorque, kRowEffectiveness}},
        {{kBrakeGeneric, true, false, false}, {kRowLag, kRowRise, kRowPushOut, kRowTorque, kRowPStart, kRowRatio}},
        {{kBrakeDisc, false, true, true}, {kRowLag, kRowRise}},
    };
    // Rows are collected in ascending index, so each expected list has to be written in row order.
    for (const Case& c : cases) {
        std::vector<int> open;
        for (int row = 0; row < kBrakeRowCount; ++row)
            if (brakeRowEnabled(row, c.state))
                open.push_back(row);
        EXPECT_EQ(open, c.open) << c.state.type << c.state.proportioningOn << c.state.antilockOn;
    }
    // The check order is not the row order: effectiveness is looked at first, lag and rise last.
    // It decides which bad value the user hears about first.
    EXPECT_EQ(brakeRowCheckOrder(), (std::vector<int> {kRowEffectiveness, kRowTorque, kRowPushOut, kRowPStart,
                                                        kRowRatio, kRowLag, kRowRise}));
    EXPECT_STREQ(brakeRowKey(kRowEffectiveness), "BrakeAntilockEffect");
    EXPECT_STREQ(brakeAxleKey(3), "VeBadAxle");
    EXPECT_STREQ(brakeSideKey(2), "VeNoSide");
}

}  // namespace

namespace {

// Every key the brake dialogs name is in the shipped language file, and a new record's values
// lie inside the valid ranges of their keys (a default never blocks OK).
TEST(BrakeAssemblyRulesTest, KeysPresentAndDefaultsInsideTheirRanges)
{
    testsupport::ShippedLanguage language;
    std::vector<std::string> keys = {
        "BrakeInformationTitle", "BrakeTimingGroup",     "BrakeTypeGroup",       "BrakeTypeLabel",
        "BrakeEditButn",         "BrakeProportionGroup", "BrakeProportionOnLabel", "BrakeAntilockGroup",
        "BrakeAntilockOnLabel",  "BrakeAbsDesignerButn", "BrakeUndefinedValue",  "ErDifferentRtLtBrakeTypes",
        "AbsWheelDataTitle",     "AbsWheelKinematicsGroup", "AbsPressureModulationGroup", "VehSuspCopyButn",
        "VehSuspCopyAxlesButn",  "DirtyWheelBrakes",
    };
    for (int t = 0; t < kBrakeTypeCount; ++t)
        keys.push_back(brakeTypeKey(t));
    // Starting at -1 brings the key returned for an index below the range into the list as well.
    for (int axle = -1; axle < 3; ++axle)
        keys.push_back(brakeAxleKey(axle));
    for (int side = -1; side < 2; ++side)
        keys.push_back(brakeSideKey(side));
    for (const std::string& key : keys)
        EXPECT_NE(language.table.findNode(key), nullptr) << key;

    const VeBrakes defaults;
    const struct {
        const char* key;
        float value;
    } values[] = {
        {"BrakeTimeLag", defaults.lag}, {"BrakeTimeRise", defaults.rise},
        {"BrakePushoutPress", defaults.pressure}, {"BrakeTorqueRatio", defaults.torque},
        {"BrakeProportionStart", defaults.pStart}, {"BrakeProportionRatio", defaults.ratio},
        {"BrakeAntilockEffect", defaults.effectiveness}, {"AbsWheelMinAbsVelocity", defaults.velWheelMin},
        {"AbsWheelTireSlipMin", defaults.slipWheelMin}, {"AbsWheelTireSlipMax", defaults.slipWheelMax},
        {"AbsWheelSpinAccelMin", defaults.omegaDotDotWheelMin}, {"AbsWheelSpinAccelMax", defaults.omegaDotDotWheelMax},
        {"AbsWheelCycleRate", defaults.dtSample}, {"AbsWheelApplyDelay", defaults.applyDelay},
        {"AbsWheelApplyRatePri", defaults.applyRatePri}, {"AbsWheelApplyRateSec", defaults.applyRateSec},
        {"AbsWheelReleaseDelay", defaults.releaseDelay}, {"AbsWheelReleaseRate", defaults.releaseRate},
    };
    MessageRecorder messages;
    for (const auto& v : values) {
        const ResourceNode* entry = language.table.findNode(v.key);
        ASSERT_NE(entry, nullptr) << v.key;
        // Values are stored in internal units while limits apply to displayed ones, so each value
        // is converted before the check. A result of 0 means accepted.
        EXPECT_EQ(checkFieldRange(entry->convert(v.value, 1), *entry), 0) << v.key;
    }
    for (int row = 0; row < kBrakeRowCount; ++row)
        EXPECT_NE(language.table.findNode(brakeRowKey(row)), nullptr) << row;
    // The S-cam's torque ratio and the two new unit types in the SI display units.
    ASSERT_TRUE(language.table.loadUnitsFile(language.table.sysFolder() + "units.si"));
    ASSERT_TRUE(language.table.computeConversionFactors());
    const ResourceNode* torque = language.table.findNode("BrakeTorqueRatio");
    EXPECT_EQ(torque->unitName().value_or(""), "N*m/kPa");
    // One in-lb/psi is about 0.016387 N*m/kPa, so 1063.93 becomes about 17.435.
    EXPECT_NEAR(torque->convert(1063.93f, 1), 17.435, 1e-3);
    const ResourceNode* rate = language.table.findNode("AbsWheelApplyRatePri");
    EXPECT_EQ(rate->unitName().value_or(""), "kPa/sec");
    // One psi is 6.894757 kPa, so 5000 psi/sec becomes 34473.79 kPa/sec.
    EXPECT_NEAR(rate->convert(5000, 1), 34473.79, 0.05);
}

}  // namespace
