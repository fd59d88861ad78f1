#pragma once
// What the editor core (Editor, EditorToolController) needs of what stands around it, as
// interfaces it owns: the four viewers (FourView gives them), the program (the editor session of
// editor3d/viewers gives it over the shell) and the object attributes panel. Every operation of
// the program's interface has a neutral default; tests give fakes.
#include "editor3d/EditorGeometry.h"
#include "editor3d/EditorToolController.h"
#include "kits/scene/EditorServices.h"

#include <Inventor/SbViewportRegion.h>

#include <memory>
#include <string>

class SoCamera;
class TrafficSignalTable;

namespace editor3d {

class Editor;

// The four viewers of the editor.
class EditorViewers {
public:
    virtual ~EditorViewers() = default;
    // The viewer's camera (null when it has none yet) and its viewport in device pixels.
    virtual SoCamera* camera(ViewerSlot slot) const = 0;
    virtual SbViewportRegion viewportRegion(ViewerSlot slot) const = 0;
    // The box highlights of the viewers' render actions shown or hidden.
    virtual void setBoxHighlightVisible(bool visible) = 0;
    // The four viewers draw again.
    virtual void render() = 0;
};

// What the editor needs of the program.
class EditorHost {
public:
    virtual ~EditorHost() = default;
    // The object dialog of a kind (0 box .. 8 signal), made on first use; null while the program
    // has none for the kind.
    virtual std::unique_ptr<ObjectDialog> makeObjectDialog(DialogKind /*kind*/) { return nullptr; }
    // The main window's status pane.
    virtual void setStatusText(const std::string& /*text*/) {}
    // The editor's side panel: the first (object attributes) or the second (signal lights).
    virtual void swapEditorPanels(bool /*first*/) {}
    // The environment's traffic-signal table; null without an environment.
    virtual TrafficSignalTable* signalTable() const { return nullptr; }
    // The material editor hidden and any texture editor closed (the selection went away).
    virtual void hideMaterialEditor() {}
    virtual void closeTextureEditor() {}
};

// The object attributes panel as the editor drives it (the kits see the ObjectAttributesView
// part of it).
class EditorAttributes : public ObjectAttributesView {
public:
    // The name field: the type word of the selected object ("Box", "Group" ...); empty clears it.
    virtual void setTypeWord(const std::string& word) = 0;
    virtual std::string typeWord() const = 0;
    // The number of selected objects (the Group button is enabled from two).
    virtual void setSelectionCount(int count) = 0;
    virtual void setGroupEnabled(bool on) = 0;
    virtual void setUngroupEnabled(bool on) = 0;
    // The overlay list is enabled while there is a current object.
    virtual void setOverlayListEnabled(bool on) = 0;
    // The overlay chosen for new objects (its name) and the surface type chosen for them.
    virtual std::string chosenOverlay() const = 0;
    virtual int chosenSurfaceType() const = 0;
    // The editor the panel's buttons work on (given once the editor exists).
    virtual void attachEditor(Editor* /*editor*/) {}
};

}  // namespace editor3d
