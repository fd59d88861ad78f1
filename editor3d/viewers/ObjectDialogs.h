#pragma once
// The modeless dialogs of the 3-D editor, one slot per object kind, and its attributes panel:
// where each comes from. The tool controller asks for a kind's dialog on first use; a kind whose
// dialog the program does not have yet gets none (the object is edited with the mouse alone).
// The dialogs of editor3d/dialogs/ join makeObjectDialog with one case each; the signal's is the
// environment's traffic signal editor, reached through the dialog registry.
#include "editor3d/EditorHost.h"
#include "editor3d/EditorToolController.h"
#include "editor3d/dialogs/ObjectAttributesDialog.h"

#include <memory>

#include <functional>

class QWidget;
struct SignalHeadRequest;

namespace editor3d {

class Editor;

// What a dialog of the editor is made with.
struct ObjectDialogContext {
    QWidget* parent = nullptr;  // the main view's window
    Editor* editor = nullptr;
    // The environment's signal editor (null: the program has none).
    std::function<bool(const SignalHeadRequest&)> signalHead;
    // What the attributes panel needs of the program.
    AttributesServices attributes;
};

std::unique_ptr<ObjectDialog> makeObjectDialog(DialogKind kind, const ObjectDialogContext& context);
// The object attributes panel beside the editor.
std::unique_ptr<EditorAttributes> makeAttributesPanel(const ObjectDialogContext& context);

}  // namespace editor3d
