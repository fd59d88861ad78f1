// The body-mesh rules on plain arrays: the sides against their limits, the split forms worked
// out by hand, the tessellation of a shape in the order of a scan that starts again after every
// split, the estimate of the splits, the weld of exact positions and the culling flags.
#include "damage/BodyMeshRules.h"
#include "damage/tests/GeneratedBody.h"
#include "damage/tests/QuadraticBodyMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace bodymesh;

namespace {

Triangle flatTriangle(SbVec3f a, SbVec3f b, SbVec3f c)
{
    Triangle t;
    const SbVec3f* p[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        t.c[i].p = *p[i];
        t.c[i].n = SbVec3f(0, 0, 1);
        t.c[i].t = SbVec2f(float(i), float(i) * 2);
    }
    return t;
}

// The pieces' corners as positions, piece after piece.
std::vector<SbVec3f> positions(const std::vector<Triangle>& pieces)
{
    std::vector<SbVec3f> out;
    for (const Triangle& t : pieces)
        for (const Corner& c : t.c)
            out.push_back(c.p);
    return out;
}

ShapeMesh shapeOf(const std::vector<Triangle>& triangles)
{
    ShapeMesh s;
    for (const Triangle& t : triangles)
        for (const Corner& c : t.c) {
            s.coords.push_back(c.p);
            s.normals.push_back(c.n);
            s.texCoords.push_back(c.t);
        }
    return s;
}

const SbVec3f V0(0, 0, 0), V1(10, 0, 0), V2(0, 4, 0);

// The same bytes (an empty list equals an empty list).
template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

// V0 (0,0,0), V1 (10,0,0), V2 (0,4,0) at limit 8: the sides 10 and 10.77 are long, 4 is not;
// the longer long side V1->V2 is split first and the other one's midpoint joins it.
TEST(BodyMeshSplits, TwoLongEdgesOfTheWorkedExample)
{
    const TriangleMeasure m = measureTriangle(V0, V1, V2, 8.0f, MeshRegions());
    EXPECT_FLOAT_EQ(m.length[0], 10.0f);
    EXPECT_NEAR(m.length[1], 10.770f, 1e-3f);
    EXPECT_FLOAT_EQ(m.length[2], 4.0f);
    EXPECT_EQ(m.longEdges(), 2);
    EXPECT_EQ(chosenOfTwo(0, 1, m.length), 1);

    const SbVec3f M(5, 2, 0), N(5, 0, 0);
    const std::vector<Triangle> pieces = splitTriangle(flatTriangle(V0, V1, V2), m);
    EXPECT_EQ(positions(pieces), (std::vector<SbVec3f>{V0, M, V2, N, M, V0, V1, M, N}));
    // The midpoints carry the mean texture coordinate and the normalized sum of the normals.
    EXPECT_EQ(pieces[0].c[1].t, SbVec2f(1.5f, 3.0f));
    EXPECT_EQ(pieces[0].c[1].n, SbVec3f(0, 0, 1));
    for (const Triangle& piece : pieces)
        EXPECT_FALSE(measureTriangle(piece.c[0].p, piece.c[1].p, piece.c[2].p, 8.0f, MeshRegions()).isLong());

    ShapeMesh shape = shapeOf({flatTriangle(V0, V1, V2)});
    int splits = 0;
    tessellateShape(shape, 8.0f, MeshRegions(), true, [&](int edges) { splits += edges; });
    EXPECT_EQ(shape.coords, positions(pieces)) << "no further split";
    EXPECT_EQ(splits, 2);
    const ShapeMesh whole = shapeOf({flatTriangle(V0, V1, V2)});
    EXPECT_EQ(estimateSplits({&whole.coords}, 8.0f), 1) << "10.77^2 / 8^2 -> 1, and 35 % of 1 -> 0 more";
}

// The form of a triangle with one long edge, row by row and column by column of the table; the
// equal lengths fall where the order of the tests puts them.
TEST(BodyMeshSplits, OneLongEdgeFollowsTheTableInItsOrder)
{
    const struct {
        int edge;
        float L0, L1, L2;
        OneEdgeForm form;
        const char* why;
    } rows[] = {
        {0, 9, 5, 4, OneEdgeForm::A, "V0->V1: L0 > L1 > L2"},
        {0, 9, 9, 4, OneEdgeForm::A, "V0->V1: L0 = L1"},
        {0, 9, 4, 5, OneEdgeForm::B, "V0->V1: L0 > L2 > L1"},
        {0, 9, 4, 9, OneEdgeForm::B, "V0->V1: L0 = L2"},
        {0, 9, 5, 5, OneEdgeForm::B, "V0->V1: otherwise, L1 = L2 not above"},
        {0, 4, 9, 5, OneEdgeForm::A, "V0->V1: otherwise, L1 > L2"},
        {1, 5, 9, 4, OneEdgeForm::B, "V1->V2: L1 > L0 > L2"},
        {1, 4, 9, 5, OneEdgeForm::A, "V1->V2: L1 > L2 > L0"},
        {1, 4, 9, 9, OneEdgeForm::A, "V1->V2: L1 = L2"},
        {1, 9, 9, 4, OneEdgeForm::A, "V1->V2: L1 = L0 falls through, L0 > L2"},
        {1, 9, 9, 9, OneEdgeForm::A, "V1->V2: all equal, L1 = L2"},
        {1, 5, 9, 5, OneEdgeForm::B, "V1->V2: otherwise, L0 = L2"},
        {2, 4, 5, 9, OneEdgeForm::B, "V2->V0: L2 > L1 > L0"},
        {2, 5, 4, 9, OneEdgeForm::A, "V2->V0: L2 > L0 > L1"},
        {2, 9, 4, 9, OneEdgeForm::A, "V2->V0: L2 = L0"},
        {2, 4, 9, 9, OneEdgeForm::B, "V2->V0: L2 = L1 falls through, L0 not above L1"},
        {2, 9, 4, 4, OneEdgeForm::A, "V2->V0: otherwise, L0 > L1"},
    };
    for (const auto& row : rows) {
        const float L[3] = {row.L0, row.L1, row.L2};
        EXPECT_EQ(oneEdgeForm(row.edge, L), row.form) << row.why;
    }

    // The pieces of each form: A (P, M, R), (M, Q, R); B (R, M, Q), (R, P, M). A triangle with
    // only V0->V1 long: V0 (0,0,0), V1 (10,0,0), V2 (6,3,0), L0 = 10, L1 = 5, L2 = 6.7.
    const SbVec3f a(0, 0, 0), b(10, 0, 0), c(6, 3, 0);
    const TriangleMeasure m = measureTriangle(a, b, c, 8.0f, MeshRegions());
    ASSERT_EQ(m.longEdges(), 1);
    ASSERT_TRUE(m.edgeLong(0));
    ASSERT_EQ(oneEdgeForm(0, m.length), OneEdgeForm::B) << "L0 > L2 > L1";
    const SbVec3f M(5, 0, 0);
    EXPECT_EQ(positions(splitTriangle(flatTriangle(a, b, c), m)), (std::vector<SbVec3f>{c, M, b, c, a, M}));
    const SbVec3f d(4, 3, 0);  // now L1 = 6.7 > L2 = 5: form A
    const TriangleMeasure n = measureTriangle(a, b, d, 8.0f, MeshRegions());
    ASSERT_EQ(oneEdgeForm(0, n.length), OneEdgeForm::A);
    EXPECT_EQ(positions(splitTriangle(flatTriangle(a, b, d), n)), (std::vector<SbVec3f>{a, M, d, M, b, d}));
}

// Two equal long edges: the diagonal starts at the midpoint of the edge that ends at the vertex
// they share; three long edges give four triangles around the midpoints.
TEST(BodyMeshSplits, EqualLongEdgesAndThreeLongEdges)
{
    // V0 (0,0,0), V1 (5,10,0), V2 (10,0,0): |V0V1| = |V1V2| = 11.18 meet at V1, |V2V0| = 10.
    const SbVec3f a(0, 0, 0), b(5, 10, 0), c(10, 0, 0);
    const TriangleMeasure m = measureTriangle(a, b, c, 10.5f, MeshRegions());
    ASSERT_EQ(m.length[0], m.length[1]);
    ASSERT_EQ(m.longEdges(), 2);
    EXPECT_EQ(chosenOfTwo(0, 1, m.length), 0) << "V0->V1 ends at V1";
    const float tiedLater[3] = {1, 7, 7}, tiedAround[3] = {7, 1, 7};
    EXPECT_EQ(chosenOfTwo(1, 2, tiedLater), 1) << "V1->V2 ends at V2";
    EXPECT_EQ(chosenOfTwo(0, 2, tiedAround), 2) << "V2->V0 ends at V0";
    const SbVec3f M(2.5f, 5, 0), N(7.5f, 5, 0);
    EXPECT_EQ(positions(splitTriangle(flatTriangle(a, b, c), m)), (std::vector<SbVec3f>{a, M, c, c, M, N, N, M, b}));

    // Every side 10 or more at limit 6: four pieces, each side halved.
    const SbVec3f e(0, 0, 0), f(12, 0, 0), g(6, 10, 0);
    const TriangleMeasure all = measureTriangle(e, f, g, 6.0f, MeshRegions());
    ASSERT_EQ(all.longEdges(), 3);
    const SbVec3f M01(6, 0, 0), M12(9, 5, 0), M20(3, 5, 0);
    EXPECT_EQ(positions(splitTriangle(flatTriangle(e, f, g), all)),
              (std::vector<SbVec3f>{e, M01, M20, f, M12, M01, M01, M12, M20, g, M20, M12}));
    // The estimate: Lmax^2 / limit^2 = 144 / 36 -> 4, and 35 % of 4 -> 1 more.
    ShapeMesh one = shapeOf({flatTriangle(e, f, g)});
    EXPECT_EQ(estimateSplits({&one.coords}, 6.0f), 5);
}

// The regions: inside the super-tessellation circle an edge is held to the region's side; a
// triangle whose corners all lie beyond the culling radius is never split; a vertex exactly at
// the radius is flagged.
TEST(BodyMeshSplits, RegionsLimitAndCull)
{
    MeshRegions regions;
    regions.superOn = true;
    regions.superX = 0;
    regions.superY = -1;
    regions.superRadius = 1.5f;
    regions.superSide = 2.0f;
    // V0->V1 passes 1 from the centre, the other edges farther than 1.5 (V2 at y = 4).
    const TriangleMeasure m = measureTriangle(V0, V1, V2, 20.0f, regions);
    EXPECT_EQ(m.limit[0], 2.0f);
    EXPECT_EQ(m.limit[1], 20.0f);
    EXPECT_EQ(m.limit[2], 2.0f) << "V2->V0 ends 1 from the centre";
    EXPECT_EQ(m.longEdges(), 2);
    EXPECT_FLOAT_EQ(distanceToSegmentXY(5, 5, SbVec3f(1, 1, 0), SbVec3f(1, 1, 0)), std::sqrt(32.0f))
        << "a zero-length edge is measured to its first end";

    MeshRegions cull;
    cull.cullOn = true;
    cull.cullRadius = 3.0f;
    // Every corner beyond 3 from the origin: not long, whatever its sides; the limits are kept.
    const SbVec3f far0(10, 0, 0), far1(0, 10, 0), far2(-10, 0, 0);
    const TriangleMeasure culled = measureTriangle(far0, far1, far2, 1.0f, cull);
    EXPECT_TRUE(culled.culled);
    EXPECT_FALSE(culled.isLong());
    EXPECT_EQ(culled.limit[1], 1.0f);
    ShapeMesh shape = shapeOf({flatTriangle(far0, far1, far2)});
    int splits = 0;
    tessellateShape(shape, 1.0f, cull, true, [&](int edges) { splits += edges; });
    EXPECT_EQ(splits, 0);
    EXPECT_EQ(shape.coords.size(), 3u);
    // One corner at the radius is not beyond it: the triangle is measured as usual.
    EXPECT_FALSE(measureTriangle(SbVec3f(3, 0, 0), far1, far2, 1.0f, cull).culled);

    const std::vector<SbVec3f> vertices = {SbVec3f(3, 0, 0), SbVec3f(0, -2.9f, 5), SbVec3f(2.9f, 2.9f, 0)};
    EXPECT_EQ(cullingFlags(vertices, cull), (std::vector<int32_t>{1, 0, 1})) << "at the radius: 1";
    EXPECT_EQ(cullingFlags(vertices, MeshRegions()), (std::vector<int32_t>{0, 0, 0})) << "no region: all 0";
}

// The scan examines the pieces of pieces behind every earlier triangle; the queue the rules use
// gives the same lists as the scan that starts again and takes triangles out of the middle, and
// the texture coordinates follow only when asked.
TEST(BodyMeshSplits, TessellationMatchesTheRestartingScan)
{
    for (const bool super : {false, true}) {
        SCOPED_TRACE(super ? "with the super-tessellation and culling regions" : "global limit");
        std::vector<ShapeMesh> fast = generatedbody::shapes(16, 8, 3);
        fast.insert(fast.begin() + 1, ShapeMesh());  // a shape without triangles
        std::vector<ShapeMesh> slow = fast;
        MeshRegions regions;
        if (super) {
            regions.superOn = true;
            regions.superX = 60;
            regions.superRadius = 30;
            regions.superSide = 10;
            regions.cullOn = true;
            regions.cullX = 30;
            regions.cullRadius = 70;
        }
        const std::vector<bool> follow = {true, false, true, false};
        int fastSplits = 0;
        for (size_t s = 0; s < fast.size(); ++s)
            tessellateShape(fast[s], 20.0f, regions, follow[s], [&](int edges) { fastSplits += edges; });
        const int slowSplits = quadratic::tessellate(slow, 20.0f, regions, follow);
        EXPECT_GT(slowSplits, 100);
        EXPECT_EQ(fastSplits, slowSplits);
        for (size_t s = 0; s < fast.size(); ++s) {
            EXPECT_EQ(fast[s].coords.size(), slow[s].coords.size()) << s;
            EXPECT_TRUE(sameBytes(fast[s].coords, slow[s].coords)) << s;
            EXPECT_TRUE(sameBytes(fast[s].normals, slow[s].normals)) << s;
            EXPECT_TRUE(sameBytes(fast[s].texCoords, slow[s].texCoords)) << s;
        }
        EXPECT_EQ(fast[3].texCoords, generatedbody::shapes(16, 8, 3)[2].texCoords)
            << "texture coordinates that do not follow stay as they were";
        EXPECT_NE(fast[2].texCoords.size(), generatedbody::shapes(16, 8, 3)[1].texCoords.size());
    }
}

// A limit of 0 or less, or no number, would split without end and divide by zero in the
// estimate: it is refused.
TEST(BodyMeshSplits, ALimitThatCannotEndIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float limit : {0.0f, -3.0f, nan, std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(usableSideLimit(limit)) << limit;
    EXPECT_TRUE(usableSideLimit(0.01f));
    ShapeMesh one = shapeOf({flatTriangle(V0, V1, V2)});
    EXPECT_EQ(estimateSplits({&one.coords}, 0.0f), 0);
    EXPECT_EQ(estimateSplits({&one.coords}, -1.0f), 0);
}

// Exact positions weld across shapes; one unit in the last place apart they do not; -0 and 0
// are equal; a position that is not a number equals none.
TEST(BodyMeshWeld, ExactPositionsOnlyAcrossShapes)
{
    const float x = 1.25f;
    const float next = std::nextafter(x, 2.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<SbVec3f> first = {SbVec3f(0, 0, 0), SbVec3f(x, 0, 0), SbVec3f(0, 1, 0)};
    const std::vector<SbVec3f> empty;
    const std::vector<SbVec3f> second = {SbVec3f(x, 0, 0), SbVec3f(next, 0, 0), SbVec3f(-0.0f, 1, 0),
                                         SbVec3f(nan, 0, 0), SbVec3f(nan, 0, 0), SbVec3f(0, 0, 0)};
    const WeldedMesh w = weldVertices({&first, &empty, &second});
    EXPECT_EQ(w.cornerUnique, (std::vector<int32_t>{0, 1, 2, 1, 3, 2, 4, 5, 0}));
    EXPECT_EQ(w.uniqueVertices.size(), 6u);
    EXPECT_EQ(w.faces, (std::vector<int32_t>{0, 1, 2, 1, 3, 2, 4, 5, 0}));
    EXPECT_EQ(w.cornerShape, (std::vector<int32_t>{0, 0, 0, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(w.cornerIndex, (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 3, 4, 5}));
}

// The hashed weld gives the all-pairs weld's arrays, entry for entry.
TEST(BodyMeshWeld, MatchesTheAllPairsWeld)
{
    std::vector<ShapeMesh> shapes = generatedbody::shapes(30, 20, 4);
    tessellateShape(shapes[1], 8.0f, MeshRegions(), false, nullptr);
    std::vector<const std::vector<SbVec3f>*> coords;
    for (const ShapeMesh& s : shapes)
        coords.push_back(&s.coords);
    const WeldedMesh fast = weldVertices(coords);
    const WeldedMesh slow = quadratic::weld(shapes);
    EXPECT_LT(fast.uniqueVertices.size(), fast.cornerUnique.size() / 3) << "the seams and the grid share vertices";
    EXPECT_TRUE(sameBytes(fast.uniqueVertices, slow.uniqueVertices));
    EXPECT_EQ(fast.cornerUnique, slow.cornerUnique);
    EXPECT_EQ(fast.faces, slow.faces);
    EXPECT_EQ(fast.cornerShape, slow.cornerShape);
    EXPECT_EQ(fast.cornerIndex, slow.cornerIndex);
}

// A deformed vertex's number is its float truncated; one that names no vertex is none, and a
// moved flag is set when it truncates to anything but 0.
TEST(BodyMeshDeformedVertices, NumbersAndFlags)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int32_t id;
    } ids[] = {{0, 0}, {2.9f, 2}, {-0.5f, 0}, {-1, -1}, {9.99f, 9}, {10, -1}, {1e30f, -1}, {-1e30f, -1},
               {nan, -1}, {inf, -1}, {-inf, -1}};
    for (const auto& row : ids)
        EXPECT_EQ(deformedVertexId(row.value, 10), row.id) << row.value;
    EXPECT_EQ(deformedVertexId(0, 0), -1) << "a mesh without vertices";
    for (float moved : {1.0f, -1.0f, 2.5f, 1e9f, inf})
        EXPECT_TRUE(deformedVertexMoved(moved)) << moved;
    for (float still : {0.0f, 0.99f, -0.99f, nan})
        EXPECT_FALSE(deformedVertexMoved(still)) << still;

    CornersOfVertex corners;
    corners.build({2, 0, 2, 1, 2}, 3);
    EXPECT_EQ(corners.first, (std::vector<int32_t>{0, 1, 2, 5}));
    EXPECT_EQ(corners.corners, (std::vector<int32_t>{1, 3, 0, 2, 4}));
}
