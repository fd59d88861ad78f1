// The editor core driven as its viewers drive it: events applied to the roots under the viewers'
// cameras.
#include "editor3d/tests/EditorTestSupport.h"

#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/PickableTextKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/manips/SoJackManip.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTransform.h>

namespace {

using editor3d::Editor;
using editor3d::InsertCommand;
using editortest::EditorFixture;
using editor3d::ViewerSlot;

// Adds ways to place a box, to reach a kit by its object number and to ask whether it is selected
// in a root.
class EditorCore : public EditorFixture {
protected:
    // Hides the two ways an object stands in a root: a light is a direct child, while other kits
    // are the first child of a separator. The number counts from 0 after the fixed children and
    // must be below objectCount, as getChild does not check it.
    PickableShapeKit* kitAt(ViewerSlot slot, int object) const
    {
        SoNode* child = root(slot)->getChild(Editor::kFirstObjectChild + object);
        if (child->isOfType(PickableShapeKit::getClassTypeId()))
            return static_cast<PickableShapeKit*>(child);
        return static_cast<PickableShapeKit*>(static_cast<SoSeparator*>(child)->getChild(0));
    }
    // A box placed at a point of the Front viewer (the ground plane, z = 0).
    PickableShapeKit* placeBox(const SbVec3f& at)
    {
        editor->insert(InsertCommand::Box);
        // The pointer is taken before the press, because the press ends the creation.
        PickableShapeKit* box = editor->objectBeingCreated();
        viewers.press(ViewerSlot::Front, pixelOf(ViewerSlot::Front, at));
        // Without the release the box would still be dragged by the next mouse move.
        viewers.release(ViewerSlot::Front, pixelOf(ViewerSlot::Front, at));
        return box;
    }
    // Gives 1 only if the kit is the sole selection and the path ends at the kit itself. A path
    // reaching down to the cube inside counts as not selected. The count is tested first, so
    // getPath is not asked for a missing path.
    int selectedIn(ViewerSlot slot, PickableShapeKit* kit) const
    {
        SoSelection* r = root(slot);
        return r->getNumSelected() == 1 && r->getPath(0)->getTail() == kit ? 1 : 0;
    }
};

// Compares node pointers to tell shared nodes from separate ones. The axis matrix and axis scene
// are common to the four roots, while a grid is common only to Top and Perspective.
TEST_F(EditorCore, EveryRootHasItsFiveFixedChildrenAndSharesTheAxis)
{
    for (ViewerSlot slot : editor3d::kViewerSlots) {
        ASSERT_EQ(root(slot)->getNumChildren(), Editor::kFirstObjectChild) << editor3d::slotIndex(slot);
        EXPECT_TRUE(root(slot)->getChild(0)->isOfType(SoMatrixTransform::getClassTypeId()));
        EXPECT_EQ(root(slot)->getChild(0), root(ViewerSlot::Top)->getChild(0)) << "one axis matrix";
        EXPECT_EQ(root(slot)->getChild(3), root(ViewerSlot::Top)->getChild(3)) << "one axis scene";
        EXPECT_NE(root(slot)->getChild(2), root(slot)->getChild(4)) << "the second grid is read again";
    }
    EXPECT_EQ(root(ViewerSlot::Perspective)->getChild(2), root(ViewerSlot::Top)->getChild(2)) << "the ground's grid";
    EXPECT_NE(root(ViewerSlot::Top)->getChild(2), root(ViewerSlot::Front)->getChild(2));
    EXPECT_EQ(static_cast<SoSFInt32*>(SoDB::getGlobalField("pickSphereSwitch"))->getValue(), 1);
    ASSERT_NE(editor->overlayScene(), nullptr);
    ASSERT_NE(editor->overlayText(), nullptr);
    EXPECT_EQ(editor->overlayText()->string[0], "sampleText");
    EXPECT_EQ(Editor::current(), editor.get());
}

// Clicks the origin and a point on the X axis, with no objects in the scene. A selection could
// only come from the fixed children.
TEST_F(EditorCore, GridsAndTheAxisAreNeverPicked)
{
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(0, 0, 0)));
    viewers.click(ViewerSlot::Top, pixelOf(ViewerSlot::Top, SbVec3f(300, 0, 0)));
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(root(slot)->getNumSelected(), 0);
    EXPECT_EQ(editor->currentObject(), nullptr);
}

// Follows one box from insertion through press, drag and release. The roots share a single kit, so
// moving it in one viewer moves it in the others.
TEST_F(EditorCore, InsertBoxPutsOneCubeIntoEachRootAndTheNextPressDragsIt)
{
    editor->insert(InsertCommand::Box);
    // Mode 6 is the box's creating mode; it lasts until the press.
    EXPECT_EQ(editor->editMode(), 6);
    for (ViewerSlot slot : editor3d::kViewerSlots)
        ASSERT_EQ(objectCount(slot), 1) << "one child, not two";
    PickableShapeKit* box = kitAt(ViewerSlot::Perspective, 0);
    EXPECT_EQ(kitAt(ViewerSlot::Top, 0), box);
    ASSERT_TRUE(box->isOfType(PickableCubeKit::getClassTypeId()));
    auto* cube = static_cast<SoCube*>(box->getShape());
    EXPECT_EQ(cube->width.getValue(), 120.0f);
    EXPECT_EQ(cube->height.getValue(), 120.0f);
    EXPECT_EQ(cube->depth.getValue(), 120.0f);
    EXPECT_EQ(attributes.typeWord(), "Box");
    EXPECT_FALSE(editor->pendingObjectPlaced()) << "in the roots, yet not placed";

    const SbVec3f target(2400, 1200, 0);
    const SbVec2s pressed = pixelOf(ViewerSlot::Top, target);
    viewers.press(ViewerSlot::Top, pressed);
    EXPECT_EQ(editor->editMode(), 0) << "the press places the box and ends the creation";
    EXPECT_EQ(objectCount(ViewerSlot::Top), 1);
    const SbVec3f placed = box->getTransform()->translation.getValue();
    // The tolerance of 60 is half the cube's edge of 120, so the target still lies within the box
    // in x and y.
    EXPECT_NEAR(placed[0], target[0], 60);
    EXPECT_NEAR(placed[1], target[1], 60);
    EXPECT_FALSE(host.statusTexts.empty()) << "the position readout follows";

    // Dragging moves it; the release ends the drag.
    const SbVec3f further(3600, -1200, 0);
    viewers.move(ViewerSlot::Top, pixelOf(ViewerSlot::Top, further));
    const SbVec3f dragged = box->getTransform()->translation.getValue();
    EXPECT_NEAR(dragged[0], further[0], 60);
    EXPECT_NEAR(dragged[1], further[1], 60);
    viewers.release(ViewerSlot::Top, pixelOf(ViewerSlot::Top, further));
    viewers.move(ViewerSlot::Top, pixelOf(ViewerSlot::Top, SbVec3f(0, 0, 0)));
    // Compared exactly: after the release no move may write to the translation, not even by a
    // rounding error.
    EXPECT_EQ(box->getTransform()->translation.getValue(), dragged);
    EXPECT_EQ(objectCount(ViewerSlot::Perspective), 1);
}

// The pick lands on the cube deep inside the kit, but the selected path must end at the kit, and
// the selection must be copied to the three roots that were not clicked.
TEST_F(EditorCore, AClickDeepInAKitSelectsTheWholeKitInAllFourRoots)
{
    PickableShapeKit* box = placeBox(SbVec3f(1200, 0, 0));
    editor->setEditMode(0);
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(1200, 0, 0)));
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(selectedIn(slot, box), 1) << "root " << editor3d::slotIndex(slot);
    // The selection is the same in the four roots, yet the current root is the one of the viewer
    // that was clicked.
    EXPECT_EQ(editor->currentSelectionRoot(), root(ViewerSlot::Front));
    EXPECT_EQ(editor->currentObject(), box);
    EXPECT_EQ(attributes.typeWord(), "Box");
    EXPECT_TRUE(host.firstPanel);

    // Picked again in another viewer it stays selected everywhere.
    viewers.click(ViewerSlot::Right, pixelOf(ViewerSlot::Right, SbVec3f(1200, 0, 0)));
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(selectedIn(slot, box), 1);

    // A click beside it deselects it everywhere.
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(-4800, 3600, 0)));
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(root(slot)->getNumSelected(), 0) << editor3d::slotIndex(slot);
    EXPECT_EQ(editor->currentObject(), nullptr);
    EXPECT_EQ(attributes.typeWord(), "");

    // Selected first in the Right viewer, the Right root is the current one.
    viewers.click(ViewerSlot::Right, pixelOf(ViewerSlot::Right, SbVec3f(1200, 0, 0)));
    EXPECT_EQ(editor->currentSelectionRoot(), root(ViewerSlot::Right));
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(selectedIn(slot, box), 1);
}

// Text differs from a box in two ways: it counts as placed right after the insert, and its
// creating mode ends on the release, not on the press.
TEST_F(EditorCore, TextCreationEndsOnTheReleaseAndSelectsTheText)
{
    editor->insert(InsertCommand::Text);
    PickableShapeKit* text = editor->objectBeingCreated();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->isOfType(PickableTextKit::getClassTypeId()));
    EXPECT_EQ(static_cast<PickableTextKit*>(text)->getText(), "TEXT");
    EXPECT_EQ(static_cast<PickableTextKit*>(text)->getTextHeight(), 120.0f);
    EXPECT_TRUE(editor->pendingObjectPlaced());
    const SbVec2s at = pixelOf(ViewerSlot::Front, SbVec3f(-1200, 600, 0));
    viewers.press(ViewerSlot::Front, at);
    EXPECT_EQ(editor->editMode(), 8) << "still placing while the button is held";
    viewers.release(ViewerSlot::Front, at);
    EXPECT_EQ(editor->editMode(), 0);
    // Checked in Perspective although the mouse was used in Front, so the selection made by the
    // release has to reach the other roots.
    EXPECT_EQ(selectedIn(ViewerSlot::Perspective, text), 1);
    // The drag ended with the release: a move no longer carries the text.
    const SbVec3f placed = text->getTransform()->translation.getValue();
    viewers.move(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(2400, 2400, 0)));
    EXPECT_EQ(text->getTransform()->translation.getValue(), placed);
}

// The fake viewers record each show or hide of the highlights, so the length of the list shows how
// often they were told. Only going from mode 0 to a manipulator and back may add an entry: 0, 3,
// 3, 1, 0 gives just false, then true.
TEST_F(EditorCore, DirectToJackHidesTheBoxHighlightsAndBackShowsThem)
{
    PickableShapeKit* box = placeBox(SbVec3f(0, 0, 0));
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(0, 0, 0)));
    ASSERT_EQ(editor->currentObject(), box);
    EXPECT_EQ(editor->setManipulatorMode(3), 3);
    EXPECT_EQ(viewers.highlightShown, (std::vector<bool>{false}));
    // The manipulator takes the place of the kit's transform node, so getTransform returns the
    // jack itself while it is on. A transform pointer kept from before would no longer be the
    // kit's.
    EXPECT_TRUE(box->getTransform()->isOfType(SoJackManip::getClassTypeId())) << "the jack on the selected box";
    editor->setManipulatorMode(3);
    EXPECT_EQ(viewers.highlightShown.size(), 1u) << "the same mode again changes nothing";
    editor->setManipulatorMode(1);
    EXPECT_EQ(viewers.highlightShown.size(), 1u) << "from one manipulator to another: still hidden";
    editor->setManipulatorMode(0);
    EXPECT_EQ(viewers.highlightShown, (std::vector<bool>{false, true}));
    EXPECT_FALSE(box->getTransform()->isOfType(SoJackManip::getClassTypeId()));
}

// The result of a key tells whether the editor handled it. False leaves the key to the viewer, as
// for Esc, while true is also given for a key that has no effect.
TEST_F(EditorCore, KeysOfTheTableActAndEscapeGoesToTheViewer)
{
    PickableShapeKit* box = placeBox(SbVec3f(600, 600, 0));
    viewers.click(ViewerSlot::Top, pixelOf(ViewerSlot::Top, SbVec3f(600, 0, 0)));
    ASSERT_EQ(editor->currentObject(), box);
    EXPECT_FALSE(viewers.key(ViewerSlot::Top, SoKeyboardEvent::ESCAPE, true)) << "Esc is the viewer's";
    EXPECT_FALSE(viewers.key(ViewerSlot::Top, SoKeyboardEvent::ESCAPE, false));
    EXPECT_TRUE(viewers.key(ViewerSlot::Top, SoKeyboardEvent::M, true)) << "handled, doing nothing";
    EXPECT_TRUE(viewers.key(ViewerSlot::Top, SoKeyboardEvent::D, true)) << "D acts on the release";
    // The press of D is handled but must not delete yet, so the box is still there until the
    // release.
    EXPECT_EQ(objectCount(ViewerSlot::Top), 1);
    EXPECT_TRUE(viewers.key(ViewerSlot::Top, SoKeyboardEvent::D, false));
    for (ViewerSlot slot : editor3d::kViewerSlots) {
        EXPECT_EQ(objectCount(slot), 0) << editor3d::slotIndex(slot);
        EXPECT_EQ(root(slot)->getNumSelected(), 0);
    }
    EXPECT_EQ(editor->currentObject(), nullptr);
}

// A surface enters the roots as soon as drawing starts, before it has any face. Whichever way its
// mode is left, a surface without a face must be taken out again.
TEST_F(EditorCore, ASurfaceLeftWithoutAFaceLeavesNothing)
{
    editor->insert(InsertCommand::Surface);
    EXPECT_EQ(editor->editMode(), 4);
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(objectCount(slot), 1) << "added when drawing starts";
    EXPECT_TRUE(editor->currentObject()->isOfType(PickableSurfaceKit::getClassTypeId()));
    editor->setEditMode(0);
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(objectCount(slot), 0) << editor3d::slotIndex(slot);
    EXPECT_EQ(editor->currentObject(), nullptr);

    // Also when another tool is chosen while the surface waits for its face.
    editor->insert(InsertCommand::Surface);
    // No return to mode 0 comes between the two inserts, so the change of tool itself must remove
    // the surface; otherwise the count would be 2.
    editor->insert(InsertCommand::Cone);
    EXPECT_EQ(objectCount(ViewerSlot::Front), 1) << "the cone alone";
    EXPECT_FALSE(kitAt(ViewerSlot::Front, 0)->isOfType(PickableSurfaceKit::getClassTypeId()));
}

TEST_F(EditorCore, ClosingWhileASurfaceIsDrawnKeepsNoHalfMadeObject)
{
    placeBox(SbVec3f(0, 0, 0));
    editor->insert(InsertCommand::Surface);
    // The mode is not ended first: building while the surface is still being drawn must leave it
    // out by itself.
    SoSeparator* scene = editor->buildEditedScene();
    ASSERT_EQ(scene->getNumChildren(), 2) << "the mark and the box";
    EXPECT_TRUE(static_cast<SoSeparator*>(scene->getChild(1))->getChild(0)->isOfType(PickableCubeKit::getClassTypeId()));
    scene->unref();
}

// Separates making the pending object from adding it. Setting a creating mode makes the object and
// binds its transform to the tool controller, but only addPendingObject or a press puts it into
// the roots.
TEST_F(EditorCore, LeavingACreatingModeBeforePlacingLetsTheDialogBindingGo)
{
    // The flag: set by creation, cleared while the tool waits for the press, set by the press.
    editor->setEditMode(6);
    EXPECT_FALSE(editor->pendingObjectPlaced());
    // The binding lets the dialog edit the object before it is placed. It must go when the mode is
    // left, or the controller would keep a transform no root holds.
    EXPECT_NE(editor->toolController().editedTransform(), nullptr);
    editor->setEditMode(0);
    EXPECT_EQ(editor->toolController().editedTransform(), nullptr) << "never placed: the controller lets go";
    EXPECT_EQ(objectCount(ViewerSlot::Front), 0) << "a pending object never placed is not in the roots";

    editor->setEditMode(5);
    EXPECT_EQ(editor->addPendingObject(), 1);
    EXPECT_TRUE(editor->pendingObjectPlaced());
    // The result says that the object is in the roots, not that this call added it. The count of 1
    // below shows that the second call added nothing.
    EXPECT_EQ(editor->addPendingObject(), 1) << "once only";
    EXPECT_EQ(objectCount(ViewerSlot::Front), 1);
    editor->endCreateMode();
    EXPECT_EQ(editor->editMode(), 0);
    // No viewer was clicked, so the perspective root is the current one after the creation ends.
    EXPECT_EQ(editor->currentSelectionRoot(), root(ViewerSlot::Perspective));
    EXPECT_EQ(editor->addPendingObject(), 0) << "nothing pending any more";
}

// The box goes in first, so the light can only stand at the first object place if it is inserted
// ahead of it.
TEST_F(EditorCore, ALightStandsItselfFirstAmongTheObjects)
{
    placeBox(SbVec3f(0, 0, 0));
    editor->insert(InsertCommand::Light);
    PickableShapeKit* light = editor->objectBeingCreated();
    ASSERT_NE(light, nullptr);
    for (ViewerSlot slot : editor3d::kViewerSlots) {
        ASSERT_EQ(objectCount(slot), 2);
        EXPECT_EQ(root(slot)->getChild(Editor::kFirstObjectChild), light) << "the kit itself, at the first place";
    }
    EXPECT_TRUE(light->isLight());
    auto* holder = new SoSeparator;
    holder->ref();
    // The roots hold the light directly, not this separator. The removal therefore has to
    // recognise the light by looking inside the holder it is given.
    holder->addChild(light);
    editor->removeFromAllRoots(holder);
    holder->unref();
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(objectCount(slot), 1);
}

// A head in the scene and its record in the table go together: a delete that removes no head must
// also keep the record.
TEST_F(EditorCore, TheSignalsRecordGoesOnlyWithItsHead)
{
    TrafficSignalTable table;
    host.table = &table;
    const int id = table.addSignals(1);
    editor->insert(InsertCommand::Signal, table.findById(id));
    PickableShapeKit* head = editor->currentObject();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->isSignal());
    EXPECT_EQ(head->getSignalId(), id);
    EXPECT_EQ(objectCount(ViewerSlot::Top), 1);

    // Nothing selected: the delete leaves the head, and so the record.
    editor->deleteCurrentObject();
    EXPECT_EQ(objectCount(ViewerSlot::Top), 1);
    EXPECT_NE(table.findById(id), nullptr);

    // Selecting the head first lets the same kind of delete take both the head and its record.
    editor->selectCurrentObject();
    editor->deleteSelection();
    EXPECT_EQ(objectCount(ViewerSlot::Top), 0);
    EXPECT_EQ(table.findById(id), nullptr);
}

TEST_F(EditorCore, TheSignalIsPlacedWithTheMouse)
{
    TrafficSignalTable table;
    host.table = &table;
    const int id = table.addSignals(1);
    editor->insert(InsertCommand::Signal, table.findById(id));
    PickableShapeKit* head = editor->currentObject();
    // Mode 10 places a signal. As with the box, a single press ends it.
    EXPECT_EQ(editor->editMode(), 10);
    viewers.press(ViewerSlot::Top, pixelOf(ViewerSlot::Top, SbVec3f(-2400, 1200, 0)));
    EXPECT_EQ(editor->editMode(), 0);
    const SbVec3f at = head->getTransform()->translation.getValue();
    EXPECT_NEAR(at[0], -2400, 80);
    EXPECT_NEAR(at[1], 1200, 80);
}

TEST_F(EditorCore, PlanePointUnderTheMouse)
{
    // The mouse gives only two coordinates in the Top viewer; the third is taken from this point.
    // Hence x and y come out near 1200 and 600, while z is exactly -240.
    editor->setLastPoint(SbVec3f(0, 0, -240));
    SbVec2s pixel = pixelOf(ViewerSlot::Top, SbVec3f(1200, 600, 0));
    // Odd start values, so that a result left untouched can be told from a computed one.
    SbVec3f world(9, 9, 9);
    ASSERT_TRUE(editor->planePointUnderMouse(editor->view(ViewerSlot::Top), pixel, world));
    EXPECT_NEAR(world[0], 1200, 40);
    EXPECT_NEAR(world[1], 600, 40);
    EXPECT_EQ(world[2], -240) << "the depth from the reference point";

    // In the perspective viewer the point of the plane facing the camera goes back to z = 0: far
    // from the ground it is no longer under the mouse.
    SbVec2s high = pixelOf(ViewerSlot::Perspective, SbVec3f(0, 0, -1500));
    // The pixel is kept because the call could change it: on failure both the pixel and the point
    // must come back as they were.
    const SbVec2s asked = high;
    SbVec3f unchanged(9, 9, 9);
    EXPECT_FALSE(editor->planePointUnderMouse(editor->view(ViewerSlot::Perspective), high, unchanged));
    EXPECT_EQ(unchanged, SbVec3f(9, 9, 9));
    EXPECT_EQ(high, asked);
}

TEST_F(EditorCore, ViewerEventsGiveTheCurrentObjectItsViewer)
{
    PickableShapeKit* box = placeBox(SbVec3f(0, 0, 0));
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(0, 0, 0)));
    // The box was clicked in Front, so the Right view can only come from this event.
    editor->viewerEvent(ViewerSlot::Right);
    EXPECT_EQ(box->renderArea(), editor->view(ViewerSlot::Right));
    EXPECT_TRUE(attributes.overlayListEnabled);
    // The event came from Right, but the near distance of the Top camera is set as well.
    EXPECT_EQ(viewers.camera(ViewerSlot::Top)->nearDistance.getValue(), 1.0f);
}

TEST_F(EditorCore, TheObjectsLetGoOfTheEditorWhenItGoes)
{
    PickableShapeKit* box = placeBox(SbVec3f(0, 0, 0));
    // Keeps the box alive after the editor and its roots are gone, so that it can still be
    // examined.
    box->ref();
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(0, 0, 0)));
    ASSERT_EQ(box->editor(), editor.get());
    // The viewers are detached before the editor is destroyed, so they no longer work on its roots
    // when it goes.
    viewers.detach();
    editor.reset();
    EXPECT_EQ(box->editor(), nullptr);
    EXPECT_EQ(box->renderArea(), nullptr);
    // With FALSE the part is not created on asking, so null shows that the editor's pick callback
    // has been taken out of the kit.
    EXPECT_EQ(box->getPart("poPickCB", FALSE), nullptr);
    EXPECT_EQ(Editor::current(), nullptr);
    box->unref();
}

}  // namespace
