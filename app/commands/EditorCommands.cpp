/*
 * Connects the 3D editor's menu commands to an editor session that exists only between launch and
 * close. Launching hides the main viewer and opens the environment's scene in the session; closing
 * marks the events dirty, hands the edited scene back to the environment and shows the viewer
 * again. In between, manipulator, material and shape commands go to the session, and without one
 * they do nothing. The exception is the signal tool, which can also add a traffic signal straight
 * to the environment.
 */
#include "app/commands/EditorCommands.h"

#include "app/AppHelpers.h"

#include "app/CMainFrame.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "app/api/dialogs/Editor3dDialogs.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "app/api/DialogRegistry.h"
#include "app/GlobalFieldAccess.h"
#include "app/commands/EventMarks.h"
#include "calc/CalcManager.h"
#include "foundation/Configuration.h"
#include "kits/scene/PickableSignalKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoSeparator.h>

namespace {

// One row for each shape command. startShapeTool treats kind 8 as a traffic signal, so that number
// must stay with the signal's row.
const ShapeTool kShapeTools[] = {
    {cmd::ShapeBox, 0, 6, "Box", true, true},           {cmd::ShapeCone, 1, 2, "Cone", true, true},
    {cmd::ShapeCylinder, 2, 5, "Cylinder", true, true}, {cmd::ShapeSurface, 3, 4, "Surface", true, false},
    {cmd::ShapeSphere, 4, 3, "Sphere", true, true},     {cmd::ShapeLight, 5, 9, "Light", false, true},
    {cmd::ShapeText, 6, 8, "Text", true, true},         {cmd::ShapeSignal, 8, 10, "Signal", true, true},
};

}  // namespace

// The pointer leads into a constant table, so callers may keep it; null means the command is no
// shape tool.
const ShapeTool* shapeToolOf(int command)
{
    for (const ShapeTool& tool : kShapeTools)
        if (tool.command == command)
            return &tool;
    return nullptr;
}

// The mode numbers don't follow the order in which registerCommands lists the commands: the jack
// is listed second there but is mode 3. Any other command gives -1.
int manipulatorOf(int command)
{
    switch (command) {
    case cmd::ManipulatorDirect: return 0;
    case cmd::ManipulatorTrackball: return 1;
    case cmd::ManipulatorHandleBox: return 2;
    case cmd::ManipulatorJack: return 3;
    case cmd::ManipulatorCenterball: return 4;
    case cmd::ManipulatorTransformBox: return 5;
    case cmd::ManipulatorTabBox: return 6;
    default: return -1;
    }
}

EditorCommands::EditorCommands(CVELDRAView& view) : view_(view) {}

EditorCommands::~EditorCommands() = default;

void EditorCommands::registerCommands()
{
    view_.registerCommand(cmd::EditorLaunch, [this] { OnLaunch3DEditor(); });
    view_.registerCommand(cmd::EditorClose, [this] { OnClose3DEditor(); });
    view_.registerCommand(cmd::EditorViewer, [this] { On3DEditViewer(); });
    view_.registerCommand(cmd::ShapeEdit, [this] { OnEditShape(); });
    for (int command : {cmd::ManipulatorDirect, cmd::ManipulatorJack, cmd::ManipulatorTrackball,
                        cmd::ManipulatorCenterball, cmd::ManipulatorHandleBox, cmd::ManipulatorTransformBox,
                        cmd::ManipulatorTabBox}) {
        const int mode = manipulatorOf(command);
        // The handler tests for the session each time it runs, because it is registered once while
        // sessions come and go.
        view_.registerCommand(command, [this, mode] {
            if (editor_)
                editor_->setManipulatorMode(mode);
        });
    }
    for (const ShapeTool& tool : kShapeTools) {
        // The handler captures this pointer by value; it points into the constant table and so
        // stays good after the loop ends.
        const ShapeTool* which = &tool;
        view_.registerCommand(tool.command, [this, which] { startShapeTool(*which); });
    }
    view_.registerCommand(cmd::EditorMaterialColor, [this] {
        if (!editor_)
            return;
        // Ends a shape tool still in progress before the material editor opens; the texture
        // command does the same.
        OnEditShape();
        editor_->openMaterialEditor();
    });
    view_.registerCommand(cmd::EditorMaterialTexture, [this] {
        if (!editor_)
            return;
        OnEditShape();
        editor_->openTextureEditor();
    });
    view_.registerCommand(cmd::EditorObjectAttributes, [this] {
        if (editor_)
            editor_->showObjectAttributes();
    });
}

void EditorCommands::OnLaunch3DEditor()
{
    EnvironmentModel* environment = environmentOf(view_.document());
    // Opens only in environment mode, with an environment present and no session running, so a
    // second launch can't replace a session and lose its edits.
    if (view_.mode() != Mode::Environment || editor_ || !environment)
        return;
    // The editor takes the grid's size and switch when it is made.
    const Configuration* settings = theConfiguration();
    // Uses the switch convention 0 for shown and -1 for hidden. Without settings the grid is
    // hidden and its size is 120.
    setGlobalInt("showGrid", settings && settings->gridOn == 1 ? 0 : -1);
    setGlobalFloat("gridSize", settings ? settings->gridSize : 120.0f);
    std::unique_ptr<EditorSession> editor = view_.dialogs().ask(&EditorDialog::createEditor, &view_);
    // When no editor is made, the document is not marked as modified and the viewer stays visible.
    if (!editor)
        return;
    // The document counts as modified from the moment the editor opens, whether or not something
    // is edited.
    if (view_.document())
        view_.document()->setModified(1);
    if (view_.viewer())
        view_.viewer()->getWidget()->hide();
    SoSeparator* scene = environment->sceneRootWithLights();
    editor_ = std::move(editor);
    const float* background = environment->info().sky.skyColor;
    editor_->open(scene, background);
}

// The order matters: the current object is released and the tool ended before the scene is built
// from the session, and the session is destroyed only after the environment has taken that scene.
void EditorCommands::OnClose3DEditor()
{
    if (editor_) {
        if (CalcManager* events = eventsOf(view_.document())) {
            // The events were set up with the terrain as it was before editing, so they are marked
            // dirty and given the environment's signals again.
            events->markEnvironMeshDirty();
            markAllEventsDirty(events, "DirtyEnvironmentTerrain");
            if (EnvironmentModel* environment = environmentOf(view_.document()))
                events->addAllEventSignals(environment->info().signals);
        }
        editor_->releaseCurrentObject();
        OnEditShape();
        if (EnvironmentModel* environment = environmentOf(view_.document())) {
            SoSeparator* edited = editor_->buildEditedScene();
            environment->setScene(edited, true);
            // The environment holds the scene now; the editor's reference is given up.
            if (edited)
                edited->unref();
        }
        editor_->hideWindows();
    }
    // From here on the code also runs when no session was open; it then just shows the viewer and
    // enters environment mode again.
    editor_.reset();
    if (view_.viewer())
        view_.viewer()->getWidget()->show();
    if (view_.mode() == Mode::Environment)
        view_.OnModeEnvironment();
}

void EditorCommands::On3DEditViewer()
{
    view_.dialogs().ask(&EditorViewerOptionsDialog::editorViewerOptions, view_.frame());
}

void EditorCommands::OnEditShape()
{
    if (editor_)
        editor_->endTool();
}

void EditorCommands::startShapeTool(const ShapeTool& tool)
{
    // With no session only the signal tool has an effect; the other shape commands are ignored.
    if (!editor_) {
        if (tool.kind == 8)
            insertSignalWithoutEditor();
        return;
    }
    OnEditShape();
    // A tool of the editor is its mode change: a due auto-save runs here, between the tools (no
    // object is being made), and holds what the editor made so far.
    if (view_.document() && view_.document()->autoSaveDue)
        view_.autoSave();
    EnvironmentModel* environment = environmentOf(view_.document());
    TrafficSignal* signal = nullptr;
    if (tool.kind == 8 && environment) {
        TrafficSignalTable& table = environment->info().signals;
        // addSignals answers an id, which is looked up to get the signal itself. For other kinds
        // the pointer stays null and is passed on that way.
        signal = table.findById(table.addSignals(1));
    }
    editor_->startShapeTool(tool.kind, tool.editMode, tool.typeText, signal);
    // Called for its effect on the scene; the root it returns isn't needed here.
    if (tool.refreshScene && environment)
        environment->sceneRootWithLights();
    if (tool.selectsCurrent)
        editor_->selectCurrentObject();
    if (tool.kind == 8)
        swapEditorPanels(false);
}

// Adds a signal without the editor: first a table entry, then its kit in the scene, then the
// dialog to edit it. Without a scene root it stops before the table is touched, so no entry is
// left without a kit.
void EditorCommands::insertSignalWithoutEditor()
{
    EnvironmentModel* environment = environmentOf(view_.document());
    if (!environment || !environment->sceneRoot())
        return;
    TrafficSignalTable& table = environment->info().signals;
    TrafficSignal* signal = table.findById(table.addSignals(1));
    if (!signal)
        return;
    // The new signal's head stands in the environment's scene at the origin until placed.
    auto* kit = new PickableSignalKit;
    kit->buildFromSignal(*signal);
    kit->setSignalId(signal->id);
    kit->bSignalKit = 1;
    kit->setSurfaceType(6);
    // The scene takes a reference to the kit, as Open Inventor nodes are reference counted, so it
    // is not deleted here.
    environment->sceneRoot()->addChild(kit);
    if (view_.document())
        view_.document()->setModified(1);
    // Asked last, when the signal is in both the table and the scene; the dialog gets only its id.
    view_.dialogs().ask(&SignalEditorDialog::signalEditor, view_.frame(), signal->id);
}

void EditorCommands::swapEditorPanels(bool attributes)
{
    if (editor_)
        editor_->swapPanels(attributes);
}
