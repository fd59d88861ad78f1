// What the surface editor asks of a drawn surface beyond drawing: the last face opened again for
// more vertices, a picked face turned over with its arrow, and the delete key's answer when the
// surface is left without a face.
#include "FakeEditor.h"

#include "kits/display/tests/DragScene.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableSurfaceKit.h"

#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace surfacefaceediting {

using Indices = std::vector<int>;

class SurfaceFaceEditing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
    FakeKitHost host;
};

// A surface seen from above in one editor view (200 units across 600 pixels).
struct Surface {
    DragScene scene{SbVec3f(0, 0, 500), 200.0f};
    FakeEditor editor;
    FakeToolControl tools;
    std::unique_ptr<FakeEditorView> view;
    PickableSurfaceKit* kit = new PickableSurfaceKit;

    Surface(const std::vector<SbVec3f>& points = {}, const Indices& faces = {})
    {
        scene.add(kit);
        auto* camera = static_cast<SoCamera*>(scene.root()->getChild(0));
        view = std::make_unique<FakeEditorView>(EditorView::FrontView, scene.root(), camera, scene.viewport());
        editor.views.push_back(view.get());
        kit->setEditorContext(&editor, nullptr, &tools);
        kit->setRenderArea(view.get());
        kit->setSceneRoot(scene.root());
        if (!points.empty()) {
            coordinates()->point.setValues(0, static_cast<int>(points.size()), points.data());
            faceSet()->coordIndex.setValues(0, static_cast<int>(faces.size()), faces.data());
            kit->countVertices();
        }
        tools.setCurrentObject(nullptr, kit);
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
    SoCoordinate3* coordinates() { return static_cast<SoCoordinate3*>(kit->getPart("poObject.coordinate3", FALSE)); }
    SoIndexedFaceSet* faceSet() { return static_cast<SoIndexedFaceSet*>(kit->getPart("poObject.shape", FALSE)); }
    Indices indices()
    {
        Indices all;
        for (int i = 0; i < faceSet()->coordIndex.getNum(); ++i)
            all.push_back(faceSet()->coordIndex[i]);
        return all;
    }
    int markerCount()
    {
        auto* sep = static_cast<SoSeparator*>(kit->getPart("poManipSep", FALSE));
        return sep ? static_cast<SoPointSet*>(sep->getChild(5))->numPoints.getValue() : -1;
    }
    SoNode* arrowNode(const char* name)
    {
        SoNode* found = nullptr;
        walkScene(kit->arrowRoot(), [&](SoNode* node, SoNode*) {
            if (!found && node->getName() == name)
                found = node;
            return !found;
        });
        return found;
    }
};

// A square (face 0) on the left and a triangle of vertices 4, 5, 6 (face 1) on the right.
const std::vector<SbVec3f> kSquareAndTriangle = {{-60, -20, 0}, {-20, -20, 0}, {-20, 20, 0}, {-60, 20, 0},
                                                 {20, -20, 0},  {60, -20, 0},  {60, 20, 0}};
const Indices kSquareAndTriangleFaces = {0, 1, 2, 3, -1, 4, 5, 6, -1};

TEST_F(SurfaceFaceEditing, ThePickedFaceIsTurnedOverWithItsArrow)
{
    Surface s(kSquareAndTriangle, kSquareAndTriangleFaces);
    // Outside face mode, and in face mode before a pick, there is nothing to turn.
    EXPECT_FALSE(s.kit->reverseFaceNormal());
    s.kit->setEditMode(PickableSurfaceKit::FacePicking);
    EXPECT_FALSE(s.kit->reverseFaceNormal());
    EXPECT_EQ(s.indices(), kSquareAndTriangleFaces);

    s.click(SbVec3f(55, -15, 0));
    ASSERT_EQ(s.kit->pickedFace(), 1);
    auto* cone = static_cast<SoTransform*>(s.arrowNode("ArrowConeTransform"));
    auto* line = static_cast<SoCoordinate3*>(s.arrowNode("ArrowLineCoords"));
    ASSERT_NE(cone, nullptr);
    ASSERT_NE(line, nullptr);
    const SbVec3f coneAt = cone->translation.getValue();
    const SbVec3f lineEnd = line->point[0];

    ASSERT_TRUE(s.kit->reverseFaceNormal());
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, 3, -1, 6, 5, 4, -1})) << "4, 5, 6 reversed is 6, 5, 4";
    // Turned the other way about x: the cone's tip points along -z now.
    SbVec3f tip;
    cone->rotation.getValue().multVec(SbVec3f(0, 1, 0), tip);
    EXPECT_TRUE(tip.equals(SbVec3f(0, 0, -1), 1e-3f)) << tip[0] << " " << tip[1] << " " << tip[2];
    EXPECT_FLOAT_EQ(cone->translation.getValue()[2], -coneAt[2]);
    EXPECT_FLOAT_EQ(line->point[0][2], -lineEnd[2]);
    EXPECT_FLOAT_EQ(line->point[0][0], lineEnd[0]);

    // The face really faces the other way: picked again, its arrow turns down.
    s.click(SbVec3f(55, -15, 0));
    auto* turn = static_cast<SoRotation*>(s.kit->arrowRoot()->getChild(2));
    SbVec3f up;
    turn->rotation.getValue().multVec(SbVec3f(0, 0, 1), up);
    EXPECT_TRUE(up.equals(SbVec3f(0, 0, -1), 1e-4f));

    // Twice turned is as it was; the square beside it never changes.
    ASSERT_TRUE(s.kit->reverseFaceNormal());
    ASSERT_TRUE(s.kit->reverseFaceNormal());
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, 3, -1, 6, 5, 4, -1}));
    s.click(SbVec3f(-55, -15, 0));
    ASSERT_EQ(s.kit->pickedFace(), 0);
    ASSERT_TRUE(s.kit->reverseFaceNormal());
    EXPECT_EQ(s.indices(), Indices({3, 2, 1, 0, -1, 6, 5, 4, -1}));
}

TEST_F(SurfaceFaceEditing, TheLastFaceOpensAgainForMoreVertices)
{
    Surface s;
    // Nothing drawn: nothing to open.
    s.startDrawing();
    EXPECT_FALSE(s.kit->reopenLastFace());
    s.click(SbVec3f(-30, -30, 0));
    s.click(SbVec3f(30, -30, 0));
    s.click(SbVec3f(30, 30, 0));
    ASSERT_TRUE(s.kit->closeFace());
    ASSERT_EQ(s.indices(), Indices({0, 1, 2, -1}));
    ASSERT_EQ(s.kit->indexCount(), 4);

    ASSERT_TRUE(s.kit->reopenLastFace());
    EXPECT_EQ(s.kit->indexCount(), 3) << "the -1 stands outside the count again";
    EXPECT_EQ(s.kit->faceStartIndex(), 0);
    EXPECT_FALSE(s.kit->startNewFace());
    EXPECT_EQ(s.markerCount(), 3) << "the face's vertices are marked again";
    EXPECT_TRUE(s.kit->canCloseFace());
    // Open already: a second call changes nothing.
    EXPECT_FALSE(s.kit->reopenLastFace());
    EXPECT_EQ(s.kit->indexCount(), 3);

    // A click goes on with the face: its vertex takes the -1's place.
    s.click(SbVec3f(-30, 30, 0));
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, 3, -1}));
    // A point typed after the click moves the vertex it added; the next typed one adds a vertex.
    s.kit->addOrMoveVertex(SbVec3f(-50, 10, 0), s.tools.watchedIndex);
    EXPECT_EQ(s.coordinates()->point.getNum(), 4);
    EXPECT_TRUE(s.coordinates()->point[3].equals(SbVec3f(-50, 10, 0), 1e-3f));
    s.kit->addOrMoveVertex(SbVec3f(-50, 0, 0), s.tools.watchedIndex);
    EXPECT_EQ(s.indices(), Indices({0, 1, 2, 3, 4, -1}));
    EXPECT_EQ(s.coordinates()->point.getNum(), 5);
    ASSERT_TRUE(s.kit->closeFace());
    EXPECT_EQ(s.kit->indexCount(), 6);
    EXPECT_TRUE(s.kit->startNewFace());
}

TEST_F(SurfaceFaceEditing, AStrayEndIsNoFaceToOpen)
{
    Surface s(kSquareAndTriangle, {0, 1, 2, 3, -1, -1});
    s.startDrawing();
    EXPECT_FALSE(s.kit->reopenLastFace());
    EXPECT_EQ(s.kit->indexCount(), 6);
    EXPECT_TRUE(s.kit->startNewFace());
}

TEST_F(SurfaceFaceEditing, TheDeleteKeyPassesOnOnlyWhenNoFaceIsLeft)
{
    struct Case {
        const char* what;
        Indices faces;
        int mode;
        SbVec3f click;
        int result;
    } cases[] = {
        {"the only triangle's vertex", {4, 5, 6, -1}, PickableSurfaceKit::VertexEditing, {58, 18, 0},
         PickableSurfaceKit::PassOn},
        {"a triangle's vertex beside a square", kSquareAndTriangleFaces, PickableSurfaceKit::VertexEditing,
         {58, 18, 0}, PickableSurfaceKit::Handled},
        {"a square's vertex", {0, 1, 2, 3, -1}, PickableSurfaceKit::VertexEditing, {-58, 18, 0},
         PickableSurfaceKit::Handled},
        {"the only face", {4, 5, 6, -1}, PickableSurfaceKit::FacePicking, {55, -15, 0}, PickableSurfaceKit::PassOn},
        {"the only face before a stray end", {4, 5, 6, -1, -1}, PickableSurfaceKit::FacePicking, {55, -15, 0},
         PickableSurfaceKit::PassOn},
        {"one of two faces", kSquareAndTriangleFaces, PickableSurfaceKit::FacePicking, {55, -15, 0},
         PickableSurfaceKit::Handled},
    };
    for (const Case& c : cases) {
        Surface s(kSquareAndTriangle, c.faces);
        s.kit->setEditMode(c.mode);
        s.click(c.click);
        EXPECT_EQ(s.kit->deleteCommand(), c.result) << c.what;
        EXPECT_EQ(s.kit->hasFaces(), c.result == PickableSurfaceKit::Handled) << c.what;
    }
}

}  // namespace surfacefaceediting
