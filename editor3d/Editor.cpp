// The editor's roots, their fixed children, selection and picking, the viewers' events and the
// mapping between pixels and points. Creation and editing: EditorCreation.cpp; the scene going
// in and out and the system files: EditorScene.cpp.
#include "editor3d/Editor.h"

#include "kits/runtime/SceneWalk.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "model/records/SignalTable.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/events/SoKeyboardEvent.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoEventCallback.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinateDefault.h>

#include <cstdio>

namespace editor3d {

namespace {

Editor* currentEditor = nullptr;

}  // namespace

// One viewer as the kits see it: its kind, its root, its camera and viewport.
class Editor::RootView : public EditorView {
public:
    RootView(Editor& editor, ViewerSlot slot) : editor_(editor), slot_(slot) {}
    Kind kind() const override { return viewKindOf(slot_); }
    SoNode* sceneRoot() const override { return editor_.root(slot_); }
    SbViewportRegion viewportRegion() const override { return editor_.viewers().viewportRegion(slot_); }
    void watchMouseMoves() override { editor_.watchMouseMoves_ = true; }
    SoCamera* camera() const override { return editor_.viewers().camera(slot_); }
    ViewerSlot slot() const { return slot_; }

private:
    Editor& editor_;
    ViewerSlot slot_;
};

const char* Editor::gridFileOf(ViewerSlot slot)
{
    switch (slot) {
    case ViewerSlot::Front: return "FrontGrid.iv";
    case ViewerSlot::Right: return "RightGrid.iv";
    default: return "TopGrid.iv";
    }
}

Editor* Editor::current()
{
    return currentEditor;
}

Editor::Editor(EditorViewers& viewers, EditorHost& host, EditorAttributes& attributes)
    : viewers_(viewers), host_(host), attributes_(attributes)
{
    currentEditor = this;

    // The texture template every new object copies.
    templateTexture_ = new SoTexture2;
    templateTexture_->ref();
    templateFunction_ = new SoTextureCoordinateDefault;
    templateFunction_->ref();
    templateTransform_ = new SoTexture2Transform;
    templateTransform_->ref();

    // Read once: a later change of the setting does not reach a running editor.
    if (auto* size = static_cast<SoSFFloat*>(SoDB::getGlobalField("gridSize"));
        size && size->isOfType(SoSFFloat::getClassTypeId()))
        gridSize_ = size->getValue();

    buildRoots();
    setUpOverlay();
    addSystemScenes();

    lightHolder_ = new SoSeparator;
    lightHolder_->ref();

    if (auto* pickSphere = static_cast<SoSFInt32*>(SoDB::getGlobalField("pickSphereSwitch"));
        pickSphere && pickSphere->isOfType(SoSFInt32::getClassTypeId()))
        pickSphere->setValue(1);
    controller_.setEditor(this);
}

Editor::~Editor()
{
    setPlacing(nullptr);
    releaseObjects();
    controller_.cleanup();
    setPendingSeparator(nullptr);
    setCurrentSeparator(nullptr);
    setCreatedTransform(nullptr);
    for (int i = 0; i < kViewerCount; ++i) {
        if (!roots_[i])
            continue;
        roots_[i]->removeSelectionCallback(selectionCB, &records_[i]);
        roots_[i]->removeDeselectionCallback(deselectionCB, &records_[i]);
        roots_[i]->setPickFilterCallback(nullptr, nullptr);
        keyNodes_[i]->removeEventCallback(SoKeyboardEvent::getClassTypeId(), keyboardCB, &records_[i]);
        keyNodes_[i]->removeEventCallback(SoMouseButtonEvent::getClassTypeId(), mouseButtonCB, &records_[i]);
        roots_[i]->unref();
    }
    if (lightHolder_)
        lightHolder_->unref();
    if (overlay_)
        overlay_->unref();
    templateTexture_->unref();
    templateFunction_->unref();
    templateTransform_->unref();
    if (currentEditor == this)
        currentEditor = nullptr;
}

void Editor::buildRoots()
{
    axisMatrix_ = new SoMatrixTransform;
    axisMatrix_->matrix = axisMatrix();
    for (ViewerSlot slot : kViewerSlots) {
        const int i = slotIndex(slot);
        roots_[i] = new SoSelection;
        roots_[i]->ref();
        roots_[i]->addChild(axisMatrix_);
        views_[i] = std::make_unique<RootView>(*this, slot);
        records_[i] = RootRecord{this, slot};
        roots_[i]->addSelectionCallback(selectionCB, &records_[i]);
        roots_[i]->addDeselectionCallback(deselectionCB, &records_[i]);
        roots_[i]->setPickFilterCallback(pickFilterCB, &records_[i]);
        keyNodes_[i] = new SoEventCallback;
        keyNodes_[i]->addEventCallback(SoKeyboardEvent::getClassTypeId(), keyboardCB, &records_[i]);
        roots_[i]->addChild(keyNodes_[i]);
    }
}

EditorView* Editor::view(ViewerSlot slot) const
{
    return views_[slotIndex(slot)].get();
}

bool Editor::slotOf(const EditorView* view, ViewerSlot& slot) const
{
    for (ViewerSlot s : kViewerSlots)
        if (views_[slotIndex(s)].get() == view) {
            slot = s;
            return true;
        }
    return false;
}

void Editor::setCurrentRoot(SoSelection* root)
{
    currentRoot_ = root;
}

int Editor::selectionCount() const
{
    return currentRoot_ ? currentRoot_->getNumSelected() : 0;
}

// --- The objects in the roots -------------------------------------------------------------------

PickableShapeKit* Editor::kitOfRootChild(SoNode* child) const
{
    if (!child)
        return nullptr;
    // One type question per node where it can be (an edited scene holds thousands): object
    // separators are plain separators.
    const SoType type = child->getTypeId();
    const bool separator = type == SoSeparator::getClassTypeId();
    if (!separator && type.isDerivedFrom(PickableShapeKit::getClassTypeId()))
        return static_cast<PickableShapeKit*>(child);
    if (separator || type.isDerivedFrom(SoSeparator::getClassTypeId())) {
        auto* separator = static_cast<SoSeparator*>(child);
        if (separator->getNumChildren() > 0 && separator->getChild(0)->isOfType(PickableShapeKit::getClassTypeId()))
            return static_cast<PickableShapeKit*>(separator->getChild(0));
    }
    return nullptr;
}

void Editor::giveContext(PickableShapeKit* kit)
{
    if (kit)
        kit->setEditorContext(this, &attributes_, &controller_);
}

void Editor::addToAllRoots(SoSeparator* separator)
{
    if (!separator)
        return;
    SoNode* first = separator->getNumChildren() > 0 ? separator->getChild(0) : nullptr;
    const bool light = first && first->isOfType(PickableLightKit::getClassTypeId());
    for (SoSelection* root : roots_) {
        if (light)
            root->insertChild(first, kFirstObjectChild);
        else
            root->addChild(separator);
    }
}

void Editor::removeFromAllRoots(SoSeparator* separator)
{
    if (!separator)
        return;
    host_.swapEditorPanels(true);
    SoNode* first = separator->getNumChildren() > 0 ? separator->getChild(0) : nullptr;
    SoNode* held = first && first->isOfType(PickableLightKit::getClassTypeId()) ? first : separator;
    held->ref();
    for (SoSelection* root : roots_) {
        const int index = root->findChild(held);
        if (index >= kFirstObjectChild)
            root->removeChild(index);
    }
    held->unrefNoDelete();
    viewers_.render();
}

SbBox3f Editor::objectsBox() const
{
    const SoSelection* perspective = root(ViewerSlot::Perspective);
    SbBox3f box;
    if (perspective->getNumChildren() <= kFirstObjectChild)
        return box;
    // The objects behind the axis matrix, as the roots draw them.
    auto* objects = new SoSeparator;
    objects->ref();
    objects->addChild(axisMatrix_);
    for (int i = kFirstObjectChild; i < perspective->getNumChildren(); ++i)
        objects->addChild(perspective->getChild(i));
    SoGetBoundingBoxAction measure(SbViewportRegion(100, 100));
    measure.apply(objects);
    box = measure.getBoundingBox();
    objects->unref();
    return box;
}

bool Editor::holdsObject(const PickableShapeKit* kit) const
{
    if (!kit)
        return false;
    // A pointer scan of the object children: user-paced, and an environment holds thousands at
    // most.
    const SoSelection* perspective = root(ViewerSlot::Perspective);
    for (int i = kFirstObjectChild; i < perspective->getNumChildren(); ++i) {
        SoNode* child = perspective->getChild(i);
        if (child == kit)
            return true;
        if (child->isOfType(SoSeparator::getClassTypeId())) {
            auto* separator = static_cast<SoSeparator*>(child);
            if (separator->getNumChildren() > 0 && separator->getChild(0) == kit)
                return true;
        }
    }
    return false;
}

bool Editor::isInRoots(SoSeparator* separator) const
{
    if (!separator)
        return false;
    SoSelection* perspective = root(ViewerSlot::Perspective);
    if (separator->getNumChildren() > 0 && perspective->findChild(separator->getChild(0)) >= 0)
        return true;
    return perspective->findChild(separator) >= 0;
}

// --- Selection and picking ----------------------------------------------------------------------

SoPath* Editor::pickFilterCB(void*, const SoPickedPoint* picked)
{
    const SoPath* path = picked ? picked->getPath() : nullptr;
    if (!path)
        return nullptr;
    // A pick selects the whole kit, never a part inside it.
    for (int i = fullPathLength(path) - 1; i >= 0; --i)
        if (path->getNode(i)->isOfType(PickableShapeKit::getClassTypeId()))
            return path->copy(0, i + 1);
    // Something that is not one of the editor's objects (a plain node of a loaded scene): a
    // click on it is a click beside every object.
    return new SoPath;
}

void Editor::selectionCB(void* data, SoPath* path)
{
    auto* record = static_cast<RootRecord*>(data);
    record->editor->selected(record->slot, path);
}

void Editor::deselectionCB(void* data, SoPath* path)
{
    auto* record = static_cast<RootRecord*>(data);
    record->editor->deselected(record->slot, path);
}

namespace {

// The path from another root along the same child indices as a path from its own root; null
// when it does not lead to the kit there.
SoPath* samePathIn(SoSelection* root, const SoPath* path, const SoNode* kit)
{
    const int length = fullPathLength(path);
    auto* other = new SoPath(root);
    other->ref();
    for (int i = 1; i < length; ++i) {
        const SoChildList* children = other->getNode(i - 1)->getChildren();
        const int index = path->getIndex(i);
        if (!children || index < 0 || index >= children->getLength() || (*children)[index] != path->getNode(i)) {
            other->unref();
            return nullptr;
        }
        other->append(index);
    }
    if (fullPathTail(other) != kit) {
        other->unref();
        return nullptr;
    }
    other->unrefNoDelete();
    return other;
}

}  // namespace

void Editor::selected(ViewerSlot slot, SoPath* path)
{
    SoSelection* here = root(slot);
    SoNode* tail = path ? path->getTail() : nullptr;
    // Only the editor's objects are selected (the pick filter sees to it).
    if (!tail || !tail->isOfType(PickableShapeKit::getClassTypeId()))
        return;
    auto* kit = static_cast<PickableShapeKit*>(tail);
    host_.swapEditorPanels(true);
    for (ViewerSlot other : kViewerSlots) {
        if (other == slot)
            continue;
        SoSelection* root = this->root(other);
        // The same objects stand at the same places in every root: the path picked here, led
        // from the other root, names the kit there without a search through thousands of objects.
        SoPath* there = samePathIn(root, path, kit);
        if (there)
            there->ref();
        const bool already = there ? root->isSelected(there) : root->isSelected(kit);
        if (!already) {
            RootRecord* record = &records_[slotIndex(other)];
            root->removeSelectionCallback(selectionCB, record);
            if (there)
                root->select(there);
            else
                root->select(kit);
            root->addSelectionCallback(selectionCB, record);
        }
        if (there)
            there->unref();
    }
    setCurrentRoot(here);

    attributes_.setSelectionCount(here->getNumSelected());
    bool groupable = here->getNumSelected() >= 2;
    for (int i = 0; i < here->getNumSelected() && groupable; ++i) {
        const SoPath* selectedPath = here->getPath(i);
        for (int n = 0; n < selectedPath->getLength(); ++n) {
            SoNode* node = selectedPath->getNode(n);
            if (node->isOfType(PickableShapeKit::getClassTypeId()) && static_cast<PickableShapeKit*>(node)->isLight())
                groupable = false;
        }
    }
    attributes_.setGroupEnabled(groupable);
    controller_.setDialogKindFromObject(kit);

    if (kit->isOfType(PickableLightKit::getClassTypeId())) {
        lightHolder_->removeAllChildren();
        lightHolder_->addChild(kit);
        setCurrentSeparator(lightHolder_);
    } else {
        SoNode* above = path->getLength() >= 2 ? path->getNodeFromTail(1) : nullptr;
        setCurrentSeparator(above && above->isOfType(SoSeparator::getClassTypeId()) ? static_cast<SoSeparator*>(above)
                                                                                  : nullptr);
    }
    currentObject_ = kit;

    const bool group = kit->isGroup();
    const bool signal = kit->isSignal();
    if (group) {
        attributes_.setTypeWord("Group");
    } else if (signal) {
        attributes_.setTypeWord("Signal");
    } else {
        const char* word = typeWordOnSelection(dialogKindOfKit(kit));
        attributes_.setTypeWord(*word ? word : "Surface");
    }
    if (signal || kit->isOfType(PickableSignalKit::getClassTypeId()))
        host_.swapEditorPanels(false);

    if (editMode_ != static_cast<int>(EditMode::EditObject)) {
        const bool surface = kit->isOfType(PickableSurfaceKit::getClassTypeId());
        if (manipulatorMode_ == kManipulatorDirect) {
            if (editMode_ == 0 && (group || signal))
                attributes_.setUngroupEnabled(true);
            if (surface) {
                static_cast<PickableSurfaceKit*>(kit)->setEditMode(PickableSurfaceKit::EditOff);
                kit->setManipulator(view(slot), kManipulatorDirect, currentRoot_);
            } else if (editMode_ == 0) {
                kit->setManipulator(view(slot), kManipulatorDirect, currentRoot_);
            }
        } else if (editMode_ == 0) {
            kit->setManipulator(view(slot), manipulatorMode_, currentRoot_);
        }
        if (ObjectDialog* text = controller_.dialog(DialogKind::Text))
            text->hideDialog();
        if (!group) {
            controller_.presentOnSelection();
        } else {
            controller_.setKind(DialogKind::Group);
            if (ObjectDialog* groupDialog = controller_.ensureDialog(DialogKind::Group))
                controller_.showAsShown(groupDialog);
        }
    }
    kit->updateSurfaceRecord();
    attributes_.showSurfaceType(kit->poSurfaceType.getValue());
    attributes_.showFriction(kit->poFriction.getValue());
    attributes_.showStaticWater(kit->poStaticWater.getValue());
    attributes_.showWaterDepth(kit->poWaterDepth.getValue());
    host_.closeTextureEditor();
}

void Editor::deselected(ViewerSlot slot, SoPath* path)
{
    host_.swapEditorPanels(true);
    SoNode* tail = path ? path->getTail() : nullptr;
    const bool removing = editMode_ <= 6 || editMode_ == static_cast<int>(EditMode::CreateSignal);
    if (removing && tail && tail->isOfType(PickableShapeKit::getClassTypeId())) {
        auto* kit = static_cast<PickableShapeKit*>(tail);
        attributes_.setTypeWord("");
        attributes_.setSelectionCount(0);
        attributes_.setUngroupEnabled(false);
        kit->removeManipulator(root(slot));
        if (currentObject_ == kit)
            clearCurrent();
        kit->updateLightDragger();
        host_.hideMaterialEditor();
    }
    for (ViewerSlot other : kViewerSlots) {
        if (other == slot)
            continue;
        SoSelection* root = this->root(other);
        if (root->getNumSelected() == 0)
            continue;
        RootRecord* record = &records_[slotIndex(other)];
        root->removeDeselectionCallback(deselectionCB, record);
        root->deselect(0);
        root->addDeselectionCallback(deselectionCB, record);
    }
    host_.closeTextureEditor();
    controller_.hideAllDialogs();
}

void Editor::clearCurrent()
{
    if (currentObject_)
        controller_.forgetKit(currentObject_.get());
    currentObject_ = nullptr;
    setCurrentSeparator(nullptr);
}

void Editor::selectCurrentObject()
{
    if (!currentObject_)
        return;
    SoSelection* perspective = root(ViewerSlot::Perspective);
    if (!perspective->isSelected(currentObject_.get()))
        perspective->select(currentObject_.get());
}

void Editor::deselectAll()
{
    // Deselecting one root deselects the others through its callback; the rest is made sure of.
    for (SoSelection* root : roots_)
        while (root->getNumSelected() > 0)
            root->deselect(root->getNumSelected() - 1);
}

// --- Events of the viewers ----------------------------------------------------------------------

void Editor::viewerEvent(ViewerSlot slot)
{
    attributes_.setOverlayListEnabled(currentObject_ != nullptr);
    for (ViewerSlot plane : {ViewerSlot::Top, ViewerSlot::Right, ViewerSlot::Front})
        if (SoCamera* camera = viewers_.camera(plane); camera && camera->nearDistance.getValue() != 1.0f)
            camera->nearDistance = 1.0f;
    if (currentObject_)
        currentObject_->setRenderArea(view(slot));
    if (ObjectDialog* shown = controller_.shownDialog(); shown && !currentObject_)
        shown->hideDialog();
}

void Editor::mouseMoved(ViewerSlot slot)
{
    PickableShapeKit::mouseMovedInView(this, view(slot));
}

void Editor::keyboardCB(void* data, SoEventCallback* node)
{
    auto* record = static_cast<RootRecord*>(data);
    record->editor->keyEvent(record->slot, node);
}

void Editor::keyEvent(ViewerSlot, SoEventCallback* node)
{
    const SoEvent* event = node->getEvent();
    if (!event || !event->isOfType(SoKeyboardEvent::getClassTypeId()))
        return;
    auto* key = static_cast<const SoKeyboardEvent*>(event);
    bool handled = true;
    const KeyAction action = keyAction(key->getKey(), key->getState() == SoButtonEvent::DOWN, handled);
    if (handled)
        node->setHandled();
    switch (action) {
    case KeyAction::CloseSurfaceFace: closeSurfaceFace(); break;
    case KeyAction::DeleteCurrent: deleteCurrentObject(); break;
    case KeyAction::SurfaceVertexMode:
        if (currentObject_ && currentObject_->isOfType(PickableSurfaceKit::getClassTypeId())) {
            static_cast<PickableSurfaceKit*>(currentObject_.get())->setEditMode(PickableSurfaceKit::VertexEditing);
            editMode_ = static_cast<int>(EditMode::VertexEditing);
        }
        break;
    case KeyAction::SurfaceArrowMode:
        if (currentObject_ && currentObject_->isOfType(PickableSurfaceKit::getClassTypeId()))
            static_cast<PickableSurfaceKit*>(currentObject_.get())->setEditMode(PickableSurfaceKit::FacePicking);
        break;
    case KeyAction::Nothing:
    case KeyAction::PassToViewer: break;
    }
}

// --- Pixels and points --------------------------------------------------------------------------

EditorView* Editor::viewFromPath(const SoPath* path) const
{
    if (path)
        for (ViewerSlot slot : kViewerSlots)
            if (path->containsNode(root(slot)))
                return view(slot);
    std::fputs("getViewerFromPath returning null\n", stderr);
    return nullptr;
}

bool Editor::screenToWorld(EditorView* view, int x, int y, SbVec3f& world, const SbVec3f& reference) const
{
    ViewerSlot slot;
    if (!view || !slotOf(view, slot))
        return false;
    return editor3d::screenToWorld(slot, viewers_.camera(slot), viewers_.viewportRegion(slot), x, y, reference, world);
}

bool Editor::projectToScreen(EditorView* view, const SbVec3f& world, SbVec2s& pixel) const
{
    ViewerSlot slot;
    if (!view || !slotOf(view, slot))
        return false;
    return editor3d::projectToScreen(viewers_.camera(slot), viewers_.viewportRegion(slot), world, pixel);
}

bool Editor::planePointUnderMouse(EditorView* view, SbVec2s& pixel, SbVec3f& world) const
{
    ViewerSlot slot;
    if (!view || !slotOf(view, slot))
        return false;
    SbVec3f mouse;
    if (!screenToWorld(view, pixel[0], pixel[1], mouse, SbVec3f(0, 0, 0)))
        return false;
    const SbVec3f point = planePoint(slot, mouse, lastPointValue_);
    SbVec2s projected;
    if (!projectToScreen(view, point, projected) || !closeToMouse(projected, pixel))
        return false;
    world = point;
    pixel = projected;
    return true;
}

bool Editor::planePointUnderMouse(EditorView* view, int x, int y, SbVec3f& world) const
{
    SbVec2s pixel(static_cast<short>(x), static_cast<short>(y));
    return planePointUnderMouse(view, pixel, world);
}

bool Editor::getWorldPoint(EditorView* view, SoNode* root, SoNode* node, const SbVec3f& local, SbVec3f& world) const
{
    SoPath* path = pathToNode(root, node);
    if (!path)
        return false;
    SoGetMatrixAction matrix(view ? view->viewportRegion() : SbViewportRegion(100, 100));
    matrix.apply(path);
    matrix.getMatrix().multVecMatrix(local, world);
    path->unref();
    return true;
}

}  // namespace editor3d
