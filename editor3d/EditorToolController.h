#pragma once
// The tool controller ties the object being edited to the modeless object dialogs: it knows the
// kind of object (and so which dialog belongs to it), makes each dialog on first use through the
// editor's host, shows one dialog at a time, feeds it the object's position and angles, watches
// the object with sensors so that the dialog and the status bar's position readout follow every
// drag, and keeps the editor's reference point on the point last moved.
//
// The kits reach it through EditorToolControl (kits/scene/EditorServices.h); the Editor owns one;
// the object dialogs (made in editor3d/dialogs/ and in the environment's folder for signals) are
// ObjectDialogs.
#include "editor3d/HeldNode.h"
#include "kits/scene/EditorServices.h"

#include <Inventor/SbLinear.h>

#include <array>
#include <memory>
#include <string>

class PickableShapeKit;
class PickableSurfaceKit;
class SoField;
class SoFieldSensor;
class SoNode;
class SoNodeSensor;
class SoSensor;
class SoTransform;

namespace editor3d {

class Editor;

// Which object dialog belongs to the edited object.
enum class DialogKind { Box = 0, Cone = 1, Cylinder = 2, Surface = 3, Sphere = 4, Light = 5, Text = 6, Group = 7,
                        Signal = 8, None = 9 };
constexpr int kDialogKindCount = 9;
// Which refresh of a dialog is bound (objectToDialog).
enum class Tool { Surface = 0, Cone = 1, Cylinder = 2, Box = 3, Sphere = 4, Light = 5, Group = 6, Text = 7,
                  Signal = 8, None = 9 };

// The dialog a tool refreshes with objectToDialog; None for tools that refresh nothing (surface,
// group, signal, none).
DialogKind refreshedDialogOf(Tool tool);
// The kind of a kit's dialog: the surface, light, signal and group kits first, then by the class of
// the kit's shape; None for anything else.
DialogKind dialogKindOfKit(PickableShapeKit* kit);
// The tool of a kit's shape (cone, cylinder, cube, sphere, 3-D text); Surface when it has none.
Tool toolOfShape(const SoNode* shape);
// The attributes panel's word for a kind, on selection ("Box") and on a change of the object
// ("Cube"); empty for group and none.
const char* typeWordOnSelection(DialogKind kind);
const char* typeWordOnChange(DialogKind kind);
// The status bar's readout: the program position converted to display units with the entry and
// written "%.2f, %.2f, %.2f".
std::string positionReadout(const SbVec3f& position);

// One modeless object dialog as the controller drives it. Positions in program axes and
// internal units; angles in radians.
class ObjectDialog {
public:
    virtual ~ObjectDialog() = default;
    virtual void setTranslation(float x, float y, float z) = 0;
    virtual void setRotation(float yaw, float pitch, float roll) = 0;
    virtual void getPlacement(float& x, float& y, float& z, float& a, float& b, float& c) = 0;
    // Shows the object's own values (sizes, text, light) in the fields.
    virtual void objectToDialog() {}
    // Puts the object where the fields say (the insert commands run it after objectToDialog).
    virtual void applyPlacement() {}
    virtual void showDialog() = 0;
    virtual void hideDialog() = 0;
    virtual bool isDialogShown() const = 0;
    // The object the dialog edits (the signal dialog binds its signal record by the kit's id).
    virtual void setObject(PickableShapeKit* /*kit*/) {}
    // The surface dialog: the vertex a point manipulator moves, whether positions are shown in
    // the global frame, its End and Add buttons, the reset of its pick mode.
    virtual void setEditedVertex(int /*index*/) {}
    virtual bool globalFrame() const { return false; }
    virtual void enableEnd(bool /*on*/) {}
    virtual void enableAdd(bool /*on*/) {}
    virtual void resetPickMode() {}
};

class EditorToolController : public EditorToolControl {
public:
    EditorToolController();
    ~EditorToolController() override;
    EditorToolController(const EditorToolController&) = delete;
    EditorToolController& operator=(const EditorToolController&) = delete;

    void setEditor(Editor* editor) { editor_ = editor; }
    Editor* editor() const { return editor_; }
    // Detaches and deletes the sensors (the editor is going).
    void cleanup();

    DialogKind kind() const { return kind_; }
    void setKind(DialogKind kind) { kind_ = kind; }
    Tool tool() const { return tool_; }
    // Binds the refresh of tools 1 to 8; any other value binds none. Returns the tool.
    Tool setTool(int tool);
    bool refreshBound() const { return refreshedDialogOf(tool_) != DialogKind::None; }
    void setDialogKindFromObject(PickableShapeKit* kit);

    // EditorToolControl
    void setCurrentObject(SoNode* transform, PickableShapeKit* kit) override;
    void clearCurrentObject() override;
    int surfacePointCommand(int mode) override;
    void showPosition(const SbVec3f& position) override;
    void showPickPosition(const SbVec3f& picked, const SbVec3f& objectPoint) override;
    void attachPointSensor(SoMFVec3f* points, int index) override;
    void updateSurfaceDialog() override;

    void attachTransform(SoNode* transform);
    void detachSensors();
    // The angles of the current kind's dialog, in this order.
    void setRotation(float yaw, float pitch, float roll);
    void getPlacement(float& x, float& y, float& z, float& a, float& b, float& c);
    // Runs the bound refresh.
    void objectToDialog();

    // Shows the dialog of the current kind for the current kit (on selection, or on a change of
    // the object), hiding the one shown before.
    void presentOnSelection();
    void presentOnChange();

    // The dialogs, made on first use; null before.
    ObjectDialog* dialog(DialogKind kind) const;
    // Makes the dialog of the kind when it does not exist yet (null while the program has none for
    // it) and stores it.
    ObjectDialog* ensureDialog(DialogKind kind);
    // Puts a dialog in the kind's slot (the view's insert commands make theirs).
    void setDialog(DialogKind kind, std::unique_ptr<ObjectDialog> dialog);
    ObjectDialog* shownDialog() const { return shown_; }
    // Shows the dialog as the one shown (hiding the one shown before).
    void showAsShown(ObjectDialog* dialog);
    void hideAllDialogs();

    // The kit edited (held: a kit that left the scene is not freed under the dialogs).
    PickableShapeKit* currentKit() const { return currentKit_.get(); }
    // The surface edited, looked up in the editor's scene at each call: null once it left it (a
    // surface dropped without a face, deleted, grouped).
    PickableSurfaceKit* currentSurfaceKit() const;
    void clearCurrentSurfaceKit();
    // Forgets a kit that leaves the editor.
    void forgetKit(PickableShapeKit* kit);
    SoNode* editedTransform() const { return editedTransform_.get(); }
    SoNode* watchedNode() const { return watchedNode_.get(); }
    int editedVertex() const { return editedVertex_; }

private:
    static void objectChangeCB(void* data, SoSensor* sensor);
    static void pointMoveCB(void* data, SoSensor* sensor);
    void objectChanged(SoSensor* sensor);
    void pointMoved();
    void present(bool onSelection);
    void attachObjectSensor(SoNode* node);
    void detachObjectSensor();
    void rotationToDialog(SoTransform* transform);
    void prepareSignalDialog(ObjectDialog* dialog);

    Editor* editor_ = nullptr;
    DialogKind kind_ = DialogKind::None;
    Tool tool_ = Tool::None;
    HeldNode<SoNode> editedTransform_;
    HeldNode<SoNode> watchedNode_;
    HeldNode<PickableShapeKit> currentKit_;
    HeldNode<PickableSurfaceKit> currentSurface_;
    std::array<std::unique_ptr<ObjectDialog>, kDialogKindCount> dialogs_;
    ObjectDialog* shown_ = nullptr;
    int editedVertex_ = -1;
    SoNodeSensor* transformSensor_ = nullptr;
    SoNodeSensor* objectSensor_ = nullptr;
    SoFieldSensor* pointSensor_ = nullptr;
    float storedPlacement_[6] = {};
};

}  // namespace editor3d
