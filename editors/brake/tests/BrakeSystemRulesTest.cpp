// The brake system dialogs' rules: the axle items, the axle shown, the assembly type an axle gets,
// the axle whose sides differ, and which controller rows take typing.
#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/BrakeSystemRules.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "model/VehicleNode.h"

#include <gtest/gtest.h>

namespace {

TEST(BrakeSystemRulesTest, AxleItemsAndTheAxleShown)
{
    EXPECT_EQ(brakeSystemAxleKeys(1), (std::vector<std::string> {"NumberOne"}));
    EXPECT_EQ(brakeSystemAxleKeys(2), (std::vector<std::string> {"NumberOne", "NumberTwo"}));
    EXPECT_EQ(brakeSystemAxleKeys(3), (std::vector<std::string> {"NumberOne", "NumberTwo", "NumberThree"}));
    EXPECT_EQ(brakeSystemAxleKeys(0).size(), 1u);
    EXPECT_EQ(brakeSystemAxleKeys(99).size(), 3u);
    struct Case {
        int stored, axles, shown;
    };
    const Case cases[] = {{0, 1, 0}, {2, 3, 2}, {2, 2, 1}, {5, 3, 2}, {-4, 2, 0}, {1000000, 1, 0}};
    for (const Case& c : cases) {
        VeBrakeSystem system;
        brakeSystemCurrentAxle(system) = c.stored;
        EXPECT_EQ(brakeSystemOpeningAxle(system, c.axles), c.shown) << c.stored << " of " << c.axles;
    }
}

TEST(BrakeSystemRulesTest, DiscAndDrumWriteTheAxlesAssemblyType)
{
    VeBrakeSystem system;
    for (int axle = 0; axle < 3; ++axle) {
        setBrakeSystemAssemblyType(system, axle, true);
        EXPECT_EQ(brakeSystemAssemblyType(system, axle), 1);
        for (int other = 0; other < 3; ++other)
            if (other > axle)
                EXPECT_EQ(brakeSystemAssemblyType(system, other), 0);
        setBrakeSystemAssemblyType(system, axle, false);
        EXPECT_EQ(brakeSystemAssemblyType(system, axle), 0);
        setBrakeSystemAssemblyType(system, axle, true);
    }
    EXPECT_EQ(system.systemFlags[0], 0);  // the axle shown is its own word
}

TEST(BrakeSystemRulesTest, TheAxleWhoseSidesDiffer)
{
    VehicleNode vehicle;
    vehicle.info.NumAxles = 2;
    EXPECT_EQ(axleWithDifferentBrakeTypes(vehicle), -1);
    vehicle.wheels[2][0].brake.currentType = kBrakeSCam;  // beyond the vehicle's axles
    EXPECT_EQ(axleWithDifferentBrakeTypes(vehicle), -1);
    vehicle.wheels[1][1].brake.currentType = kBrakeDisc;
    EXPECT_EQ(axleWithDifferentBrakeTypes(vehicle), 1);
    vehicle.wheels[0][0].brake.currentType = kBrakeDisc;
    EXPECT_EQ(axleWithDifferentBrakeTypes(vehicle), 0);
}

TEST(BrakeSystemRulesTest, ControllerRowsThatTakeTyping)
{
    struct Case {
        bool thisVehicle;
        int control, delay;
        bool general, cycle, delays;
    };
    const Case cases[] = {
        {true, 0, 0, true, true, true},     {true, 1, 0, true, false, true},  {true, 2, 2, true, false, false},
        {true, 0, 1, true, true, false},    {false, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        AbsSystemState state;
        state.thisVehicle = c.thisVehicle;
        state.controlMethod = c.control;
        state.delayMethod = c.delay;
        EXPECT_EQ(absGeneralEnabled(state), c.general);
        EXPECT_EQ(absCycleRateEnabled(state), c.cycle) << c.control;
        EXPECT_EQ(absDelaysEnabled(state), c.delays) << c.delay;
    }
}

}  // namespace

#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/tests/ShippedLanguage.h"

namespace {

// Every key the brake system dialogs name is present, and a new record's controller values lie
// inside their valid ranges.
TEST(BrakeSystemRulesTest, KeysPresentAndControllerDefaultsInRange)
{
    testsupport::ShippedLanguage language;
    for (const char* key :
         {"BrakeSystemPressTitle", "BrakeSystemTypeLbl", "BrakeSystemTypeLblHydraulic", "BrakeSystemTypeLblAir",
          "BrakeWheelAssyGroupLbl", "BrakeWheelAxleNumLbl", "BrakeWheelBrkAssyTypeLbl", "BrakeWheelBrkTypeDiscLbl",
          "BrakeWheelBrkTypeDrumLbl", "BrakeSystemHasAbsLabel", "EditBtn", "DirtyVehicleBrakeSystem", "AbsDataTitle",
          "AbsSysGeneralGroup", "AbsSysDelayGroup", "AbsSysSourceControlLabel", "AbsSysSourceThisVehLabel",
          "AbsSysSourceTowVehLabel", "AbsSysAlgorithm", "AbsSysAlgorithm1", "AbsSysAlgorithm2", "AbsSysSampleMethod",
          "AbsSysDelayMethod", "AbsSysMethodSystem", "AbsSysMethodAxle", "AbsSysMethodWheel", "NumberOne",
          "NumberTwo", "NumberThree"})
        EXPECT_NE(language.table.findNode(key), nullptr) << key;
    const VeBrakeSystem defaults;
    const struct {
        const char* key;
        float value;
    } values[] = {{"BrakeSystemPressRatio", defaults.data[0].ratio}, {"AbsSysCycleRate", defaults.abs.dtSample},
                  {"AbsSysMinAbsPress", defaults.abs.pressMin},      {"AbsSysMinAbsVelocity", defaults.abs.velMin},
                  {"AbsSysFrictThreshold", defaults.abs.muThreshold[0]},
                  {"AbsSysApplyDelay", defaults.abs.applyDelay},     {"AbsSysReleaseDelay", defaults.abs.releaseDelay}};
    MessageRecorder messages;
    for (const auto& v : values) {
        const ResourceNode* entry = language.table.findNode(v.key);
        ASSERT_NE(entry, nullptr) << v.key;
        EXPECT_EQ(checkFieldRange(entry->convert(v.value, 1), *entry), 0) << v.key;
    }
    EXPECT_TRUE(messages.shown().empty()) << "a default outside its typical range";
}

}  // namespace
