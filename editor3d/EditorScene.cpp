// The system scenes of the editor (grids, axis, overlay) and the scene going in and out: the
// environment's objects loaded into the roots, the edited scene built from them.
#include "editor3d/Editor.h"

#include "kits/runtime/KitHost.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/SystemSceneFile.h"
#include "model/EnvironmentModel.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>

#include <vector>

namespace editor3d {

namespace {

const char kVersionMark[] = "QEL VERSION 1.0 FILE";

// Scene read errors go to the main view's error console while the editor reads a scene; a
// texture file that could not be read is not reported.
void editorReadError(const SoError* error, void*)
{
    const std::string report = error ? error->getDebugString().getString() : "";
    if (!isIgnoredSceneReadError(report))
        kitHost().errorConsole(report + "\n\n");
}

class ReadErrorScope {
public:
    ReadErrorScope()
        : previous_(SoReadError::getHandlerCallback()), previousData_(SoReadError::getHandlerData())
    {
        SoReadError::setHandlerCallback(editorReadError, nullptr);
    }
    ~ReadErrorScope() { SoReadError::setHandlerCallback(previous_, previousData_); }
    ReadErrorScope(const ReadErrorScope&) = delete;
    ReadErrorScope& operator=(const ReadErrorScope&) = delete;

private:
    SoErrorCB* previous_;
    void* previousData_;
};

// The first node of the type named so under root (kits entered); null when none.
template <typename Node>
Node* namedNode(SoNode* root, const char* name)
{
    Node* found = nullptr;
    walkScene(root, [&](SoNode* node, SoNode*) {
        if (node->getName() == name && node->isOfType(Node::getClassTypeId())) {
            found = static_cast<Node*>(node);
            return false;
        }
        return true;
    });
    return found;
}

// The overlay is drawn into the 80 by 80 pixels at the bottom left of the perspective viewer.
void overlayCorner(void*, SoAction* action)
{
    if (!action->isOfType(SoGLRenderAction::getClassTypeId()))
        return;
    SoState* state = action->getState();
    SbViewportRegion corner = SoViewportRegionElement::get(state);
    corner.setViewportPixels(0, 0, 80, 80);
    SoViewportRegionElement::set(state, corner);
}

}  // namespace

SoSeparator* Editor::readSystemFile(const std::string& name)
{
    ReadErrorScope errors;
    return readSystemSceneFile(name);
}

void Editor::addSystemScenes()
{
    // A grid spaced by the grid size, and shown by the program's grid switch.
    auto readGrid = [this](ViewerSlot slot) -> SoNode* {
        SoSeparator* grid = readSystemFile(gridFileOf(slot));
        if (!grid)
            return new SoSeparator;
        if (auto* scale = namedNode<SoScale>(grid, "GridScale")) {
            const float spacing = gridSize_ > 0 ? gridSize_ : 120.0f;
            scale->scaleFactor.setValue(spacing, spacing, spacing);
        }
        if (auto* shown = namedNode<SoSwitch>(grid, "GridSwitch"))
            if (SoField* field = SoDB::getGlobalField("showGrid"); field && field->isOfType(SoSFInt32::getClassTypeId()))
                shown->whichChild.connectFrom(field);
        grid->unrefNoDelete();
        return grid;
    };
    auto addGrids = [&]() {
        SoNode* top = readGrid(ViewerSlot::Top);
        SoNode* front = readGrid(ViewerSlot::Front);
        SoNode* right = readGrid(ViewerSlot::Right);
        root(ViewerSlot::Top)->addChild(top);
        root(ViewerSlot::Front)->addChild(front);
        root(ViewerSlot::Right)->addChild(right);
        // The perspective viewer shows the ground's grid.
        root(ViewerSlot::Perspective)->addChild(top);
    };
    addGrids();
    SoSeparator* axis = readSystemFile("axis.iv");
    SoNode* axisNode = axis ? static_cast<SoNode*>(axis) : new SoSeparator;
    axisNode->ref();
    for (SoSelection* root : roots_)
        root->addChild(axisNode);
    axisNode->unref();
    // The second grid of every root.
    addGrids();
}

void Editor::setUpOverlay()
{
    ReadErrorScope errors;
    overlay_ = readSystemFile("overlay.iv");
    if (!overlay_)
        return;
    auto* corner = new SoCallback;
    corner->setCallback(overlayCorner);
    overlay_->insertChild(corner, 0);
    SoSearchAction search;
    search.setType(SoText2::getClassTypeId());
    search.setInterest(SoSearchAction::FIRST);
    // The text stands in a switch that hides it.
    search.setSearchingAll(TRUE);
    search.apply(overlay_);
    if (search.getPath()) {
        overlayText_ = static_cast<SoText2*>(search.getPath()->getTail());
        overlayText_->string = "sampleText";
    }
}

void Editor::turnOverlay(const SbRotation& cameraOrientation)
{
    if (auto* turn = overlay_ ? namedNode<SoRotation>(overlay_, "OverlayTurn") : nullptr)
        turn->rotation = cameraOrientation.inverse();
}

// --- The scene going in and out -----------------------------------------------------------------

namespace {

bool isVersionMark(const SoNode* node)
{
    return node->isOfType(SoInfo::getClassTypeId()) && static_cast<const SoInfo*>(node)->string.getValue() == kVersionMark;
}

// Whether a version mark stands anywhere in the scene where a search finds it: in groups and
// the shown children of switches, never among the parts of a node kit. Walked by hand: a search
// action costs a traversal state per node, and an edited scene holds thousands of objects.
bool holdsVersionMark(const SoNode* node)
{
    const SoType type = node->getTypeId();
    if (type != SoSeparator::getClassTypeId()) {
        if (type.isDerivedFrom(SoBaseKit::getClassTypeId()))
            return false;
        if (isVersionMark(node))
            return true;
        if (!type.isDerivedFrom(SoGroup::getClassTypeId()))
            return false;
    }
    const auto* group = static_cast<const SoGroup*>(node);
    const int count = group->getNumChildren();
    if (node->isOfType(SoSwitch::getClassTypeId())) {
        const int shown = static_cast<const SoSwitch*>(node)->whichChild.getValue();
        if (shown != SO_SWITCH_ALL)
            return shown >= 0 && shown < count && holdsVersionMark(group->getChild(shown));
    }
    for (int i = 0; i < count; ++i)
        if (holdsVersionMark(group->getChild(i)))
            return true;
    return false;
}

}  // namespace

void Editor::addVersionInfo(SoGroup* scene)
{
    if (!scene)
        return;
    // The mark stands at the head of the scenes the editor builds, yet one further down counts.
    if (holdsVersionMark(scene))
        return;
    auto* mark = new SoInfo;
    mark->string = kVersionMark;
    scene->insertChild(mark, 0);
}

SoSeparator* Editor::buildEditedScene()
{
    // A surface being drawn without a face, or an object never placed, is not part of the scene.
    setEditMode(0);
    disarmCreateCallbacks();
    auto* scene = new SoSeparator;
    scene->ref();
    SoSelection* perspective = root(ViewerSlot::Perspective);
    const int count = perspective->getNumChildren();
    // The version mark is looked for while the objects go in (as addVersionInfo would): an
    // object separator that holds its kit alone has none, only other children are searched.
    bool marked = false;
    for (int i = kFirstObjectChild; i < count; ++i) {
        SoNode* child = perspective->getChild(i);
        PickableShapeKit* kit = kitOfRootChild(child);
        if (kit) {
            if (currentObject_ == kit)
                kit->removeManipulator(currentRoot_ ? static_cast<SoNode*>(currentRoot_) : perspective);
            if (kit->isLight())
                kit->clearManipSep();
            if (kit->getPickMode() != 2)
                kit->setPickMode(2);
        }
        const bool kitAlone = kit && (child == kit || static_cast<SoGroup*>(child)->getNumChildren() == 1);
        if (!marked && !kitAlone)
            marked = holdsVersionMark(child);
        scene->addChild(child);
    }
    if (!marked) {
        auto* mark = new SoInfo;
        mark->string = kVersionMark;
        scene->insertChild(mark, 0);
    }
    return scene;
}

void Editor::loadSceneObjects(SoGroup* scene)
{
    if (!scene)
        return;
    // Walked over a copy of the list: adding an object to the roots does not change the scene,
    // yet a caller may pass a root that shares children.
    std::vector<SoNode*> children;
    for (int i = 0; i < scene->getNumChildren(); ++i) {
        scene->getChild(i)->ref();
        children.push_back(scene->getChild(i));
    }
    SoSelection* perspective = root(ViewerSlot::Perspective);
    for (SoNode* child : children) {
        SoSeparator* passed = nullptr;
        if (child->isOfType(PickableShapeKit::getClassTypeId())) {
            auto* kit = static_cast<PickableShapeKit*>(child);
            kit->setPickMode(0);
            giveContext(kit);
            if (kit->isLight())
                kit->updateLightDragger();
            // A light stands in the roots itself; any other kit standing alone in the scene gets
            // an object separator, so that it stays in the edited scene too.
            passed = new SoSeparator;
            passed->addChild(kit);
        } else if (child->isOfType(SoSeparator::getClassTypeId())) {
            passed = static_cast<SoSeparator*>(child);
            if (PickableShapeKit* kit = kitOfRootChild(passed)) {
                kit->setPickMode(0);
                giveContext(kit);
                if (kit->isOfType(PickableSurfaceKit::getClassTypeId())) {
                    auto* surface = static_cast<PickableSurfaceKit*>(kit);
                    surface->setRenderArea(view(ViewerSlot::Perspective));
                    surface->setSceneRoot(currentRoot_ ? static_cast<SoNode*>(currentRoot_) : perspective);
                    surface->countVertices();
                }
            }
        } else if (!(child->isOfType(SoInfo::getClassTypeId()) &&
                     static_cast<SoInfo*>(child)->string.getValue() == kVersionMark)) {
            // Whatever else the scene holds is kept (the version mark is made again).
            passed = new SoSeparator;
            passed->addChild(child);
        }
        if (passed) {
            passed->ref();
            addToAllRoots(passed);
            passed->unref();
        }
        child->unref();
    }
    viewers_.render();
}

void Editor::removeSceneObjects(SoGroup* scene)
{
    if (!scene)
        return;
    std::vector<SoNode*> children;
    for (int i = 0; i < scene->getNumChildren(); ++i) {
        scene->getChild(i)->ref();
        children.push_back(scene->getChild(i));
    }
    for (SoNode* child : children) {
        PickableShapeKit* kit = kitOfRootChild(child);
        if (kit)
            kit->setPickMode(0);
        if (child->isOfType(PickableShapeKit::getClassTypeId())) {
            // A kit standing alone: the separator that holds it in the roots.
            for (SoSelection* root : roots_)
                for (int i = root->getNumChildren() - 1; i >= kFirstObjectChild; --i) {
                    SoNode* held = root->getChild(i);
                    if (held == child || (held->isOfType(SoSeparator::getClassTypeId()) &&
                                          static_cast<SoSeparator*>(held)->getNumChildren() == 1 &&
                                          static_cast<SoSeparator*>(held)->getChild(0) == child))
                        root->removeChild(i);
                }
        } else if (child->isOfType(SoSeparator::getClassTypeId())) {
            removeFromAllRoots(static_cast<SoSeparator*>(child));
        }
        if (currentObject_ == kit)
            clearCurrent();
        controller_.forgetKit(kit);
        child->unref();
    }
    viewers_.render();
}

void Editor::releaseObjects()
{
    SoSelection* perspective = root(ViewerSlot::Perspective);
    if (!perspective)
        return;
    if (currentObject_)
        currentObject_->removeManipulator(currentRoot_ ? static_cast<SoNode*>(currentRoot_) : perspective);
    for (int i = kFirstObjectChild; i < perspective->getNumChildren(); ++i) {
        PickableShapeKit* kit = kitOfRootChild(perspective->getChild(i));
        if (!kit)
            continue;
        // The kits outlive the editor in the environment's scene: nothing of it stays with them.
        kit->setEditorContext(nullptr, nullptr, nullptr);
        kit->setRenderArea(nullptr);
        kit->setPart("poPickCB", nullptr);
        if (kit->isLight())
            kit->clearManipSep();
        if (kit->isOfType(PickableSurfaceKit::getClassTypeId()))
            static_cast<PickableSurfaceKit*>(kit)->setSceneRoot(nullptr);
    }
    controller_.forgetKit(currentObject_.get());
    currentObject_ = nullptr;
}

}  // namespace editor3d
