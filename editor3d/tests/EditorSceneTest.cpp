// The scene going into the editor and the edited scene coming out; the system scene files.
#include "editor3d/tests/EditorTestSupport.h"

#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableSurfaceKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTransform.h>

#include <array>

namespace {

using editor3d::Editor;
using editor3d::InsertCommand;
using editor3d::ViewerSlot;
using editortest::EditorFixture;

// Adds builders for small scenes to the editor fixture. The kits come back with a reference count
// of zero, so a test must hang them under a referenced parent before anything refs and unrefs
// them.
class EditorScene : public EditorFixture {
protected:
    // Counts marks among the direct children only and compares the whole string. A mark deeper
    // down gives 0 here, so tests with a nested mark look at the child count instead.
    static int marks(SoGroup* scene)
    {
        int count = 0;
        for (int i = 0; i < scene->getNumChildren(); ++i)
            if (scene->getChild(i)->isOfType(SoInfo::getClassTypeId()) &&
                static_cast<SoInfo*>(scene->getChild(i))->string.getValue() == "QEL VERSION 1.0 FILE")
                ++count;
        return count;
    }
    // The cube goes into the "shape" part of a shape kit, which then becomes the pickable kit's
    // object. Only x varies, which keeps several cubes apart in one scene.
    static PickableShapeKit* cubeKit(float x)
    {
        auto* kit = new PickableCubeKit;
        auto* object = new SoShapeKit;
        object->setPart("shape", new SoCube);
        kit->setObject(object);
        kit->setPosition(x, 0, 0);
        return kit;
    }
    static PickableShapeKit* lightKit()
    {
        auto* kit = new PickableLightKit;
        auto* lightKit = new SoLightKit;
        lightKit->setPart("light", new SoDirectionalLight);
        kit->setLightKit(lightKit);
        return kit;
    }
};

// Building must leave the editor's own objects alone, so a second build has to give the same
// result as the first: one mark plus the box and the cone, three children.
TEST_F(EditorScene, BuildingTheEditedSceneTwiceGivesOneMarkEach)
{
    editor->insert(InsertCommand::Box);
    editor->insert(InsertCommand::Cone);
    // Mode 0 ends the cone's creation. The cone is already in the roots by then, which is why the
    // build finds two objects.
    editor->setEditMode(0);
    SoSeparator* first = editor->buildEditedScene();
    SoSeparator* second = editor->buildEditedScene();
    for (SoSeparator* scene : {first, second}) {
        ASSERT_EQ(scene->getNumChildren(), 3);
        EXPECT_EQ(marks(scene), 1);
        EXPECT_TRUE(scene->getChild(0)->isOfType(SoInfo::getClassTypeId())) << "the mark at the head";
        // The pointers are compared, not the contents: the built scene holds the very nodes that
        // stand in the roots, so a change made to an object through one shows in the other.
        EXPECT_EQ(scene->getChild(1), root(ViewerSlot::Perspective)->getChild(Editor::kFirstObjectChild))
            << "the objects themselves, in their order";
    }
    // A scene that has the mark gets none more.
    Editor::addVersionInfo(first);
    EXPECT_EQ(marks(first), 1);
    EXPECT_EQ(first->getNumChildren(), 3);
    // Out of the editor, the objects are not picked.
    auto* kit = static_cast<PickableShapeKit*>(static_cast<SoSeparator*>(first->getChild(1))->getChild(0));
    // Both scenes and the roots share this kit, so the pick mode is changed on the kit itself and
    // not on a copy.
    EXPECT_EQ(kit->getPickMode(), 2);
    // The build hands over a referenced separator, so the caller owes one unref for each call.
    first->unref();
    second->unref();
}

// The search for an existing mark goes below the top level and goes by the text, not by the node
// type: a nested mark prevents a second one, while an SoInfo with other text does not.
TEST_F(EditorScene, AMarkInsideTheSceneIsFoundToo)
{
    auto* scene = new SoSeparator;
    scene->ref();
    auto* inner = new SoSeparator;
    auto* mark = new SoInfo;
    mark->string = "QEL VERSION 1.0 FILE";
    inner->addChild(mark);
    scene->addChild(inner);
    Editor::addVersionInfo(scene);
    EXPECT_EQ(scene->getNumChildren(), 1);
    auto* other = new SoInfo;
    other->string = "something else";
    // Replacing the inner separator takes the nested mark away with it. The scene then has an
    // SoInfo but no mark, and the next call has to add one.
    scene->replaceChild(0, other);
    Editor::addVersionInfo(scene);
    EXPECT_EQ(marks(scene), 1);
    scene->unref();
}

// Follows five children through the editor: the mark is dropped on loading, which leaves four
// objects, and the build puts a mark back, which makes five again.
TEST_F(EditorScene, TheEnvironmentsObjectsComeInAndGoOutAsTheyWere)
{
    // As an environment's root holds them: the mark, object separators, a light kit standing
    // alone, a kit that is no light standing alone, and a plain node.
    auto* scene = new SoSeparator;
    scene->ref();
    auto* mark = new SoInfo;
    mark->string = "QEL VERSION 1.0 FILE";
    scene->addChild(mark);
    auto* boxSeparator = new SoSeparator;
    PickableShapeKit* box = cubeKit(100);
    // Starts from 2, the mode of objects outside the editor, so that the change to 0 on loading
    // and back to 2 on building can both be seen.
    box->setPickMode(2);
    boxSeparator->addChild(box);
    scene->addChild(boxSeparator);
    PickableShapeKit* light = lightKit();
    scene->addChild(light);
    PickableShapeKit* lone = cubeKit(-100);
    scene->addChild(lone);
    auto* plain = new SoCube;
    scene->addChild(plain);

    editor->loadSceneObjects(scene);
    SoSelection* perspective = root(ViewerSlot::Perspective);
    ASSERT_EQ(objectCount(ViewerSlot::Perspective), 4);
    // The light was the third child of the loaded scene, after the box. Lights are moved ahead of
    // the other objects, which otherwise keep their order.
    EXPECT_EQ(perspective->getChild(Editor::kFirstObjectChild), light) << "the light itself, first";
    EXPECT_EQ(perspective->getChild(Editor::kFirstObjectChild + 1), boxSeparator);
    EXPECT_EQ(box->getPickMode(), 0) << "pickable in the editor";
    EXPECT_EQ(box->editor(), editor.get());
    // A kit without a separator of its own is tied to the editor just like one that came inside a
    // separator.
    EXPECT_EQ(lone->editor(), editor.get());
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(objectCount(slot), 4);

    SoSeparator* built = editor->buildEditedScene();
    ASSERT_EQ(built->getNumChildren(), 5);
    EXPECT_EQ(marks(built), 1);
    EXPECT_EQ(built->getChild(1), light);
    EXPECT_EQ(built->getChild(2), boxSeparator);
    // Looks one level down, in separators that are direct children of the built scene; findChild
    // gives -1 when the node is not there. The lone kit and the cube went in bare, so finding them
    // here shows they came out inside separators.
    auto holds = [&](SoNode* node) {
        for (int i = 0; i < built->getNumChildren(); ++i)
            if (built->getChild(i)->isOfType(SoSeparator::getClassTypeId()) &&
                static_cast<SoSeparator*>(built->getChild(i))->findChild(node) >= 0)
                return true;
        return false;
    };
    EXPECT_TRUE(holds(lone)) << "a kit standing alone is kept";
    EXPECT_TRUE(holds(plain)) << "so is a plain node";
    EXPECT_EQ(box->getPickMode(), 2);

    // The scene handed over is the built one, with its mark and its separators around the lone
    // nodes. It has to empty the object places of every root.
    editor->removeSceneObjects(built);
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(objectCount(slot), 0) << editor3d::slotIndex(slot);
    built->unref();
    scene->unref();
}

TEST_F(EditorScene, ASurfaceComesInReadyForItsVertices)
{
    auto* surface = new PickableSurfaceKit;
    auto* object = new SoShapeKit;
    auto* points = new SoCoordinate3;
    // The temporary array lives until the end of this statement, which is long enough because
    // setValues copies the points into the field.
    points->point.setValues(0, 3, std::array<SbVec3f, 3>{SbVec3f(0, 0, 0), SbVec3f(100, 0, 0), SbVec3f(0, 100, 0)}.data());
    auto* faces = new SoIndexedFaceSet;
    // The -1 closes the face and counts as an index, so one triangle gives three vertices but an
    // index count of 4.
    const int32_t indices[] = {0, 1, 2, -1};
    faces->coordIndex.setValues(0, 4, indices);
    object->setPart("coordinate3", points);
    object->setPart("shape", faces);
    surface->setObject(object);
    auto* scene = new SoSeparator;
    scene->ref();
    auto* holder = new SoSeparator;
    holder->addChild(surface);
    scene->addChild(holder);
    editor->loadSceneObjects(scene);
    EXPECT_EQ(surface->vertexCount(), 3);
    EXPECT_EQ(surface->indexCount(), 4);
    // No viewer event has happened yet, so the surface gets the perspective view and root as its
    // starting pair.
    EXPECT_EQ(surface->renderArea(), editor->view(ViewerSlot::Perspective));
    EXPECT_EQ(surface->sceneRoot(), root(ViewerSlot::Perspective));
    scene->unref();
}

// Runs without the fixture, so it sets up the kit classes, the global fields and the language
// table itself before reading a file.
TEST(SystemSceneFiles, ShippedGridsAxisAndOverlayAreReadAndNeverPicked)
{
    initKitClasses();
    createGlobalFields();
    testsupport::ShippedLanguage language;
    for (const char* name : {"TopGrid.iv", "FrontGrid.iv", "RightGrid.iv", "axis.iv", "overlay.iv"}) {
        SoSeparator* scene = Editor::readSystemFile(name);
        ASSERT_NE(scene, nullptr) << name;
        SoRayPickAction pick(SbViewportRegion(100, 100));
        pick.setRay(SbVec3f(0, 0, 1e5f), SbVec3f(0, 0, -1));
        // With pick-all the list holds every hit along the ray, not just the nearest, so an empty
        // list means that nothing on the ray can be picked.
        pick.setPickAll(TRUE);
        pick.apply(scene);
        EXPECT_EQ(pick.getPickedPointList().getLength(), 0) << name;
        // A plane facing the Y axis is edge-on to the first ray. This second ray crosses it.
        pick.setRay(SbVec3f(0, 1e5f, 0), SbVec3f(0, -1, 0));
        pick.apply(scene);
        EXPECT_EQ(pick.getPickedPointList().getLength(), 0) << name;
        scene->unref();
    }
    SoSeparator* missing = Editor::readSystemFile("NoSuchGrid.iv");
    EXPECT_EQ(missing, nullptr);
}

TEST(SystemSceneFiles, TheGridFollowsTheGridSizeAndSwitch)
{
    initKitClasses();
    createGlobalFields();
    testsupport::ShippedLanguage language;
    // The fields exist only after createGlobalFields. They are set before the editor is built, so
    // its grids must take up values that are already there.
    static_cast<SoSFFloat*>(SoDB::getGlobalField("gridSize"))->setValue(60);
    static_cast<SoSFInt32*>(SoDB::getGlobalField("showGrid"))->setValue(-1);
    editortest::FakeViewers viewers;
    editortest::FakeHost host;
    editor3d::PlainObjectAttributes attributes;
    {
        // The block destroys the editor before the grid size is put back below.
        Editor editor(viewers, host, attributes);
        for (ViewerSlot slot : editor3d::kViewerSlots) {
            SoNode* grid = editor.root(slot)->getChild(2);
            SoSearchAction search;
            // At -1 the switch shows no child, and a plain search skips what is hidden under it.
            // Searching all reaches those nodes too.
            search.setSearchingAll(TRUE);
            search.setName("GridScale");
            search.apply(grid);
            ASSERT_NE(search.getPath(), nullptr);
            EXPECT_EQ(static_cast<SoScale*>(search.getPath()->getTail())->scaleFactor.getValue(), SbVec3f(60, 60, 60));
            // The reset also clears the searching-all setting. That does no harm here, as a closed
            // switch is itself still visited.
            search.reset();
            search.setName("GridSwitch");
            search.apply(grid);
            ASSERT_NE(search.getPath(), nullptr);
            auto* shown = static_cast<SoSwitch*>(search.getPath()->getTail());
            EXPECT_EQ(shown->whichChild.getValue(), -1);
            static_cast<SoSFInt32*>(SoDB::getGlobalField("showGrid"))->setValue(0);
            EXPECT_EQ(shown->whichChild.getValue(), 0) << "Options > Grid switches it";
            // Hides the grid again for the next slot: the field is global, and the check for -1
            // above would fail if it stayed at 0.
            static_cast<SoSFInt32*>(SoDB::getGlobalField("showGrid"))->setValue(-1);
        }
        // The overlay's axes turn with the perspective camera.
        SoSearchAction search;
        search.setName("OverlayTurn");
        search.apply(editor.overlayScene());
        ASSERT_NE(search.getPath(), nullptr);
        editor.turnOverlay(SbRotation(SbVec3f(0, 1, 0), 0.5f));
        // The overlay gets the inverse of the rotation passed in: a turn of 0.5 about Y becomes
        // -0.5. The tolerance allows for rounding.
        EXPECT_TRUE(static_cast<SoRotation*>(search.getPath()->getTail())
                        ->rotation.getValue()
                        .equals(SbRotation(SbVec3f(0, 1, 0), -0.5f), 1e-5f));
    }
    // Global fields outlive the test, so a grid size of 60 would carry over into later tests in
    // the same process.
    static_cast<SoSFFloat*>(SoDB::getGlobalField("gridSize"))->setValue(-1);
}

TEST(SystemSceneFiles, MissingFilesLeaveTheObjectsAfterFiveChildren)
{
    initKitClasses();
    createGlobalFields();
    testsupport::ShippedLanguage language;
    // Must come before the editor is built, since the constructor is what reads the system files.
    language.table.setRootFolder("/nonexistent/");
    editortest::FakeViewers viewers;
    editortest::FakeHost host;
    editor3d::PlainObjectAttributes attributes;
    Editor editor(viewers, host, attributes);
    // The places of unread files still have to be filled, because objects are found by their index
    // from kFirstObjectChild on.
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(editor.root(slot)->getNumChildren(), Editor::kFirstObjectChild);
    EXPECT_EQ(editor.overlayScene(), nullptr) << "no overlay without its file";
    editor.insert(InsertCommand::Box);
    EXPECT_EQ(editor.root(ViewerSlot::Front)->getNumChildren(), Editor::kFirstObjectChild + 1);
}

}  // namespace
