#include "foundation/Rotation.h"

#include <Inventor/SbLinear.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

Matrix3 eulerMatrix(float alpha, float beta, float gamma)
{
    return multiplyMatrix3Triple(rotationMatrix3X(alpha), rotationMatrix3Y(beta), rotationMatrix3Z(gamma));
}

float maxDifference(const Matrix3& a, const Matrix3& b)
{
    float worst = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::fabs(a(r, c) - b(r, c)));
    return worst;
}

// The same angle up to whole turns.
double angleDistance(double a, double b)
{
    return std::fabs(std::remainder(a - b, 2 * kPi));
}

}  // namespace

TEST(Rotation, WrapAngle)
{
    struct Case {
        float a;
        float ref;
        float expected;
    } cases[] = {
        {7.0f, 0, 7.0f - kTwoPiF},
        {-7.0f, 0, -7.0f + kTwoPiF},
        {3.1415927f, 0, 3.1415927f},
        {-3.1415927f, 0, -3.1415927f},
        {2e20f, 0, 0},
        {-2e20f, 0, 0},
        {0.5f, 7.0f, 0.5f + kTwoPiF},
        {20.0f, 0, 20.0f - 3 * kTwoPiF},
        {1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(wrapAngle(c.a, c.ref), c.expected, 1e-5) << c.a << " about " << c.ref;
    // Exactly half a turn stays where it is.
    EXPECT_EQ(wrapAngle(3.1415927f, 0), 3.1415927f);
}

TEST(Rotation, WrapAngleFarFromTheReferenceEnds)
{
    for (float a : {1e5f, -3.5e6f, 1e10f, 9e19f, -9e19f}) {
        float wrapped = wrapAngle(a, 0);
        EXPECT_LE(std::fabs(wrapped), kPiF) << a;
        // Whole steps of the single-precision 2 pi.
        EXPECT_NEAR(wrapped, std::remainder(static_cast<double>(a), static_cast<double>(kTwoPiF)), 1e-3) << a;
    }
    float wrapped = wrapAngle(0.5f, 1e12f);  // a reference whose 2 pi steps vanish in rounding
    EXPECT_TRUE(std::isfinite(wrapped));
}

TEST(Rotation, ElementaryRotationsMatchTheSceneGraph)
{
    const float theta = 0.7f;
    struct Case {
        SbVec3f axis;
        Matrix3 ours;
    } cases[] = {
        {SbVec3f(1, 0, 0), rotationMatrix3X(theta)},
        {SbVec3f(0, 1, 0), rotationMatrix3Y(theta)},
        {SbVec3f(0, 0, 1), rotationMatrix3Z(theta)},
    };
    for (const Case& c : cases) {
        SbMatrix matrix;
        SbRotation(c.axis, theta).getValue(matrix);
        EXPECT_LT(maxDifference(matrix3FromSbMatrix(matrix), c.ours), 1e-6f);
    }
    // Rows as written out for the Euler convention.
    const float a = 0.3f, b = -0.4f, g = 1.1f;
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b), cg = std::cos(g),
                sg = std::sin(g);
    Matrix3 expected {{{cb * cg, cb * sg, -sb},
                       {sa * sb * cg - ca * sg, sa * sb * sg + ca * cg, sa * cb},
                       {ca * sb * cg + sa * sg, ca * sb * sg - sa * cg, ca * cb}}};
    EXPECT_LT(maxDifference(eulerMatrix(a, b, g), expected), 1e-6f);

    SbMatrix four = sbMatrixFromEulerAngles(a, b, g);
    EXPECT_LT(maxDifference(matrix3FromSbMatrix(four), expected), 1e-6f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(four[i][3], 0.0f);
        EXPECT_EQ(four[3][i], 0.0f);
    }
    EXPECT_EQ(four[3][3], 1.0f);
}

TEST(Rotation, MatrixProducts)
{
    Matrix3 a {{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}};
    Matrix3 b {{{0, 1, 0}, {1, 0, 0}, {0, 0, 2}}};
    Matrix3 ab = multiplyMatrix3(a, b);
    Matrix3 expected {{{2, 1, 6}, {5, 4, 12}, {8, 7, 20}}};
    EXPECT_EQ(maxDifference(ab, expected), 0.0f);
    EXPECT_EQ(maxDifference(multiplyMatrix3Triple(a, b, Matrix3::identity()), expected), 0.0f);
    EXPECT_EQ(maxDifference(multiplyMatrix3Triple(Matrix3::identity(), a, b), expected), 0.0f);
    EXPECT_NE(maxDifference(multiplyMatrix3(b, a), expected), 0.0f);
}

TEST(Rotation, EulerRoundTrips)
{
    const float angles[] = {-3.0f, -1.2f, -0.3f, 0.0f, 0.4f, 1.5f, 3.1f};
    const float betas[] = {-1.5f, -1.0f, -0.2f, 0.0f, 0.3f, 1.2f, 1.5f};
    for (float a : angles) {
        for (float b : betas) {
            for (float g : angles) {
                float ra, rb, rg;
                eulerAnglesFromMatrix3(eulerMatrix(a, b, g), ra, rb, rg);
                EXPECT_LT(angleDistance(ra, a), 2e-4) << a << " " << b << " " << g;
                EXPECT_NEAR(rb, b, 2e-4) << a << " " << b << " " << g;
                EXPECT_LT(angleDistance(rg, g), 2e-4) << a << " " << b << " " << g;
            }
        }
    }
}

TEST(Rotation, EulerNearTheGimbalLockGivesTheSameRotation)
{
    struct Case {
        double offset;  // from +-pi/2
        float tolerance;
    } cases[] = {{1e-2, 1e-4f}, {1e-3, 1e-4f}, {2e-4, 3e-4f}, {5e-5, 1e-4f}, {0, 1e-5f}};
    for (const Case& c : cases) {
        for (double sign : {1.0, -1.0}) {
            const float b = static_cast<float>(sign * (kPi / 2 - c.offset));
            Matrix3 m = eulerMatrix(0.7f, b, -0.4f);
            float ra, rb, rg;
            eulerAnglesFromMatrix3(m, ra, rb, rg);
            EXPECT_LT(maxDifference(eulerMatrix(ra, rb, rg), m), c.tolerance) << b;
            EXPECT_LE(std::fabs(rb), kPiF / 2 + 1e-6f);
        }
    }
    float ra, rb, rg;
    eulerAnglesFromMatrix3(rotationMatrix3Y(kPiF / 2), ra, rb, rg);
    EXPECT_EQ(rg, 0.0f);
    EXPECT_NEAR(ra, 0.0f, 1e-6);
    EXPECT_NEAR(rb, kPi / 2, 1e-6);
}

TEST(Rotation, EulerOfAnObtuseBetaFoldsIntoTheHalfTurn)
{
    float ra, rb, rg;
    eulerAnglesFromMatrix3(eulerMatrix(0.3f, 2.0f, -0.5f), ra, rb, rg);
    EXPECT_NEAR(ra, 0.3 - kPi, 1e-5);
    EXPECT_NEAR(rb, kPi - 2.0, 1e-5);
    EXPECT_NEAR(rg, -0.5 + kPi, 1e-5);
}

TEST(Rotation, EulerFromASceneGraphRotation)
{
    const float a = -0.6f, b = 0.45f, g = 2.2f;
    SbRotation rotation(sbMatrixFromEulerAngles(a, b, g));
    float rg, rb, ra;
    eulerAnglesFromSbRotation(rotation, rg, rb, ra);
    EXPECT_NEAR(ra, a, 1e-5);
    EXPECT_NEAR(rb, b, 1e-5);
    EXPECT_NEAR(rg, g, 1e-5);
}

TEST(Rotation, RelativeEulerAngles)
{
    struct Case {
        float first[3];
        float second[3];
    } cases[] = {
        {{0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}},
        {{0, 0, 0}, {0.4f, -0.3f, 2.9f}},
        {{0.2f, 0.1f, 3.0f}, {-0.1f, 0.05f, -3.0f}},
        {{1.0f, -0.5f, 0.2f}, {-0.3f, 1.2f, 1.7f}},
    };
    for (const Case& c : cases) {
        float a, b, g;
        relativeEulerAngles(c.first[0], c.first[1], c.first[2], c.second[0], c.second[1], c.second[2], a, b, g);
        for (float angle : {a, b, g}) {
            EXPECT_GE(angle, -kPiF);
            EXPECT_LE(angle, kPiF);
        }
        Matrix3 composed = multiplyMatrix3(eulerMatrix(a, b, g), eulerMatrix(c.first[0], c.first[1], c.first[2]));
        EXPECT_LT(maxDifference(composed, eulerMatrix(c.second[0], c.second[1], c.second[2])), 1e-5f);
    }
    float a, b, g;
    relativeEulerAngles(0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, a, b, g);
    EXPECT_NEAR(a, 0, 1e-6);
    EXPECT_NEAR(b, 0, 1e-6);
    EXPECT_NEAR(g, 0, 1e-6);
    // Only a yaw difference, across the half turn: the short way round.
    relativeEulerAngles(0, 0, 3.0f, 0, 0, -3.0f, a, b, g);
    EXPECT_NEAR(g, -6.0 + 2 * kPi, 1e-5);
}

TEST(Rotation, SumSquaredDifferences)
{
    EXPECT_DOUBLE_EQ(sumSquaredDifferences(1, 2, 3, 5, -1, 2, 0.5, 0.5), 1 + 4 + 9 + 0);
}

TEST(Rotation, CanonicalizeAxisAngle)
{
    struct Case {
        float axis[3];
        float angle;
        float expectedAxis[3];
        float expectedAngle;
    } cases[] = {
        {{0, -0.6f, 0.8f}, 1, {0, 0.6f, -0.8f}, -1},
        {{0, -0.57f, 0.82f}, 1, {0, -0.57f, 0.82f}, 1},
        {{-1, 0, 0}, 0.5f, {1, 0, 0}, -0.5f},
        {{0.6f, 0, -0.8f}, -2, {-0.6f, 0, 0.8f}, 2},
        {{0, 0, 1}, 1, {0, 0, 1}, 1},
    };
    for (const Case& c : cases) {
        float axis[3] = {c.axis[0], c.axis[1], c.axis[2]};
        float angle = c.angle;
        canonicalizeAxisAngle(axis, angle);
        EXPECT_EQ(angle, c.expectedAngle);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(axis[i], c.expectedAxis[i]);

        SbVec3f vector(c.axis[0], c.axis[1], c.axis[2]);
        angle = c.angle;
        canonicalizeAxisAngle(vector, angle);
        EXPECT_EQ(angle, c.expectedAngle);
        EXPECT_EQ(vector, SbVec3f(c.expectedAxis[0], c.expectedAxis[1], c.expectedAxis[2]));
    }
}

TEST(Interpolation, OneDimensional)
{
    const float xs3[] = {2, 10, 20};
    const float ys3[] = {4, 20, 0};
    const float xs0[] = {0, 10};
    const float ys0[] = {5, 15};
    struct Case {
        int n;
        const float* xs;
        const float* ys;
        float x;
        float expected;
        float expectedSlope;
    } cases[] = {
        {2, xs0, ys0, -3, 5, 0},      // below a first x of 0: the first y
        {2, xs0, ys0, 0, 5, 0},
        {2, xs0, ys0, 4, 9, 1},
        {2, xs0, ys0, 10, 15, 0},     // the last row
        {2, xs0, ys0, 99, 15, 0},
        {3, xs3, ys3, 1, 2, 2},       // below: the line through the origin
        {3, xs3, ys3, 2, 4, 2},
        {3, xs3, ys3, 6, 12, 2},
        {3, xs3, ys3, 10, 20, 2},     // at an inner point: the segment ending there
        {3, xs3, ys3, 15, 10, -2},
        {3, xs3, ys3, 20, 0, 0},
        {3, xs3, ys3, 25, 0, 0},
        {1, xs3, ys3, 5, 4, 0},
        {1, xs3, ys3, 1, 2, 2},
    };
    for (const Case& c : cases) {
        float slope = -99;
        EXPECT_FLOAT_EQ(interpolateTable(c.n, c.xs, c.ys, c.x, &slope), c.expected) << c.n << " " << c.x;
        EXPECT_FLOAT_EQ(slope, c.expectedSlope) << c.n << " " << c.x;
    }
    float slope = -99;
    EXPECT_EQ(interpolateTable(0, xs3, ys3, 5.0f, &slope), 0.0f);
    EXPECT_EQ(slope, -99.0f);
    EXPECT_FLOAT_EQ(interpolateTable(3, xs3, ys3, 15.0f, nullptr), 10.0f);

    const double dxs[] = {2, 10};
    const double dys[] = {4, 20};
    double dslope = 0;
    EXPECT_DOUBLE_EQ(interpolateTable(2, dxs, dys, 6.0, &dslope), 12.0);
    EXPECT_DOUBLE_EQ(dslope, 2.0);
}

TEST(Interpolation, TwoDimensionalClampsToTheEdges)
{
    // f(b, c) = b c + 10 b + c is bilinear, so inside the keys the lookup is exact; outside,
    // b and c are clamped to the key ranges.
    const float rowKeys[] = {0, 10, 20};
    const float columnKeys[] = {0, 1, 2};
    auto f = [](float b, float c) { return b * c + 10 * b + c; };
    float table[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            table[3 * i + j] = f(rowKeys[i], columnKeys[j]);
    auto clamp = [](float v, float lo, float hi) { return std::min(std::max(v, lo), hi); };

    const float rowValues[] = {-5, 0, 4, 10, 13, 20, 30};
    const float columnValues[] = {-1, 0, 0.25f, 1, 1.5f, 2, 7};
    for (float b : rowValues) {
        for (float c : columnValues) {
            float expected = f(clamp(b, 0, 20), clamp(c, 0, 2));
            EXPECT_NEAR(interpolateTable2D(table, rowKeys, columnKeys, 3, 3, b, c), expected, 1e-4)
                << b << " " << c;
            // Two columns: the third is never read.
            float expected2 = f(clamp(b, 0, 20), clamp(c, 0, 1));
            EXPECT_NEAR(interpolateTable2D(table, rowKeys, columnKeys, 3, 2, b, c), expected2, 1e-4)
                << b << " " << c;
        }
    }
}

TEST(Interpolation, TwoDimensionalWithOneRowOrColumnKey)
{
    const float rowKeys[] = {5, 50};
    const float columnKeys[] = {0, 1, 2};
    const float table[] = {1, 2, 3, 100, 200, 300};
    for (float b : {-10.0f, 5.0f, 30.0f, 99.0f}) {
        EXPECT_FLOAT_EQ(interpolateTable2D(table, rowKeys, columnKeys, 1, 3, b, 0.5f), 1.5f) << b;
        EXPECT_FLOAT_EQ(interpolateTable2D(table, rowKeys, columnKeys, 1, 3, b, 9.0f), 3.0f) << b;
    }
    // One column: column 0 of the rows, by the row value.
    EXPECT_FLOAT_EQ(interpolateTable2D(table, rowKeys, columnKeys, 2, 1, 27.5f, 2.0f), 50.5f);
    EXPECT_FLOAT_EQ(interpolateTable2D(table, rowKeys, columnKeys, 2, 1, 60.0f, 2.0f), 100.0f);
    // An empty table, and a column count beyond the three values of a row.
    EXPECT_EQ(interpolateTable2D(table, rowKeys, columnKeys, 0, 3, 1, 1), 0.0f);
    EXPECT_FLOAT_EQ(interpolateTable2D(table, rowKeys, columnKeys, 2, 5, 60.0f, 9.0f), 300.0f);
}
