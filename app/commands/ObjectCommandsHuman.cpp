// ObjectCommands on the humans of Human mode: adding, editing, copying and deleting a human, and the
// click on a segment of the shown human, which opens that segment's editor.
#include "app/commands/ObjectCommandsSupport.h"
#include "app/api/dialogs/HumanEditorDialogs.h"
#include "app/api/DialogRegistry.h"
#include "app/commands/ObjectPicking.h"

// Handles the human list of the case: a dialog supplies or changes the data, the manager takes
// ownership of the node under an id, and the node's kit is then shown alone in the scene with its
// entry in the combo box. Editing either updates the node in place or puts another node under the
// same id, so that events keep finding it. A click on a segment sets currentSegment_, which the
// segment dialog works on.
void ObjectCommands::addNewHuman()
{
    HumanManager* humans = humansOf(view_);
    if (!humans)
        return;
    StatusText status(view_, "Human Information Dialog");
    HumanBodyDataRequest request;
    request.human = std::make_unique<HumanNode>(false, false);
    HuInfo working = request.human->info;
    // The dialog gets a copy of the info and may also exchange request.human for another node, so
    // the human is taken from the request only after OK.
    request.info = &working;
    request.newHuman = true;
    if (!view_.dialogs().ask(&HumanBodyDataDialog::humanBodyData, view_.frame(), request))
        return;
    if (!request.human) {
        showMessageKey("ErHuFailedGetHumanMsg");
        return;
    }
    std::unique_ptr<HumanNode> human = std::move(request.human);
    // The name is copied onto itself to bound it: a name of 31 or more characters keeps its first
    // 30 and a closing zero. This works because fixedText makes a separate string before copyText
    // clears the field.
    copyText(human->info.name, 31, fixedText(human->info.name, sizeof human->info.name));
    human->setCreatedHere(true);
    view_.document()->setModified(1);
    // After release() the manager owns the human, and this pointer is what the rest of the command
    // uses.
    HumanNode* added = human.get();
    const int32_t id = humans->addNode(human.release());
    refreshHumanKit(*added);
    if (view_.viewer())
        view_.viewer()->setAutoClipping(TRUE);
    showSingleObject(reinterpret_cast<SoNode*>(added->humanKit()), PickCallback::Human);
    view_.frame()->addObjectComboItem(added->getName(), id);
}

// Edits a human under its id. There are two ways: a negative sex selects the body data dialog,
// which works on the node itself, and other humans get the information dialog, which works on a
// copy and can lead to a different database human.
void ObjectCommands::editHuman(int32_t id)
{
    HumanManager* humans = humansOf(view_);
    HumanNode* human = humans ? humans->findHuman(id) : nullptr;
    if (!human)
        return;
    CalcManager* events = view_.events();
    const bool inCalculatedEvent = events && events->isObjectInAnyOutputTracks(id);
    // The copy is taken before the dialog because the body data dialog can change human->info
    // directly; without it there would be nothing to compare with.
    const HuInfo old = human->info;
    StatusText status(view_, "Human Information Dialog");
    const bool generated = human->info.sex < 0;
    HuInfo changed = human->info;
    bool accepted = false;
    if (generated) {
        HumanBodyDataRequest request;
        request.info = &changed;
        request.edited = human;
        request.newHuman = false;
        request.id = id;
        request.notInCalculatedEvent = !inCalculatedEvent;
        accepted = view_.dialogs().ask(&HumanBodyDataDialog::humanBodyData, view_.frame(), request);
        // The result is in the node here, so it is copied back and the comparison below can treat
        // both kinds alike.
        if (accepted)
            changed = human->info;
    } else {
        accepted = view_.dialogs().ask(&HumanInfoDialog::humanInfo, view_.frame(), changed, id, !inCalculatedEvent);
    }
    if (!accepted)
        return;
    // The events that use the human need recalculation (after OK, whatever they hold).
    if (events)
        events->markEventsUsingObjectDirty(id, languageText("DirtyHumanInfo"));
    view_.document()->setModified(1);

    const bool renameOnly = generated ? sameHumanBodyBlock(old, changed) : sameHumanSizeBlock(old, changed);
    SceneKit* scene = view_.objectSceneKit();
    // When the compared block is the same, only the name and the location are taken over; neither
    // a database human nor a fresh set of segment colours is needed.
    if (renameOnly) {
        copyText(human->info.name, sizeof human->info.name, fixedText(changed.name, sizeof changed.name));
        human->info.location = changed.location;
        human->updateSceneParts();
    } else {
        if (!generated) {
            // The database human of the new codes takes the old one's place under its id; without
            // one the human stays as it was.
            VdbCatalog* catalog = theVdbCatalog();
            std::unique_ptr<HumanNode> replacement = catalog ? catalog->loadHumanByInfo(changed) : nullptr;
            if (!replacement) {
                showMessageKey("ErHuFailedGetHumanMsg");
                return;
            }
            // The scene lets go of the old kit before its node is removed. The old node must leave
            // the list first, since the new one is added under the same id, and human is pointed
            // at the new node because the old pointer is dead after removeNode.
            if (scene)
                scene->clear();
            humans->removeNode(id);
            human = replacement.get();
            humans->addNode(replacement.release(), id);
        }
        copyText(human->info.name, sizeof human->info.name, fixedText(changed.name, sizeof changed.name));
        human->info.location = changed.location;
        refreshHumanKit(*human);
    }
    if (scene) {
        // The kit is put in again in each case, as the node and its kit may be different ones by
        // now.
        scene->clear();
        scene->addChild(reinterpret_cast<SoNode*>(human->humanKit()));
    }
    int32_t unused = 0;
    int index = -1;
    if (selectedComboId(unused, index))
        replaceComboEntry(index, human->getName(), id);
}

// Makes a second human from the one chosen in the copy dialog. The name is written after copyData,
// which would otherwise bring back the source's name.
void ObjectCommands::copyHuman()
{
    HumanManager* humans = humansOf(view_);
    std::string name;
    auto* source = static_cast<HumanNode*>(
        askCopyName(humans, 1, "Copy Human Dialog", "Hum,CopyObjectDlg::OnInitDialog", name));
    if (!source)
        return;
    auto copy = std::make_unique<HumanNode>(false, false);
    copy->copyData(*source);
    copy->setCreatedHere(true);
    // A name too long for the field is cut, and the field still ends with a zero.
    copyText(copy->info.name, sizeof copy->info.name, name);
    HumanNode* added = copy.get();
    const int32_t newId = humans->addNode(copy.release());
    added->updateSceneParts();
    if (view_.viewer())
        view_.viewer()->setAutoClipping(TRUE);
    showSingleObject(reinterpret_cast<SoNode*>(added->humanKit()), PickCallback::Human);
    view_.frame()->addObjectComboItem(added->getName(), newId);
}

void ObjectCommands::deleteHuman(int32_t id)
{
    HumanManager* humans = humansOf(view_);
    if (!humans || showMessageKey("ErHuDeleteConfirmMsg", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    // The result is the id of the human to show next. When the list is empty, findHuman yields
    // null and the scene stays without a human.
    const int32_t first = removeAndShowFirst(*humans, id);
    if (HumanNode* human = humans->findHuman(first); human && view_.objectSceneKit())
        view_.objectSceneKit()->addChild(reinterpret_cast<SoNode*>(human->humanKit()));
    validatePlaybackVariableLists();
}

// Gives the segments the common colour and updates the scene parts from them, in this order so
// that the kit shows the new colour. A human without records keeps its segment data untouched.
void ObjectCommands::refreshHumanKit(HumanNode& human)
{
    if (human.hasRecords()) {
        for (int s = 0; s < kHumanSegmentCount; ++s)
            human.segments[s].color = Vector3(kSegmentColour[0], kSegmentColour[1], kSegmentColour[2]);
    }
    human.updateSceneParts();
}

void ObjectCommands::onClickHumCG(const SoPath* path)
{
    // A click here only opens an editor, so the picked part does not stay selected.
    if (SoSelection* root = view_.selectionRoot())
        root->deselectAll();
    SoType sphere = SoType::fromName("PickableSphereKit");
    // An unregistered type name gives badType, and the click is then ignored instead of searching
    // the path for an invalid type.
    SoNode* tail = sphere == SoType::badType() ? nullptr : nodeOfType(path, sphere);
    if (!tail)
        return;
    const std::string name = tail->getName().getString();
    if (name.size() < 2)
        return;
    // The kit's name is one character followed by the segment's number: "S7" gives 7. A shorter
    // name has no number and was turned away above; text that is not a number gives 0.
    currentSegment_ = std::atoi(name.c_str() + 1);
    const std::string saved = view_.statusText();
    view_.setStatusText("Human CG Dialog");
    const bool accepted = view_.dialogs().ask(&HumanSegmentDialog::humanSegment, view_.frame(), currentSegment_);
    view_.setStatusText(std::string());
    // The panel's colour button: the segment's colour in the view's colour editor.
    if (accepted) {
        view_.document()->setModified(1);
        view_.OnHumcgColor();
    }
}
