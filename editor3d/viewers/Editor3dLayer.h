#pragma once
// The 3-D editor in the program: the layer that makes an editor session over the view's window
// when the view launches the editor. The only file of the folder that knows the shell.
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/Editor3dDialogs.h"

class ShellServices;

class Editor3dLayer : public DialogLayer, public EditorDialog, public EditorViewerOptionsDialog {
public:
    explicit Editor3dLayer(ShellServices& shell) : shell_(shell) {}

    std::unique_ptr<EditorSession> createEditor(QWidget* parent) override;
    bool editorViewerOptions(QWidget* parent) override;

private:
    ShellServices& shell_;
};

// Adds the layer to the program's dialogs (the program calls it once at start-up).
void installEditor3dDialogs();
void removeEditor3dDialogs();
