// The polygon surface: faces drawn by clicks in an editor view, points typed in, the vertex
// markers, closing faces, the modes, and what the delete key takes back while drawing.
#include "FakeEditor.h"

#include "kits/display/tests/DragScene.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableSurfaceKit.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTransform.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class SurfaceDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
    FakeKitHost host;
};

// A surface in a scene seen from above (+z), 200 units across 600 pixels, shown in one editor view.
struct EditedSurface {
    DragScene scene{SbVec3f(0, 0, 500), 200.0f};
    FakeEditor editor;
    FakeToolControl tools;
    std::unique_ptr<FakeEditorView> view;
    PickableSurfaceKit* kit = new PickableSurfaceKit;

    EditedSurface()
    {
        scene.add(kit);
        auto* camera = static_cast<SoCamera*>(scene.root()->getChild(0));
        view = std::make_unique<FakeEditorView>(EditorView::FrontView, scene.root(), camera, scene.viewport());
        editor.views.push_back(view.get());
        kit->setEditorContext(&editor, nullptr, &tools);
    }

    void startDrawing()
    {
        kit->resetEditState();
        kit->attachEditing(view.get(), scene.root());
    }
    void click(const SbVec3f& at)
    {
        scene.press(at);
        scene.release(at);
    }
    std::vector<int> indices()
    {
        auto* faces = static_cast<SoIndexedFaceSet*>(kit->getPart("poObject.shape", FALSE));
        std::vector<int> all;
        for (int i = 0; i < faces->coordIndex.getNum(); ++i)
            all.push_back(faces->coordIndex[i]);
        return all;
    }
    SoCoordinate3* points() { return static_cast<SoCoordinate3*>(kit->getPart("poObject.coordinate3", FALSE)); }
    SoSeparator* markers() { return static_cast<SoSeparator*>(kit->getPart("poManipSep", FALSE)); }
    int markerCount()
    {
        SoSeparator* sep = markers();
        return sep ? static_cast<SoPointSet*>(sep->getChild(5))->numPoints.getValue() : -1;
    }
    SbColor markerColour(int i) { return static_cast<SoBaseColor*>(markers()->getChild(3))->rgb[i]; }
};

using Indices = std::vector<int>;

TEST_F(SurfaceDrawing, ANewSurfaceIsAnEmptyPickableFaceSet)
{
    auto* kit = new PickableSurfaceKit;
    kit->ref();
    EXPECT_EQ(kit->getPickMode(), 0);
    EXPECT_EQ(kit->editMode(), PickableSurfaceKit::EditOff);
    EXPECT_FALSE(kit->drawingFaces());
    EXPECT_EQ(kit->faceStartIndex(), -1);
    EXPECT_EQ(kit->vertexCount(), 0);
    EXPECT_EQ(kit->indexCount(), 0);
    EXPECT_EQ(kit->getPart("poArrowSep", FALSE), nullptr);
    EXPECT_TRUE(kit->getPart("poObject.shape", FALSE)->isOfType(SoIndexedFaceSet::getClassTypeId()));
    EXPECT_FALSE(kit->hasFaces());
    // A new object gets shape hints for faces that may be concave, lit from both sides (a known
    // vertex order on a shape that is not a solid).
    auto* object = new SoShapeKit;
    kit->setObject(object);
    auto* hints = static_cast<SoShapeHints*>(object->getPart("shapeHints", FALSE));
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->faceType.getValue(), SoShapeHints::UNKNOWN_FACE_TYPE);
    EXPECT_EQ(hints->vertexOrdering.getValue(), SoShapeHints::COUNTERCLOCKWISE);
    EXPECT_NE(hints->shapeType.getValue(), SoShapeHints::SOLID);
    kit->unref();
}

TEST_F(SurfaceDrawing, TheThirdClickWritesTheFace)
{
    EditedSurface s;
    s.startDrawing();
    EXPECT_TRUE(s.kit->drawingFaces());
    EXPECT_EQ(s.kit->editMode(), PickableSurfaceKit::VertexEditing);
    EXPECT_EQ(s.tools.currentKit, s.kit);

    s.click(SbVec3f(-30, -30, 0));
    s.click(SbVec3f(30, -30, 0));
    // Two points and two markers, but no index yet.
    EXPECT_EQ(s.kit->vertexCount(), 2);
    EXPECT_EQ(s.points()->point.getNum(), 2);
    EXPECT_TRUE(s.indices().empty());
    EXPECT_EQ(s.kit->pendingIndices(), Indices({0, 1}));
    EXPECT_EQ(s.markerCount(), 2);
    EXPECT_EQ(s.markerColour(0), SbColor(1, 0, 1));
    EXPECT_EQ(s.markerColour(1), SbColor(1, 0, 0));

    s.click(SbVec3f(30, 30, 0));
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, -1}));
    EXPECT_EQ(s.kit->indexCount(), 3);
    EXPECT_TRUE(s.kit->pendingIndices().empty());
    EXPECT_EQ(s.markerCount(), 3);
    EXPECT_EQ(s.markerColour(2), SbColor(1, 0, 0));
    // Each further click grows the face by one index.
    s.click(SbVec3f(-30, 30, 0));
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, 3, -1}));
    EXPECT_TRUE(s.points()->point[3].equals(SbVec3f(-30, 30, 0), 0.5f));
    // Every drawn point became the editor's last point and was shown.
    EXPECT_TRUE(s.editor.lastPoint().equals(SbVec3f(-30, 30, 0), 0.5f));
    EXPECT_EQ(s.tools.watchedIndex, 3);
    EXPECT_EQ(s.tools.pickedShown.size(), 4u);
}

TEST_F(SurfaceDrawing, AClickOnTheFirstVertexClosesAFaceOfThreeOrMore)
{
    EditedSurface s;
    s.startDrawing();
    s.click(SbVec3f(-30, -30, 0));
    s.click(SbVec3f(30, -30, 0));
    // Two vertices: a click on the first does nothing, not even add a point.
    s.click(SbVec3f(-28, -28, 0));
    EXPECT_EQ(s.kit->vertexCount(), 2);
    EXPECT_FALSE(s.kit->canCloseFace());
    s.click(SbVec3f(30, 30, 0));
    EXPECT_TRUE(s.kit->canCloseFace());
    // 4 units off (12 pixels) is a new vertex; 2 units off (6 pixels) closes.
    s.click(SbVec3f(-34, -30, 0));
    EXPECT_EQ(s.kit->vertexCount(), 4);
    s.click(SbVec3f(-28, -28, 0));
    EXPECT_EQ(s.kit->vertexCount(), 4);
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, 3, -1}));
    EXPECT_EQ(s.kit->indexCount(), 5);
    EXPECT_EQ(s.markers(), nullptr) << "the markers go with the face";
    EXPECT_TRUE(s.kit->startNewFace());
    EXPECT_TRUE(s.kit->hasFaces());
    // Drawing goes on: the next clicks begin the next face.
    s.click(SbVec3f(50, 50, 0));
    EXPECT_EQ(s.kit->faceStartIndex(), 5);
    EXPECT_EQ(s.markerCount(), 1);
    EXPECT_EQ(s.markerColour(0), SbColor(1, 0, 1));
    s.click(SbVec3f(80, 50, 0));
    s.click(SbVec3f(80, 80, 0));
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, 3, -1, 4, 5, 6, -1}));
}

TEST_F(SurfaceDrawing, CloseFaceRefusesFacesOfFewerThanThreeVertices)
{
    EditedSurface s;
    s.startDrawing();
    s.click(SbVec3f(-30, -30, 0));
    s.click(SbVec3f(30, -30, 0));
    EXPECT_FALSE(s.kit->closeFace());
    EXPECT_TRUE(s.indices().empty()) << "no empty face is written";
    EXPECT_EQ(s.kit->pendingIndices(), Indices({0, 1}));
    s.click(SbVec3f(30, 30, 0));
    EXPECT_TRUE(s.kit->closeFace());
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, -1}));
    // Nothing open: nothing to close.
    EXPECT_FALSE(s.kit->closeFace());
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, -1}));
}

TEST_F(SurfaceDrawing, DraggingAfterAClickMovesTheVertexItAdded)
{
    EditedSurface s;
    s.startDrawing();
    s.scene.press(SbVec3f(-30, -30, 0));
    s.scene.moveTo(SbVec3f(-20, -25, 0));
    s.scene.moveTo(SbVec3f(-10, -20, 0));
    s.scene.release(SbVec3f(-10, -20, 0));
    EXPECT_EQ(s.kit->vertexCount(), 1);
    EXPECT_TRUE(s.points()->point[0].equals(SbVec3f(-10, -20, 0), 0.5f));
    // The marker follows.
    auto* markerPoints = static_cast<SoCoordinate3*>(s.markers()->getChild(4));
    EXPECT_TRUE(markerPoints->point[0].equals(SbVec3f(-10, -20, 0), 0.5f));
    EXPECT_EQ(host.statusTexts.size(), 2u);
    // A move with no button held moves nothing.
    s.scene.moveTo(SbVec3f(50, 50, 0));
    EXPECT_TRUE(s.points()->point[0].equals(SbVec3f(-10, -20, 0), 0.5f));
}

TEST_F(SurfaceDrawing, ATypedPointCorrectsTheClickedVertexThenAddsANewOne)
{
    EditedSurface s;
    s.startDrawing();
    s.click(SbVec3f(-30, -30, 0));
    EXPECT_TRUE(PickableSurfaceKit::releasedAfterVertex());
    s.kit->addOrMoveVertex(SbVec3f(-31, -29, 0), 0);
    EXPECT_EQ(s.kit->vertexCount(), 1);
    EXPECT_EQ(s.points()->point[0], SbVec3f(-31, -29, 0));
    s.kit->addOrMoveVertex(SbVec3f(40, -29, 0), 1);
    s.kit->addOrMoveVertex(SbVec3f(40, 40, 0), 2);
    EXPECT_EQ(s.kit->vertexCount(), 3);
    EXPECT_EQ(s.points()->point[2], SbVec3f(40, 40, 0));
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, -1}));
    EXPECT_EQ(s.markerCount(), 3);
    // Not drawing: the typed point moves the vertex named.
    s.kit->closeFace();
    s.kit->removeVertexManips();
    s.kit->addOrMoveVertex(SbVec3f(1, 2, 3), 1);
    EXPECT_EQ(s.points()->point[1], SbVec3f(1, 2, 3));
}

TEST_F(SurfaceDrawing, PointsAreStoredInTheObjectsCoordinates)
{
    EditedSurface s;
    s.kit->setPosition(50, 0, 0);
    s.startDrawing();
    s.click(SbVec3f(60, 10, 0));
    EXPECT_TRUE(s.points()->point[0].equals(SbVec3f(10, 10, 0), 0.5f));
    EXPECT_TRUE(s.kit->objectPointToWorld(SbVec3f(10, 10, 0)).equals(SbVec3f(60, 10, 0), 1e-4f));
    EXPECT_TRUE(s.kit->worldToObjectPoint(SbVec3f(60, 10, 0)).equals(SbVec3f(10, 10, 0), 1e-4f));
    // The kit's own local-to-world leaves its object's placement out.
    SbVec3f world;
    ASSERT_TRUE(s.kit->localToWorld(SbVec3f(1, 1, 1), world));
    EXPECT_EQ(world, SbVec3f(1, 1, 1));
}

TEST_F(SurfaceDrawing, EditingStartedFromTheEditorEndsWithTheFace)
{
    EditedSurface s;
    s.kit->resetEditState();
    s.kit->beginVertexEditing(s.view.get(), s.scene.root());
    EXPECT_TRUE(s.kit->startedFromEditor());
    EXPECT_EQ(s.kit->manipulatorMode(), PickableShapeKit::kNoManipulatorYet);
    s.click(SbVec3f(-30, -30, 0));
    s.click(SbVec3f(30, -30, 0));
    s.click(SbVec3f(30, 30, 0));
    s.click(SbVec3f(-29, -29, 0));
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, -1}));
    EXPECT_EQ(s.editor.editModes, std::vector<int>({0}));
    EXPECT_FALSE(s.kit->drawingFaces());
    EXPECT_FALSE(s.kit->startedFromEditor());
    EXPECT_EQ(s.kit->editMode(), PickableSurfaceKit::EditOff);
    EXPECT_EQ(s.kit->getPart("poPickCB", FALSE) != nullptr, true);
    // No more drawing: a click adds nothing.
    s.click(SbVec3f(60, 60, 0));
    EXPECT_EQ(s.kit->vertexCount(), 3);
}

TEST_F(SurfaceDrawing, WhileDrawingTheModeIsOnlyRecorded)
{
    EditedSurface s;
    s.startDrawing();
    s.kit->setEditMode(PickableSurfaceKit::FacePicking);
    EXPECT_EQ(s.kit->editMode(), PickableSurfaceKit::FacePicking);
    EXPECT_EQ(s.kit->getPart("poArrowSep", FALSE), nullptr);
    // Clicks still draw.
    s.click(SbVec3f(-30, -30, 0));
    EXPECT_EQ(s.kit->vertexCount(), 1);
}

TEST_F(SurfaceDrawing, VertexEditingNeedsTheObjectsPoints)
{
    EditedSurface s;
    // A shape kit with no coordinate part.
    s.kit->setObject(new SoShapeKit);
    EXPECT_EQ(s.kit->setEditMode(PickableSurfaceKit::VertexEditing), PickableSurfaceKit::EditOff);
    EXPECT_EQ(s.kit->editMode(), PickableSurfaceKit::EditOff);
    s.kit->getPart("poObject.coordinate3", TRUE);
    s.kit->setRenderArea(s.view.get());
    EXPECT_EQ(s.kit->setEditMode(PickableSurfaceKit::VertexEditing), PickableSurfaceKit::VertexEditing);
    EXPECT_EQ(s.kit->manipulatorMode(), PickableShapeKit::kNoManipulatorYet);
}

TEST_F(SurfaceDrawing, HasFaces)
{
    struct Case {
        Indices list;
        bool faces;
    } cases[] = {{{}, false}, {{-1, -1, -1}, false}, {{0, 1}, false}, {{0, 1, -1}, true}, {{0, 1, 2, -1}, true}};
    for (const Case& c : cases) {
        auto* kit = new PickableSurfaceKit;
        kit->ref();
        auto* faces = static_cast<SoIndexedFaceSet*>(kit->getPart("poObject.shape", FALSE));
        faces->coordIndex.setValues(0, static_cast<int>(c.list.size()), c.list.data());
        faces->coordIndex.setNum(static_cast<int>(c.list.size()));
        EXPECT_EQ(kit->hasFaces(), c.faces) << c.list.size();
        kit->unref();
    }
}

TEST_F(SurfaceDrawing, AnExistingSurfaceGrowsItsLastFace)
{
    EditedSurface s;
    auto* coords = static_cast<SoCoordinate3*>(s.kit->getPart("poObject.coordinate3", TRUE));
    coords->point.set1Value(0, -30, -30, 0);
    coords->point.set1Value(1, 30, -30, 0);
    coords->point.set1Value(2, 30, 30, 0);
    const int32_t list[] = {0, 1, 2, -1};
    static_cast<SoIndexedFaceSet*>(s.kit->getPart("poObject.shape", FALSE))->coordIndex.setValues(0, 4, list);
    s.kit->countVertices();
    EXPECT_EQ(s.kit->vertexCount(), 3);
    EXPECT_EQ(s.kit->indexCount(), 4);
    // The editor's add-points command: the next index takes the place of the final -1.
    s.startDrawing();
    s.kit->decrementIndexCount();
    s.click(SbVec3f(-30, 30, 0));
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, 3, -1}));
}

// What the delete key does while drawing: each case draws clicks (and closes the face when
// asked), then presses Delete the given number of times.
TEST_F(SurfaceDrawing, DeleteWhileDrawingTakesBackVerticesAndNeverTheSurface)
{
    const SbVec3f corners[] = {{-30, -30, 0}, {30, -30, 0}, {30, 30, 0}, {-30, 30, 0}};
    struct Case {
        const char* name;
        int clicks;
        bool close;
        int deletes;
        Indices after;
        size_t pendingAfter;
        int markersAfter;  // -1: no markers
    } cases[] = {
        {"one of two pending", 2, false, 1, {}, 1, 1},
        {"both pending", 2, false, 2, {}, 0, -1},
        {"more than there is", 2, false, 5, {}, 0, -1},
        {"last of four", 4, false, 1, {0, 1, 2, -1}, 0, 3},
        {"down to two", 4, false, 2, {0, 1, -1}, 0, 2},
        {"everything written", 4, false, 4, {}, 0, -1},
        {"nothing open after a closed face", 3, true, 2, {0, 1, 2, -1}, 0, -1},
        {"nothing drawn", 0, false, 1, {}, 0, -1},
    };
    for (const Case& c : cases) {
        EditedSurface s;
        s.startDrawing();
        for (int i = 0; i < c.clicks; ++i)
            s.click(corners[i]);
        if (c.close)
            ASSERT_TRUE(s.kit->closeFace()) << c.name;
        for (int i = 0; i < c.deletes; ++i)
            EXPECT_EQ(s.kit->deleteCommand(), PickableSurfaceKit::Handled) << c.name;
        EXPECT_EQ(s.indices(), c.after) << c.name;
        EXPECT_EQ(s.kit->pendingIndices().size(), c.pendingAfter) << c.name;
        EXPECT_EQ(s.markerCount(), c.markersAfter) << c.name;
        // Whatever mode number is recorded meanwhile, Delete stays with the drawing.
        s.kit->setEditMode(PickableSurfaceKit::EditOff);
        EXPECT_EQ(s.kit->deleteCommand(), PickableSurfaceKit::Handled) << c.name;
        // The points stay in the list.
        EXPECT_EQ(s.points()->point.getNum(), c.clicks) << c.name;
    }
}

TEST_F(SurfaceDrawing, AfterTakingBackDrawingGoesOnFromThere)
{
    EditedSurface s;
    s.startDrawing();
    s.click(SbVec3f(-30, -30, 0));
    s.click(SbVec3f(30, -30, 0));
    s.click(SbVec3f(30, 30, 0));
    s.click(SbVec3f(0, 40, 0));
    s.kit->deleteCommand();
    // The previous vertex is shown and watched.
    EXPECT_EQ(s.tools.watchedIndex, 2);
    EXPECT_TRUE(s.tools.shown.back().equals(SbVec3f(30, 30, 0), 0.5f));
    s.click(SbVec3f(-30, 30, 0));
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, 4, -1}));
    s.click(SbVec3f(-29, -29, 0));
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, 4, -1}));
    EXPECT_TRUE(s.kit->startNewFace());
}

TEST_F(SurfaceDrawing, EndingTheDrawingFinishesOrDropsTheOpenFace)
{
    struct Case {
        int clicks;
        Indices after;
        int indexCount;
    } cases[] = {{4, {0, 1, 2, 3, -1}, 5}, {2, {}, 0}, {0, {}, 0}};
    const SbVec3f corners[] = {{-30, -30, 0}, {30, -30, 0}, {30, 30, 0}, {-30, 30, 0}};
    for (bool byManipulator : {false, true}) {
        for (const Case& c : cases) {
            EditedSurface s;
            s.startDrawing();
            for (int i = 0; i < c.clicks; ++i)
                s.click(corners[i]);
            if (byManipulator)
                s.kit->removeManipulator(s.scene.root());
            else
                s.kit->removeVertexManips();
            EXPECT_FALSE(s.kit->drawingFaces());
            EXPECT_EQ(s.indices(), c.after) << c.clicks << (byManipulator ? " manipulator" : " vertex manips");
            EXPECT_EQ(s.kit->indexCount(), c.indexCount);
            EXPECT_EQ(s.markers(), nullptr);
            // Drawing again starts a face of its own.
            s.startDrawing();
            s.click(SbVec3f(60, 60, 0));
            s.click(SbVec3f(90, 60, 0));
            s.click(SbVec3f(90, 90, 0));
            Indices expected = c.after;
            const int first = c.clicks;
            for (int v : {first, first + 1, first + 2})
                expected.push_back(v);
            expected.push_back(-1);
            EXPECT_EQ(s.indices(), expected) << c.clicks;
        }
    }
}

TEST_F(SurfaceDrawing, ADrawingClickOutsideEveryPlaneAddsNothing)
{
    EditedSurface s;
    s.startDrawing();
    s.kit->setRenderArea(nullptr);
    s.click(SbVec3f(0, 0, 0));
    EXPECT_EQ(s.kit->vertexCount(), 0);
    EXPECT_TRUE(s.kit->startNewFace());
}

TEST_F(SurfaceDrawing, AChoiceOfManipulatorEndsTheDrawing)
{
    EditedSurface s;
    s.startDrawing();
    s.click(SbVec3f(-30, -30, 0));
    s.kit->setManipulator(s.view.get(), 2, s.scene.root());
    EXPECT_FALSE(s.kit->drawingFaces());
    s.kit->removeManipulator(s.scene.root());
    EXPECT_EQ(s.kit->editMode(), PickableSurfaceKit::EditOff);
}

}  // namespace
