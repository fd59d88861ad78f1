// The entity handlers: curves, dashes, faces, points, images and surfaces, each on a drawing the
// test writes, looked at in the layer root they fill.
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"
#include "translator/entities/NurbsPatch.h"
#include "translator/tests/TranslatorTestSupport.h"
#include "platform/tests/TempDir.h"

#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCoordinate4.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNurbsCurve.h>
#include <Inventor/nodes/SoNurbsSurface.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <cmath>
#include <limits>
#include <fstream>
#include <functional>

namespace {

using namespace translatortest;
using Types = std::vector<std::string>;

// One layer "0" holding what the test writes; its root.
struct OneLayer {
    // Holds the finished translation; the tests read the layer's nodes and the console text from
    // it.
    Translated out;
    explicit OneLayer(const std::function<void(DrawingText&)>& entities,
                      const std::vector<DrawingText::LinetypeSpec>& linetypes = {}, const std::string& layerLinetype = "Continuous",
                      const translator::SurfaceModeller* modeller = nullptr, const std::string& folder = std::string())
        : out(make(entities, linetypes, layerLinetype), modeller, folder)
    {
    }
    // Static because it runs while out is being initialised. The linetypes go into the tables
    // beside the layer, so that the layer can name one of them.
    static std::string make(const std::function<void(DrawingText&)>& entities,
                            const std::vector<DrawingText::LinetypeSpec>& linetypes, const std::string& layerLinetype)
    {
        DrawingText d;
        d.tables({{"0", 7, 0, layerLinetype}}, linetypes);
        return entitiesOnly(d, entities);
    }
    SoSeparator* root() const { return out.layer(0); }
    // The node types after the layer colour's material.
    Types types() const
    {
        // Drops just the first node, and only if it is a Material. Materials that entities add
        // further on stay in the list, and tests about colour use nodeTypes on the root itself.
        Types types = nodeTypes(root());
        if (!types.empty() && types.front() == "Material")
            types.erase(types.begin());
        return types;
    }
};

// The step is 0.01 radian: 2 pi / 0.01 is 628.3, so a full circle takes 629 segments. Each segment
// has two points of its own, which makes 1258.
TEST(Curves, ACircleIsClosedLinesOfAtMostAHundredthOfATurn)
{
    OneLayer layer([](DrawingText& t) { t.dxf.entity("CIRCLE", "0").point(10, 5, 5, 0).real(40, 2); });
    // The curve's nodes come first and the layer's own face set, with its coordinates, stands
    // last. That is why the tests take index 0 for the curve.
    EXPECT_EQ(layer.types(), (Types {"Coordinate3", "LineSet", "Coordinate3", "FaceSet"}));
    SoCoordinate3* c = nodesOf<SoCoordinate3>(layer.root())[0];
    SoLineSet* lines = nodesOf<SoLineSet>(layer.root())[0];
    ASSERT_EQ(c->point.getNum(), 1258);
    EXPECT_EQ(lines->numVertices.getNum(), 629);
    EXPECT_EQ(c->point[1257], c->point[0]) << "the last line ends where the first begins";
    // Steps over the pairs: each point lies on the radius, and a chord is no longer than radius
    // times step, with one percent allowed for rounding. No segment may have length zero, as a
    // surplus last one would.
    for (int k = 0; k + 1 < c->point.getNum(); k += 2) {
        EXPECT_NEAR((c->point[k] - SbVec3f(5, 5, 0)).length(), 2.0f, 1e-4);
        EXPECT_LE((c->point[k + 1] - c->point[k]).length(), 2.0f * 0.0101f) << k;
        EXPECT_GT((c->point[k + 1] - c->point[k]).length(), 0.0f) << k;
    }
}

// The angles of the first and last point of an arc's lines around its centre.
std::pair<float, float> arcEnds(SoSeparator* root, float cx = 0, float cy = 0)
{
    SoCoordinate3* c = nodesOf<SoCoordinate3>(root)[0];
    const SbVec3f a = c->point[0];
    const SbVec3f b = c->point[c->point.getNum() - 1];
    return {std::atan2(a[1] - cy, a[0] - cx), std::atan2(b[1] - cy, b[0] - cx)};
}

TEST(Curves, ArcsTable)
{
    // A line count of -1 means that the number of segments is not checked.
    struct Case {
        const char* what;
        double start, end;  // degrees as stored
        double normalZ;
        float from, to;  // radians, as atan2 gives them
        int lines;
    };
    // DXF stores arc angles in degrees. Multiplying by this lets the table give them in radians,
    // the unit of the step.
    const double deg = 180.0 / M_PI;
    // From 6.0 to 0.5 the arc passes zero, and 6.0 comes back from atan2 as 6.0 - 6.28318 = -0.28.
    // A quarter turn is 1.5708 / 0.01 = 157.08 steps, so 157 whole ones and a short one. 0.005 is
    // half a step and must still give a segment.
    const Case cases[] = {
        {"start above end runs through zero", 6.0 * deg, 0.5 * deg, 1, 6.0f - 6.28318f, 0.5f, -1},
        // Seen from below, the arc's own x axis points to minus x: it runs clockwise from pi.
        {"normal down: its own plane seen from below", 0, 1.0 * deg, -1, 3.1415927f, 3.1415927f - 1.0f, -1},
        {"shorter than one step: one segment", 0, 0.005 * deg, 1, 0.0f, 0.005f, 1},
        {"a quarter: 157 steps and the rest", 0, 90, 1, 0.0f, 1.5707964f, 158},
    };
    for (const Case& c : cases) {
        OneLayer layer([&](DrawingText& t) {
            t.dxf.entity("ARC", "0").point(10, 0, 0, 0).real(40, 1).real(50, c.start).real(51, c.end).point(210, 0, 0, c.normalZ);
        });
        // An arc has a DrawStyle before its coordinates, which the circle above has not.
        EXPECT_EQ(layer.types(), (Types {"DrawStyle", "Coordinate3", "LineSet", "Coordinate3", "FaceSet"})) << c.what;
        auto [from, to] = arcEnds(layer.root());
        // remainder brings the difference to the nearest full turn, so pi and -pi count as the
        // same direction.
        EXPECT_NEAR(std::remainder(from - c.from, 2 * M_PI), 0.0, 2e-4) << c.what;
        EXPECT_NEAR(std::remainder(to - c.to, 2 * M_PI), 0.0, 2e-4) << c.what;
        if (c.lines >= 0) {
            EXPECT_EQ(nodesOf<SoLineSet>(layer.root())[0]->numVertices.getNum(), c.lines) << c.what;
        }
    }
}

TEST(Curves, EllipsesAtFullSizeTurnedAndArcsThroughZeroDrawn)
{
    // The major axis runs from the centre to (2, 2), so its length is the square root of 8, about
    // 2.83, and the minor one is half of that. Parameter 0 is the end of the major axis, where the
    // first point must lie.
    OneLayer turned([](DrawingText& t) {
        t.dxf.entity("ELLIPSE", "0").point(10, 0, 0, 0).point(11, 2, 2, 0).real(40, 0.5).real(41, 0).real(42, 2 * M_PI);
    });
    SoCoordinate3* c = nodesOf<SoCoordinate3>(turned.root())[0];
    float longest = 0;
    for (int k = 0; k < c->point.getNum(); ++k)
        longest = std::max(longest, c->point[k].length());
    EXPECT_NEAR(longest, std::sqrt(8.0f), 1e-3) << "the major axis at full length";
    EXPECT_NEAR(c->point[0][0], 2.0f, 1e-5);
    EXPECT_NEAR(c->point[0][1], 2.0f, 1e-5);

    // From 300 to 60 degrees of parameter: through zero, 120 degrees of arc.
    OneLayer through([](DrawingText& t) {
        t.dxf.entity("ELLIPSE", "0").point(10, 0, 0, 0).point(11, 1, 0, 0).real(40, 1).real(41, 300 * M_PI / 180).real(42, 60 * M_PI / 180);
    });
    // 120 degrees are 2.094 radians, so 209.4 steps of 0.01 and thus 210 segments; one more or
    // less is allowed for rounding. Going the other way round would give 240 degrees and about
    // twice as many.
    SoLineSet* lines = nodesOf<SoLineSet>(through.root())[0];
    EXPECT_NEAR(lines->numVertices.getNum(), 210, 1);
}

TEST(Curves, PolylinesTable)
{
    // A closed 3-D polyline of four vertices: four segments.
    OneLayer closed3d([](DrawingText& t) {
        // Flag 8 marks a 3-D polyline and 1 a closed one; 32 marks the vertices of a 3-D polyline.
        // The height of 2 stands on the vertices and not on the polyline.
        t.dxf.entity("POLYLINE", "0").integer(66, 1).integer(70, 8 | 1).point(10, 0, 0, 0);
        for (auto [x, y] : std::vector<std::pair<double, double>> {{0, 0}, {1, 0}, {1, 1}, {0, 1}})
            t.dxf.entity("VERTEX", "0").point(10, x, y, 2).integer(70, 32);
        t.dxf.text(0, "SEQEND");
    });
    SoCoordinate3* c = nodesOf<SoCoordinate3>(closed3d.root())[0];
    // Four segments of two points each. The last pair is the closing one, from the fourth vertex
    // (0, 1) back to the first.
    ASSERT_EQ(c->point.getNum(), 8);
    EXPECT_EQ(c->point[7], SbVec3f(0, 0, 2));
    EXPECT_EQ(c->point[6], SbVec3f(0, 1, 2));

    // A bulge: an arc of 0.01-radian steps on a 2-D polyline and on a light-weight one.
    OneLayer bulged([](DrawingText& t) {
        // A bulge is the tangent of a quarter of the arc's angle, so 1 means 4 * atan(1) = pi, a
        // half circle. Between (0, 0) and (2, 0) its centre is (1, 0) and its radius 1, and pi /
        // 0.01 gives about 314 segments. The bulge stands on the vertex where the arc begins.
        t.dxf.entity("POLYLINE", "0").integer(66, 1).integer(70, 0).point(10, 0, 0, 0);
        t.dxf.entity("VERTEX", "0").point(10, 0, 0, 0).real(42, 1.0);
        t.dxf.entity("VERTEX", "0").point(10, 2, 0, 0);
        t.dxf.text(0, "SEQEND");
    });
    SoCoordinate3* bulgePoints = nodesOf<SoCoordinate3>(bulged.root())[0];
    EXPECT_GT(nodesOf<SoLineSet>(bulged.root())[0]->numVertices.getNum(), 300) << "a half circle of radius 1";
    float deepest = 0;
    for (int k = 0; k < bulgePoints->point.getNum(); ++k) {
        deepest = std::min(deepest, bulgePoints->point[k][1]);
        EXPECT_NEAR((bulgePoints->point[k] - SbVec3f(1, 0, 0)).length(), 1.0f, 1e-4) << k;
    }
    EXPECT_NEAR(deepest, -1.0f, 1e-3) << "a positive bulge turns counter-clockwise from (0,0) to (2,0): below";
    OneLayer arc([](DrawingText& t) {
        // A light-weight polyline has its vertices in the entity itself: each code 10 starts a new
        // one, and the 42 after it belongs to that vertex. The arc must come out like the one
        // above.
        t.dxf.entity("LWPOLYLINE", "0").integer(90, 2).integer(70, 0).real(10, 0).real(20, 0).real(42, 1.0).real(10, 2).real(20, 0);
    });
    EXPECT_EQ(arc.types(), (Types {"DrawStyle", "Coordinate3", "LineSet", "Coordinate3", "FaceSet"}));
    SoCoordinate3* arcPoints = nodesOf<SoCoordinate3>(arc.root())[0];
    EXPECT_GT(nodesOf<SoLineSet>(arc.root())[0]->numVertices.getNum(), 300) << "a half circle of radius 1";
    float lowest = 0;
    for (int k = 0; k < arcPoints->point.getNum(); ++k)
        lowest = std::min(lowest, arcPoints->point[k][1]);
    EXPECT_NEAR(lowest, -1.0f, 1e-3) << "a positive bulge turns counter-clockwise from (0,0) to (2,0): below";

    // One vertex: the start text only.
    OneLayer single([](DrawingText& t) { t.dxf.entity("LWPOLYLINE", "0").integer(90, 1).real(10, 0).real(20, 0); });
    EXPECT_NE(single.out.console.find("PROCESSING POLYLINE STARTED..."), std::string::npos);
    EXPECT_EQ(single.out.console.find("PROCESSING POLYLINE SUCCESS..."), std::string::npos);
}

TEST(Curves, LinesHaveWidthZeroAndFollowTheLayersLinetypeNotTheirOwn)
{
    const std::vector<DrawingText::LinetypeSpec> linetypes {{"DASHED", {2, -1}}};
    // The line names a dashed linetype and a weight of its own, and neither may show.
    OneLayer solid([](DrawingText& t) {
        t.dxf.entity("LINE", "0").text(6, "DASHED").integer(370, 50).point(10, 0, 0, 0).point(11, 10, 0, 0);
    }, linetypes);
    SoDrawStyle* style = nodesOf<SoDrawStyle>(solid.root())[0];
    // Zero is also the field's default value, so the value alone would not show that the width was
    // set; isDefault does.
    EXPECT_FALSE(style->lineWidth.isDefault());
    EXPECT_EQ(style->lineWidth.getValue(), 0.0f);
    EXPECT_EQ(nodesOf<SoLineSet>(solid.root())[0]->numVertices.getNum(), 1) << "the entity's own dashes do not count";
    OneLayer dashed([](DrawingText& t) { t.line("0", 0, 0, 10, 0); }, linetypes, "DASHED");
    // A dash of 2 and a gap of 1 repeat every 3 units: over a length of 10 dashes start at 0, 3, 6
    // and 9.
    EXPECT_EQ(nodesOf<SoLineSet>(dashed.root())[0]->numVertices.getNum(), 4) << "the layer's dashes";
    EXPECT_NE(dashed.out.console.find("The Lines Count: 1"), std::string::npos);
}

TEST(Curves, RaysAndConstructionLinesAreDrawnWithinTheDrawingsExtents)
{
    // The other entities span (0, 0) to (100, 40): a ray from (50, 20) upwards ends at its top, a
    // construction line along x reaches from side to side, one that misses the box draws nothing.
    OneLayer layer([](DrawingText& t) {
        t.line("0", 0, 0, 100, 40);
        t.dxf.entity("RAY", "0").integer(370, -1).point(10, 50, 20, 0).point(11, 0, 2, 0);
        t.dxf.entity("XLINE", "0").point(10, 30, 10, 0).point(11, 1, 0, 0);
        t.dxf.entity("XLINE", "0").point(10, 0, 500, 0).point(11, 1, 0, 0);
    });
    auto styles = nodesOf<SoDrawStyle>(layer.root());
    ASSERT_EQ(styles.size(), 2u);
    EXPECT_EQ(styles[1]->lineWidth.getValue(), 0.0f) << "a by-layer weight (-1) is no negative width";
    auto sets = nodesOf<SoLineSet>(layer.root());
    ASSERT_EQ(sets.size(), 3u) << "the line, the ray and the construction line that crosses the box";
    // A ray and a construction line keep their points in the line set's own vertex property and
    // not in a coordinate node before it.
    auto* ray = static_cast<SoVertexProperty*>(sets[1]->vertexProperty.getValue());
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->vertex[0], SbVec3f(50, 20, 0));
    EXPECT_EQ(ray->vertex[1], SbVec3f(50, 40, 0));
    auto* xline = static_cast<SoVertexProperty*>(sets[2]->vertexProperty.getValue());
    EXPECT_EQ(xline->vertex[0], SbVec3f(0, 10, 0));
    EXPECT_EQ(xline->vertex[1], SbVec3f(100, 10, 0));

    // The header's extents come first.
    DrawingText d;
    // The line covers just (0, 0) to (1, 1), so ends at -10 and 10 can come from nothing but the
    // header.
    d.dxf.section("HEADER").text(9, "$EXTMIN").point(10, -10, -10, 0).text(9, "$EXTMAX").point(10, 10, 10, 0).endSection();
    d.tables({{"0"}});
    Translated header(entitiesOnly(d, [](DrawingText& t) {
        t.line("0", 0, 0, 1, 1);
        t.dxf.entity("XLINE", "0").point(10, 0, 0, 0).point(11, 0, 1, 0);
    }));
    auto* fromHeader = static_cast<SoVertexProperty*>(nodesOf<SoLineSet>(header.layer(0))[1]->vertexProperty.getValue());
    EXPECT_EQ(fromHeader->vertex[0], SbVec3f(0, -10, 0));
    EXPECT_EQ(fromHeader->vertex[1], SbVec3f(0, 10, 0));
}

// Writes the counts of the knots and points as they are given, without checking that they fit the
// degree, so that tests can store curves that do not work. Flag 8 marks a planar spline, and 12
// adds 4 for a rational one.
void writeSpline(DrawingText& t, const std::string& type, int degree, const std::vector<double>& knots,
                 const std::vector<std::array<double, 3>>& points, const std::vector<double>& weights = {})
{
    t.dxf.entity(type, "0").text(100, "AcDbSpline").integer(70, weights.empty() ? 8 : 12).integer(71, degree)
        .integer(72, static_cast<int64_t>(knots.size())).integer(73, static_cast<int64_t>(points.size()));
    for (double k : knots)
        t.dxf.real(40, k);
    for (double w : weights)
        t.dxf.real(41, w);
    for (const auto& p : points)
        t.dxf.point(10, p[0], p[1], p[2]);
    // A helix is a spline followed by data of its own that uses codes 10, 40 and 41 again. A
    // reader has to stop collecting points, knots and weights at the second marker.
    if (type == "HELIX")
        t.dxf.text(100, "AcDbHelix").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 0, 0, 1).real(40, 1).real(41, 2).real(42, 1);
}

TEST(Curves, SplinesAreNurbsCurvesOnlyWhenTheirKnotsFitAndRationalOnesKeepTheirWeights)
{
    const std::vector<std::array<double, 3>> points {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    // Four points of degree 3 need 4 + 3 + 1 = 8 knots. These, four zeros and four ones, make the
    // curve begin and end at its outer points.
    const std::vector<double> knots {0, 0, 0, 0, 1, 1, 1, 1};
    struct Case {
        const char* what;
        std::vector<double> knots;
        std::vector<double> weights;
        Types types;
    };
    // A knot vector must have the right length, must not descend and must cover some range. A
    // curve that breaks one of these rules is drawn as straight lines through its control points
    // instead of being lost.
    const Case cases[] = {
        {"fitting knots", knots, {}, {"Complexity", "Coordinate3", "NurbsCurve"}},
        {"rational", knots, {1, 2, 2, 1}, {"Complexity", "Coordinate4", "NurbsCurve"}},
        {"a knot short: the control polygon", {0, 0, 0, 0, 1, 1, 1}, {}, {"Coordinate3", "LineSet"}},
        {"descending knots: the control polygon", {0, 0, 0, 1, 0, 1, 1, 1}, {}, {"Coordinate3", "LineSet"}},
        {"all knots equal: the control polygon", {1, 1, 1, 1, 1, 1, 1, 1}, {}, {"Coordinate3", "LineSet"}},
    };
    for (const Case& c : cases) {
        OneLayer layer([&](DrawingText& t) { writeSpline(t, "SPLINE", 3, c.knots, points, c.weights); });
        Types types = layer.types();
        types.resize(types.size() - 2);  // the face set of the layer
        EXPECT_EQ(types, c.types) << c.what;
    }
    OneLayer rational([&](DrawingText& t) { writeSpline(t, "SPLINE", 3, knots, points, {1, 2, 2, 1}); });
    auto* c4 = nodesOf<SoCoordinate4>(rational.root())[0];
    // The scene holds rational points in homogeneous form, with the coordinates multiplied by the
    // weight: (1, 1, 0) with weight 2 is stored as (2, 2, 0, 2).
    EXPECT_EQ(c4->point[1], SbVec4f(2, 2, 0, 2));
    auto* curve = nodesOf<SoNurbsCurve>(rational.root())[0];
    EXPECT_EQ(curve->numControlPoints.getValue(), 4);
    EXPECT_EQ(curve->knotVector.getNum(), 8);
}

TEST(Curves, SplinesAndHelicesInATurnedScaledBlockArePlacedAndNeitherTakesTheOthersKnots)
{
    // Both curves stand in one block, so they are read one after the other and placed by the same
    // reference.
    DrawingText d;
    d.tables({{"0"}});
    d.dxf.section("BLOCKS");
    d.dxf.text(0, "BLOCK").text(8, "0").text(2, "B").integer(70, 0).point(10, 0, 0, 0);
    writeSpline(d, "SPLINE", 3, {0, 0, 0, 0, 1, 1, 1, 1}, {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}});
    // The helix's own knots are two short for its points: it must not borrow the spline's.
    writeSpline(d, "HELIX", 3, {0, 0, 0, 1, 1, 1}, {{1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}});
    d.dxf.text(0, "ENDBLK").endSection();
    Translated out(entitiesOnly(d, [](DrawingText& t) { t.insert("0", "B", 10, 0, 90, 2, 2); }));
    auto coordinates = nodesOf<SoCoordinate3>(out.layer(0));
    ASSERT_GE(coordinates.size(), 2u);
    // The first control point (1, 0) is scaled by 2 to (2, 0), turned by 90 degrees to (0, 2) and
    // moved by 10 to (10, 2).
    EXPECT_NEAR(coordinates[0]->point[0][0], 10.0f, 1e-5);
    EXPECT_NEAR(coordinates[0]->point[0][1], 2.0f, 1e-5);
    EXPECT_NEAR(coordinates[1]->point[0][0], 10.0f, 1e-5) << "the helix placed as the spline";
    EXPECT_NEAR(coordinates[1]->point[0][1], 2.0f, 1e-5);
    // The helix has six knots where eight are needed. A second NURBS curve here would mean that it
    // had used the knots of the spline before it.
    EXPECT_EQ(nodesOf<SoNurbsCurve>(out.layer(0)).size(), 1u) << "the helix is drawn as its control polygon";
}

TEST(Curves, EntitiesWithCoordinatesNoSceneCanHoldAreLeftOutWhole)
{
    // Scene coordinates are floats, which end near 3.4e38: 1e39 fits a double but becomes infinite
    // as a float. The other two have a radius that is no number and one that is infinite. Each
    // must go as a whole, without part of its nodes.
    OneLayer layer([](DrawingText& t) {
        t.line("0", 0, 0, 1e39, 0, 2);
        t.dxf.entity("CIRCLE", "0").integer(62, 3).point(10, 0, 0, 0).real(40, std::nan(""));
        t.dxf.entity("ARC", "0").integer(62, 4).point(10, 0, 0, 0).real(40, std::numeric_limits<double>::infinity());
        t.line("0", 0, 0, 1, 0, 2);
    });
    // There is one Material in the list, so the circle and the arc, which have colours of their
    // own, left none behind.
    EXPECT_EQ(nodeTypes(layer.root()), (Types {"Material", "DrawStyle", "Coordinate3", "LineSet", "Coordinate3", "FaceSet"}))
        << "the line that fits, with its colour: red (2) after the left-out ones";
}

// dashSegment returns the ends of the dashes as pairs of points, while dots become children of the
// layer root. The table checks the two separately.
TEST(DashSegments, PatternsTable)
{
    DrawingText d;
    d.tables({{"0"}});
    Translated empty(entitiesOnly(d, [](DrawingText&) {}));
    struct Case {
        const char* what;
        std::vector<double> dashes;
        float length;
        std::vector<float> ends;  // x of every point of the pairs
        int dots;
    };
    // The dash that begins at 9 runs to its full length, to 11, past the line's end. With {0, -1}
    // dots fall at 0, 1, 2 and 3. With {0, 0} a pass does not move forward, so there is just one,
    // of two dots. An empty pattern gives no points at all, not a solid line.
    const Case cases[] = {
        {"dash and gap", {2, -1}, 10, {0, 2, 3, 5, 6, 8, 9, 11}, 0},
        {"no dashes", {}, 10, {}, 0},
        {"dots and gaps", {0, -1}, 3, {}, 4},
        {"dots only: one pass", {0, 0}, 3, {}, 2},
        {"finer than can be seen: solid", {1e-6, -1e-6}, 10, {0, 10}, 0},
    };
    for (const Case& c : cases) {
        drawing::Drawing drawing;
        // The log gets a temporary file, so its texts stay out of the test's output.
        translator::ConsoleLog log(std::tmpfile());
        translator::Translation t(drawing, log);
        t.layerRoot = new translator::scene::Separator;
        drawing::Linetype linetype;
        linetype.dashes = c.dashes;
        const std::vector<translator::Vec3f> dashes =
            translator::dashSegment(t, linetype, translator::Vec3f(0, 0, 0), translator::Vec3f(c.length, 0, 0));
        std::vector<float> xs;
        for (const translator::Vec3f& p : dashes)
            xs.push_back(p[0]);
        // The points can be compared exactly, because these positions are whole numbers that a
        // float holds without rounding.
        EXPECT_EQ(xs, c.ends) << c.what;
        EXPECT_EQ(t.layerRoot->getNumChildren(), c.dots) << c.what;
    }
}

TEST(DashSegments, DashesFollowTheHeightOfTheLine)
{
    SoDB::init();  // run alone, no other case of the program has started the scene library
    drawing::Drawing drawing;
    translator::ConsoleLog log(std::tmpfile());
    translator::Translation t(drawing, log);
    t.layerRoot = new translator::scene::Separator;
    drawing::Linetype linetype;
    linetype.dashes = {2, -3};
    const auto dashes = translator::dashSegment(t, linetype, translator::Vec3f(0, 0, 100), translator::Vec3f(10, 0, 100));
    // Without this the loop below would pass on an empty result.
    ASSERT_FALSE(dashes.empty());
    for (const translator::Vec3f& p : dashes)
        EXPECT_EQ(p[2], 100.0f);
}

TEST(Faces, FacesTakeTheLastMaterialOfTheirLayerAndSolidsAndTracesTurnTheirCorners)
{
    // The faces leave their colour at their place, but their shape goes into the layer's one face
    // set at the end. That set is drawn with the Material in force there, which is the line's.
    OneLayer layer([](DrawingText& t) {
        t.face("0", 1);
        t.face("0", 5, 2, 0);
        t.line("0", 0, 0, 1, 1, 3);
    });
    EXPECT_EQ(nodeTypes(layer.root()), (Types {"Material", "Material", "Material", "DrawStyle", "Coordinate3", "LineSet",
                                     "Coordinate3", "FaceSet"}));
    EXPECT_EQ(nodesOf<SoFaceSet>(layer.root())[0]->numVertices.getNum(), 2) << "both faces in the layer's face set";

    DrawingText d;
    d.tables({{"0"}});
    // The entities go into a block turned by 90 degrees, so one test covers both the order of the
    // corners and the placing.
    d.dxf.section("BLOCKS").text(0, "BLOCK").text(8, "0").text(2, "B").integer(70, 0).point(10, 0, 0, 0);
    for (const char* type : {"SOLID", "TRACE"})
        d.dxf.entity(type, "0").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 0, 1, 0).point(13, 1, 1, 0);
    d.dxf.entity("POINT", "0").point(10, 1, 0, 0);
    d.dxf.text(0, "ENDBLK").endSection();
    Translated out(entitiesOnly(d, [](DrawingText& t) { t.insert("0", "B", 10, 20, 90); }));
    auto faces = nodesOf<SoFaceSet>(out.layer(0));
    // The solid, the trace and the layer's own face set, in this order.
    ASSERT_EQ(faces.size(), 3u);
    auto* solid = static_cast<SoVertexProperty*>(faces[0]->vertexProperty.getValue());
    // Turned by 90 degrees about (10, 20): (x, y) lands at (10 - y, 20 + x).
    auto near = [](const SbVec3f& a, const SbVec3f& b) { return (a - b).length() < 1e-4f; };
    // The third vertex comes from the stored corner (1, 1): (10 - 1, 20 + 1) = (9, 21). The fourth
    // comes from (0, 1) and lands at (9, 20).
    EXPECT_PRED2(near, solid->vertex[2], SbVec3f(9, 21, 0)) << "solid: corner 3 third, placed by the reference";
    EXPECT_PRED2(near, solid->vertex[3], SbVec3f(9, 20, 0));
    auto* trace = static_cast<SoVertexProperty*>(faces[1]->vertexProperty.getValue());
    EXPECT_PRED2(near, trace->vertex[2], SbVec3f(9, 21, 0)) << "trace: placed the same way";
    auto* point = static_cast<SoVertexProperty*>(nodesOf<SoPointSet>(out.layer(0))[0]->vertexProperty.getValue());
    EXPECT_PRED2(near, point->vertex[0], SbVec3f(10, 21, 0)) << "a point is moved and turned";
}

TEST(Faces, AnImageKeepsItsTextureToItselfAndNamesOnlyAFileThatIsThere)
{
    TempDir folder;
    std::ofstream(folder.file("photo.png")) << "not really a picture";
    auto image = [](DrawingText& t, const std::string& file) {
        // Codes 11 and 12 are the sides of a single pixel, 13 and 23 the size in pixels, and 340
        // the handle of the IMAGEDEF that names the file.
        t.dxf.entity("IMAGE", "0").point(10, 0, 0, 0).point(11, 0.5, 0, 0).point(12, 0, 0.5, 0).real(13, 20).real(23, 10).text(340, file == "photo" ? "A1" : "A2");
    };
    DrawingText d;
    d.tables({{"0"}});
    // Written by hand because the image definitions belong in an OBJECTS section after the
    // entities. The images thus refer to handles that come later in the text.
    const std::string bytes = [&] {
        d.dxf.section("ENTITIES");
        image(d, "photo");
        image(d, "missing");
        d.line("0", 0, 0, 1, 1);
        d.dxf.endSection();
        d.dxf.section("OBJECTS");
        // The stored path belongs to another machine. Its file name is what counts here: photo.png
        // must be found in the folder handed to the translation.
        d.dxf.text(0, "IMAGEDEF").text(5, "A1").text(1, "C:\\survey\\photo.png");
        d.dxf.text(0, "IMAGEDEF").text(5, "A2").text(1, "missing.png");
        d.dxf.endSection().endOfFile();
        return d.dxf.bytes();
    }();
    Translated out(bytes, nullptr, folder.path());
    // Each image stands under a Separator, which restores the state when it is left, so its
    // texture does not reach the line and the faces after it.
    EXPECT_EQ(nodeTypes(out.layer(0)), (Types {"Separator", "Separator", "Material", "DrawStyle", "Coordinate3",
                                               "LineSet", "Coordinate3", "FaceSet"}));
    auto images = nodesOf<SoSeparator>(out.layer(0));
    EXPECT_EQ(nodeTypes(images[0]), (Types {"Texture2", "ShapeHints", "Coordinate3", "TextureCoordinate2", "NormalBinding",
                                            "TextureCoordinateBinding", "FaceSet"}));
    EXPECT_EQ(static_cast<SoTexture2*>(images[0]->getChild(0))->filename.getValue(), SbString(folder.file("photo.png").c_str()))
        << "found beside the drawing";
    EXPECT_EQ(nodeTypes(images[1]).front(), "Coordinate3") << "no texture for a file that is not there (after the hints)";
    // Pixels of half a unit, 20 by 10: the image spans (0, 0) to (10, 5).
    SoCoordinate3* corners = nodesOf<SoCoordinate3>(images[0])[0];
    EXPECT_EQ(corners->point[0], SbVec3f(0, 0, 0));
    EXPECT_EQ(corners->point[2], SbVec3f(10, 5, 0));
}

// An image clipped by a polygon shows only its part inside it, with the texture where the
// picture has it; an image in a turned block reference is placed and turned with it.
TEST(Faces, AClippedImageShowsItsClipPolygonAndAnImageInABlockIsPlacedWithIt)
{
    // Code 280 switches clipping on or off, 71 with 2 says that the outline is a polygon, and 91
    // counts its corners. The corners are written in both cases; with 280 at 0 they must be
    // ignored and the image drawn whole.
    auto image = [](drawing::DxfWriter& w, bool clipped) {
        // 20 by 10 pixels of half a unit; the clip triangle's corners are pixel centres, y down.
        w.entity("IMAGE", "0").point(10, 0, 0, 0).point(11, 0.5, 0, 0).point(12, 0, 0.5, 0).real(13, 20).real(23, 10)
            .integer(280, clipped ? 1 : 0).integer(71, 2).integer(91, 3).real(14, -0.5).real(24, 9.5).real(14, 19.5).real(24, 9.5)
            .real(14, -0.5).real(24, -0.5);
    };
    DrawingText d;
    d.tables({{"0"}});
    d.dxf.section("BLOCKS").text(0, "BLOCK").text(8, "0").text(2, "Photo").integer(70, 0).point(10, 0, 0, 0);
    image(d.dxf, false);
    d.dxf.text(0, "ENDBLK").endSection();
    Translated out(entitiesOnly(d, [&](DrawingText& t) {
        image(t.dxf, true);
        t.insert("0", "Photo", 100, 50, 90);
    }));
    auto images = nodesOf<SoSeparator>(out.layer(0));
    ASSERT_EQ(images.size(), 2u);
    // Pixel centres lie at whole numbers, so the picture reaches from -0.5 to 19.5 across and from
    // -0.5 to 9.5 down. (-0.5, 9.5) is thus the bottom-left corner, (0, 0) in the drawing. (19.5,
    // 9.5) is 20 pixels of 0.5 to the right, (10, 0), and (-0.5, -0.5) is 10 pixels up, (0, 5).
    SoCoordinate3* clip = nodesOf<SoCoordinate3>(images[0])[0];
    ASSERT_EQ(clip->point.getNum(), 3);
    EXPECT_EQ(clip->point[0], SbVec3f(0, 0, 0)) << "the bottom-left corner";
    EXPECT_EQ(clip->point[1], SbVec3f(10, 0, 0));
    EXPECT_EQ(clip->point[2], SbVec3f(0, 5, 0)) << "the top-left corner";
    SoTextureCoordinate2* texture = nodesOf<SoTextureCoordinate2>(images[0])[0];
    ASSERT_EQ(texture->point.getNum(), 3);
    // Texture coordinates are shares of the whole picture, not of the clipped part: the triangle's
    // corners keep the values 0 and 1 they have as corners of the picture.
    EXPECT_EQ(texture->point[1], SbVec2f(1, 0));
    EXPECT_EQ(texture->point[2], SbVec2f(0, 1));
    SoCoordinate3* placed = nodesOf<SoCoordinate3>(images[1])[0];
    ASSERT_EQ(placed->point.getNum(), 4);
    // The far corner (10, 5) turns to (-5, 10), and the insertion point (100, 50) brings it to
    // (95, 60).
    EXPECT_NEAR(placed->point[2][0], 95.0f, 1e-4) << "turned by 90 degrees about (100, 50)";
    EXPECT_NEAR(placed->point[2][1], 60.0f, 1e-4);
}

// Surfaces from a modeller of the test's own.
struct MadeModeller : translator::SurfaceModeller {
    std::vector<translator::NurbSurfaceData> patches;
    std::vector<translator::LoftCrossSection> sections;
    // Keeps the profiles of the last loft for the test to look at; mutable because loft is a const
    // method.
    mutable std::vector<translator::LoftProfile> lofted;
    std::vector<translator::NurbSurfaceData> convertToNurbSurfaces(const drawing::Entity&) const override { return patches; }
    bool nurbData(const drawing::Entity&, translator::NurbSurfaceData& data) const override
    {
        // Without a patch it reports failure and leaves data as it was.
        if (patches.empty())
            return false;
        data = patches.front();
        return true;
    }
    bool crossSections(const drawing::Entity&, std::vector<translator::LoftCrossSection>& out) const override
    {
        out = sections;
        return true;
    }
    std::vector<translator::NurbSurfaceData> loft(const std::vector<translator::LoftProfile>& profiles) const override
    {
        lofted = profiles;
        return patches;
    }
};

// The smallest patch there is: degree 1 with two points each way, a flat unit square at height z.
// Each direction needs 2 + 1 + 1 = 4 knots.
translator::NurbSurfaceData patch2x2(double z = 0)
{
    translator::NurbSurfaceData s;
    s.uDegree = s.vDegree = 1;
    s.numU = s.numV = 2;
    // (u, v) at u * numV + v.
    s.controlPoints = {{0, 0, z}, {0, 1, z}, {1, 0, z}, {1, 1, z}};
    s.uKnots = s.vKnots = {0, 0, 1, 1};
    return s;
}

TEST(Surfaces, APatchIsComplexityControlPointsUFastestAndTheSurface)
{
    MadeModeller modeller;
    // Three patches for one entity: the expected list has a single Material at the front, then
    // complexity, points and surface for each patch.
    modeller.patches = {patch2x2(), patch2x2(1), patch2x2(2)};
    OneLayer layer([](DrawingText& t) { t.dxf.entity("REVOLVEDSURFACE", "0").integer(62, 2); }, {}, "Continuous", &modeller);
    Types expected {"Material"};
    for (int k = 0; k < 3; ++k)
        expected.insert(expected.end(), {"Complexity", "Coordinate3", "NurbsSurface"});
    expected.insert(expected.end(), {"Coordinate3", "FaceSet"});
    EXPECT_EQ(nodeTypes(layer.root()), expected);
    EXPECT_FLOAT_EQ(nodesOf<SoComplexity>(layer.root())[0]->value.getValue(), 0.8f);
    SoCoordinate3* c = nodesOf<SoCoordinate3>(layer.root())[0];
    // The patch stores its points with v running fastest, so its second one is (0, 1). The scene's
    // surface wants u fastest, so the second point there must be (1, 0). Leaving out the exchange
    // would swap the two directions.
    EXPECT_EQ(c->point[0], SbVec3f(0, 0, 0));
    EXPECT_EQ(c->point[1], SbVec3f(1, 0, 0));
    EXPECT_EQ(c->point[2], SbVec3f(0, 1, 0));
    EXPECT_EQ(c->point[3], SbVec3f(1, 1, 0));
    SoNurbsSurface* s = nodesOf<SoNurbsSurface>(layer.root())[0];
    EXPECT_EQ(s->numUControlPoints.getValue(), 2);
    EXPECT_EQ(s->numVControlPoints.getValue(), 2);
    EXPECT_EQ(s->uKnotVector.getNum(), 4);
}

TEST(Surfaces, RationalPatchesKeepTheirWeightsAndBadKnotsGiveTheControlNet)
{
    MadeModeller modeller;
    translator::NurbSurfaceData rational = patch2x2();
    rational.rational = true;
    // The weight 2 belongs to the second stored point, (0, 1). With u fastest that point comes
    // third, and multiplied by its weight it is (0, 2, 0, 2), which is checked at index 2 below.
    rational.weights = {1, 2, 1, 1};
    translator::NurbSurfaceData bad = patch2x2();
    // The right number of knots, but they descend from 1 to 0, so the patch cannot become a NURBS
    // surface.
    bad.uKnots = {0, 1, 0, 1};
    modeller.patches = {rational, bad};
    OneLayer layer([](DrawingText& t) { t.dxf.entity("EXTRUDEDSURFACE", "0"); }, {}, "Continuous", &modeller);
    EXPECT_EQ(nodeTypes(layer.root()), (Types {"Material", "Complexity", "Coordinate4", "NurbsSurface", "Coordinate3", "LineSet",
                                     "Coordinate3", "FaceSet"}));
    EXPECT_EQ(nodesOf<SoCoordinate4>(layer.root())[0]->point[2], SbVec4f(0, 2, 0, 2));
    // Two lines along u and two along v.
    EXPECT_EQ(nodesOf<SoLineSet>(layer.root())[0]->numVertices.getNum(), 4) << "the net of a 2 x 2 patch";
}

TEST(Surfaces, ALoftIsRebuiltFromItsArcsAndEmptyConversionsAddNoColour)
{
    MadeModeller modeller;
    modeller.patches = {patch2x2()};
    // Each section is given by two points and a start and an end angle in radians. The first runs
    // from 300 to 60 degrees, through zero.
    modeller.sections = {{{0, 0, 0}, {1, 0, 0}, 300 * M_PI / 180, 60 * M_PI / 180}, {{0, 0, 1}, {1, 0, 1}, 0, M_PI}};
    OneLayer loft([](DrawingText& t) { t.dxf.entity("LOFTEDSURFACE", "0").integer(62, 3); }, {}, "Continuous", &modeller);
    ASSERT_EQ(modeller.lofted.size(), 2u);
    // The arc covers 120 degrees, and a bulge is the tangent of a quarter of that: tan(30
    // degrees), or tan(pi / 6). Taking 60 - 300 without adding a turn would give -240 degrees and
    // a wrong bulge.
    EXPECT_NEAR(modeller.lofted[0].polyline.vertices[0].bulge, std::tan(M_PI / 6), 1e-12) << "-60 to 60 degrees";
    EXPECT_EQ(modeller.lofted[0].polyline.elevation, 0.0);
    EXPECT_EQ(modeller.lofted[1].polyline.elevation, 0.001);
    // Lofted surfaces get a complexity of 0.5, where the revolved one above has 0.8.
    EXPECT_FLOAT_EQ(nodesOf<SoComplexity>(loft.root())[0]->value.getValue(), 0.5f);

    // No modeller here: converted kinds draw nothing and set no colour; a NURB surface always
    // passes the colour step, and both log their texts.
    OneLayer empty([](DrawingText& t) {
        t.dxf.entity("EXTRUDEDSURFACE", "0").integer(62, 2);
        t.dxf.entity("LOFTEDSURFACE", "0").integer(62, 3);
        t.dxf.entity("NURBSURFACE", "0").integer(62, 4);
    });
    // Each of the three entities has a colour of its own, yet there is one Material, and the next
    // check shows it to be colour 4, cyan, of the NURB surface.
    EXPECT_EQ(nodeTypes(empty.root()), (Types {"Material", "Coordinate3", "FaceSet"}));
    EXPECT_EQ(nodesOf<SoMaterial>(empty.root())[0]->diffuseColor[0], SbColor(0, 1, 1));
    for (const char* text : {"PROCESSING EXTRUDED SURFACE SUCCESS...", "PROCESSING LOFTED SURFACE STARTED...",
                             "PROCESSING NURB SURFACE SUCCESS..."})
        EXPECT_NE(empty.out.console.find(text), std::string::npos) << text;
}

}  // namespace
