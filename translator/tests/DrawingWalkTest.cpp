// The walk over layers and block references, the colour step and the layer roots it writes.
#include "translator/ColorTable.h"
#include "translator/tests/TranslatorTestSupport.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoMatrixTransform.h>

#include <cmath>

#include <functional>

namespace {

using namespace translatortest;
using Types = std::vector<std::string>;

SbVec3f firstPoint(SoSeparator* root, int coordinateNode = 0)
{
    return nodesOf<SoCoordinate3>(root)[static_cast<size_t>(coordinateNode)]->point[0];
}

TEST(ColorTable, IndexColoursAsTheDrawingColourIndexDefinesThem)
{
    struct Case {
        int index;
        float r, g, b;
    };
    for (const Case& c : {Case {0, 0, 0, 0}, Case {1, 1, 0, 0}, Case {2, 1, 1, 0}, Case {3, 0, 1, 0}, Case {5, 0, 0, 1},
                          Case {7, 1, 1, 1}, Case {8, 0.502f, 0.502f, 0.502f}, Case {9, 0.753f, 0.753f, 0.753f},
                          Case {10, 1, 0, 0}, Case {11, 1, 0.5f, 0.5f}, Case {12, 0.65f, 0, 0}, Case {20, 1, 0.25f, 0},
                          Case {19, 0.15f * 1, 0.15f * 0.5f, 0.15f * 0.5f}, Case {250, 0.33f, 0.33f, 0.33f},
                          Case {255, 1, 1, 1}}) {
        const translator::Rgb& rgb = translator::colorTable()[static_cast<size_t>(c.index)];
        EXPECT_NEAR(rgb[0], c.r, 1e-5) << c.index;
        EXPECT_NEAR(rgb[1], c.g, 1e-5) << c.index;
        EXPECT_NEAR(rgb[2], c.b, 1e-5) << c.index;
    }
}

TEST(DrawingWalk, OneRootPerUnfrozenLayerInTableOrderTheFirstNamedAndEachBeginningWithTheHints)
{
    DrawingText d;
    d.tables({{"0"}, {"Roads", 1}, {"Frozen", 2, 1}, {"Empty", 3}});
    const std::string bytes = entitiesOnly(d, [](DrawingText& t) {
        t.line("Roads", 0, 0, 1, 0);
        t.line("Frozen", 0, 0, 1, 0);
    });
    Translated out(bytes);
    ASSERT_EQ(out.layers.roots.size(), 3u) << "layers 0, Roads and Empty; Frozen gets no pass";
    EXPECT_STREQ(out.layer(0)->getName().getString(), "TranslatorVersion_1_6");
    EXPECT_STREQ(out.layer(1)->getName().getString(), "");
    for (SoSeparator* root : out.layers.roots) {
        SoNode* hints = root->getChild(0);
        ASSERT_TRUE(hints->isOfType(SoShapeHints::getClassTypeId()));
        EXPECT_EQ(static_cast<SoShapeHints*>(hints)->vertexOrdering.getValue(), SoShapeHints::COUNTERCLOCKWISE);
    }
    // An empty unfrozen layer: the hints, an empty coordinate node and an empty face set.
    EXPECT_EQ(nodeTypes(out.layer(2)), (Types {"Coordinate3", "FaceSet"}));
    EXPECT_EQ(nodesOf<SoCoordinate3>(out.layer(2))[0]->point.getNum(), 0);
    EXPECT_EQ(nodesOf<SoFaceSet>(out.layer(2))[0]->numVertices.getNum(), 0);
    EXPECT_EQ(nodeTypes(out.layer(1)), (Types {"Material", "DrawStyle", "Coordinate3", "LineSet", "Coordinate3", "FaceSet"}));
}

TEST(DrawingWalk, AllFrozenGivesNoRootAtAll)
{
    DrawingText d;
    d.tables({{"0", 7, 1}, {"A", 1, 1}});
    Translated out(entitiesOnly(d, [](DrawingText& t) { t.line("A", 0, 0, 1, 1); }));
    EXPECT_TRUE(out.layers.roots.empty());
}

TEST(DrawingWalk, ColourStepTable)
{
    // Each case: the layers' colours, the entities (layer, colour) on one layer pass, and the
    // diffuse colours of the materials that pass's root gets, in order.
    struct Case {
        const char* what;
        int layerColor;
        int layerFlags;
        std::vector<int> entityColors;
        std::vector<int> materials;
    };
    const Case cases[] = {
        {"by layer takes the layer's colour", 5, 0, {256}, {5}},
        {"own colours, a repeat adds nothing", 5, 0, {1, 1, 3}, {1, 3}},
        {"by block adds nothing", 5, 0, {0, 2}, {2}},
        {"by layer after the same own colour adds nothing", 4, 0, {4, 256}, {4}},
    };
    for (const Case& c : cases) {
        DrawingText d;
        d.tables({{"0"}, {"L", c.layerColor, c.layerFlags}});
        Translated out(entitiesOnly(d, [&](DrawingText& t) {
            for (int colour : c.entityColors)
                t.line("L", 0, 0, 1, 1, colour);
        }));
        ASSERT_EQ(out.layers.roots.size(), 2u) << c.what;
        std::vector<int> materials;
        for (SoMaterial* m : nodesOf<SoMaterial>(out.layer(1))) {
            for (int index = 0; index < 256; ++index) {
                const translator::Rgb& rgb = translator::colorTable()[static_cast<size_t>(index)];
                if (m->diffuseColor[0] == SbColor(rgb[0], rgb[1], rgb[2])) {
                    materials.push_back(index);
                    break;
                }
            }
        }
        EXPECT_EQ(materials, c.materials) << c.what;
    }
}

TEST(DrawingWalk, EachLayerStartsItsColourAnewSoTheSameColourOnTheNextLayerStillGetsItsMaterial)
{
    DrawingText d;
    d.tables({{"0"}, {"A", 3}, {"B", 3}});
    Translated out(entitiesOnly(d, [](DrawingText& t) {
        t.line("A", 0, 0, 1, 1, 3);
        t.line("B", 0, 0, 1, 1, 3);
    }));
    ASSERT_EQ(out.layers.roots.size(), 3u);
    ASSERT_EQ(nodesOf<SoMaterial>(out.layer(1)).size(), 1u);
    ASSERT_EQ(nodesOf<SoMaterial>(out.layer(2)).size(), 1u) << "a separator starts with the default material";
    EXPECT_EQ(nodesOf<SoMaterial>(out.layer(2))[0]->diffuseColor[0], SbColor(0, 1, 0));
}

TEST(DrawingWalk, OffLayersDrawNothingAndByLayerOnHiddenOrFrozenLayersInsideBlocksAddsNoMaterial)
{
    DrawingText d;
    d.tables({{"0"}, {"Off", -2}, {"Frozen", 4, 1}});
    d.dxf.section("BLOCKS");
    d.dxf.text(0, "BLOCK").text(8, "0").text(2, "B").integer(70, 0).point(10, 0, 0, 0);
    d.face("Frozen", 256);
    d.face("0", 6);
    d.dxf.text(0, "ENDBLK");
    d.dxf.endSection();
    Translated out(entitiesOnly(d, [](DrawingText& t) {
        t.line("Off", 0, 0, 1, 1);
        t.insert("0", "B", 10, 0);
    }));
    ASSERT_EQ(out.layers.roots.size(), 2u) << "0 and Off (off is not frozen)";
    EXPECT_EQ(nodeTypes(out.layer(1)), (Types {"Coordinate3", "FaceSet"})) << "the off layer's line is not drawn";
    // The face by layer on the frozen layer is not drawn, the magenta face after it is.
    auto faces = nodesOf<SoFaceSet>(out.layer(0));
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0]->numVertices.getNum(), 1);
    EXPECT_EQ(nodesOf<SoCoordinate3>(out.layer(0))[0]->point[0], SbVec3f(10, 0, 0));
    EXPECT_EQ(nodesOf<SoMaterial>(out.layer(0)).size(), 1u);
}

// A block "B" holding one line from (1, 0) to (2, 0), referenced as the test says.
std::string blockDrawing(const std::function<void(DrawingText&)>& blocks, const std::function<void(DrawingText&)>& entities)
{
    DrawingText d;
    d.tables({{"0"}, {"Inner", 1}});
    d.dxf.section("BLOCKS");
    blocks(d);
    d.dxf.endSection();
    return entitiesOnly(d, entities);
}

void block(DrawingText& d, const std::string& name, const std::function<void(DrawingText&)>& contents, double bx = 0,
           double by = 0)
{
    d.dxf.text(0, "BLOCK").text(8, "0").text(2, name).integer(70, 0).point(10, bx, by, 0);
    contents(d);
    d.dxf.text(0, "ENDBLK");
}

TEST(DrawingWalk, BlockReferencesPlaceTheirContentsAndNestedOnesAddTheirTurnedPosition)
{
    const std::string bytes = blockDrawing(
        [](DrawingText& d) {
            block(d, "B", [](DrawingText& t) { t.line("Inner", 1, 0, 2, 0); });
            // "Outer" holds B at (5, 0) turned by 90 degrees, then a line of its own.
            block(d, "Outer", [](DrawingText& t) {
                t.insert("0", "B", 5, 0, 90);
                t.line("0", 0, 0, 0, 1);
            });
        },
        [](DrawingText& t) {
            t.insert("0", "B", 100, 0);
            t.insert("0", "B", 0, 100, 0, 2, 2);
            t.insert("0", "Outer", 0, 0, 90);
            t.line("Inner", 0, 0, 1, 0);
        });
    Translated out(bytes);
    ASSERT_GE(out.layers.roots.size(), 1u);
    SoSeparator* root = out.layer(0);
    auto coordinates = nodesOf<SoCoordinate3>(root);
    ASSERT_EQ(coordinates.size(), 5u) << "four lines and the face set's coordinates";
    // B twice, each with its reference's transform; the inner lines are drawn in layer 0's pass.
    EXPECT_EQ(coordinates[0]->point[0], SbVec3f(101, 0, 0));
    EXPECT_EQ(coordinates[1]->point[0], SbVec3f(2, 100, 0));
    EXPECT_EQ(coordinates[1]->point[1], SbVec3f(4, 100, 0));
    // Outer at the origin turned 90: B's position (5, 0) turned is (0, 5); B turned 180 in all.
    EXPECT_NEAR(coordinates[2]->point[0][0], -1.0f, 1e-5);
    EXPECT_NEAR(coordinates[2]->point[0][1], 5.0f, 1e-5);
    // Outer's own line after the nested reference: placed as before it (turned by 90 only).
    EXPECT_NEAR(coordinates[3]->point[1][0], -1.0f, 1e-5);
    EXPECT_NEAR(coordinates[3]->point[1][1], 0.0f, 1e-5);
    // The top-level line on "Inner" is drawn in Inner's pass, untransformed.
    ASSERT_EQ(out.layers.roots.size(), 2u);
    EXPECT_EQ(firstPoint(out.layer(1)), SbVec3f(0, 0, 0));
}

TEST(DrawingWalk, TheBlockBasePointLandsOnTheReferencePosition)
{
    const std::string bytes = blockDrawing(
        [](DrawingText& d) { block(d, "B", [](DrawingText& t) { t.line("0", 10, 10, 11, 10); }, 10, 10); },
        [](DrawingText& t) { t.insert("0", "B", 0, 0); });
    Translated out(bytes);
    EXPECT_EQ(firstPoint(out.layer(0)), SbVec3f(0, 0, 0));
}

TEST(DrawingWalk, MultiRowReferencesDrawEveryCopyAndBlocksThatReferToThemselvesAreEnteredOnce)
{
    const std::string bytes = blockDrawing(
        [](DrawingText& d) {
            block(d, "Self", [](DrawingText& t) {
                t.line("0", 0, 0, 1, 0);
                t.insert("0", "Self", 1, 0);
            });
            block(d, "A", [](DrawingText& t) {
                t.line("0", 0, 0, 0, 1);
                t.insert("0", "C", 0, 1);
            });
            block(d, "C", [](DrawingText& t) { t.insert("0", "A", 0, 1); });
            block(d, "B", [](DrawingText& t) { t.line("0", 0, 0, 1, 1); });
        },
        [](DrawingText& t) {
            t.insert("0", "Self", 0, 0);
            t.insert("0", "A", 0, 0);
            // Three columns 5 apart, two rows 7 apart, the whole turned by 90 degrees.
            t.dxf.entity("INSERT", "0").text(2, "B").point(10, 100, 0, 0).real(50, 90).integer(70, 3).integer(71, 2).real(44, 5)
                .real(45, 7);
        });
    Translated out(bytes);
    ASSERT_TRUE(out.complete);
    // Self's line once, A's once (A is on the chain when C refers to it again), B's six times.
    const auto coordinates = nodesOf<SoCoordinate3>(out.layer(0));
    ASSERT_EQ(coordinates.size(), 9u) << "eight lines and the face set's coordinates";
    std::vector<std::pair<float, float>> starts;
    for (size_t k = 2; k < 8; ++k)
        starts.emplace_back(std::round(coordinates[k]->point[0][0]), std::round(coordinates[k]->point[0][1]));
    // The copies along the turned axes: columns up the y axis, rows along minus x.
    const std::vector<std::pair<float, float>> expected = {{100, 0}, {100, 5}, {100, 10}, {93, 0}, {93, 5}, {93, 10}};
    EXPECT_EQ(starts, expected);
}

// A block reference inside a turned reference, itself mirrored and turned: its line and its text
// are placed by both, the text turned and mirrored with them.
TEST(DrawingWalk, NestedMirroredAndTurnedReferencesPlaceTheirLinesAndTexts)
{
    const std::string bytes = blockDrawing(
        [](DrawingText& d) {
            block(d, "Sign", [](DrawingText& t) {
                t.line("0", 0, 0, 2, 0);
                t.dxf.entity("TEXT", "0").point(10, 1, 0, 0).real(40, 0.5).text(1, "EXIT");
            });
            block(d, "Outer", [](DrawingText& t) { t.insert("0", "Sign", 5, 0, 90, -1, 1); });
        },
        [](DrawingText& t) { t.insert("0", "Outer", 100, 0, 30); });
    Translated out(bytes);
    ASSERT_GE(out.layers.roots.size(), 1u);
    // The maps: Outer at (100, 0) turned 30 degrees; Sign at (5, 0) in it, x mirrored, turned 90.
    const double a = 30 * M_PI / 180;
    auto outer = [&](double x, double y) { return std::pair {100 + std::cos(a) * x - std::sin(a) * y, std::sin(a) * x + std::cos(a) * y}; };
    auto sign = [&](double x, double y) { return outer(5 - y, -x); };  // turned 90 after mirroring x: (x, y) -> (-y, -x)
    const auto coordinates = nodesOf<SoCoordinate3>(out.layer(0));
    ASSERT_GE(coordinates.size(), 1u);
    for (int k = 0; k < 2; ++k) {
        const auto [x, y] = sign(2.0 * k, 0);
        EXPECT_NEAR(coordinates[0]->point[k][0], x, 1e-4) << k;
        EXPECT_NEAR(coordinates[0]->point[k][1], y, 1e-4) << k;
    }
    SoSearchAction search;
    search.setType(SoMatrixTransform::getClassTypeId());
    search.apply(out.layer(0));
    ASSERT_NE(search.getPath(), nullptr) << "the text is placed by its whole map";
    const SbMatrix m = static_cast<SoMatrixTransform*>(search.getPath()->getTail())->matrix.getValue();
    SbVec3f origin, along;
    m.multVecMatrix(SbVec3f(0, 0, 0), origin);
    m.multVecMatrix(SbVec3f(1, 0, 0), along);
    const auto [ox, oy] = sign(1, 0);
    const auto [ax, ay] = sign(2, 0);
    EXPECT_NEAR(origin[0], ox, 1e-4);
    EXPECT_NEAR(origin[1], oy, 1e-4);
    EXPECT_NEAR(along[0], ax, 1e-4) << "the text runs along its turned line";
    EXPECT_NEAR(along[1], ay, 1e-4);
    EXPECT_LT(m.det3(), 0.0f) << "the text is mirrored with its reference";
}

// A small drawing can ask for a huge scene: a circle in a multi-row reference of many copies. A
// scene of more points than the limit is not translated, and the walk stops there.
TEST(DrawingWalk, AScenePastItsPointLimitStopsTheTranslation)
{
    const std::string bytes = blockDrawing(
        [](DrawingText& d) { block(d, "Ring", [](DrawingText& t) { t.dxf.entity("CIRCLE", "0").point(10, 0, 0, 0).real(40, 1); }); },
        [](DrawingText& t) {
            t.dxf.entity("INSERT", "0").text(2, "Ring").point(10, 0, 0, 0).integer(70, 1000).integer(71, 1000).real(44, 3).real(45, 3);
        });
    drawing::Drawing d;
    ASSERT_EQ(drawing::readDxf(bytes.data(), bytes.size(), d).status, drawing::ReadStatus::Ok);
    std::FILE* out = std::tmpfile();
    {
        translator::ConsoleLog log(out);
        KeptLayers layers;
        EXPECT_FALSE(translator::translateDrawing(d, log, layers, std::string(), nullptr, 100000));
        EXPECT_TRUE(layers.roots.empty()) << "nothing written";
    }
    std::fclose(out);
}

TEST(DrawingWalk, ReferencesThatMultiplyBeyondTheLimitStopTheTranslation)
{
    // Ten references per level, seven levels: ten million references (to a block that is not
    // there, so the test itself stays small).
    const std::string bytes = blockDrawing(
        [](DrawingText& d) {
            block(d, "L0", [](DrawingText& t) { t.insert("0", "Missing", 0, 0); });
            for (int level = 1; level <= 7; ++level)
                block(d, "L" + std::to_string(level), [level](DrawingText& t) {
                    for (int k = 0; k < 10; ++k)
                        t.insert("0", "L" + std::to_string(level - 1), k, 0);
                });
        },
        [](DrawingText& t) { t.insert("0", "L7", 0, 0); });
    Translated out(bytes);
    EXPECT_FALSE(out.complete);
}

TEST(DrawingWalk, PaperSpaceIsIgnoredAndModelSpaceIsWalkedWhereverTheTableHasIt)
{
    DrawingText d(drawing::DxfWriter::Form::Ascii);
    d.dxf.section("HEADER").text(9, "$ACADVER").text(1, "AC1015").endSection();
    d.dxf.section("TABLES");
    d.dxf.text(0, "TABLE").text(2, "BLOCK_RECORD");
    for (const char* name : {"Tree", "*Model_Space", "*Paper_Space"})
        d.dxf.text(0, "BLOCK_RECORD").text(2, name);
    d.dxf.text(0, "ENDTAB").endSection();
    d.dxf.section("BLOCKS");
    block(d, "Tree", [](DrawingText& t) { t.line("0", 0, 0, 0, 5); });
    d.dxf.endSection();
    const std::string bytes = entitiesOnly(d, [](DrawingText& t) {
        t.line("0", 0, 0, 1, 0);
        t.dxf.entity("LINE", "0").integer(67, 1).point(10, 0, 0, 0).point(11, 9, 9, 0);
    });
    Translated out(bytes);
    ASSERT_EQ(out.layers.roots.size(), 1u);
    ASSERT_EQ(nodesOf<SoLineSet>(out.layer(0)).size(), 1u) << "the model-space line only";
    EXPECT_EQ(nodesOf<SoCoordinate3>(out.layer(0))[0]->point[1], SbVec3f(1, 0, 0));
}

TEST(DrawingWalk, ManyLayersCostOneVisitPerEntityAndKeepTheEntityOrder)
{
    DrawingText d;
    std::vector<DrawingText::LayerSpec> layers {{"0"}};
    for (int k = 0; k < 100; ++k)
        layers.push_back({"L" + std::to_string(k), 1 + k % 200});
    d.tables(layers);
    Translated out(entitiesOnly(d, [](DrawingText& t) {
        for (int k = 0; k < 1000; ++k)
            t.line("L" + std::to_string(k % 100), k, 0, k, 1);
    }));
    ASSERT_EQ(out.layers.roots.size(), 101u);
    auto coordinates = nodesOf<SoCoordinate3>(out.layer(8));
    ASSERT_EQ(coordinates.size(), 11u);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(coordinates[static_cast<size_t>(k)]->point[0][0], static_cast<float>(7 + 100 * k));
}

}  // namespace
