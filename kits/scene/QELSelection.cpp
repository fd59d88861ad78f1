#include "kits/scene/QELSelection.h"

#include "kits/runtime/SceneWalk.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/MarkersKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/TireOrWheelKit.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoShapeKit.h>

SO_NODE_SOURCE(QELSelection);

SoNode* findNodeOfType(SoType type, SoNode* root)
{
    SoNode* found = nullptr;
    walkScene(root, [&](SoNode* node, SoNode*) {
        if (node->isOfType(type)) {
            found = node;
            return false;
        }
        return true;
    });
    return found;
}

namespace {

// The first node of the type under node, looking only through groups and scene root kits: the
// environment kit and the view's marker kit sit in a scene root kit's list, never among the
// parts of an object's kit, so a lookup made for every mouse event need not enter the thousands
// of shape kits of a large environment. Nothing below a node of the type "skip" is looked at.
SoNode* firstInSceneLists(SoNode* node, SoType type, SoType skip)
{
    if (node->isOfType(type))
        return node;
    if (skip != SoType::badType() && node->isOfType(skip))
        return nullptr;
    if (node->isOfType(SoBaseKit::getClassTypeId()) && !node->isOfType(SceneKit::getClassTypeId()))
        return nullptr;
    SoChildList* children = node->getChildren();
    for (int i = 0; children && i < children->getLength(); ++i)
        if (SoNode* found = firstInSceneLists((*children)[i], type, skip))
            return found;
    return nullptr;
}

} // namespace

void QELSelection::initClass()
{
    SO_NODE_INIT_CLASS(QELSelection, SoSelection, "Selection");
}

QELSelection::QELSelection()
{
    SO_NODE_CONSTRUCTOR(QELSelection);
    isBuiltIn = TRUE;
    policy = SoSelection::SINGLE;
    setPickFilterCallback(pickFilter, this, TRUE);
    addSelectionCallback(selectionDispatcher, this);
    addDeselectionCallback(deselectionDispatcher, this);
}

QELSelection::~QELSelection() = default;

void QELSelection::setSelectionCallback(PathCallback callback, void* data)
{
    selectionCallback_ = callback;
    selectionCallbackData_ = data;
}

void QELSelection::setDeselectionCallback(PathCallback callback, void* data)
{
    deselectionCallback_ = callback;
    deselectionCallbackData_ = data;
}

void QELSelection::setAlternateCallbacks(PathCallback select, void* selectData, PathCallback deselect,
                                         void* deselectData)
{
    alternateSelectionCallback_ = select;
    alternateSelectionData_ = selectData;
    alternateDeselectionCallback_ = deselect;
    alternateDeselectionData_ = deselectData;
}

void QELSelection::handleEvent(SoHandleEventAction* action)
{
    const SoEvent* event = action ? action->getEvent() : nullptr;
    if (!event)
        return;
    const bool isButton = event->isOfType(SoMouseButtonEvent::getClassTypeId());
    if (isButton) {
        const auto state = static_cast<const SoMouseButtonEvent*>(event)->getState();
        if (state == SoButtonEvent::DOWN)
            buttonHeld_ = true;
        else if (state == SoButtonEvent::UP)
            buttonHeld_ = false;
    }
    if (eventHandler_ && eventHandler_->handleSelectionEvent(action, this))
        return;

    auto* environment = static_cast<EnvironmentKit*>(
        firstInSceneLists(this, EnvironmentKit::getClassTypeId(), SoType::badType()));
    if (environment && environment->getToolMode() != EnvironmentKit::NoTool) {
        if (event->isOfType(SoLocation2Event::getClassTypeId()) && !buttonHeld_)
            return;
        if (environment->handleMarkerEvent(action, this)) {
            action->setHandled();
            return;
        }
    }
    // Keyboard and mouse-move events do not reach the standard selection handling.
    if (!isButton)
        return;
    if (static_cast<const SoMouseButtonEvent*>(event)->getButton() == SoMouseButtonEvent::BUTTON1)
        alternateMode_ = false;
    inherited::handleEvent(action);
}

SoPath* QELSelection::pickFilter(void* data, const SoPickedPoint* picked)
{
    const SoPath* path = picked ? picked->getPath() : nullptr;
    if (!path) {
        if (data)
            static_cast<QELSelection*>(data)->deselectAll();
        return new SoPath;
    }
    const SoType kitType = SoBaseKit::getClassTypeId();
    const SoType wheelType = TireOrWheelKit::getClassTypeId();
    const SoType shapeKitType = SoShapeKit::getClassTypeId();
    for (int i = fullPathLength(path) - 1; i >= 0; --i) {
        SoNode* node = path->getNode(i);
        if (node->isOfType(kitType) && !node->isOfType(wheelType) && !node->isOfType(shapeKitType))
            return path->copy(0, i + 1);
    }
    return new SoPath;
}

MarkersKit* QELSelection::getMarkersKit()
{
    // Not the image tool's markers inside the environment kit.
    if (SoNode* found = firstInSceneLists(this, MarkersKit::getClassTypeId(), EnvironmentKit::getClassTypeId()))
        return static_cast<MarkersKit*>(found);
    auto* scene = static_cast<SceneKit*>(firstInSceneLists(this, SceneKit::getClassTypeId(), SoType::badType()));
    if (!scene)
        return nullptr;
    auto* markers = new MarkersKit;
    scene->addChild(markers);
    return markers;
}

void QELSelection::selectionDispatcher(void* data, SoPath* path)
{
    auto* self = static_cast<QELSelection*>(data);
    if (self->alternateMode_) {
        if (self->alternateSelectionCallback_)
            self->alternateSelectionCallback_(self->alternateSelectionData_, path);
    } else if (self->selectionCallback_) {
        self->selectionCallback_(self->selectionCallbackData_, path);
    }
}

void QELSelection::deselectionDispatcher(void* data, SoPath* path)
{
    auto* self = static_cast<QELSelection*>(data);
    if (self->alternateMode_) {
        if (self->alternateDeselectionCallback_)
            self->alternateDeselectionCallback_(self->alternateDeselectionData_, path);
    } else if (self->deselectionCallback_) {
        self->deselectionCallback_(self->deselectionCallbackData_, path);
    }
}
