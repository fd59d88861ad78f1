// Objects in and out one at a time: object files, scene files as one object, groups, copy, cut
// and paste; the attributes panel's and the viewer options' rules.
#include "editor3d/ObjectAttributesRules.h"
#include "editor3d/ObjectFiles.h"
#include "editor3d/tests/EditorTestSupport.h"

#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/PlainGeometry.h"
#include "model/records/SignalTable.h"
#include "platform/tests/TempDir.h"

#include <Inventor/SbLinear.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoTransform.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using editor3d::Editor;
using editor3d::InsertCommand;
using editor3d::ViewerSlot;
using editortest::EditorFixture;

// Drives a whole editor through the fixture's simulated viewers and checks what enters and leaves
// its scene: object files, scene files, groups, the clipboard, drags and materials. Most tests
// place boxes with placeBox, run one editor operation on the current object or the selection, and
// then count the objects under a viewer's root or read a kit back. Plain tests after these check
// the panel and option rules without an editor. A second fixture at the end feeds small scenes
// written as text to wrapSceneInPickableKits.
class EditorObjects : public EditorFixture {
protected:
    // A box put at a program point with the mouse in the Front viewer, and selected.
    PickableShapeKit* placeBox(const SbVec3f& at)
    {
        // The insert already makes the box the current object, so its pointer can be fetched
        // before the mouse press that places it.
        editor->insert(InsertCommand::Box);
        PickableShapeKit* box = editor->currentObject();
        const SbVec2s pixel = pixelOf(ViewerSlot::Front, at);
        viewers.press(ViewerSlot::Front, pixel);
        viewers.release(ViewerSlot::Front, pixel);
        // A press can place the box only as exactly as a pixel allows. Setting the position
        // afterwards gives the tests exact coordinates to compare.
        box->setPosition(at[0], at[1], at[2]);
        return box;
    }
    // Gives the kit of the object at this place under the perspective root, counted after the
    // fixed children that come first. An object may be the kit itself or a separator whose first
    // child is the kit, and both forms are handled. The index must be below the object count, as
    // it isn't checked here.
    PickableShapeKit* kitAt(int index) const
    {
        SoNode* child = root(ViewerSlot::Perspective)->getChild(Editor::kFirstObjectChild + index);
        if (child->isOfType(PickableShapeKit::getClassTypeId()))
            return static_cast<PickableShapeKit*>(child);
        return static_cast<PickableShapeKit*>(static_cast<SoSeparator*>(child)->getChild(0));
    }
    // Where a kit's origin lies in program axes: its own transform (the object separators
    // above it hold none).
    static SbVec3f worldOrigin(PickableShapeKit* kit, SoNode*)
    {
        // Only the kit's own translation is read. That equals the world place as long as nothing
        // above the kit moves it, so it doesn't suit a kit still inside a group.
        return kit->getTransform()->translation.getValue();
    }
    TempDir folder;
};

TEST_F(EditorObjects, AnObjectSavedWithSaveLoadsAtTheOrigin)
{
    placeBox(SbVec3f(500, 300, 0));
    // The write below works on the current object, so the test stops here if none is set.
    ASSERT_NE(editor->currentSeparator(), nullptr);
    const std::string path = folder.path() + "/box.q3d";
    ASSERT_TRUE(editor->writeCurrentObject(path));

    std::string problem;
    // An object file is read with false and signal id -1. The scene file test further down passes
    // true and a real id instead.
    SoSeparator* loaded = editor->readObjectFile(path, false, -1, problem);
    ASSERT_NE(loaded, nullptr) << problem;
    // The box placed by hand is still there, so the loaded one is the second object and has index
    // 1.
    EXPECT_EQ(objectCount(ViewerSlot::Top), 2);
    PickableShapeKit* kit = kitAt(1);
    EXPECT_TRUE(kit->isOfType(PickableCubeKit::getClassTypeId()));
    EXPECT_EQ(kit->getPosition(), SbVec3f(0, 0, 0)) << "the stored placement is dropped";
    EXPECT_EQ(editor->currentObject(), kit) << "the loaded object is selected";
}

TEST_F(EditorObjects, ABuiltScenesFirstObjectKeepsItsPlacement)
{
    placeBox(SbVec3f(500, 300, 0));
    SoSeparator* scene = editor->buildEditedScene();
    // A built scene starts with an SoInfo node, unlike the single object written in the test
    // before. The same read call must now keep the position (500, 300, 0) instead of dropping it.
    ASSERT_TRUE(scene->getChild(0)->isOfType(SoInfo::getClassTypeId()));
    const std::string path = folder.path() + "/scene.q3d";
    {
        // The block ends the life of the output object, which closes the file. Without that the
        // read below could find the text incomplete.
        SoOutput out;
        ASSERT_TRUE(out.openFile(path.c_str()));
        SoWriteAction writer(&out);
        writer.apply(scene);
    }
    // buildEditedScene hands over a scene that the caller must release. It is no longer needed
    // once it is in the file.
    scene->unref();
    std::string problem;
    ASSERT_NE(editor->readObjectFile(path, false, -1, problem), nullptr) << problem;
    EXPECT_EQ(kitAt(1)->getPosition(), SbVec3f(500, 300, 0));
}

TEST_F(EditorObjects, FilesTheReaderRefusesAddNothing)
{
    // Five ways to fail: no file at all, text that breaks off, a valid scene without a kit, the
    // same scene under another file ending, and a face set whose indices 5 and 9 point past its
    // single coordinate.
    struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"missing.q3d", nullptr},
        {"damaged.q3d", "#Inventor V2.1 ascii\n\nSeparator { Cube { width 3 "},
        {"nokit.q3d", "#Inventor V2.1 ascii\n\nSeparator { Cube { } }\n"},
        {"odd.txt", "#Inventor V2.1 ascii\n\nSeparator { Cube { } }\n"},
        {"badindex.iv", "#Inventor V2.1 ascii\n\nSeparator { Coordinate3 { point [0 0 0] } "
                        "IndexedFaceSet { coordIndex [0, 5, 9, -1] } }\n"},
    };
    for (const auto& c : cases) {
        const std::string path = folder.path() + "/" + c.name;
        // A null text means that the file is not created, which gives the missing file case.
        if (c.text)
            std::ofstream(path) << c.text;
        std::string problem;
        EXPECT_EQ(editor->readObjectFile(path, false, -1, problem), nullptr) << c.name;
        // A refusal must come with an explanation, and the scene must stay empty. The count is
        // checked after each case, so a leftover object is blamed on the file that caused it.
        EXPECT_FALSE(problem.empty()) << c.name;
        EXPECT_EQ(objectCount(ViewerSlot::Top), 0) << c.name;
    }
}

TEST_F(EditorObjects, ASceneFileBecomesOnePlainKitBeforeItsNodes)
{
    // Both endings get the same Inventor text, so the two names must lead to the same result.
    for (const char* name : {"tree.wrl", "tree.iv"}) {
        const std::string path = folder.path() + "/" + name;
        std::ofstream(path) << "#Inventor V2.1 ascii\n\nSeparator { Cube { } Sphere { } }\n";
        std::string problem;
        // Here the flag is true and the id is 7, and the new kit is expected to be a signal
        // carrying that id.
        SoSeparator* object = editor->readObjectFile(path, true, 7, problem);
        ASSERT_NE(object, nullptr) << name << problem;
        // The kit is put in front of the file's own nodes, so the separator holds three children:
        // kit, cube and sphere.
        ASSERT_EQ(object->getNumChildren(), 3) << name;
        auto* kit = static_cast<PickableShapeKit*>(object->getChild(0));
        // Compares the exact type. isOfType would also accept a derived kit such as the cube kit.
        EXPECT_EQ(kit->getTypeId(), PickableShapeKit::getClassTypeId()) << name;
        EXPECT_TRUE(kit->isSignal()) << name;
        EXPECT_EQ(kit->getSignalId(), 7) << name;
    }
    EXPECT_EQ(objectCount(ViewerSlot::Right), 2);
}

TEST_F(EditorObjects, GroupTurnsTogetherAndUngroupLeavesBoxesAtTheirWorldPlaces)
{
    PickableShapeKit* first = placeBox(SbVec3f(0, 240, 0));
    PickableShapeKit* second = placeBox(SbVec3f(480, 0, 0));
    SoSelection* perspective = root(ViewerSlot::Perspective);
    // placeBox leaves its box selected, so the selection is emptied first. The group must be made
    // from exactly these two boxes.
    perspective->deselectAll();
    perspective->select(first);
    perspective->select(second);
    editor->groupSelection();
    ASSERT_EQ(objectCount(ViewerSlot::Top), 1);
    PickableShapeKit* group = editor->currentObject();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isGroup());
    EXPECT_EQ(attributes.typeWord(), "Group");
    // The members hang two levels down, in the childList of the poObject part. The FALSE asks for
    // each part as it is, without creating one that is absent.
    auto* members = static_cast<SoNodeKitListPart*>(
        static_cast<SoBaseKit*>(group->getPart("poObject", FALSE))->getPart("childList", FALSE));
    ASSERT_EQ(members->getNumChildren(), 2);

    // A quarter turn about x: the member at y 240 goes to z 240.
    group->setOrientation(static_cast<float>(M_PI / 2), 0, 0);
    // The shift comes on top of the turn. The first box goes from (0, 240, 0) to (0, 0, 240) and
    // ends at (100, 0, 240). The second lies on the turning axis, so it just moves from x 480 to
    // 580.
    group->setPosition(100, 0, 0);
    editor->ungroupSelection();
    ASSERT_EQ(objectCount(ViewerSlot::Top), 2);
    std::vector<SbVec3f> places;
    for (int i = 0; i < 2; ++i) {
        PickableShapeKit* kit = kitAt(i);
        // After ungrouping, the kits must be boxes again and stand in their old order, since the
        // places below are compared by index.
        EXPECT_TRUE(kit->isOfType(PickableCubeKit::getClassTypeId()));
        places.push_back(worldOrigin(kit, perspective));
    }
    EXPECT_TRUE(places[0].equals(SbVec3f(100, 0, 240), 1e-3f))
        << places[0][0] << " " << places[0][1] << " " << places[0][2];
    EXPECT_TRUE(places[1].equals(SbVec3f(580, 0, 0), 1e-3f))
        << places[1][0] << " " << places[1][1] << " " << places[1][2];
}

// A group has no shape of its own, and none is written: saved to an object file, copied and
// pasted, it reads back with its members and without a shape (the scene graph cannot read the
// "shape NULL" it would write, and a shape kit read without one makes a cube).
TEST_F(EditorObjects, AGroupSavedCopiedAndPastedReadsBackWithItsMembersAndNoShape)
{
    PickableShapeKit* first = placeBox(SbVec3f(0, 240, 0));
    PickableShapeKit* second = placeBox(SbVec3f(480, 0, 0));
    SoSelection* perspective = root(ViewerSlot::Perspective);
    perspective->deselectAll();
    perspective->select(first);
    perspective->select(second);
    editor->groupSelection();
    PickableShapeKit* group = editor->currentObject();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->isGroup());
    EXPECT_EQ(group->getShape(), nullptr);
    // Counts a group's members. A kit without an object or without a member list gives -1, so a
    // lost list can be told from an empty one, which gives 0.
    auto membersOf = [](PickableShapeKit* kit) {
        auto* object = static_cast<SoBaseKit*>(kit->getPart("poObject", FALSE));
        auto* list = object ? static_cast<SoNodeKitListPart*>(object->getPart("childList", FALSE)) : nullptr;
        return list ? list->getNumChildren() : -1;
    };

    const std::string path = folder.path() + "/group.q3d";
    ASSERT_TRUE(editor->writeCurrentObject(path));
    std::string problem;
    ASSERT_NE(editor->readObjectFile(path, false, -1, problem), nullptr) << problem;
    PickableShapeKit* loaded = editor->currentObject();
    // Guards the checks below: if the current object were still the original group, they would
    // pass without testing the file.
    ASSERT_NE(loaded, group);
    EXPECT_TRUE(loaded->isGroup());
    EXPECT_EQ(membersOf(loaded), 2);
    EXPECT_EQ(loaded->getShape(), nullptr) << "no cube in the middle of the group";

    // The copy is taken from the loaded group, now the current object, so the members have to
    // survive the file first and then the clipboard text.
    const std::string text = editor->copyObject();
    ASSERT_EQ(editor->pasteObjects(text, problem), 1) << problem;
    PickableShapeKit* pasted = editor->currentObject();
    ASSERT_NE(pasted, loaded);
    EXPECT_TRUE(pasted->isGroup());
    EXPECT_EQ(membersOf(pasted), 2);
    EXPECT_EQ(pasted->getShape(), nullptr);
}

TEST_F(EditorObjects, ADragInAPlaneViewerKeepsTheCoordinateItDoesNotShow)
{
    // One box per plane viewer, because each viewer hides a different coordinate.
    for (ViewerSlot slot : {ViewerSlot::Top, ViewerSlot::Front, ViewerSlot::Right}) {
        PickableShapeKit* box = placeBox(SbVec3f(100, 200, 300));
        box->setPosition(100, 200, 300);
        // The axis along which the viewer looks: moving along it leaves the pixel.
        int depth = -1;
        // Finds the hidden axis by trial instead of asking the editor: the point is moved 500
        // units along each axis, and the axis that leaves its pixel unchanged is the one the
        // viewer looks along.
        for (int axis = 0; axis < 3; ++axis) {
            SbVec3f moved(100, 200, 300);
            moved[axis] += 500;
            if (pixelOf(slot, moved) == pixelOf(slot, SbVec3f(100, 200, 300)))
                depth = axis;
        }
        ASSERT_GE(depth, 0) << editor3d::slotIndex(slot);
        // The new box is still selected after placeBox. Clearing the selection makes the click
        // below do the selecting, as it would for a user.
        root(ViewerSlot::Perspective)->deselectAll();
        const SbVec2s from = pixelOf(slot, SbVec3f(100, 200, 300));
        // A click selects it; the next press drags it.
        viewers.click(slot, from);
        viewers.press(slot, from);
        // Moves in three steps of (10, 6) pixels, so the release at (30, 18) falls on the last
        // position reached.
        for (int step = 1; step <= 3; ++step)
            viewers.move(slot, SbVec2s(short(from[0] + 10 * step), short(from[1] + 6 * step)));
        viewers.release(slot, SbVec2s(short(from[0] + 30), short(from[1] + 18)));
        const SbVec3f at = box->getPosition();
        EXPECT_NE(at, SbVec3f(100, 200, 300)) << editor3d::slotIndex(slot) << ": the drag moved it";
        // The drag may change the two visible coordinates freely, so only the hidden one is
        // compared with its starting value.
        EXPECT_FLOAT_EQ(at[depth], SbVec3f(100, 200, 300)[depth]) << editor3d::slotIndex(slot) << " axis " << depth;
    }
}

TEST_F(EditorObjects, MaterialColorAttachesEverySelectedObjectButStopsAtAGroup)
{
    // Stands in for the material editor window and notes each material it is handed. setMaterial
    // has to be overridden too but is of no interest here.
    struct Recorder : MaterialEditorView {
        void setMaterial(const SoMaterial&) override {}
        void attach(SoMaterial* material) override { attached.push_back(material); }
        std::vector<SoMaterial*> attached;
    };
    PickableShapeKit* first = placeBox(SbVec3f(0, 240, 0));
    PickableShapeKit* second = placeBox(SbVec3f(480, 0, 0));
    SoSelection* perspective = root(ViewerSlot::Perspective);
    perspective->deselectAll();
    perspective->select(first);
    perspective->select(second);
    Recorder recorder;
    // Collects message boxes so that the test can count them and read their text.
    MessageRecorder messages;
    EXPECT_TRUE(editor->editMaterialOfSelection(&recorder));
    EXPECT_EQ(recorder.attached.size(), 2u);
    EXPECT_TRUE(messages.shown().empty());

    editor->groupSelection();
    // Forgets the two materials from before, so an entry found below can only come from the
    // attempt on the group.
    recorder.attached.clear();
    // A group is refused as a whole: the call returns false, no material is attached and a single
    // message explains why.
    EXPECT_FALSE(editor->editMaterialOfSelection(&recorder));
    EXPECT_TRUE(recorder.attached.empty());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.lastText(), languageText("ErEditGroupMat"));
}

TEST_F(EditorObjects, CopyAndPasteAddsTheObjectOffByTwentyFour)
{
    placeBox(SbVec3f(100, 200, 0));
    const std::string text = editor->copyObject();
    ASSERT_FALSE(text.empty());
    std::string problem;
    // The return value is the number of objects added. The pasted box is shifted by 24 along x and
    // y, from (100, 200, 0) to (124, 224, 0), while z stays.
    EXPECT_EQ(editor->pasteObjects(text, problem), 1) << problem;
    ASSERT_EQ(objectCount(ViewerSlot::Front), 2);
    EXPECT_EQ(kitAt(1)->getPosition(), SbVec3f(124, 224, 0));
    // The paste becomes the current object, and the cut below depends on that.
    EXPECT_EQ(editor->currentObject(), kitAt(1));

    // Cut takes it away; the paste brings it back.
    const std::string cut = editor->cutObject();
    // The cut removed the pasted box, which was current, so the first box is the one left.
    EXPECT_EQ(objectCount(ViewerSlot::Front), 1);
    EXPECT_EQ(editor->pasteObjects(cut, problem), 1) << problem;
    EXPECT_EQ(objectCount(ViewerSlot::Front), 2);
}

// A light being edited shows its dragger; its object file and its clipboard text carry none
// (a reader leaves draggers out anyway), and the light keeps its dragger afterwards.
TEST_F(EditorObjects, ALightIsWrittenAndCopiedWithoutItsDragger)
{
    editor->insert(InsertCommand::Light);
    const SbVec2s pixel = pixelOf(ViewerSlot::Front, SbVec3f(100, 200, 0));
    viewers.press(ViewerSlot::Front, pixel);
    viewers.release(ViewerSlot::Front, pixel);
    PickableShapeKit* light = editor->currentObject();
    ASSERT_NE(light, nullptr);
    ASSERT_TRUE(light->isLight());
    // Selecting the light is what starts its editing here, and the check below confirms that its
    // dragger is then in the scene graph.
    editor->selectCurrentObject();
    auto draggerIn = [](SoNode* node) {
        SoSearchAction search;
        search.setType(SoDragger::getClassTypeId());
        search.setInterest(SoSearchAction::FIRST);
        // Includes children that are switched off, so a dragger that is present but hidden counts
        // as found.
        search.setSearchingAll(TRUE);
        // Without this a search doesn't look inside node kits and would miss the dragger. It is a
        // static setting of SoBaseKit, so it applies to every later search as well.
        SoBaseKit::setSearchingChildren(TRUE);
        search.apply(node);
        return search.getPath() != nullptr;
    };
    ASSERT_TRUE(draggerIn(light)) << "the light shows its dragger while it is edited";

    const std::string path = folder.path() + "/light.q3d";
    ASSERT_TRUE(editor->writeCurrentObject(path));
    std::ifstream in(path);
    // Reads the whole file into one string for the text searches below.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written.find("Dragger"), std::string::npos) << written;
    // Shows that the light was really written. An empty file would pass the dragger check on its
    // own.
    EXPECT_NE(written.find("PickableLightKit"), std::string::npos);
    EXPECT_TRUE(draggerIn(light)) << "shown again after the write";

    const std::string text = editor->copyObject();
    EXPECT_EQ(text.find("Dragger"), std::string::npos) << text;
    // Copying must leave the dragger in place too, just as writing the file did.
    EXPECT_TRUE(draggerIn(editor->currentObject()));
    std::string problem;
    EXPECT_EQ(editor->pasteObjects(text, problem), 1) << problem;
}

TEST_F(EditorObjects, APastedSignalGetsANewRecordAndACopyName)
{
    TrafficSignalTable table;
    // The editor reaches the signal records through its host, so the table must be set before a
    // signal is inserted or pasted.
    host.table = &table;
    const int id = table.addSignals(1);
    // The limit of 31 leaves room for 30 characters and the closing zero.
    std::snprintf(table.findById(id)->name, 31, "%s", "Main Street at Second Avenue");  // 28 characters
    editor->insert(InsertCommand::Signal, table.findById(id));
    const SbVec2s pixel = pixelOf(ViewerSlot::Front, SbVec3f(0, 0, 0));
    viewers.press(ViewerSlot::Front, pixel);
    viewers.release(ViewerSlot::Front, pixel);
    ASSERT_NE(editor->currentObject(), nullptr);
    // The place is read back instead of being taken as the origin, because the press may land a
    // little off it.
    const SbVec3f was = editor->currentObject()->getPosition();

    std::string problem;
    ASSERT_EQ(editor->pasteObjects(editor->copyObject(), problem), 1) << problem;
    ASSERT_EQ(table.count(), 2);
    // Records are reached by position here, so 1 is the second one, added by the paste. The id is
    // a separate number and must differ from the first signal's.
    const TrafficSignal& made = table.signal(1);
    EXPECT_NE(made.id, id);
    // The prefix has 8 characters and the name 28, together 36. The result is cut to 30, which
    // leaves 22 of the name and ends in a space.
    EXPECT_EQ(std::string(made.name), "Copy of Main Street at Second ");
    EXPECT_EQ(std::string(made.name).size(), 30u);
    PickableShapeKit* pasted = editor->currentObject();
    EXPECT_EQ(pasted->getSignalId(), made.id);
    EXPECT_EQ(pasted->getPosition(), was + SbVec3f(24, 24, 0));
    // A name that fits is joined without being cut.
    EXPECT_EQ(editor3d::pastedSignalName("Copy of ", "ab"), "Copy of ab");
}

TEST_F(EditorObjects, TextThatIsNoObjectPastesNothing)
{
    // Nothing at all, plain words, a valid scene without a kit, and a kit whose text breaks off.
    // Each must return 0 and give a reason.
    const char* texts[] = {"", "hello", "#Inventor V2.1 ascii\n\nSeparator { Cube { } }\n",
                           "#Inventor V2.1 ascii\n\nSeparator { Separator { PickableCubeKit { "};
    for (const char* text : texts) {
        std::string problem;
        EXPECT_EQ(editor->pasteObjects(text, problem), 0) << text;
        EXPECT_FALSE(problem.empty()) << text;
    }
    EXPECT_EQ(objectCount(ViewerSlot::Top), 0);
}

TEST(ObjectFileNames, ThirtyCharactersPassThirtyOneAreTooLong)
{
    // The ending counts: 26 letters and ".q3d" make 30 characters and pass, while 27 letters make
    // 31.
    EXPECT_FALSE(editor3d::objectFileNameTooLong("/some/folder/" + std::string(26, 'a') + ".q3d"));
    EXPECT_TRUE(editor3d::objectFileNameTooLong("/some/folder/" + std::string(27, 'a') + ".q3d"));
    EXPECT_FALSE(editor3d::objectFileNameTooLong(std::string(40, 'f') + "/x.q3d")) << "the folder does not count";
}

TEST(ObjectAttributesRules, TypesAndTheirControls)
{
    // Type 5 alone turns the water controls on, and type 6 alone turns friction off. Type 42 is
    // not a known type and falls back to row 2 with friction available.
    struct {
        int type;
        int row;
        bool water;
        bool friction;
    } cases[] = {{0, 0, false, true}, {2, 2, false, true}, {5, 5, true, true},
                 {6, 6, false, false}, {42, 2, false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(editor3d::surfaceTypeRow(c.type), c.row) << c.type;
        EXPECT_EQ(editor3d::waterControlsEnabled(c.type), c.water) << c.type;
        EXPECT_EQ(editor3d::frictionEnabled(c.type), c.friction) << c.type;
    }
    EXPECT_STREQ(editor3d::surfaceTypeChoices()[3].text, "Friction Zone");
}

TEST(ObjectAttributesRules, FrictionAndDepthAreCheckedAgainstTheirEntries)
{
    // Set up before the first check so that the message texts compared below can be looked up.
    testsupport::ShippedLanguage language;
    MessageRecorder messages;
    // True means that the value is refused. For friction, 2.5 is refused with an error, 1.5 is
    // accepted with a warning, and 0.8 passes without a message.
    EXPECT_TRUE(editor3d::attributeOutOfRange(editor3d::kFrictionEntry, 2.5));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("Error : "), std::string::npos) << messages.lastText();
    // Emptied between the checks so that lastText belongs to the latest call.
    messages.clear();
    EXPECT_FALSE(editor3d::attributeOutOfRange(editor3d::kFrictionEntry, 1.5)) << "outside the typical range only";
    EXPECT_NE(messages.lastText().find("Warning : "), std::string::npos) << messages.lastText();
    messages.clear();
    EXPECT_FALSE(editor3d::attributeOutOfRange(editor3d::kFrictionEntry, 0.8));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(editor3d::attributeOutOfRange(editor3d::kWaterDepthEntry, 5000));
    // The text is padded with spaces on the left to ten characters: six spaces and the four of
    // 0.75.
    EXPECT_EQ(editor3d::attributeText(editor3d::kFrictionEntry, 0.75f), "      0.75");
}

TEST(ViewerOptionsRules, RowsAndStoredLayouts)
{
    EXPECT_STREQ(editor3d::viewerOptionKeys()[1], "3dEdViewerYZ");
    EXPECT_EQ(editor3d::viewerRowForLayout(4), 4);
    // A stored layout without a row gives -1, so no entry is chosen. Handing that -1 to
    // viewerLayoutForRow keeps the stored value, so accepting the dialog without a choice changes
    // nothing.
    EXPECT_EQ(editor3d::viewerRowForLayout(7), -1);
    EXPECT_EQ(editor3d::viewerLayoutForRow(1, 4), 1);
    EXPECT_EQ(editor3d::viewerLayoutForRow(-1, 3), 3) << "no row leaves the stored value";
}

}  // namespace

namespace {

// Reads a scene from text held in memory. The result carries one reference that the caller must
// release, or is null when the text can't be read, so callers check it first. The text must stay
// valid during the call.
SoSeparator* sceneOf(const char* text)
{
    SoInput in;
    in.setBuffer(text, std::strlen(text));
    SoSeparator* scene = SoDB::readAll(&in);
    if (scene)
        scene->ref();
    return scene;
}

// Gives the kit of the object at this place in a wrapped scene. The casts are not checked, so the
// caller should first make sure that the result has enough children, and should not use this for
// the mark itself.
PickableShapeKit* wrappedKit(SoSeparator* result, int object)
{
    // The version mark first, then one separator per object.
    return static_cast<PickableShapeKit*>(static_cast<SoSeparator*>(result->getChild(1 + object))->getChild(0));
}

class SceneWrapping : public ::testing::Test {
protected:
    // The order matters: the Inventor database has to be running before the kit classes can
    // register their types with it.
    void SetUp() override
    {
        SoDB::init();
        initKitClasses();
        createGlobalFields();
    }
};

TEST_F(SceneWrapping, StripsAreLeftOutAndFaceAndLineSetsBecomeIndexed)
{
    SoSeparator* scene = sceneOf("#Inventor V2.1 ascii\n"
                                 "Separator {\n"
                                 "  Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 5 5 5 ] }\n"
                                 "  TriangleStripSet { numVertices [ 4 ] }\n"
                                 "  FaceSet { startIndex 1 numVertices [ 3 ] }\n"
                                 "  LineSet { numVertices [ 2, -1 ] }\n"
                                 "  IndexedFaceSet { coordIndex [ 0, 1, 4, -1 ] }\n"
                                 "  Cube { }\n"
                                 "}\n");
    ASSERT_NE(scene, nullptr);
    auto* result = new SoSeparator;
    // The result is held by a reference of its own, because the wrap fills it while the caller
    // keeps using it afterwards.
    result->ref();
    wrapSceneInPickableKits(scene, result, PickableShapeKit::EdTypeZone);
    ASSERT_EQ(result->getNumChildren(), 5) << "the mark and four objects: the strip adds nothing";
    EXPECT_TRUE(result->getChild(0)->isOfType(SoInfo::getClassTypeId()));

    PickableShapeKit* faces = wrappedKit(result, 0);
    ASSERT_TRUE(faces->isOfType(PickableSurfaceKit::getClassTypeId()));
    // The type handed to the wrap ends up on the surface kit it makes.
    EXPECT_EQ(faces->poSurfaceType.getValue(), PickableShapeKit::EdTypeZone);
    auto* faceObject = static_cast<SoBaseKit*>(faces->getPart("poObject", FALSE));
    auto* indexedFaces = faceObject->getPart("shape", FALSE);
    ASSERT_TRUE(indexedFaces->isOfType(SoIndexedFaceSet::getClassTypeId()));
    const SoMFInt32& faceIndex = static_cast<SoIndexedFaceSet*>(indexedFaces)->coordIndex;
    // The face set uses three points from index 1 on. They are copied to a new list and numbered
    // from 0, giving 0, 1, 2 and the closing -1, so point 0 of the new list is the old point 1,
    // (1, 0, 0).
    ASSERT_EQ(faceIndex.getNum(), 4);
    EXPECT_EQ(faceIndex[3], -1);
    auto* facePoints = static_cast<SoCoordinate3*>(faceObject->getPart("coordinate3", FALSE));
    ASSERT_EQ(facePoints->point.getNum(), 3) << "the points from the start index on";
    EXPECT_EQ(facePoints->point[0], SbVec3f(1, 0, 0));

    PickableShapeKit* lines = wrappedKit(result, 1);
    auto* lineObject = static_cast<SoBaseKit*>(lines->getPart("poObject", FALSE));
    auto* indexedLines = lineObject->getPart("shape", FALSE);
    // The -1 in numVertices means all remaining points. With five points the lines are 0, 1 and
    // then 2, 3, 4, and each line is closed by -1, which makes seven entries.
    ASSERT_TRUE(indexedLines->isOfType(SoIndexedLineSet::getClassTypeId()));
    // Two points, then every point left.
    EXPECT_EQ(static_cast<SoIndexedLineSet*>(indexedLines)->coordIndex.getNum(), 2 + 1 + 3 + 1);

    PickableShapeKit* indexed = wrappedKit(result, 2);
    auto* indexedObject = static_cast<SoBaseKit*>(indexed->getPart("poObject", FALSE));
    auto* indexedPoints = static_cast<SoCoordinate3*>(indexedObject->getPart("coordinate3", FALSE));
    // The face uses just the points 0, 1 and 4. Keeping all five up to the highest index lets the
    // original indices stay as they are.
    ASSERT_EQ(indexedPoints->point.getNum(), 5) << "filled up to the highest index";
    EXPECT_EQ(indexedPoints->point[4], SbVec3f(5, 5, 5));

    EXPECT_EQ(wrappedKit(result, 3)->getTypeId(), PickableShapeKit::getClassTypeId()) << "the cube: a plain kit";
    result->unref();
    scene->unref();
}

TEST_F(SceneWrapping, ShapesSharingAnImageShareOneTextureNode)
{
    SoSeparator* scene = sceneOf("#Inventor V2.1 ascii\n"
                                 "Separator {\n"
                                 "  Separator { Texture2 { image 2 1 3 0xff0000 0x00ff00 } Cube { } }\n"
                                 "  Separator { Texture2 { image 2 1 3 0xff0000 0x00ff00 } Sphere { } }\n"
                                 "  Separator { Texture2 { image 1 1 3 0x0000ff } Cone { } }\n"
                                 "  PointLight { location 5 0 0 }\n"
                                 "}\n");
    ASSERT_NE(scene, nullptr);
    auto* result = new SoSeparator;
    result->ref();
    wrapSceneInPickableKits(scene, result, PickableShapeKit::EdTypeRoad);
    ASSERT_EQ(result->getNumChildren(), 5) << "the mark, three shapes and the light";
    // Looks up the texture node inside an object's appearance without creating one, so null means
    // that the object has no texture.
    auto textureOf = [&](int object) {
        return static_cast<SoBaseKit*>(wrappedKit(result, object)->getPart("poObject", FALSE))
            ->getPart("appearance.texture2", FALSE);
    };
    ASSERT_NE(textureOf(0), nullptr);
    // Compares node addresses, not images: the first two shapes have the same picture in separate
    // nodes and must end up sharing one. The third has another picture and must keep its own.
    EXPECT_EQ(textureOf(0), textureOf(1));
    EXPECT_NE(textureOf(0), textureOf(2));
    // Child 0 is the mark and children 1 to 3 are the shapes, so the point light comes last,
    // turned into a light kit.
    EXPECT_TRUE(result->getChild(4)->isOfType(PickableLightKit::getClassTypeId()));
    // A second wrap of the result keeps the objects whole, with one mark.
    auto* again = new SoSeparator;
    again->ref();
    // The input is now a scene that is already wrapped and has its own mark. Wrapping kits inside
    // new kits or adding a second mark would show in the counts below.
    wrapSceneInPickableKits(result, again, PickableShapeKit::EdTypeRoad);
    int marks = 0;
    for (int i = 0; i < again->getNumChildren(); ++i)
        marks += again->getChild(i)->isOfType(SoInfo::getClassTypeId()) ? 1 : 0;
    EXPECT_EQ(marks, 1);
    // Again the mark, three shapes and the light, so saving and wrapping a scene repeatedly
    // doesn't make it grow.
    EXPECT_EQ(again->getNumChildren(), 5);
    again->unref();
    result->unref();
    scene->unref();
}

}  // namespace
