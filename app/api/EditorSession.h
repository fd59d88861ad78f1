#pragma once
// What the view's commands need of the 3-D object editor (editor3d/ brings it through its
// EditorDialog; the view keeps at most one and shows it in place of its viewer).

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
    // Edit > Delete: the selected object goes (a signal head with its signal).
    virtual void deleteSelection() {}
    // Edit > Copy, Cut and Paste of the editor's objects through the clipboard.
    virtual void copy() {}
    virtual void cut() {}
    virtual void paste() {}
};
