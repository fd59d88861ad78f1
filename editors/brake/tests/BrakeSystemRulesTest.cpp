// The brake system dialogs' rules: the axle items, the axle shown, the assembly type an axle gets,
// the axle whose sides differ, and which controller rows take typing.
#include "editors/brake/BrakeBaseRecord.h"
#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/BrakeSystemRules.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "model/VehicleNode.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Covers the rules shared by the brake system dialogs and, further down, those of the
// two-dimensional model's own brake dialogs. The first part works on the system's flag words, the
// wheels' brake types and a small state that opens or closes controller rows. The second part
// turns a brake record into a reduced design, writes an edited design back into the type's
// parameter set and the stroke into the first set, and for an S-cam recomputes the results.
// Reading a design before storing it matters, since a missing chamber choice is carried through as
// -1.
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
    // The stored axle is limited to 0 up to the last axle. A stored 2 on a two-axle vehicle opens
    // axle 1, and -4 opens axle 0, so a vehicle that has lost an axle still opens on one it has.
    const Case cases[] = {{0, 1, 0}, {2, 3, 2}, {2, 2, 1}, {5, 3, 2}, {-4, 2, 0}, {1000000, 1, 0}};
    for (const Case& c : cases) {
        VeBrakeSystem system;
        brakeSystemCurrentAxle(system) = c.stored;
        EXPECT_EQ(brakeSystemOpeningAxle(system, c.axles), c.shown) << c.stored << " of " << c.axles;
    }
}

// True writes 1 for a drum assembly and false writes 0 for a disc one.
TEST(BrakeSystemRulesTest, DiscAndDrumWriteTheAxlesAssemblyType)
{
    VeBrakeSystem system;
    for (int axle = 0; axle < 3; ++axle) {
        setBrakeSystemAssemblyType(system, axle, true);
        EXPECT_EQ(brakeSystemAssemblyType(system, axle), 1);
        // Just the higher axles are compared, because the lower ones were left at 1 by earlier
        // rounds.
        for (int other = 0; other < 3; ++other)
            if (other > axle)
                EXPECT_EQ(brakeSystemAssemblyType(system, other), 0);
        setBrakeSystemAssemblyType(system, axle, false);
        EXPECT_EQ(brakeSystemAssemblyType(system, axle), 0);
        // Leaving 1 behind lets the next round show that writing one axle does not need its
        // neighbours to be 0.
        setBrakeSystemAssemblyType(system, axle, true);
    }
    EXPECT_EQ(system.systemFlags[0], 0);  // the axle shown is its own word
}

// The result is the lowest axle whose two sides have different types, or -1 if there is none.
// Axles past NumAxles are ignored, even if their wheels still hold old records.
TEST(BrakeSystemRulesTest, TheAxleWhoseSidesDiffer)
{
    VehicleNode vehicle;
    vehicle.info.NumAxles = 2;
    EXPECT_EQ(axleWithDifferentBrakeTypes(vehicle), -1);
    vehicle.wheels[2][0].brake.currentType = kBrakeSCam;  // beyond the vehicle's axles
    EXPECT_EQ(axleWithDifferentBrakeTypes(vehicle), -1);
    vehicle.wheels[1][1].brake.currentType = kBrakeDisc;
    EXPECT_EQ(axleWithDifferentBrakeTypes(vehicle), 1);
    // Axle 1 still differs, but axle 0 now does too and is reported first.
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
    // The general rows depend on thisVehicle alone. The cycle rate also needs control method 0 and
    // the delays need delay method 0, each without regard to the other: control 1 with delay 0
    // closes the cycle rate and keeps the delays open.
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
        // The default is converted to display units first, because the limits are checked against
        // displayed values.
        EXPECT_EQ(checkFieldRange(entry->convert(v.value, 1), *entry), 0) << v.key;
    }
    // Stricter than the return value: a number can be valid and still draw a warning for being
    // unusual, and a new record should cause neither.
    EXPECT_TRUE(messages.shown().empty()) << "a default outside its typical range";
}

}  // namespace

// ---- The two-dimensional model's brake dialogs

namespace twod {

TEST(TwoDBrakeRulesTest, ChamberItemsMapToTheStoredPositionsByArea)
{
    // Each of the seven stored positions: the item shown (its key) and what OK of that item
    // stores again. 18 in^2 has no item: nothing is selected and the stored chamber stays.
    struct Case {
        float stored;
        int item;
        const char* key;
    };
    // Position 2 has no item, so later items sit one lower than their positions: position 3 is
    // item 2 and position 6 is item 5. A fraction is cut off, which makes 3.7 count as 3.
    // Positions outside 0 to 6 and NaN select nothing.
    const Case cases[] = {
        {0, 0, "AirChamberType9"},  {1, 1, "AirChamberType12"}, {2, -1, nullptr},
        {3, 2, "AirChamberType20"}, {4, 3, "AirChamberType24"}, {5, 4, "AirChamberType30"},
        {6, 5, "AirChamberType36"}, {3.7f, 2, "AirChamberType20"}, {7, -1, nullptr},
        {-1, -1, nullptr},          {std::numeric_limits<float>::quiet_NaN(), -1, nullptr},
    };
    for (const Case& c : cases) {
        const int item = twoDChamberItem(c.stored);
        EXPECT_EQ(item, c.item) << c.stored;
        // The rows without a key are left out of the way back, which also keeps NaN from being
        // cast to an integer.
        if (c.key) {
            EXPECT_STREQ(twoDChamberKey(item), c.key) << c.stored;
            EXPECT_EQ(chamberPositionOfTwoDItem(item), static_cast<int>(c.stored)) << c.stored;
        }
    }
    // The six items are 0 to 5. Anything else gives -1 or a null key, so the caller can tell that
    // there is nothing to store.
    EXPECT_EQ(chamberPositionOfTwoDItem(-1), -1);
    EXPECT_EQ(chamberPositionOfTwoDItem(6), -1);
    EXPECT_EQ(twoDChamberKey(6), nullptr);
}

TEST(TwoDBrakeRulesTest, TheDesignerEditsTheTypesSetAndTheStrokeInTheFirst)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    // Only the position is changed here; the area in entry 22 keeps the base record's number until
    // the design is stored.
    brakes.data[1].var[21] = 3;  // a 20 in^2 chamber designed with the full model
    brakes.data[0].var[16] = 2.25f;
    const TwoDBrakeDesign shown = twoDBrakeDesignOf(brakes, kBrakeSCam);
    // Stored position 3 is shown as item 2, because the list skips the 18 in^2 chamber.
    EXPECT_EQ(shown.chamberItem, 2);
    EXPECT_EQ(shown.slackAdjusterLength, brakes.data[1].var[24]);
    EXPECT_EQ(shown.sCamRadius, brakes.data[1].var[25]);
    EXPECT_EQ(shown.drumDiameter, brakes.data[1].var[4]);
    EXPECT_EQ(shown.maxStroke, 2.25f);

    // Stored unchanged: position 3 and its area again, nothing else of the record moves.
    VeBrakes stored = brakes;
    storeTwoDBrakeDesign(stored, kBrakeSCam, shown, 68);
    // Storing an S-cam design recomputes the three results and rewrites the area from the
    // position. Those fields are put back before the comparison, so that any other byte that moved
    // would show.
    stored.torque = brakes.torque, stored.brakeFactor = brakes.brakeFactor;
    stored.actuationFactor = brakes.actuationFactor;
    stored.data[1].var[22] = brakes.data[1].var[22];
    EXPECT_EQ(std::memcmp(&stored, &brakes, sizeof stored), 0);

    TwoDBrakeDesign changed = shown;
    // Item 5 stands for position 6, the 36 in^2 chamber, which is what entries 21 and 22 are
    // expected to hold below.
    changed.chamberItem = 5;
    changed.drumDiameter = 12;
    changed.maxStroke = 2.5f;
    // A disc brake's type keeps the values in the first set, the stroke there too.
    VeBrakes disc = brakes;
    disc.currentType = kBrakeDisc;
    storeTwoDBrakeDesign(disc, kBrakeDisc, changed, 68);
    EXPECT_EQ(disc.data[0].var[21], 6.0f);
    EXPECT_EQ(disc.data[0].var[22], 36.0f);
    EXPECT_EQ(disc.data[0].var[4], 12.0f);
    EXPECT_EQ(disc.data[0].var[16], 2.5f);
    // The second set keeps its old drum diameter, since a disc type's values go to the first set
    // alone.
    EXPECT_EQ(disc.data[1].var[4], brakes.data[1].var[4]);
    EXPECT_EQ(disc.torque, brakes.torque);  // not an S-cam: its results stay

    // No chamber chosen keeps the stored one (an 18 in^2 chamber stays 18).
    VeBrakes eighteen = brakes;
    eighteen.data[1].var[21] = 2;
    eighteen.data[1].var[22] = 18;
    TwoDBrakeDesign none = twoDBrakeDesignOf(eighteen, kBrakeSCam);
    // An ASSERT, because the rest of the case has meaning only if no item is selected.
    ASSERT_EQ(none.chamberItem, -1);
    storeTwoDBrakeDesign(eighteen, kBrakeSCam, none, 68);
    EXPECT_EQ(eighteen.data[1].var[21], 2.0f);
    EXPECT_EQ(eighteen.data[1].var[22], 18.0f);
}

TEST(TwoDBrakeRulesTest, AnSCamWheelTakesTheModelsResultsOfItsNewGeometry)
{
    VeBrakes brakes = baseBrakeRecord(kBrakeSCam);
    brakes.currentType = kBrakeSCam;
    // Clearing the results first means that the numbers below can come only from the store, even
    // though the geometry is written back unchanged.
    brakes.torque = brakes.brakeFactor = brakes.actuationFactor = 0;
    storeTwoDBrakeDesign(brakes, kBrakeSCam, twoDBrakeDesignOf(brakes, kBrakeSCam), 68);
    EXPECT_NEAR(brakes.torque, 1063.93, 1063.93e-4);
    EXPECT_NEAR(brakes.brakeFactor, 1.5762, 1.5762e-4);
    EXPECT_NEAR(brakes.actuationFactor, 135.0, 135.0e-4);

    // A larger drum: the torque ratio the model gives for it, not the old one.
    TwoDBrakeDesign larger = twoDBrakeDesignOf(brakes, kBrakeSCam);
    larger.drumDiameter = 12;
    VeBrakes expected = brakes;
    expected.data[1].var[4] = 12;
    // The expected torque is computed directly from a copy with the new diameter, with the
    // push-out taken from entry 3 of the same set. Both paths run the same calculation on the same
    // floats, so exact equality is fair.
    const BrakeModelResult model = evaluateBrake(expected, 68, expected.data[1].var[3]);
    storeTwoDBrakeDesign(brakes, kBrakeSCam, larger, 68);
    EXPECT_EQ(brakes.torque, model.torque);
    EXPECT_GT(brakes.torque, 1063.93f);

    // A zero S-cam radius: undefined, the earlier results stay.
    TwoDBrakeDesign broken = larger;
    broken.sCamRadius = 0;
    const float kept = brakes.torque;
    storeTwoDBrakeDesign(brakes, kBrakeSCam, broken, 68);
    EXPECT_EQ(brakes.torque, kept);
    // The geometry is written even if the result is undefined, so the record then holds the new
    // radius beside the earlier torque.
    EXPECT_EQ(brakes.data[1].var[25], 0.0f);
}

TEST(TwoDBrakeRulesTest, TheDesignerButtonAndTheCopies)
{
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ(twoDBrakeDesignerAllowed(type), type >= 4 && type <= 6) << type;

    struct Case {
        int axles;
        bool otherSide, otherAxles;
        int changed;  // wheels other than the dialog's own that take the record
    };
    // The count follows from the axles and options: with three axles and both options it is 3 x 2
    // - 1 = 5, and with the axles option alone it is one wheel for each other axle. A single axle
    // gives 0 for that option.
    const Case cases[] = {{1, false, false, 0}, {1, true, false, 1}, {1, false, true, 0}, {1, true, true, 1},
                          {2, true, false, 1},  {2, false, true, 1}, {2, true, true, 3},  {3, false, true, 2},
                          {3, true, true, 5}};
    for (const Case& c : cases) {
        VehicleNode vehicle;
        vehicle.info.NumAxles = c.axles;
        // Set to drum on purpose, while the record copied is a disc brake. The full dialog's rule
        // would turn this into 0, so the 1 expected at the end shows that this copy leaves it
        // alone.
        brakeSystemAssemblyType(vehicle.brakeSystem, 0) = 1;
        VeBrakes edited = baseBrakeRecord(kBrakeDisc);
        edited.currentType = kBrakeDisc;
        // A recognisable value that the check of wheel 1/1 further down can look for.
        edited.effectiveness = 0.5f;
        copyTwoDBrakes(vehicle, 0, 1, edited, c.otherSide, c.otherAxles);
        int changed = 0;
        // The dialog's own wheel, axle 0 side 1, is left out of the count. The remaining wheels
        // are compared byte by byte with the edited record, so a copy that missed a field would
        // not be counted.
        for (int axle = 0; axle < 3; ++axle)
            for (int side = 0; side < 2; ++side)
                if (!(axle == 0 && side == 1) &&
                    std::memcmp(&vehicle.wheels[axle][side].brake, &edited, sizeof edited) == 0)
                    ++changed;
        EXPECT_EQ(changed, c.changed) << c.axles << c.otherSide << c.otherAxles;
        // With the axles option alone the record has to land on the same side of the next axle.
        // The count by itself would not tell one side from the other.
        if (c.otherAxles && !c.otherSide && c.axles > 1)
            EXPECT_EQ(vehicle.wheels[1][1].brake.effectiveness, 0.5f);
        // The axles' assembly types are the full dialog's business.
        EXPECT_EQ(brakeSystemAssemblyType(vehicle.brakeSystem, 0), 1);
    }
}

}  // namespace twod
