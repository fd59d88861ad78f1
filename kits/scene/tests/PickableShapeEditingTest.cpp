// Editing a pickable shape: manipulators in and out, light draggers and markers, light types,
// mouse dragging and placement, materials and textures, and the surface record.
#include "FakeEditor.h"

#include "foundation/Resources.h"
#include "foundation/Rotation.h"
#include "kits/display/DraggerSets.h"
#include "kits/display/tests/DragScene.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableShapeKit.h"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/draggers/SoDirectionalLightDragger.h>
#include <Inventor/draggers/SoDragPointDragger.h>
#include <Inventor/draggers/SoPointLightDragger.h>
#include <Inventor/draggers/SoSpotLightDragger.h>
#include <Inventor/manips/SoCenterballManip.h>
#include <Inventor/manips/SoHandleBoxManip.h>
#include <Inventor/manips/SoJackManip.h>
#include <Inventor/manips/SoTabBoxManip.h>
#include <Inventor/manips/SoTrackballManip.h>
#include <Inventor/manips/SoTransformBoxManip.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinateDefault.h>
#include <Inventor/nodes/SoTextureCoordinatePlane.h>
#include <Inventor/nodes/SoTransform.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Unlike a fixture that has to restore global switches, this one needs no TearDown: the tests
// never write to the global fields and each builds its own scene or kit.
class PickableEditing : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
};

// A cube object of side 20 at a place, in a scene the editor shows in one view.
struct EditedCube {
    // Members are destroyed in reverse order, so the view, which points at the scene's root and
    // camera, goes before the scene. Keep the scene declared ahead of it.
    DragScene scene{SbVec3f(0, 0, 500), 200.0f};
    FakeEditor editor;
    FakeAttributes attributes;
    FakeToolControl tools;
    std::unique_ptr<FakeEditorView> view;
    // A plain pointer without a reference of its own: the kit lives as long as the scene it is
    // added to.
    PickableCubeKit* kit;

    explicit EditedCube(const SbVec3f& at = SbVec3f(0, 0, 0))
    {
        kit = new PickableCubeKit;
        auto* object = static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE));
        auto* cube = new SoCube;
        // Side 20 puts the faces at -10 and 10 around the centre. That is why the presses in the
        // drag tests use z = 10, the front face of an unmoved cube.
        cube->width = cube->height = cube->depth = 20;
        object->setPart("shape", cube);
        kit->setPosition(at[0], at[1], at[2]);
        scene.add(kit);
        // Child 0 of the scene root has to be the camera, as the cast does not check it.
        auto* camera = static_cast<SoCamera*>(scene.root()->getChild(0));
        view = std::make_unique<FakeEditorView>(EditorView::FrontView, scene.root(), camera, scene.viewport());
        // The editor gets a bare pointer while the unique_ptr keeps ownership, so the editor's
        // list is valid only while this struct lives.
        editor.views.push_back(view.get());
        // Comes last because attaching the context already reports the kit's surface to the
        // attributes. Tests that compare the calls therefore clear them first.
        kit->setEditorContext(&editor, &attributes, &tools);
    }
};

// Folds the five transform fields into one matrix, so two transforms that split the same placement
// differently between centre and translation still compare equal. It works on a manipulator too,
// since those derive from SoTransform.
SbMatrix matrixOf(SoTransform* transform)
{
    SbMatrix full;
    full.setTransform(transform->translation.getValue(), transform->rotation.getValue(),
                      transform->scaleFactor.getValue(), transform->scaleOrientation.getValue(),
                      transform->center.getValue());
    return full;
}

TEST_F(PickableEditing, ManipulatorsGoInAndComeOutKeepingTheirValues)
{
    struct {
        int mode;
        SoType type;
    } modes[] = {{1, SoTrackballManip::getClassTypeId()},   {2, SoHandleBoxManip::getClassTypeId()},
                 {3, SoJackManip::getClassTypeId()},        {4, SoCenterballManip::getClassTypeId()},
                 {5, SoTransformBoxManip::getClassTypeId()}, {6, SoTabBoxManip::getClassTypeId()}};
    for (const auto& m : modes) {
        // A new cube for each mode, because a kit remembers its mode after the manipulator is gone
        // and would carry it into the next round.
        EditedCube edited;
        PickableCubeKit* kit = edited.kit;
        kit->setManipulator(edited.view.get(), m.mode, edited.scene.root());
        // The manipulator does not sit beside the transform but takes over its part, so the same
        // part name finds the manipulator now and a plain transform after the removal.
        SoNode* placed = kit->getPart("poObject.transform", FALSE);
        ASSERT_TRUE(placed->isOfType(m.type)) << "mode " << m.mode;
        EXPECT_EQ(edited.tools.current, placed) << "mode " << m.mode;
        EXPECT_EQ(edited.tools.currentKit, kit);
        EXPECT_EQ(kit->manipulatorMode(), m.mode);
        auto* manip = static_cast<SoTransform*>(placed);
        // Stands in for a user's dragging: the values are written to the manipulator's own fields
        // and have to survive its removal.
        manip->translation.setValue(1, 2, 3);
        manip->rotation.setValue(SbVec3f(0, 0, 1), 0.5f);
        manip->scaleFactor.setValue(2, 2, 2);
        // Taken before the removal, because replacing the part may free the manipulator and leave
        // the pointer dangling.
        const SbMatrix manipulated = matrixOf(manip);

        kit->removeManipulator(edited.scene.root());
        SoNode* back = kit->getPart("poObject.transform", FALSE);
        // Compares the exact type. A manipulator is itself a kind of SoTransform, so isOfType
        // would pass even if it had never been taken out.
        ASSERT_EQ(back->getTypeId(), SoTransform::getClassTypeId()) << "mode " << m.mode;
        auto* plain = static_cast<SoTransform*>(back);
        // The same transformation (a centre ball may spread it over centre and translation).
        EXPECT_TRUE(matrixOf(plain).equals(manipulated, 1e-4f)) << "mode " << m.mode;
        // For the jack the single fields must match as well, not just the matrix they make
        // together.
        if (m.mode == 3) {
            EXPECT_TRUE(plain->translation.getValue().equals(SbVec3f(1, 2, 3), 1e-5f));
            EXPECT_TRUE(plain->rotation.getValue().equals(SbRotation(SbVec3f(0, 0, 1), 0.5f), 1e-5f));
            EXPECT_TRUE(plain->scaleFactor.getValue().equals(SbVec3f(2, 2, 2), 1e-5f));
        }
        EXPECT_EQ(edited.tools.current, nullptr);
        EXPECT_EQ(kit->manipulatorMode(), m.mode) << "the mode stays";
    }
}

TEST_F(PickableEditing, TheDialogFollowsTheManipulatedObject)
{
    EditedCube edited;
    edited.kit->setLabel("Lanes");
    edited.kit->poSurfaceType = PickableShapeKit::EdTypeCurb;
    // Drops what the constructor, the label and the surface type may have reported, so the list
    // below holds the calls of setManipulator alone.
    edited.attributes.calls.clear();
    edited.kit->setManipulator(edited.view.get(), 3, edited.scene.root());
    // The sequence is checked along with the content: the overlay takes the kit's label, the
    // record its poName, still the default "Asphalt", and the last entry the number of EdTypeCurb,
    // 4.
    EXPECT_EQ(edited.attributes.calls,
              (std::vector<std::string>{"overlay Lanes", "record Asphalt", "type 4"}));
    EXPECT_GE(edited.view->watchRequests, 1) << "the view reports mouse moves to the kits";
    edited.attributes.calls.clear();
    edited.kit->removeManipulator(edited.scene.root());
    ASSERT_FALSE(edited.attributes.calls.empty());
    // Only the first call is pinned down: without an object being edited the dialog returns to the
    // default overlay name. What is reported after it is left open.
    EXPECT_EQ(edited.attributes.calls.front(), "overlay " + std::string(languageText("DefaultOverlayName")));
}

TEST_F(PickableEditing, RemovingWhatIsNoManipulatorChangesNothing)
{
    EditedCube edited;
    // The kit now believes it has a handle box in its transform part. The next step swaps that
    // part behind its back, so the remembered mode and the actual node disagree.
    edited.kit->setManipulator(edited.view.get(), 2, edited.scene.root());
    // Something else put a plain transform back meanwhile.
    static_cast<SoShapeKit*>(edited.kit->getPart("poObject", FALSE))->setPart("transform", new SoTransform);
    // The count is compared before and after, so the test does not depend on how often the tools
    // were cleared while the manipulator was put in.
    const int clears = edited.tools.clears;
    edited.kit->removeManipulator(edited.scene.root());
    EXPECT_EQ(edited.tools.clears, clears) << "the tools keep their object";
}

// Wraps a light of whatever type in a light kit and that in a pickable kit. The result has no
// reference yet; callers add it to their scene, which then keeps it.
PickableLightKit* makeLightKit(SoLight* light)
{
    auto* kit = new PickableLightKit;
    auto* lightKit = new SoLightKit;
    lightKit->setPart("light", light);
    kit->setLightKit(lightKit);
    return kit;
}

TEST_F(PickableEditing, ALightKeepsItsTransformUnderEveryMode)
{
    for (int mode = 1; mode <= 6; ++mode) {
        EditedCube edited; // the scene and the editor
        PickableLightKit* lamp = makeLightKit(new SoPointLight);
        edited.scene.add(lamp);
        lamp->setEditorContext(&edited.editor, &edited.attributes, &edited.tools);
        // Remembered before the mode is set, so the check below compares node identity and not
        // just equal values.
        SoNode* before = lamp->getTransform();
        lamp->setManipulator(edited.view.get(), mode, edited.scene.root());
        // The modes that replace a cube's transform by a manipulator leave a light's transform in
        // place. The tools are attached to that plain transform instead.
        EXPECT_EQ(lamp->getPart("poLight.transform", FALSE), before) << "mode " << mode;
        EXPECT_EQ(before->getTypeId(), SoTransform::getClassTypeId()) << "mode " << mode;
        EXPECT_EQ(edited.tools.current, before) << "mode " << mode;
    }
}

TEST_F(PickableEditing, LightDraggerOrMarker)
{
    EditedCube edited;
    PickableLightKit* lamp = makeLightKit(new SoSpotLight);
    edited.scene.add(lamp);
    lamp->setEditorContext(&edited.editor, &edited.attributes, &edited.tools);
    // The position is set before the marker is made, so the marker must pick up the light's
    // current place instead of starting at the origin.
    lamp->setPosition(10, 20, 30);
    // Not being edited: a white ball of radius 24 where the light stands.
    lamp->updateLightDragger();
    auto* holder = static_cast<SoSeparator*>(lamp->getPart("poManipSep", FALSE));
    ASSERT_NE(holder, nullptr);
    // The marker is three nodes in drawing order: a transform that places it, a material that
    // colours it and the sphere. The transform and the material have to precede the sphere to act
    // on it.
    ASSERT_EQ(holder->getNumChildren(), 3);
    EXPECT_EQ(static_cast<SoTransform*>(holder->getChild(0))->translation.getValue(), SbVec3f(10, 20, 30));
    EXPECT_EQ(static_cast<SoMaterial*>(holder->getChild(1))->emissiveColor[0], SbColor(1, 1, 1));
    EXPECT_FLOAT_EQ(static_cast<SoSphere*>(holder->getChild(2))->radius.getValue(), 24.0f);

    // Being edited: the spot light's dragger, tied both ways to the light.
    edited.editor.current = lamp;
    // The same call makes either form; the editor's current object decides which one.
    lamp->updateLightDragger();
    // The three marker nodes are gone and the dragger stands alone. The holder separator itself is
    // reused, so the pointer taken above remains good.
    ASSERT_EQ(holder->getNumChildren(), 1);
    ASSERT_TRUE(holder->getChild(0)->isOfType(SoSpotLightDragger::getClassTypeId()));
    auto* dragger = static_cast<SoSpotLightDragger*>(holder->getChild(0));
    EXPECT_EQ(dragger->translation.getValue(), SbVec3f(10, 20, 30));
    // From dragger to light: a write to the dragger's field shows up in the light's transform at
    // once, with no further update call.
    dragger->translation.setValue(1, 1, 1);
    EXPECT_EQ(lamp->getTransform()->translation.getValue(), SbVec3f(1, 1, 1));
    // And from light to dragger. A tie in one direction only would leave the dragger behind when
    // the position is changed by code.
    lamp->setPosition(7, 8, 9);
    EXPECT_EQ(dragger->translation.getValue(), SbVec3f(7, 8, 9));
    // The cone's angle is tied as well, though the field is called cutOffAngle on the light.
    dragger->angle = 0.3f;
    EXPECT_FLOAT_EQ(static_cast<SoSpotLight*>(lamp->getLight())->cutOffAngle.getValue(), 0.3f);
    // Its translator keeps only 40-wide plates in the three planes.
    auto* translator = static_cast<SoDragPointDragger*>(dragger->getPart("translator", FALSE));
    ASSERT_NE(translator, nullptr);
    auto* xy = static_cast<SoSeparator*>(dragger->getPart("translator.xyTranslator.translator", FALSE));
    ASSERT_NE(xy, nullptr);
    auto* plate = static_cast<SoCube*>(xy->getChild(0));
    // A plate in the xy plane is 40 wide and only 1 deep, a thin slab facing along z.
    EXPECT_FLOAT_EQ(plate->width.getValue(), 40);
    EXPECT_FLOAT_EQ(plate->depth.getValue(), 1);
    auto* line = static_cast<SoSeparator*>(dragger->getPart("translator.xTranslator.translator", FALSE));
    ASSERT_NE(line, nullptr);
    // The axis translators still exist as parts, but their geometry is emptied, which leaves
    // nothing there to grab.
    EXPECT_EQ(line->getNumChildren(), 0);
}

TEST_F(PickableEditing, ChangingTheLightTypeKeepsItsState)
{
    EditedCube edited;
    auto* spot = new SoSpotLight;
    // On, intensity and colour all differ from what a new Inventor light has, so a light replaced
    // without copying them would be noticed.
    spot->on = FALSE;
    spot->intensity = 0.5f;
    spot->color.setValue(0.2f, 0.4f, 0.6f);
    PickableLightKit* lamp = makeLightKit(spot);
    edited.scene.add(lamp);
    lamp->setEditorContext(&edited.editor, &edited.attributes, &edited.tools);
    edited.editor.current = lamp;
    struct {
        int type;
        SoType light;
        SoType dragger;
    } steps[] = {{1, SoPointLight::getClassTypeId(), SoPointLightDragger::getClassTypeId()},
                 {0, SoDirectionalLight::getClassTypeId(), SoDirectionalLightDragger::getClassTypeId()},
                 {7, SoSpotLight::getClassTypeId(), SoSpotLightDragger::getClassTypeId()}};
    // The steps run on one and the same lamp, from spot to point to directional and back to spot,
    // so the state has to survive three changes in a row.
    for (const auto& s : steps) {
        lamp->changeLightType(s.type);
        // Fetched anew each round, because changing the type puts a different node in place and a
        // pointer to the former light may no longer be valid.
        SoLight* light = lamp->getLight();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->getTypeId(), s.light) << s.type;
        EXPECT_FALSE(light->on.getValue()) << s.type;
        EXPECT_FLOAT_EQ(light->intensity.getValue(), 0.5f) << s.type;
        EXPECT_EQ(light->color.getValue(), SbColor(0.2f, 0.4f, 0.6f)) << s.type;
        auto* holder = static_cast<SoSeparator*>(lamp->getPart("poManipSep", FALSE));
        ASSERT_EQ(holder->getNumChildren(), 1);
        // The lamp is the editor's current object, so every change must also bring the dragger
        // that fits the new light, and only that one.
        EXPECT_EQ(holder->getChild(0)->getTypeId(), s.dragger) << s.type;
        EXPECT_EQ(edited.tools.current, lamp->getTransform());
    }
}

TEST_F(PickableEditing, TheViewTheMouseIsInChoosesTheLightsPlane)
{
    EditedCube edited;
    PickableLightKit* lamp = makeLightKit(new SoPointLight);
    edited.scene.add(lamp);
    lamp->setEditorContext(&edited.editor, &edited.attributes, &edited.tools);
    edited.editor.current = lamp;
    // Has to follow the line that makes the lamp current; otherwise the holder would contain the
    // marker and child 0 would be no dragger.
    lamp->updateLightDragger();
    auto* holder = static_cast<SoSeparator*>(lamp->getPart("poManipSep", FALSE));
    auto* translator = static_cast<SoDragPointDragger*>(static_cast<SoDragger*>(holder->getChild(0))->getPart("translator", FALSE));
    auto* camera = static_cast<SoCamera*>(edited.scene.root()->getChild(0));
    // The four views share one root, camera and viewport and differ only in their kind, so nothing
    // else can account for the set that is chosen.
    FakeEditorView right(EditorView::RightView, edited.scene.root(), camera, edited.scene.viewport());
    FakeEditorView top(EditorView::TopView, edited.scene.root(), camera, edited.scene.viewport());
    FakeEditorView front(EditorView::FrontView, edited.scene.root(), camera, edited.scene.viewport());
    FakeEditorView perspective(EditorView::PerspectiveView, edited.scene.root(), camera, edited.scene.viewport());
    // Right shows set 0, front set 1 and top set 2; the perspective step also expects 2. Right
    // comes up a second time at the end to show that the choice goes back as well as forth.
    struct {
        EditorView* view;
        int set;
    } moves[] = {{&perspective, 2}, {&right, 0}, {&top, 2}, {&front, 1}, {&right, 0}};
    for (const auto& m : moves) {
        PickableShapeKit::mouseMovedInView(&edited.editor, m.view);
        EXPECT_EQ(shownDraggerSet(translator), m.set);
    }
    // Another move in the same view changes nothing, even when the set was changed meanwhile.
    showDraggerSet(translator, 1);
    // The mouse was last in the right view, which would choose set 0. Set 1 staying in place shows
    // that the choice is made on a change of view and not on each move.
    PickableShapeKit::mouseMovedInView(&edited.editor, &right);
    EXPECT_EQ(shownDraggerSet(translator), 1);
    // Without a current object nothing happens.
    edited.editor.current = nullptr;
    // Top would choose set 2 if there were a current object, so finding 1 proves that the move was
    // ignored.
    PickableShapeKit::mouseMovedInView(&edited.editor, &top);
    EXPECT_EQ(shownDraggerSet(translator), 1);
}

TEST_F(PickableEditing, PickAndDragMovesByThePlaneDifference)
{
    EditedCube edited;
    PickableCubeKit* kit = edited.kit;
    kit->setManipulator(edited.view.get(), PickableShapeKit::kPickAndDrag, edited.scene.root());
    // Pick and drag puts no manipulator in; the tools work on the kit's plain transform, and the
    // poPickCB part is there to catch the press.
    EXPECT_EQ(edited.tools.current, kit->getTransform());
    ASSERT_NE(kit->getPart("poPickCB", FALSE), nullptr);
    // Press on the cube's face, move 30 along x and 10 along y, release.
    edited.scene.press(SbVec3f(5, 5, 10));
    EXPECT_TRUE(kit->isDragging());
    // Each move is measured from the press and not added to the one before. From (5, 5) this one
    // gives (15, 5) and the next (30, 10); summing them would end at (45, 15).
    edited.scene.moveTo(SbVec3f(20, 10, 10));
    edited.scene.moveTo(SbVec3f(35, 15, 10));
    edited.scene.release(SbVec3f(35, 15, 10));
    EXPECT_FALSE(kit->isDragging());
    // Mouse events carry whole pixels, so the place is met only to within a fraction of a unit.
    EXPECT_TRUE(kit->getPosition().equals(SbVec3f(30, 10, 0), 0.8f))
        << kit->getPosition()[0] << " " << kit->getPosition()[1];
    // After the release the object stays where it was put.
    edited.scene.moveTo(SbVec3f(80, 80, 10));
    EXPECT_TRUE(kit->getPosition().equals(SbVec3f(30, 10, 0), 0.8f));
    // A press beside the object drags nothing.
    edited.scene.press(SbVec3f(-80, -80, 0));
    edited.scene.moveTo(SbVec3f(-60, -60, 0));
    edited.scene.release(SbVec3f(-60, -60, 0));
    EXPECT_TRUE(kit->getPosition().equals(SbVec3f(30, 10, 0), 0.8f));
}

TEST_F(PickableEditing, ANewObjectFollowsTheMouseUntilReleased)
{
    EditedCube edited(SbVec3f(50, 50, 0));
    PickableCubeKit* kit = edited.kit;
    // The cube's box is centred 5 off its translation.
    static_cast<SoCube*>(kit->getPart("poObject.shape", FALSE))->width = 30;
    // The kit is told its view up front: beginMouseDrag receives only a pixel and needs a view to
    // turn that into a place in the scene.
    kit->setRenderArea(edited.view.get());
    const SbVec2s pixel = edited.scene.pixelOf(SbVec3f(-40, 20, 0));
    // The drag starts without a press on the object. The kit goes to the pixel at once and from
    // there on follows the mouse as if it had been picked.
    kit->beginMouseDrag(edited.scene.root(), pixel[0], pixel[1]);
    EXPECT_TRUE(kit->mouseDragActive());
    EXPECT_EQ(kit->manipulatorMode(), PickableShapeKit::kPickAndDrag);
    // The centre of the box is compared and not the translation, since it is the visible middle of
    // the object that has to be under the mouse.
    SoGetBoundingBoxAction box(edited.scene.viewport());
    box.apply(kit);
    EXPECT_TRUE(box.getBoundingBox().getCenter().equals(SbVec3f(-40, 20, 0), 0.6f))
        << box.getBoundingBox().getCenter()[0] << " " << box.getBoundingBox().getCenter()[1];
    // Taken after the jump to the mouse, so the next check measures the following alone: from
    // (-40, 20) to (-20, 0) is a step of (20, -20).
    const SbVec3f placed = kit->getPosition();
    edited.scene.moveTo(SbVec3f(-20, 0, 0));
    EXPECT_TRUE(kit->getPosition().equals(placed + SbVec3f(20, -20, 0), 0.8f));
    edited.scene.release(SbVec3f(-20, 0, 0));
    EXPECT_FALSE(kit->isDragging());
    edited.scene.moveTo(SbVec3f(60, 60, 0));
    EXPECT_TRUE(kit->getPosition().equals(placed + SbVec3f(20, -20, 0), 0.8f)) << "placed at the release";
    EXPECT_EQ(edited.tools.current, kit->getTransform());
}

TEST_F(PickableEditing, APlaneViewCanTakeItsOwnPlanePoint)
{
    EditedCube edited;
    // The offset and the drag mode have to be in place before the press, because they determine
    // which plane the mouse points are taken on.
    edited.editor.planeOffset = SbVec3f(0, 0, 40);
    edited.kit->setDragMode(1);
    edited.kit->setManipulator(edited.view.get(), PickableShapeKit::kPickAndDrag, edited.scene.root());
    edited.scene.press(SbVec3f(0, 0, 10));
    // The press counts as z = 0 and the move as z = 40, so the difference lifts the cube by 40
    // although the mouse itself only goes sideways.
    edited.scene.moveTo(SbVec3f(10, 0, 10));
    edited.scene.release(SbVec3f(10, 0, 10));
    // The press point lies on the plane through the origin, the moves on the view's plane 40 up.
    EXPECT_NEAR(edited.kit->getPosition()[2], 40.0f, 0.5f);
}

TEST_F(PickableEditing, AGroupsMaterialAndTextureShowOnEveryMember)
{
    auto* kit = new PickableCubeKit;
    kit->ref();
    auto* group = static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE));
    auto* members = static_cast<SoNodeKitListPart*>(group->getPart("childList", TRUE));
    for (int i = 0; i < 3; ++i) {
        auto* member = new SoShapeKit;
        // Each member starts with a material and a texture of its own. Being traversed after the
        // group's, those would win and hide what is set on the group.
        member->getPart("appearance.material", TRUE);
        member->getPart("appearance.texture2", TRUE);
        members->addChild(member);
    }
    // Having shape kits in the child list is what makes this kit a group; a kit without members is
    // none.
    ASSERT_TRUE(kit->isGroup());
    FakeMaterialEditor materials;
    // The editor is attached to the group's material, and the members' own materials are taken out
    // so that the group's reaches them.
    kit->editMaterial(&materials);
    EXPECT_EQ(materials.attached, group->getPart("appearance.material", FALSE));
    FakeTextureEditor textures;
    kit->editTexture(&textures);
    EXPECT_EQ(textures.kit, kit);
    EXPECT_EQ(static_cast<SoNode*>(textures.texture), group->getPart("appearance.texture2", FALSE));
    EXPECT_EQ(static_cast<SoNode*>(textures.transform), group->getPart("texture2Transform", FALSE));
    for (int i = 0; i < 3; ++i) {
        auto* member = static_cast<SoShapeKit*>(members->getChild(i));
        // FALSE matters in these checks: asking with TRUE would put the removed part straight
        // back.
        EXPECT_EQ(member->getPart("appearance.material", FALSE), nullptr) << i;
        EXPECT_EQ(member->getPart("appearance.texture2", FALSE), nullptr) << i;
    }
    kit->unref();
}

TEST_F(PickableEditing, TextureFunctions)
{
    auto* kit = new PickableCubeKit;
    kit->ref();
    EXPECT_EQ(kit->getPart("poTexFunc", FALSE), nullptr) << "a new kit";
    auto* defaults = new SoTextureCoordinateDefault;
    // The test keeps its own reference because the first call below does not hold on to the node,
    // and the same node is passed again afterwards.
    defaults->ref();
    // With false, a default texture function is not stored, since it changes nothing. The texture
    // transform is created all the same.
    kit->setTextureFunction(defaults, false);
    EXPECT_EQ(kit->getPart("poTexFunc", FALSE), nullptr);
    EXPECT_NE(kit->getPart("poObject.texture2Transform", FALSE), nullptr);
    // With true the same node is stored even though it is only the default.
    kit->setTextureFunction(defaults, true);
    EXPECT_EQ(kit->getPart("poTexFunc", FALSE), defaults);
    auto* plane = new SoTextureCoordinatePlane;
    // A function other than the default is stored without the flag, and it takes the place of the
    // one before. That one stays alive through the test's reference.
    kit->setTextureFunction(plane, false);
    EXPECT_EQ(kit->getPart("poTexFunc", FALSE), plane);
    defaults->unref();
    kit->unref();
}

TEST_F(PickableEditing, SurfaceRecordAndDialog)
{
    auto* kit = new PickableCubeKit;
    kit->ref();
    FakeAttributes attributes;
    kit->poFriction = 0.7f;
    kit->setWaterProperties(0, 2.5f);
    kit->poName = "A surface name far longer than thirty characters";
    // Attaching the context is what triggers the report, so the friction, water and name values
    // are set before it. The editor and the tools may be null when only the dialog is needed.
    kit->setEditorContext(nullptr, &attributes, nullptr);
    // The record's name holds 30 characters, and "A surface name far longer than" is exactly 30.
    // The rest is cut off in the record and in the report alike.
    EXPECT_EQ(std::string(kit->surfaceRecord().name), "A surface name far longer than");
    EXPECT_EQ(attributes.calls, (std::vector<std::string>{"record A surface name far longer than", "friction 0.700000",
                                                          "depth 2.500000", "static 0"}));
    // Slot 5 of the record's values carries poFriction.
    EXPECT_FLOAT_EQ(kit->surfaceRecord().value[5], 0.7f);
    kit->unref();
}

TEST_F(PickableEditing, OrientationFromTheThreeAngles)
{
    auto* kit = new PickableCubeKit;
    kit->ref();
    kit->setOrientation(0.1f, 0.2f, 0.3f);
    SbVec3f t, s;
    SbRotation expected, so;
    // The expected rotation is taken out of the matrix built from the same three angles.
    // Translation, scale and scale orientation are needed only as outputs of the call.
    sbMatrixFromEulerAngles(0.1f, 0.2f, 0.3f).getTransform(t, expected, s, so);
    EXPECT_TRUE(kit->getTransform()->rotation.getValue().equals(expected, 1e-6f));
    kit->unref();
}

TEST_F(PickableEditing, ALightKitWithoutItsLightIsNoPickTarget)
{
    // Collects the diagnostics. It has to exist before the press, and being declared first it also
    // outlives the scene and its kits.
    FakeKitHost host;
    EditedCube edited;
    PickableLightKit* lamp = makeLightKit(new SoPointLight);
    edited.scene.add(lamp);
    lamp->setEditorContext(&edited.editor, &edited.attributes, &edited.tools);
    // Takes the light node out but leaves the light kit, so the lamp still has a transform for the
    // tools while there is no light to find.
    static_cast<SoLightKit*>(lamp->getPart("poLight", FALSE))->setPart("light", nullptr);
    lamp->setManipulator(edited.view.get(), PickableShapeKit::kPickAndDrag, edited.scene.root());
    edited.scene.press(SbVec3f(0, 0, 10));
    edited.scene.release(SbVec3f(0, 0, 10));
    // Exactly one message for the press and the release together, with its line end included in
    // the comparison.
    EXPECT_EQ(host.diagnostics, std::vector<std::string>{"could not get light node\n"});
}

} // namespace
