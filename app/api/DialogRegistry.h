#pragma once
// How the dialogs of the subsystems reach the shell's commands. Each dialog a command (or a
// dialog of another folder) opens is a small interface of one function, declared in the header
// of the folder that brings it (app/api/dialogs/); the folder's layer implements the interfaces
// of the dialogs it has. The view keeps one registry of layers: a command asks it for the
// interface of its dialog (find), and while no layer has it the command is disabled (has) and
// acts as Cancel should it run (ask). The topmost layer that has a dialog answers it; a layer
// without it is passed by, so a layer never hides the dialogs of the layers beneath.
//
// The layers of the program are listed once at start-up (addProgramDialogLayer, called from
// app/main.cpp through each folder's install function) and made for every view over the shell's
// services (ShellServices). A layer owns its modeless windows: caseClosing closes them (or binds
// them to the new case) before the case they show is replaced or closed.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class ShellServices;

class DialogLayer {
public:
    virtual ~DialogLayer() = default;
    // The case is about to be replaced (File > New, Open, a recovery) or closed: every modeless
    // window of the layer closes, or looks up what it shows again, before the case's objects go.
    virtual void caseClosing() {}
    // The view leaves the mode the layer's tool windows belong to (the signal editor and its
    // light panel belong to Environment mode): they close.
    virtual void hideModeToolWindows() {}
};

class DialogRegistry {
public:
    DialogRegistry();
    ~DialogRegistry();
    DialogRegistry(const DialogRegistry&) = delete;
    DialogRegistry& operator=(const DialogRegistry&) = delete;

    // Puts the layer above the present ones (null: nothing is added). Returns the layer.
    DialogLayer* add(std::unique_ptr<DialogLayer> layer);
    // Removes and destroys every layer (top first, so a layer goes before those it may use).
    void clear();
    size_t size() const { return layers_.size(); }

    // The topmost layer's dialog of the interface; null when no layer has it.
    template <class Dialog>
    Dialog* find() const
    {
        for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
            if (auto* dialog = dynamic_cast<Dialog*>(it->get()))
                return dialog;
        return nullptr;
    }
    // The dialog of the first layer below `above` that has it (a layer that answers a dialog in
    // part hands the rest down); null when none does.
    template <class Dialog>
    Dialog* beneath(const DialogLayer* above) const
    {
        bool below = false;
        for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
            if (it->get() == above) {
                below = true;
                continue;
            }
            if (below)
                if (auto* dialog = dynamic_cast<Dialog*>(it->get()))
                    return dialog;
        }
        return nullptr;
    }
    template <class Dialog>
    bool has() const
    {
        return find<Dialog>() != nullptr;
    }
    // Opens the dialog through its interface; without a layer that has it, the answer is what
    // Cancel gives: false, 0, null.
    template <class Dialog, class Result, class... Parameters, class... Arguments>
    Result ask(Result (Dialog::*open)(Parameters...), Arguments&&... arguments) const
    {
        Dialog* dialog = find<Dialog>();
        if constexpr (std::is_void_v<Result>) {
            if (dialog)
                (dialog->*open)(std::forward<Arguments>(arguments)...);
        } else {
            if (!dialog)
                return Result();
            return (dialog->*open)(std::forward<Arguments>(arguments)...);
        }
    }

    // Tells every layer that the case goes (top first).
    void caseClosing();
    // Tells every layer that the view leaves the mode of its tool windows.
    void hideModeToolWindows();

private:
    std::vector<std::unique_ptr<DialogLayer>> layers_;
};

// Makes a folder's layer for a view, over the shell's services (which outlive the layer). A
// maker may answer null (the folder has nothing to offer this view): nothing is added.
using DialogLayerMaker = std::function<std::unique_ptr<DialogLayer>(ShellServices& shell)>;

// Adds a layer for every view made afterwards, above those added before; a name already used
// replaces that layer's maker in its place.
void addProgramDialogLayer(const std::string& name, DialogLayerMaker maker);
void removeProgramDialogLayer(const std::string& name);
// Adds the program's layers, in the order they were listed, to the registry.
void addProgramDialogLayers(DialogRegistry& registry, ShellServices& shell);
