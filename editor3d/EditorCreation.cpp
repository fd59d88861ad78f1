// The editor's modes, making new objects and placing them with the mouse, the manipulators and
// deleting.
#include "editor3d/Editor.h"

#include "kits/scene/PickableConeKit.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableCylinderKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/PickableSphereKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/PickableTextKit.h"
#include "model/OverlayList.h"
#include "model/records/SignalTable.h"

#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoLightKit.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinateDefault.h>
#include <Inventor/nodes/SoTransform.h>

namespace editor3d {

namespace {

// Sets a held node pointer, keeping one reference on the node held.
template <typename Node>
void hold(Node*& slot, Node* node)
{
    // The early return leaves the count alone when the slot already holds this node.
    if (slot == node)
        return;
    // The new node is referenced before the old one is released. The old node may be the parent
    // that keeps the new one alive, and releasing it first would free the new node as well.
    if (node)
        node->ref();
    if (slot)
        slot->unref();
    slot = node;
}

// Null counts as not a surface, so callers can pass the current object unchecked and cast to
// PickableSurfaceKit when this returns true.
bool isSurface(const PickableShapeKit* kit)
{
    return kit && kit->isOfType(PickableSurfaceKit::getClassTypeId());
}

}  // namespace

// Pending, current and created-transform pointers each keep a reference of their own, so one
// separator can sit in two of them and clearing one leaves the other valid.
void Editor::setPendingSeparator(SoSeparator* separator)
{
    hold(pendingSeparator_, separator);
}

void Editor::setCurrentSeparator(SoSeparator* separator)
{
    hold(currentSeparator_, separator);
}

void Editor::setCreatedTransform(SoNode* transform)
{
    hold(createdTransform_, transform);
}

// --- Making objects -----------------------------------------------------------------------------

SoSeparator* Editor::createObject(CreatedObject type, const TrafficSignal* signal)
{
    // New Inventor nodes start with a count of zero, and a passing ref and unref inside a call
    // would delete them. The separator and the four appearance nodes are therefore referenced here
    // and released by hand.
    auto* separator = new SoSeparator;
    separator->ref();
    auto* material = new SoMaterial;
    material->ref();
    auto* texture = new SoTexture2;
    texture->ref();
    // The template is copied field by field into nodes of this object's own, so a later change to
    // one object's texture does not reach the template or other objects.
    texture->filename = templateTexture_->filename.getValue();
    texture->wrapS = templateTexture_->wrapS.getValue();
    texture->wrapT = templateTexture_->wrapT.getValue();
    texture->model = templateTexture_->model.getValue();
    texture->blendColor = templateTexture_->blendColor.getValue();
    auto* textureTransform = new SoTexture2Transform;
    textureTransform->ref();
    textureTransform->translation = templateTransform_->translation.getValue();
    textureTransform->rotation = templateTransform_->rotation.getValue();
    textureTransform->scaleFactor = templateTransform_->scaleFactor.getValue();
    textureTransform->center = templateTransform_->center.getValue();
    // The template function is known just as an SoNode, since setTemplateFunction can replace it
    // with another kind. It is duplicated through copy() rather than field by field.
    SoNode* coordinates = templateFunction_->copy();
    coordinates->ref();

    PickableShapeKit* kit = nullptr;
    // Shared path of the plain shapes: the shape replaces the default one in a fresh SoShapeKit,
    // which then becomes the object of the pickable kit.
    auto shapeKitOf = [&](PickableShapeKit* made, SoNode* shape) {
        auto* object = new SoShapeKit;
        object->setPart("shape", shape);
        made->setMainSwitch(0);
        made->setObject(object);
        return made;
    };
    switch (type) {
    case CreatedObject::Cone: {
        auto* cone = new SoCone;
        // The solids start at one common size: a radius of 60 spans 120 units, matching the height
        // here and the cube's edges. Inventor centres them on the origin, so each reaches from -60
        // to 60 on an axis.
        cone->bottomRadius = 60;
        cone->height = 120;
        kit = shapeKitOf(new PickableConeKit, cone);
        break;
    }
    case CreatedObject::Sphere: {
        auto* sphere = new SoSphere;
        sphere->radius = 60;
        kit = shapeKitOf(new PickableSphereKit, sphere);
        break;
    }
    case CreatedObject::Cylinder: {
        auto* cylinder = new SoCylinder;
        cylinder->radius = 60;
        cylinder->height = 120;
        kit = shapeKitOf(new PickableCylinderKit, cylinder);
        break;
    }
    case CreatedObject::Cube: {
        auto* cube = new SoCube;
        cube->width = 120;
        cube->height = 120;
        cube->depth = 120;
        kit = shapeKitOf(new PickableCubeKit, cube);
        break;
    }
    case CreatedObject::Surface: {
        auto* object = new SoShapeKit;
        // An indexed face set holds indices and takes its points from a coordinate node, so a
        // surface needs both parts, where the other shapes need one.
        object->setPart("shape", new SoIndexedFaceSet);
        object->setPart("coordinate3", new SoCoordinate3);
        kit = new PickableSurfaceKit;
        kit->setMainSwitch(0);
        kit->setObject(object);
        break;
    }
    case CreatedObject::Text: {
        auto* text = new SoText3;
        text->string = "TEXT";
        kit = shapeKitOf(new PickableTextKit, text);
        break;
    }
    case CreatedObject::Light: {
        auto* light = new SoDirectionalLight;
        light->on = TRUE;
        light->intensity = 0.75f;
        light->color.setValue(1.0f, 0.97f, 0.65f);
        // A light goes in through setLightKit instead of setObject, and the appearance step
        // further down leaves it out.
        auto* lightKit = new SoLightKit;
        lightKit->setPart("light", light);
        kit = new PickableLightKit;
        kit->setMainSwitch(0);
        kit->setLightKit(lightKit);
        break;
    }
    case CreatedObject::Signal: {
        auto* head = new PickableSignalKit;
        // The id stored here is what deleteCurrentObject later uses to remove the matching record
        // from the signal table. With a null signal the kit stays as its constructor made it.
        if (signal) {
            head->buildFromSignal(*signal);
            head->setSignalId(signal->id);
        }
        head->bSignalKit = 1;
        kit = head;
        break;
    }
    case CreatedObject::None: break;
    }
    if (!kit) {
        for (SoNode* node : {static_cast<SoNode*>(material), static_cast<SoNode*>(texture),
                             static_cast<SoNode*>(textureTransform), static_cast<SoNode*>(coordinates)})
            node->unref();
        separator->unrefNoDelete();
        return separator;
    }
    separator->addChild(kit);
    // From here the new kit is the current object. setEditMode has to save the previous one before
    // it calls startCreation.
    currentObject_ = kit;
    SoTransform* transform = kit->getTransform();
    EditorView* perspective = view(ViewerSlot::Perspective);

    // A surface enters the four roots at once, before its editing is attached to the perspective
    // root. The other kinds stay outside until a press calls addPendingObject or insert adds them.
    if (type == CreatedObject::Surface) {
        auto* surface = static_cast<PickableSurfaceKit*>(kit);
        addToAllRoots(separator);
        kit->setRenderArea(perspective);
        giveContext(kit);
        surface->resetEditState();
        surface->attachEditing(perspective, root(ViewerSlot::Perspective));
        pendingPlaced_ = true;
    } else {
        giveContext(kit);
        kit->setRenderArea(perspective);
        if (type == CreatedObject::Text) {
            auto* text = static_cast<PickableTextKit*>(kit);
            // Text gets its height of 120 and its string through the kit once it has a context and
            // a render area. The first angle, 3.1415927, is half a turn in radians.
            text->setTextHeight(120);
            text->setText("TEXT");
            kit->setOrientation(3.1415927f, 0, 0);
        }
        controller_.setCurrentObject(transform, kit);
        setCreatedTransform(transform);
        // This holds just until armCreateCallbacks, which sets the flag back to false. Modes that
        // count their object as placed from the start must set it again after arming.
        pendingPlaced_ = true;
    }

    // mouseButton places the kit found in creating_. setEditMode empties it before starting a
    // creation, so it has to be filled here.
    creating_ = kit;
    kit->setDragMode(dragMode_);
    if (type != CreatedObject::Light) {
        kit->setMaterial(material);
        kit->setTexture(texture);
        kit->setTextureTransform(textureTransform);
        kit->setTextureFunction(coordinates, true);
    }
    // One reading of the chosen overlay serves both uses: it picks the field that drives the draw
    // switch, and it becomes the kit's label. The two must name the same overlay.
    const std::string overlay = attributes_.chosenOverlay();
    kit->connectDrawSwitch(showOverlayField(overlay));
    kit->setLabel(overlay.c_str());
    giveContext(kit);
    kit->setSurfaceType(attributes_.chosenSurfaceType());
    // These release the references taken at the top. For a light the nodes were not handed to the
    // kit, so the count goes from 1 to 0 and they are freed here.
    for (SoNode* node : {static_cast<SoNode*>(material), static_cast<SoNode*>(texture),
                         static_cast<SoNode*>(textureTransform), static_cast<SoNode*>(coordinates)})
        node->unref();
    // The caller's reference.
    return separator;
}

void Editor::startCreation(CreatedObject type, const TrafficSignal* signal)
{
    // The separator arrives with one reference. The two setters raise it to 3 and the final unref
    // leaves 2, one for each member. Releasing it before the setters would delete the new object.
    SoSeparator* made = createObject(type, signal);
    setPendingSeparator(made);
    setCurrentSeparator(made);
    made->unref();
}

// --- Modes --------------------------------------------------------------------------------------

void Editor::setEditMode(int mode)
{
    // The argument is false just while the Signal tool is the controller's kind, which is why
    // startTool sets the kind before it inserts.
    host_.swapEditorPanels(controller_.kind() != DialogKind::Signal);
    const int old = editMode_;
    // What leaving a mode may drop is what was being made in it.
    PickableShapeKit* left = currentObject_.get();
    // The bare pointer to the old kit stays usable through its parent separator. The reference
    // taken here keeps both alive while the pending and current members are cleared or given a new
    // object.
    SoSeparator* leftSeparator = currentSeparator_;
    if (leftSeparator)
        leftSeparator->ref();
    // Saved now because arming the callbacks for the new mode clears pendingPlaced_, and the
    // clean-up at the end must know the state of the old mode.
    const bool placedBefore = pendingPlaced_;
    // The mode changes before anything is deselected, so selection callbacks that run during the
    // switch already see the new mode.
    editMode_ = mode;
    creating_ = nullptr;
    // An object that was never placed is given up, so the controller must stop working on it
    // before another is made.
    if (isCreatingMode(old) && !pendingPlaced_)
        controller_.clearCurrentObject();
    setPendingSeparator(nullptr);
    // Deselecting comes before startCreation. Its callbacks run immediately, and at this point
    // they can still meet just the old current object, not the new one.
    if (isCreatingMode(mode) && currentRoot_)
        currentRoot_->deselectAll();

    switch (static_cast<EditMode>(mode)) {
    case EditMode::CreateCone:
    case EditMode::CreateSphere:
    case EditMode::CreateCylinder:
    case EditMode::CreateCube:
    case EditMode::CreateLight:
        // The mode's table row names the kind to create, so these five modes share one path.
        // Arming last leaves the object unplaced until a press in a viewer.
        startCreation(editModeRow(mode)->created);
        armCreateCallbacks();
        break;
    case EditMode::CreateSurface:
        startCreation(CreatedObject::Surface);
        armCreateCallbacks();
        resetSurfaceEdit();
        // Arming has just cleared the flag, but createObject already put the surface into the
        // roots. Without this line, leaving the mode would skip the clean-up below, which asks for
        // a placed surface.
        pendingPlaced_ = true;
        break;
    case EditMode::EditObject:
        // Editing reuses the creation members: the existing object takes the role of the one being
        // created and its separator that of the pending one. Both were cleared above, so they are
        // filled again here.
        creating_ = currentObject_;
        setPendingSeparator(currentSeparator_);
        armCreateCallbacks();
        resetSurfaceEdit();
        if (currentObject_) {
            currentObject_->setRenderArea(view(ViewerSlot::Perspective));
            giveContext(currentObject_.get());
            if (isSurface(currentObject_.get())) {
                auto* surface = static_cast<PickableSurfaceKit*>(currentObject_.get());
                surface->resetEditState();
                surface->beginVertexEditing(view(ViewerSlot::Perspective), currentRoot_);
            }
        }
        break;
    case EditMode::CreateText:
    case EditMode::CreateSignal:
        // nextSignal_ is set while insert runs and is null otherwise. A text ignores it.
        startCreation(editModeRow(mode)->created, nextSignal_);
        armCreateCallbacks();
        pendingPlaced_ = true;
        host_.hideMaterialEditor();
        break;
    default: break;
    }

    // Leaving surface or text creation once it had started.
    bool selectLeft = false;
    // The test is on the old mode and the saved flag, because by now the switch above may have
    // installed a new object and changed pendingPlaced_.
    if (old == static_cast<int>(EditMode::CreateSurface) && placedBefore) {
        if (mode != static_cast<int>(EditMode::CreateSurface) && !isCreatingMode(mode))
            pendingPlaced_ = false;
        if (isSurface(left) && !static_cast<PickableSurfaceKit*>(left)->hasFaces()) {
            // A surface without a face is dropped from the roots: nothing half made stays.
            static_cast<PickableSurfaceKit*>(left)->removeVertexManips();
            if (leftSeparator)
                removeFromAllRoots(leftSeparator);
            // When another creating mode was entered, the current object is already the new one
            // and must survive. It is cleared just when it is still the surface being dropped.
            if (currentObject_ == left) {
                setPendingSeparator(nullptr);
                clearCurrent();
            }
            controller_.forgetKit(left);
            controller_.clearCurrentObject();
        } else {
            selectLeft = left != nullptr;
        }
    } else if (old == static_cast<int>(EditMode::CreateText) && placedBefore) {
        if (!isCreatingMode(mode))
            pendingPlaced_ = false;
        selectLeft = left != nullptr && !root(ViewerSlot::Perspective)->isSelected(left);
    }
    // The object left behind becomes selected when no new creation has started, it really stands
    // in the roots and it is not selected yet. Example: a text released with the mouse calls
    // setEditMode(0), placedBefore is true, and the text ends up selected.
    if (selectLeft && !isCreatingMode(mode) && isInRoots(leftSeparator) &&
        !root(ViewerSlot::Perspective)->isSelected(left))
        root(ViewerSlot::Perspective)->select(left);
    if (leftSeparator)
        leftSeparator->unref();
}

void Editor::armCreateCallbacks()
{
    // The flag is reset even when the callbacks are already armed. Going from cone to cube without
    // finishing the cone must still begin with an unplaced cube.
    pendingPlaced_ = false;
    if (createCallbacksArmed_)
        return;
    // SoEventCallback keeps a list and would call a function added twice two times, hence the
    // armed flag. The data pointer is an element of the records_ member, so its address stays
    // valid as long as the editor.
    for (int i = 0; i < kViewerCount; ++i)
        keyNodes_[i]->addEventCallback(SoMouseButtonEvent::getClassTypeId(), mouseButtonCB, &records_[i]);
    createCallbacksArmed_ = true;
}

void Editor::disarmCreateCallbacks()
{
    if (!createCallbacksArmed_)
        return;
    for (int i = 0; i < kViewerCount; ++i) {
        keyNodes_[i]->removeEventCallback(SoLocation2Event::getClassTypeId(), mouseButtonCB, &records_[i]);
        keyNodes_[i]->removeEventCallback(SoMouseButtonEvent::getClassTypeId(), mouseButtonCB, &records_[i]);
    }
    createCallbacksArmed_ = false;
}

void Editor::mouseButtonCB(void* data, SoEventCallback* node)
{
    // One static function serves the four viewers. The record passed as data tells which editor
    // and which slot the event belongs to.
    auto* record = static_cast<RootRecord*>(data);
    record->editor->mouseButton(record->slot, node);
}

void Editor::mouseButton(ViewerSlot slot, SoEventCallback* node)
{
    SoHandleEventAction* action = node->getAction();
    const SoEvent* event = node->getEvent();
    // An event that another node has already handled is left alone, so a press taken elsewhere
    // does not also place an object.
    if (!action || action->isHandled() || !event || !event->isOfType(SoMouseButtonEvent::getClassTypeId()))
        return;
    if (SO_MOUSE_PRESS_EVENT(event, BUTTON1)) {
        // The view is noted before the early returns below, so viewWithButtonHeld() answers during
        // ordinary drags too, not just while placing.
        heldView_ = view(slot);
        if (manipulatorMode_ == kManipulatorDirect && editMode_ == 0)
            return;
        // A press places something when the mode has a row, the row says so and an object is
        // waiting. Otherwise the event stays unhandled and passes on to the other nodes.
        const EditModeRow* row = editModeRow(editMode_);
        if (!row || !row->placedByPress || !creating_)
            return;
        addPendingObject();
        // addPendingObject returns early, without setting the flag, when the object is already in
        // the roots, so it is set here for both cases.
        pendingPlaced_ = true;
        PickableShapeKit* kit = creating_.get();
        // createObject tied the kit to the perspective view. The drag happens in the viewer that
        // was pressed, so the render area and context follow it before the drag begins.
        kit->setRenderArea(view(slot));
        giveContext(kit);
        if (isSurface(kit))
            static_cast<PickableSurfaceKit*>(kit)->setSceneRoot(root(slot));
        const SbVec2s at = event->getPosition();
        kit->beginMouseDrag(root(slot), at[0], at[1]);
        // Two ways to finish: a mode that ends on release keeps the kit in placing_ until the
        // button comes up, while the others leave the creating mode during the press itself.
        if (row->endsOnRelease) {
            setPlacing(kit);
        } else {
            // The release goes on to the kit (its drag ends) and the selection (it picks the
            // new object where it was put).
            setEditMode(0);
            disarmCreateCallbacks();
        }
        // Marking the press as handled keeps it from also being taken as an ordinary pick by the
        // selection.
        node->setHandled();
    } else if (SO_MOUSE_RELEASE_EVENT(event, BUTTON1)) {
        heldView_ = nullptr;
        if (editMode_ == static_cast<int>(EditMode::CreateText)) {
            // The text lets go of the mouse here and the release goes no further, so the
            // selection made by leaving the mode stays.
            if (placing_)
                placing_->endMouseDrag();
            // The placing reference is dropped after the drag has ended and before the mode
            // changes. setEditMode(0) then selects the text, which the current object and its
            // separator still hold.
            setPlacing(nullptr);
            setEditMode(0);
            disarmCreateCallbacks();
            node->setHandled();
        }
    }
}

void Editor::setPlacing(PickableShapeKit* kit)
{
    // Referencing first makes it harmless to pass the kit already held: a count of 1 goes to 2 and
    // back to 1 instead of touching zero.
    if (kit)
        kit->ref();
    if (placing_)
        placing_->unref();
    placing_ = kit;
}

void Editor::insert(InsertCommand command, const TrafficSignal* signal)
{
    const InsertRow& row = insertRow(command);
    // setEditMode takes just a number, so the signal record travels through this member. It is
    // cleared right afterwards, because the pointer belongs to the caller and must not reach a
    // later creation.
    nextSignal_ = signal;
    setEditMode(static_cast<int>(row.mode));
    nextSignal_ = nullptr;
    // Such objects need no press: the separator that startCreation made current goes straight into
    // the roots, and finishMode runs the closing step for that mode.
    if (row.addedAtOnce) {
        addToAllRoots(currentSeparator_);
        finishMode(static_cast<int>(row.mode));
    }
    attributes_.setTypeWord(row.typeWord);
}

void Editor::startTool(DialogKind kind, InsertCommand command, const TrafficSignal* signal)
{
    // The kind has to be set before insert, because setEditMode reads it to choose the editor
    // panels.
    controller_.setKind(kind);
    ObjectDialog* dialog = nullptr;
    // The signal's dialog is shown once its head is selected (it needs the head's signal).
    if (kind != DialogKind::Signal)
        dialog = controller_.ensureDialog(kind);
    // Add goes on with the surface edited until now, when there is one still in the scene.
    if (dialog && kind == DialogKind::Surface)
        dialog->enableAdd(editMode_ == 0 && controller_.currentSurfaceKit() != nullptr);
    // The insertion first: entering a creating mode lets go of the selection, and that hides
    // every object dialog; the tool's dialog is shown after it.
    insert(command, signal);
    // The controller gets its editor before a dialog is shown or filled.
    controller_.setEditor(this);
    if (dialog)
        controller_.showAsShown(dialog);
    if (dialog && kind != DialogKind::Surface) {
        // The order matters: the dialog first takes its values from the new object, then places
        // the object by them. Applying first would use what the dialog held from an earlier
        // object.
        dialog->objectToDialog();
        dialog->applyPlacement();
    }
}

void Editor::finishMode(int mode)
{
    host_.swapEditorPanels(true);
    if (!currentObject_)
        return;
    // Before the first pick there is no current root, so the perspective root stands in; every
    // object is in that one too.
    SoNode* sceneRoot = currentRoot_ ? static_cast<SoNode*>(currentRoot_) : root(ViewerSlot::Perspective);
    switch (static_cast<EditMode>(mode)) {
    case EditMode::CreateCone:
    case EditMode::CreateSphere:
    case EditMode::CreateCylinder:
    case EditMode::CreateCube:
    case EditMode::CreateText:
    case EditMode::CreateSignal: currentObject_->removeManipulator(sceneRoot); break;
    case EditMode::CreateSurface:
        if (isSurface(currentObject_.get())) {
            auto* surface = static_cast<PickableSurfaceKit*>(currentObject_.get());
            // The open face is closed while the vertex manipulators are still there, and they are
            // taken away after it.
            surface->closeFace();
            surface->removeVertexManips();
        }
        disarmCreateCallbacks();
        break;
    default: break;
    }
}

int Editor::addPendingObject()
{
    if (!pendingSeparator_)
        return 0;
    // A separator already in the roots reports success without being added a second time, so
    // repeated calls are harmless.
    if (isInRoots(pendingSeparator_))
        return 1;
    addToAllRoots(pendingSeparator_);
    pendingPlaced_ = true;
    return 1;
}

void Editor::endCreateMode()
{
    // setEditMode(0) below clears the pending separator, so a second Apply ends here and does not
    // disturb the mode or the current root.
    if (!pendingSeparator_)
        return;
    setCurrentRoot(root(ViewerSlot::Perspective));
    setEditMode(0);
    disarmCreateCallbacks();
}

int Editor::setManipulatorMode(int mode)
{
    // A value below 0, above kManipulatorLast or equal to the present mode changes nothing, and
    // the caller gets the mode still in force.
    if (mode < 0 || mode > kManipulatorLast || mode == manipulatorMode_)
        return manipulatorMode_;
    // The box highlight belongs to the direct mode: leaving it hides the box, entering it shows
    // the box, and a change between two other modes leaves it as it is.
    if (manipulatorMode_ == kManipulatorDirect)
        viewers_.setBoxHighlightVisible(false);
    else if (mode == kManipulatorDirect)
        viewers_.setBoxHighlightVisible(true);
    manipulatorMode_ = mode;
    if (currentObject_) {
        SoNode* sceneRoot = currentRoot_ ? static_cast<SoNode*>(currentRoot_) : root(ViewerSlot::Perspective);
        PickableShapeKit* kit = currentObject_.get();
        // The old manipulator comes off before the new one is attached, so the kit does not carry
        // two at once.
        kit->removeManipulator(sceneRoot);
        kit->setManipulator(view(ViewerSlot::Perspective), mode, sceneRoot);
    }
    viewers_.render();
    return mode;
}

// --- Deleting and the surface -------------------------------------------------------------------

void Editor::deleteCurrentObject()
{
    host_.swapEditorPanels(true);
    if (!currentObject_)
        return;
    // A surface gets the command first. When its deleteCommand reports Handled, the object itself
    // stays in the scene.
    if (isSurface(currentObject_.get()) &&
        static_cast<PickableSurfaceKit*>(currentObject_.get())->deleteCommand() == PickableSurfaceKit::Handled)
        return;
    // Without a selection in the current root nothing is deleted, even though a current object may
    // still be set.
    if (!currentRoot_ || currentRoot_->getNumSelected() == 0)
        return;
    PickableShapeKit* kit = currentObject_.get();
    // The kit and its separator are held here because deselecting, clearing the current object and
    // leaving the roots may each drop a reference, and both are still needed further down.
    kit->ref();
    SoSeparator* separator = currentSeparator_;
    if (separator)
        separator->ref();
    // The signal's record goes with its head, and only then.
    if (kit->isSignal())
        if (TrafficSignalTable* table = host_.signalTable())
            table->removeSignal(kit->getSignalId());
    // Deselecting runs the deselection callback while the object is still in the scene, where its
    // path is valid, and that callback may already change the current object.
    currentRoot_->deselect(kit);
    if (currentObject_ == kit)
        clearCurrent();
    removeFromAllRoots(separator);
    if (isSurface(kit))
        controller_.clearCurrentSurfaceKit();
    // The controller must let go of the kit before the final unref, which may free it.
    controller_.forgetKit(kit);
    clearCurrent();
    if (separator)
        separator->unref();
    kit->unref();
}

void Editor::deleteSelection()
{
    // This deletes the current object, not each selected one. The dialog is hidden and the
    // selection emptied even when nothing was removed.
    deleteCurrentObject();
    if (ObjectDialog* shown = controller_.shownDialog())
        shown->hideDialog();
    deselectAll();
}

void Editor::closeSurfaceFace()
{
    // Without a current surface no face is closed, yet the dialog is still brought up to date.
    if (isSurface(currentObject_.get()))
        static_cast<PickableSurfaceKit*>(currentObject_.get())->closeFace();
    // The surface dialog's End rests once the face is closed.
    controller_.updateSurfaceDialog();
}

void Editor::resetSurfaceEdit()
{
    // setEditMode calls this right after a change of object, so it has to accept a current object
    // that is null or of another kind.
    if (isSurface(currentObject_.get()))
        static_cast<PickableSurfaceKit*>(currentObject_.get())->resetEditState();
}

void Editor::setCurrentSurfaceType(int type)
{
    if (currentObject_)
        currentObject_->setSurfaceType(type);
}

}  // namespace editor3d
