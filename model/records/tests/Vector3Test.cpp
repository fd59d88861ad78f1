/*
 * Checks construction, component access, arithmetic and direction helpers of a three-float vector,
 * comparing results component by component through expectVector. Most expected values are small
 * enough to work out by hand.
 */
#include "model/records/Vector3.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {
void expectVector(const Vector3& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}
}  // namespace

TEST(Vector3, ConstructionAndComponents)
{
    expectVector(Vector3(), 0, 0, 0);
    expectVector(Vector3::clear(), 0, 0, 0);
    expectVector(Vector3::initUnitX(), 1, 0, 0);
    Vector3 v(1, 2, 3);
    EXPECT_FLOAT_EQ(v[0], 1);
    EXPECT_FLOAT_EQ(v[1], 2);
    EXPECT_FLOAT_EQ(v[2], 3);
    EXPECT_FLOAT_EQ(v[5], 3);
    // Indexes other than 0 and 1 give z, so both 5 and -1 return 3 instead of reaching outside the
    // vector.
    EXPECT_FLOAT_EQ(v[-1], 3);
    v[1] = 7;
    expectVector(v, 1, 7, 3);
    v.set(4, 5, 6);
    expectVector(v, 4, 5, 6);

    // The image is x, y, z.
    float image[3];
    // Works because the three floats lie next to each other with nothing in front of them.
    std::memcpy(image, &v, sizeof image);
    EXPECT_FLOAT_EQ(image[1], 5);
}

TEST(Vector3, Arithmetic)
{
    Vector3 a(1, 2, 3), b(4, -5, 6);
    expectVector(a.scaled(2), 2, 4, 6);
    expectVector(a.plus(b), 5, -3, 9);
    expectVector(a.minus(b), -3, 7, -3);
    Vector3 c = a;
    c -= b;
    expectVector(c, -3, 7, -3);
    EXPECT_DOUBLE_EQ(static_cast<double>(a.dot(b)), 4 - 10 + 18);
    EXPECT_DOUBLE_EQ(a.lengthSquared(), 14);
    EXPECT_FLOAT_EQ(Vector3(0, 3, 4).length(), 5);
    EXPECT_FLOAT_EQ(Vector3(1, 1, 1).distanceTo(Vector3(1, 4, 5)), 5);
    expectVector(Vector3(1, 0, 0).cross(Vector3(0, 1, 0)), 0, 0, 1);
    expectVector(a.cross(b), 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4);
}

TEST(Vector3, NormalizeAndPerpendicular)
{
    Vector3 zero;
    // A vector of length 0 has no direction to keep, so it becomes the X axis instead of being
    // divided by zero.
    zero.normalize();
    expectVector(zero, 1, 0, 0);
    Vector3 v(0, 3, 4);
    v.normalize();
    expectVector(v, 0, 0.6f, 0.8f);

    // The axis depends on the sizes of x and y without their signs. In the last case 3 exceeds 1,
    // so X is used and gives (0, 2, 3); comparing -3 with 1 would choose Y and give (-2, 0, 1).
    // Results are not scaled to unit length.
    struct Case {
        Vector3 in;
        Vector3 out;
    } cases[] = {
        {{0, 2, 0}, {0, 0, -2}},  // crossed with the X axis
        {{2, 0, 0}, {0, 0, 2}},   // crossed with the Y axis
        {{1, 1, 0}, {0, 0, 1}},   // equal: the Y axis
        {{1, -3, 2}, {0, 2, 3}},
    };
    for (const Case& c : cases) {
        Vector3 p = c.in.perpendicular();
        expectVector(p, c.out.x, c.out.y, c.out.z);
        EXPECT_FLOAT_EQ(static_cast<float>(p.dot(c.in)), 0);
    }
}
