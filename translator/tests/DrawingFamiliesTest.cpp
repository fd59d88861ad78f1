// Regions, solids, texts, multilines, meshes and hatches: drawings the test writes, read and
// translated, and what their layer roots hold; the handlers' guards against damaged counts and
// indices; the scale of the written scene.
#include "translator/Translation.h"
#include "translator/entities/EntityHandlers.h"
#include "translator/tests/TranslatorTestSupport.h"
#include "platform/tests/TempDir.h"
#include "translator/DumpDwgHostApp.h"

#include "foundation/SceneValidation.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTransformSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/SoPrimitiveVertex.h>

#include <chrono>
#include <cmath>
#include <fstream>

namespace {

using namespace translatortest;

// The points of every triangle and line segment drawn under a root.
struct Drawn {
    std::vector<SbVec3f> triangles;  // three points each
    std::vector<SbVec3f> lines;      // two points each
    // Collects during construction: both callbacks get this object as their data and run inside
    // apply(), so the lists are complete once the constructor returns. Asking for the SoShape type
    // catches every kind of shape below it. The points are kept as the shape gives them, in its
    // own space, and the action's model matrix is not applied. A turn or shift held by a transform
    // node therefore doesn't show here, while one worked into the coordinates does.
    explicit Drawn(SoNode* root)
    {
        SoCallbackAction action;
        action.addTriangleCallback(SoShape::getClassTypeId(),
                                   [](void* data, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b,
                                      const SoPrimitiveVertex* c) {
                                       auto* d = static_cast<Drawn*>(data);
                                       for (const SoPrimitiveVertex* v : {a, b, c})
                                           d->triangles.push_back(v->getPoint());
                                   },
                                   this);
        action.addLineSegmentCallback(SoShape::getClassTypeId(),
                                      [](void* data, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b) {
                                          auto* d = static_cast<Drawn*>(data);
                                          d->lines.push_back(a->getPoint());
                                          d->lines.push_back(b->getPoint());
                                      },
                                      this);
        action.apply(root);
    }
    // Two empty lists count as finite, so a test that also needs something drawn has to check the
    // lists or the area itself.
    bool allFinite() const
    {
        for (const auto* list : {&triangles, &lines})
            for (const SbVec3f& p : *list)
                if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
                    return false;
        return true;
    }
};

// A translation of an empty drawing, its layer root (released by the translation) ready for a
// handler called directly.
struct Direct {
    // The order of these members matters: they are built from top to bottom, the log on the file
    // and the translation on the drawing and the log, and they are destroyed in reverse, so the
    // translation goes before what it was given.
    drawing::Drawing drawing;
    std::FILE* out = std::tmpfile();
    translator::ConsoleLog log {out};
    translator::Translation t {drawing, log};
    // The members are already built when this body runs. SoDB::init() has to come before scene()
    // reads anything with the scene library; calling it again for each Direct does no harm.
    Direct()
    {
        SoDB::init();
        t.layerRoot = new translator::scene::Separator;
    }
    // Gives back the reference held on the last scene read; without a call of scene() there is
    // none.
    ~Direct()
    {
        if (read)
            read->unref();
    }
    // The layer root as the scene library reads it from the written text.
    SoSeparator* scene()
    {
        // Each call writes and reads the layer root afresh, so handlers may be called between two
        // calls. The scene of the call before is released here: nodes taken from it are valid
        // until the next scene() or the end of this object.
        if (read)
            read->unref();
        read = libraryScene(*t.layerRoot);
        return read;
    }
    SoSeparator* read = nullptr;
};

// Sets the class name and the data and leaves the entity's other fields at their defaults. The
// data is one alternative of a variant, so a ModelerData or HatchData can be passed as it is.
drawing::Entity entityOf(const char* className, drawing::EntityData data)
{
    drawing::Entity entity;
    entity.className = className;
    entity.data = std::move(data);
    return entity;
}

std::string oneLayer(const std::function<void(DrawingText&)>& entities)
{
    // The layer table holds layer 0 alone, which is why the tests look up their result with
    // layer(0).
    DrawingText d;
    d.tables({{"0", 7, 0}});
    return entitiesOnly(d, entities);
}

// A face list is a run of a count followed by that many vertex indices. What has to hold is the
// step to the next count: a face dropped for a bad index still takes up its indices. In 3, 0, 1,
// 4, 3, 0, 1, 2 the index 4 is outside the four vertices 0 to 3, so the first face goes, and the
// second is still read from its own 3.
TEST(DrawingFamilies, FaceListsSkipCountsOfZeroOrLessAndIndicesOutsideTheVertices)
{
    const std::vector<drawing::Vec3> square {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    struct Case {
        const char* what;
        std::vector<int32_t> faceList;
        std::vector<int32_t> counts;  // of the faces kept
    };
    // For a negative count the number of entries passed over is its size: -2 skips 7 and 7, and
    // the next count is the 3. For INT32_MIN that size doesn't fit an int32_t, so negating it
    // would overflow.
    const Case cases[] = {
        {"two good faces", {3, 0, 1, 2, 3, 0, 2, 3}, {3, 3}},
        {"a count of 0 names nothing", {0, 3, 0, 1, 2}, {3}},
        {"a negative count passes over its indices", {-2, 7, 7, 3, 0, 1, 2}, {3}},
        {"-32768 runs to the end, no absolute value taken", {-32768, 3, 0, 1, 2}, {}},
        {"the smallest count there is", {INT32_MIN, 3, 0, 1, 2}, {}},
        {"an index beyond the vertices", {3, 0, 1, 4, 3, 0, 1, 2}, {3}},
        {"a negative index", {3, 0, -1, 2, 4, 0, 1, 2, 3}, {4}},
        {"a count past the list's end", {3, 0, 1, 2, 9, 0, 1}, {3}},
        {"faces of one and two corners", {1, 0, 2, 0, 1, 3, 0, 1, 2}, {3}},
    };
    for (const Case& c : cases) {
        Direct d;
        translator::FaceBatch batch;
        translator::appendFaceList(d.t, batch, square, c.faceList);
        EXPECT_EQ(batch.counts, c.counts) << c.what;
        // The batch keeps one point per corner, one face after the other, so its points must add
        // up to the counts. A face given up halfway that left points behind would shift the
        // corners of the faces after it.
        size_t total = 0;
        for (int32_t n : c.counts)
            total += static_cast<size_t>(n);
        EXPECT_EQ(batch.vertices.size(), total) << c.what;
    }
}

TEST(DrawingFamilies, ARegionChainsItsEdgesIntoOneOutlineAndStopsWhereNothingMatches)
{
    struct Case {
        const char* what;
        // Two points make one edge: points 0 and 1 the first, points 2 and 3 the second, and so
        // on.
        std::vector<drawing::Vec3> edges;
        int outline;  // points of the one face drawn, 0: none
    };
    // The square is chained from (0, 0) to (1, 0), then by the third edge turned round to (1, 1),
    // by the second turned round to (0, 1), and by the fourth turned round back to the start. That
    // makes four corners, with the closing point not repeated.
    const Case cases[] = {
        {"a square, edges out of order and turned", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}}, 4},
        // The fourth edge touches nothing chained: the pass that finds no match ends the outline.
        {"an edge apart", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {5, 5, 0}, {6, 6, 0}}, 3},
        // The first edge's end is reached again by the last edge: alone it gives one point.
        {"one edge: no face", {{0, 0, 0}, {1, 0, 0}}, 0},
        {"an odd point left over", {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {9, 9, 9}}, 0},
    };
    for (const Case& c : cases) {
        Direct d;
        drawing::ModelerData body;
        body.straightEdges = c.edges;
        translator::drawRegion(d.t, entityOf("AcDbRegion", body));
        const auto faces = nodesOf<SoFaceSet>(d.scene());
        if (c.outline == 0) {
            EXPECT_TRUE(faces.empty()) << c.what;
            continue;
        }
        // These two stop the test when they fail, because the lines after them read element 0.
        ASSERT_EQ(faces.size(), 1u) << c.what;
        ASSERT_EQ(faces[0]->numVertices.getNum(), 1) << c.what;
        EXPECT_EQ(faces[0]->numVertices[0], c.outline) << c.what;
        // Both lists belong to the translation and not to the region, so points left in them would
        // still be there when the next entity is drawn.
        EXPECT_TRUE(d.t.segmentPoints.empty() && d.t.outlinePoints.empty()) << c.what;
    }
}

// The counters of the translation are checked here, not the text of the log. They add up over the
// entity kinds: one binary solid and one binary region give 2 binary bodies. A body with curved
// parts is not given up as a whole, since its one planar face still has to give a triangle.
TEST(DrawingFamilies, BodiesThatCannotBeDrawnAreCountedInTheLog)
{
    Direct d;
    drawing::ModelerData binary;
    binary.binary = true;
    drawing::ModelerData curved;
    curved.curvedFaces = 2;
    curved.curvedEdges = 3;
    curved.faceVertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    curved.faceList = {3, 0, 1, 2};
    translator::draw3dSolid(d.t, entityOf("AcDb3dSolid", binary));
    translator::draw3dSolid(d.t, entityOf("AcDb3dSolid", curved));
    translator::drawRegion(d.t, entityOf("AcDbRegion", binary));
    EXPECT_EQ(d.t.modeler.binaryBodies, 2);
    EXPECT_EQ(d.t.modeler.curvedFaces, 2);
    EXPECT_EQ(d.t.modeler.curvedEdges, 3);
    EXPECT_EQ(Drawn(d.scene()).triangles.size(), 3u) << "the planar face is drawn";
}

TEST(DrawingFamilies, ARotatedTextTurnsItselfAndNothingAfterIt)
{
    Translated out(oneLayer([](DrawingText& t) {
        // The text stands at (10, 20), 2.5 high and turned by 90 degrees; the line after it runs
        // along y = 0 from x = 0 to x = 10. If the text's place or turn leaked out, it would act
        // on that line.
        t.dxf.entity("TEXT", "0").point(10, 10, 20, 0).real(40, 2.5).real(50, 90).text(1, "North");
        t.line("0", 0, 0, 10, 0);
    }));
    SoSeparator* root = out.layer(0);
    ASSERT_NE(root, nullptr);
    // A transform separator restores the transformation after its children and lets other state,
    // such as a material, pass on.
    const auto placed = nodesOf<SoTransformSeparator>(root);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_TRUE(nodesOf<SoRotationXYZ>(root).empty() && nodesOf<SoTranslation>(root).empty())
        << "the text's place and turn stay inside its own transform separator";
    const auto turn = nodesOf<SoRotationXYZ>(placed[0]);
    ASSERT_EQ(turn.size(), 1u);
    // Group 50 is in degrees and the node's angle in radians, so 90 becomes pi / 2. The node
    // stores a float, hence the tolerance.
    EXPECT_NEAR(turn[0]->angle.getValue(), M_PI / 2, 1e-6);
    const auto text = nodesOf<SoText3>(placed[0]);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_STREQ(text[0]->string[0].getString(), "North");
    // The line after the text lies where the drawing put it.
    const Drawn drawn(root);
    // Keeps the line points at y = 0, where the drawing put the line, and then checks that their x
    // lies between 0 and 10. The list must not be empty, or the loop over it would pass without
    // checking anything.
    std::vector<SbVec3f> lineEnds;
    for (const SbVec3f& p : drawn.lines)
        if (std::fabs(p[1]) < 1e-4f)
            lineEnds.push_back(p);
    ASSERT_FALSE(lineEnds.empty());
    for (const SbVec3f& p : lineEnds)
        EXPECT_TRUE(p[0] >= -1e-4f && p[0] <= 10.0001f) << p[0];
}

// The width is a number of characters. "Elm Street" has 10 and fits into 11, while "crossing"
// would take the line to 19. Whole lists are compared, so a blank left at the end of a line or an
// extra empty line fails; a text of blanks gives no line at all.
TEST(DrawingFamilies, MultilineTextWrapsWordsCountingCharactersNotBytes)
{
    struct Case {
        const char* what;
        std::string contents;
        double width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"plain words", "Elm Street crossing", 11, {"Elm Street", "crossing"}},
        // Seven characters in fourteen bytes fit a width of 8 (the blank between is not counted).
        {"accented words", "\xc3\xa4\xc3\xa4\xc3\xa4 \xc3\xb6\xc3\xb6\xc3\xb6\xc3\xb6 \xc3\xbc", 8,
         {"\xc3\xa4\xc3\xa4\xc3\xa4 \xc3\xb6\xc3\xb6\xc3\xb6\xc3\xb6", "\xc3\xbc"}},
        {"a word longer than the width keeps its line", "Hauptverkehrsstrasse B", 4, {"Hauptverkehrsstrasse", "B"}},
        {"blanks only", "   ", 5, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translator::wrapWords(c.contents, c.width), c.lines) << c.what;
}

TEST(DrawingFamilies, MultilineTextExtentsAreReadOrEstimatedFromTheContents)
{
    struct Case {
        const char* what;
        std::function<void(drawing::DxfWriter&)> groups;
        double width, height;
    };
    // Groups 42 and 43, when present, are taken as they are. Otherwise the width comes from the
    // longest line: "Kerb line" has 9 characters of 0.6 x 2 = 1.2 each, so 10.8. In the last case
    // the braces and the font code don't count and \P starts a new line, leaving "Road" and
    // "Kerb": 4 x 0.6 x 3 = 7.2 wide, and 3 high for the first line plus 5 for the second.
    const Case cases[] = {
        {"stored extents", [](drawing::DxfWriter& w) { w.real(40, 2).real(42, 30).real(43, 7).text(1, "Kerb"); }, 30, 7},
        {"one line: 0.6 of the height per character", [](drawing::DxfWriter& w) { w.real(40, 2).text(1, "Kerb line"); }, 9 * 1.2, 2},
        {"two paragraphs, format codes left out",
         [](drawing::DxfWriter& w) { w.real(40, 3).text(1, "{\\fArial|b1;Road}\\PKerb"); }, 4 * 1.8, 3 + 5},
    };
    for (const Case& c : cases) {
        DrawingText d;
        d.tables({{"0"}});
        const std::string bytes = entitiesOnly(d, [&](DrawingText& t) {
            t.dxf.entity("MTEXT", "0").point(10, 0, 0, 0);
            c.groups(t.dxf);
        });
        // Stops at the reader without translating, since the extents are already worked out in the
        // data it fills.
        drawing::Drawing drawing;
        ASSERT_EQ(drawing::readDxf(bytes.data(), bytes.size(), drawing).status, drawing::ReadStatus::Ok) << c.what;
        const auto& entities = drawing.blocks[static_cast<size_t>(drawing.modelSpace())].entities;
        ASSERT_EQ(entities.size(), 1u) << c.what;
        // std::get throws when the entity holds another kind of data, so an MTEXT read as
        // something else fails the test here.
        const auto& mtext = std::get<drawing::MTextData>(entities[0].data);
        EXPECT_NEAR(mtext.actualWidth, c.width, 1e-9) << c.what;
        EXPECT_NEAR(mtext.actualHeight, c.height, 1e-9) << c.what;
    }
}

// A multiline of the standard style through the vertices, each with its direction and miter.
void mline(DrawingText& t, const std::vector<std::array<double, 6>>& vertices, int elements, int parametersPerVertex)
{
    // The start point is taken from the first vertex, so the list must not be empty. The number of
    // elements is written from its own argument and not from the parameters that follow, which
    // lets a case make the two disagree.
    t.dxf.entity("MLINE", "0").text(2, "STANDARD").real(40, 1).integer(70, 0).integer(71, 0).integer(72, static_cast<int64_t>(vertices.size()))
        .integer(73, elements).point(10, vertices[0][0], vertices[0][1], 0);
    for (const auto& v : vertices) {
        // Group 11 is the vertex, 12 the direction of the segment that leaves it and 13 the miter
        // there. Each parameter set then says that two values follow (74), gives the offset and a
        // 0, and has no fill values (75). The first set has the offset 0.5, and those after it
        // have -0.5.
        t.dxf.point(11, v[0], v[1], 0).point(12, v[2], v[3], 0).point(13, v[4], v[5], 0);
        for (int e = 0; e < parametersPerVertex; ++e)
            t.dxf.integer(74, 2).real(41, e == 0 ? 0.5 : -0.5).real(41, 0).integer(75, 0);
    }
}

TEST(DrawingFamilies, AMultilineThatTurnsBackStaysFiniteAndItsParametersAreChecked)
{
    struct Case {
        const char* what;
        std::vector<std::array<double, 6>> vertices;
        int elements;
        int parameters;
    };
    // A vertex is written as x, y, direction x, y and miter x, y. Turning back has the miter (0,
    // 0) at its middle vertex: dividing by its length, or by its part across the line, would give
    // infinite or undefined points.
    const Case cases[] = {
        {"a bend", {{0, 0, 1, 0, 0, 1}, {10, 0, 0, 1, -1, 1}, {10, 10, 0, 1, -1, 0}}, 2, 2},
        // The second segment runs back along the first: the miter has no direction.
        {"turning back", {{0, 0, 1, 0, 0, 1}, {10, 0, -1, 0, 0, 0}, {0, 0, -1, 0, 0, 1}}, 2, 2},
        {"more elements than parameters", {{0, 0, 1, 0, 0, 1}, {10, 0, 1, 0, 0, 1}}, 5, 1},
        {"parameters beyond the elements", {{0, 0, 1, 0, 0, 1}, {10, 0, 1, 0, 0, 1}}, 1, 4},
        {"one vertex", {{3, 3, 1, 0, 0, 1}}, 2, 2},
    };
    for (const Case& c : cases) {
        Translated out(oneLayer([&](DrawingText& t) { mline(t, c.vertices, c.elements, c.parameters); }));
        ASSERT_NE(out.layer(0), nullptr) << c.what;
        const Drawn drawn(out.layer(0));
        // Both checks are needed: empty lists would pass as finite, and each case, the single
        // vertex too, has to draw lines.
        EXPECT_TRUE(drawn.allFinite()) << c.what;
        EXPECT_FALSE(drawn.lines.empty()) << c.what;
    }
}

TEST(DrawingFamilies, MeshSizesAndFaceIndicesFromTheFileStayInsideTheVertices)
{
    // Flag 16 makes the polyline a polygon mesh, 1 closes it in the M direction and 32 in the N
    // direction. The vertices are laid out three to a row whatever m and n say, so the sizes in
    // the file can contradict the number of vertices.
    auto polygonMesh = [](int m, int n, int vertices, int flags) {
        return oneLayer([=](DrawingText& t) {
            t.dxf.entity("POLYLINE", "0").integer(66, 1).integer(70, 16 | flags).integer(71, m).integer(72, n).point(10, 0, 0, 0);
            for (int k = 0; k < vertices; ++k)
                t.dxf.entity("VERTEX", "0").point(10, k % 3, k / 3, 0).integer(70, 64);
            t.dxf.text(0, "SEQEND");
        });
    };
    // Flag 64 makes the polyline a polyface mesh. Vertices flagged 192 carry the coordinates, and
    // those flagged 128 are faces holding up to four corner numbers. The numbers start at 1, a
    // minus sign hides the edge that begins there, and 0 means no corner.
    auto polyface = [](std::vector<std::array<int, 4>> faces) {
        return oneLayer([=](DrawingText& t) {
            t.dxf.entity("POLYLINE", "0").integer(66, 1).integer(70, 64).integer(71, 4).integer(72, static_cast<int64_t>(faces.size()))
                .point(10, 0, 0, 0);
            for (auto [x, y] : std::vector<std::pair<int, int>> {{0, 0}, {1, 0}, {1, 1}, {0, 1}})
                t.dxf.entity("VERTEX", "0").point(10, x, y, 0).integer(70, 192);
            for (const auto& f : faces)
                t.dxf.entity("VERTEX", "0").point(10, 0, 0, 0).integer(70, 128).integer(71, f[0]).integer(72, f[1]).integer(73, f[2])
                    .integer(74, f[3]);
            t.dxf.text(0, "SEQEND");
        });
    };
    struct Case {
        const char* what;
        std::string drawing;
        size_t triangles;  // 0 for the closed mesh: more than the open one's
    };
    // A 3 by 3 grid has 2 x 2 cells of two triangles, so 8; with 30000 rows claimed, the nine
    // vertices still make three rows and the same 8. A quad and a triangle give 2 + 1, where -2 is
    // corner 2 with its edge hidden. With corner 9 or -32768 left out, each of those faces has
    // three corners and gives one triangle. The size of -32768 doesn't fit a 16-bit integer.
    const Case cases[] = {
        {"a 3 by 3 grid", polygonMesh(3, 3, 9, 0), 8},
        {"sizes beyond the vertices: the rows there are", polygonMesh(30000, 3, 9, 0), 8},
        {"negative sizes", polygonMesh(-3, -3, 9, 0), 0},
        {"closed both ways", polygonMesh(3, 3, 9, 1 | 32), 0},
        {"a quad and a triangle", polyface({{{1, 2, 3, 4}}, {{1, -2, 3, 0}}}), 3},
        {"indices beyond the vertices and -32768", polyface({{{1, 2, 9, 4}}, {{-32768, 1, 2, 3}}}), 2},
        {"a face of no vertices, one of two", polyface({{{0, 0, 0, 0}}, {{1, 2, 0, 0}}, {{1, 2, 3, 0}}}), 1},
    };
    for (const Case& c : cases) {
        Translated out(c.drawing);
        // The layer root has to be there even when the mesh gives no face, as with the negative
        // sizes.
        ASSERT_NE(out.layer(0), nullptr) << c.what;
        const Drawn drawn(out.layer(0));
        EXPECT_TRUE(drawn.allFinite()) << c.what;
        // The text of the case decides here: a 0 means "no triangles" for the negative sizes, but
        // "more than 8" for the mesh closed both ways. If that case is renamed, this string must
        // change with it, or the case is compared with 0.
        if (c.triangles > 0 || std::string(c.what) != "closed both ways")
            EXPECT_EQ(drawn.triangles.size() / 3, c.triangles) << c.what;
        else
            EXPECT_GT(drawn.triangles.size() / 3, 8u) << "the closing rows add faces";
    }
}

TEST(DrawingFamilies, ASubdivisionMeshIsDrawnAtItsLevelAndBadFacesAreLeftOut)
{
    // Group 91 is the subdivision level and 92 the number of vertices. Group 93 is the length of
    // the face list with its counts included, so one quadrilateral, 4, 0, 1, 2, 3, is written as 5
    // entries. No edges and no creases follow.
    auto mesh = [](int level, std::vector<int> faceList) {
        return oneLayer([=](DrawingText& t) {
            t.dxf.entity("MESH", "0").text(100, "AcDbSubDMesh").integer(71, 2).integer(72, 0).integer(91, level).integer(92, 4);
            for (auto [x, y] : std::vector<std::pair<int, int>> {{0, 0}, {4, 0}, {4, 4}, {0, 4}})
                t.dxf.point(10, x, y, 0);
            t.dxf.integer(93, static_cast<int64_t>(faceList.size()));
            for (int v : faceList)
                t.dxf.integer(90, v);
            t.dxf.integer(94, 0).integer(95, 0).integer(90, 0);
        });
    };
    struct Case {
        const char* what;
        std::string drawing;
        size_t quads;
    };
    // Each level splits a quadrilateral into four, so level 2 gives 4 x 4 = 16 and level 1 gives
    // 4. The count of -5 passes over the five entries after it, which are the whole good face, and
    // nothing is left to draw.
    const Case cases[] = {
        {"level 0", mesh(0, {4, 0, 1, 2, 3}), 1},
        {"level 2: sixteen quadrilaterals", mesh(2, {4, 0, 1, 2, 3}), 16},
        {"an index beyond the vertices", mesh(1, {4, 0, 1, 2, 7}), 0},
        {"a count of 0 and a good face", mesh(1, {0, 4, 0, 1, 2, 3}), 4},
        {"a negative count", mesh(1, {-5, 4, 0, 1, 2, 3}), 0},
    };
    for (const Case& c : cases) {
        Translated out(c.drawing);
        ASSERT_NE(out.layer(0), nullptr) << c.what;
        const Drawn drawn(out.layer(0));
        // A quadrilateral is drawn as two triangles of three points, so 6 points each.
        EXPECT_EQ(drawn.triangles.size(), c.quads * 6) << c.what;
        EXPECT_TRUE(drawn.allFinite()) << c.what;
    }
}

// A hatch of one loop; `loop` writes the loop's groups after its flags.
std::string hatch(bool solid, bool associative, int loopFlags, const std::function<void(drawing::DxfWriter&)>& loop,
                  const std::function<void(drawing::DxfWriter&)>& before = {})
{
    return oneLayer([&](DrawingText& t) {
        if (before)
            before(t.dxf);
        // The loop count is fixed at 1 and the flags (92) come last, because the loop's own groups
        // have to follow them directly.
        t.dxf.entity("HATCH", "0").text(100, "AcDbHatch").point(10, 0, 0, 0).point(210, 0, 0, 1).text(2, solid ? "SOLID" : "ANSI31")
            .integer(70, solid ? 1 : 0).integer(71, associative ? 1 : 0).integer(91, 1).integer(92, loopFlags);
        loop(t.dxf);
        // The pattern groups belong to a hatch that isn't solid. They give one family of unbroken
        // lines at 45 degrees, each moved by (-0.5, 0.5) from the one before. That step is square
        // to the lines, so they lie about 0.71 apart and several of them cross the 4 by 4 square.
        t.dxf.integer(75, 0).integer(76, 1);
        if (!solid)
            t.dxf.real(52, 0).real(41, 1).integer(77, 0).integer(78, 1).real(53, 45).real(43, 0).real(44, 0).real(45, -0.5)
                .real(46, 0.5).integer(79, 0);
        t.dxf.integer(98, 0);
    });
}

void squareEdges(drawing::DxfWriter& w)
{
    // Four edges of type 1, a line from group 10/20 to 11/21. The first corner is repeated as the
    // fifth, so edge k runs from corner k to k + 1 and the last one closes the loop. Group 97 says
    // that no source objects follow.
    w.integer(93, 4);
    const double corners[5][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
    for (int k = 0; k < 4; ++k)
        w.integer(72, 1).real(10, corners[k][0]).real(20, corners[k][1]).real(11, corners[k + 1][0]).real(21, corners[k + 1][1]);
    w.integer(97, 0);
}

// A square edge loop from (x0, y0) to (x1, y1), counter-clockwise.
std::function<void(drawing::DxfWriter&)> squareLoop(double x0, double y0, double x1, double y1)
{
    // The corners are captured by value because the function returned runs later, when the hatch
    // is written and the arguments here are gone.
    return [=](drawing::DxfWriter& w) {
        w.integer(93, 4);
        const double corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        for (int k = 0; k < 4; ++k)
            w.integer(72, 1).real(10, corners[k][0]).real(20, corners[k][1]).real(11, corners[k + 1][0]).real(21, corners[k + 1][1]);
        w.integer(97, 0);
    };
}

// A solid hatch of several loops, each given as its flags and its groups.
std::string solidHatch(const std::vector<std::pair<int, std::function<void(drawing::DxfWriter&)>>>& loops)
{
    return oneLayer([&](DrawingText& t) {
        // The loops are written in the order given, so a case can put a hole before the loop
        // around it.
        t.dxf.entity("HATCH", "0").text(100, "AcDbHatch").point(10, 0, 0, 0).point(210, 0, 0, 1).text(2, "SOLID").integer(70, 1)
            .integer(71, 0).integer(91, static_cast<int64_t>(loops.size()));
        for (const auto& [flags, write] : loops) {
            t.dxf.integer(92, flags);
            write(t.dxf);
        }
        t.dxf.integer(75, 0).integer(76, 1).integer(98, 0);
    });
}

// Adds up the size of each triangle seen along z, whichever way round it runs: (0, 0), (4, 0), (4,
// 4) gives |4 x 4 - 4 x 0| / 2 = 8. Triangles that overlap count twice, so filling a place twice
// shows as too much area.
double triangleArea(const Drawn& drawn)
{
    double area = 0.0;
    for (size_t k = 0; k + 2 < drawn.triangles.size(); k += 3) {
        const SbVec3f& a = drawn.triangles[k];
        const SbVec3f& b = drawn.triangles[k + 1];
        const SbVec3f& c = drawn.triangles[k + 2];
        area += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2.0;
    }
    return area;
}

// True when a point lies in one of the drawn triangles.
bool covered(const Drawn& drawn, float x, float y)
{
    // Each value tells by its sign on which side of one edge the point lies. Signs that differ put
    // the point outside; this works for triangles of either direction. For (0, 0), (4, 0), (4, 4)
    // the point (5, 5) gives 20 and -4, so it is outside, while (2, 2) gives 8, 8 and 0 and counts
    // as covered. A point on an edge has to count, because the middle of a square lies on the
    // diagonal between its two triangles.
    for (size_t k = 0; k + 2 < drawn.triangles.size(); k += 3) {
        const SbVec3f& a = drawn.triangles[k];
        const SbVec3f& b = drawn.triangles[k + 1];
        const SbVec3f& c = drawn.triangles[k + 2];
        const float d1 = (x - b[0]) * (a[1] - b[1]) - (a[0] - b[0]) * (y - b[1]);
        const float d2 = (x - c[0]) * (b[1] - c[1]) - (b[0] - c[0]) * (y - c[1]);
        const float d3 = (x - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (y - a[1]);
        if (!(((d1 < 0) || (d2 < 0) || (d3 < 0)) && ((d1 > 0) || (d2 > 0) || (d3 > 0))))
            return true;
    }
    return false;
}

// The loop kinds are bit flags (1 external, 2 polyline, 16 outermost ...): every loop is traced,
// and loops inside loops are holes, filled again one level further in (even-odd).
TEST(DrawingFamilies, HatchLoopsAreFilledEvenOddWhateverTheirFlags)
{
    // In a polyline loop group 72 tells whether bulges are given, 73 whether the loop is closed
    // and 93 the number of vertices. In an edge loop the same 72 is the type of an edge.
    auto polyline = [](drawing::DxfWriter& w) {
        w.integer(72, 0).integer(73, 1).integer(93, 4);
        for (auto [x, y] : std::vector<std::pair<int, int>> {{0, 0}, {4, 0}, {4, 4}, {0, 4}})
            w.real(10, x).real(20, y);
        w.integer(97, 0);
    };
    // A polyline loop with a bulge of 1 on its top side: a half disc of radius 2 on the square.
    auto bulged = [](drawing::DxfWriter& w) {
        // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees, and it
        // belongs to the segment that starts at its vertex. Here that is the one from (4, 4) to
        // (0, 4), which bows up to (2, 6) and adds 2 pi to the area of 16.
        w.integer(72, 1).integer(73, 1).integer(93, 4);
        const double v[4][3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 1}, {0, 4, 0}};
        for (const auto& p : v)
            w.real(10, p[0]).real(20, p[1]).real(42, p[2]);
        w.integer(97, 0);
    };
    // A full ellipse as a single edge: the half axis is 4 long and the ratio 0.5 makes the other
    // 2, so the area is pi x 4 x 2 = 8 pi and the top lies at y = 2.
    auto ellipse = [](drawing::DxfWriter& w) {
        w.integer(93, 1).integer(72, 3).real(10, 0).real(20, 0).real(11, 4).real(21, 0).real(40, 0.5).real(50, 0).real(51, 360)
            .integer(73, 1).integer(97, 0);
    };
    struct Case {
        const char* what;
        std::string drawing;
        double area;
        std::vector<std::pair<float, float>> in, out;  // points filled and points not
    };
    const double pi = M_PI;
    // The areas follow from the nesting: a hole gives 16 - 4 = 12, and an island in a hole 36 - 16
    // + 4 = 24. The hole given first has the same area, so the order of the loops must not matter.
    // The point (0.2, 5.8) lies above the square but about 2.55 from the arc's centre (2, 4),
    // which is outside its radius of 2.
    const Case cases[] = {
        {"external edge loop", solidHatch({{1, squareLoop(0, 0, 4, 4)}}), 16, {{2, 2}}, {{5, 5}}},
        {"polyline loop (2)", solidHatch({{2, polyline}}), 16, {{2, 2}}, {}},
        {"outermost polyline loop (2 | 16)", solidHatch({{18, polyline}}), 16, {{2, 2}}, {}},
        {"external polyline loop (1 | 2 | 4)", solidHatch({{7, polyline}}), 16, {{2, 2}}, {}},
        {"outermost edge loop (16) alone", solidHatch({{16, squareLoop(0, 0, 4, 4)}}), 16, {{2, 2}}, {}},
        {"a hole", solidHatch({{17, squareLoop(0, 0, 4, 4)}, {0, squareLoop(1, 1, 3, 3)}}), 12, {{0.5f, 0.5f}}, {{2, 2}}},
        {"an island in a hole", solidHatch({{17, squareLoop(0, 0, 6, 6)}, {0, squareLoop(1, 1, 5, 5)}, {0, squareLoop(2, 2, 4, 4)}}),
         24, {{0.5f, 0.5f}, {3, 3}}, {{1.5f, 1.5f}}},
        {"the hole given first", solidHatch({{0, squareLoop(1, 1, 3, 3)}, {17, squareLoop(0, 0, 4, 4)}}), 12, {}, {{2, 2}}},
        {"a polyline bulge is an arc", solidHatch({{2, bulged}}), 16 + 2 * pi, {{2, 5.5f}}, {{0.2f, 5.8f}}},
        {"an elliptic edge", solidHatch({{1, ellipse}}), 8 * pi, {{0, 1.5f}}, {{0, 2.5f}}},
    };
    for (const Case& c : cases) {
        Translated out(c.drawing);
        ASSERT_NE(out.layer(0), nullptr) << c.what;
        const Drawn drawn(out.layer(0));
        // Curves are drawn as straight pieces and come out slightly off, hence the one per cent.
        // The area shows how much is filled and the points below show where: either alone could
        // pass with the wrong part filled.
        EXPECT_NEAR(triangleArea(drawn), c.area, c.area * 0.01) << c.what;
        for (auto [x, y] : c.in)
            EXPECT_TRUE(covered(drawn, x, y)) << c.what << ": " << x << ", " << y << " filled";
        for (auto [x, y] : c.out)
            EXPECT_FALSE(covered(drawn, x, y)) << c.what << ": " << x << ", " << y << " not filled";
    }
}

// A clockwise arc edge runs from its end angle back to its start (its angles are stored as their
// complements): the loop of a line and a clockwise half circle is the half disc below the line.
TEST(DrawingFamilies, ClockwiseArcEdgesRunTheirOwnWay)
{
    for (bool clockwise : {true, false}) {
        const std::string drawing = solidHatch({{1, [clockwise](drawing::DxfWriter& w) {
                                                    // Both runs store the same line and the same angles,
                                                    // and only group 73 differs. Read as complements, 0
                                                    // to 180 runs from 0 down through -90 degrees, which
                                                    // is (2, -2), to -180.
                                                    w.integer(93, 2).integer(72, 1).real(10, 0).real(20, 0).real(11, 4).real(21, 0);
                                                    // Counter-clockwise: 0 to 180 degrees from (4, 0) over (2, 2);
                                                    // clockwise: from (4, 0) under (2, -2), stored as 0 to 180.
                                                    w.integer(72, 2).real(10, 2).real(20, 0).real(40, 2).real(50, 0).real(51, 180)
                                                        .integer(73, clockwise ? 0 : 1);
                                                    w.integer(97, 0);
                                                }}});
        Translated out(drawing);
        ASSERT_NE(out.layer(0), nullptr);
        const Drawn drawn(out.layer(0));
        // Either half disc of radius 2 has the area 2 pi, so the area can't tell the directions
        // apart; the two points, above and below the line, do.
        EXPECT_NEAR(triangleArea(drawn), 2 * M_PI, 0.05) << clockwise;
        EXPECT_EQ(covered(drawn, 2, -1), clockwise) << clockwise;
        EXPECT_EQ(covered(drawn, 2, 1), !clockwise) << clockwise;
    }
}

TEST(DrawingFamilies, HatchPatternLinesStayInsideTheirLoopAndAssociativeHatchesKeepTheirFill)
{
    {
        Translated out(hatch(false, false, 1, squareEdges));
        ASSERT_NE(out.layer(0), nullptr);
        const Drawn drawn(out.layer(0));
        // A pattern that drew nothing would pass the loop below. The square is convex, so a line
        // with both ends inside it lies inside along its whole length.
        EXPECT_FALSE(drawn.lines.empty());
        for (const SbVec3f& p : drawn.lines)
            EXPECT_TRUE(p[0] >= -1e-3f && p[0] <= 4.001f && p[1] >= -1e-3f && p[1] <= 4.001f)
                << "a pattern line outside the loop at " << p[0] << ", " << p[1];
    }
    // An associative hatch bound to lines keeps its fill: its own loop is traced.
    Translated associative(hatch(true, true, 1, squareEdges));
    ASSERT_NE(associative.layer(0), nullptr);
    EXPECT_NEAR(triangleArea(Drawn(associative.layer(0))), 16, 0.01);
}

TEST(DrawingFamilies, DamagedEllipticBoundariesEndAndDrawOnlyFinitePoints)
{
    // The ends are picked for code that brings angles into range by adding turns. At 1e300 a full
    // turn is lost in rounding and the angle doesn't change, comparisons with a NaN are false, and
    // -1e-30 plus a turn is just the turn. An endless loop shows as a test that doesn't finish,
    // since there is no time limit here.
    for (double end : {0.0, -1.0, -1e-30, std::nan(""), 1e300}) {
        Direct d;
        drawing::HatchData data;
        data.solid = true;
        // The edge is set up directly, without a DXF text, so that the exact values, the NaN
        // included, reach the handler.
        drawing::HatchLoop loop;
        loop.flags = 1;
        drawing::HatchEdge edge;
        edge.type = drawing::HatchEdge::EllipticArc;
        edge.majorAxis = {4, 0, 0};
        edge.ratio = 0.5;
        edge.endAngle = end;
        loop.edges.push_back(edge);
        data.loops.push_back(loop);
        translator::drawHatch(d.t, entityOf("AcDbHatch", data));
        EXPECT_TRUE(Drawn(d.scene()).allFinite()) << end;
        EXPECT_TRUE(d.t.outlinePoints.empty()) << end;
    }
}

TEST(DrawingFamilies, ADrawingUnitIsScaledToTheProgramsInch)
{
    struct Case {
        const char* what;
        int units;
        int measurement;
        double inches;
    };
    // The measurement counts only when no unit is given: 0 then means feet, and 1 or a missing
    // value (-1) metres. With a unit it is ignored, as for feet marked metric and millimetres
    // marked imperial. A US survey foot is 1200 / 3937 m, about 12.000024 inches, and the tight
    // relative tolerance keeps it apart from the plain foot.
    const Case cases[] = {
        {"no units, no measurement: metres", 0, -1, 1.0 / 0.0254},
        {"no units, metric", 0, 1, 1.0 / 0.0254},
        {"no units, imperial: feet", 0, 0, 12.0},
        {"inches", 1, -1, 1.0},
        {"feet", 2, 1, 12.0},
        {"millimetres", 4, 0, 1.0 / 25.4},
        {"metres", 6, 0, 1.0 / 0.0254},
        {"kilometres", 7, 1, 1000.0 / 0.0254},
        {"US survey feet", 21, 0, 1200.0 / 3937.0 / 0.0254},
    };
    for (const Case& c : cases) {
        drawing::Header header;
        header.insertionUnits = c.units;
        header.measurement = c.measurement;
        EXPECT_NEAR(translator::drawingUnitInInches(header), c.inches, c.inches * 1e-12) << c.what;
    }
}

TEST(DrawingFamilies, ARoadDrawn100MetresLongIs100MetresLongInTheWrittenScene)
{
    SoDB::init();  // the written scene is read back with the scene library
    TempDir folder;
    struct Case {
        const char* what;
        int units;  // -1: no $INSUNITS
        double length;
    };
    // The same road three times: 100 units in metres, 100 with no unit in the header, which count
    // as metres, and 100000 in millimetres.
    const Case cases[] = {{"metres", 6, 100}, {"no units given", -1, 100}, {"millimetres", 4, 100000}};
    for (const Case& c : cases) {
        drawing::DxfWriter dxf(drawing::DxfWriter::Form::Ascii);
        dxf.section("HEADER").text(9, "$ACADVER").text(1, "AC1015");
        if (c.units >= 0)
            dxf.text(9, "$INSUNITS").integer(70, c.units);
        dxf.endSection();
        dxf.section("ENTITIES");
        // Two lines from the origin, the second half as long and along y, so the box shows a scale
        // that is wrong in one direction or has the axes swapped.
        dxf.entity("LINE", "0").point(10, 0, 0, 0).point(11, c.length, 0, 0);
        dxf.entity("LINE", "0").point(10, 0, 0, 0).point(11, 0, c.length / 2, 0);
        dxf.endSection();
        dxf.endOfFile();
        const std::string input = folder.path() + "/road.dxf";
        const std::string output = folder.path() + "/road.iv";
        std::ofstream(input, std::ios::binary) << dxf.bytes();
        std::FILE* out = std::tmpfile();
        {
            // The log writes to this file, so the inner block ends the host and the log before the
            // file is closed.
            translator::ConsoleLog log(out);
            translator::DumpDwgHostApp host(log);
            translator::convertDrawing(input, output, log, host);
        }
        std::fclose(out);
        std::string problem;
        SoSeparator* scene = readCheckedSceneFile(output, &problem);
        ASSERT_NE(scene, nullptr) << c.what << ": " << problem;
        // The reader's result is held by a reference of its own while the action passes over it,
        // and unref() then frees it.
        scene->ref();
        // Unlike Drawn, this action takes the transformations in the scene into account, so the
        // size is right whether the scale is a node or part of the coordinates. The road is 100 /
        // 0.0254, about 3937 inches long.
        SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
        box.apply(scene);
        float x0, y0, z0, x1, y1, z1;
        box.getBoundingBox().getBounds(x0, y0, z0, x1, y1, z1);
        const double inches = 100.0 / 0.0254;
        EXPECT_NEAR(x1 - x0, inches, inches * 1e-5) << c.what;
        EXPECT_NEAR(y1 - y0, inches / 2, inches * 1e-5) << c.what;
        scene->unref();
    }
}

}  // namespace

namespace {

// A leader's arrowhead sits at its first vertex, points there along the first segment and is as
// large as the arrow size times the dimension scale; without an arrow block it is the closed
// filled arrow. In a turned block reference the whole leader turns with it.
TEST(DrawingFamilies, ALeadersArrowheadIsAtItsFirstVertexAlongItsFirstSegment)
{
    auto leaderDrawing = [](bool withBlock, bool inBlock) {
        DrawingText d;
        d.dxf.section("HEADER").text(9, "$MEASUREMENT").integer(70, 1).endSection();
        // The tables are written by hand because the arrow is found through handles: group 341 of
        // the dimension style names the block record 2F, not the BLOCK with the handle 2E. A
        // dimension style has its own handle in group 105.
        d.dxf.section("TABLES");
        d.dxf.text(0, "TABLE").text(2, "LAYER").text(0, "LAYER").text(2, "0").integer(70, 0).integer(62, 7).text(6, "Continuous");
        d.dxf.text(0, "ENDTAB").text(0, "TABLE").text(2, "BLOCK_RECORD");
        d.dxf.text(0, "BLOCK_RECORD").text(5, "1F").text(2, "*Model_Space");
        d.dxf.text(0, "BLOCK_RECORD").text(5, "2F").text(2, "_Tick");
        d.dxf.text(0, "BLOCK_RECORD").text(5, "3F").text(2, "Note");
        d.dxf.text(0, "ENDTAB").text(0, "TABLE").text(2, "DIMSTYLE");
        // Arrow size 2 (group 41) times the overall scale 3 (group 40) makes the arrowhead 6 long.
        d.dxf.text(0, "DIMSTYLE").text(105, "2A").text(2, "Standard").real(41, 2).real(40, 3);
        if (withBlock)
            d.dxf.text(341, "2F");
        d.dxf.text(0, "ENDTAB").endSection();
        auto leader = [](drawing::DxfWriter& w) {
            // From (10, 10) up to (10, 20), then right: the arrow points down at (10, 10).
            w.entity("LEADER", "0").text(3, "Standard").integer(71, 1).integer(72, 0).integer(76, 3).point(10, 10, 10, 0)
                .point(10, 10, 20, 0).point(10, 15, 20, 0);
        };
        d.dxf.section("BLOCKS");
        // A tick of one unit along minus x from its tip at the origin.
        d.dxf.text(0, "BLOCK").text(5, "2E").text(8, "0").text(2, "_Tick").integer(70, 0).point(10, 0, 0, 0);
        // The arrow points down at its tip, so the block's plus x turns to minus y and its minus x
        // to plus y. The end (-1, 0), scaled by 6, therefore lands 6 above the tip at (10, 16).
        d.dxf.entity("LINE", "0").point(10, 0, 0, 0).point(11, -1, 0, 0);
        d.dxf.text(0, "ENDBLK");
        d.dxf.text(0, "BLOCK").text(8, "0").text(2, "Note").integer(70, 0).point(10, 0, 0, 0);
        leader(d.dxf);
        d.dxf.text(0, "ENDBLK").endSection();
        return entitiesOnly(d, [&](DrawingText& t) {
            // Either way the leader is the same; in the block it is reached through an insert at
            // the origin turned by 90 degrees.
            if (inBlock)
                t.insert("0", "Note", 0, 0, 90);
            else
                leader(t.dxf);
        });
    };
    // The arrow block: its tick from the tip (10, 10) up along the first segment, 2 x 3 long.
    {
        Translated out(leaderDrawing(true, false));
        const Drawn drawn(out.layer(0));
        bool tick = false;
        // The points come in pairs, one pair for each segment. The leader's own line starts at the
        // same tip and runs up to (10, 20), so the far end has to be compared as well to find the
        // tick.
        for (size_t k = 0; k + 1 < drawn.lines.size(); k += 2) {
            const SbVec3f& a = drawn.lines[k];
            const SbVec3f& b = drawn.lines[k + 1];
            if ((a - SbVec3f(10, 10, 0)).length() < 1e-4f && (b - SbVec3f(10, 16, 0)).length() < 1e-4f)
                tick = true;
        }
        EXPECT_TRUE(tick) << "the tick from (10, 10) to (10, 16)";
    }
    // The closed filled arrow: one triangle with its tip at (10, 10), 6 long, 2 wide.
    for (bool inBlock : {false, true}) {
        Translated out(leaderDrawing(false, inBlock));
        const Drawn drawn(out.layer(0));
        // Exactly one triangle, and the checks below rely on its order: the tip first, then the
        // two back corners. Their middle is the arrow's tail and their distance its width, a third
        // of the length.
        ASSERT_EQ(drawn.triangles.size(), 3u) << inBlock;
        // Turned by 90 degrees in the block: (x, y) lands at (-y, x).
        const SbVec3f tip = inBlock ? SbVec3f(-10, 10, 0) : SbVec3f(10, 10, 0);
        // The tail (10, 16) lands at (-16, 10). Drawn applies no transformation, so these checks
        // hold when the block's turn is already part of the written coordinates.
        const SbVec3f tail = inBlock ? SbVec3f(-16, 10, 0) : SbVec3f(10, 16, 0);
        EXPECT_LT((drawn.triangles[0] - tip).length(), 1e-4f) << inBlock;
        const SbVec3f middle = (drawn.triangles[1] + drawn.triangles[2]) * 0.5f;
        EXPECT_LT((middle - tail).length(), 1e-4f) << inBlock;
        EXPECT_NEAR((drawn.triangles[1] - drawn.triangles[2]).length(), 2.0f, 1e-4) << inBlock;
    }
}

}  // namespace
