#pragma once
// The 3-D Edit menu and the editor toolbar: the 3-D object editor opened in environment mode in
// place of the view's viewer, its manipulators, material, texture, attribute and viewer
// dialogs, and the shape tools. The editor itself is a component of its own subsystem, made
// through the view's dialog factory; the view keeps at most one.
#include <cstdint>
#include <memory>

class CVELDRAView;
class SoSeparator;
struct TrafficSignal;

// What the view's commands need of the 3-D object editor.
class EditorSession {
public:
    virtual ~EditorSession() = default;
    // Shows the four viewers over the scene with the background colour: the editor's edited
    // scene and the environment's shapes loaded as editable objects, no tool, no selection, the
    // attributes panel shown (its object controls disabled) and the signal light panel hidden.
    virtual void open(SoSeparator* environmentScene, const float background[3]) = 0;
    virtual bool hasSelection() const = 0;
    virtual bool selectionIsGroupOrLight() const = 0;
    virtual bool clipboardHasObject() const = 0;
    // 0 none, 1 Trackball, 2 HandleBox, 3 Jack, 4 Centerball, 5 TransformBox, 6 TabBox.
    virtual void setManipulatorMode(int mode) = 0;
    // Ends the current tool: a surface being drawn loses its vertex handles and leaves creation
    // mode; the edit mode becomes select.
    virtual void endTool() = 0;
    // Starts a shape tool: its dialog made and shown in place of the previous tool's, kept in
    // the tool controller's slot for the kind, the editor's creation mode and type text set, the
    // dialog filled from the current object (all but Surface). signal: the new signal for the
    // Signal tool, else null.
    virtual void startShapeTool(int kind, int editMode, const char* typeText, TrafficSignal* signal) = 0;
    // Selects the current object in the perspective viewer.
    virtual void selectCurrentObject() = 0;
    virtual void openMaterialEditor() = 0;
    virtual void openTextureEditor() = 0;
    virtual void showObjectAttributes() = 0;
    // Shows the attributes panel (true) or the signal light panel in the other's place.
    virtual void swapPanels(bool attributes) = 0;
    virtual void releaseCurrentObject() = 0;
    // The environment scene the editing built (a new reference for the caller).
    virtual SoSeparator* buildEditedScene() = 0;
    // Hides the viewers, tool dialogs, editors and panels.
    virtual void hideWindows() = 0;
};

// A shape tool of the editor toolbar.
struct ShapeTool {
    int command;
    int kind;          // the tool controller's slot: 0 box .. 8 signal
    int editMode;      // the editor's creation mode
    const char* typeText;
    bool refreshScene;   // the environment's lights go back into its scene root first
    bool selectsCurrent; // the current object is selected afterwards
};
const ShapeTool* shapeToolOf(int command);
// The manipulator mode of a manipulator command; -1 for another command.
int manipulatorOf(int command);

class EditorCommands {
public:
    explicit EditorCommands(CVELDRAView& view);
    ~EditorCommands();
    void registerCommands();

    bool editorOpen() const { return editor_ != nullptr; }
    EditorSession* editor() const { return editor_.get(); }

    void OnLaunch3DEditor();
    void OnClose3DEditor();
    void On3DEditViewer();
    void OnEditShape();
    void startShapeTool(const ShapeTool& tool);
    void swapEditorPanels(bool attributes);
    // Until there is a 3-D editor: a new signal of the environment, its head in the scene, and
    // the signal editor on it.
    void insertSignalWithoutEditor();

private:
    CVELDRAView& view_;
    std::unique_ptr<EditorSession> editor_;
};
