// The shipped body-data file against the tables it is written from and the survey they are
// fitted to (resources-src/reference-data.md): the survey's average man and woman keep their
// weight and stature, stand on the survey's joint heights and get segment masses near de Leva's
// shares; children and adults across the inputs' ranges come out whole.
#include "editors/human/GebodModel.h"
#include "editors/human/GebodSourceTables.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/HumanNode.h"
#include "model/tests/HumanShownFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

const std::string kShippedFile = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/Gebod.dat";
const std::string kTables = std::string(VELDRA_SOURCE_ROOT) + "/resources-src/body-data";

GebodModel shippedModel(GebodSubject subject, int32_t basis)
{
    GebodModel model;
    model.dataFile = kShippedFile;
    model.subjectType = static_cast<int32_t>(subject);
    model.basis = basis;
    return model;
}

GebodModel averageAdult(GebodSubject subject)
{
    GebodModel model = shippedModel(subject, 3);
    model.weightIsValue = 0;
    model.heightIsValue = 0;
    model.weightPercentile = 50;
    model.heightPercentile = 50;
    return model;
}

TEST(ShippedGebodFile, HoldsItsTablesAndNamesTheirSources)
{
    GebodTables shipped;
    ASSERT_EQ(readGebodFile(kShippedFile, shipped), 0);
    GebodSource source = readGebodSource(kTables);
    std::vector<GebodLine> a = gebodLayout(shipped), b = gebodLayout(source.tables);
    for (size_t l = 0; l < a.size(); ++l)
        for (int i = 0; i < a[l].count; ++i) {
            if (a[l].real[i])
                EXPECT_NEAR(*a[l].real[i], *b[l].real[i], 1e-8 * std::fabs(*b[l].real[i])) << a[l].label;
            else
                EXPECT_EQ(*a[l].whole[i], *b[l].whole[i]) << a[l].label;
        }
    // Every block opens with "#" lines, and the tables' notes stand in the file.
    std::ifstream in(kShippedFile);
    std::stringstream text;
    text << in.rdbuf();
    for (int block = 0; block < kGebodBlockCount; ++block) {
        ASSERT_FALSE(source.notes[block].empty()) << block;
        for (const std::string& note : source.notes[block])
            EXPECT_NE(text.str().find("# " + note + "\n"), std::string::npos) << note;
    }
    // The child rows are an estimate, and the file says so.
    bool estimate = false;
    for (const std::string& note : source.notes[static_cast<int>(GebodBlock::Dimension)])
        estimate = estimate || note.find("estimate") != std::string::npos;
    EXPECT_TRUE(estimate);
}

// Heights above the floor of the average adults' joints, by the joint places of the file chained
// from the feet: the survey's mean landmark heights (inches; ANSUR II, 4082 men, 1986 women).
TEST(ShippedGebodFile, AverageAdultsStandOnTheSurveysJointHeights)
{
    const struct {
        GebodSubject subject;
        double weight, stature, ankle, knee, hip, omphalion, suprasternale, shoulder, headJoint;
    } adults[] = {
        {GebodSubject::Female, 149.381, 64.113, 2.470, 18.344, 33.282, 38.589, 52.350, 50.648, 56.715},
        {GebodSubject::Male, 188.548, 69.142, 2.870, 19.357, 35.470, 41.594, 56.637, 54.478, 61.068},
    };
    for (const auto& adult : adults) {
        SCOPED_TRACE(adult.subject == GebodSubject::Female ? "woman" : "man");
        HumanNode human(true, false);
        GebodModel m = averageAdult(adult.subject);
        ASSERT_EQ(m.generate(human), 0);
        EXPECT_NEAR(m.X[0], adult.weight, 0.01);
        EXPECT_NEAR(m.X[1], adult.stature, 0.001);
        EXPECT_NEAR(m.D[1], m.X[0], 1e-9);
        EXPECT_NEAR(m.D[2], m.X[1], 1e-9);
        const GebodVector* P = m.proximal;
        const GebodVector* Q = m.distal;
        // Centres of gravity down from the pelvis's (z down; the frames stand upright).
        const double abdomen = P[0].z - Q[0].z, chest = abdomen + P[1].z - Q[1].z;
        const double neck = chest + P[2].z - Q[2].z;
        const double thigh = P[4].z - Q[4].z, shank = thigh + P[5].z - Q[5].z;
        const double floor = shank + P[6].z + m.D[30];
        EXPECT_NEAR(m.D[30], adult.ankle, 0.01);
        EXPECT_NEAR(floor - (shank + P[6].z), adult.ankle, 0.01 * adult.ankle);
        EXPECT_NEAR(floor - (thigh + P[5].z), adult.knee, 0.01 * adult.knee);
        EXPECT_NEAR(floor - P[4].z, adult.hip, 0.01 * adult.hip);
        EXPECT_NEAR(floor - P[0].z, adult.omphalion, 0.01 * adult.omphalion);
        EXPECT_NEAR(floor - (chest + P[2].z), adult.suprasternale, 0.01 * adult.suprasternale);
        EXPECT_NEAR(floor - (chest + P[10].z), adult.shoulder, 0.01 * adult.shoulder);
        EXPECT_NEAR(floor - (neck + P[3].z), adult.headJoint, 0.01 * adult.headJoint);
        // The turned joints of the pelvis and the neck come out on the body's upright line; the
        // right limbs on the right (+y), as a child's.
        for (double x : {P[0].x, P[3].x, Q[2].x, P[4].x})
            EXPECT_NEAR(x, 0, 0.01);
        EXPECT_GT(P[4].y, 2);
        EXPECT_GT(P[10].y, 5);
        EXPECT_LT(P[7].y, -2);
    }
    HumanNode child(true, false);
    GebodModel c = shippedModel(GebodSubject::Child, 0);
    c.ageMonths = 72;
    ASSERT_EQ(c.generate(child), 0);
    EXPECT_GT(c.proximal[4].y, 1);
    EXPECT_GT(c.proximal[10].y, 1);
}

// de Leva (1996), table 4: pelvis (lower trunk), abdomen (middle trunk), chest (upper trunk), head
// and neck, thigh, shank, foot, upper arm, forearm and hand.
TEST(ShippedGebodFile, AverageAdultsTakeDeLevasMassShares)
{
    const struct {
        GebodSubject subject;
        double share[9];
    } adults[] = {
        {GebodSubject::Female, {0.1247, 0.1465, 0.1545, 0.0668, 0.1478, 0.0481, 0.0129, 0.0255, 0.0138 + 0.0056}},
        {GebodSubject::Male, {0.1117, 0.1633, 0.1596, 0.0694, 0.1416, 0.0433, 0.0137, 0.0271, 0.0162 + 0.0061}},
    };
    for (const auto& adult : adults) {
        SCOPED_TRACE(adult.subject == GebodSubject::Female ? "woman" : "man");
        HumanNode human(true, false);
        GebodModel m = averageAdult(adult.subject);
        ASSERT_EQ(m.generate(human), 0);
        const double body = m.D[1] / 32.17405 / 12;
        auto mass = [&](int s) { return static_cast<double>(human.segments[s].mass); };
        const double parts[9] = {mass(0), mass(1), mass(2), mass(3) + mass(4), mass(5), mass(6), mass(7), mass(11), mass(12)};
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(parts[i] / body, adult.share[i], 0.2 * adult.share[i]) << "part " << i;
        double total = 0;
        for (int s = 0; s < kHumanSegmentCount; ++s) {
            EXPECT_GT(human.segments[s].mass, 0) << s;
            EXPECT_EQ(human.segments[s].ellipsoids.count, 1) << s;
            EXPECT_LE(human.segments[s].jointList.count, 4) << s;
            total += mass(s);
        }
        EXPECT_NEAR(total, body, 1e-6 * body);
    }
}

struct Inputs {
    GebodSubject subject;
    int basis;
    double age, weight, height;   // months, lb or percentile, in or percentile
    bool percentiles;
};

void expectWhole(const Inputs& in)
{
    GebodModel m = shippedModel(in.subject, in.basis);
    m.ageMonths = in.age;
    m.weightIsValue = in.percentiles ? 0 : 1;
    m.heightIsValue = in.percentiles ? 0 : 1;
    (in.percentiles ? m.weightPercentile : m.weight) = in.weight;
    (in.percentiles ? m.heightPercentile : m.height) = in.height;
    HumanNode human(true, false);
    ASSERT_EQ(m.generate(human), 0);
    double total = 0;
    for (int s = 0; s < kHumanSegmentCount; ++s) {
        const HuSegment& seg = human.segments[s];
        EXPECT_GT(seg.mass, 0) << s;
        EXPECT_GT(seg.inertia.x, 0) << s;
        EXPECT_GT(seg.inertia.y, 0) << s;
        EXPECT_GT(seg.inertia.z, 0) << s;
        for (int a = 0; a < 3; ++a)
            EXPECT_GT(seg.ellipsoids.ellipsoid[0].semiAxes[a], 0) << s;
        total += seg.mass;
    }
    EXPECT_NEAR(total, m.D[1] / 32.17405 / 12, 1e-6 * total);
    EXPECT_GT(m.D[2], 30);
    EXPECT_LT(m.D[2], 80);
}

TEST(ShippedGebodFile, ChildrenAndAdultsAcrossTheirInputs)
{
    for (double age = 24; age <= 156; age += 12) {
        SCOPED_TRACE(age);
        expectWhole({GebodSubject::Child, 0, age, 0, 0, false});
    }
    for (double weight : {25.0, 45.0, 70.0, 100.0}) {
        SCOPED_TRACE(weight);
        expectWhole({GebodSubject::Child, 1, 0, weight, 0, false});
    }
    for (double height : {34.0, 45.0, 55.0, 62.0}) {
        SCOPED_TRACE(height);
        expectWhole({GebodSubject::Child, 2, 0, 0, height, false});
    }
    expectWhole({GebodSubject::Child, 3, 30, 30, 36, false});
    expectWhole({GebodSubject::Child, 3, 144, 90, 60, false});
    for (GebodSubject adult : {GebodSubject::Female, GebodSubject::Male})
        for (int basis : {1, 2, 3})
            for (double percentile : {1.0, 5.0, 50.0, 95.0, 99.0}) {
                SCOPED_TRACE(std::to_string(basis) + " at " + std::to_string(percentile));
                expectWhole({adult, basis, 0, percentile, percentile, true});
                expectWhole({adult, basis, 0, percentile, 100 - percentile, true});
            }
}

}  // namespace

namespace {

// Children are not scaled-down adults: made by age, the head is a larger part of a younger
// child's stature and body; its share of the mass lies in the band the measured boys give.
// Jensen, R. K. (1986). Body segment mass, radius and radius of gyration proportions of children.
// Journal of Biomechanics 19(5), 359-368: the head alone 0.2376 - 0.0114 x age (years, 4 to 15);
// Jensen, R. K. (1989). Changes in segment inertia proportions between 4 and 20 years. Journal
// of Biomechanics 22(6/7), 529-536: head and neck 0.182 at six years.
TEST(ShippedGebodFile, ChildrenCarryTheHeadsOfTheirAge)
{
    double lastHeadToStature = 1;
    for (double years : {3.0, 4.0, 6.0, 9.0, 12.0}) {
        GebodModel m = shippedModel(GebodSubject::Child, 0);
        m.ageMonths = years * 12;
        HumanNode child(true, false);
        ASSERT_EQ(m.generate(child), 0) << years;
        double total = 0;
        for (int s = 0; s < kHumanSegmentCount; ++s)
            total += child.segments[s].mass;
        const double head = child.segments[4].mass / total;
        const double headNeck = (child.segments[3].mass + child.segments[4].mass) / total;
        const double headToStature = m.D[7] / m.D[2];
        EXPECT_LT(headToStature, lastHeadToStature) << years;
        lastHeadToStature = headToStature;
        // Within two points of the boys' line where it was measured (4 to 15 years).
        if (years >= 4)
            EXPECT_NEAR(head, 0.2376 - 0.0114 * years, 0.02) << years;
        if (years == 6)
            EXPECT_NEAR(headNeck, 0.182, 0.02);
        if (years == 3)
            EXPECT_GT(headToStature, 0.17) << "a three-year-old's head is about 7 in long";
    }
}

}  // namespace

namespace {

// What the generator makes from the shipped file, across the inputs' valid ranges, shows no
// value its entry calls invalid; a usual child or adult shows none outside the typical ranges
// either (no warning for an ordinary human).
TEST(ShippedGebodFile, GeneratedHumansShowTheirValuesInTheirRanges)
{
    testsupport::ShippedLanguage language;
    struct Made {
        const char* what;
        GebodSubject subject;
        int basis;
        double age, weight, height;
        bool usual;
    };
    const Made made[] = {
        {"a median two-year-old", GebodSubject::Child, 3, 24, 27.0, 34.2, true},
        {"a median six-year-old", GebodSubject::Child, 3, 72, 45.5, 45.5, true},
        {"a median twelve-year-old", GebodSubject::Child, 3, 144, 90.0, 58.7, true},
        {"a median seventeen-year-old", GebodSubject::Child, 3, 204, 135.0, 67.0, true},
        {"a two-year-old by age", GebodSubject::Child, 0, 24, 0, 0, true},
        {"a twelve-year-old by age", GebodSubject::Child, 0, 144, 0, 0, true},
        {"a light child by weight", GebodSubject::Child, 1, 0, 25, 0, false},
        {"a short child by stature", GebodSubject::Child, 2, 0, 0, 33, false},
        {"a median woman", GebodSubject::Female, 3, 0, 149.4, 64.1, true},
        {"a median man", GebodSubject::Male, 3, 0, 188.5, 69.1, true},
        {"a small woman", GebodSubject::Female, 3, 0, 95, 59, true},
        {"a big man", GebodSubject::Male, 3, 0, 260, 75, true},
        {"a man of 6 ft 5 in and 300 lb", GebodSubject::Male, 3, 0, 300, 77, false},
        {"the heaviest adults' weight", GebodSubject::Male, 3, 0, 565, 70, false},
        {"the tallest adults' stature", GebodSubject::Male, 3, 0, 190, 79, false},
        {"the lightest adults' weight", GebodSubject::Female, 3, 0, 70, 60, false},
    };
    for (const Made& m : made) {
        GebodModel model = shippedModel(m.subject, m.basis);
        model.ageMonths = m.age;
        model.weight = m.weight;
        model.height = m.height;
        HumanNode human(true, false);
        ASSERT_EQ(model.generate(human), 0) << m.what;
        for (const std::string& field : testsupport::humanFieldsOutOfRange(human, 386.088f, false))
            ADD_FAILURE() << m.what << ": invalid " << field;
        if (m.usual)
            for (const std::string& field : testsupport::humanFieldsOutOfRange(human, 386.088f, true))
                ADD_FAILURE() << m.what << ": unusual " << field;
    }
}

}  // namespace
