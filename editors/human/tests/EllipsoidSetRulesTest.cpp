// The contact ellipsoid set as its editor edits it, and the human material curve, without a
// display.
#include "editors/human/EllipsoidSetRules.h"
#include "editors/human/HumanMaterialCurve.h"
#include "foundation/tests/ShippedLanguage.h"
#include "model/MaterialFile.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Checks how a contact ellipsoid set may be edited and what points follow from a human material's
// force law. The set tests give a three-entry fixture to EllipsoidSetRules, which edits a copy of
// its own, and read the entries back; a set outside it changes when storeInto is called. The curve
// tests start from one set of coefficients, vary a few, and compare humanMaterialCurve with
// figures worked out from the cubic. The last test ties the shipped material file to the program's
// values.
HuEllipsoidSet threeEllipsoids()
{
    HuEllipsoidSet set;
    set.count = 3;
    set.currentIndex = 0;
    const char* names[3] = {"Thigh", "Knee", "Hip"};
    for (int i = 0; i < 3; ++i) {
        HuContactEllipsoid& e = set.ellipsoid[i];
        std::strcpy(e.name, names[i]);
        e.coordinates = Vector3(float(i), 1, 2);
        // The numbers vary with the index as well as the names: Hip, at 2, has a third semi-axis
        // of 7 and a material value of 300, which shows that a whole record moved.
        e.semiAxes = Vector3(3, 4, 5 + float(i));
        e.principalAxes = Vector3(0.1f, 0.2f, 0.3f);
        e.material.setName(std::string("Material ") + names[i]);
        e.material.value[1] = 100.0f * float(i + 1);
    }
    return set;
}

std::string nameOf(const HuContactEllipsoid& e) { return e.name; }

TEST(EllipsoidSetRules, DeletingTheFirstOfThreeClosesUpTheSet)
{
    EllipsoidSetRules rules(threeEllipsoids());
    EXPECT_FALSE(rules.deleted());
    ASSERT_TRUE(rules.remove());
    EXPECT_TRUE(rules.deleted());
    EXPECT_EQ(rules.count(), 2);
    EXPECT_EQ(rules.shown(), 0);
    EXPECT_EQ(nameOf(rules.ellipsoid(0)), "Knee");
    EXPECT_EQ(nameOf(rules.ellipsoid(1)), "Hip");
    EXPECT_STREQ(rules.ellipsoid(0).material.name, "Material Knee");
    EXPECT_FLOAT_EQ(rules.ellipsoid(1).material.value[1], 300);
    EXPECT_FLOAT_EQ(rules.ellipsoid(1).semiAxes.z, 7);
    // The freed place holds an empty set's ellipsoid.
    EXPECT_EQ(nameOf(rules.set().ellipsoid[2]), "");
    EXPECT_FLOAT_EQ(rules.set().ellipsoid[2].semiAxes.x, 0);
    // Deleting a later one shows the one before it; the last leaves an empty set.
    rules.choose(1);
    // Hip is shown and goes first, which brings the shown index back to 0; the next call removes
    // Knee, and only then does the index become -1.
    ASSERT_TRUE(rules.remove());
    EXPECT_EQ(rules.shown(), 0);
    ASSERT_TRUE(rules.remove());
    EXPECT_EQ(rules.count(), 0);
    EXPECT_EQ(rules.shown(), -1);
    EXPECT_FALSE(rules.remove());
    EXPECT_EQ(rules.count(), 0);
}

TEST(EllipsoidSetRules, DeleteWithoutStoringLeavesTheSegment)
{
    const HuEllipsoidSet segment = threeEllipsoids();
    {
        EllipsoidSetRules rules(segment);
        rules.remove();
        // Cancel: nothing stored.
    }
    HuEllipsoidSet stored = segment;
    EllipsoidSetRules unchanged(segment);
    unchanged.storeInto(stored);
    // Comparing bytes also covers unused name bytes and places past the count, so storing an
    // unedited set must not tidy anything up.
    EXPECT_EQ(std::memcmp(&stored, &segment, sizeof stored), 0);
}

TEST(EllipsoidSetRules, AddedNamesAreUniqueShortAndAtMostThree)
{
    HuEllipsoidSet two = threeEllipsoids();
    // Lowering the count leaves Hip's record in the third place. The add below lands there, so the
    // zero checks on its centre and axes show that nothing of Hip, whose x was 2, survives.
    two.count = 2;
    EllipsoidSetRules rules(two);
    MaterialProperties material;
    material.initHuman();
    const std::string thirty(30, 'n');
    struct Case {
        std::string name;
        EllipsoidSetRules::AddResult expected;
    };
    // The cases run in order on one object. The first two are refused while a place is still free;
    // knee then takes the last place, and only after that can Full be the answer.
    const Case cases[] = {
        {"Knee", EllipsoidSetRules::AddResult::Duplicate},
        {thirty + "x", EllipsoidSetRules::AddResult::TooLong},
        {"knee", EllipsoidSetRules::AddResult::Added},  // differs in case only
        {"Fourth", EllipsoidSetRules::AddResult::Full},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules.add(c.name, material), c.expected) << c.name;
    EXPECT_EQ(rules.count(), 3);
    EXPECT_EQ(rules.shown(), 2);
    const HuContactEllipsoid& added = rules.ellipsoid(2);
    EXPECT_EQ(nameOf(added), "knee");
    // The material comes with its name: the ellipsoid has one.
    EXPECT_STREQ(added.material.name, "Default Human Material");
    EXPECT_TRUE(rules.hasMaterial(2));
    EXPECT_FLOAT_EQ(added.material.value[1], 982.8f);
    EXPECT_FLOAT_EQ(added.coordinates.x, 0);
    EXPECT_FLOAT_EQ(added.principalAxes.z, 0);
    // Thirty characters are taken.
    HuEllipsoidSet one = threeEllipsoids();
    one.count = 1;
    EllipsoidSetRules longName(one);
    EXPECT_EQ(longName.add(thirty, material), EllipsoidSetRules::AddResult::Added);
    EXPECT_EQ(nameOf(longName.ellipsoid(1)), thirty);
}

TEST(EllipsoidSetRules, ValuesInTheRecordsOrderAndTheRangeCheckOfEach)
{
    testsupport::ShippedLanguage language;
    EllipsoidSetRules rules(threeEllipsoids());
    rules.choose(1);
    // Fields 0 to 2 are the centre, 3 to 5 the semi-axes and 6 to 8 the principal axes of the
    // chosen entry. For Knee, at index 1, the last semi-axis is 5 + 1 = 6.
    EXPECT_FLOAT_EQ(rules.value(0), 1);   // centre i
    EXPECT_FLOAT_EQ(rules.value(5), 6);   // semi-axis k
    EXPECT_FLOAT_EQ(rules.value(6), 0.1f);  // roll first
    EXPECT_FLOAT_EQ(rules.value(8), 0.3f);  // yaw last
    const float typed[kEllipsoidFieldCount] = {1, 2, 3, 4, 5, 6, 0.7f, 0.8f, 0.9f};
    rules.setValues(typed);
    const HuContactEllipsoid& e = rules.ellipsoid(1);
    EXPECT_FLOAT_EQ(e.principalAxes.x, 0.7f);
    EXPECT_FLOAT_EQ(e.principalAxes.y, 0.8f);
    EXPECT_FLOAT_EQ(e.semiAxes.x, 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rules.firstValueOutOfRange(i), -1) << i;
    // A semi-axis of 500 in, a negative one, a yaw of two and a half turns.
    const struct {
        int field;
        float value;
    } refused[] = {{4, 500}, {3, -1}, {8, 15.7f}};
    for (const auto& r : refused) {
        // All fields but the replaced one are acceptable, so the number returned can only mean
        // that field. Field 8 is in radians: 2.5 turns are 5 pi, about 15.7.
        float values[kEllipsoidFieldCount] = {1, 2, 3, 4, 5, 6, 0, 0, 0};
        values[r.field] = r.value;
        EllipsoidSetRules one(threeEllipsoids());
        one.choose(2);
        one.setValues(values);
        EXPECT_EQ(one.firstValueOutOfRange(2), r.field) << r.field;
        EXPECT_EQ(one.firstValueOutOfRange(0), -1);
    }
    // An ellipsoid flat in any semi-axis has no surface; one without a material name no material.
    for (int axis = 3; axis < 6; ++axis) {
        float values[kEllipsoidFieldCount] = {1, 2, 3, 4, 5, 6, 0, 0, 0};
        values[axis] = 0;
        EllipsoidSetRules flat(threeEllipsoids());
        flat.choose(1);
        flat.setValues(values);
        // The answer is a field number from 3 to 5, not an axis number from 0 to 2, so it fits
        // ellipsoidFieldKey directly.
        EXPECT_EQ(flat.firstFlatAxis(1), axis);
        EXPECT_EQ(flat.firstFlatAxis(0), -1);
    }
    HuEllipsoidSet unnamed = threeEllipsoids();
    unnamed.ellipsoid[2].material.setName("  ");
    EllipsoidSetRules withoutMaterial(unnamed);
    EXPECT_TRUE(withoutMaterial.hasMaterial(0));
    EXPECT_FALSE(withoutMaterial.hasMaterial(2));
    EXPECT_STREQ(ellipsoidFieldKey(0), "EllipsCoord");
    EXPECT_STREQ(ellipsoidFieldKey(4), "EllipsLength");
    EXPECT_STREQ(ellipsoidFieldKey(7), "EllipsPrincipalAxis");
    // A damaged count is held within the set.
    HuEllipsoidSet damaged = threeEllipsoids();
    // The set has three places, so a count of 7 comes down to 3, and the index -2 goes up to 0.
    damaged.count = 7;
    damaged.currentIndex = -2;
    EllipsoidSetRules clipped(damaged);
    EXPECT_EQ(clipped.count(), 3);
    EXPECT_EQ(clipped.shown(), 0);
}

// Coefficients of the law constant + k1 x + k2 x squared + k3 x cubed, with the force held at
// maxForce. The bare law gives 961.4 at x = 1 and 1866.4 at x = 2, so the cap of 1580 already acts
// within the maximum deflection.
HumanMaterialValues newMaterial()
{
    HumanMaterialValues v;
    v.constant = 0;
    v.k1 = 982.8f;
    v.k2 = -18;
    v.k3 = -3.4f;
    v.maxForce = 1580;
    v.maxDeflection = 2.5f;
    v.unloadSlope = 740;
    return v;
}

TEST(HumanMaterialCurve, TheNewMaterialsPointsPeakAndUnloadingLine)
{
    const HumanMaterialCurve curve = humanMaterialCurve(newMaterial(), 740);
    const float x[6] = {0, 0.5f, 1, 1.5f, 2, 2.5f};
    const float force[6] = {0, 486.48f, 961.4f, 1422.23f, 1580, 1580};
    ASSERT_EQ(curve.x.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(curve.x[size_t(i)], x[i], 1e-5) << i;
        EXPECT_NEAR(curve.force[size_t(i)], force[i], 0.01) << i;
    }
    EXPECT_FALSE(curve.maxForceUnreached);
    ASSERT_TRUE(curve.hasPeak);
    // The exact turning point of the law (the larger root of its slope).
    EXPECT_NEAR(curve.peakForce, 4974, 1);
    // The slope 982.8 - 36 x - 10.2 x squared is zero at (-36 + 203.456) / 20.4 = 8.2086. The peak
    // belongs to the uncapped law and may lie beyond the maximum deflection, here 2.5.
    EXPECT_NEAR(curve.peakDeflection, 8.2086, 1e-3);
    EXPECT_FALSE(curve.slopeRefused);
    // The unloading line runs from the last point down to zero force at 2.5 - 1580 / 740 = 0.3649.
    EXPECT_NEAR(curve.unloadStart, 0.3649, 1e-4);
    EXPECT_FLOAT_EQ(curve.lastForce, 1580);
}

TEST(HumanMaterialCurve, PeakOfAParabolaAndLawsWithoutOne)
{
    HumanMaterialValues v = newMaterial();
    v.k3 = 0;
    HumanMaterialCurve curve = humanMaterialCurve(v, 740);
    ASSERT_TRUE(curve.hasPeak);
    EXPECT_NEAR(curve.peakDeflection, 27.3, 1e-3);
    EXPECT_NEAR(curve.peakForce, 13415.2, 0.1);
    EXPECT_FALSE(curve.maxForceUnreached);
    // This is above the peak of 13415.2, so the law turns down before reaching it. The value also
    // holds for the checks below.
    v.maxForce = 20000;
    curve = humanMaterialCurve(v, 740);
    EXPECT_TRUE(curve.maxForceUnreached);
    EXPECT_TRUE(std::isfinite(curve.peakForce));
    // A rising parabola or cubic reaches every force.
    for (float k2 : {0.0f, 5.0f}) {
        v.k2 = k2;
        curve = humanMaterialCurve(v, 740);
        // With k2 = 0 the slope is constant; with k2 = 5 it vanishes at -98.28, a negative
        // deflection, which does not count as a peak.
        EXPECT_FALSE(curve.hasPeak) << k2;
        EXPECT_FALSE(curve.maxForceUnreached) << k2;
    }
    v.k3 = 2;
    EXPECT_FALSE(humanMaterialCurve(v, 740).maxForceUnreached);
}

TEST(HumanMaterialCurve, PointCountsFollowTheMaximumDeflection)
{
    struct Case {
        float deflection;
        // Deflections of 2.5 and 5.9 give six points, 6 gives eight and 10 gives twelve. A
        // deflection of zero still yields six.
        int points;
    };
    const Case cases[] = {{2.5f, 6}, {5.9f, 6}, {6, 8}, {10, 12}, {0, 6}};
    for (const Case& c : cases) {
        HumanMaterialValues v = newMaterial();
        v.maxDeflection = c.deflection;
        const HumanMaterialCurve curve = humanMaterialCurve(v, 740);
        ASSERT_EQ(int(curve.x.size()), c.points) << c.deflection;
        EXPECT_FLOAT_EQ(curve.x.back(), c.deflection);
        // Each point's force is the law at its own deflection, held at the maximum force.
        for (size_t i = 0; i < curve.x.size(); ++i) {
            const double xd = curve.x[i];
            const double law = 982.8 * xd - 18 * xd * xd - 3.4 * xd * xd * xd;
            EXPECT_NEAR(curve.force[i], std::min(law, 1580.0), 0.05) << c.deflection << " " << i;
        }
    }
    // Eight points leave seven equal intervals, so the second stands at 6 / 7.
    EXPECT_NEAR(humanMaterialCurve([] {
                    HumanMaterialValues v = newMaterial();
                    v.maxDeflection = 6;
                    return v;
                }(), 740).x[1],
                6.0 / 7, 1e-6);
}

TEST(HumanMaterialCurve, ASlopeThatStartsLeftOfZeroIsReplaced)
{
    HumanMaterialValues v = newMaterial();
    for (float slope : {600.0f, 0.0f}) {
        v.unloadSlope = slope;  // 1580 / 2.5 = 632 is the least
        const HumanMaterialCurve curve = humanMaterialCurve(v, 740);
        // A slope of 600 would reach zero force at 2.5 - 1580 / 600 = -0.13, and a slope of 0
        // never would; both give way to the second argument.
        EXPECT_TRUE(curve.slopeRefused) << slope;
        EXPECT_FLOAT_EQ(curve.unloadSlope, 740) << slope;
        EXPECT_NEAR(curve.unloadStart, 0.3649, 1e-4) << slope;
    }
    v.unloadSlope = 632;
    EXPECT_FALSE(humanMaterialCurve(v, 740).slopeRefused);
}

TEST(HumanMaterialCurve, TheShippedMaterialFileHoldsTheNewValues)
{
    const std::string shipped =
        std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/Materials/HumMaterials/Default Human Material.matl";
    MaterialProperties read;
    read.setName("");
    char error[256] = {};
    ASSERT_TRUE(MaterialFile::readHumanVehicleFile(read, shipped, error, sizeof error)) << error;
    EXPECT_STREQ(read.name, "Default Human Material");
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(read.value[i], kHumanMaterialNewValues[i]) << i;
    // As the program writes it.
    TempDir dir;
    ASSERT_TRUE(MaterialFile::writeHumanFile(read, dir.file("again.matl")));
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // The bytes must match, line endings included, so a change to the writer's format needs the
    // shipped file changed with it.
    EXPECT_EQ(bytes(dir.file("again.matl")), bytes(shipped));
}

}  // namespace
