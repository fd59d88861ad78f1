// Picking on a drawn surface: the nearest vertex of the clicked face under the coordinate
// manipulator, the axis lock of the plane views, the picked face with its direction arrow, what
// the delete key removes, and the arrow's scene file.
#include "FakeEditor.h"

#include "kits/display/tests/DragScene.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/Coordinate3Manip.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableSurfaceKit.h"

#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Indices = std::vector<int>;

class SurfacePicking : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
    FakeKitHost host;
};

// A surface seen from above in one editor view, with the given points and faces.
struct PickedSurface {
    DragScene scene{SbVec3f(0, 0, 500), 200.0f};
    FakeEditor editor;
    FakeToolControl tools;
    std::unique_ptr<FakeEditorView> view;
    PickableSurfaceKit* kit = new PickableSurfaceKit;

    PickedSurface(const std::vector<SbVec3f>& points, const Indices& faces)
    {
        scene.add(kit);
        auto* camera = static_cast<SoCamera*>(scene.root()->getChild(0));
        view = std::make_unique<FakeEditorView>(EditorView::FrontView, scene.root(), camera, scene.viewport());
        editor.views.push_back(view.get());
        kit->setEditorContext(&editor, nullptr, &tools);
        kit->setRenderArea(view.get());
        kit->setSceneRoot(scene.root());
        coordinates()->point.setValues(0, static_cast<int>(points.size()), points.data());
        faceSet()->coordIndex.setValues(0, static_cast<int>(faces.size()), faces.data());
        kit->countVertices();
        tools.setCurrentObject(nullptr, kit);
    }

    SoCoordinate3* coordinates() { return static_cast<SoCoordinate3*>(kit->getPart("poObject.coordinate3", FALSE)); }
    SoIndexedFaceSet* faceSet() { return static_cast<SoIndexedFaceSet*>(kit->getPart("poObject.shape", FALSE)); }
    Indices indices()
    {
        Indices all;
        for (int i = 0; i < faceSet()->coordIndex.getNum(); ++i)
            all.push_back(faceSet()->coordIndex[i]);
        return all;
    }
    void click(const SbVec3f& at)
    {
        scene.press(at);
        scene.release(at);
    }
    // A pick straight down onto the point, exactly.
    SoPickedPoint* pickAt(const SbVec3f& at)
    {
        SoRayPickAction pick(scene.viewport());
        pick.setRay(SbVec3f(at[0], at[1], 100), SbVec3f(0, 0, -1));
        pick.apply(scene.root());
        return pick.getPickedPoint() ? pick.getPickedPoint()->copy() : nullptr;
    }
};

// A square (face 0) on the left and a triangle (face 1) on the right.
const std::vector<SbVec3f> kSquareAndTriangle = {{-60, -20, 0}, {-20, -20, 0}, {-20, 20, 0}, {-60, 20, 0},
                                                 {20, -20, 0},  {60, -20, 0},  {60, 20, 0}};
const Indices kSquareAndTriangleFaces = {0, 1, 2, 3, -1, 4, 5, 6, -1};

TEST_F(SurfacePicking, TheNearestVertexOfTheClickedFace)
{
    PickedSurface s(kSquareAndTriangle, kSquareAndTriangleFaces);
    SoNode* shape = s.kit->getPart("poObject.shape", FALSE);
    struct Case {
        SbVec3f at;
        int vertex;
        int face;
        int count;
    } cases[] = {
        {{-52, -16, 0}, 0, 0, 4},
        {{-30, -18, 0}, 1, 0, 4},  // between two vertices: the nearer
        {{-40, 0, 0}, 0, 0, 4},    // the centre: all four equally far, the first listed wins
        {{55, -15, 0}, 5, 1, 3},
    };
    for (const Case& c : cases) {
        SoPickedPoint* picked = s.pickAt(c.at);
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(s.kit->findNearestFaceVertex(picked, shape, s.coordinates()), c.vertex) << c.at[0];
        EXPECT_EQ(s.kit->pickedFace(), c.face);
        EXPECT_EQ(s.kit->pickedFaceVertexCount(), c.count);
        delete picked;
    }
    // A point on something else is no vertex.
    auto* other = new SoSeparator;
    auto* place = new SoTranslation;
    place->translation.setValue(0, 60, 0);
    other->addChild(place);
    other->addChild(new SoCube);
    s.scene.add(other);
    SoPickedPoint* beside = s.pickAt(SbVec3f(0, 60, 0));
    ASSERT_NE(beside, nullptr);
    EXPECT_EQ(s.kit->findNearestFaceVertex(beside, shape, s.coordinates()), -1);
    delete beside;
}

TEST_F(SurfacePicking, AClickPutsTheManipulatorOnTheNearestVertex)
{
    PickedSurface s(kSquareAndTriangle, kSquareAndTriangleFaces);
    ASSERT_EQ(s.kit->setEditMode(PickableSurfaceKit::VertexEditing), PickableSurfaceKit::VertexEditing);
    SoCoordinate3* plain = s.coordinates();
    s.click(SbVec3f(-24, 17, 0));
    Coordinate3Manip* manip = s.kit->vertexManip();
    ASSERT_NE(manip, nullptr);
    EXPECT_EQ(s.kit->getPart("poObject.coordinate3", FALSE), manip);
    EXPECT_EQ(manip->editIndex.getValue(), 2);
    EXPECT_EQ(manip->point.getNum(), 7);
    EXPECT_EQ(s.tools.watchedPoints, &manip->point);
    EXPECT_EQ(s.tools.watchedIndex, 2);
    EXPECT_TRUE(s.tools.shown.back().equals(SbVec3f(-20, 20, 0), 1e-4f));
    // A later click only moves the edited index.
    s.click(SbVec3f(58, 18, 0));
    EXPECT_EQ(s.kit->vertexManip(), manip);
    EXPECT_EQ(manip->editIndex.getValue(), 6);
    // Leaving the mode puts the plain node back with the edited points.
    manip->point.set1Value(6, SbVec3f(70, 30, 0));
    s.kit->setEditMode(PickableSurfaceKit::EditOff);
    EXPECT_EQ(s.kit->vertexManip(), nullptr);
    EXPECT_EQ(s.coordinates(), plain);
    EXPECT_EQ(plain->point[6], SbVec3f(70, 30, 0));
}

TEST_F(SurfacePicking, ThePlaneViewsLockOneAxisForTheDrag)
{
    PickedSurface s(kSquareAndTriangle, kSquareAndTriangleFaces);
    s.kit->setEditMode(PickableSurfaceKit::VertexEditing);
    s.click(SbVec3f(-52, -16, 0));
    ASSERT_NE(s.kit->vertexManip(), nullptr);
    struct Case {
        SbRotation orientation;
        int locked;
    } cases[] = {
        {SbRotation::identity(), 1},                     // front view: y
        {SbRotation(SbVec3f(0, 1, 0), 1.5707964f), 0},   // right view: x
        {SbRotation(SbVec3f(-1, 0, 0), 1.5707964f), 2},  // top view: z
        {SbRotation(SbVec3f(0, 0, -1), 0.5f), 1},
        {SbRotation(SbVec3f(1, 1, 0), 0.5f), -7},        // another axis: the lock stays as it was
    };
    for (const Case& c : cases) {
        auto* camera = new SoOrthographicCamera;
        camera->ref();
        camera->orientation = c.orientation;
        FakeEditorView plane(EditorView::RightView, s.scene.root(), camera, s.scene.viewport());
        s.kit->setRenderArea(&plane);
        s.kit->vertexManip()->lockedAxis = -7;
        // The press lands beside the surface: the lock is set on every press all the same.
        s.scene.press(SbVec3f(0, 90, 0));
        EXPECT_EQ(s.kit->vertexManip()->lockedAxis, c.locked);
        s.scene.release(SbVec3f(0, 90, 0));
        EXPECT_EQ(s.kit->vertexManip()->lockedAxis, -1) << "the release clears the lock";
        s.kit->setRenderArea(s.view.get());
        camera->unref();
    }
}

TEST_F(SurfacePicking, DeletingVerticesShrinksTheFaceThenRemovesIt)
{
    PickedSurface s(kSquareAndTriangle, kSquareAndTriangleFaces);
    s.kit->setEditMode(PickableSurfaceKit::VertexEditing);
    s.click(SbVec3f(-24, 17, 0));
    ASSERT_EQ(s.kit->vertexManip()->editIndex.getValue(), 2);
    EXPECT_EQ(s.kit->deleteCommand(), PickableSurfaceKit::Handled);
    EXPECT_EQ(s.indices(), Indices({0, 1, 3, -1, 4, 5, 6, -1}));
    EXPECT_EQ(s.kit->indexCount(), 8);
    EXPECT_EQ(s.kit->pickedFaceVertexCount(), 3);
    // The face's previous vertex is the edited one now.
    ASSERT_NE(s.kit->vertexManip(), nullptr);
    EXPECT_EQ(s.kit->vertexManip()->editIndex.getValue(), 1);
    EXPECT_EQ(s.tools.watchedIndex, 1);
    // Of a triangle the whole face goes, and vertex editing ends.
    EXPECT_EQ(s.kit->deleteCommand(), PickableSurfaceKit::Handled);
    EXPECT_EQ(s.indices(), Indices({4, 5, 6, -1}));
    EXPECT_EQ(s.kit->indexCount(), 4);
    EXPECT_EQ(s.kit->vertexManip(), nullptr);
    EXPECT_FALSE(s.coordinates()->isOfType(Coordinate3Manip::getClassTypeId()));
    EXPECT_EQ(s.kit->editMode(), PickableSurfaceKit::EditOff);
    // The points of deleted indices stay.
    EXPECT_EQ(s.coordinates()->point.getNum(), 7);
}

TEST_F(SurfacePicking, DeletingTheFirstVertexOfAFaceStartsANewPick)
{
    PickedSurface s(kSquareAndTriangle, kSquareAndTriangleFaces);
    s.kit->setEditMode(PickableSurfaceKit::VertexEditing);
    s.click(SbVec3f(-58, -18, 0));
    ASSERT_EQ(s.kit->vertexManip()->editIndex.getValue(), 0);
    EXPECT_EQ(s.kit->deleteCommand(), PickableSurfaceKit::Handled);
    EXPECT_EQ(s.indices(), Indices({1, 2, 3, -1, 4, 5, 6, -1}));
    EXPECT_EQ(s.kit->vertexManip(), nullptr);
    // The next click picks again.
    s.click(SbVec3f(58, 18, 0));
    ASSERT_NE(s.kit->vertexManip(), nullptr);
    EXPECT_EQ(s.kit->vertexManip()->editIndex.getValue(), 6);
}

TEST_F(SurfacePicking, AVertexWhoseFaceIsGoneIsNotDeletedAndTheSurfaceStays)
{
    PickedSurface s(kSquareAndTriangle, kSquareAndTriangleFaces);
    s.kit->setEditMode(PickableSurfaceKit::VertexEditing);
    s.click(SbVec3f(58, 18, 0));
    ASSERT_EQ(s.kit->pickedFace(), 1);
    // The list lost the picked face meanwhile (an outside edit).
    s.faceSet()->coordIndex.setNum(5);
    EXPECT_EQ(s.kit->deleteCommand(), PickableSurfaceKit::Handled);
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, 3, -1}));
    // Nothing edited: nothing to delete either.
    s.kit->setEditMode(PickableSurfaceKit::EditOff);
    s.kit->setEditMode(PickableSurfaceKit::VertexEditing);
    EXPECT_EQ(s.kit->deleteCommand(), PickableSurfaceKit::Handled);
    // Only with no mode does the delete go on to the object.
    s.kit->setEditMode(PickableSurfaceKit::EditOff);
    EXPECT_EQ(s.kit->deleteCommand(), PickableSurfaceKit::PassOn);
}

const std::vector<SbVec3f> kTwoTriangles = {{-60, -20, 0}, {-20, -20, 0}, {-20, 20, 0},
                                            {20, -20, 0},  {60, -20, 0},  {60, 20, 0}};

TEST_F(SurfacePicking, DeletingAPickedFace)
{
    struct Case {
        SbVec3f click;
        Indices before;
        Indices after;
        int result;
    } cases[] = {
        {{-25, -15, 0}, {0, 1, 2, -1, 3, 4, 5, -1}, {3, 4, 5, -1}, PickableSurfaceKit::Handled},
        {{55, -15, 0}, {0, 1, 2, -1, 3, 4, 5, -1}, {0, 1, 2, -1}, PickableSurfaceKit::Handled},
        {{-25, -15, 0}, {0, 1, 2, -1}, {}, PickableSurfaceKit::PassOn},  // the only face: the surface goes
    };
    for (const Case& c : cases) {
        PickedSurface s(kTwoTriangles, c.before);
        s.kit->setEditMode(PickableSurfaceKit::FacePicking);
        s.click(c.click);
        ASSERT_NE(s.kit->getPart("poArrowSep", FALSE), nullptr);
        EXPECT_EQ(s.kit->pickedFaceVertexCount(), 3);
        EXPECT_EQ(s.kit->deleteCommand(), c.result) << c.click[0];
        EXPECT_EQ(s.indices(), c.after);
        EXPECT_EQ(s.kit->indexCount(), static_cast<int>(c.after.size()));
        if (c.result == PickableSurfaceKit::Handled) {
            EXPECT_EQ(s.kit->getPart("poArrowSep", FALSE), nullptr);
            EXPECT_EQ(s.kit->pickedFace(), -1);
            // Nothing picked now: the key changes nothing.
            EXPECT_EQ(s.kit->deleteCommand(), PickableSurfaceKit::Handled);
            EXPECT_EQ(s.indices(), c.after);
        }
    }
}

TEST_F(SurfacePicking, TheArrowStandsOnThePickedPointAlongTheNormal)
{
    PickedSurface s(kTwoTriangles, {0, 1, 2, -1, 3, 5, 4, -1});
    s.kit->setPosition(0, 0, 10);
    s.kit->setEditMode(PickableSurfaceKit::FacePicking);
    s.click(SbVec3f(-25, -15, 10));
    EXPECT_EQ(s.kit->pickedFace(), 0);
    SoSeparator* arrow = s.kit->arrowRoot();
    ASSERT_EQ(s.kit->getPart("poArrowSep", FALSE), arrow);
    // The object's placement, the point, the turn, then the file's arrow.
    ASSERT_GE(arrow->getNumChildren(), 4);
    EXPECT_EQ(arrow->getChild(0), s.kit->getPart("poObject.transform", FALSE));
    auto* at = static_cast<SoTranslation*>(arrow->getChild(1));
    auto* turn = static_cast<SoRotation*>(arrow->getChild(2));
    EXPECT_TRUE(at->translation.getValue().equals(SbVec3f(-25, -15, 0), 0.5f));
    SbVec3f up;
    turn->rotation.getValue().multVec(SbVec3f(0, 0, 1), up);
    EXPECT_TRUE(up.equals(SbVec3f(0, 0, 1), 1e-4f));
    // The second triangle is listed clockwise: its normal points down.
    s.click(SbVec3f(55, -15, 10));
    EXPECT_EQ(s.kit->pickedFace(), 1);
    turn->rotation.getValue().multVec(SbVec3f(0, 0, 1), up);
    EXPECT_TRUE(up.equals(SbVec3f(0, 0, -1), 1e-4f));
    EXPECT_EQ(arrow->getChild(1), at) << "the same nodes are reused";
    // A click on another object: the arrow goes there, no face is picked, Delete changes nothing.
    auto* other = new SoSeparator;
    auto* place = new SoTranslation;
    place->translation.setValue(0, 60, 0);
    other->addChild(place);
    other->addChild(new SoCube);
    s.scene.add(other);
    s.click(SbVec3f(0, 60, 1));
    EXPECT_EQ(s.kit->pickedFace(), -1);
    EXPECT_EQ(s.kit->getPart("poArrowSep", FALSE), arrow);
    EXPECT_EQ(s.kit->deleteCommand(), PickableSurfaceKit::Handled);
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, -1, 3, 5, 4, -1}));
    // Leaving the mode takes the arrow away.
    s.kit->setEditMode(PickableSurfaceKit::EditOff);
    EXPECT_EQ(s.kit->getPart("poArrowSep", FALSE), nullptr);
}

TEST_F(SurfacePicking, FindFaceStart)
{
    auto* faces = new SoIndexedFaceSet;
    faces->ref();
    const int32_t list[] = {0, 1, 2, -1, 3, 4, 5, 6, -1, 7, 8, 9, -1};
    faces->coordIndex.setValues(0, 13, list);
    struct Case {
        int face;
        int start;
    } cases[] = {{-1, -1}, {0, 0}, {1, 4}, {2, 9}, {3, -1}, {7, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(PickableSurfaceKit::findFaceStart(faces, c.face), c.start) << c.face;
    EXPECT_EQ(PickableSurfaceKit::findFaceStart(nullptr, 0), -1);
    faces->unref();
}

// The arrow's scene file: the shipped one, or the built-in arrow when the file is missing,
// damaged or lacks the named nodes.
class ArrowFile : public SurfacePicking {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("QELSYSFILES");
        saved_ = old ? old : "";
        hadValue_ = old != nullptr;
        folder_ = std::string(VELDRA_BUILD_ROOT) + "/arrow-file-test/";
        std::system(("mkdir -p '" + folder_ + "'").c_str());
    }
    void TearDown() override
    {
        if (hadValue_)
            ::setenv("QELSYSFILES", saved_.c_str(), 1);
        else
            ::unsetenv("QELSYSFILES");
        std::remove((folder_ + "arrow.iv").c_str());
    }
    void writeArrow(const std::string& text)
    {
        std::ofstream(folder_ + "arrow.iv", std::ios::binary) << text;
        ::setenv("QELSYSFILES", folder_.c_str(), 1);
    }
    static bool hasBothNodes(SoNode* root)
    {
        bool cone = false, line = false;
        walkScene(root, [&](SoNode* node, SoNode*) {
            cone = cone || (node->getName() == "ArrowConeTransform" && node->isOfType(SoTransform::getClassTypeId()));
            line = line || (node->getName() == "ArrowLineCoords" && node->isOfType(SoCoordinate3::getClassTypeId()));
            return true;
        });
        return cone && line;
    }

    std::string folder_;
    std::string saved_;
    bool hadValue_ = false;
};

TEST_F(ArrowFile, TheShippedFileIsRead)
{
    ::setenv("QELSYSFILES", (std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/sys/").c_str(), 1);
    SoSeparator* arrow = PickableSurfaceKit::readArrowScene();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(hasBothNodes(arrow));
    EXPECT_TRUE(host.diagnostics.empty());
    arrow->unref();
}

TEST_F(ArrowFile, AnythingElseGivesTheBuiltInArrow)
{
    struct Case {
        const char* name;
        const char* text;  // null: no file
        const char* diagnostic;
    } cases[] = {
        {"missing", nullptr, "Cannot open file arrow.iv\n"},
        {"not a scene", "this is no scene at all {{{", "Problem reading file\n"},
        {"no named nodes", "#Inventor V2.1 ascii\nSeparator { Cube {} }\n", nullptr},
        {"named nodes of other types", "#Inventor V2.1 ascii\nSeparator { DEF ArrowConeTransform Cube {} "
                                       "DEF ArrowLineCoords Sphere {} }\n", nullptr},
        {"truncated", "#Inventor V2.1 ascii\nSeparator { DEF ArrowConeTransform Transform { rotation 1 0", nullptr},
    };
    for (const Case& c : cases) {
        host.diagnostics.clear();
        if (c.text) {
            writeArrow(c.text);
        } else {
            std::remove((folder_ + "arrow.iv").c_str());
            ::setenv("QELSYSFILES", folder_.c_str(), 1);
        }
        SoSeparator* arrow = PickableSurfaceKit::readArrowScene();
        ASSERT_NE(arrow, nullptr) << c.name;
        EXPECT_TRUE(hasBothNodes(arrow)) << c.name;
        EXPECT_FALSE(host.diagnostics.empty()) << c.name;
        if (c.diagnostic && !host.diagnostics.empty())
            EXPECT_EQ(host.diagnostics.front(), c.diagnostic) << c.name;
        arrow->unref();
    }
}

}  // namespace
