#pragma once
// The 3-D object editor's core: the scene its four viewers show and everything done to it. One
// selection root per viewer (Top, Front, Right, perspective), each holding the same object nodes
// after five fixed children (the axis matrix, the root's keyboard callback, a grid, the axis, a
// second grid), so that every object shows in every viewer; the selection and pick callbacks that
// select whole pickable kits in all four roots at once; the current object and the edit mode;
// object creation and placing with the mouse; the keys of the viewers; the manipulators; and
// the scene going in (loadSceneObjects) and out (buildEditedScene).
//
// No windows here: the viewers are EditorViewers (editor3d/viewers/FourView gives them), the
// program is the EditorHost, the attributes panel an EditorAttributes. The kits reach the
// editor through ObjectEditor and its views (kits/scene/EditorServices.h). At most one Editor
// exists at a time (Editor::current()).
#include "editor3d/EditModes.h"
#include "editor3d/EditorGeometry.h"
#include "editor3d/EditorHost.h"
#include "editor3d/EditorToolController.h"
#include "editor3d/HeldNode.h"
#include "kits/scene/EditorServices.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SbLinear.h>

#include <array>
#include <memory>
#include <string>

class PickableShapeKit;
class SoEventCallback;
class SoGroup;
class SoHandleEventAction;
class SoKeyboardEvent;
class SoMatrixTransform;
class SoNode;
class SoPath;
class SoPickedPoint;
class SoSelection;
class SoSeparator;
class SoText2;
class SoTexture2;
class SoTexture2Transform;
class SoTransform;
struct TrafficSignal;

namespace editor3d {

class TextureEditorTarget;

class Editor : public ObjectEditor {
public:
    // Index of the first object child of every root.
    static constexpr int kFirstObjectChild = 5;
    // The grid files of the three plane roots; the perspective root shows the Top (ground) grid.
    static const char* gridFileOf(ViewerSlot slot);

    Editor(EditorViewers& viewers, EditorHost& host, EditorAttributes& attributes);
    ~Editor() override;
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The editor that exists, or null.
    static Editor* current();

    // ---- The scene
    SoSelection* root(ViewerSlot slot) const { return roots_[slotIndex(slot)]; }
    // The root in which the last pick happened (null before the first).
    SoSelection* currentSelectionRoot() const { return currentRoot_; }
    EditorView* view(ViewerSlot slot) const;
    // The slot of a view of this editor (false for another view).
    bool slotOf(const EditorView* view, ViewerSlot& slot) const;
    // The overlay scene of the perspective viewer (null when "overlay.iv" could not be read) and
    // its text node.
    SoSeparator* overlayScene() const { return overlay_; }
    SoText2* overlayText() const { return overlayText_; }
    // The overlay's axis triad turned as the perspective camera looks.
    void turnOverlay(const SbRotation& cameraOrientation);
    // Puts an object separator into the four roots (a light's kit itself at the first object
    // place), or takes it out of every root holding it.
    void addToAllRoots(SoSeparator* separator);
    void removeFromAllRoots(SoSeparator* separator);
    // A scene file of the system folder, referenced; null after "Cannot open file" or "Problem
    // reading file" on the standard error stream. Read errors go to the main view's error
    // console, except the missing texture files.
    static SoSeparator* readSystemFile(const std::string& name);
    // The grid size taken from "gridSize" when the editor was made.
    float gridSize() const { return gridSize_; }
    // The box around the editor's objects in the viewers' space (the grids and the axis left
    // out); empty when there are none.
    SbBox3f objectsBox() const;

    // ---- ObjectEditor
    PickableShapeKit* currentObject() const override { return currentObject_.get(); }
    EditorView* viewFromPath(const SoPath* path) const override;
    bool screenToWorld(EditorView* view, int x, int y, SbVec3f& world, const SbVec3f& reference) const override;
    bool planePointUnderMouse(EditorView* view, int x, int y, SbVec3f& world) const override;
    EditorView* viewWithButtonHeld() const override { return heldView_; }
    void setEditMode(int mode) override;
    bool projectToScreen(EditorView* view, const SbVec3f& world, SbVec2s& pixel) const override;
    // planePointUnderMouse with the pixel replaced by the projected point's when accepted.
    bool planePointUnderMouse(EditorView* view, SbVec2s& pixel, SbVec3f& world) const;
    // The point in world coordinates of a node's local point along the first path from root.
    bool getWorldPoint(EditorView* view, SoNode* root, SoNode* node, const SbVec3f& local, SbVec3f& world) const;

    // ---- Modes, creation and editing
    int editMode() const { return editMode_; }
    int manipulatorMode() const { return manipulatorMode_; }
    bool pendingObjectPlaced() const { return pendingPlaced_; }
    SoSeparator* pendingSeparator() const { return pendingSeparator_; }
    SoSeparator* currentSeparator() const { return currentSeparator_; }
    SoNode* createdTransform() const { return createdTransform_; }
    // The editor toolbar's insert commands. A new signal head is built from `signal` and carries
    // its id (null: the kit's own default signal).
    void insert(InsertCommand command, const TrafficSignal* signal = nullptr);
    // A toolbar tool as the view starts it: the kind's dialog made on first use and shown in
    // place of the previous one, the object inserted, and (all but the surface's) the dialog
    // filled from the new object and the object put where the dialog says.
    void startTool(DialogKind kind, InsertCommand command, const TrafficSignal* signal = nullptr);
    // After a dialog's Apply: the perspective root becomes current and the mode Select.
    void endCreateMode();
    // The pending object into the roots when it is not there: 0 without one, else 1.
    int addPendingObject();
    void finishMode(int mode);
    int setManipulatorMode(int mode);
    // Edit > Delete, and the D key.
    void deleteSelection();
    void deleteCurrentObject();
    void closeSurfaceFace();
    void resetSurfaceEdit();
    void setCurrentSurfaceType(int type);
    // The current object selected in the perspective root.
    void selectCurrentObject();
    void deselectAll();
    // The number of paths selected in the current root (0 without one).
    int selectionCount() const;

    // ---- Events
    // A raw event of a viewer's window (any kind): the overlay list, the plane cameras' near
    // distance, the current object's render area, and the last dialog hidden without an object.
    void viewerEvent(ViewerSlot slot);
    // The mouse moved in a viewer (reported once a kit asked for mouse moves).
    void mouseMoved(ViewerSlot slot);
    bool watchesMouseMoves() const { return watchMouseMoves_; }

    // ---- Scenes in and out
    // A new separator (referenced once) holding every object of the perspective root, with the
    // version mark; creation or face drawing under way ends first.
    SoSeparator* buildEditedScene();
    // Inserts the version mark "QEL VERSION 1.0 FILE" at the head unless the scene has one.
    static void addVersionInfo(SoGroup* scene);
    // The objects of a scene into the editor, or out of it.
    void loadSceneObjects(SoGroup* scene);
    void removeSceneObjects(SoGroup* scene);
    // Every object lets go of the editor (its context, render area, callbacks): the editor goes.
    void releaseObjects();

    // ---- Object files, groups and the clipboard
    // A file as one object of the editor (an object file, a scene file): the separator added
    // (selected), or null with the reason in problem (nothing added). An object file saved with
    // Save starts at the origin; a built scene's first object keeps its placement.
    SoSeparator* readObjectFile(const std::string& path, bool asSignal, int signalId, std::string& problem);
    // The current object's separator written to an object file; false (nothing written) without
    // a current object or when the file cannot be written.
    bool writeCurrentObject(const std::string& path);
    // The selected objects made one group (selected), and the selected groups taken apart again,
    // each member a kit of its own at its world place.
    void groupSelection();
    void ungroupSelection();
    // 3-D Edit > Material Color: the material editor attached to every selected object in turn;
    // a group stops it with "ErEditGroupMat". False when a group stopped it.
    bool editMaterialOfSelection(MaterialEditorView* materialEditor);
    // 3-D Edit > Material Texture: the texture editor learns the largest extent of the selected
    // objects (1 without any), then takes every selected object in turn.
    void editTextureOfSelection(TextureEditorTarget& textureEditor);
    // The largest width, height or depth of the selected objects' bounding boxes (1 when there is
    // no selection or it is 0).
    float selectionExtent() const;
    // The texture template every new object copies: texture, transform and coordinate function.
    SoTexture2* templateTexture() const { return templateTexture_; }
    SoTexture2Transform* templateTransform() const { return templateTransform_; }
    SoNode* templateFunction() const { return templateFunction_; }
    void setTemplateFunction(SoNode* function);
    // Copy and cut: the current object as the clipboard's scene text (empty without one); cut
    // then deletes the object and keeps a signal's record for the paste.
    std::string copyObject();
    std::string cutObject();
    // The objects of a clipboard text added, each 24 units off in x and y, a signal head with a
    // new signal of its own; the number of objects added (0 with the reason in problem).
    int pasteObjects(const std::string& text, std::string& problem);
    // The text a pasted signal's name starts with ("Copy of ").
    std::string copyPrefix = "Copy of ";

    EditorToolController& toolController() { return controller_; }
    EditorAttributes& attributes() const { return attributes_; }
    EditorHost& host() const { return host_; }
    EditorViewers& viewers() const { return viewers_; }
    const SbVec3f& referencePoint() const { return lastPointValue_; }
    SbVec3f lastPoint() const override { return lastPointValue_; }
    void setLastPoint(const SbVec3f& point) override { lastPointValue_ = point; }

    // The object being created (or edited in mode 7); null when none.
    PickableShapeKit* objectBeingCreated() const { return creating_.get(); }
    // Whether a kit is one of the editor's objects now: a light standing in the roots itself, any
    // other kit first in an object separator of the roots.
    bool holdsObject(const PickableShapeKit* kit) const;

private:
    class RootView;
    struct RootRecord {
        Editor* editor = nullptr;
        ViewerSlot slot = ViewerSlot::Top;
    };

    void buildRoots();
    void addSystemScenes();
    void setUpOverlay();
    PickableShapeKit* kitOfRootChild(SoNode* child) const;
    void giveContext(PickableShapeKit* kit);

    static SoPath* pickFilterCB(void* data, const SoPickedPoint* picked);
    static void selectionCB(void* data, SoPath* path);
    static void deselectionCB(void* data, SoPath* path);
    static void keyboardCB(void* data, SoEventCallback* node);
    static void mouseButtonCB(void* data, SoEventCallback* node);
    void selected(ViewerSlot slot, SoPath* path);
    void deselected(ViewerSlot slot, SoPath* path);
    void keyEvent(ViewerSlot slot, SoEventCallback* node);
    void mouseButton(ViewerSlot slot, SoEventCallback* node);

    SoSeparator* createObject(CreatedObject type, const TrafficSignal* signal);
    void startCreation(CreatedObject type, const TrafficSignal* signal = nullptr);
    void armCreateCallbacks();
    void disarmCreateCallbacks();
    void setPendingSeparator(SoSeparator* separator);
    void setCurrentSeparator(SoSeparator* separator);
    void setCreatedTransform(SoNode* transform);
    // The object a press placed, dragged until the release (referenced while kept).
    void setPlacing(PickableShapeKit* kit);
    void clearCurrent();
    bool isInRoots(SoSeparator* separator) const;
    void setCurrentRoot(SoSelection* root);

    EditorViewers& viewers_;
    EditorHost& host_;
    EditorAttributes& attributes_;
    EditorToolController controller_;

    std::array<SoSelection*, kViewerCount> roots_{};
    std::array<std::unique_ptr<RootView>, kViewerCount> views_;
    std::array<RootRecord, kViewerCount> records_;
    std::array<SoEventCallback*, kViewerCount> keyNodes_{};
    SoMatrixTransform* axisMatrix_ = nullptr;
    SoSelection* currentRoot_ = nullptr;

    // Held: what a mode change or a delete takes out of the roots is not freed under the editor.
    HeldNode<PickableShapeKit> currentObject_;
    SoSeparator* currentSeparator_ = nullptr;
    SoSeparator* pendingSeparator_ = nullptr;
    SoNode* createdTransform_ = nullptr;
    HeldNode<PickableShapeKit> creating_;
    PickableShapeKit* placing_ = nullptr;
    // The record a new signal head is built from while the Signal tool starts.
    const TrafficSignal* nextSignal_ = nullptr;
    SoSeparator* lightHolder_ = nullptr;

    int editMode_ = 0;
    int manipulatorMode_ = 0;
    int dragMode_ = 0;
    bool pendingPlaced_ = false;
    bool createCallbacksArmed_ = false;
    bool watchMouseMoves_ = false;
    EditorView* heldView_ = nullptr;
    SbVec3f lastPointValue_{0, 0, 0};
    float gridSize_ = 0;

    SoTexture2* templateTexture_ = nullptr;
    // The texture-coordinate function new objects copy (the default one, or the last the
    // texture editor set).
    SoNode* templateFunction_ = nullptr;
    SoTexture2Transform* templateTransform_ = nullptr;

    SoSeparator* overlay_ = nullptr;
    SoText2* overlayText_ = nullptr;

    // The record of the last signal cut (for its paste); null after a copy.
    std::unique_ptr<TrafficSignal> keptSignal_;
    // An object separator made the editor's object: context, roots, selection.
    void adoptObject(SoSeparator* separator, PickableShapeKit* kit);
    void ungroup(SoNode* holder, PickableShapeKit* group);
};

}  // namespace editor3d
