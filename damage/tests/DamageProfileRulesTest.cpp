// The damage studio's profiles by hand-worked cases: a row's reference line and crush values, the
// centre of the damage, the check of deformation codes, the profiles they stand for and a row
// resampled to fewer points.
#include "damage/DamageProfileRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace damageprofile {
namespace {

// Compares component by component with a tolerance, because the expected positions come from float
// arithmetic. The label and the index in the message tell which of several vectors failed, and on
// which axis.
void expectNear(const SbVec3f& got, const SbVec3f& want, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4f) << what << " component " << i;
}

// Gives every row the same level, so a test may ask for any row and expect the same height. Tests
// that need rows at different levels set them afterwards with setRowLevel.
CollisionEntry sideProfile(int side, float level, float width, float offset, int points)
{
    CollisionEntry e;
    e.word112 = side;
    // Width and offset are stored in the word table as the raw bits of a float, hence the byte
    // copies; width() reads the first one back the same way. The row and point counts below are
    // plain integers and are simply assigned.
    std::memcpy(&e.words124[0], &width, 4);
    std::memcpy(&e.words124[1], &offset, 4);
    e.words124[5] = 5;
    e.words124[6] = points;
    for (int r = 0; r < kMaxRows; ++r)
        setRowLevel(e, r, level);
    return e;
}

// Lower corner first. Back and Left take their plane from corner A (x -250, y -90), Front and
// Right from corner B (x 250, y 90).
const SbVec3f kCornerA(-250, -90, 0), kCornerB(250, 90, 150);

}  // namespace

TEST(DamageProfileGeometry, ARowRunsAlongItsSideAtItsLevel)
{
    // Worked for width 120, offset 10 and 5 points: the row starts half a width before the offset,
    // 10 - 60 = -50, and steps 120 / (5 - 1) = 30 along y. The direction points into the vehicle,
    // +x from the back.
    const CollisionEntry back = sideProfile(Back, 40, 120, 10, 5);
    const auto g = computeProfileGeometry(back, 2, kCornerA, kCornerB);
    ASSERT_TRUE(g.has_value());
    expectNear(g->start, SbVec3f(-250, -50, 40), "start");
    expectNear(g->step, SbVec3f(0, 30, 0), "step");
    expectNear(g->direction, SbVec3f(1, 0, 0), "direction");
    EXPECT_EQ(g->count, 5);

    // The axis of the width depends on the side: y for Front and Back, x for the other four. For
    // Top and Underside the level 40 is a y coordinate, because z is already fixed by the face.
    const struct {
        int side;
        SbVec3f start, step, direction;
    } sides[] = {
        {Front, {250, -50, 40}, {0, 30, 0}, {-1, 0, 0}},  {Right, {-50, 90, 40}, {30, 0, 0}, {0, -1, 0}},
        {Left, {-50, -90, 40}, {30, 0, 0}, {0, 1, 0}},    {Top, {-50, 40, 150}, {30, 0, 0}, {0, 0, 1}},
        {Underside, {-50, 40, 0}, {30, 0, 0}, {0, 0, -1}},
    };
    for (const auto& s : sides) {
        const auto got = computeProfileGeometry(sideProfile(s.side, 40, 120, 10, 5), 0, kCornerA, kCornerB);
        ASSERT_TRUE(got.has_value()) << s.side;
        expectNear(got->start, s.start, "start");
        expectNear(got->step, s.step, "step");
        expectNear(got->direction, s.direction, "direction");
    }
    // A side outside the six, or no points: no geometry. One point stands at the width offset;
    // more than ten points are ten; a row beyond the five is the last.
    EXPECT_FALSE(computeProfileGeometry(sideProfile(6, 40, 120, 10, 5), 0, kCornerA, kCornerB).has_value());
    EXPECT_FALSE(computeProfileGeometry(sideProfile(Back, 40, 120, 10, 0), 0, kCornerA, kCornerB).has_value());
    const auto one = computeProfileGeometry(sideProfile(Back, 40, 120, 10, 1), 0, kCornerA, kCornerB);
    ASSERT_TRUE(one.has_value());
    EXPECT_EQ(one->count, 1);
    // With a single point the width plays no part: y is the offset 10 instead of 10 - 60, and the
    // step is zero because there is no interval to divide the width by.
    expectNear(one->start, SbVec3f(-250, 10, 40), "one point");
    expectNear(one->step, SbVec3f(0, 0, 0), "no step");
    EXPECT_EQ(computeProfileGeometry(sideProfile(Back, 40, 120, 10, 40), 9, kCornerA, kCornerB)->count, 10);
}

TEST(DamageProfileGeometry, TheCentreIsOnTheCrushedSurfaceAtTheMiddleOfTheWidth)
{
    CollisionEntry e = sideProfile(Back, 40, 120, 10, 5);
    const float crush[5] = {0, 4, 10, 4, 0};
    for (int i = 0; i < 5; ++i) {
        // Only row 2 is filled. If another row were taken as the middle one, its crush would be
        // missing from the expected x.
        e.pulses[2].first[i] = crush[i];
        e.pulses[2].second[i] = 2;
    }
    // Five rows: the middle one (2); the point two steps on, 12 along the crush direction.
    expectNear(computeProfileCentre(e, kCornerA, kCornerB), SbVec3f(-250 + 12, 10, 40), "odd count");
    // An even count averages the two middle points.
    e.words124[6] = 4;
    // Four points are 120 / 3 = 40 apart, so the middle two lie at y -10 and 30, mean 10. Their
    // crush plus free space is 4 + 2 = 6 and 10 + 2 = 12, mean 9.
    expectNear(computeProfileCentre(e, kCornerA, kCornerB), SbVec3f(-250 + 9, 10, 40), "even count");
    // A row count beyond the table keeps to its last row; no geometry gives the origin.
    e.words124[5] = 40;
    EXPECT_NO_FATAL_FAILURE(computeProfileCentre(e, kCornerA, kCornerB));
    e.word112 = 9;
    expectNear(computeProfileCentre(e, kCornerA, kCornerB), SbVec3f(0, 0, 0), "no side");
}

// An empty key means that the code passes. The letters are checked in combination, not only one by
// one: the fifth letter E passes on F but not on T, while D passes on T but not on F.
TEST(DamageProfileCodes, TheCheckNamesTheFirstFault)
{
    const struct {
        const char* code;
        const char* key;
    } cases[] = {
        {"12FDEW3", ""},           {"12fdew3", ""},           {"12XDEW3", ""},           {"None", "None"},
        {"NONE", "None"},          {"12FDEW", "ErPhys8300"},  {"12FDEW33", "ErPhys8300"}, {"00FDEW3", "ErPhys8301"},
        {"13FDEW3", "ErPhys8301"}, {"A2FDEW3", "ErPhys8301"}, {"12QDEW3", "ErPhys8302"}, {"12FPEW3", "ErPhys8304"},
        {"12LCEW3", "ErPhys8305"}, {"12FDDW3", "ErPhys8306"}, {"12TDEW3", "ErPhys8307"}, {"12FDEX3", "ErPhys8308"},
        {"12FDEWX", "ErPhys8310"}, {"06BZEN2", ""},           {"03RFMS4", ""},           {"12TDDW1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkCdc(c.code, "None"), c.key) << c.code;
}

// Extents are measured from the origin, so a depth is a fraction of the distance from the origin
// to the damaged face and not of the whole length. The top is at zmin, as z grows downwards here.
TEST(DamageProfileCodes, ACodeGivesItsProfile)
{
    Extents x;
    x.xmin = -100, x.xmax = 110, x.ymin = -40, x.ymax = 36, x.zmin = -50, x.zmax = 10;
    const float pi = float(M_PI);
    {
        CollisionEntry e;
        ASSERT_TRUE(profileFromCdc(e, "12FDEW3", x, kCornerA, kCornerB));
        EXPECT_EQ(codeText(e), "12FDEW3");
        EXPECT_EQ(e.word112, Front);
        EXPECT_NEAR(headFloat(e, 20), 0, 1e-6f);
        EXPECT_EQ(headFloat(e, 24), 0);
        EXPECT_EQ(headFloat(e, 48), 0);
        EXPECT_EQ(headFloat(e, 52), 300000.0f);
        // The full width of the vehicle: 36 - (-40) = 76.
        EXPECT_FLOAT_EQ(width(e), 76);
        EXPECT_FLOAT_EQ(widthOffset(e), 0);
        EXPECT_EQ(rowCount(e), 5);
        EXPECT_EQ(pointCount(e), 5);
        // E: from half the top extent to the bottom, every row weighed 1.
        for (int r = 0; r < 5; ++r) {
            EXPECT_EQ(e.pulses[r].flag, 1);
            // The rows spread evenly from -50 / 2 = -25 to 10, so the step is 35 / 4 = 8.75 and
            // the levels are -25, -16.25, -7.5, 1.25 and 10.
            EXPECT_NEAR(rowLevel(e, r), -25 + r * 35 / 4.0f, 1e-4f) << r;
            for (int j = 0; j < 5; ++j)
                EXPECT_NEAR(e.pulses[r].first[j], 0.3125f * 110, 1e-4f) << r << " " << j;
        }
    }
    {
        CollisionEntry e;
        ASSERT_TRUE(profileFromCdc(e, "06BZEN2", x, kCornerA, kCornerB));
        EXPECT_EQ(e.word112, Back);
        EXPECT_NEAR(headFloat(e, 20), pi, 1e-5f);
        EXPECT_FLOAT_EQ(width(e), 16);
        EXPECT_NEAR(widthOffset(e), 0.333f * 36, 1e-4f);
        // The back lies at a negative x, so the factor is negative too and the depth comes out
        // positive: 12.6. The row then rises from 0 over three points of 6.3 to the full 12.6.
        const float d = -0.126f * -100;
        const float points[5] = {0, d / 2, d / 2, d / 2, d};
        for (int j = 0; j < 5; ++j)
            EXPECT_NEAR(e.pulses[0].first[j], points[j], 1e-4f) << j;
    }
    {
        // Top: zenith +pi/2; clock 3 is 90 degrees.
        CollisionEntry e;
        ASSERT_TRUE(profileFromCdc(e, "03TDDW1", x, kCornerA, kCornerB));
        EXPECT_EQ(e.word112, Top);
        EXPECT_NEAR(headFloat(e, 20), pi / 2, 1e-5f);
        EXPECT_NEAR(headFloat(e, 24), pi / 2, 1e-5f);
        // For the top the depth is taken from the height above the origin: 0.05 * 50 = 2.5.
        EXPECT_NEAR(e.pulses[2].first[2], 0.05f * 50, 1e-4f);
    }
    {
        // X passes the check but stands for no dimensions: what the profile held stays.
        CollisionEntry e;
        // Values are planted in the width and in one crush cell so that an overwrite would show. A
        // false result still leaves the new code text in the record, so callers cannot take false
        // to mean that nothing was written.
        const float kept = 42;
        std::memcpy(&e.words124[0], &kept, 4);
        e.pulses[1].first[1] = 7;
        EXPECT_FALSE(profileFromCdc(e, "12XDEW3", x, kCornerA, kCornerB));
        EXPECT_EQ(width(e), kept);
        EXPECT_EQ(e.pulses[1].first[1], 7);
        EXPECT_EQ(codeText(e), "12XDEW3");
    }
}

// New points are spread evenly over the old row and read by linear interpolation. Going from 5 to
// 3 they land on the old points 0, 2 and 4; going from 2 to 5 they land on quarters of the only
// interval. A single value is repeated and an empty row gives zeros.
TEST(DamageProfileCodes, FiveZonesResampledToThreeKeepTheEndsAndTheMiddle)
{
    EXPECT_EQ(resampleRow({1, 2, 3, 4, 5}, 3), (std::vector<float> {1, 3, 5}));
    EXPECT_EQ(resampleRow({0, 4, 10, 4, 0}, 3), (std::vector<float> {0, 10, 0}));
    EXPECT_EQ(resampleRow({0, 10}, 5), (std::vector<float> {0, 2.5f, 5, 7.5f, 10}));
    EXPECT_EQ(resampleRow({3}, 2), (std::vector<float> {3, 3}));
    EXPECT_TRUE(resampleRow({}, 3) == (std::vector<float> {0, 0, 0}));
}

TEST(DamageProfileGeometry, FaceOriginsBoxAndProfileGrid)
{
    const SbVec3f lo(-100, -40, -50), hi(110, 36, 10);
    const struct {
        int side;
        SbVec3f origin;
    } faces[] = {{Front, {110, 0, 0}}, {Right, {0, 36, 0}}, {Back, {-100, 0, 0}}, {Left, {0, -40, 0}},
                 {Top, {0, 0, -50}},   {Underside, {0, 0, 10}}, {7, {0, 0, 0}}};
    // A face origin has a value only on the axis of its face; the other two components are 0 and
    // not the middle of the box, which would be y -2 here. An unknown side gives the origin.
    for (const auto& f : faces)
        expectNear(faceOrigin(f.side, lo, hi), f.origin, "face origin");
    const BoxMesh box(0, 0, 0, 1, 2, 3);
    // Both corners fit a numbering by bits, 1 for x, 2 for y and 4 for z: corner 5 is 4 + 1, so x
    // and z are at their far ends, and corner 2 has only y there.
    expectNear(box.corners[5], SbVec3f(1, 0, 3), "corner 5");
    expectNear(box.corners[2], SbVec3f(0, 2, 0), "corner 2");
    EXPECT_EQ(box.triangles[33], 3);

    // A front profile of 3 rows by 3 points, crushed 4 at the middle point of the middle row.
    CollisionEntry e = sideProfile(Front, 0, 20, 0, 3);
    e.words124[5] = 3;
    for (int r = 0; r < 3; ++r)
        setRowLevel(e, r, -10.0f + 10.0f * r);
    // Crush 3 and free space 1 add up to the 4 by which vertex 4 moves inwards, from x 110 to 106.
    // Vertices are numbered row by row, so row 1, point 1 is 1 * 3 + 1 = 4.
    e.pulses[1].first[1] = 3;
    e.pulses[1].second[1] = 1;
    const ProfileGrid grid = buildProfileGrid(e, lo, hi);
    ASSERT_EQ(grid.vertices.size(), 9u);
    EXPECT_EQ(grid.triangleCount(), 8);
    expectNear(grid.vertices[0], SbVec3f(110, -10, -10), "first");
    expectNear(grid.vertices[4], SbVec3f(106, 0, 0), "middle, crushed and free space along -x");
    // The first cell has corners 0, 1, 3 and 4. Its two triangles share the edge 1-3 and are wound
    // the same way round, so they face the same side. The 2 by 2 cells give the 8 triangles.
    EXPECT_EQ(std::vector<int>(grid.triangles.begin(), grid.triangles.begin() + 6), (std::vector<int> {0, 3, 1, 4, 1, 3}));
    e.words124[6] = 1;
    EXPECT_EQ(buildProfileGrid(e, lo, hi).triangleCount(), 0) << "one point makes no surface";
}

TEST(DamageProfileCodes, ZonesChangedOnARecord)
{
    CollisionEntry e = sideProfile(Front, 0, 20, 0, 5);
    const float row[5] = {0, 4, 10, 4, 0};
    for (int j = 0; j < 5; ++j) {
        e.pulses[0].first[j] = row[j];
        e.pulses[0].second[j] = 1;
    }
    // Changes the record in place: the crush row is resampled, 0 4 10 4 0 to 0 10 0, and the point
    // count follows. The cell past the new count, which held 4, must become 0 so that no old depth
    // stays behind the shorter row.
    resampleZones(e, 3);
    EXPECT_EQ(pointCount(e), 3);
    EXPECT_EQ(e.pulses[0].first[0], 0);
    EXPECT_EQ(e.pulses[0].first[1], 10);
    EXPECT_EQ(e.pulses[0].first[2], 0);
    EXPECT_EQ(e.pulses[0].first[3], 0);
    EXPECT_EQ(e.pulses[0].second[1], 0) << "free spaces cleared";
}

}  // namespace damageprofile
