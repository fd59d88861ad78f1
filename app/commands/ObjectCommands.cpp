/*
 * Routes the object commands to the code for the kind of object that the current mode stands for.
 * The toolbar's object combo links the parts: its entries carry an object id as item data,
 * selectedComboId reads that id back, and the handlers use it to find the node in the manager of
 * that kind. Adding, deleting and choosing an object must therefore keep manager, combo and object
 * scene in step. In Environment mode copy, cut, paste and delete go to the 3-D editor's session
 * instead, and do nothing while there is none.
 */
#include "app/commands/ObjectCommandsSupport.h"
#include "app/api/dialogs/ShellDialogs.h"
#include "app/api/DialogRegistry.h"
#include "app/commands/EditorCommands.h"

ObjectCommands::ObjectCommands(CVELDRAView& view) : view_(view) {}

void ObjectCommands::registerCommands()
{
    view_.registerCommand(cmd::AddNewObject, [this] { OnModeAddNew(); });
    view_.registerCommand(cmd::AddPreviousObject, [this] { OnModeAddPrevious(); });
    view_.registerCommand(cmd::ObjectInfo, [this] { OnModeEditinformation(); });
    view_.registerCommand(cmd::EditCopy, [this] { OnEditCopy(); });
    view_.registerCommand(cmd::EditCut, [this] { OnEditCut(); });
    view_.registerCommand(cmd::EditPaste, [this] { OnEditPaste(); });
    view_.registerCommand(cmd::EditDelete, [this] { OnEditDelete(); });
    view_.registerCommand(cmd::EditDeleteMenu, [this] { OnEditDelete(); });
}

// On failure id keeps the value the caller gave it, so callers start it at 0. The index becomes -1
// when the combo exists but has no current entry.
bool ObjectCommands::selectedComboId(int32_t& id, int& index) const
{
    CMainFrame* frame = view_.frame();
    if (!frame || !frame->toolBar())
        return false;
    QComboBox* combo = frame->toolBar()->objectCombo();
    index = combo->currentIndex();
    if (index < 0)
        return false;
    id = combo->itemData(index).toInt();
    return true;
}

// The entry is taken out and put back at the same index with its id. Removing it moves the combo's
// selection, so the index has to be made current again.
void ObjectCommands::replaceComboEntry(int index, const std::string& text, int32_t id)
{
    QComboBox* combo = view_.frame()->toolBar()->objectCombo();
    combo->removeItem(index);
    combo->insertItem(index, qs(text), id);
    combo->setCurrentIndex(index);
}

void ObjectCommands::endOfCommand()
{
    view_.fillCameraCombo(1);
    view_.update();
}

// The callback is installed first and stays installed even when there is no root or scene to show
// the kit in. A null kit leaves the object scene empty but still attached.
void ObjectCommands::showSingleObject(SoNode* kit, PickCallback callback)
{
    installPickCallback(callback);
    SoSelection* root = view_.selectionRoot();
    SceneKit* scene = view_.objectSceneKit();
    if (!root || !scene)
        return;
    // The scene may still hang under the root from the object shown before. Adding it again
    // without this removal would put it there twice.
    if (root->findChild(scene) >= 0)
        root->removeChild(scene);
    scene->clear();
    if (kit)
        scene->addChild(kit);
    root->addChild(scene);
    view_.showRootInViewer();
    view_.applyHeadlight();
}

void ObjectCommands::OnModeAddNew()
{
    switch (view_.mode()) {
    case Mode::Human:
        addNewHuman();
        break;
    case Mode::Vehicle:
        addNewVehicle();
        break;
    case Mode::Environment:
        addNewEnvironment();
        break;
    case Mode::Event:
        addNewEvent();
        break;
    case Mode::Playback:
        addNewResultWindow();
        break;
    }
    // This also runs after a cancelled dialog, since the add methods return nothing that would
    // tell the cases apart.
    endOfCommand();
}

void ObjectCommands::OnModeAddPrevious()
{
    const Mode mode = view_.mode();
    // Events and result windows cannot be taken from another case file, so the command does
    // nothing in their modes.
    if (mode == Mode::Human || mode == Mode::Vehicle || mode == Mode::Environment)
        addPrevious(modeIndex(mode));
}

// Lets the user pick an object in another case file, reads it with that file's version, and adds
// it to this case. Index 0 is a human, 1 a vehicle, and the remaining one the environment. A new
// human or vehicle stays in a local unique_ptr until its read and its name have both passed, so a
// failure on the way discards it and leaves the manager's list untouched.
void ObjectCommands::addPrevious(int index)
{
    CaseFile& caseFile = view_.document()->caseFile();
    // Taken before the dialog runs, so a version that the dialog leaves behind in the case file is
    // undone too.
    const int32_t openVersion = caseFile.fileVersion();
    StatusText status(view_, "File Open Dialog");
    status.restore = false;
    PickedObject picked;
    const bool accepted =
        view_.dialogs().ask(&PickObjectFromFileDialog::pickObjectFromFile, view_.frame(), index, picked);
    // The destructor puts the open case's version back on each way out from here on, including the
    // early returns and an exception. Without it the case would keep the version of the file the
    // object came from.
    struct RestoreVersion {
        CaseFile& file;
        int32_t version;
        ~RestoreVersion() { file.setFileVersion(version); }
    } restoreVersion {caseFile, openVersion};
    if (!accepted)
        return;
    view_.document()->setModified(1);
    if (picked.objectName.empty())
        return;

    // The file's own version decides the layouts its records are read in.
    CBinFile file;
    char versionText[CaseFile::kTextBlock] = {};
    if (!file.open(picked.filePath, CBinFile::modeRead) || !file.transferValue(versionText, kTransferRead)) {
        showMessage(formatText(languageText("ErOpenDocumentFailed"), picked.filePath));
        return;
    }
    const int32_t version = CaseFile::parseVersion(versionText, sizeof versionText);
    // Versions from 1 up to and including kNewestVersion are accepted; 0, negative numbers and
    // newer files are refused before an object is read.
    if (version <= 0 || version > CaseFile::kNewestVersion) {
        showMessage(formatText(languageText("ErCaseFileNotRead"), picked.filePath));
        return;
    }
    // The open case carries the other file's version only while the object is read and added;
    // restoreVersion ends that.
    caseFile.setFileVersion(version);
    // Longer names are cut to their first 30 bytes, so one of 34 loses its last 4. The name check
    // below sees the shortened name, which is the one stored.
    const std::string name = picked.objectName.substr(0, 30);

    if (index == 0) {
        HumanManager* humans = humansOf(view_);
        auto human = std::make_unique<HumanNode>(false, false);
        int32_t read = -1;
        try {
            read = human->read(file, picked.objectOffset, version);
        } catch (const CFileException&) {
            read = -1;
        }
        // Only an answer of 1 counts as read. An exception has been turned into -1 by now, and a
        // missing human list is reported with the same message.
        if (read != 1 || !humans) {
            showMessageKey("ErHumBadFileReadMsg");
            return;
        }
        human->setCreatedHere(false);
        copyText(human->info.name, sizeof human->info.name, name);
        if (!humans->isNameAvailable(name, 0)) {
            showMessageKey("ErHuNameExistingMsg");
            return;
        }
        // The plain pointer is taken before release, because the unique_ptr is empty afterwards
        // while the node is still needed for the scene and the combo.
        HumanNode* added = human.get();
        const int32_t id = humans->addNode(human.release());
        added->updateSceneParts();
        showSingleObject(reinterpret_cast<SoNode*>(added->humanKit()), PickCallback::Human);
        // The object added is seen whole, whatever the view showed before.
        if (view_.viewer())
            view_.viewer()->viewAll();
        QComboBox* combo = view_.frame()->toolBar()->objectCombo();
        combo->addItem(qs(added->getName()));
        // The id from the manager is what later commands find the human by; the entry's text is
        // only for display.
        combo->setItemData(combo->count() - 1, id);
        combo->setCurrentIndex(combo->count() - 1);
    } else if (index == 1) {
        VehicleManager* vehicles = vehiclesOf(view_);
        auto vehicle = std::make_unique<VehicleNode>(false);
        bool read = false;
        try {
            // Files before version 88 go through the legacy reader: 87 is read by readLegacy, 88
            // by ReadWrite. ReadWrite is not passed the version, unlike the other readers here.
            read = version < 88 ? vehicle->readLegacy(file, picked.objectOffset, false, version)
                                : vehicle->ReadWrite(file, true, picked.objectOffset);
        } catch (const CFileException&) {
            read = false;
        }
        if (!read || !vehicles) {
            showMessageKey("ErVehBadFileReadMsg");
            return;
        }
        vehicle->createdInCase = false;
        vehicle->setName(name.c_str());
        // As with humans, a name already in use ends the command before the vehicle reaches the
        // list.
        if (!vehicles->isNameAvailable(name, 0)) {
            showMessageKey("ErVehNameExistingMsg");
            return;
        }
        // A kit that reading has already produced is kept; the scene below needs one either way.
        if (!vehicle->kit)
            vehicle->buildKit();
        VehicleNode* added = vehicle.get();
        const int32_t id = vehicles->addNode(vehicle.release());
        showSingleObject(reinterpret_cast<SoNode*>(added->kit.get()), PickCallback::Vehicle);
        if (view_.viewer())
            view_.viewer()->viewAll();
        QComboBox* combo = view_.frame()->toolBar()->objectCombo();
        combo->addItem(qs(added->getName()));
        combo->setItemData(combo->count() - 1, id);
        combo->setCurrentIndex(combo->count() - 1);
    } else {
        EnvironmentHolder* holder = environmentHolderOf(view_);
        if (!holder || !holder->isFull())
            return;
        // Read on its own: a damaged block leaves the case's environment as it was.
        EnvironmentHolder reading(false);
        if (reading.read(file, picked.objectOffset, version) != 1)
            return;  // the reader has said why
        std::unique_ptr<EnvironmentModel> model = reading.takeModel();
        model->setLoadedFlag(1);
        // The holder takes over the new model only after a complete read. The local pointer is
        // empty from here on, which is why the lines below ask the holder for the model.
        holder->setModel(std::move(model));
        view_.setModeCamera();
        view_.setEnvironmentScene(0, 1.0f, false);
        if (holder->model()) {
            holder->model()->applyFogAndSky();
            installPickCallback(PickCallback::Environment);
            view_.frame()->addObjectComboItem(holder->model()->info().name, 0);
        }
    }
}

// The mode comes from the frame when there is one, otherwise from the view. It is written to the
// global qelMode before the selection is checked, so the global is updated even when the combo has
// no entry to edit.
void ObjectCommands::OnModeEditinformation()
{
    const Mode mode = modeFromValue(view_.frame() ? view_.frame()->modeValue() : view_.qelMode());
    setGlobalInt("qelMode", modeValue(mode));
    int32_t id = 0;
    int index = -1;
    if (!selectedComboId(id, index)) {
        showMessageKey("ErNoItemsExistsMsg");
        return;
    }
    switch (mode) {
    case Mode::Human:
        editHuman(id);
        break;
    case Mode::Vehicle:
        editVehicle(id);
        break;
    case Mode::Environment:
        editEnvironment();
        break;
    case Mode::Event:
        editEvent(id);
        break;
    case Mode::Playback:
        editResultWindow(id, index);
        break;
    }
}

void ObjectCommands::OnEditCopy()
{
    switch (view_.mode()) {
    case Mode::Human:
        copyHuman();
        break;
    case Mode::Vehicle:
        copyVehicle();
        break;
    case Mode::Event:
        copyEvent();
        break;
    case Mode::Environment:
        if (EditorSession* editor = view_.editorCommands().editor())
            editor->copy();
        break;
    case Mode::Playback:
        // The variable-output window's copy comes with it.
        break;
    }
}

// Finds the combo's selected object and asks for the name of its copy. The copy itself is made by
// the caller, from the returned source and the name left in the last parameter.
QelNode* ObjectCommands::askCopyName(QelManager* objects, int modeValue, const char* statusText,
                                     const char* callerTag, std::string& name)
{
    int32_t id = 0;
    int index = -1;
    QelNode* source = objects && selectedComboId(id, index) ? objects->findNode(id) : nullptr;
    if (!source) {
        // An id was selected but the list has no node for it. getNode is called with the caller's
        // tag for its effect alone; its result is dropped.
        if (objects && id)
            objects->getNode(id, callerTag);
        return nullptr;
    }
    StatusText status(view_, statusText);
    const std::string proposed = languageText("CopyOfLbl") + source->getName();
    // The dialog gets this check along with the proposed name, so a typed name is tested against
    // the same list the source was found in.
    auto refusal = [objects, modeValue](const std::string& typed) {
        return copyNameRefusal(modeValue, typed, *objects);
    };
    if (!view_.dialogs().ask(&CopyObjectNameDialog::copyObjectName, view_.frame(), modeValue, proposed, name, refusal))
        return nullptr;
    // Marked once the name is accepted, before the caller has made the copy.
    view_.document()->setModified(1);
    return source;
}

void ObjectCommands::OnEditCut()
{
    if (view_.mode() == Mode::Environment)
        if (EditorSession* editor = view_.editorCommands().editor())
            editor->cut();
}

void ObjectCommands::OnEditPaste()
{
    if (view_.mode() == Mode::Environment)
        if (EditorSession* editor = view_.editorCommands().editor())
            editor->paste();
}

// Environment mode returns early, without the combo check and without endOfCommand. In Playback
// mode nothing is deleted: the switch falls to its default and only the end of the command runs.
void ObjectCommands::OnEditDelete()
{
    const Mode mode = view_.mode();
    if (mode == Mode::Environment) {
        // The 3-D editor's selection; nothing is selected while the editor does not exist.
        if (EditorSession* editor = view_.editorCommands().editor())
            editor->deleteSelection();
        return;
    }
    int32_t id = 0;
    int index = -1;
    if (!selectedComboId(id, index)) {
        showMessageKey("ErNoItemsExistsMsg");
        return;
    }
    switch (mode) {
    case Mode::Human:
        deleteHuman(id);
        break;
    case Mode::Vehicle:
        deleteVehicle(id);
        break;
    case Mode::Event:
        deleteEventObject(id);
        break;
    default:
        break;
    }
    endOfCommand();
}

void ObjectCommands::validatePlaybackVariableLists()
{
    if (PlaybackManager* manager = view_.playbackManager())
        manager->varLists().validate();
}

// With entries 4, 7 and 9 in the combo, deleting 7 makes 4 current and returns 4. Deleting the
// last entry returns 0, which tells the caller that there is no object left to show.
int32_t ObjectCommands::removeAndShowFirst(QelManager& objects, int32_t id)
{
    // The scene is emptied while the node still exists, so it does not go on showing an object
    // that is no longer in the list.
    if (SceneKit* scene = view_.objectSceneKit())
        scene->clear();
    objects.removeNode(id);
    QComboBox* combo = view_.frame()->toolBar()->objectCombo();
    // The entry is found by its id rather than by the current index. If no entry has the id,
    // findData gives -1 and removeItem does nothing.
    combo->removeItem(combo->findData(id));
    if (combo->count() == 0) {
        combo->clear();
        return 0;
    }
    // The first entry, not the neighbour, becomes current.
    combo->setCurrentIndex(0);
    const int32_t first = combo->itemData(0).toInt();
    objects.setCurrentId(first);
    return first;
}

// Makes the chosen entry's object the current one of its manager and shows it. Environment mode
// has no branch, so there only the end of the command runs. The early returns skip endOfCommand,
// leaving the camera combo as it was.
void ObjectCommands::OnSelchangeItemInToolBarComboBox()
{
    const Mode mode = modeFromValue(view_.frame() ? view_.frame()->modeValue() : view_.qelMode());
    int32_t id = 0;
    int index = -1;
    if (!selectedComboId(id, index))
        return;
    view_.setWaitCursor(true);
    // Resets the wait cursor on each of the returns below as well as at the end.
    struct Cursor {
        CVELDRAView& view;
        ~Cursor() { view.setWaitCursor(false); }
    } cursor {view_};
    SceneKit* scene = view_.objectSceneKit();
    if (mode == Mode::Human) {
        HumanManager* humans = humansOf(view_);
        if (!humans)
            return;
        humans->setCurrentId(id);
        HumanNode* human = static_cast<HumanNode*>(
            humans->getNode(id, "Hum,CVELDRAView::OnSelchangeItemInToolBarComboBox"));
        if (!human)
            return;
        if (scene) {
            // Only the kit inside the object scene is exchanged. Root and click callback stay as
            // they are, unlike in showSingleObject.
            scene->clear();
            scene->addChild(reinterpret_cast<SoNode*>(human->humanKit()));
        }
    } else if (mode == Mode::Vehicle) {
        VehicleManager* vehicles = vehiclesOf(view_);
        if (!vehicles)
            return;
        vehicles->setCurrentId(id);
        VehicleNode* vehicle = static_cast<VehicleNode*>(
            vehicles->getNode(id, "Veh,CVELDRAView::OnSelchangeItemInToolBarComboBox"));
        if (!vehicle)
            return;
        if (scene) {
            scene->clear();
            scene->addChild(reinterpret_cast<SoNode*>(vehicle->kit.get()));
        }
        if (view_.viewer())
            view_.viewer()->viewAll();
    } else if (mode == Mode::Event) {
        CalcManager* events = view_.events();
        if (!events)
            return;
        // This comes before the test for the same event, so a waiting calculation is aborted even
        // when the current event is chosen again.
        if (view_.calculationState() == CalculationState::Waiting)
            view_.abortCalculation();
        if (events->currentId() == id)
            return;  // the event shown already: nothing changes
        // Looked up before the current id changes, so an unknown id leaves the current event in
        // place.
        CalcNode* next = events->findEvent(id);
        if (!next) {
            showMessageKey("ErNoNodeExistsMsg");
            return;
        }
        events->setCurrentId(id);
        // The run of the event shown before ends before another event takes the view.
        if (PhysicsProcess* process = view_.physicsProcess(); process && process->IsConnected())
            view_.abortCalculation();
        // The event's scene, time fields, camera and animator become the view's.
        view_.setCalcScene();
        view_.showEventScene(*next);
        // A calculated event sets the first and the last button argument. Otherwise the last is 0
        // and the first needs both a nonzero header word 0 and results: with results but word 0
        // equal to 0, the call is 0, 0, 0, 0, 1, 0.
        if (next->calculated)
            view_.setPlaybackButtons(1, 0, 0, 0, 1, 1);
        else
            view_.setPlaybackButtons(next->header.word(0) != 0 && next->hasResults ? 1 : 0, 0, 0, 0, 1, 0);
        // The object id held here is carried over to the event now shown, although it may have
        // been set while another event was current.
        next->selectedObjectId = selectedObjectId_;
        installPickCallback(PickCallback::Event);
        view_.showRootInViewer();
        // Only an event with results has a time to go back to, so the others leave the view's time
        // alone.
        if (next->hasResults) {
            view_.setCurrentTime(0.0f);
            view_.showTime(false);
        }
        view_.updateEventObjectsWindow();
    } else if (mode == Mode::Playback) {
        // The window of the entry comes to the top and becomes the current one.
        view_.setCurrentWindowKind(view_.activateResultWindow(id, std::string(), 1));
        view_.selectResultWindow(id);
        view_.updateTimeSlider();
    }
    endOfCommand();
}
