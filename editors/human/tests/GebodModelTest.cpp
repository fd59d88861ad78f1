// The body-data generator on files of chosen numbers: the inputs each basis takes, the regression
// rows, the adult joint places and ellipsoids against values worked out by hand from the model's
// tables, the child's sliced sections, what is written into the human, and the refusals.
#include "editors/human/GebodModel.h"
#include "editors/human/HumanInfoRules.h"
#include "editors/human/tests/GebodTestSupport.h"
#include "foundation/FixedText.h"
#include "model/HumanNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kUnitMass = 0.00112287;

struct Expected {
    double x, y, z;
};

void expectNear(const GebodVector& v, const Expected& e, const std::string& what, double tolerance = 1e-5)
{
    EXPECT_NEAR(v.x, e.x, tolerance) << what << " x";
    EXPECT_NEAR(v.y, e.y, tolerance) << what << " y";
    EXPECT_NEAR(v.z, e.z, tolerance) << what << " z";
}

void expectNear(const Vector3& v, const Expected& e, const std::string& what, double tolerance = 1e-4)
{
    EXPECT_NEAR(v.x, e.x, tolerance) << what << " x";
    EXPECT_NEAR(v.y, e.y, tolerance) << what << " y";
    EXPECT_NEAR(v.z, e.z, tolerance) << what << " z";
}

// The place of joint `joint` in a segment's list, or null.
const HuJointListEntry* jointEntry(const HumanNode& human, int segment, int joint)
{
    const HuJointList& list = human.segments[segment].jointList;
    for (int i = 0; i < list.count; ++i)
        if (list.entry[i].joint == joint)
            return &list.entry[i];
    return nullptr;
}

std::vector<char> bodyBytes(const HumanNode& human)
{
    std::vector<char> bytes(kHuBodyImageSize);
    std::memcpy(bytes.data(), human.segments.get(), kHuSegmentsImageSize);
    std::memcpy(bytes.data() + kHuSegmentsImageSize, human.joints.get(), kHuJointsImageSize);
    std::memcpy(bytes.data() + kHuSegmentsImageSize + kHuJointsImageSize, human.injuryTolerance.get(),
                sizeof(HuInjuryTolerance));
    return bytes;
}

class GebodModelTest : public ::testing::Test {
protected:
    GebodModel modelFor(GebodSubject subject, const GebodTables& tables, int32_t basis = 3)
    {
        GebodModel model;
        model.dataFile = gebodtest::writeTables(dir, tables);
        model.subjectType = static_cast<int32_t>(subject);
        model.basis = basis;
        model.ageMonths = 72;
        model.weight = 120;
        model.height = 60;
        return model;
    }

    TempDir dir;
    HumanNode human{true, false};
};

TEST(GebodNormalDeviate, RationalApproximation)
{
    EXPECT_NEAR(GebodModel::normalDeviate(0.5), 0, 1e-5);
    EXPECT_NEAR(GebodModel::normalDeviate(0.95), 1.6452, 5e-5);
    EXPECT_NEAR(GebodModel::normalDeviate(0.05), -1.6452, 5e-5);
    EXPECT_NEAR(GebodModel::normalDeviate(0.975), 1.96, 1e-3);
    EXPECT_EQ(GebodModel::normalDeviate(0), -1e25);
    EXPECT_EQ(GebodModel::normalDeviate(1), 1e25);
}

// Adults from a file whose regressions give the chosen dimensions and joint places; the expected
// values are the model's tables worked through by hand.
TEST_F(GebodModelTest, AdultJointsAndEllipsoidsByHand)
{
    for (GebodSubject subject : {GebodSubject::Female, GebodSubject::Male}) {
        const bool female = subject == GebodSubject::Female;
        SCOPED_TRACE(female ? "woman" : "man");
        GebodModel model = modelFor(subject, gebodtest::syntheticTables());
        ASSERT_EQ(model.generate(human), 0);
        const GebodSegmentResult* s = model.segment;
        // Joints turned by the pelvis's and the neck's angles, the head's sex adjustment.
        expectNear(model.proximal[0], {0.5624097, 0, -2.1641847}, "P0");
        expectNear(model.proximal[4], {0.5196826, 3.5, 2.4453895}, "P4");
        expectNear(model.proximal[7], {0.5196826, -3.5, 2.4453895}, "P7");
        expectNear(model.distal[2], {-0.7401670, 0, 1.8820608}, "Q2");
        expectNear(model.proximal[3], {1.0865799, 0, -1.6820654}, "P3");
        expectNear(model.distal[3], female ? Expected{0.8031496, 0, 2.53937} : Expected{0.8937008, 0, 2.6535431}, "Q3");

        expectNear(s[0].semiAxes, {5, 7, 4.6125338}, "pelvis");
        expectNear(s[0].centre, {female ? 1.0 / 3 : -0.5, 0, 1.3342645}, "pelvis centre");
        expectNear(s[1].semiAxes, {4, 6, 4.6711269}, "abdomen");
        expectNear(s[1].centre, {female ? -0.2666667 : -1.3333333, 0, -0.5570423}, "abdomen centre");
        expectNear(s[2].semiAxes, {4.5, 5.5, 4.5}, "chest");
        expectNear(s[2].centre, {female ? 1.125 : 0, 0, -0.5}, "chest centre");
        expectNear(s[3].semiAxes, {2.2281692, 2.2281692, 4.0102323}, "neck");
        expectNear(s[3].centre, {female ? 0.6366198 : -0.4456338, 0, 1.4070400}, "neck centre");
        expectNear(s[4].semiAxes, {3.75, 3, 5.6140846}, "head");
        expectNear(s[4].centre, female ? Expected{-0.4468504, 0, -0.46062994} : Expected{-2.1777278, 0, -0.34645677},
                   "head centre");
        expectNear(s[5].semiAxes, {3.0239439, 3.0239439, 10.4443664}, "upper leg");
        expectNear(s[5].centre, {0, -0.1, -0.0570423}, "upper leg centre");
        expectNear(s[6].semiAxes, {2.2281692, 2.2281692, 9.9098593}, "lower leg");
        expectNear(s[6].centre, {female ? 0 : 0.8912677, female ? -1.25 : -1.0, 0.5225352}, "lower leg centre");
        expectNear(s[7].semiAxes, {female ? 1.5 : 0.7722225, 2, 5}, "foot");
        expectNear(s[7].centre, {female ? 0 : 0.7277775, female ? -0.6 : -0.4, 0}, "foot centre");
        expectNear(s[11].semiAxes, {1.9098593, 1.9098593, 6.8528170}, "upper arm");
        expectNear(s[11].centre, {0, -0.4, -0.0570423}, "upper arm centre");
        expectNear(s[12].semiAxes, {1.5915494, 1.5915494, 8.3514083}, "lower arm");
        expectNear(s[12].centre, {female ? 0.4547284 : 0, -0.6, 2.5556336}, "lower arm centre");
        // The left side mirrors the right.
        for (int right : {5, 6, 7, 11, 12}) {
            const int left = right <= 7 ? right + 3 : right + 2;
            expectNear(s[left].semiAxes, {s[right].semiAxes.x, s[right].semiAxes.y, s[right].semiAxes.z}, "left");
            expectNear(s[left].centre, {s[right].centre.x, -s[right].centre.y, s[right].centre.z}, "left centre");
        }
        // Written into the human as the model holds them.
        expectNear(human.segments[0].ellipsoids.ellipsoid[0].semiAxes, {5, 7, 4.6125338}, "written pelvis");
        expectNear(human.segments[4].ellipsoids.ellipsoid[0].coordinates,
                   female ? Expected{-0.4468504, 0, -0.46062994} : Expected{-2.1777278, 0, -0.34645677}, "written head");
        ASSERT_NE(jointEntry(human, 0, 7), nullptr);
        expectNear(jointEntry(human, 0, 7)->position, {0.5196826, -3.5, 2.4453895}, "written left hip");
        ASSERT_NE(jointEntry(human, 4, 3), nullptr);
        expectNear(jointEntry(human, 4, 3)->position, {model.distal[3].x, 0, model.distal[3].z}, "written head joint");
    }
}

TEST_F(GebodModelTest, CorrectionVectorsAndLimbWeightsOfTheUsedRows)
{
    GebodTables tables = gebodtest::syntheticTables();
    const int row = 6;  // women, weight and height: intercept row
    tables.correctionA[0][0] = 2;
    tables.correctionWeight[0][row] = 0.5;   // G0 + 1
    tables.correctionB[0][5] = 4;
    tables.correctionWeight[1][row] = 0.25;  // G5 + 1
    tables.correctionWeight[2][row] = 2;     // G22 + 0.51, G45 - 0.51
    tables.correctionA[1][0] = 100;          // the men's vectors do not touch women's rows
    GebodModel model = modelFor(GebodSubject::Female, tables);
    ASSERT_EQ(model.generate(human), 0);
    const double c = std::cos(0.2094), s = std::sin(0.2094);
    expectNear(model.proximal[0], {2 * c - 2 * s, 0, -2 * s - 2 * c}, "P0 from G0 + 1");
    EXPECT_NEAR(model.proximal[2].z, -4, 1e-9);
    EXPECT_NEAR(model.proximal[11].z, 6.51, 1e-9);
    EXPECT_NEAR(model.distal[10].z, -5.51, 1e-9);
}

TEST_F(GebodModelTest, EachBasisTakesItsInputsAndRows)
{
    GebodTables tables = gebodtest::syntheticTables();
    // Coefficients of D3 that name their rows.
    const struct {
        int row;
        double value;
    } coefficients[] = {{0, 1}, {2, 2}, {4, 3}, {6, 4}, {7, 5}, {8, 6}, {10, 7}, {12, 8},
                        {14, 9}, {15, 10}, {17, 11}, {19, 12}, {21, 13}, {22, 14}};
    for (const auto& c : coefficients)
        tables.dimension[c.row][3] = c.value;
    const struct {
        GebodSubject subject;
        int basis;
        int inputs;
        double d3;
    } cases[] = {
        {GebodSubject::Child, 0, 1, 50 + 1 * 72},
        {GebodSubject::Child, 1, 1, 50 + 2 * 120},
        {GebodSubject::Child, 2, 1, 50 + 3 * 60},
        {GebodSubject::Child, 3, 3, 50 + 4 * 72 + 5 * 120 + 6 * 60},
        {GebodSubject::Female, 1, 1, 53 + 7 * 120},
        {GebodSubject::Female, 2, 1, 53 + 8 * 60},
        {GebodSubject::Female, 3, 2, 53 + 9 * 120 + 10 * 60},
        {GebodSubject::Male, 1, 1, 53 + 11 * 120},
        {GebodSubject::Male, 2, 1, 53 + 12 * 60},
        {GebodSubject::Male, 3, 2, 53 + 13 * 120 + 14 * 60},
    };
    for (const auto& c : cases) {
        GebodModel model = modelFor(c.subject, tables, c.basis);
        model.readDataFile();
        model.selectInputs();
        model.predictDimensions();
        ASSERT_EQ(model.errorCode, 0);
        EXPECT_EQ(model.inputCount, c.inputs) << "subject " << static_cast<int>(c.subject) << " basis " << c.basis;
        EXPECT_DOUBLE_EQ(model.D[3], c.d3) << "subject " << static_cast<int>(c.subject) << " basis " << c.basis;
        EXPECT_DOUBLE_EQ(model.D[2], c.subject == GebodSubject::Child ? 56 : 65);
    }
}

TEST_F(GebodModelTest, PercentileInputs)
{
    GebodTables tables = gebodtest::syntheticTables();
    GebodModel woman = modelFor(GebodSubject::Female, tables);
    woman.weightIsValue = 0;
    woman.heightIsValue = 0;
    woman.weightPercentile = 50;
    woman.heightPercentile = 95;
    ASSERT_EQ(woman.generate(human), 0);
    EXPECT_NEAR(woman.X[0], 150, 25 * 1e-5);
    EXPECT_NEAR(woman.X[1], 64 + 2.5 * 1.6452, 2.5 * 5e-5);
    GebodModel man = modelFor(GebodSubject::Male, tables);
    man.weightIsValue = 0;
    man.weightPercentile = 5;
    ASSERT_EQ(man.generate(human), 0);
    EXPECT_NEAR(man.X[0], 190 - 31 * 1.6452, 31 * 5e-5);
    EXPECT_EQ(man.X[1], 60);

    // Outside the percentile fields' range; a child has no percentile table.
    for (double refused : {0.0, 0.05, 99.95, 100.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        GebodModel model = modelFor(GebodSubject::Male, tables);
        model.heightIsValue = 0;
        model.heightPercentile = refused;
        EXPECT_EQ(model.generate(human), kGebodPercentile) << refused;
    }
    for (double accepted : {0.1, 99.9}) {
        GebodModel model = modelFor(GebodSubject::Male, tables);
        model.heightIsValue = 0;
        model.heightPercentile = accepted;
        EXPECT_EQ(model.generate(human), 0) << accepted;
    }
    GebodModel child = modelFor(GebodSubject::Child, tables);
    child.weightIsValue = 0;
    EXPECT_EQ(child.generate(human), kGebodPercentile);
    // A basis that does not take the height does not look at its percentile.
    GebodModel byWeight = modelFor(GebodSubject::Female, tables, 1);
    byWeight.heightIsValue = 0;
    byWeight.heightPercentile = 0;
    EXPECT_EQ(byWeight.generate(human), 0);
}

TEST_F(GebodModelTest, ChildSlicesAndFramesAtTheCentroids)
{
    GebodModel model = modelFor(GebodSubject::Child, gebodtest::syntheticTables());
    ASSERT_EQ(model.generate(human), 0);
    // The pelvis is the lower half of an ellipsoid of semi-axes D16/2, D17/2 and R25 = 2 (R25 as
    // the file's nine digits give it: the slack below).
    const GebodSliceResult& pelvis = model.slices[0];
    const double halfEllipsoid = 2.0 / 3 * kPi * 4 * 6 * 2 * kUnitMass;
    EXPECT_LE(std::fabs(pelvis.unitMass - halfEllipsoid) / halfEllipsoid, 5e-5 + 1e-7);
    EXPECT_EQ(pelvis.count, 50);
    EXPECT_DOUBLE_EQ(pelvis.thickness, 2.0 / 50);
    // Its centroid lies 3/8 of R25 below the flat face at 28; the region's middle is 27.
    EXPECT_NEAR(pelvis.centroid, 28 - 0.75, 1e-3);
    const double shift = pelvis.centroid - 27;
    EXPECT_NEAR(model.segment[0].centre.z, shift, 1e-12);
    EXPECT_NEAR(model.proximal[0].z, -1 + shift, 1e-12);
    // Every joint a sliced segment holds moves with its frame: the abdomen's two joints stay
    // 2h = 4 apart, the foot's ellipsoid stays where it was from the ankle, the thigh's hip joint
    // does not move with the foot.
    EXPECT_NEAR(model.distal[0].z - model.proximal[1].z, 4, 1e-9);
    EXPECT_NEAR(model.distal[1].z - model.proximal[2].z, 9 * 2, 1e-9);
    const double R29 = 6 / (2 * kPi), C27 = 9 / kPi;
    EXPECT_NEAR(model.distal[6].z - model.segment[7].centre.z, R29 - 7.0 / 2, 1e-9);
    EXPECT_NEAR(model.distal[9].z, model.distal[6].z, 1e-12);
    EXPECT_NEAR(model.distal[4].z, (30 - 56 + 15 - C27) / 2, 1e-9);
    EXPECT_NEAR(model.segment[10].centre.z, model.segment[7].centre.z, 1e-12);
    EXPECT_GT(model.slices[10].count, 0);
    // Ellipsoid segments: semi-axes straight from the dimensions.
    expectNear(model.segment[4].semiAxes, {3, 2.5, (7 + 10 / (2 * kPi)) / 2}, "head");
    expectNear(model.segment[12].semiAxes, {6 / (2 * kPi), 6 / (2 * kPi), 6}, "lower arm");
    for (int s = 0; s < 15; ++s) {
        EXPECT_GT(model.segment[s].mass, 0) << s;
        EXPECT_GT(model.segment[s].inertia.x, 0) << s;
        if (s >= 3 && s != 7 && s != 10) {
            EXPECT_EQ(model.segment[s].centre.z, 0) << s;
        }
    }
    // Both feet weigh what the left foot's slices give.
    EXPECT_EQ(model.segment[7].mass, model.segment[10].mass);
    expectNear(model.segment[7].inertia, {model.segment[10].inertia.x, model.segment[10].inertia.y,
                                          model.segment[10].inertia.z}, "right foot");
}

TEST_F(GebodModelTest, SegmentMassesAddUpToTheWeight)
{
    for (GebodSubject subject : {GebodSubject::Child, GebodSubject::Female, GebodSubject::Male}) {
        GebodModel model = modelFor(subject, gebodtest::syntheticTables());
        ASSERT_EQ(model.generate(human), 0);
        double total = 0;
        for (int s = 0; s < kHumanSegmentCount; ++s)
            total += human.segments[s].mass;
        EXPECT_NEAR(total, model.D[1] / 32.17405 / 12, 1e-6 * total) << static_cast<int>(subject);
    }
    // Adults: each segment's share is its volume's share (volumes 1..12, U9 and U10 unused).
    GebodModel woman = modelFor(GebodSubject::Female, gebodtest::syntheticTables());
    ASSERT_EQ(woman.generate(human), 0);
    const double volumes = 1 + 2 + 3 + 4 + 5 + 2 * (6 + 7 + 8 + 9 + 12);
    EXPECT_NEAR(human.segments[12].mass, 12 / volumes * 150 / 32.17405 / 12, 1e-7);
    EXPECT_NEAR(human.segments[13].mass, 9 / volumes * 150 / 32.17405 / 12, 1e-7);
}

TEST_F(GebodModelTest, WritesTheWholeHuman)
{
    GebodTables tables = gebodtest::syntheticTables();
    double* t = tables.jointAngle[5];
    t[0] = 50, t[1] = 10, t[2] = 30, t[3] = 5, t[4] = 20, t[5] = 2;
    double* p = tables.jointProperty[5];
    const double x[5] = {2, 3, 4, 0.5, 6}, z[5] = {7, 8, 9, 0.25, 11};
    for (int i = 0; i < 5; ++i) {
        p[i] = x[i];
        p[5 + i] = z[i];
    }
    tables.damping[5] = 1.5;
    tables.fullDampingVelocity[5] = 90;
    tables.principalAngle[0][2][0] = 10;   // women's chest about x
    tables.principalAngle[1][2][2] = 30;   // men's chest about z
    tables.inertiaMinimum[0][0] = 1e6;     // women's pelvis about x: at least 10.716

    human.info.sex = 0;
    copyBoundedText(human.info.name, sizeof human.info.name, "Kept");
    human.setCreatedHere(true);
    GebodModel woman = modelFor(GebodSubject::Female, tables);
    ASSERT_EQ(woman.generate(human), 0);
    EXPECT_STREQ(human.info.name, "Kept") << "the information record belongs to the caller";
    EXPECT_TRUE(human.createdHere());

    const char* names[15] = {"Pelvis", "Abdomen", "Chest", "Neck", "Head", "Rt Upper Leg", "Rt Lower Leg",
                             "Rt Foot", "Lt Upper Leg", "Lt Lower Leg", "Lt Foot", "Rt Upper Arm",
                             "Rt Lower Arm", "Lt Upper Arm", "Lt Lower Arm"};
    for (int s = 0; s < kHumanSegmentCount; ++s) {
        const HuSegment& seg = human.segments[s];
        expectNear(seg.color, {0.32, 0.19, 0.11}, "colour");
        EXPECT_FLOAT_EQ(seg.mass, static_cast<float>(woman.segment[s].mass / 12));
        EXPECT_EQ(seg.ellipsoids.count, 1);
        EXPECT_EQ(seg.ellipsoids.currentIndex, 0);
        const HuContactEllipsoid& e = seg.ellipsoids.ellipsoid[0];
        EXPECT_STREQ(e.name, names[s]);
        EXPECT_STREQ(e.material.name, "Default Human Material");
        const float values[12] = {0, 982.8f, -18, -3.4f, 0.55f, 0.5f, 1580, 2.5f, 740, 4, -999, -999};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(e.material.value[i], values[i]) << s << " material value " << i;
        // Joints in joint order, at most four.
        const HuJointList& list = seg.jointList;
        EXPECT_LE(list.count, 4);
        EXPECT_EQ(list.currentIndex, 0);
        for (int i = 1; i < list.count; ++i)
            EXPECT_LT(list.entry[i - 1].joint, list.entry[i].joint);
    }
    EXPECT_EQ(human.segments[0].jointList.count, 3);   // lumbar and both hips
    EXPECT_EQ(human.segments[2].jointList.count, 4);   // thoracic, lower neck, both shoulders
    EXPECT_EQ(human.segments[7].jointList.count, 1);
    // Inertias (the table's W0..W2 for the pelvis, raised to the minimum), divided by 12.
    expectNear(human.segments[0].inertia, {1e6 * 1.0716e-5 / 12, 0.2 / 12, 0.3 / 12}, "pelvis inertia", 1e-6);
    expectNear(human.segments[12].inertia, {3.4 / 12, 3.5 / 12, 3.6 / 12}, "lower arm inertia", 1e-6);
    // Principal axes in radians for the sex.
    expectNear(human.segments[2].ellipsoids.ellipsoid[0].principalAxes, {10 * 0.017453292, 0, 0}, "axes");

    const HuJoint& knee = human.joints[5];
    EXPECT_EQ(knee.jointType, 1);
    const double deg = 0.017453292;
    expectNear(knee.angleMax, {(40 + 6) * deg, (25 + 6) * deg, (18 + 11) * deg}, "angle max");
    expectNear(knee.angleMin, {(40 - 6) * deg, (25 - 6) * deg, (18 - 11) * deg}, "angle min");
    expectNear(knee.tolAngleMax, {(40 + 6) * deg + 0.08726646, (25 + 6) * deg + 0.08726646, 29 * deg + 0.08726646}, "tol max");
    expectNear(knee.tolAngleMin, {34 * deg - 0.08726646, 19 * deg - 0.08726646, 7 * deg - 0.08726646}, "tol min");
    expectNear(knee.stopElastMax, {114591.56, 114591.56, 114591.56}, "stop max", 0.01);
    expectNear(knee.stopElastMin, {114591.56, 114591.56, 114591.56}, "stop min", 0.01);
    expectNear(knee.energyDissip, {0.5, 0.5, 0.25}, "dissipation");
    expectNear(knee.linearElasticCoeff, {2 / deg, 2 / deg, 7 / deg}, "linear", 1e-3);
    expectNear(knee.quadElasticCoeff, {3 / 0.00030461742, 3 / 0.00030461742, 8 / 0.00030461742}, "quadratic", 0.1);
    expectNear(knee.cubicElasticCoeff, {4 / 5.3165768e-6, 4 / 5.3165768e-6, 9 / 5.3165768e-6}, "cubic", 1);
    expectNear(knee.dampingConst, {1.5 / deg, 1.5 / deg, 1.5 / deg}, "damping", 1e-3);
    expectNear(knee.fullDampingVel, {90 * deg, 90 * deg, 90 * deg}, "full damping");
    EXPECT_EQ(human.joints[0].jointType, 0);
    // The tolerances in the record's order.
    const float* tolerance = reinterpret_cast<const float*>(human.injuryTolerance.get());
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(tolerance[i], 100 + i);

    GebodModel man = modelFor(GebodSubject::Male, tables);
    ASSERT_EQ(man.generate(human), 0);
    expectNear(human.segments[2].ellipsoids.ellipsoid[0].principalAxes, {0, 0, 30 * 0.017453292}, "men's axes");
    GebodModel child = modelFor(GebodSubject::Child, tables);
    ASSERT_EQ(child.generate(human), 0);
    expectNear(human.segments[2].ellipsoids.ellipsoid[0].principalAxes, {0, 0, 0}, "a child's axes");
    // A child's joints: the file's (a man's) stiffness and damping by the fifth power of the
    // child's stature over the men's mean, the full-damping velocity by its inverse; the stops
    // and angles as the file gives them.
    const double share = child.D[2] / tables.percentileMean[3];
    ASSERT_GT(share, 0);
    ASSERT_LT(share, 1);
    const double fifth = std::pow(share, 5);
    const HuJoint& childKnee = human.joints[5];
    EXPECT_NEAR(childKnee.linearElasticCoeff.z, 7 / deg * fifth, 1e-4 * 7 / deg * fifth);
    EXPECT_NEAR(childKnee.cubicElasticCoeff.x, 4 / 5.3165768e-6 * fifth, 1e-4 * 4 / 5.3165768e-6 * fifth);
    EXPECT_NEAR(childKnee.dampingConst.y, 1.5 / deg * fifth, 1e-4 * 1.5 / deg * fifth);
    EXPECT_NEAR(childKnee.fullDampingVel.x, 90 * deg / share, 1e-4 * 90 * deg / share);
    expectNear(childKnee.angleMax, {(40 + 6) * deg, (25 + 6) * deg, (18 + 11) * deg}, "a child's angle max");
    expectNear(childKnee.stopElastMax, {114591.56, 114591.56, 114591.56}, "a child's stop", 0.01);
}

TEST_F(GebodModelTest, RefusalsLeaveTheHumanAsItWas)
{
    GebodTables tables = gebodtest::syntheticTables();
    ASSERT_EQ(modelFor(GebodSubject::Male, tables).generate(human), 0);
    const std::vector<char> before = bodyBytes(human);

    struct Refusal {
        const char* what;
        GebodSubject subject;
        int basis;
        std::function<void(GebodTables&)> damage;
        int32_t code;
    };
    const Refusal refusals[] = {
        {"a user-defined subject", GebodSubject::UserDefined, 3, nullptr, kGebodSubject},
        {"an adult by age", GebodSubject::Female, 0, nullptr, kGebodSubject},
        {"a basis of 4", GebodSubject::Child, 4, nullptr, kGebodSubject},
        {"a fifth joint on the pelvis", GebodSubject::Male, 3,
         [](GebodTables& t) {
             for (int32_t& s : t.proximalSegment)
                 s = 0;
         },
         kGebodTooManyJoints},
        {"a child's pelvis beyond any number", GebodSubject::Child, 3, [](GebodTables& t) { t.dimension[9][16] = 1e300; },
         kGebodProfile},
        {"a joint place beyond a float", GebodSubject::Female, 3, [](GebodTables& t) { t.geometry[6][0] = 1e300; },
         kGebodProfile},
        {"a joint stiffness beyond a float", GebodSubject::Male, 3, [](GebodTables& t) { t.jointProperty[3][0] = 1e300; },
         kGebodProfile},
        {"a tolerance beyond a float", GebodSubject::Child, 3, [](GebodTables& t) { t.tolerance[6] = 1e39; }, kGebodProfile},
        {"a weight of nothing", GebodSubject::Male, 3, [](GebodTables& t) { t.dimension[23][1] = 0; }, kGebodProfile},
        // The pelvis's volume dwarfs the rest: the other masses are numbers as doubles, 0 as floats.
        {"a volume that leaves the other segments no float mass", GebodSubject::Female, 3,
         [](GebodTables& t) { t.volume[6][0] = 1e212; }, kGebodProfile},
    };
    for (const Refusal& r : refusals) {
        GebodTables damaged = tables;
        if (r.damage)
            r.damage(damaged);
        GebodModel model = modelFor(r.subject, damaged, r.basis);
        EXPECT_EQ(model.generate(human), r.code) << r.what;
        EXPECT_EQ(model.errorCode, r.code) << r.what;
        EXPECT_EQ(bodyBytes(human), before) << r.what;
    }
    GebodModel missing = modelFor(GebodSubject::Male, tables);
    missing.dataFile = dir.file("absent.dat");
    EXPECT_EQ(missing.generate(human), kGebodFileOpen);
    EXPECT_EQ(bodyBytes(human), before);
}

// A damaged copy of the shipped body-data file (one volume coefficient 2.27e-12 made 2.27e212):
// generated as it was found, the woman's segment 1 would hold a mass of 0.
TEST_F(GebodModelTest, ADamagedFileGivingASegmentNoMassIsRefused)
{
    GebodModel model;
    model.dataFile = std::string(VELDRA_TEST_DATA) + "/gebod-zero-segment-mass.dat";
    model.subjectType = static_cast<int32_t>(GebodSubject::Female);
    model.basis = 3;
    model.weightIsValue = 1;
    model.weight = 129.5;
    model.heightIsValue = 0;
    model.heightPercentile = 50.05;
    model.ageMonths = 2;
    const std::vector<char> before = bodyBytes(human);
    EXPECT_EQ(model.generate(human), kGebodProfile);
    EXPECT_EQ(bodyBytes(human), before);
    EXPECT_STREQ(gebodMessageKey(kGebodProfile), "ErGebodGeneralError");
}

// A pelvis section of no mass: its depth (24t - 19) / 2 changes sign and its breadth (4t - 1) / 2
// grows over t from 1 to 0.5 so that their product integrates to zero. The slices' sum is then
// only the midpoint rule's error, which shrinks with the square of their count and never settles
// to a relative change of 5e-5: the slicing stops at its cap.
TEST_F(GebodModelTest, SlicingStopsAtItsCap)
{
    GebodTables tables = gebodtest::syntheticTables();
    for (int r : gebodtest::kChildIntercepts) {
        tables.dimension[r][25] = 0;    // R25 = 0: no elliptic part
        tables.dimension[r][16] = 5;
        tables.dimension[r][14] = -19;
        tables.dimension[r][17] = 3;
        tables.dimension[r][15] = -1;
    }
    GebodModel model = modelFor(GebodSubject::Child, tables);
    model.readDataFile();
    model.selectInputs();
    model.predictDimensions();
    model.childGeometry();
    ASSERT_EQ(model.errorCode, 0);
    EXPECT_EQ(model.slices[0].count, GebodModel::kMaxSlices);
    EXPECT_NEAR(model.slices[0].unitMass, 0, 1e-9);
}

// The percentile fields of the body-data dialog offer exactly the range the model accepts.
TEST(GebodPercentileRange, MatchesTheLanguageFile)
{
    std::ifstream in(std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/sys/language.rsc");
    ASSERT_TRUE(in);
    std::string line;
    int found = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, label, type, unit, programUnit, typicalMin, typicalMax, validMin, validMax;
        words >> kind >> label >> type >> unit >> programUnit >> typicalMin >> typicalMax >> validMin >> validMax;
        if (kind != "Numeric" || (label != "HumanBasisWeightPctile" && label != "HumanBasisHeightPctile"))
            continue;
        ++found;
        EXPECT_DOUBLE_EQ(std::stod(validMin), GebodModel::kMinPercentile) << label;
        EXPECT_DOUBLE_EQ(std::stod(validMax), GebodModel::kMaxPercentile) << label;
    }
    EXPECT_EQ(found, 2);
}

}  // namespace
