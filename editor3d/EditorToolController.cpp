#include "editor3d/EditorToolController.h"

#include "editor3d/Editor.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/Rotation.h"
#include "kits/runtime/KitHost.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/PickableTextKit.h"
#include "model/records/SignalTable.h"

#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoLight.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <Inventor/sensors/SoNodeSensor.h>

#include <cstdio>

namespace editor3d {

DialogKind refreshedDialogOf(Tool tool)
{
    switch (tool) {
    case Tool::Cone: return DialogKind::Cone;
    case Tool::Cylinder: return DialogKind::Cylinder;
    case Tool::Box: return DialogKind::Box;
    case Tool::Sphere: return DialogKind::Sphere;
    case Tool::Light: return DialogKind::Light;
    case Tool::Text: return DialogKind::Text;
    default: return DialogKind::None;
    }
}

Tool toolOfShape(const SoNode* shape)
{
    if (!shape)
        return Tool::Surface;
    if (shape->isOfType(SoCone::getClassTypeId()))
        return Tool::Cone;
    if (shape->isOfType(SoCylinder::getClassTypeId()))
        return Tool::Cylinder;
    if (shape->isOfType(SoCube::getClassTypeId()))
        return Tool::Box;
    if (shape->isOfType(SoSphere::getClassTypeId()))
        return Tool::Sphere;
    if (shape->isOfType(SoText3::getClassTypeId()))
        return Tool::Text;
    return Tool::Surface;
}

DialogKind dialogKindOfKit(PickableShapeKit* kit)
{
    if (!kit)
        return DialogKind::None;
    if (kit->isOfType(PickableSurfaceKit::getClassTypeId()))
        return DialogKind::Surface;
    if (kit->isOfType(PickableLightKit::getClassTypeId()))
        return DialogKind::Light;
    if (kit->isSignal())
        return DialogKind::Signal;
    if (kit->isGroup())
        return DialogKind::Group;
    switch (toolOfShape(kit->getShape())) {
    case Tool::Box: return DialogKind::Box;
    case Tool::Cone: return DialogKind::Cone;
    case Tool::Cylinder: return DialogKind::Cylinder;
    case Tool::Sphere: return DialogKind::Sphere;
    case Tool::Text: return DialogKind::Text;
    default: return DialogKind::None;
    }
}

const char* typeWordOnSelection(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Box: return "Box";
    case DialogKind::Cone: return "Cone";
    case DialogKind::Cylinder: return "Cylinder";
    case DialogKind::Surface: return "Surface";
    case DialogKind::Sphere: return "Sphere";
    case DialogKind::Light: return "Light";
    case DialogKind::Text: return "Text";
    case DialogKind::Signal: return "Signal";
    default: return "";
    }
}

const char* typeWordOnChange(DialogKind kind)
{
    return kind == DialogKind::Box ? "Cube" : typeWordOnSelection(kind);
}

std::string positionReadout(const SbVec3f& position)
{
    float shown[3] = {position[0], position[1], position[2]};
    if (Resources* resources = theResources())
        if (ResourceNode* entry = resources->findNode("EdEnPosCoord"))
            for (float& value : shown)
                value = entry->convert(value, 1);
    // A coordinate that rounds to zero is shown without a sign.
    std::string text;
    for (int i = 0; i < 3; ++i) {
        char number[48];
        std::snprintf(number, sizeof number, "%.2f", shown[i]);
        text += (i ? ", " : "") + withoutNegativeZero(number);
    }
    return text;
}

EditorToolController::EditorToolController()
{
    objectSensor_ = new SoNodeSensor(objectChangeCB, this);
    objectSensor_->setPriority(0);
    setTool(0);
}

EditorToolController::~EditorToolController()
{
    cleanup();
    // The dialogs go with the controller: hide them first so none flashes while the others go.
    for (auto& dialog : dialogs_)
        if (dialog)
            dialog->hideDialog();
    shown_ = nullptr;
}

void EditorToolController::cleanup()
{
    delete pointSensor_;
    pointSensor_ = nullptr;
    if (transformSensor_) {
        transformSensor_->detach();
        delete transformSensor_;
        transformSensor_ = nullptr;
    }
    if (objectSensor_) {
        objectSensor_->detach();
        delete objectSensor_;
        objectSensor_ = nullptr;
    }
    editedTransform_ = nullptr;
    watchedNode_ = nullptr;
    currentKit_ = nullptr;
    currentSurface_ = nullptr;
}

Tool EditorToolController::setTool(int tool)
{
    tool_ = tool >= 1 && tool <= 8 ? static_cast<Tool>(tool) : static_cast<Tool>(tool >= 0 && tool <= 9 ? tool : 9);
    return tool_;
}

void EditorToolController::setDialogKindFromObject(PickableShapeKit* kit)
{
    kind_ = dialogKindOfKit(kit);
    if (!editor_ || !kit)
        return;
    if (kind_ == DialogKind::Light)
        editor_->attributes().setTypeWord("Light");
    else if (kind_ == DialogKind::Signal)
        editor_->attributes().setTypeWord("Signal");
}

ObjectDialog* EditorToolController::dialog(DialogKind kind) const
{
    const int index = static_cast<int>(kind);
    return index >= 0 && index < kDialogKindCount ? dialogs_[index].get() : nullptr;
}

void EditorToolController::setDialog(DialogKind kind, std::unique_ptr<ObjectDialog> made)
{
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= kDialogKindCount)
        return;
    if (shown_ == dialogs_[index].get())
        shown_ = nullptr;
    dialogs_[index] = std::move(made);
}

ObjectDialog* EditorToolController::ensureDialog(DialogKind kind)
{
    if (ObjectDialog* existing = dialog(kind))
        return existing;
    if (!editor_ || kind == DialogKind::None)
        return nullptr;
    if (kind == DialogKind::Signal)
        prepareSignalDialog(nullptr);
    std::unique_ptr<ObjectDialog> made = editor_->host().makeObjectDialog(kind);
    if (!made)
        return nullptr;
    ObjectDialog* result = made.get();
    setDialog(kind, std::move(made));
    return result;
}

void EditorToolController::showAsShown(ObjectDialog* shown)
{
    if (shown_ && shown_ != shown)
        shown_->hideDialog();
    shown_ = shown;
    if (shown_)
        shown_->showDialog();
}

void EditorToolController::hideAllDialogs()
{
    for (auto& made : dialogs_)
        if (made)
            made->hideDialog();
}

PickableSurfaceKit* EditorToolController::currentSurfaceKit() const
{
    PickableSurfaceKit* surface = currentSurface_.get();
    return surface && editor_ && editor_->holdsObject(surface) ? surface : nullptr;
}

void EditorToolController::clearCurrentSurfaceKit()
{
    currentSurface_ = nullptr;
}

void EditorToolController::forgetKit(PickableShapeKit* kit)
{
    if (!kit)
        return;
    if (currentKit_ == kit)
        currentKit_ = nullptr;
    if (currentSurface_.get() == kit)
        currentSurface_ = nullptr;
}

// --- What the kits call -------------------------------------------------------------------------

void EditorToolController::setCurrentObject(SoNode* transform, PickableShapeKit* kit)
{
    attachTransform(transform);
    detachObjectSensor();
    if (!kit)
        return;
    if (kit->isOfType(PickableSurfaceKit::getClassTypeId())) {
        setTool(0);
        currentKit_ = kit;
        currentSurface_ = static_cast<PickableSurfaceKit*>(kit);
        watchedNode_ = nullptr;
        return;
    }
    SoNode* watched = nullptr;
    if (kit->isOfType(PickableLightKit::getClassTypeId())) {
        currentSurface_ = nullptr;
        currentKit_ = kit;
        watched = kit->getLight();
        if (watched) {
            setTool(static_cast<int>(Tool::Light));
        } else {
            std::fputs("getLight returned a null value!\n", stdout);
            setTool(0);
        }
    } else if (kit->isGroup()) {
        setTool(static_cast<int>(Tool::Group));
        return;
    } else if (kit->isSignal()) {
        setTool(static_cast<int>(Tool::Signal));
        objectToDialog();
        currentSurface_ = nullptr;
        currentKit_ = kit;
        watchedNode_ = kit->getShape();
        return;
    } else {
        currentSurface_ = nullptr;
        currentKit_ = kit;
        watched = kit->getShape();
        setTool(static_cast<int>(toolOfShape(watched)));
    }
    objectToDialog();
    watchedNode_ = watched;
    if (watched)
        attachObjectSensor(watched);
}

void EditorToolController::clearCurrentObject()
{
    detachObjectSensor();
    if (kind_ != DialogKind::Surface)
        setTool(0);
    detachSensors();
}

int EditorToolController::surfacePointCommand(int mode)
{
    PickableSurfaceKit* surface = currentSurfaceKit();
    return surface ? surface->setEditMode(mode) : 0;
}

void EditorToolController::attachTransform(SoNode* transform)
{
    editedTransform_ = transform;
    if (!transform) {
        detachSensors();
        std::fputs("NULL transform!\n", stdout);
        return;
    }
    if (!transformSensor_) {
        transformSensor_ = new SoNodeSensor(objectChangeCB, this);
        transformSensor_->setPriority(0);
    }
    transformSensor_->detach();
    transformSensor_->attach(transform);
    if (transform->isOfType(SoTransform::getClassTypeId())) {
        auto* placed = static_cast<SoTransform*>(transform);
        showPosition(placed->translation.getValue());
        rotationToDialog(placed);
    }
}

void EditorToolController::detachSensors()
{
    editedTransform_ = nullptr;
    if (transformSensor_)
        transformSensor_->detach();
    if (pointSensor_)
        pointSensor_->detach();
}

void EditorToolController::attachObjectSensor(SoNode* node)
{
    if (objectSensor_ && node)
        objectSensor_->attach(node);
}

void EditorToolController::detachObjectSensor()
{
    if (objectSensor_)
        objectSensor_->detach();
}

void EditorToolController::rotationToDialog(SoTransform* transform)
{
    const SbRotation rotation = transform->rotation.getValue();
    SbMatrix matrix;
    rotation.getValue(matrix);
    float roll = 0, pitch = 0, yaw = 0;
    eulerAnglesFromMatrix3(matrix3FromSbMatrix(matrix), roll, pitch, yaw);
    setRotation(yaw, pitch, roll);
}

void EditorToolController::setRotation(float yaw, float pitch, float roll)
{
    if (ObjectDialog* made = dialog(kind_))
        made->setRotation(yaw, pitch, roll);
}

void EditorToolController::getPlacement(float& x, float& y, float& z, float& a, float& b, float& c)
{
    ObjectDialog* made = kind_ == DialogKind::Group ? nullptr : dialog(kind_);
    if (made) {
        made->getPlacement(x, y, z, a, b, c);
        return;
    }
    x = storedPlacement_[0];
    y = storedPlacement_[1];
    z = storedPlacement_[2];
    a = storedPlacement_[3];
    b = storedPlacement_[4];
    c = storedPlacement_[5];
}

void EditorToolController::objectToDialog()
{
    if (ObjectDialog* made = dialog(refreshedDialogOf(tool_)))
        made->objectToDialog();
}

void EditorToolController::prepareSignalDialog(ObjectDialog* made)
{
    // The head edited is the current object when it is a signal head; it gets a record of the
    // environment's table when its id has none.
    PickableShapeKit* current = editor_ ? editor_->currentObject() : nullptr;
    if (!current || !current->isOfType(PickableSignalKit::getClassTypeId()))
        current = currentKit_ && currentKit_->isSignal() ? currentKit_.get() : nullptr;
    if (!current)
        return;
    if (TrafficSignalTable* table = editor_->host().signalTable()) {
        if (!table->findById(current->getSignalId())) {
            const int id = table->addSignals(1);
            if (table->findById(id))
                current->setSignalId(id);
        }
    }
    if (made)
        made->setObject(current);
}

void EditorToolController::showPosition(const SbVec3f& position)
{
    if (!editor_)
        return;
    ObjectDialog* made = dialog(kind_);
    if (!made && kind_ != DialogKind::None) {
        made = ensureDialog(kind_);
        if (made)
            showAsShown(made);
    }
    if (kind_ == DialogKind::Signal)
        prepareSignalDialog(made);
    if (made)
        made->setTranslation(position[0], position[1], position[2]);
    editor_->host().swapEditorPanels(kind_ != DialogKind::Signal);
    editor_->host().setStatusText(positionReadout(position));
}

void EditorToolController::showPickPosition(const SbVec3f& picked, const SbVec3f& objectPoint)
{
    ObjectDialog* surface = dialog(DialogKind::Surface);
    if (kind_ == DialogKind::Surface && surface && surface->globalFrame())
        showPosition(picked);
    else
        showPosition(objectPoint);
}

void EditorToolController::attachPointSensor(SoMFVec3f* points, int index)
{
    delete pointSensor_;
    pointSensor_ = nullptr;
    if (points) {
        pointSensor_ = new SoFieldSensor(pointMoveCB, this);
        pointSensor_->attach(points);
    }
    editedVertex_ = index;
    if (ObjectDialog* surface = dialog(DialogKind::Surface)) {
        surface->setEditedVertex(index);
        if (index >= 2)
            surface->enableEnd(true);
    }
}

void EditorToolController::updateSurfaceDialog()
{
    if (ObjectDialog* surface = dialog(DialogKind::Surface)) {
        PickableSurfaceKit* current = currentSurfaceKit();
        surface->enableEnd(current && current->canCloseFace());
    }
}

// --- Presenting the dialog of the edited object ------------------------------------------------

void EditorToolController::presentOnSelection()
{
    present(true);
}

void EditorToolController::presentOnChange()
{
    present(false);
}

void EditorToolController::present(bool onSelection)
{
    PickableShapeKit* kit = currentKit_.get();
    if (!editor_ || !kit || kit->isGroup())
        return;
    if (kind_ == DialogKind::None || kind_ == DialogKind::Group)
        return;
    if (onSelection && kind_ == DialogKind::Surface && kit->isOfType(PickableSurfaceKit::getClassTypeId())) {
        currentSurface_ = static_cast<PickableSurfaceKit*>(kit);
        if (ObjectDialog* surface = dialog(DialogKind::Surface))
            surface->resetPickMode();
    }
    ObjectDialog* made = dialog(kind_);
    if (!made)
        made = ensureDialog(kind_);
    if (kind_ == DialogKind::Signal)
        prepareSignalDialog(made);
    if (made && shown_ != made) {
        editor_->attributes().setTypeWord(onSelection ? typeWordOnSelection(kind_) : typeWordOnChange(kind_));
        showAsShown(made);
    } else if (made && !made->isDialogShown()) {
        made->showDialog();
    }
    if (kind_ == DialogKind::Signal)
        editor_->host().swapEditorPanels(false);
    else if (made && kind_ != DialogKind::Surface)
        made->objectToDialog();
}

void EditorToolController::objectChangeCB(void* data, SoSensor* sensor)
{
    static_cast<EditorToolController*>(data)->objectChanged(sensor);
}

void EditorToolController::objectChanged(SoSensor* sensor)
{
    if (!editor_)
        return;
    if (currentKit_ && !currentKit_->isGroup()) {
        presentOnChange();
        editor_->host().swapEditorPanels(kind_ != DialogKind::Signal);
    }
    PickableShapeKit* current = editor_->currentObject();
    if (current && current->isGroup()) {
        kind_ = DialogKind::Group;
        currentKit_ = current;
        if (ObjectDialog* group = dialog(DialogKind::Group)) {
            if (shown_ != group)
                editor_->attributes().setTypeWord("Group");
            showAsShown(group);
        }
    } else if (current && current->isSignal()) {
        kind_ = DialogKind::Signal;
        currentKit_ = current;
        present(false);
    }
    if (!editedTransform_ || !editedTransform_->isOfType(SoTransform::getClassTypeId())) {
        objectToDialog();
        return;
    }
    auto* transform = static_cast<SoTransform*>(editedTransform_.get());
    const SoField* trigger = sensor == transformSensor_ ? transformSensor_->getTriggerField() : nullptr;
    if (trigger == &transform->rotation) {
        rotationToDialog(transform);
    } else if (trigger == &transform->translation) {
        PickableShapeKit* through =
            currentSurface_ ? static_cast<PickableShapeKit*>(currentSurface_.get()) : currentKit_.get();
        if (current && current->isGroup())
            through = currentKit_.get();
        SbVec3f world = transform->translation.getValue();
        if (through && through->localToWorld(transform->translation.getValue(), world))
            showPosition(viewerToProgram(world));
        else
            showPosition(world);
    }
}

void EditorToolController::pointMoveCB(void* data, SoSensor*)
{
    static_cast<EditorToolController*>(data)->pointMoved();
}

void EditorToolController::pointMoved()
{
    if (!pointSensor_ || !editor_)
        return;
    SoField* field = pointSensor_->getAttachedField();
    if (!field)
        return;
    SbVec3f program(0, 0, 0);
    if (field->isOfType(SoSFVec3f::getClassTypeId())) {
        PickableShapeKit* through =
            currentSurface_ ? static_cast<PickableShapeKit*>(currentSurface_.get()) : currentKit_.get();
        const SbVec3f local = static_cast<SoSFVec3f*>(field)->getValue();
        SbVec3f world = local;
        program = through && through->localToWorld(local, world) ? viewerToProgram(world) : local;
    } else if (field->isOfType(SoMFVec3f::getClassTypeId())) {
        auto* points = static_cast<SoMFVec3f*>(field);
        if (editedVertex_ < 0 || editedVertex_ >= points->getNum() || !currentSurface_)
            return;
        program = viewerToProgram(currentSurface_->objectPointToWorld((*points)[editedVertex_]));
    } else {
        return;
    }
    showPosition(program);
    editor_->setLastPoint(program);
}

}  // namespace editor3d
