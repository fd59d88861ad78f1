#include "editors/vehicle/VehicleInfoRules.h"
#include "editors/vehicle/VehicleWizardRules.h"
#include "foundation/AppServices.h"
#include "foundation/CaseFile.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/CgBasis.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/TempDir.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using S = WizardSymbol;

class VehicleWizardRulesTest : public ::testing::Test {
protected:
    // Lengths shown in inches, as the program keeps them: the values below are the program's.
    void SetUp() override
    {
        const std::string units = folder.path() + "/units.in";
        std::ofstream(units) << "UNIT_LENGTH\tin\n";
        ASSERT_TRUE(texts.table.loadUnitsFile(units));
        ASSERT_TRUE(texts.table.computeConversionFactors());
    }

    testsupport::ShippedLanguage texts;
    TempDir folder;

    std::vector<const ResourceNode*> entries(const WizardTable& table)
    {
        std::vector<const ResourceNode*> found;
        for (const WizardField& field : table.fields) {
            found.push_back(theResources()->findNode(field.key));
            EXPECT_NE(found.back(), nullptr) << field.key;
        }
        return found;
    }

    VehicleWizardRules rules(WizardKind kind, const VehWizardData& record)
    {
        const WizardTable& table = wizardTable(kind);
        return VehicleWizardRules(table, record, entries(table));
    }
};

// Types a value into a field and leaves it.
void type(VehicleWizardRules& wizard, S symbol, float value)
{
    wizard.set(symbol, value);
    wizard.leave(symbol);
}

float axleXOf(const VehicleNode& v, int axle)
{
    return (v.wheels[axle][0].location.loc[0] + v.wheels[axle][1].location.loc[0]) / 2;
}

VehWizardData sedan()
{
    VehWizardData d;
    d.totalWeight = 3300;
    d.wheelbase = 108;
    d.cgToFrontAxle = 40;
    d.cgToRearAxle = -68;
    d.frontShare = 68.0f / 108.0f;
    d.overallLength = 190;
    d.frontOverhang = 36;
    d.rearOverhang = -46;
    d.overallWidth = 70;
    d.frontTrack = 60;
    d.rearTrack = 60;
    return d;
}

}  // namespace

TEST(VehicleWizardKinds, OneAxleIsAlwaysTheTrailersAndTypesFiveAndSixAreTrailers)
{
    const struct {
        int32_t type, axles;
        WizardKind kind;
    } cases[] = {
        {0, 1, WizardKind::OneAxleTrailer},   {5, 1, WizardKind::OneAxleTrailer},
        {0, 2, WizardKind::TwoAxle},          {4, 3, WizardKind::ThreeAxle},
        {5, 2, WizardKind::TwoAxleTrailer},   {6, 2, WizardKind::TwoAxleTrailer},
        {6, 3, WizardKind::ThreeAxleTrailer}, {5, 3, WizardKind::ThreeAxleTrailer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wizardKindFor(c.type, c.axles), c.kind) << c.type << " " << c.axles;
}

TEST_F(VehicleWizardRulesTest, EveryKeyOfEveryWizardIsInTheLanguageFile)
{
    for (WizardKind kind : {WizardKind::TwoAxle, WizardKind::ThreeAxle, WizardKind::OneAxleTrailer,
                            WizardKind::TwoAxleTrailer, WizardKind::ThreeAxleTrailer})
        entries(wizardTable(kind));
    EXPECT_NE(theResources()->findNode("VehWizardTitle"), nullptr);
}

TEST_F(VehicleWizardRulesTest, TwoAxleCgDistributionAndLoadsFollowEachOther)
{
    VehicleWizardRules wizard = rules(WizardKind::TwoAxle, sedan());
    // The opening split from the CG distances: 68 / 108 of the weight on the front axle.
    EXPECT_FLOAT_EQ(wizard.value(S::Wf), 2077.8f);
    EXPECT_FLOAT_EQ(wizard.value(S::Wr), 1222.2f);

    type(wizard, S::A, 43);
    EXPECT_FLOAT_EQ(wizard.value(S::Bcg), -65);
    EXPECT_FLOAT_EQ(wizard.value(S::Wf), 1986.1f);
    EXPECT_FLOAT_EQ(wizard.value(S::Wr), 1313.9f);
    EXPECT_FLOAT_EQ(wizard.value(S::D), 0.6019f);
    EXPECT_EQ(wizard.text(S::D), "0.6019");

    type(wizard, S::D, 0.5f);
    EXPECT_FLOAT_EQ(wizard.value(S::A), 54);
    EXPECT_FLOAT_EQ(wizard.value(S::Bcg), -54);
    EXPECT_FLOAT_EQ(wizard.value(S::Wf), 1650);
    EXPECT_FLOAT_EQ(wizard.value(S::Wr), 1650);

    type(wizard, S::Wr, 1000);
    EXPECT_FLOAT_EQ(wizard.value(S::Wf), 2300);
    EXPECT_FLOAT_EQ(wizard.value(S::D), 0.697f);
    // From the share before its rounding, 23 / 33: -108 x 0.69697 = -75.2727.
    EXPECT_FLOAT_EQ(wizard.value(S::Bcg), -75.273f);
    EXPECT_FLOAT_EQ(wizard.value(S::A), 32.727f);
}

TEST_F(VehicleWizardRulesTest, LengthGoesToBothOverhangsAndAWheelbaseKeepsTheEnds)
{
    VehicleWizardRules wizard = rules(WizardKind::TwoAxle, sedan());
    type(wizard, S::L, 210);
    EXPECT_FLOAT_EQ(wizard.value(S::Of), 46);
    EXPECT_FLOAT_EQ(wizard.value(S::Or), -56);

    const float frontEnd = wizard.value(S::A) + wizard.value(S::Of);
    const float rearEnd = wizard.value(S::Bcg) + wizard.value(S::Or);
    const float share = wizard.value(S::D);
    type(wizard, S::WB, 118);
    EXPECT_NEAR(wizard.value(S::A) + wizard.value(S::Of), frontEnd, 0.011);
    EXPECT_NEAR(wizard.value(S::Bcg) + wizard.value(S::Or), rearEnd, 0.011);
    EXPECT_FLOAT_EQ(wizard.value(S::D), share);
    EXPECT_NEAR(wizard.value(S::A) - wizard.value(S::Bcg), 118, 0.011);

    // An overhang left gives the length back from the ends.
    type(wizard, S::Of, 50);
    EXPECT_NEAR(wizard.value(S::L), (wizard.value(S::A) + 50) - rearEnd, 0.011);
}

TEST_F(VehicleWizardRulesTest, ThreeAxleLoadsAndLengthWithTheTandem)
{
    VehWizardData d;
    d.totalWeight = 19000;
    d.cgToFrontAxle = 95;
    d.cgToSuspCentre = -135;
    d.wheelbase = 230;
    d.axleSpread = 52;
    d.frontOverhang = 30;
    d.rearOverhang = -60;
    VehicleWizardRules wizard = rules(WizardKind::ThreeAxle, d);
    EXPECT_FLOAT_EQ(wizard.value(S::Wf), 11152.2f);
    EXPECT_FLOAT_EQ(wizard.value(S::Wr), 7847.8f);
    type(wizard, S::Or, -60);
    // Front end 125, rear end -135 - 26 - 60.
    EXPECT_FLOAT_EQ(wizard.value(S::L), 346);
    // The tandem spacing recomputes nothing.
    type(wizard, S::S, 60);
    EXPECT_FLOAT_EQ(wizard.value(S::L), 346);
}

TEST_F(VehicleWizardRulesTest, TrailerLoadsByMomentsAboutTheAxleOrSuspension)
{
    VehWizardData one;
    one.totalWeight = 2000;
    one.cgToFrontAxle = -10;
    one.frontConnOffset = 100;
    one.frontOverhang = 110;
    one.rearOverhang = -40;
    VehicleWizardRules trailer = rules(WizardKind::OneAxleTrailer, one);
    EXPECT_FLOAT_EQ(trailer.value(S::Wc), 200);
    EXPECT_FLOAT_EQ(trailer.value(S::Wa), 1800);
    type(trailer, S::Wc, 2000);
    EXPECT_FLOAT_EQ(trailer.value(S::X), -100);
    EXPECT_FLOAT_EQ(trailer.value(S::Wa), 0);
    type(trailer, S::Wa, 2000);
    EXPECT_FLOAT_EQ(trailer.value(S::Wc), 0);
    EXPECT_FLOAT_EQ(trailer.value(S::X), 0);
    type(trailer, S::Of, 120);
    EXPECT_FLOAT_EQ(trailer.value(S::L), 160);

    VehWizardData two;
    two.totalWeight = 14500;
    two.cgToSuspCentre = -196.5f;
    two.frontConnOffset = 426.5f;
    two.axleSpread = 48;
    two.frontOverhang = 450;
    two.rearOverhang = -40;
    VehicleWizardRules semi = rules(WizardKind::TwoAxleTrailer, two);
    EXPECT_FLOAT_EQ(semi.value(S::Wc), 6680.5f);
    EXPECT_FLOAT_EQ(semi.value(S::Ws), 7819.5f);
    type(semi, S::Ws, 14500);
    EXPECT_FLOAT_EQ(semi.value(S::Wc), 0);
    EXPECT_FLOAT_EQ(semi.value(S::X), 0);
    // A wider spacing moves both ends out by half the change each; the length follows the ends.
    type(semi, S::S, 60);
    EXPECT_FLOAT_EQ(semi.value(S::Of), 444);
    EXPECT_FLOAT_EQ(semi.value(S::Or), -34);
    type(semi, S::Or, -34);
    EXPECT_FLOAT_EQ(semi.value(S::L), 444 + 34 + 60);

    VehWizardData three = two;
    three.axleSpacing = 50;
    VehicleWizardRules triple = rules(WizardKind::ThreeAxleTrailer, three);
    type(triple, S::S, 55);
    EXPECT_FLOAT_EQ(triple.value(S::Of), 445);
    EXPECT_FLOAT_EQ(triple.value(S::Or), -35);
    type(triple, S::Of, 445);
    EXPECT_FLOAT_EQ(triple.value(S::L), 445 + 35 + 110);
}

TEST_F(VehicleWizardRulesTest, AZeroDivisorKeepsTheDependentFieldsFinite)
{
    VehicleWizardRules wizard = rules(WizardKind::TwoAxle, sedan());
    const WizardValues before = wizard.values();
    type(wizard, S::W, 0);
    type(wizard, S::Wf, 100);  // Wf / W
    for (float value : wizard.values().v)
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_FLOAT_EQ(wizard.value(S::D), before[S::D]);

    VehicleWizardRules same = rules(WizardKind::TwoAxle, sedan());
    type(same, S::WB, 0);
    type(same, S::Bcg, same.value(S::A));  // a = b
    for (float value : same.values().v)
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(same.firstNonFinite(), -1);
    same.set(S::L, NAN);
    EXPECT_EQ(same.firstNonFinite(), static_cast<int>(S::L));

    VehWizardData trailer;
    trailer.totalWeight = 2000;
    trailer.cgToFrontAxle = -10;
    VehicleWizardRules noConnection = rules(WizardKind::OneAxleTrailer, trailer);  // dF 0 at opening
    for (float value : noConnection.values().v)
        EXPECT_TRUE(std::isfinite(value));
}

TEST_F(VehicleWizardRulesTest, OkWritesAndClearsTheWizardsFields)
{
    VehWizardData d = sedan();
    d.suspensionLoad = 123;
    d.cgToSuspCentre = -50;
    d.axleSpacing = 7;
    d.axleSpread = 9;
    d.rearConnOffset = -30;
    d.frontConnOffset = 100;
    std::snprintf(d.vehicleName, sizeof d.vehicleName, "Trailer");

    VehWizardData one = rules(WizardKind::OneAxleTrailer, d).accepted();
    EXPECT_EQ(one.suspensionLoad, 123);  // left as it came
    EXPECT_EQ(one.wheelbase, 0);
    EXPECT_EQ(one.rearConnOffset, 0);
    EXPECT_EQ(one.axleSpread, 0);
    EXPECT_EQ(one.axleSpacing, 0);
    EXPECT_EQ(one.cgToSuspCentre, -50);
    EXPECT_FLOAT_EQ(one.cgToFrontAxle, 40);
    EXPECT_STREQ(one.vehicleName, "Trailer");

    VehWizardData two = rules(WizardKind::TwoAxleTrailer, d).accepted();
    EXPECT_EQ(two.cgToFrontAxle, 0);
    EXPECT_EQ(two.axleSpacing, 0);
    EXPECT_EQ(two.axleSpread, 9);
    EXPECT_FLOAT_EQ(two.suspensionLoad, 1650);  // derived at opening: x -50, dF 100
    VehWizardData three = rules(WizardKind::ThreeAxleTrailer, d).accepted();
    EXPECT_EQ(three.axleSpread, 0);
    EXPECT_EQ(three.axleSpacing, 7);

    VehicleWizardRules car = rules(WizardKind::TwoAxle, d);
    type(car, S::A, 43);
    const VehWizardData written = car.accepted();
    EXPECT_FLOAT_EQ(written.cgToRearAxle, -65);
    EXPECT_FLOAT_EQ(written.frontAxleLoad, 1986.1f);
    EXPECT_EQ(written.axleSpread, 9);
}

// --- Fill and rebuild ---------------------------------------------------------------------------

namespace {

struct Layout {
    const char* name;
    int32_t type, axles;
    float axleX[3];
    float track[3];
    float front, rear, width, frontPoint, rearPoint;
};

// Vehicles laid out as the wizards lay them out: symmetric tracks and sides, one track per
// tandem, a three-axle trailer's middle axle midway.
const Layout kLayouts[] = {
    {"car", 0, 2, {40, -68, 0}, {60, 58, 0}, 76, -114, 70, 76, -114},
    {"truck", 4, 3, {95, -109, -161}, {80, 72, 72}, 125, -221, 96, 125, -221},
    {"utility trailer", 5, 1, {-10, 0, 0}, {60, 0, 0}, 100, -50, 66, 90, -77},
    {"semitrailer", 5, 2, {-172.5f, -220.5f, 0}, {72, 72, 0}, 230, -260, 102, 230, -250},
    {"three-axle trailer", 5, 3, {-150, -200, -250}, {72, 72, 72}, 220, -290, 102, 226, -280},
    {"dolly", 6, 1, {0, 0, 0}, {70, 0, 0}, 80, -20, 90, 75, -15},
};

std::unique_ptr<VehicleNode> laidOut(const Layout& layout)
{
    auto made = std::make_unique<VehicleNode>(false);
    VehicleNode& vehicle = *made;
    vehicle.info.description.Type = layout.type;
    vehicle.info.NumAxles = layout.axles;
    for (int i = 0; i < layout.axles; ++i) {
        vehicle.wheels[i][0].location.loc[0] = vehicle.wheels[i][1].location.loc[0] = layout.axleX[i];
        vehicle.wheels[i][0].location.loc[1] = layout.track[i] / 2;
        vehicle.wheels[i][1].location.loc[1] = -layout.track[i] / 2;
    }
    vehicle.cgToFront.length = layout.front;
    vehicle.cgToRear.length = layout.rear;
    vehicle.cgToRightSide.distance = layout.width / 2;
    vehicle.cgToLeftSide.distance = -layout.width / 2;
    vehicle.connection.frontPoint[0] = layout.frontPoint;
    vehicle.connection.rearPoint[0] = layout.rearPoint;
    vehicle.inertialData.mass = 40;
    vehicle.inertialData.weight = 1234;  // not g x mass on purpose
    return made;
}

}  // namespace

TEST_F(VehicleWizardRulesTest, FillThenRebuildWithoutEditsReproducesEveryLayout)
{
    constexpr float g = 386.088f;
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        const auto made = laidOut(layout);
        const auto original = laidOut(layout);
        VehicleNode& vehicle = *made;
        const VehicleNode& before = *original;
        const VehWizardData filled = wizardFill(vehicle, layout.axles, "Laid out", g);
        EXPECT_EQ(filled.numAxles, layout.axles);
        EXPECT_STREQ(filled.vehicleName, "Laid out");
        // The wizard shown and confirmed without an edit.
        VehicleWizardRules wizard = rules(wizardKindFor(layout.type, layout.axles), filled);
        wizardRebuild(vehicle, wizard.accepted(), g);

        EXPECT_NEAR(vehicle.inertialData.mass, 40, 0.01);
        EXPECT_FLOAT_EQ(vehicle.inertialData.weight, g * vehicle.inertialData.mass);
        for (int i = 0; i < layout.axles; ++i)
            for (int side = 0; side < 2; ++side) {
                EXPECT_NEAR(vehicle.wheels[i][side].location.loc[0], before.wheels[i][side].location.loc[0], 0.02)
                    << "axle " << i;
                EXPECT_NEAR(vehicle.wheels[i][side].location.loc[1], before.wheels[i][side].location.loc[1], 0.02)
                    << "axle " << i;
            }
        EXPECT_NEAR(vehicle.cgToFront.length, layout.front, 0.02);
        EXPECT_NEAR(vehicle.cgToRear.length, layout.rear, 0.02);
        EXPECT_NEAR(vehicle.cgToRightSide.distance, layout.width / 2, 0.01);
        EXPECT_NEAR(vehicle.cgToLeftSide.distance, -layout.width / 2, 0.01);
        EXPECT_NEAR(vehicle.connection.frontPoint[0], layout.frontPoint, 0.02);
        // A one-axle vehicle's rear point is neither placed nor shifted.
        if (layout.axles == 1)
            EXPECT_EQ(vehicle.connection.rearPoint[0], layout.rearPoint);
        else
            EXPECT_NEAR(vehicle.connection.rearPoint[0], layout.rearPoint, 0.02);
        // z and the other values stay; so do the inertias of an unchanged layout, to the byte.
        EXPECT_EQ(vehicle.connection.frontPoint[2], before.connection.frontPoint[2]);
        EXPECT_EQ(vehicle.cgToFront.overhang, before.cgToFront.overhang);
        EXPECT_EQ(std::memcmp(vehicle.inertialData.inertia, before.inertialData.inertia,
                              sizeof vehicle.inertialData.inertia),
                  0);
    }
}

namespace {

// A record with every length times f and the weight times w.
VehWizardData scaledRecord(VehWizardData d, float f, float w)
{
    d.totalWeight *= w;
    d.suspensionLoad *= w;
    d.frontAxleLoad *= w;
    d.rearAxleLoad *= w;
    for (float* length : {&d.overallLength, &d.overallWidth, &d.wheelbase, &d.frontOverhang, &d.rearOverhang,
                          &d.cgToFrontAxle, &d.cgToRearAxle, &d.frontConnOffset, &d.rearConnOffset, &d.frontTrack,
                          &d.rearTrack, &d.axleSpread, &d.axleSpacing, &d.cgToSuspCentre})
        *length *= f;
    return d;
}

}  // namespace

// The wizards' inertias follow the laid-out weight and dimensions: each moment grows with the mass
// and the square of the dimensions it turns about. A vehicle on a front axle and a rear axle group
// (two- and three-axle wizards): pitch and yaw with the product a b of the distances from the
// centre of gravity to the front axle and to the rear axle group (the dynamic index of NHTSA's
// measured vehicles), roll with the square of the mean track. A trailer (the three trailer
// wizards): each moment as its body's box, m (L^2 + B^2) / 12 for yaw, of the new length and
// width and its own height. Each wizard at a larger and a smaller size.
TEST_F(VehicleWizardRulesTest, TheInertiasGrowWithTheMassAndTheSquareOfTheLaidOutDimensions)
{
    constexpr float g = 386.088f;
    const struct {
        size_t layout;
        float lengthFactor, weightFactor;
    } cases[] = {{0, 1.25f, 2.0f}, {0, 0.8f, 0.6f}, {1, 1.2f, 1.5f}, {1, 0.9f, 0.7f}, {2, 1.3f, 1.8f},
                 {2, 0.75f, 0.5f}, {3, 1.1f, 1.4f}, {3, 0.85f, 0.8f}, {4, 1.15f, 1.6f}, {4, 0.9f, 0.5f}};
    std::set<WizardKind> kinds;
    for (const auto& c : cases) {
        const Layout& layout = kLayouts[c.layout];
        SCOPED_TRACE(std::string(layout.name) + " x" + std::to_string(c.lengthFactor));
        const auto made = laidOut(layout);
        VehicleNode& vehicle = *made;
        vehicle.cgToTop.overallHeight = 150;
        const float inertia[3] = {20000, 90000, 95000};
        std::memcpy(vehicle.inertialData.inertia, inertia, sizeof inertia);
        const WizardKind kind = wizardKindFor(layout.type, layout.axles);
        kinds.insert(kind);
        const VehWizardData filled = wizardFill(vehicle, layout.axles, "Sized", g);
        const VehWizardData sized = scaledRecord(filled, c.lengthFactor, c.weightFactor);
        const float mass = vehicle.inertialData.mass;
        wizardRebuild(vehicle, sized, g);
        ASSERT_NEAR(vehicle.inertialData.mass, mass * c.weightFactor, 1e-3 * mass);
        double expected[3] = {};
        const double m = c.weightFactor;
        if (kind == WizardKind::TwoAxle || kind == WizardKind::ThreeAxle) {
            const double f2 = double(c.lengthFactor) * c.lengthFactor;
            expected[0] = expected[1] = expected[2] = m * f2;
        } else {
            const double L = layout.front - layout.rear, B = layout.width, H = 150;
            const double L2 = L * c.lengthFactor, B2 = B * c.lengthFactor;
            expected[0] = m * (B2 * B2 + H * H) / (B * B + H * H);
            expected[1] = m * (L2 * L2 + H * H) / (L * L + H * H);
            expected[2] = m * (L2 * L2 + B2 * B2) / (L * L + B * B);
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(vehicle.inertialData.inertia[k] / inertia[k], expected[k], 1e-3 * expected[k]) << "axis " << k;
    }
    EXPECT_EQ(kinds.size(), 5u);
}

// A tow vehicle's connection points follow its ends (the rear one a fifth wheel's place over the
// rear axles), on its centre line; a trailer's follow its wizard's fields.
TEST_F(VehicleWizardRulesTest, ConnectionPointsFollowTheEndsOfTheLaidOutVehicle)
{
    constexpr float g = 386.088f;
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        for (const int32_t rearType : {0, 5, 6}) {
            const auto made = laidOut(layout);
            VehicleNode& vehicle = *made;
            vehicle.connection.rearType = rearType;
            vehicle.connection.frontPoint[1] = vehicle.connection.rearPoint[1] = 150;  // off the centre line
            VehWizardData d = wizardFill(vehicle, layout.axles, "Ends", g);
            const float fifthWheelOffset = d.rearConnOffset;
            d.frontOverhang += 10;
            d.rearOverhang -= 20;
            wizardRebuild(vehicle, d, g);
            const bool trailer = layout.type == 5 || layout.type == 6;
            if (layout.axles >= 2 && !trailer) {
                EXPECT_FLOAT_EQ(vehicle.connection.frontPoint[0], vehicle.cgToFront.length);
                if (rearType == 6) {
                    const float middle = (axleXOf(vehicle, 1) + axleXOf(vehicle, layout.axles - 1)) / 2;
                    EXPECT_NEAR(vehicle.connection.rearPoint[0], middle + fifthWheelOffset, 0.01);
                } else {
                    EXPECT_FLOAT_EQ(vehicle.connection.rearPoint[0], vehicle.cgToRear.length);
                }
            } else {
                // The front point where the wizard's distance from the axles puts it.
                EXPECT_NEAR(vehicle.connection.frontPoint[0], layout.frontPoint, 0.02);
            }
            EXPECT_EQ(vehicle.connection.frontPoint[1], 0.0f);
            if (layout.axles >= 2)
                EXPECT_EQ(vehicle.connection.rearPoint[1], 0.0f);
        }
    }
}

// A body geometry fits the layout it was drawn for (a template's body its template): confirmed
// as it was, the vehicle keeps it and its lights; laid out anew (its length, its width, an axle,
// the number of axles), it is drawn with its generic body, without those lights, and the events'
// light tables hear of it. A vehicle without a body geometry keeps its lights as they are.
TEST_F(VehicleWizardRulesTest, ABodyGeometryStaysOnlyWithTheLayoutItWasDrawnFor)
{
    constexpr float g = 386.088f;
    const struct {
        const char* what;
        void (*edit)(VehWizardData&);
        int32_t axles;   // the number of axles the wizard lays out (0: the vehicle's own)
        bool kept;
    } cases[] = {
        {"confirmed as it was", [](VehWizardData&) {}, 0, true},
        {"a longer front overhang", [](VehWizardData& d) { d.frontOverhang += 10; }, 0, false},
        {"a wider body", [](VehWizardData& d) { d.overallWidth += 4; }, 0, false},
        {"a wider track", [](VehWizardData& d) { d.frontTrack += 2; d.rearTrack += 2; }, 0, false},
        {"a longer wheelbase", [](VehWizardData& d) { d.cgToRearAxle -= 12; }, 0, false},
        {"a third axle", [](VehWizardData&) {}, 3, false},
    };
    for (const char* geometry : {"generic-sedan.q3d", "NONE"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(geometry) + ", " + c.what);
            const auto made = laidOut(kLayouts[0]);
            VehicleNode& vehicle = *made;
            std::snprintf(vehicle.info.description.ImageFilename, sizeof vehicle.info.description.ImageFilename, "%s",
                          geometry);
            for (const char* node : {"QEL_LIGHT_HEADLIGHT_LO_LEFT", "QEL_LIGHT_TAILLIGHT_RIGHT"}) {
                VeLight light;
                std::snprintf(light.nodeName, sizeof light.nodeName, "%s", node);
                vehicle.lights.add(light);
            }
            vehicle.lights.current = 1;
            const int32_t stamp = vehicle.lights.changeStamp;
            VehWizardData d = wizardFill(vehicle, c.axles ? c.axles : kLayouts[0].axles, "Laid out", g);
            if (c.axles == 3) {
                d.axleSpread = 40;
                d.cgToSuspCentre = d.cgToRearAxle;
            }
            c.edit(d);
            wizardRebuild(vehicle, d, g);
            const bool kept = c.kept || std::string(geometry) == "NONE";
            EXPECT_STREQ(vehicle.info.description.ImageFilename, kept ? geometry : "NONE");
            EXPECT_EQ(vehicle.lights.count(), kept ? 2 : 0);
            EXPECT_EQ(vehicle.lights.current, kept ? 1 : 0);
            EXPECT_EQ(vehicle.lights.changeStamp, kept ? stamp : stamp + 1);
        }
    }
}

TEST_F(VehicleWizardRulesTest, RebuildPlacesAxlesAboutTheNewSprungCentreOfGravity)
{
    constexpr float g = 386.088f;
    const auto made = laidOut(kLayouts[0]);
    VehicleNode& vehicle = *made;
    vehicle.info.NumAxles = 3;  // a cancelled wizard would leave this; the rebuild sets n
    VehWizardData d = sedan();
    d.numAxles = 2;
    d.totalWeight = 3860.88f;  // 10 mass units
    d.overallWidth = 80;
    d.frontTrack = 64;
    d.rearTrack = 62;
    d.frontConnOffset = 50;
    d.rearConnOffset = -52;
    wizardRebuild(vehicle, d, g);
    EXPECT_EQ(vehicle.info.NumAxles, 2);
    EXPECT_FLOAT_EQ(vehicle.inertialData.mass, 10);
    // The sprung-mass CG lies R from the whole vehicle's; everything is shifted by -R.
    float positions[4] = {40, 40, -68, -68};
    int32_t status = 0;
    const float R = convertVehicleCGBasis(vehicle, 0, 0, positions, status, g);
    EXPECT_EQ(status, kCgBasisOk);
    EXPECT_NE(R, 0);
    EXPECT_FLOAT_EQ(vehicle.wheels[0][0].location.loc[0], 40 - R);
    EXPECT_FLOAT_EQ(vehicle.wheels[1][1].location.loc[0], -68 - R);
    EXPECT_FLOAT_EQ(vehicle.wheels[0][0].location.loc[1], 32);
    EXPECT_FLOAT_EQ(vehicle.wheels[1][1].location.loc[1], -31);
    EXPECT_FLOAT_EQ(vehicle.cgToFront.length, 76 - R);
    EXPECT_FLOAT_EQ(vehicle.cgToRear.length, -114 - R);
    // A tow vehicle's points at its ends, whatever offsets the record held.
    EXPECT_FLOAT_EQ(vehicle.connection.frontPoint[0], 76 - R);
    EXPECT_FLOAT_EQ(vehicle.connection.rearPoint[0], -114 - R);
    EXPECT_FLOAT_EQ(vehicle.cgToRightSide.distance, 40);
}

TEST_F(VehicleWizardRulesTest, FillWithAZeroWheelbaseGivesNoShare)
{
    const auto made = laidOut(kLayouts[0]);
    VehicleNode& vehicle = *made;
    vehicle.wheels[1][0].location.loc[0] = vehicle.wheels[1][1].location.loc[0] = 40;
    const VehWizardData d = wizardFill(vehicle, 2, "Zero", 386.088f);
    EXPECT_EQ(d.wheelbase, 0);
    EXPECT_EQ(d.frontShare, 0);
    EXPECT_TRUE(std::isfinite(d.frontAxleLoad));
    EXPECT_EQ(vehicle.info.NumAxles, 2);
    // Filled as one axle, the vehicle keeps its own count.
    wizardFill(vehicle, 1, "One", 386.088f);
    EXPECT_EQ(vehicle.info.NumAxles, 2);
}

// Every wizard starts from a shipped template: a generic make, model and year whose layout the
// Wizard button accepts; the fill and rebuild of each keeps its layout.
TEST_F(VehicleWizardRulesTest, EachWizardIsReachedFromAShippedTemplate)
{
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    ScopedGravity gravity;
    CaseFile database(true);
    ASSERT_TRUE(database.load(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/generic.DB", true));
    auto* vehicles = database.sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_NE(vehicles, nullptr);
    std::set<WizardKind> reached;
    for (int i = 0; i < vehicles->count(); ++i) {
        VehicleNode& v = *vehicles->vehicleAt(i);
        const VeDescription& d = v.info.description;
        if (std::string(d.Model) != "Generic Template")
            continue;
        SCOPED_TRACE(d.Style);
        EXPECT_TRUE(wizardRuleHolds(d.Type, v.info.NumAxles, v.info.NumAxles, d.Make, d.Model, d.Year, false));
        const WizardKind kind = wizardKindFor(d.Type, v.info.NumAxles);
        reached.insert(kind);
        const float g = 386.4f;
        const float frontBefore = v.cgToFront.length, rearBefore = v.cgToRear.length;
        const float firstAxle = axleXOf(v, 0), lastAxle = axleXOf(v, v.info.NumAxles - 1);
        VehicleWizardRules wizard = rules(kind, wizardFill(v, v.info.NumAxles, "Template", g));
        wizardRebuild(v, wizard.accepted(), g);
        EXPECT_NEAR(v.cgToFront.length, frontBefore, 0.05);
        EXPECT_NEAR(v.cgToRear.length, rearBefore, 0.05);
        EXPECT_NEAR(axleXOf(v, 0), firstAxle, 0.05);
        EXPECT_NEAR(axleXOf(v, v.info.NumAxles - 1), lastAxle, 0.05);
    }
    EXPECT_EQ(reached.size(), 5u);
}

// The shipped car template laid out as a 6600 lb car on a 150 in wheelbase: its yaw inertia is
// that of a car of that mass and wheelbase, its squared yaw radius of gyration over the product of
// the distances from its centre of gravity to the axles near the mean 1.091 of the cars NHTSA
// measured (Heydinger et al. (1999), SAE 1999-01-1336, as fitted by Tse (2020); this test allows
// 15 %), where a kept template inertia would give 0.28.
TEST_F(VehicleWizardRulesTest, ALaidOutCarsYawInertiaIsThatOfMeasuredCarsOfItsSize)
{
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    ScopedGravity gravity;
    CaseFile database(true);
    ASSERT_TRUE(database.load(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/generic.DB", true));
    auto* vehicles = database.sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_NE(vehicles, nullptr);
    VehicleNode* car = nullptr;
    for (int i = 0; i < vehicles->count(); ++i)
        if (std::string(vehicles->vehicleAt(i)->info.description.Style) == "2-Axle Car")
            car = vehicles->vehicleAt(i);
    ASSERT_NE(car, nullptr);
    const float g = 386.4f;
    VehicleWizardRules wizard = rules(WizardKind::TwoAxle, wizardFill(*car, 2, "Large car", g));
    type(wizard, S::W, 6600);
    type(wizard, S::WB, 150);
    const VehWizardData d = wizard.accepted();
    ASSERT_NEAR(d.wheelbase, 150, 0.01);
    wizardRebuild(*car, d, g);
    const double a = axleXOf(*car, 0), b = -axleXOf(*car, 1);
    ASSERT_NEAR(a + b, 150, 0.1);
    const double index = car->inertialData.inertia[2] / car->inertialData.mass / (a * b);
    EXPECT_NEAR(index, 1.091, 0.15 * 1.091);
    const double pitchIndex = car->inertialData.inertia[1] / car->inertialData.mass / (a * b);
    EXPECT_NEAR(pitchIndex, 1.042, 0.15 * 1.042);
}
