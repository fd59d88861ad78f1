/*
 * Feeds small Inventor and VRML scenes, as text, files and hand-built graphs, to the scene checker
 * and the checked readers, and compares verdict, message and resulting graph with what is
 * expected. Tables of named cases drive several of the tests. In the first, rows expected to be
 * valid are also traversed, so that an index wrongly let through shows up as a bad read. Each test
 * calls initCoin before it touches the library. The file name test also takes over the library's
 * read error handler, gathers the errors in a global list that it clears before each read it
 * counts, and puts the old handler back at its end.
 */
#include "foundation/SceneValidation.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/SbImage.h>
#include <Inventor/VRMLnodes/SoVRMLAppearance.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>
#include <Inventor/VRMLnodes/SoVRMLShape.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoNodeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFile.h>
#include <Inventor/nodes/SoImage.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture3.h>
#include <Inventor/nodes/SoTextureCubeMap.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

// Start-up runs in a constructor, so that one static object can stand for a library that is
// already initialised.
struct CoinOnce {
    CoinOnce()
    {
        // The database comes first: node kit classes are registered as types in it. The ShapeKit
        // row in cases() needs the second call.
        SoDB::init();
        SoNodeKit::init();
    }
};

// The local static is constructed on the first call only, so the tests can run in any order, or
// one alone by a filter, and start-up still happens once per process.
void initCoin()
{
    static CoinOnce once;
}

// Goes straight to the library's reader, without the checks under test, so that sceneIndicesValid
// also gets to see scenes that the checked readers refuse. The root comes back with a reference
// count of zero, so the caller has to ref it before use; text that cannot be read gives null.
SoSeparator* readText(const std::string& text)
{
    SoInput in;
    // The input reads from the caller's text, which outlives it because both are used only within
    // this call.
    in.setBuffer(text.data(), text.size());
    return SoDB::readAll(&in);
}

// The callbacks get no user data, so they count into globals. The totals run on from one scene to
// the next.
int g_triangles = 0;
int g_lines = 0;

// Reads a different attribute from each corner: a point, a normal and a texture coordinate. The
// volatile result keeps the compiler from dropping these reads, and with them the chance for a
// sanitizer to see a bad one.
void countTriangle(void*, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex* b,
                   const SoPrimitiveVertex* c)
{
    // Touch what a picking or drawing traversal reads of every vertex.
    volatile float sum = a->getPoint()[0] + b->getNormal()[1] + c->getTextureCoords()[0];
    (void)sum;
    ++g_triangles;
}

// A line has only its point read, and only at its first end; volatile serves the same purpose as
// for triangles.
void countLine(void*, SoCallbackAction*, const SoPrimitiveVertex* a, const SoPrimitiveVertex*)
{
    volatile float x = a->getPoint()[0];
    (void)x;
    ++g_lines;
}

// Generates every primitive of the scene, as the surface collection and picking do.
void generatePrimitives(SoNode* root)
{
    SoCallbackAction action;
    // Registered for the base class, so shapes of every derived type report their triangles here,
    // and their line segments through the next call.
    action.addTriangleCallback(SoShape::getClassTypeId(), countTriangle, nullptr);
    action.addLineSegmentCallback(SoShape::getClassTypeId(), countLine, nullptr);
    action.apply(root);
    // Computing the bounds makes shapes visit their coordinates a second time, apart from
    // generating primitives. The action needs a viewport to be built; its size does not matter for
    // these scenes.
    SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
    box.apply(root);
}

// Both headers end in a newline, because the format is recognised from the first line and the rows
// append the scene body directly.
const char* const kInventorHeader = "#Inventor V2.1 ascii\n";
const char* const kVrmlHeader = "#VRML V2.0 utf8\n";
// Three points, so the indices 0 to 2 are inside and 3 is the first one outside.
const char* const kTriangle = "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] }\n";

// One row: a scene text and the verdict expected of sceneIndicesValid. The first member only
// labels failures. For a valid scene the last member stays empty and is not looked at.
struct Case {
    const char* what;
    std::string scene;
    bool valid;
    const char* problem;  // a part of the fault named for a refused scene
};

// Builds the table of scenes for the index check. The expected fault is a substring of the
// message, so a row pins the array, the index or the count that matters and leaves the rest of the
// wording free.
std::vector<Case> cases()
{
    // A std::string on the left is what makes the + in the rows join texts, since two literals
    // cannot be added. The rows in the second format wrap their header in the same way.
    const std::string iv = kInventorHeader;
    // Coordinates follow the scene's state: a Separator drops them at its end, while a Group lets
    // them through to later siblings. A Switch is checked in all respects as if it could change: a
    // face in a branch that is off is still checked, and a branch with five points does not make
    // index 4 valid for a face after the Switch, where only the three earlier points count.
    const std::string tri = kTriangle;
    // Shapes without indices are judged by the range they would use. A strip set with startIndex 2
    // and 5000 vertices needs vertices 2 to 5001, and a 100 by 100 quad mesh needs 0 to 9999, both
    // against three points. Normals, colours and texture coordinates are checked by their binding:
    // per face, one normal is too few for 2 faces, and where no normal index list is given the
    // coordinate indices are used, so 0, 1, 2 need three normals.
    return {
        {"a plain face", iv + "Separator { " + tri + "IndexedFaceSet { coordIndex [0, 1, 2, -1] } }", true, ""},
        {"a face index beyond the coordinates",
         iv + "Separator { " + tri + "IndexedFaceSet { coordIndex [0, 1, 30000, -1] } }", false,
         "coordinate index 30000 at position 2 is outside the 3 coordinates"},
        {"a negative index other than the separator",
         iv + "Separator { " + tri + "IndexedFaceSet { coordIndex [0, -7, 2, -1] } }", false, "coordinate index -7"},
        {"a face set with no coordinates", iv + "Separator { IndexedFaceSet { coordIndex [0, 1, 2, -1] } }", false,
         "no coordinates"},
        {"an empty face set with no coordinates", iv + "Separator { IndexedFaceSet { coordIndex [] } }", true, ""},
        {"only the origin with no coordinates", iv + "Separator { IndexedLineSet { coordIndex [0, 0, -1] } }", true, ""},
        {"coordinates kept inside a separator do not reach a later face",
         iv + "Separator { Separator { " + tri + "} IndexedFaceSet { coordIndex [0, 1, 2] } }", false,
         "no coordinates"},
        {"coordinates of a group reach a later face",
         iv + "Separator { Group { " + tri + "} IndexedFaceSet { coordIndex [0, 1, 2] } }", true, ""},
        {"the shape's own vertex property counts",
         iv + "Separator { " + tri +
             "IndexedFaceSet { vertexProperty VertexProperty { vertex [0 0 0, 1 0 0, 0 1 0, 1 1 0] } "
             "coordIndex [0, 1, 3, -1] } }",
         true, ""},
        {"a vertex property that is no vertex property",
         iv + "Separator { " + tri + "IndexedFaceSet { vertexProperty Coordinate3 { point [0 0 0] } coordIndex [0, 1, 2] } }",
         false, "vertex property"},
        {"a shape in a switch that is off is still checked",
         iv + "Separator { " + tri + "Switch { whichChild -1 IndexedFaceSet { coordIndex [0, 1, 9, -1] } } }", false,
         "coordinate index 9"},
        {"a switch branch with more coordinates does not vouch for a later face",
         iv + "Separator { " + tri +
             "Switch { whichChild 0 Coordinate3 { point [0 0 0, 1 0 0, 0 1 0, 1 1 1, 2 2 2] } } "
             "IndexedFaceSet { coordIndex [0, 1, 4, -1] } }",
         false, "coordinate index 4"},
        {"normal indices beyond the normals",
         iv + "Separator { " + tri +
             "Normal { vector [0 0 1] } IndexedFaceSet { coordIndex [0, 1, 2, -1] normalIndex [0, 5, 9000, -1] } }",
         false, "normals index 5"},
        {"coordinate indices used for normals",
         iv + "Separator { " + tri + "Normal { vector [0 0 1, 0 0 1, 0 0 1] } IndexedFaceSet { coordIndex [0, 1, 2, -1] } }",
         true, ""},
        {"too few normals for the coordinate indices",
         iv + "Separator { " + tri + "Normal { vector [0 0 1] } IndexedFaceSet { coordIndex [0, 1, 2, -1] } }", false,
         "normals index 1"},
        {"a normal index list shorter than the coordinate indices",
         iv + "Separator { " + tri +
             "Normal { vector [0 0 1] } IndexedFaceSet { coordIndex [0, 1, 2, -1, 0, 1, 2, -1] normalIndex [0] } }",
         false, "1 normals indices beside 8"},
        {"normals per face with too few normals",
         iv + "Separator { " + tri +
             "Normal { vector [0 0 1] } NormalBinding { value PER_FACE } "
             "IndexedFaceSet { coordIndex [0, 1, 2, -1, 2, 1, 0, -1] } }",
         false, "1 normals for 2 faces"},
        {"no normals given: they are computed",
         iv + "Separator { " + tri + "NormalBinding { value PER_FACE } IndexedFaceSet { coordIndex [0, 1, 2, -1] } }",
         true, ""},
        {"colours bound per face by index with no colour indices",
         iv + "Separator { " + tri +
             "Material { diffuseColor [1 0 0, 0 1 0] } MaterialBinding { value PER_FACE_INDEXED } "
             "IndexedFaceSet { coordIndex [0, 1, 2, -1] } }",
         false, "no colours indices"},
        {"colours bound per face by index",
         iv + "Separator { " + tri +
             "Material { diffuseColor [1 0 0, 0 1 0] } MaterialBinding { value PER_FACE_INDEXED } "
             "IndexedFaceSet { coordIndex [0, 1, 2, -1] materialIndex [1] } }",
         true, ""},
        {"a colour index beyond the colours",
         iv + "Separator { " + tri +
             "Material { diffuseColor [1 0 0, 0 1 0] } MaterialBinding { value PER_VERTEX_INDEXED } "
             "IndexedFaceSet { coordIndex [0, 1, 2, -1] materialIndex [0, 1, 2, -1] } }",
         false, "colours index 2"},
        {"texture coordinate indices beyond the texture coordinates",
         iv + "Separator { " + tri +
             "TextureCoordinate2 { point [0 0] } IndexedFaceSet { coordIndex [0, 1, 2, -1] textureCoordIndex [0, 5, 90000, -1] } }",
         false, "texture coordinates index 5"},
        {"texture coordinates from a function need no indices",
         iv + "Separator { " + tri +
             "TextureCoordinate2 { point [0 0] } TextureCoordinatePlane { } IndexedFaceSet { coordIndex [0, 1, 2, -1] } }",
         true, ""},
        {"a line set", iv + "Separator { " + tri + "IndexedLineSet { coordIndex [0, 1, 2, 0, -1] } }", true, ""},
        {"a line set reaching past its coordinates",
         iv + "Separator { " + tri + "IndexedLineSet { coordIndex [0, 3] } }", false, "coordinate index 3"},
        {"a strip set", iv + "Separator { " + tri + "IndexedTriangleStripSet { coordIndex [0, 1, 2, -1] } }", true, ""},
        {"a face set with more vertices than coordinates",
         iv + "Separator { " + tri + "FaceSet { numVertices [30000] } }", false, "outside the 3 coordinates"},
        {"a strip set starting late", iv + "Separator { " + tri + "TriangleStripSet { startIndex 2 numVertices [5000] } }",
         false, "vertices 2 to 5001"},
        {"a face set using the rest of the coordinates", iv + "Separator { " + tri + "FaceSet { numVertices [-1] } }", true,
         ""},
        {"a face set of three", iv + "Separator { " + tri + "FaceSet { numVertices [3] } }", true, ""},
        {"a quad mesh larger than its coordinates",
         iv + "Separator { " + tri + "QuadMesh { verticesPerColumn 100 verticesPerRow 100 } }", false, "vertices 0 to 9999"},
        {"a shape inside a node kit",
         iv + "Separator { ShapeKit { coordinate3 Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] } "
              "shape IndexedFaceSet { coordIndex [0, 1, 7] } } }",
         false, "coordinate index 7"},
        {"a deep but valid scene", iv + "Separator { Separator { Separator { " + tri + "IndexedFaceSet { coordIndex [2, 1, 0] } } } }",
         true, ""},
        {"a second-format face set with no coord", std::string(kVrmlHeader) + "Shape { geometry IndexedFaceSet { coordIndex [0, 1, 2, -1] } }",
         false, "no coordinates"},
        {"a second-format face set",
         std::string(kVrmlHeader) +
             "Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0, 1, 2, -1] } }",
         true, ""},
        {"a second-format face index beyond its coord",
         std::string(kVrmlHeader) +
             "Transform { children Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } "
             "coordIndex [0, 1, 3, -1] } } }",
         false, "coordinate index 3"},
        {"a second-format colour index beyond its colours",
         std::string(kVrmlHeader) +
             "Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0, 1, 2, -1] "
             "color Color { color [1 0 0] } colorIndex [0, 0, 4, -1] } }",
         false, "colours index 4"},
        {"a second-format coord that is not a coordinate node",
         std::string(kVrmlHeader) +
             "Shape { geometry IndexedFaceSet { coord DEF N Normal { vector [0 0 1] } coordIndex [0, 0, 0, -1] } }",
         false, "its coord is a"},
        {"a second-format line set per polyline colours",
         std::string(kVrmlHeader) +
             "Shape { geometry IndexedLineSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0, 1, 2, -1, 2, 0] "
             "colorPerVertex FALSE color Color { color [1 0 0, 0 1 0] } } }",
         true, ""},
        {"a second-format switch with a bad choice",
         std::string(kVrmlHeader) +
             "Switch { whichChoice -1 choice Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0] } coordIndex [0, 1, 2] } } }",
         false, "coordinate index 1"},
    };
}

}  // namespace

// Reads each row unchecked, asks for the verdict, then either traverses the scene or looks for the
// named fault. Only rows marked valid are traversed, as generating primitives from the others
// would use the very indices they were written to have refused.
TEST(SceneValidation, EveryShapeReadsOnlyInsideItsArrays)
{
    initCoin();
    for (const Case& c : cases()) {
        SoSeparator* root = readText(c.scene);
        // A null root ends the test here, since the next line uses it; the row's label tells which
        // scene failed to read.
        ASSERT_NE(root, nullptr) << c.what;
        // The reference keeps the scene alive through the check and the actions. An action takes
        // and releases a reference of its own while it runs, which would delete a root whose count
        // was zero.
        root->ref();
        std::string problem;
        // An expectation rather than an assertion, so one wrong verdict does not keep the later
        // rows from running.
        EXPECT_EQ(sceneIndicesValid(root, &problem), c.valid) << c.what << ": " << problem;
        // What the check lets through is safe to tessellate (the sanitizers watch every read).
        if (c.valid)
            generatePrimitives(root);
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        root->unref();
    }
}

TEST(SceneValidation, SceneThatContainsItselfOrNestsTooDeeplyIsRefused)
{
    initCoin();
    SoSeparator* root = new SoSeparator;
    root->ref();
    SoSeparator* inner = new SoSeparator;
    root->addChild(inner);
    inner->addChild(root);  // a cycle, as a hostile file can build with a name used inside itself
    std::string problem;
    // The check has to notice the cycle to return at all; a walk that simply followed children
    // would never end.
    EXPECT_FALSE(sceneIndicesValid(root, &problem));
    EXPECT_NE(problem.find("contains itself"), std::string::npos) << problem;
    // Root and inner hold references to each other. Root has a count of 2, one from this test and
    // one from inner; removing the child leaves 1, and the unref below then frees both. Without
    // this step the pair would never be deleted.
    inner->removeAllChildren();
    root->unref();

    SoSeparator* deep = new SoSeparator;
    deep->ref();
    // Marks the end of the chain. It needs no reference of its own, because each new separator is
    // held by its parent.
    SoSeparator* at = deep;
    // Together with the top node this gives 1501 nested separators, with no node used twice, so
    // only the depth can be the reason for refusal.
    for (int i = 0; i < 1500; ++i) {
        auto* next = new SoSeparator;
        at->addChild(next);
        at = next;
    }
    EXPECT_FALSE(sceneIndicesValid(deep, &problem));
    EXPECT_NE(problem.find("levels deep"), std::string::npos) << problem;
    deep->unref();
    // A null scene counts as valid, and the message pointer may be null too.
    EXPECT_TRUE(sceneIndicesValid(nullptr, nullptr));
}

// A node used many times below itself is checked once per state, not once per path.
TEST(SceneValidation, SharedSubgraphsAreCheckedOnce)
{
    initCoin();
    SoSeparator* root = new SoSeparator;
    root->ref();
    auto* coords = new SoCoordinate3;
    coords->point.setValues(0, 3, (const float[3][3]) {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Added before the levels below, so the face finds these three points in the state by
    // whichever path it is reached.
    root->addChild(coords);
    auto* face = new SoIndexedFaceSet;
    const int32_t index[] = {0, 1, 2, -1};
    face->coordIndex.setValues(0, 4, index);
    SoSeparator* level = new SoSeparator;
    level->addChild(face);
    // Each round hangs the same child twice under a new parent, which doubles the paths to the
    // face but adds one node: 2 paths after the first round, 1024 after the tenth. The whole graph
    // has only 64 nodes.
    for (int i = 0; i < 60; ++i) {  // 2^60 paths
        auto* up = new SoSeparator;
        up->addChild(level);
        up->addChild(level);
        level = up;
    }
    root->addChild(level);
    // A walk along every path would not finish in any useful time, so returning at all is part of
    // what is tested here.
    EXPECT_TRUE(sceneIndicesValid(root, nullptr));
    root->unref();
}

TEST(SceneValidation, ReadersRefuseBadScenesWithAMessage)
{
    initCoin();
    const std::string good = std::string(kInventorHeader) + "Separator { " + kTriangle + "IndexedFaceSet { coordIndex [0, 1, 2] } }";
    const std::string bad = std::string(kInventorHeader) + "Separator { " + kTriangle + "IndexedFaceSet { coordIndex [0, 1, 30000] } }";

    std::string problem;
    SoSeparator* scene = readCheckedScene(good.data(), good.size(), &problem);
    ASSERT_NE(scene, nullptr) << problem;
    // The scene is handed over without a reference for the caller, so a ref and unref pair is what
    // frees it.
    scene->ref();
    scene->unref();

    EXPECT_EQ(readCheckedScene(bad.data(), bad.size(), &problem), nullptr);
    // Without a language table the message is its key and the fault.
    EXPECT_EQ(problem.rfind("ErSceneRefused\n", 0), 0u) << problem;
    EXPECT_NE(problem.find("IndexedFaceSet: coordinate index 30000"), std::string::npos) << problem;

    // Breaks off inside the coordinate list. It fails while being read, before there is a scene
    // whose indices could be judged, so the message is the bare key with no fault after it.
    const std::string garbage = "#Inventor V2.1 ascii\nSeparator { Coordinate3 { point [ 0 0";
    EXPECT_EQ(readCheckedScene(garbage.data(), garbage.size(), &problem), nullptr);
    EXPECT_EQ(problem, "ErSceneUnreadable");
    // Null data with length zero has to be refused as well, not read.
    EXPECT_EQ(readCheckedScene(nullptr, 0, &problem), nullptr);

    // A writable array and not a pointer to a literal, because mkstemp replaces the X characters
    // in place. The path is then used for reading and removing the file.
    char path[] = "/tmp/veldra-scene-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bad.data(), bad.size()), ssize_t(bad.size()));
    ::close(fd);
    // The file goes through the same index check as text in memory, and the message names the same
    // fault.
    EXPECT_EQ(readCheckedSceneFile(path, &problem), nullptr);
    EXPECT_NE(problem.find("coordinate index 30000"), std::string::npos) << problem;
    std::remove(path);
    // A file that is missing gives the same key as text that cannot be parsed.
    EXPECT_EQ(readCheckedSceneFile("/nonexistent/scene.iv", &problem), nullptr);
    EXPECT_EQ(problem, "ErSceneUnreadable");

    // One node at a time, for readers that go on after it: the bytes it took are told.
    const std::string two = good + "\nSeparator { }";
    SoNode* node = nullptr;
    size_t used = 0;
    ASSERT_TRUE(readCheckedNode(two.data(), two.size(), node, &used, &problem)) << problem;
    ASSERT_NE(node, nullptr);
    // The end is bounded and not fixed: nearly all of the first scene must have been taken, and
    // never more than the whole text. An exact number would tie the test to how far the reader
    // looks past the closing brace.
    EXPECT_GE(used, good.size() - 1);
    EXPECT_LE(used, two.size());
    // Unlike readCheckedScene, the single-node reader hands its node over with a reference already
    // held, so a lone unref releases it.
    node->unref();
    EXPECT_FALSE(readCheckedNode(bad.data(), bad.size(), node, &used, &problem));
    // The variable still held the pointer of the node released above, so this shows that a refused
    // read sets it to null and does not leave it alone.
    EXPECT_EQ(node, nullptr);
    EXPECT_NE(problem.find("coordinate index 30000"), std::string::npos) << problem;
}

// The scene library reads a number of a text scene into a fixed buffer: longer numbers are
// refused before it reads them, wherever they stand; texts in quotes and comments may be long.
TEST(SceneValidation, NumbersLongerThanTheReaderHoldsAreRefusedUnread)
{
    initCoin();
    // Well over the 500 characters named in the message. The same digits serve as number, quoted
    // text and comment, so only the place they stand in decides the verdict.
    const std::string digits(2000, '9');
    // Hides the other Case inside this test. The last member tells whether both readers must
    // accept the text. In the exponent row the digits follow a minus sign, so a sign after the e
    // must not be taken as the end of the number.
    struct Case {
        const char* what;
        std::string text;
        bool read;
    } cases[] = {
        {"an integer", std::string(kInventorHeader) + "Separator { " + kTriangle + "IndexedFaceSet { coordIndex [0, 1, " + digits + "] } }", false},
        {"a real", std::string(kInventorHeader) + "Separator { Coordinate3 { point [0 0 0." + digits + "] } }", false},
        {"a hexadecimal number", std::string(kInventorHeader) + "Separator { Coordinate3 { point [0 0 0x" + std::string(1500, 'f') + "] } }",
         false},
        {"a signed exponent", std::string(kInventorHeader) + "Separator { Coordinate3 { point [0 0 1e-" + digits + "] } }", false},
        {"a long text in quotes", std::string(kInventorHeader) + "Separator { Info { string \"" + digits + "\" } }", true},
        {"a long comment", std::string(kInventorHeader) + "# " + digits + "\nSeparator { }", true},
        {"a second-format number", std::string(kVrmlHeader) + "Transform { translation 1 2 " + digits + " }", false},
    };
    for (const Case& c : cases) {
        std::string problem;
        SoSeparator* scene = readCheckedScene(c.text.data(), c.text.size(), &problem);
        EXPECT_EQ(scene != nullptr, c.read) << c.what << ": " << problem;
        if (scene) {
            scene->ref();
            scene->unref();
        } else {
            EXPECT_NE(problem.find("a number of more than 500 characters"), std::string::npos) << c.what << ": " << problem;
        }
        SoNode* node = nullptr;
        // The single-node reader must come to the same verdict on the same text. Null is passed
        // for the count of bytes used, which is optional.
        EXPECT_EQ(readCheckedNode(c.text.data(), c.text.size(), node, nullptr, &problem), c.read) << c.what;
        if (node)
            node->unref();
    }
}

// A read error inside a dragger made of other draggers made the scene library use a part it
// never made. Text scenes have their draggers left out before the library reads them (a DEF name
// with them), the library's manipulators read as their base classes; a quoted text or a comment
// that names one is left as it is.
TEST(SceneValidation, DraggersOfTextScenesAreLeftOutAndManipulatorsReadAsTheirBase)
{
    initCoin();
    // Registers the dragger and manipulator classes, which the basic start-up leaves out. Without
    // it the library would not know the names this test is about.
    SoInteraction::init();
    std::ifstream in(std::string(VELDRA_TEST_DATA) + "/object-file-dragger-read-error.q3d", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string reproducer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure the test data still holds the construct it is kept for. A file that could not be
    // opened gives an empty text and stops the test here.
    ASSERT_NE(reproducer.find("DragPointDragger { @ }"), std::string::npos);
    const std::string h = kInventorHeader;
    // The lone @ in several rows is the read error inside the dragger. Where a dragger is left
    // out, the Cube after it must still be read, which shows that exactly the dragger's braces
    // were skipped.
    struct Case {
        const char* what;
        std::string text;
        int children;           // of the scene read; -1: refused
        const char* firstType;  // the first child's type
    } cases[] = {
        {"the reproducer", reproducer, 0, ""},
        {"every compound dragger with a read error",
         h + "Separator { DirectionalLightDragger { @ } SpotLightDragger { @ } PointLightDragger { @ } "
             "TransformBoxDragger { @ } TabBoxDragger { @ } CenterballDragger { @ } JackDragger { @ } Cube { } }",
         1, "Cube"},
        {"a named dragger with its parts",
         h + "Separator { DEF handle DragPointDragger { translator DEF t Translate1Dragger { } } Cube { } }", 1, "Cube"},
        {"a dragger named with the library's prefix", h + "Separator { SoDragPointDragger { @ } Cube { } }", 1, "Cube"},
        {"a light's manipulator", h + "Separator { DirectionalLightManip { direction 0 0 1 } }", 1, "DirectionalLight"},
        {"a transform's manipulator", h + "Separator { TrackballManip { translation 1 2 3 } }", 1, "Transform"},
        {"a quoted text naming a dragger", h + "Separator { Info { string \"DragPointDragger { @ }\" } }", 1, "Info"},
        {"a comment naming a dragger", h + "Separator { # DragPointDragger {\n Cube { } }", 1, "Cube"},
        {"a dragger that never ends", h + "Separator { DragPointDragger { Cube { } }", -1, ""},
    };
    for (const Case& c : cases) {
        std::string problem;
        SoSeparator* scene = readCheckedScene(c.text.data(), c.text.size(), &problem);
        // A count of zero or more means a scene is expected, while -1 means refusal. Stopping on a
        // mismatch protects the code below from a null scene.
        ASSERT_EQ(scene != nullptr, c.children >= 0) << c.what << ": " << problem;
        if (!scene)
            continue;
        scene->ref();
        // One separator of the text under the scene's root.
        SoNode* top = scene->getNumChildren() == 1 ? scene->getChild(0) : scene;
        // Copes with both shapes of result. If the text's separator is itself the root, its only
        // child may be a Cube, which is no separator, so the root is counted. If the root wraps
        // the text's separator, that inner one is counted.
        auto* group = top->isOfType(SoSeparator::getClassTypeId()) ? static_cast<SoSeparator*>(top) : scene;
        EXPECT_EQ(group->getNumChildren(), c.children) << c.what;
        if (c.children > 0)
            EXPECT_EQ(std::string(group->getChild(0)->getTypeId().getName().getString()), c.firstType) << c.what;
        // One row gives this name to a dragger. Names are looked up across the whole library, so
        // finding nothing while the scene is still alive shows that the name was dropped with its
        // node.
        EXPECT_EQ(SoNode::getByName("handle"), nullptr) << c.what;
        scene->unref();
    }
    // The reads say which draggers they left out; a scene without any, none.
    SceneFault fault;
    // Row 1 holds seven draggers. They must be listed in the order of the text, separated by
    // commas.
    SoSeparator* named = readCheckedScene(cases[1].text.data(), cases[1].text.size(), fault);
    ASSERT_NE(named, nullptr);
    named->ref();
    named->unref();
    EXPECT_EQ(fault.leftOut, "DirectionalLightDragger, SpotLightDragger, PointLightDragger, TransformBoxDragger, "
                             "TabBoxDragger, CenterballDragger, JackDragger");
    const std::string plain = h + "Separator { Cube { } }";
    // Uses the same fault object again, so the empty list expected below also shows that a read
    // clears what the previous one left there.
    SoSeparator* none = readCheckedScene(plain.data(), plain.size(), fault);
    ASSERT_NE(none, nullptr);
    none->ref();
    none->unref();
    EXPECT_TRUE(fault.leftOut.empty());
    // The single-node read takes the same bytes it would have: the text keeps its length.
    const std::string two = h + "Separator { DragPointDragger { @ } Cube { } }\nSphere { }\n";
    SoNode* node = nullptr;
    size_t used = 0;
    std::string problem;
    ASSERT_TRUE(readCheckedNode(two.data(), two.size(), node, &used, &problem)) << problem;
    // The count has to fit the caller's own text. What follows it must begin, after blanks and
    // newlines, with the Sphere; if leaving out the dragger had shortened the text, the count
    // would point to an earlier place.
    EXPECT_EQ(two.substr(used).find("Sphere"), two.substr(used).find_first_not_of(" \n"));
    node->unref();
}

// A packed scene is unpacked and checked like any other; a damaged packing reads as no scene.
TEST(SceneValidation, PackedScenesAreUnpackedAndChecked)
{
    initCoin();
    // Packs a text in memory in gzip format, in a single call to deflate.
    auto pack = [](const std::string& text) {
        // compressBound reckons with the smaller zlib wrapper; the 64 extra bytes leave room for
        // the gzip header and trailer, so one call with Z_FINISH can complete.
        std::vector<char> out(compressBound(text.size()) + 64);
        // Zeroed, so that zlib uses its own allocation functions.
        z_stream stream {};
        // 15 is the largest window, and adding 16 asks zlib for a gzip wrapper in place of its
        // own.
        deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        stream.avail_in = static_cast<uInt>(text.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FINISH);
        // Cuts the buffer to the bytes really written, so that its size is the length of the
        // packed data.
        out.resize(stream.total_out);
        deflateEnd(&stream);
        return out;
    };
    const std::string good = std::string(kInventorHeader) + "Separator { " + kTriangle + "IndexedFaceSet { coordIndex [0, 1, 2] } }";
    const std::string bad = std::string(kInventorHeader) + "Separator { " + kTriangle + "IndexedFaceSet { coordIndex [0, 1, 9] } }";
    // The long number cannot be seen in the packed bytes, so its refusal shows that the check on
    // numbers runs on the unpacked text.
    const std::string longNumber = std::string(kInventorHeader) + "Separator { Coordinate3 { point [0 0 " + std::string(3000, '1') + "] } }";
    std::string problem;
    std::vector<char> packed = pack(good);
    SoSeparator* scene = readCheckedScene(packed.data(), packed.size(), &problem);
    ASSERT_NE(scene, nullptr) << problem;
    scene->ref();
    scene->unref();
    packed = pack(bad);
    EXPECT_EQ(readCheckedScene(packed.data(), packed.size(), &problem), nullptr);
    EXPECT_NE(problem.find("coordinate index 9"), std::string::npos) << problem;
    packed = pack(longNumber);
    EXPECT_EQ(readCheckedScene(packed.data(), packed.size(), &problem), nullptr);
    EXPECT_NE(problem.find("a number of more than"), std::string::npos) << problem;
    packed = pack(good);
    // Half of the stream lacks its end and the trailing checksum. It must count as unreadable, not
    // as a shorter scene.
    packed.resize(packed.size() / 2);
    EXPECT_EQ(readCheckedScene(packed.data(), packed.size(), &problem), nullptr);
    EXPECT_EQ(problem, "ErSceneUnreadable");
}

namespace {

// Read errors the scene library reports while a test reads, gathered.
std::vector<std::string> g_readErrors;

// Has the signature the library asks of an error handler. The text is copied, so the list does not
// depend on the error object, which belongs to the library.
void gatherReadError(const SoError* error, void*)
{
    g_readErrors.push_back(error->getDebugString().getString());
}

// Counts the entries that contain the text instead of comparing whole messages, as the library may
// put its own words around it.
size_t readErrorsNaming(const std::string& text)
{
    return std::count_if(g_readErrors.begin(), g_readErrors.end(),
                         [&](const std::string& error) { return error.find(text) != std::string::npos; });
}

// A picture format of the test's own: a file that holds "PIX" is a picture of 2 x 1 pixels.
SbBool readTestPicture(const SbString& name, SbImage* image, void*)
{
    std::ifstream file(name.getString(), std::ios::binary);
    std::string text;
    std::getline(file, text);
    // Returning FALSE says that the picture is not ours, so the library can go on to its other
    // readers. A file that did not open leaves the text empty and ends here too.
    if (text != "PIX")
        return FALSE;
    // Two pixels of three components, one red and one green: 2 x 1 x 3 = 6 bytes. The image copies
    // them, so a local array will do.
    const unsigned char pixels[6] = {255, 0, 0, 0, 255, 0};
    image->setValue(SbVec2s(2, 1), 3, pixels);
    return TRUE;
}

// Owns a fresh folder for as long as the object lives and removes it with everything inside. Pipes
// and links go as entries; a link is not followed.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/veldra-test-scenenames-XXXXXX";
        // mkdtemp fills in the pattern in place. On failure the path stays empty, which the test
        // has to check before it builds names from it.
        path_ = mkdtemp(pattern) ? pattern : "";
    }
    ~TempFolder()
    {
        // With no folder made there is nothing to remove.
        if (!path_.empty())
            std::system(("rm -rf '" + path_ + "'").c_str());
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The temporary stream is closed at the end of the statement, so the file is complete on return.
// An existing file is replaced, which lets each row write its own scene.iv.
void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

// A texture, picture or included scene whose name leads to a pipe, a folder, a device or a link to
// one would make the scene library wait for ever (or read for ever) while it reads the node: the
// name is left out with a read error that names it, and the rest of the scene reads as before.
TEST(SceneValidation, FileNamesThatAreNoRegularFilesAreLeftOut)
{
    initCoin();
    // The comma expression makes the registration the initialiser of a static, so it happens once
    // per process even if the test is repeated.
    static bool pictures = (SbImage::addReadImageCB(readTestPicture, nullptr), true);
    (void)pictures;
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    // Opening a pipe for reading blocks until something writes to it, and nothing here does. A
    // reader that opens it would hang.
    ASSERT_EQ(mkfifo((folder / "pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((folder / "folder.png").c_str(), 0700), 0);
    ASSERT_EQ(symlink((folder / "pipe.png").c_str(), (folder / "link.png").c_str()), 0);
    ASSERT_EQ(mkdir((folder / "textures").c_str(), 0700), 0);
    // Lies only below the textures folder, so it is found just by the search that pictures get and
    // not by the one for included scenes.
    ASSERT_EQ(mkfifo((folder / "textures/deep.png").c_str(), 0600), 0);
    writeFile(folder / "good.pix", "PIX\n");
    writeFile(folder / "part.iv", std::string(kInventorHeader) + "Info { string \"included\" }\n");

    // Kept so that the handler and its data can be put back at the end; the handler is global to
    // the library.
    SoErrorCB* previous = SoReadError::getHandlerCallback();
    void* previousData = SoReadError::getHandlerData();
    SoReadError::setHandlerCallback(gatherReadError, nullptr);
    // A hang ends the test program rather than the whole run's time.
    alarm(300);

    struct Case {
        const char* what;
        std::string name;  // as the scene gives it
        bool includedSceneRefused;  // a folder is passed by when a scene is included, folders for
                                    // pictures are not searched
    };
    const Case cases[] = {
        {"a pipe beside the scene", "pipe.png", true},
        {"a folder", "folder.png", false},
        {"a device", "/dev/zero", true},
        {"a link to a pipe", "link.png", true},
        {"a pipe in a folder for pictures", "deep.png", false},
        {"a pipe by its whole path", folder / "pipe.png", true},
    };
    for (const Case& c : cases) {
        // Adds the row's label to every failure in this pass, so the checks below need not repeat
        // it.
        SCOPED_TRACE(c.what);
        // The counts below are per read, so errors of earlier reads must not stay in the list.
        g_readErrors.clear();
        const std::string quoted = "\"" + c.name + "\"";
        // Names the same file from five kinds of node, with a good picture and a good included
        // scene between them. The order matters: the children are fetched by position below, from
        // 0 for the refused texture to 8 for the face set.
        const std::string scene = std::string(kInventorHeader) + "Separator {\n" + "Texture2 { filename " + quoted +
                                  " }\n" + "Texture2 { filename \"good.pix\" }\n" + "Image { filename " + quoted +
                                  " }\n" + "Texture3 { filenames [" + quoted + "] }\n" +
                                  "TextureCubeMap { filenames [" + quoted + "] }\n" + "File { name " + quoted +
                                  " }\n" + "File { name \"part.iv\" }\n" + kTriangle +
                                  "IndexedFaceSet { coordIndex [0, 1, 2] } }\n";
        // Written beside the other files, because the relative names in the scene are looked up
        // from its own folder.
        writeFile(folder / "scene.iv", scene);
        std::string problem;
        SoSeparator* root = readCheckedSceneFile(folder / "scene.iv", &problem);
        ASSERT_NE(root, nullptr) << problem;
        root->ref();
        SoGroup* top = root;  // the scene's one separator is the root
        // Guards the casts below, which rely on the number and order of the nodes in the text.
        ASSERT_EQ(top->getNumChildren(), 9);
        auto* dropped = static_cast<SoTexture2*>(top->getChild(0));
        EXPECT_EQ(dropped->filename.getValue(), "");
        // The field counts as never set, not merely as set to an empty name.
        EXPECT_TRUE(dropped->filename.isDefault());
        auto* good = static_cast<SoTexture2*>(top->getChild(1));
        SbVec2s size;
        int components = 0;
        good->image.getValue(size, components);
        // The good picture was really loaded: 2 x 1 is the size that readTestPicture gives.
        EXPECT_EQ(size, SbVec2s(2, 1));
        EXPECT_EQ(good->filename.getValue(), "good.pix");
        EXPECT_EQ(static_cast<SoImage*>(top->getChild(2))->filename.getValue(), "");
        // Fields with many values lose the entry altogether, leaving none.
        EXPECT_EQ(static_cast<SoTexture3*>(top->getChild(3))->filenames.getNum(), 0);
        EXPECT_EQ(static_cast<SoTextureCubeMap*>(top->getChild(4))->filenames.getNum(), 0);
        // The node for the included scene stays in its place but holds nothing.
        EXPECT_EQ(static_cast<SoFile*>(top->getChild(5))->getChildren()->getLength(), 0);
        auto* included = static_cast<SoFile*>(top->getChild(6));
        ASSERT_EQ(included->getChildren()->getLength(), 1);
        EXPECT_TRUE((*included->getChildren())[0]->isOfType(SoInfo::getClassTypeId()));
        EXPECT_TRUE(sceneIndicesValid(root, nullptr));
        // One error for each node that names the file: Texture2, Image, Texture3, TextureCubeMap
        // and File make 5. Where the include search passes the name by, File reports nothing of
        // this kind and 4 remain.
        EXPECT_EQ(readErrorsNaming("ErSceneFileNotRegular\n" + c.name), c.includedSceneRefused ? 5u : 4u);
        root->unref();

        // A scene from memory with a VRML texture.
        g_readErrors.clear();
        // A scene from memory has no folder of its own to look in, so relative names are made
        // whole: pipe.png becomes the path inside the test folder, while /dev/zero stays as it is.
        const std::string name = c.name[0] == '/' ? c.name : folder / c.name;
        const std::string vrml = std::string(kVrmlHeader) +
                                 "Shape { appearance Appearance { texture ImageTexture { url \"" + name +
                                 "\" } } geometry Box { } }\n";
        if (c.name == "deep.png")
            continue;  // pictures folders are searched below the scene's folder only
        root = readCheckedScene(vrml.data(), vrml.size(), &problem);
        ASSERT_NE(root, nullptr) << problem;
        root->ref();
        ASSERT_EQ(root->getNumChildren(), 1);
        auto* shape = static_cast<SoVRMLShape*>(root->getChild(0));
        auto* appearance = static_cast<SoVRMLAppearance*>(shape->appearance.getValue());
        ASSERT_NE(appearance, nullptr);
        auto* texture = static_cast<SoVRMLImageTexture*>(appearance->texture.getValue());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->url.getNum(), 0);
        // Exactly one, as this scene names the file once; the list was cleared after the first
        // read.
        EXPECT_EQ(readErrorsNaming("ErSceneFileNotRegular\n" + name), 1u);
        root->unref();
    }

    // The scene file itself: only a regular file is opened.
    std::string problem;
    // The kind of file has to be found out before reading starts, or this call would wait on the
    // pipe until the alarm.
    EXPECT_EQ(readCheckedSceneFile(folder / "pipe.png", &problem), nullptr);
    EXPECT_EQ(problem, "ErSceneUnreadable");
    EXPECT_EQ(readCheckedSceneFile(folder.path(), &problem), nullptr);
    EXPECT_EQ(readCheckedSceneFile("/dev/zero", &problem), nullptr);

    // Where the library looks, as it looks: the first place it could open decides.
    EXPECT_EQ(nonRegularSceneFile(folder / "good.pix", true), "");
    // Nothing there to open is not a fault of this kind, so a missing file gives an empty answer
    // too.
    EXPECT_EQ(nonRegularSceneFile(folder / "missing.png", true), "");
    EXPECT_EQ(nonRegularSceneFile(folder / "pipe.png", false), folder / "pipe.png");
    // A folder is reported only when the second argument is true. With false it is passed by, as
    // in the row above where an included scene adds no error for a folder.
    EXPECT_EQ(nonRegularSceneFile(folder / "folder.png", true), folder / "folder.png");
    EXPECT_EQ(nonRegularSceneFile(folder / "folder.png", false), "");

    // Nodes the readers made: a name set later, or copied with the node, is checked too.
    SoSeparator* made = readCheckedScene(kInventorHeader, std::strlen(kInventorHeader), &problem);
    ASSERT_NE(made, nullptr) << problem;
    made->ref();
    // Created through its type, as a reader creates nodes by name, and not with new.
    auto* texture = static_cast<SoTexture2*>(SoTexture2::getClassTypeId().createInstance());
    made->addChild(texture);
    // Setting the name loads the picture at once, which the size read below confirms.
    texture->filename = (folder / "good.pix").c_str();
    SbVec2s size;
    int components = 0;
    texture->image.getValue(size, components);
    EXPECT_EQ(size, SbVec2s(2, 1));
    // A refused name is emptied as soon as it is set, with no read in between.
    texture->filename = (folder / "pipe.png").c_str();
    EXPECT_EQ(texture->filename.getValue(), "");
    auto* file = static_cast<SoFile*>(SoFile::getClassTypeId().createInstance());
    made->addChild(file);
    file->name = "/dev/zero";
    EXPECT_EQ(file->name.getValue(), "");
    auto* copy = static_cast<SoTexture2*>(SoTexture2::getClassTypeId().createInstance());
    // Has no parent to hold it, so it needs a reference of its own.
    copy->ref();
    // With notification off the texture does not react to the new name and keeps it. The bad name
    // thus reaches the copy through copyFieldValues, and the copy has to drop it by itself.
    texture->filename.enableNotify(FALSE);
    texture->filename = (folder / "link.png").c_str();
    copy->copyFieldValues(texture);
    EXPECT_EQ(copy->filename.getValue(), "");
    copy->unref();
    // Frees the texture and the file node too, as their only references are those of this parent.
    made->unref();

    // Cancels the pending alarm, which would otherwise end the test program during a later test.
    alarm(0);
    SoReadError::setHandlerCallback(previous, previousData);
}
