// ObjectCommands on the events of Event mode: making, editing, copying an event and deleting its
// objects, the per-object calculation data, and the click on an object of the event's scene.
#include "app/commands/ObjectCommandsSupport.h"
#include "app/api/dialogs/EventMethodsDialogs.h"
#include "app/api/DialogRegistry.h"
#include "app/commands/ObjectPicking.h"

// Carries out the commands of Event mode on the case's event list and keeps the combo box, the
// scene and the playback buttons in step with it. Adding and editing both go through
// UpdateGlobalData, which gives the event a data node for the humans and vehicles its info names;
// a new event must then pass the physics process or it is taken out again. The clicked object is
// shared state: a click in the scene sets selectedObjectId_, selectedIsHuman_ and the event's
// current position, and deleting reads them. A negative position stands for the event as a whole.
void ObjectCommands::addNewEvent()
{
    CalcManager* events = view_.events();
    HumanManager* humans = humansOf(view_);
    VehicleManager* vehicles = vehiclesOf(view_);
    if (!events || !humans || !vehicles)
        return;
    if (view_.calculationState() == CalculationState::Waiting)
        view_.abortCalculation();
    view_.applyCurrentCamera();
    auto event = std::make_unique<CalcNode>(events);
    {
        // The inner block ends the status text with the dialog, so the earlier text is back before
        // a message box or the calculation set-up follows.
        StatusText status(view_, "Event Information Dialog");
        if (!view_.dialogs().ask(&EventInfoDialog::eventInfo, view_.frame(), *humans, *vehicles, *event, false))
            return;
    }
    // A case without humans and vehicles gives the dialog nothing to make an event of: it ends at
    // once, and no event without objects or method is added.
    if (event->info.numHumans <= 0 && event->info.numVehicles <= 0) {
        showMessageKey("ErEventNoObjects", MsgButtons::Ok, MsgIcon::Information);
        return;
    }
    if (event->info.methodOptions.optionsSet == 0) {
        event->setCalcMethodDefaults();
        // The flag goes back to 0 whatever setCalcMethodDefaults stored in it: the event has the
        // default options but still counts as one whose options were not set.
        event->info.methodOptions.optionsSet = 0;
    }
    event->selectedObjectId = 0;
    view_.GetRidofKeyResultsDlg();
    view_.setWaitCursor(true);
    // Until addEvent the unique_ptr owns the event, so the return after a failure here deletes it,
    // and neither the list nor the combo box has to be undone.
    const bool prepared = UpdateGlobalData(*event);
    view_.setWaitCursor(false);
    if (!prepared)
        return;
    view_.clearSceneAnimations();
    // The plain pointer is taken before release() empties the unique_ptr; from here on the event
    // is reached through it.
    CalcNode* added = event.get();
    const int32_t id = events->addEvent(event.release());
    if (id == 0)
        return;
    // No position is chosen yet. deleteEventObject reads -1 as the whole event and 0 or more as
    // one position of an object.
    added->setCurrentPosition(-1);
    view_.document()->setModified(1);
    view_.goToTime(0.0f);
    view_.playbackState().freshRun = 1;
    view_.setModeCamera();
    if (view_.viewer())
        view_.viewer()->setAutoClipping(FALSE);
    view_.frame()->addObjectComboItem(added->getName(), id);
    EnvironmentModel* environment = view_.environmentModel();
    if (environment)
        environment->collectSurfacePatches();

    // The method checks the event and answers with its description.
    PhysicsProcess* process = view_.physicsProcess();
    bool verified = false;
    if (process) {
        // SendAndVerify runs only when Start succeeded. Without a physics process verified stays
        // false, so the event is rolled back like one the method refuses.
        added->setLinkUi(&view_);
        verified = process->Start(added) && process->SendAndVerify();
    }
    if (!verified) {
        // The rollback undoes what was done since addEvent: the process is stopped if it still
        // runs, then the combo entry goes and then the node. The added pointer must not be used
        // after removeNode.
        if (process && process->IsConnected())
            process->Stop();
        QComboBox* combo = view_.frame()->toolBar()->objectCombo();
        // The entry is looked up by the id in its item data, not by its name, which two events
        // could share; findData gives -1 when there is none.
        const int entry = combo->findData(id);
        if (entry >= 0)
            combo->removeItem(entry);
        events->removeNode(id);
        view_.playbackState().calcHalted = true;
        return;
    }
    added->updatePathSplineVisibility();
    const CALC_HEADER& h = added->header;
    for (int32_t i = 0; i < added->vehicleData.count(); ++i) {
        CaVeDataNode* vehicle = added->vehicleData.vehicleAt(i);
        CaDriverControls& driver = vehicle->records.driver;
        // A nonzero word 92 gives 0 whatever word 100 holds. With word 92 at 0, word 100 decides:
        // 0 gives 1, and 5, for example, gives 2. The brakes follow the same pattern with words
        // 104 and 112.
        driver.throttle.tableInUse = h.word(92) ? 0 : (h.word(100) ? 2 : 1);
        driver.brakes.tableInUse = h.word(104) ? 0 : (h.word(112) ? 2 : 1);
        // For DriverSide 0 the words 112 and 108 overrule the brake choice just made. With word
        // 104 = 1, word 112 = 0 and word 108 = 1 the line above gives 0 and this block turns it
        // into 1. When both words are 0 the first choice stands.
        if (vehicle->getVehicleNode().info.DriverSide == 0) {
            if (h.word(112))
                driver.brakes.tableInUse = 2;
            else if (h.word(108))
                driver.brakes.tableInUse = 1;
        }
        // Steering knows two outcomes only: 1 when word 124 is 0, otherwise 0.
        driver.steer.tableInUse = h.word(124) == 0 ? 1 : 0;
        // The light controls: one per light of the vehicle, each from its light.
        const VeLightList& lights = vehicle->getVehicleNode().lights;
        if (h.word(272) && lights.count() > 0)
            driver.lights.initFromLights(lights);
    }
    view_.hidePositionVelocityWindow();
    view_.optionCommands().hideDistanceTool();
    view_.destroyEventObjectsWindow();
    setNewEventStepDefaults(*added);
    // The process cannot be null here, because verified becomes true only through it. It was
    // started for the check alone and is stopped before the event is shown.
    process->Stop();
    initNewEventContacts(*added);
    view_.updateEventObjectsWindow();
    view_.setCalcScene();
    view_.showEventScene(*added);
    // The signals come from the environment's table, so a case without an environment model leaves
    // the event's signals as they are.
    if (environment)
        added->setSignalsFromTable(environment->info().signals);
    view_.setPlaybackButtons(0, 0, 0, 0, 1, 0);
    view_.playback().setDirection(6);
    view_.setCurrentTime(0.0f);
    view_.showTime(false);
}

// Runs the event dialog on an existing event and brings its data nodes in line with the changed
// info. The event becomes the current one before the dialog opens and stays so on Cancel.
void ObjectCommands::editEvent(int32_t id)
{
    view_.applyCurrentCamera();
    CalcManager* events = view_.events();
    CalcNode* event = events ? events->getEvent(id, "Event,CVELDRAView::OnModeEditinformation") : nullptr;
    if (!event)
        return;
    events->setCurrentId(id);
    HumanManager* humans = humansOf(view_);
    VehicleManager* vehicles = vehiclesOf(view_);
    StatusText status(view_, "Event Information Dialog");
    if (!humans || !vehicles ||
        !view_.dialogs().ask(&EventInfoDialog::eventInfo, view_.frame(), *humans, *vehicles, *event, true))
        return;
    // The open result windows take the event's new name at their next activation.
    requestTitleRenewal(view_.resultWindows);
    if (!UpdateDataonEditNode(event)) {
        // After a failed update the status pane is emptied when the command ends, instead of
        // getting its earlier text back.
        status.restore = false;
        return;
    }
    int32_t unused = 0;
    int index = -1;
    // The combo entry is rewritten in place with the same id, so later lookups by id still find
    // the event under its new name.
    if (selectedComboId(unused, index))
        replaceComboEntry(index, event->getName(), id);
    view_.updateEventObjectsWindow();
}

// Adds the data nodes that the event's info asks for and that it lacks. Nodes already there are
// kept with their data, which is why an edit can call this again on the same event. Returns false
// when the seats clash, and the event then has no data nodes at all.
bool ObjectCommands::UpdateGlobalData(CalcNode& event)
{
    HumanManager* humans = humansOf(view_);
    // Clamping keeps the loop inside the id array: a count of -1 gives no pass, and one above
    // kMaxHumans stops at kMaxHumans.
    const int32_t humanCount = std::clamp(event.info.numHumans, 0, CALC_INFO::kMaxHumans);
    for (int32_t i = 0; i < humanCount; ++i) {
        const int32_t id = event.info.humanIds[i];
        if (!event.humanData.findHuman(id))
            event.humanData.add(event.humanData.createNode(), id);
    }
    if (humans && eventSeatsClash(event, *humans)) {
        showMessageKey("ErHuExistsMsg");
        // Both lists are emptied, not just the humans added above, so an edited event also loses
        // the nodes it had before the call.
        event.humanData.removeAllNodes();
        event.vehicleData.removeAllNodes();
        return false;
    }
    const int32_t vehicleCount = std::clamp(event.info.numVehicles, 0, CALC_INFO::kMaxVehicles);
    for (int32_t i = 0; i < vehicleCount; ++i) {
        const int32_t id = event.info.vehicleIds[i];
        if (event.vehicleData.findVehicle(id))
            continue;
        event.vehicleData.add(event.vehicleData.createNode(), id);
        // The node is fetched again by its id after the add. The tire terrain and the wheel
        // defaults are set only when takeCaseVehicle succeeds, since the defaults are read from
        // the vehicle's info.
        CaVeDataNode* node = event.vehicleData.findVehicle(id);
        if (node && node->takeCaseVehicle("CVELDRAView::UpdateGlobalData")) {
            node->recomputeTireTerrain();
            node->records.driver.initWheelDefaults(node->getVehicleNode().info);
        }
    }
    // Runs after the loop, when the vehicle nodes are complete, both the new ones and those kept
    // from before.
    event.InitVehicleNodeCopies();
    // The run flag that a Play stores.
    event.storedWord = 0;
    return true;
}

// UpdateGlobalData under a wait cursor, for an event that is already in the list. A null event
// counts as success, as there is nothing to update.
bool ObjectCommands::UpdateDataonEditNode(CalcNode* event)
{
    if (!event)
        return true;
    if (CalcManager* events = view_.events())
        events->getEvent(event->id(), "CVELDRAView::UpdateDataonEditNode");
    view_.setWaitCursor(true);
    const bool ok = UpdateGlobalData(*event);
    view_.setWaitCursor(false);
    return ok;
}

void ObjectCommands::copyEvent()
{
    CalcManager* events = view_.events();
    if (!events)
        return;
    PhysicsProcess* process = view_.physicsProcess();
    // A running calculation blocks the copy, while one that only waits is aborted below and the
    // copy goes on.
    if (process && process->IsConnected() && view_.calculationState() == CalculationState::Running)
        return;
    if (view_.calculationState() == CalculationState::Waiting)
        view_.abortCalculation();
    view_.applyCurrentCamera();
    // The source's id is noted before the dialog, because afterwards the current event is the copy
    // and the source can be found only by this id.
    const int32_t sourceId = events->currentId();
    // The flag is up only while the dialog is open, and it is lowered before the result is looked
    // at, so Cancel cannot leave it set.
    addingOrDeleting_ = true;
    const bool copied = view_.dialogs().ask(&CopyEventDialog::copyEvent, view_.frame(), *events);
    addingOrDeleting_ = false;
    if (!copied)
        return;
    CalcNode* copy = events->getCurrentNode();
    if (!copy)
        return;
    // The copy's calculation data and output variables belong to the copy.
    if (CalcNode* source = events->findEvent(sourceId); source && source != copy)
        copy->relinkVariableLists(*source);
    copy->setCurrentPosition(-1);
    view_.updateEventObjectsWindow();
    view_.frame()->addObjectComboItem(copy->getName(), copy->id());
    view_.OnModeEvent();
    view_.document()->setModified(1);
}

// Deletes either the whole event, when no position is current, or one position of the selected
// object. The position comes from the event and the object from the last selection, so both must
// belong to the same click.
void ObjectCommands::deleteEventObject(int32_t id)
{
    CalcManager* events = view_.events();
    CalcNode* event = events ? events->findEvent(id) : nullptr;
    if (!event)
        return;
    const int position = event->getCurrentPosition();
    int32_t object = selectedObjectId_;
    const bool vehicle = object != 0 && !selectedIsHuman_;
    // Position 0 of a vehicle cannot be deleted while header word 4 is nonzero; its later
    // positions can.
    if (vehicle && event->header.word(4) != 0 && position == 0) {
        showMessageKey("ErVeInitInstanceDelete");
        return;
    }
    if (vehicle && event->isObjectInEvent(object)) {
        // Climbs from a towed or attached object to the topmost parent, so that the deletion
        // applies to that one. With 7 under 5 and 5 under 3 the loop ends at 3. The limit of 64
        // steps ends it even if the links form a circle.
        for (int guard = 0; guard < 64 && event->getParentObject(object) > 0; ++guard)
            object = event->getParentObject(object);
    }
    if (position < 0) {
        // An event that a result window shows stays until the window is closed.
        if (isEventShownInResultWindow(view_.resultWindows, id)) {
            showMessageKey("ErEventinReportCannotDelete");
            return;
        }
        if (showMessageKey("ErEventDeleteConfirmMsg", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
            return;
        QComboBox* combo = view_.frame()->toolBar()->objectCombo();
        // The combo box is set to this event before DeleteCalcNode, which gets no id and so must
        // find the event as the current choice.
        combo->setCurrentIndex(combo->findData(id));
        // The event's scene leaves the view with the event.
        view_.DeleteCalcNode();
        validatePlaybackVariableLists();
        // The buttons follow the event that is current after the deletion: all off without one,
        // and otherwise according to whether it has been calculated.
        CalcNode* next = events->getCurrentNode();
        if (!next)
            view_.setPlaybackButtons(0, 0, 0, 0, 0, 0);
        else if (next->calculated)
            view_.setPlaybackButtons(1, 0, 0, 0, 1, 1);
        else
            view_.setPlaybackButtons(0, 0, 0, 0, 1, 0);
        view_.document()->setModified(1);
        return;
    }
    // One position of the selected object.
    if (selectedIsHuman_) {
        if (showMessageKey("ErHuInstanceDeleteConfirmMsg", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
            return;
        // The position is only marked unused; the human and its other positions stay in the event.
        if (CaHuDataNode* human = event->humanData.findHuman(object))
            human->positions.at(position, 0).isUsed = 0;
    } else {
        if (showMessageKey("ErVehInstanceDeleteConfirmMsg", MsgButtons::YesNo, MsgIcon::Question) !=
            MsgAnswer::Yes)
            return;
        if (CaVeDataNode* node = event->vehicleData.findVehicle(object)) {
            // The position's kit is released before the record is marked unused, so nothing stays
            // in the scene for a position that no longer counts.
            node->releasePositionKit(position);
            node->records.positions[position].isUsed = 0;
        }
    }
    event->setCurrentPosition(-1);
    view_.document()->setModified(1);
}

// Finds the object and the position whose kit was clicked and makes them the selection. A vehicle
// kit on the path takes precedence, and a click on anything else changes nothing.
void ObjectCommands::onClickEventObject(const SoPath* path)
{
    CalcNode* event = view_.currentEvent();
    if (!event || !path)
        return;
    SoNode* vehicleKit = nodeOfType(path, VehicleKit::getClassTypeId());
    SoNode* humanKit = vehicleKit ? nullptr : nodeOfType(path, HumanKit::getClassTypeId());
    if (vehicleKit) {
        auto* kit = static_cast<VehicleKit*>(vehicleKit);
        for (int32_t i = 0; i < event->vehicleData.count(); ++i) {
            CaVeDataNode* node = event->vehicleData.vehicleAt(i);
            const int position = node->positionOfKit(kit);
            // A vehicle has the positions 0 to 7, so a result of 8 or more means that the kit is
            // not one of this vehicle's.
            if (position < 8) {
                selectedObjectId_ = node->id();
                selectedIsHuman_ = false;
                event->setCurrentPosition(position);
                event->selectedObjectId = node->id();
                break;
            }
        }
    } else if (humanKit) {
        for (int32_t i = 0; i < event->humanData.count(); ++i) {
            CaHuDataNode* node = event->humanData.humanAt(i);
            for (int position = 0; position < 8; ++position) {
                // Kits are compared by address: each position has its own kit, so the match gives
                // the human and the position together.
                if (reinterpret_cast<SoNode*>(node->getHumanKit(position)) == humanKit) {
                    selectedObjectId_ = node->id();
                    selectedIsHuman_ = true;
                    event->setCurrentPosition(position);
                    event->selectedObjectId = node->id();
                }
            }
        }
    } else {
        return;
    }
    view_.setSelectedObject(selectedObjectId_, selectedIsHuman_);
    if (EventObjectsWindow* tree = view_.eventObjectsWindow())
        tree->selectObjectItem(selectedObjectId_);
    // The position/velocity window of the event set-up shows the object.
    if (view_.hasHandler(cmd::SetupPositionVelocity))
        view_.onCommand(cmd::SetupPositionVelocity);
}
