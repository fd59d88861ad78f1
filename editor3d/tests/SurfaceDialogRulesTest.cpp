// The surface editor's rules: the pick modes and the controls they enable, End from the third
// vertex, the transform space and the local point, the captions, and Apply on a surface drawn
// in the editor (each Apply places one vertex).
#include "EditorTestSupport.h"

#include "editor3d/EditModes.h"
#include "editor3d/SurfaceDialogRules.h"
#include "foundation/Resources.h"
#include "kits/scene/Coordinate3Manip.h"
#include "kits/scene/PickableSurfaceKit.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoTransform.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace surfacedialogrules {

using editor3d::Enabling;
using editor3d::SurfaceApplied;
using editor3d::SurfacePickMode;
using editor3d::ViewerSlot;
using editortest::EditorFixture;
using Indices = std::vector<int>;

TEST(SurfaceDialogRules, EachPickModeSetsTheKitsModeAndItsControls)
{
    using E = Enabling;
    struct {
        SurfacePickMode mode;
        int kitMode;
        Enabling add, end, reverse, position, angles;
    } cases[] = {
        {SurfacePickMode::Object, 0, E::Unchanged, E::Unchanged, E::Off, E::On, E::On},
        {SurfacePickMode::Face, 1, E::Off, E::Off, E::On, E::Off, E::Off},
        {SurfacePickMode::Vertex, 2, E::Off, E::Unchanged, E::Off, E::On, E::Off},
    };
    for (const auto& c : cases) {
        const editor3d::PickModeControls& row = editor3d::pickModeControls(c.mode);
        const int at = static_cast<int>(c.mode);
        EXPECT_EQ(row.kitEditMode, c.kitMode) << at;
        EXPECT_EQ(row.add, c.add) << at;
        EXPECT_EQ(row.end, c.end) << at;
        EXPECT_EQ(row.reverseNormal, c.reverse) << at;
        EXPECT_EQ(row.position, c.position) << at;
        EXPECT_EQ(row.angles, c.angles) << at;
    }
}

TEST(SurfaceDialogRules, EndFromTheThirdVertexAndTheSpaceByIndex)
{
    for (int vertex : {-1, 0, 1})
        EXPECT_FALSE(editor3d::endAvailableAtVertex(vertex)) << vertex;
    for (int vertex : {2, 3, 20000})
        EXPECT_TRUE(editor3d::endAvailableAtVertex(vertex)) << vertex;
    EXPECT_TRUE(editor3d::isGlobalFrame(0));
    EXPECT_FALSE(editor3d::isGlobalFrame(1)) << "index 1 is the local space";
    EXPECT_TRUE(editor3d::isGlobalFrame(-1)) << "nothing chosen is the global frame";
    // The list sorts its texts: the local space is at index 1 while its text sorts second.
    EXPECT_EQ(editor3d::sortedSpaceTexts("Global", "Local")[1], "Local");
    EXPECT_EQ(editor3d::sortedSpaceTexts("Welt", "Lokal")[1], "Welt");
}

TEST(SurfaceDialogRules, AWorldPointInProgramAxesIsXZMinusY)
{
    const SbVec3f program = editor3d::programPointOfWorld(SbVec3f(1, 2, 3));
    EXPECT_EQ(program, SbVec3f(1, 3, -2));
}

TEST(SurfaceDialogRules, CaptionsNameTheUnitOnEveryComponentOutsideTheEnvironment)
{
    const std::array<std::string, 3> xyz = {"X", "Y", "Z"};
    struct {
        int mode;
        std::array<std::string, 3> captions;
    } cases[] = {
        {0, {"Coords (ft) - X : ", "Y(ft) : ", "Z(ft) : "}},
        {1, {"Coords (ft) - X : ", "Y(ft) : ", "Z(ft) : "}},
        {2, {"Coords (ft) - X : ", "Y : ", "Z : "}},
        {5, {"Coords (ft) - X : ", "Y : ", "Z : "}},  // another mode: the environment's
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor3d::surfaceCoordCaptions(c.mode, "Coords", "ft", xyz), c.captions) << c.mode;
}

TEST(SurfaceDialogRules, EveryTextTheEditorNamesIsInTheLanguageFile)
{
    testsupport::ShippedLanguage language;
    for (const char* key : {"EdSurfaceEditorTitle", "SurfacePickMode", "SurfaceBindMode", "SurfaceAddPoint",
                            "EdClosePolyBtn", "SurfaceReverseNormal", "ErPickFace", "EdXformGlobal", "EdXformLocal",
                            "EdBindObject", "EdBindFace", "EdBindVertex", "EdApplyButton", "EdHuPosCoord",
                            "EdVePosCoord", "EdEnPosCoord", "EdHuPosAngle", "EdVePosAngle", "EdEnPosAngle",
                            "ErInvalidMode"})
        EXPECT_NE(theResources()->findNode(key), nullptr) << key;
}

class SurfaceApply : public EditorFixture {
protected:
    PickableSurfaceKit* surface() const { return editor->toolController().currentSurfaceKit(); }
    Indices indices() const
    {
        auto* faces = static_cast<SoIndexedFaceSet*>(surface()->getPart("poObject.shape", FALSE));
        Indices all;
        for (int i = 0; i < faces->coordIndex.getNum(); ++i)
            all.push_back(faces->coordIndex[i]);
        return all;
    }
    SoMFVec3f& points() const
    {
        return static_cast<SoCoordinate3*>(surface()->getPart("poObject.coordinate3", FALSE))->point;
    }
    SurfaceApplied apply(SurfacePickMode mode, bool global, const SbVec3f& at, float yaw = 0)
    {
        editor3d::ShapePlacement placement;
        placement.x = at[0];
        placement.y = at[1];
        placement.z = at[2];
        placement.yaw = yaw;
        return editor3d::applySurfaceDialog(*editor, mode, global, placement);
    }
    // A surface drawn with three typed points and closed, then the editor back in mode 0.
    void drawTriangle()
    {
        editor->insert(editor3d::InsertCommand::Surface);
        ASSERT_NE(surface(), nullptr);
        for (const SbVec3f& at : {SbVec3f(0, 0, 0), SbVec3f(120, 0, 0), SbVec3f(120, 120, 0)})
            ASSERT_EQ(apply(SurfacePickMode::Vertex, true, at), SurfaceApplied::VertexPlaced);
        ASSERT_TRUE(surface()->closeFace());
        // Edit, as the view's command ends the drawing.
        surface()->removeVertexManips();
        editor->setEditMode(0);
    }
};

TEST_F(SurfaceApply, EachApplyWhileAFaceIsDrawnAddsTheTypedVertexOnce)
{
    editor->insert(editor3d::InsertCommand::Surface);
    ASSERT_NE(surface(), nullptr);
    ASSERT_EQ(editor->editMode(), 4);
    apply(SurfacePickMode::Vertex, true, SbVec3f(0, 0, 0));
    apply(SurfacePickMode::Vertex, true, SbVec3f(120, 0, 0));
    EXPECT_EQ(points().getNum(), 2);
    EXPECT_EQ(surface()->pendingIndices(), Indices({0, 1}));
    // The third: the face enters the list, and End may close it.
    apply(SurfacePickMode::Vertex, true, SbVec3f(120, 120, 0));
    EXPECT_EQ(points().getNum(), 3);
    EXPECT_EQ(indices(), Indices({0, 1, 2, -1}));
    EXPECT_EQ(editor->toolController().editedVertex(), 2);
    EXPECT_TRUE(editor3d::endAvailableAtVertex(editor->toolController().editedVertex()));
    EXPECT_TRUE(surface()->canCloseFace());
    EXPECT_EQ(editor->referencePoint(), SbVec3f(120, 120, 0)) << "the typed point is the reference";
    // With the object picked while drawing, too, one vertex.
    apply(SurfacePickMode::Object, true, SbVec3f(0, 120, 0));
    EXPECT_EQ(points().getNum(), 4);
    EXPECT_EQ(indices(), Indices({0, 1, 2, 3, -1}));
    // The face pick mode applies nothing.
    EXPECT_EQ(apply(SurfacePickMode::Face, true, SbVec3f(50, 50, 0)), SurfaceApplied::FaceMode);
    EXPECT_EQ(points().getNum(), 4);
    // The points are where they were typed (the new surface stands at the origin).
    EXPECT_EQ(points()[1], SbVec3f(120, 0, 0));
    EXPECT_EQ(points()[3], SbVec3f(0, 120, 0));
}

TEST_F(SurfaceApply, AVertexMovesToATypedPointInTheGlobalOrTheLocalSpace)
{
    ASSERT_NO_FATAL_FAILURE(drawTriangle());
    PickableSurfaceKit* kit = surface();
    ASSERT_NE(kit, nullptr);
    // The surface stands elsewhere, turned a quarter about its z.
    kit->getTransform()->translation.setValue(240, 0, 0);
    kit->getTransform()->rotation.setValue(SbVec3f(0, 0, 1), float(M_PI / 2));
    ASSERT_EQ(editor->editMode(), 0);
    // Vertex 1 is the edited one (its point sensor, as a pick sets it).
    editor->toolController().attachPointSensor(&points(), 1);

    // Global: the vertex lands on the typed point of the program axes.
    ASSERT_EQ(apply(SurfacePickMode::Vertex, true, SbVec3f(300, 60, 12)), SurfaceApplied::VertexPlaced);
    const SbVec3f world = editor3d::programPointOfWorld(kit->objectPointToWorld(points()[1]));
    EXPECT_TRUE(world.equals(SbVec3f(300, 60, 12), 1e-3f)) << world[0] << " " << world[1] << " " << world[2];
    EXPECT_EQ(points().getNum(), 3) << "moved, not added";
    EXPECT_EQ(indices(), Indices({0, 1, 2, -1}));

    // Local: the typed point is the vertex's own coordinates.
    ASSERT_EQ(apply(SurfacePickMode::Vertex, false, SbVec3f(10, 20, 30)), SurfaceApplied::VertexPlaced);
    EXPECT_TRUE(points()[1].equals(SbVec3f(10, 20, 30), 1e-3f))
        << points()[1][0] << " " << points()[1][1] << " " << points()[1][2];
    EXPECT_EQ(points().getNum(), 3);
}

// The editor's viewers show program axes through the axis matrix: a surface's points are shown
// and projected in program axes, so a click on the first vertex closes the face and a picked
// vertex shows where it stands.
TEST_F(SurfaceApply, ClicksOnVerticesFindThemThroughTheAxisMatrix)
{
    editor->startTool(editor3d::DialogKind::Surface, editor3d::InsertCommand::Surface);
    ASSERT_NE(surface(), nullptr);
    const SbVec3f corners[3] = {SbVec3f(-600, -600, 0), SbVec3f(600, -600, 0), SbVec3f(600, 600, 0)};
    for (const SbVec3f& at : corners)
        viewers.click(ViewerSlot::Top, pixelOf(ViewerSlot::Top, at));
    ASSERT_EQ(surface()->vertexCount(), 3);
    EXPECT_EQ(surface()->indexCount(), 3);
    // A click on the first vertex closes the face.
    viewers.click(ViewerSlot::Top, pixelOf(ViewerSlot::Top, corners[0]));
    EXPECT_EQ(surface()->vertexCount(), 3) << "no fourth vertex";
    EXPECT_EQ(surface()->indexCount(), 4);
    EXPECT_EQ(indices(), Indices({0, 1, 2, -1}));

    // Vertex editing: a click on the second vertex shows its place in the surface's dialog.
    PickableSurfaceKit* kit = surface();
    kit->removeVertexManips();
    editor->setEditMode(0);
    ASSERT_EQ(editor->toolController().currentSurfaceKit(), kit);
    kit->setEditMode(PickableSurfaceKit::VertexEditing);
    // (Just inside the face, which the pick must hit.)
    viewers.click(ViewerSlot::Top, pixelOf(ViewerSlot::Top, corners[1] + SbVec3f(-40, 40, 0)));
    ASSERT_NE(kit->vertexManip(), nullptr);
    EXPECT_EQ(kit->vertexManip()->editIndex.getValue(), 1);
    editortest::FakeObjectDialog* shown = nullptr;
    for (editortest::FakeObjectDialog* made : host.dialogs)
        if (editor->toolController().dialog(editor3d::DialogKind::Surface) == made)
            shown = made;
    ASSERT_NE(shown, nullptr);
    const SbVec3f at = shown->position;
    EXPECT_TRUE(at.equals(corners[1], 1.0f)) << at[0] << " " << at[1] << " " << at[2];
}

}  // namespace surfacedialogrules
