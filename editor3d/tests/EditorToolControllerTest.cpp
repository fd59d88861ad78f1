// The tool controller: its kind and tool tables, the dialog of the edited object and the
// position readout.
#include "editor3d/tests/EditorTestSupport.h"

#include "kits/scene/PickableConeKit.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableCylinderKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/PickableSphereKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/PickableTextKit.h"

#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTransform.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using editor3d::DialogKind;
using editor3d::InsertCommand;
using editor3d::Tool;
using editor3d::ViewerSlot;
using editortest::EditorFixture;

// Puts the shape into a shape kit and makes that the object of the pickable kit. The same kit is
// returned, still without a reference, so the caller has to take one.
PickableShapeKit* withShape(PickableShapeKit* kit, SoNode* shape)
{
    auto* object = new SoShapeKit;
    object->setPart("shape", shape);
    kit->setObject(object);
    return kit;
}

TEST(ToolTables, KindOfEveryKitAndToolOfEveryShape)
{
    initKitClasses();
    auto* light = new PickableLightKit;
    auto* lightKit = new SoLightKit;
    // The light kit carries a real light node, and the kind is expected to be Light although no
    // shape is set.
    lightKit->setPart("light", new SoDirectionalLight);
    light->setLightKit(lightKit);
    auto* signal = new PickableSignalKit;
    // The flag is set by hand on a kit that gets no shape or signal record here, and the table
    // expects Signal for it.
    signal->bSignalKit = 1;
    auto* group = new PickableShapeKit;
    // Passing TRUE makes getPart create a part that is not there yet. The kit ends up with an
    // object that has a child list and no shape, which is what the table expects to be a Group.
    static_cast<SoBaseKit*>(group->getPart("poObject", TRUE))->getPart("childList", TRUE);
    // The two words differ only for the box, which is "Box" on selection and "Cube" on a change. A
    // group has an empty word for both.
    const struct {
        PickableShapeKit* kit;
        DialogKind kind;
        const char* onSelection;
        const char* onChange;
    } cases[] = {
        {withShape(new PickableCubeKit, new SoCube), DialogKind::Box, "Box", "Cube"},
        {withShape(new PickableConeKit, new SoCone), DialogKind::Cone, "Cone", "Cone"},
        {withShape(new PickableCylinderKit, new SoCylinder), DialogKind::Cylinder, "Cylinder", "Cylinder"},
        {withShape(new PickableSphereKit, new SoSphere), DialogKind::Sphere, "Sphere", "Sphere"},
        {withShape(new PickableTextKit, new SoText3), DialogKind::Text, "Text", "Text"},
        {new PickableSurfaceKit, DialogKind::Surface, "Surface", "Surface"},
        {light, DialogKind::Light, "Light", "Light"},
        {signal, DialogKind::Signal, "Signal", "Signal"},
        {group, DialogKind::Group, "", ""},
    };
    for (const auto& c : cases) {
        // The kits come with a count of zero. Holding a reference keeps a kit from being deleted
        // by a temporary reference taken and dropped inside the call, and the unref below then
        // frees it.
        c.kit->ref();
        EXPECT_EQ(editor3d::dialogKindOfKit(c.kit), c.kind) << c.onSelection;
        EXPECT_STREQ(editor3d::typeWordOnSelection(c.kind), c.onSelection);
        EXPECT_STREQ(editor3d::typeWordOnChange(c.kind), c.onChange);
        c.kit->unref();
    }
    EXPECT_EQ(editor3d::dialogKindOfKit(nullptr), DialogKind::None);

    // Pairs each shape with its tool and with the dialog that this tool refreshes. The last row
    // has no shape: it gives the Surface tool, which refreshes no dialog.
    const struct {
        SoNode* shape;
        Tool tool;
        DialogKind refreshed;
    } tools[] = {{new SoCone, Tool::Cone, DialogKind::Cone},       {new SoCylinder, Tool::Cylinder, DialogKind::Cylinder},
                 {new SoCube, Tool::Box, DialogKind::Box},         {new SoSphere, Tool::Sphere, DialogKind::Sphere},
                 {new SoText3, Tool::Text, DialogKind::Text},      {nullptr, Tool::Surface, DialogKind::None}};
    for (const auto& t : tools) {
        if (t.shape)
            t.shape->ref();
        EXPECT_EQ(editor3d::toolOfShape(t.shape), t.tool);
        EXPECT_EQ(editor3d::refreshedDialogOf(t.tool), t.refreshed);
        if (t.shape)
            t.shape->unref();
    }
    for (Tool none : {Tool::Surface, Tool::Group, Tool::Signal, Tool::None})
        EXPECT_EQ(editor3d::refreshedDialogOf(none), DialogKind::None);
    // No row above leads to the Light tool, so its dialog is checked by itself.
    EXPECT_EQ(editor3d::refreshedDialogOf(Tool::Light), DialogKind::Light);
}

// refreshBound tells whether the last setTool left a refresh bound, so the test reads it after
// each call.
TEST(ToolTables, SetToolOutsideOneToEightBindsNothing)
{
    initKitClasses();
    editor3d::EditorToolController controller;
    EXPECT_EQ(controller.tool(), Tool::Surface) << "the constructor sets tool 0";
    // The comma expression sets the tool first and then yields refreshBound, so each number is
    // tested right after it is set.
    for (int tool : {1, 2, 3, 4, 5, 7})
        EXPECT_TRUE((controller.setTool(tool), controller.refreshBound())) << tool;
    // The numbers 6 and 8 lie within one to eight and still bind nothing. The first pass follows
    // tool 7, which was bound, so it also shows that an unbound tool drops the earlier binding.
    for (int tool : {0, 6, 8, 9, -3, 42}) {
        controller.setTool(tool);
        EXPECT_FALSE(controller.refreshBound()) << tool;
    }
}

TEST(PositionReadout, DisplayUnitsWithTwoDecimals)
{
    // Has to live through the test, since the readout takes its display units from the loaded
    // language and system files. With 12 inches to the foot, 1200 gives 100.00, -240 gives -20.00
    // and 6 gives 0.50.
    testsupport::ShippedLanguage language;
    // Program inches shown in feet.
    EXPECT_EQ(editor3d::positionReadout(SbVec3f(1200, -240, 6)), "100.00, -20.00, 0.50");
    EXPECT_EQ(editor3d::positionReadout(SbVec3f(0, 0, 0)), "0.00, 0.00, 0.00");
    // A coordinate just below zero rounds to zero and is shown without its sign.
    EXPECT_EQ(editor3d::positionReadout(SbVec3f(-0.01f, -0.0f, -0.07f)), "0.00, 0.00, -0.01");
}

class ToolController : public EditorFixture {};

// Follows one box through placing, letting go and selecting again, and checks that a single dialog
// serves all of it.
TEST_F(ToolController, TheFirstSelectionOfACubeMakesTheBoxDialogLaterOnesReuseIt)
{
    editor->startTool(DialogKind::Box, InsertCommand::Box);
    viewers.press(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(0, 0, 0)));
    viewers.release(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(0, 0, 0)));
    // Placed, the box is selected; a click beside it lets it go, a click on it selects it again.
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(-4800, 3600, 0)));
    // The rest depends on this: if the click beside the box had not let it go, the next click
    // would not be a new selection.
    ASSERT_EQ(editor->currentObject(), nullptr);
    // Drops the lines from the tool's start and the placing, so what follows in the log comes from
    // the new selection alone.
    host.log.clear();
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(0, 0, 0)));
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "made 0"), 0) << "made once, when the tool started";
    // The cast holds because FakeHost makes no other type of dialog.
    editortest::FakeObjectDialog* box = static_cast<editortest::FakeObjectDialog*>(
        editor->toolController().dialog(DialogKind::Box));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->shown);
    EXPECT_EQ(editor->toolController().shownDialog(), box);
    std::string said;
    for (const std::string& line : host.log)
        said += line + "; ";
    EXPECT_NE(std::find(host.log.begin(), host.log.end(), "refresh 0"), host.log.end()) << "the box's values shown: " << said;

    // Deselecting hides it; the next selection shows the same one again.
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(-4800, 3600, 0)));
    EXPECT_FALSE(box->shown);
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(0, 0, 0)));
    EXPECT_TRUE(box->shown);
    // Counts over the whole test, so neither of the two later selections made a second dialog.
    EXPECT_EQ(host.dialogs.size(), 1u);
}

TEST_F(ToolController, ADragUpdatesTheDialogAndTheStatusText)
{
    editor->startTool(DialogKind::Box, InsertCommand::Box);
    const SbVec3f start(0, 0, 0);
    // The button stays down from here through the moves below, so they drag the new box instead of
    // just passing over the view.
    viewers.press(ViewerSlot::Front, pixelOf(ViewerSlot::Front, start));
    auto* box = static_cast<editortest::FakeObjectDialog*>(editor->toolController().dialog(DialogKind::Box));
    ASSERT_NE(box, nullptr);
    // Texts from the start and the press are dropped, so the count after the loop belongs to the
    // moves.
    host.statusTexts.clear();
    for (float x : {1200.0f, 2400.0f, 3600.0f}) {
        viewers.move(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(x, 0, 0)));
        // The dialog holds program inches. Each move goes to a whole pixel, so the position may be
        // off by up to 60 inches, the same 5 feet allowed for the status text below.
        EXPECT_NEAR(box->position[0], x, 60) << "the dialog follows";
    }
    // Three moves must give at least one text each; more are allowed.
    EXPECT_GE(host.statusTexts.size(), 3u);
    const std::string last = host.statusTexts.back();
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(last.c_str(), "%f, %f, %f", &x, &y, &z), 3) << last;
    // The last move went to 3600 inches, and 3600 / 12 is 300 feet.
    EXPECT_NEAR(x, 300.0f, 5.0f) << "in feet";
    viewers.release(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(3600, 0, 0)));
}

// The kit is turned directly and the test never calls the dialog itself, so the angles can only
// arrive through the editor's watch on the object.
TEST_F(ToolController, TurningTheTransformGivesTheDialogYawPitchRoll)
{
    editor->insert(InsertCommand::Box);
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(0, 0, 0)));
    PickableShapeKit* kit = editor->currentObject();
    ASSERT_NE(kit, nullptr);
    viewers.click(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(0, 0, 0)));
    auto* box = static_cast<editortest::FakeObjectDialog*>(editor->toolController().dialog(DialogKind::Box));
    ASSERT_NE(box, nullptr);
    // Roll 0.3, pitch 0.2, yaw 0.1.
    kit->setOrientation(0.3f, 0.2f, 0.1f);
    // setOrientation takes roll, pitch, yaw and the dialog is given yaw, pitch, roll, so its first
    // angle is the third argument. Three different values make a swapped pair show up.
    EXPECT_NEAR(box->angles[0], 0.1f, 1e-4f) << "yaw";
    EXPECT_NEAR(box->angles[1], 0.2f, 1e-4f) << "pitch";
    EXPECT_NEAR(box->angles[2], 0.3f, 1e-4f) << "roll";
}

TEST_F(ToolController, WithoutADialogForTheKindTheObjectIsStillEdited)
{
    // Must be set before the tool starts, because the dialog is asked for at that point.
    host.makesDialogs = false;
    editor->startTool(DialogKind::Cone, InsertCommand::Cone);
    viewers.press(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(1200, 0, 0)));
    viewers.move(ViewerSlot::Front, pixelOf(ViewerSlot::Front, SbVec3f(2400, 0, 0)));
    EXPECT_EQ(editor->toolController().dialog(DialogKind::Cone), nullptr);
    EXPECT_FALSE(host.statusTexts.empty());
    // The controller keeps the kind although it has no dialog, and the status text above was still
    // written. Code that uses dialog() therefore has to expect null while an object is being
    // edited.
    EXPECT_EQ(editor->toolController().kind(), DialogKind::Cone);
}

TEST_F(ToolController, ASignalHeadWithoutARecordGetsOneWhenItsDialogIsMade)
{
    TrafficSignalTable table;
    // The host's table is null unless a test sets it, so it is put in place before the signal is
    // inserted.
    host.table = &table;
    editor->insert(InsertCommand::Signal, nullptr);
    PickableShapeKit* head = editor->currentObject();
    ASSERT_NE(head, nullptr);
    editor->selectCurrentObject();
    // The table began empty, so the one record was added for this head. The next check makes sure
    // that the id stored in the head leads to a record.
    ASSERT_EQ(table.count(), 1) << "one new signal for the head";
    EXPECT_NE(table.findById(head->getSignalId()), nullptr);
    auto* dialog = static_cast<editortest::FakeObjectDialog*>(editor->toolController().dialog(DialogKind::Signal));
    ASSERT_NE(dialog, nullptr);
    // The dialog learns its object through setObject, so the controller has to hand it the head
    // itself and not just the placement.
    EXPECT_EQ(dialog->object, head);
    EXPECT_FALSE(host.firstPanel) << "the signal shows the second side panel";
}

}  // namespace
