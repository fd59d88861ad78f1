// Objects entering and leaving the editor one at a time: object files and scene files loaded as
// one object, the current object saved, groups made and taken apart, copy, cut and paste.
#include "editor3d/Editor.h"

#include "editor3d/ObjectFiles.h"
#include "foundation/MessageBox.h"
#include "kits/scene/PickableConeKit.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableCylinderKit.h"
#include "kits/scene/PickableLightKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/PickableSphereKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "model/EnvironmentGeometry.h"
#include "model/records/SignalTable.h"

#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace editor3d {

namespace {

// While the current object is written (to its file or as clipboard text): a light's dragger, its
// handle while it is edited, is left out of the text, and shown again afterwards. A file or a
// paste never carries an interactive handle.
class LightHandleLeftOut {
public:
    // Kits that are not lights are stored as null, which turns both ends of the guard into no-ops,
    // so callers need not test the kind first.
    explicit LightHandleLeftOut(PickableShapeKit* kit) : kit_(kit && kit->isLight() ? kit : nullptr)
    {
        if (kit_)
            kit_->clearManipSep();
    }
    // Runs on scope exit, so the block around each write decides when the handle returns: it must
    // close only after the text is complete.
    ~LightHandleLeftOut()
    {
        if (kit_)
            kit_->updateLightDragger();
    }
    // A copy would bring the handle back a second time, and possibly while the write is still
    // going on.
    LightHandleLeftOut(const LightHandleLeftOut&) = delete;
    LightHandleLeftOut& operator=(const LightHandleLeftOut&) = delete;

private:
    // Not counted as a reference: the kit has to outlive the guard.
    PickableShapeKit* kit_;
};

// The pickable kit an object separator holds first; null for anything else.
PickableShapeKit* kitAtHead(SoNode* node)
{
    // The type test makes the cast below valid, and a null node is accepted so that callers can
    // pass a child without checking it.
    if (!node || !node->isOfType(SoSeparator::getClassTypeId()))
        return nullptr;
    auto* separator = static_cast<SoSeparator*>(node);
    if (separator->getNumChildren() == 0)
        return nullptr;
    SoNode* first = separator->getChild(0);
    // The returned pointer carries no reference of its own; it is good as long as the separator
    // holds the kit.
    return first->isOfType(PickableShapeKit::getClassTypeId()) ? static_cast<PickableShapeKit*>(first) : nullptr;
}

// A kit for a group member, by the class of its shape; the member becomes its object.
PickableShapeKit* kitForMember(SoNode* member)
{
    PickableShapeKit* kit = nullptr;
    SoNode* shape = nullptr;
    // The catalog is asked first because not every node kit has a part of this name. FALSE keeps
    // the lookup from creating a shape that the member does not have.
    if (member->isOfType(SoBaseKit::getClassTypeId()) &&
        static_cast<SoBaseKit*>(member)->getNodekitCatalog()->getPartNumber("shape") != SO_CATALOG_NAME_NOT_FOUND)
        shape = static_cast<SoBaseKit*>(member)->getPart("shape", FALSE);
    // A member with children in its own list is itself a group. It must keep the plain kit,
    // whatever shape it carries, so that it can be taken apart later.
    const bool nested = member->isOfType(SoBaseKit::getClassTypeId()) &&
                        static_cast<SoBaseKit*>(member)->getNodekitCatalog()->getPartNumber("childList") !=
                            SO_CATALOG_NAME_NOT_FOUND &&
                        static_cast<SoBaseKit*>(member)->getPart("childList", FALSE) &&
                        static_cast<SoNodeKitListPart*>(static_cast<SoBaseKit*>(member)->getPart("childList", FALSE))
                                ->getNumChildren() > 0;
    if (!nested && shape) {
        if (shape->isOfType(SoCone::getClassTypeId()))
            kit = new PickableConeKit;
        else if (shape->isOfType(SoCube::getClassTypeId()))
            kit = new PickableCubeKit;
        else if (shape->isOfType(SoCylinder::getClassTypeId()))
            kit = new PickableCylinderKit;
        else if (shape->isOfType(SoSphere::getClassTypeId()))
            kit = new PickableSphereKit;
        else if (shape->isOfType(SoIndexedFaceSet::getClassTypeId()))
            kit = new PickableSurfaceKit;
    }
    // Nested groups, members without a shape and shapes of other classes end here.
    if (!kit)
        kit = new PickableShapeKit;
    if (member->isOfType(SoShapeKit::getClassTypeId()))
        kit->setObject(static_cast<SoShapeKit*>(member));
    else
        kit->setPart("poObject", member);
    kit->setMainSwitch(0);
    // The kit comes back without a reference, so the caller has to take one before doing anything
    // that could release it.
    return kit;
}

SbMatrix transformMatrix(SoTransform* transform)
{
    SbMatrix matrix;
    // All five fields go in, scale orientation and centre included; leaving one out would misplace
    // members of a group that was scaled or turned about another point.
    matrix.setTransform(transform->translation.getValue(), transform->rotation.getValue(),
                        transform->scaleFactor.getValue(), transform->scaleOrientation.getValue(),
                        transform->center.getValue());
    return matrix;
}

}  // namespace

void Editor::adoptObject(SoSeparator* separator, PickableShapeKit* kit)
{
    // The kit is prepared before it enters the roots, so context, pick mode and render area are in
    // place when it is first drawn or selected. The caller must hold a reference on the separator.
    giveContext(kit);
    kit->setPickMode(0);
    kit->setRenderArea(view(ViewerSlot::Perspective));
    addToAllRoots(separator);
    if (kit->isOfType(PickableSurfaceKit::getClassTypeId())) {
        auto* surface = static_cast<PickableSurfaceKit*>(kit);
        // Without a current root the perspective root stands in, the same fallback that the
        // selection below uses.
        surface->setSceneRoot(currentRoot_ ? static_cast<SoNode*>(currentRoot_) : root(ViewerSlot::Perspective));
        surface->countVertices();
    }
    SoSelection* here = currentRoot_ ? currentRoot_ : root(ViewerSlot::Perspective);
    // Clears the old selection first, so the new object ends up as the only one selected.
    deselectAll();
    // The path to the new object is known: selecting the node would search the whole root for
    // it, once for every object of a paste.
    auto* path = new SoPath(here);
    // A new path has no references; this one keeps it alive until the selection has been made.
    path->ref();
    const int holder = here->findChild(separator);
    // The usual path has three nodes: root, separator, kit. The second form covers a kit that
    // hangs directly under the root.
    if (holder >= 0 && separator->findChild(kit) >= 0) {
        path->append(holder);
        path->append(separator->findChild(kit));
    } else if (here->findChild(kit) >= 0) {
        path->append(here->findChild(kit));
    }
    // A length of 1 means that neither form matched and the path holds just the root; selecting by
    // node is then left as the slower way.
    if (path->getLength() > 1)
        here->select(path);
    else
        here->select(kit);
    path->unref();
    viewers_.render();
}

SoSeparator* Editor::readObjectFile(const std::string& path, bool asSignal, int signalId, std::string& problem)
{
    const int type = fileTypeFromExtension(path.c_str());
    // Refused by extension before the file is read; the value is also what decides below how the
    // scene is taken in.
    if (type != 0 && type != 6 && type != 7) {
        problem = "Cannot open file " + path;
        std::fprintf(stderr, "Cannot open file %s\n", path.c_str());
        return nullptr;
    }
    SoSeparator* root = readObjectScene(path, problem);
    if (!root) {
        std::fprintf(stderr, "Problem reading file\n");
        return nullptr;
    }
    PickableShapeKit* kit = nullptr;
    SoSeparator* object = root;
    if (type == 0) {
        if (PickableShapeKit* head = kitAtHead(root)) {
            // An object saved with Save: it starts at the origin.
            kit = head;
            kit->getTransform();
            // A fresh SoTransform has no translation or rotation and a scale of 1, so a saved turn
            // or scaling is dropped along with the position. A light keeps its transform under
            // poLight, other kits under poObject.
            if (kit->isLight())
                static_cast<SoBaseKit*>(kit->getPart("poLight", TRUE))->setPart("transform", new SoTransform);
            else
                static_cast<SoBaseKit*>(kit->getPart("poObject", TRUE))->setPart("transform", new SoTransform);
        } else if (root->getNumChildren() > 1 && kitAtHead(root->getChild(1))) {
            // A built scene: its first object keeps its placement.
            object = static_cast<SoSeparator*>(root->getChild(1));
            kit = kitAtHead(object);
        } else {
            problem = "Problem reading file " + path;
            std::fprintf(stderr, "Problem reading file\n");
            root->unref();
            return nullptr;
        }
    } else {
        // A plain scene becomes one object: a plain kit in front of the file's own nodes.
        kit = new PickableShapeKit;
        // Putting the kit at index 0 gives the file's root the same form as an object separator,
        // which is what kitAtHead looks for.
        root->insertChild(kit, 0);
    }
    // Marked before adoption, so whatever reacts to the selection already sees a signal with its
    // number.
    if (asSignal) {
        kit->bSignalKit = 1;
        kit->nSignalID = signalId;
    }
    // When the object is a child of the file's root, releasing the root would otherwise be able to
    // take it along. The reference is later given up with unrefNoDelete, so the returned pointer
    // is not owned by the caller.
    object->ref();
    adoptObject(object, kit);
    root->unref();
    object->unrefNoDelete();
    return object;
}

bool Editor::writeCurrentObject(const std::string& path)
{
    if (!currentSeparator_)
        return false;
    SoOutput out;
    // Opened before the scene is touched: if this fails, the object keeps its manipulator.
    if (!out.openFile(path.c_str())) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return false;
    }
    // Taken off first because the writer would otherwise store the manipulator as part of the
    // object.
    if (currentObject_)
        currentObject_->removeManipulator(currentRoot_ ? static_cast<SoNode*>(currentRoot_)
                                                       : root(ViewerSlot::Perspective));
    {
        LightHandleLeftOut handle(currentObject_.get());
        SoWriteAction writer(&out);
        writer.apply(currentSeparator_);
    }
    out.closeFile();
    return true;
}

bool Editor::editMaterialOfSelection(MaterialEditorView* materialEditor)
{
    SoSelection* here = currentRoot_;
    for (int i = 0; here && i < here->getNumSelected(); ++i) {
        SoNode* tail = here->getPath(i)->getTail();
        if (!tail->isOfType(PickableShapeKit::getClassTypeId()))
            continue;
        auto* kit = static_cast<PickableShapeKit*>(tail);
        // The walk stops at the first group; kits that come before it in the selection have
        // already been handed to the material editor.
        if (kit->isGroup()) {
            showMessageKey("ErEditGroupMat", MsgButtons::Ok, MsgIcon::Error);
            return false;
        }
        kit->editMaterial(materialEditor);
    }
    return true;
}

// --- Groups --------------------------------------------------------------------------------------

void Editor::groupSelection()
{
    SoSelection* here = currentRoot_;
    if (!here || here->getNumSelected() == 0)
        return;
    auto* group = new PickableShapeKit;
    // Held for the whole method, since the group is worked on well before any root holds it.
    group->ref();
    auto* object = static_cast<SoShapeKit*>(group->getPart("poObject", TRUE));
    // No shape, and none written: a group saved so reads back.
    group->dropObjectShape();
    auto* members = static_cast<SoNodeKitListPart*>(object->getPart("childList", TRUE));

    // The selection is first collected and then changed: deselectAll empties the paths, so
    // everything needed from them is kept here with a reference. The three lists run in parallel,
    // one entry per member.
    std::vector<SoNode*> objects;
    std::vector<SoNode*> holders;
    std::vector<PickableShapeKit*> kits;
    EditorView* area = nullptr;
    for (int i = 0; i < here->getNumSelected(); ++i) {
        const SoPath* path = here->getPath(i);
        // Goes from the tail towards the root and stops at 1, because node n - 1 is taken as the
        // holder and the root itself is no candidate.
        for (int n = path->getLength() - 1; n >= 1; --n) {
            SoNode* node = path->getNode(n);
            if (!node->isOfType(PickableShapeKit::getClassTypeId()))
                continue;
            auto* kit = static_cast<PickableShapeKit*>(node);
            // Lights have no place in a group; they stay in the scene as they are.
            if (kit->isLight())
                continue;
            SoNode* member = kit->getPart("poObject", FALSE);
            if (!member)
                continue;
            member->ref();
            objects.push_back(member);
            SoNode* holder = path->getNode(n - 1);
            holder->ref();
            holders.push_back(holder);
            kit->ref();
            kits.push_back(kit);
            // The last kit with a render area decides which one the group gets.
            if (kit->renderArea())
                area = kit->renderArea();
        }
    }
    deselectAll();
    for (size_t i = 0; i < objects.size(); ++i) {
        // The member joins the group before its old kit lets go of it, and the reference taken
        // above covers the time between.
        members->addChild(objects[i]);
        if (holders[i]->isOfType(SoSeparator::getClassTypeId()))
            removeFromAllRoots(static_cast<SoSeparator*>(holders[i]));
        // The current object and the controller must both drop the old kit before its last
        // reference goes, or they would keep a dangling pointer.
        if (currentObject_ == kits[i])
            clearCurrent();
        controller_.forgetKit(kits[i]);
        // The member now belongs to the group alone.
        kits[i]->setPart("poObject", nullptr);
        objects[i]->unref();
        holders[i]->unref();
        kits[i]->unref();
    }
    giveContext(group);
    auto* separator = new SoSeparator;
    separator->ref();
    separator->addChild(group);
    // Must come before the select below, which looks for the group by node under the root.
    addToAllRoots(separator);
    group->dropObjectShape();
    if (area) {
        group->setRenderArea(area);
        giveContext(group);
    } else {
        group->setRenderArea(view(ViewerSlot::Perspective));
    }
    here->select(group);
    separator->unref();
    group->unref();
    viewers_.render();
}

void Editor::ungroup(SoNode* holder, PickableShapeKit* group)
{
    auto* object = static_cast<SoBaseKit*>(group->getPart("poObject", FALSE));
    auto* members = object ? static_cast<SoNodeKitListPart*>(object->getPart("childList", FALSE)) : nullptr;
    SoTransform* groupTransform = group->getTransform();
    // Taken once, before any member is changed, and applied to every member alike.
    const SbMatrix groupMatrix = transformMatrix(groupTransform);
    std::vector<SoNode*> children;
    for (int i = 0; members && i < members->getNumChildren(); ++i) {
        // The references carry the members over from the group to their new kits.
        members->getChild(i)->ref();
        children.push_back(members->getChild(i));
    }
    for (SoNode* child : children) {
        PickableShapeKit* kit = kitForMember(child);
        kit->ref();
        // The member's own placement followed by the group's: where it stood in the world.
        SoTransform* transform = kit->getTransform();
        SbMatrix matrix = transformMatrix(transform);
        // Inventor multiplies row vectors from the left, so multRight applies the group's matrix
        // second. A member at x = 10 in a group scaled by 2 and moved by 100 lands at 10 * 2 + 100
        // = 120; the other order would give 220.
        matrix.multRight(groupMatrix);
        transform->setMatrix(matrix);
        giveContext(kit);
        kit->setRenderArea(view(ViewerSlot::Perspective));
        auto* separator = new SoSeparator;
        separator->ref();
        separator->addChild(kit);
        addToAllRoots(separator);
        separator->unref();
        kit->unref();
        child->unref();
    }
    if (currentObject_ == group)
        clearCurrent();
    // Done while the caller still holds the group, so both comparison and pointer are valid here.
    controller_.forgetKit(group);
    // Only now does the old group leave the scene; with a null holder this step is left out.
    if (holder && holder->isOfType(SoSeparator::getClassTypeId()))
        removeFromAllRoots(static_cast<SoSeparator*>(holder));
}

void Editor::ungroupSelection()
{
    SoSelection* here = currentRoot_;
    if (!here)
        return;
    // Collected first for the same reason as in groupSelection: clearing the selection ends the
    // paths that lead to these nodes.
    std::vector<std::pair<SoNode*, PickableShapeKit*>> groups;
    for (int i = 0; i < here->getNumSelected(); ++i) {
        const SoPath* path = here->getPath(i);
        SoNode* tail = path->getTail();
        // Single objects in a mixed selection are passed over and end up deselected.
        if (!tail->isOfType(PickableShapeKit::getClassTypeId()) || !static_cast<PickableShapeKit*>(tail)->isGroup())
            continue;
        // A path of length 1 has no parent node, which gives a null holder.
        SoNode* holder = path->getLength() >= 2 ? path->getNodeFromTail(1) : nullptr;
        tail->ref();
        if (holder)
            holder->ref();
        groups.emplace_back(holder, static_cast<PickableShapeKit*>(tail));
    }
    deselectAll();
    for (auto& [holder, group] : groups) {
        ungroup(holder, group);
        if (holder)
            holder->unref();
        group->unref();
    }
    viewers_.render();
}

// --- The clipboard -----------------------------------------------------------------------------------

std::string Editor::copyObject()
{
    if (!currentObject_ || !currentSeparator_)
        return std::string();
    currentObject_->removeManipulator(currentRoot_ ? static_cast<SoNode*>(currentRoot_)
                                                   : root(ViewerSlot::Perspective));
    // A plain copy ends the life of a record kept by an earlier cut; otherwise a later paste would
    // build its signal from the wrong one.
    keptSignal_.reset();
    // The copied node stands in a separator of its own, so that the text reads back the same
    // whether the node is a separator or a light's kit.
    auto* wrapper = new SoSeparator;
    // Without a reference the wrapper could be deleted by an action that refs and unrefs it while
    // writing.
    wrapper->ref();
    wrapper->addChild(currentObject_->isLight() ? static_cast<SoNode*>(currentObject_.get())
                                                : static_cast<SoNode*>(currentSeparator_));
    std::string text;
    {
        LightHandleLeftOut handle(currentObject_.get());
        text = sceneText(wrapper);
    }
    // Releases just the wrapper; the object is still held by the scene.
    wrapper->unref();
    // The manipulator the object had (the direct one) again.
    if (currentObject_ && manipulatorMode_ == 0 && currentRoot_)
        currentObject_->setManipulator(currentObject_->renderArea(), 0, currentRoot_);
    return text;
}

std::string Editor::cutObject()
{
    if (!currentObject_ || !currentSeparator_)
        return std::string();
    // The record is copied by value while the object still exists, so a paste does not depend on
    // the table keeping it after the deletion.
    std::unique_ptr<TrafficSignal> kept;
    if (currentObject_->isSignal())
        if (TrafficSignalTable* table = host_.signalTable())
            if (TrafficSignal* record = table->findById(currentObject_->getSignalId()))
                kept = std::make_unique<TrafficSignal>(*record);
    std::string text = copyObject();
    // Has to follow copyObject, which clears keptSignal_.
    keptSignal_ = std::move(kept);
    deleteCurrentObject();
    deselectAll();
    return text;
}

int Editor::pasteObjects(const std::string& text, std::string& problem)
{
    SoSeparator* root = readObjectSceneText(text, problem);
    if (!root)
        return 0;
    // The copied nodes stand in the copy's own separator (the reader may give it back as the
    // root, or hold it in one of its own).
    SoSeparator* list = root;
    // Goes down one level only if the single child is a separator without a kit at its head. If
    // that child is an object itself, the root is already the list.
    if (root->getNumChildren() == 1 && !kitAtHead(root->getChild(0)) &&
        root->getChild(0)->isOfType(SoSeparator::getClassTypeId()))
        list = static_cast<SoSeparator*>(root->getChild(0));
    int added = 0;
    // A snapshot, so the loop does not depend on the list staying unchanged. The root keeps the
    // nodes alive until it is released after the loop.
    std::vector<SoNode*> nodes;
    for (int i = 0; i < list->getNumChildren(); ++i)
        nodes.push_back(list->getChild(i));
    for (SoNode* node : nodes) {
        SoSeparator* separator = nullptr;
        PickableShapeKit* kit = nullptr;
        // A copied light stands as a bare kit and needs a separator of its own here; other objects
        // bring theirs.
        if (node->isOfType(PickableLightKit::getClassTypeId())) {
            kit = static_cast<PickableShapeKit*>(node);
            separator = new SoSeparator;
            separator->addChild(kit);
        } else if ((kit = kitAtHead(node)) != nullptr) {
            separator = static_cast<SoSeparator*>(node);
        } else {
            continue;
        }
        separator->ref();
        if (kit->isSignal() && kit->isOfType(PickableSignalKit::getClassTypeId())) {
            TrafficSignalTable* table = host_.signalTable();
            // A signal cannot exist without a record, so it is skipped and not counted, while the
            // other objects are still pasted.
            if (!table) {
                separator->unref();
                continue;
            }
            TrafficSignal source;
            bool found = false;
            // A cut signal takes precedence over the table. The record is not cleared here, so a
            // further paste finds it again.
            if (keptSignal_) {
                source = *keptSignal_;
                found = true;
            } else if (TrafficSignal* own = table->findById(kit->getSignalId())) {
                source = *own;
                found = true;
            }
            // The source has been copied by value by now, so it stays valid even if the table
            // moves its records while growing.
            const int id = table->addSignals(1);
            TrafficSignal* made = table->findById(id);
            if (made) {
                if (found) {
                    *made = source;
                    // The assignment has also copied the source's number: with source 7 and new
                    // record 12 it must be set back to 12, or two records would share one number.
                    made->id = id;
                }
                const std::string name = pastedSignalName(copyPrefix, found ? source.name : made->name);
                // Zeroing the field first ends the name properly: a name that fills the field or
                // exceeds it is cut to one byte less than the field's size.
                std::memset(made->name, 0, sizeof(made->name));
                std::memcpy(made->name, name.data(), name.size() < sizeof(made->name) ? name.size()
                                                                                      : sizeof(made->name) - 1);
                made->makeLightNames();
                kit->setSignalId(id);
                // Comes last, when number, name and light names of the record are final.
                static_cast<PickableSignalKit*>(kit)->buildFromSignal(*made);
            }
        }
        adoptObject(separator, kit);
        pendingPlaced_ = true;
        // Pasted beside where it was copied from.
        SoTransform* transform = kit->getTransform();
        const SbVec3f at = transform->translation.getValue();
        // An object at (100, 50, 0) lands at (124, 74, 0); the height is kept.
        transform->translation.setValue(at[0] + 24, at[1] + 24, at[2]);
        separator->unref();
        ++added;
    }
    // Lets go of what was not adopted; adopted objects are held by the editor's roots.
    root->unref();
    // A message that is already set is kept, being more precise than this general one.
    if (added == 0 && problem.empty())
        problem = "The clipboard holds no object of the editor.";
    viewers_.render();
    return added;
}

}  // namespace editor3d
