#pragma once
// The 3-D Edit menu and the editor toolbar: the 3-D object editor opened in environment mode in
// place of the view's viewer, its manipulators, material, texture, attribute and viewer
// dialogs, and the shape tools. The editor itself is a component of its own subsystem, made
// through the view's dialog registry; the view keeps at most one.
#include "app/api/EditorSession.h"

#include <cstdint>
#include <memory>

class CVELDRAView;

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
