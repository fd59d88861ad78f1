// The damage data dialog's rules without a window: a new code, "None", the analysed record after
// Apply, the control states and the top view's geometry.
#include "calc/records/PositionRecords.h"
#include "damage/DamageDataDiagram.h"
#include "damage/DamageProfileEditor.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoSeparator.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace damageprofile {

namespace {

CdcVehicleData editorCar()
{
    CdcVehicleData car;
    car.cgToFront = 100;
    car.cgToRear = -90;
    car.cgToRight = 33;
    car.cgToLeft = -33;
    car.halfWidth = 33;
    car.mass = 7.7702f;
    car.yawInertia = 20000;
    return car;
}

// Front, right, back, left: the front as in the hand-worked cases, the others told apart.
VehicleStiffness editorStiffness()
{
    return {SideStiffness {335, 56.7f}, SideStiffness {100, 20}, SideStiffness {200, 30}, SideStiffness {90, 21}};
}

std::string editorRecordBytes(const VehicleDamageData& d)
{
    return std::string(reinterpret_cast<const char*>(&d), sizeof d);
}

}  // namespace

TEST(DamageProfileEditor, NewCodeTakesTheSideStiffnessThreeZonesAndTheDeltaVAsEbs)
{
    VehicleDamageData record;
    DamageProfileEditor editor(record, editorCar(), editorStiffness(), "None");
    int asked = 0;
    EXPECT_EQ(editor.applyCode("12FDEW3", [&] { return ++asked, true; }), CodeOutcome::Applied);
    EXPECT_EQ(asked, 0);  // the record had no code: nothing to replace
    EXPECT_STREQ(record.CDC, "12FDEW3");
    EXPECT_EQ(editor.damagedSide(), DamagedSide::Front);
    EXPECT_EQ(record.validCDC, 1);
    EXPECT_EQ(record.cdcEntered, 1);
    EXPECT_EQ(record.basis, 1);
    EXPECT_EQ(record.numZones, 3);
    EXPECT_EQ(record.PDOF[0], 0.0f);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(record.stiffA[i], 335.0f);
        EXPECT_EQ(record.stiffB[i], 56.7f);
    }
    EXPECT_NEAR(record.width, 66, 1e-4);
    EXPECT_NEAR(record.crushDepths[3], 31.25, 1e-5);
    EXPECT_NEAR(record.energy, 2583500, 3);
    EXPECT_NEAR(record.deltaVTot, 815.46, 0.01);
    EXPECT_EQ(record.ebs, record.deltaVTot);
    EXPECT_EQ(record.useImpulse, 1);

    // A code on the right: the right side's stiffness and the 3 o'clock direction.
    EXPECT_EQ(editor.applyCode("03rdew2", [&] { return ++asked, true; }), CodeOutcome::Applied);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editor.damagedSide(), DamagedSide::Right);
    EXPECT_EQ(record.stiffA[8], 100.0f);
    EXPECT_EQ(record.stiffB[0], 20.0f);
    EXPECT_NEAR(record.PDOF[0], 3.14159265 / 2, 1e-6);
}

TEST(DamageProfileEditor, ReplacingAskedNoneClearsUnreadableKept)
{
    VehicleDamageData record;
    DamageProfileEditor editor(record, editorCar(), editorStiffness(), "None");
    ASSERT_EQ(editor.applyCode("12FDEW3", nullptr), CodeOutcome::Applied);
    const std::string applied = editorRecordBytes(record);

    int asked = 0;
    EXPECT_EQ(editor.applyCode("06BDEW2", [&] { return ++asked, false; }), CodeOutcome::KeptOld);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(editorRecordBytes(record), applied);

    // An extent zone or a clock direction outside its range: refused, the record unchanged.
    for (const char* bad : {"12FDEW0", "00FDEW3", "13FDEW3", "XXFDEW3", "1FDEW3"}) {
        EXPECT_EQ(editor.applyCode(bad, [] { return true; }), CodeOutcome::Unreadable) << bad;
        EXPECT_EQ(editorRecordBytes(record), applied) << bad;
    }

    // "none" in any case, or nothing, clears without a question.
    for (const char* none : {"none", "NONE", ""}) {
        VehicleDamageData copy = record;
        DamageProfileEditor other(copy, editorCar(), editorStiffness(), "None");
        asked = 0;
        EXPECT_EQ(other.applyCode(none, [&] { return ++asked, true; }), CodeOutcome::Cleared) << none;
        EXPECT_EQ(asked, 0) << none;
        EXPECT_STREQ(copy.CDC, "None");
        EXPECT_EQ(copy.validCDC, 0);
        EXPECT_EQ(copy.cdcEntered, 0);
        EXPECT_EQ(other.damagedSide(), DamagedSide::None);
    }

    // A side without B stiffness cannot be analysed: the record stays.
    VehicleStiffness soft = editorStiffness();
    soft[2].b = 0;
    DamageProfileEditor noRear(record, editorCar(), soft, "None");
    EXPECT_EQ(noRear.applyCode("06BDEW2", [] { return true; }), CodeOutcome::NotAnalysable);
    EXPECT_EQ(editorRecordBytes(record), applied);
}

TEST(DamageProfileEditor, AfterApplyTypedValuesStayAndTheImpulseCentreFollows)
{
    VehicleDamageData record;
    DamageProfileEditor editor(record, editorCar(), editorStiffness(), "None");
    ASSERT_EQ(editor.applyCode("12FDEW3", nullptr), CodeOutcome::Applied);
    // The analyst types a narrower profile of 10 in and applies it.
    editor.keepTypedValues();
    record.width = 60;
    for (int i = 0; i < 4; ++i)
        record.crushDepths[i] = 10;
    ASSERT_EQ(editor.computeAndShow(), 0);
    EXPECT_EQ(record.width, 60.0f);
    EXPECT_EQ(record.crushDepths[0], 10.0f);
    EXPECT_NEAR(record.energy, 430478, 1);
    EXPECT_NEAR(record.impulseCenter[0], 95, 1e-4);  // derived again
    EXPECT_NE(record.ebs, record.deltaVTot);           // the EBS stays what it was

    // Opening again keeps the typed depths: they are never derived from the code at opening.
    record.useDepth = 1;
    DamageProfileEditor reopened(record, editorCar(), editorStiffness(), "None");
    EXPECT_TRUE(reopened.open());
    EXPECT_EQ(record.useDepth, 0);
    EXPECT_EQ(record.crushDepths[0], 10.0f);

    EXPECT_TRUE(editor.setBasis(0));
    EXPECT_FALSE(editor.setBasis(2));
    EXPECT_EQ(record.basis, 0);
}

// Apply and OK analyse the typed values: depths (and a force direction) typed after 12FDEW3 on
// the front (A 335, B 56.7, three zones of 22 in), worked by hand: per zone
// 22 * (B (Ci² + Ci Ci+1 + Ci+1²) / 6 + A (Ci + Ci+1) / 2 + A² / 2B), times 1 + tan²α; the
// force (B (Ci + Ci+1) / 2 + A) * 22 over |cos α|; the impulse centre the force centroid's depth
// behind the front; the delta-V sqrt(2 γ E / m), γ = k² / (k² + h²).
TEST(DamageProfileEditor, TypedValuesAreAnalysedAsApplyAndOkStoreThem)
{
    struct Case {
        float depths[4];
        float pdofDegrees;
        double energy, force, impulseX, deltaV, deltaVLat;
    };
    const Case cases[] = {
        // Even crush of 10: the centroid 5 in behind the front, no moment arm.
        {{10, 10, 10, 10}, 0, 473526.14, 59532.0, 95.0, 349.116, 0},
        // 12 in the middle stations: the centroid 5.2012 in deep.
        {{0, 12, 12, 0}, 0, 391884.14, 52047.6, 94.7988, 317.597, 0},
        // The even crush under a force 30 degrees off the front: energy times 4/3, force over
        // cos 30, arm -47.5 in (k² = 2573.94): gamma 0.53289.
        {{10, 10, 10, 10}, 30, 631368.18, 68741.63, 95.0, 294.277, -147.138},
    };
    for (const Case& c : cases) {
        VehicleDamageData record;
        DamageProfileEditor editor(record, editorCar(), editorStiffness(), "None");
        ASSERT_EQ(editor.applyCode("12FDEW3", nullptr), CodeOutcome::Applied);
        // What the dialog reads from its boxes and table.
        std::copy(std::begin(c.depths), std::end(c.depths), record.crushDepths);
        record.PDOF[0] = float(c.pdofDegrees * 3.14159265358979 / 180);
        ASSERT_EQ(editor.analyseTypedValues(), 0) << c.depths[1];
        EXPECT_EQ(record.useDepth, 0);
        EXPECT_EQ(record.usePdof, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(record.crushDepths[i], c.depths[i]) << "kept as typed";
        EXPECT_NEAR(record.energy, c.energy, 1.0) << c.depths[1] << " " << c.pdofDegrees;
        EXPECT_NEAR(record.force, c.force, 0.05) << c.depths[1] << " " << c.pdofDegrees;
        EXPECT_NEAR(record.impulseCenter[0], c.impulseX, 1e-3) << c.depths[1];
        EXPECT_NEAR(record.deltaVTot, c.deltaV, 0.005) << c.depths[1] << " " << c.pdofDegrees;
        EXPECT_NEAR(record.deltaVLat, c.deltaVLat, 0.005) << c.depths[1] << " " << c.pdofDegrees;
    }
}

TEST(DamageProfileEditor, ControlStates)
{
    struct Case {
        bool valid;
        int basis;
        bool newton;
        const char* expected;  // pdof impulse newton ebs table zones width offset stiffness radios results
    };
    const Case cases[] = {
        {false, 1, false, "00000000000"},
        {false, 0, true, "00000000000"},
        {true, 1, false, "11101111111"},
        {true, 1, true, "01101111111"},
        {true, 0, false, "01110000011"},
        {true, 0, true, "01110000011"},
    };
    for (const Case& c : cases) {
        const ControlStates s = controlStates(c.valid, c.basis, c.newton);
        const bool got[] = {s.pdof,  s.impulseCentre, s.newtonsLaw, s.ebs,         s.table,  s.zones,
                            s.width, s.offset,        s.stiffness,  s.basisRadios, s.results};
        std::string text;
        for (bool b : got)
            text += b ? '1' : '0';
        EXPECT_EQ(text, c.expected) << c.valid << c.basis << c.newton;
    }
}

TEST(DamageProfileEditor, TopViewGeometry)
{
    const CdcVehicleData car = editorCar();
    // The extents on the diagram's frame; the centre of gravity 370 - 100 x 740/190 up.
    struct Case {
        float x, y, dx, dy;
    };
    const Case cases[] = {
        {100, -33, -190, 370}, {100, 33, 190, 370}, {-90, 33, 190, -370}, {0, 0, 0, 370 - 100 * 740.0f / 190}};
    for (const Case& c : cases) {
        const DiagramPoint p = toDiagram(car, c.x, c.y);
        EXPECT_NEAR(p.x, c.dx, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.dy, 1e-3) << c.x << "," << c.y;
    }

    VehicleDamageData record;
    record.numZones = 3;
    record.width = 60;
    record.offset = 0;
    for (int i = 0; i < 4; ++i)
        record.crushDepths[i] = 10;
    const CrushProfileLines front = crushProfileLines(record, car, DamagedSide::Front);
    ASSERT_EQ(front.stations.size(), 4u);
    EXPECT_NEAR(front.stations[0].x, -30 * 380.0f / 66, 1e-3);
    EXPECT_NEAR(front.stations[0].y, 370, 1e-3);
    EXPECT_NEAR(front.crushed[3].x, 30 * 380.0f / 66, 1e-3);
    EXPECT_NEAR(front.crushed[3].y, 370 - 10 * 740.0f / 190, 1e-3);
    const CrushProfileLines left = crushProfileLines(record, car, DamagedSide::Left);
    EXPECT_NEAR(left.stations[1].x, -190, 1e-3);
    EXPECT_NEAR(left.crushed[1].x, -190 + 10 * 380.0f / 66, 1e-3);
    EXPECT_TRUE(crushProfileLines(record, car, DamagedSide::None).stations.empty());
    record.numZones = 0;
    EXPECT_TRUE(crushProfileLines(record, car, DamagedSide::Front).stations.empty());
}

TEST(DamageProfileEditor, DiagramKeepsTheProfileLastAndTheArrowOnce)
{
    SoDB::init();
    DamageDataDiagram diagram;
    VehicleDamageData record;
    std::strcpy(record.CDC, "12FDEW3");
    record.width = 60;
    for (int i = 0; i < 4; ++i)
        record.crushDepths[i] = 10;
    diagram.build(editorCar());
    diagram.drawCrushProfile(record, editorCar(), DamagedSide::Front);
    EXPECT_EQ(diagram.root()->getNumChildren(), 2);
    diagram.showPdofArrow(record, editorCar());
    diagram.showPdofArrow(record, editorCar());
    EXPECT_TRUE(diagram.hasPdofArrow());
    ASSERT_EQ(diagram.root()->getNumChildren(), 3);
    SoNode* profile = diagram.root()->getChild(2);
    profile->ref();
    diagram.drawCrushProfile(record, editorCar(), DamagedSide::Front);
    EXPECT_EQ(diagram.root()->getNumChildren(), 3);
    EXPECT_NE(diagram.root()->getChild(2), profile);
    profile->unref();
    diagram.clear();
    EXPECT_EQ(diagram.root()->getNumChildren(), 0);
    EXPECT_FALSE(diagram.hasPdofArrow());
}

}  // namespace damageprofile
