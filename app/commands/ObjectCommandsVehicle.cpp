// ObjectCommands on the vehicles of Vehicle mode: adding, editing, copying and deleting a vehicle, and
// the clicks on the shown vehicle's parts, which open their editors.
#include "app/commands/ObjectCommandsSupport.h"
#include "app/api/dialogs/BrakeDialogs.h"
#include "app/api/dialogs/ChassisDialogs.h"
#include "app/api/dialogs/VehicleEditorDialogs.h"
#include "app/api/DialogRegistry.h"
#include "app/commands/ObjectPicking.h"

#include <cstring>
#include <string>

// Handles the vehicle list of the case and the clicks on the shown vehicle. A new or replaced
// vehicle comes from the wizard or the catalogue, receives the dialog's information and repairs,
// and is then owned by the manager under its id; its kit is built from that data and shown. A
// click is resolved by the type or the name of the picked node, opens the matching editor, and on
// a change marks the case as modified and the events that use the vehicle as needing
// recalculation.
void ObjectCommands::addNewVehicle()
{
    VehicleManager* vehicles = vehiclesOf(view_);
    if (!vehicles)
        return;
    StatusText status(view_, "Vehicle Information Dialog");
    VeInfo working;
    VehicleInfoRequest request;
    request.info = &working;
    if (!view_.dialogs().ask(&VehicleInfoDialog::vehicleInfo, view_.frame(), request))
        return;
    // Asked after the dialog: a save into the user database indexes the catalogue again.
    VdbCatalog* catalog = theVdbCatalog();
    std::unique_ptr<VehicleNode> vehicle;
    // A wizard's vehicle is the new vehicle; otherwise the database vehicle chosen.
    if (request.wizard && request.wizardVehicle) {
        vehicle = std::move(request.wizardVehicle);
    } else if (catalog) {
        // The catalogue keeps its selection as state: all the keys are set first, then the summary
        // is applied, and only then is the vehicle loaded. The file name is cut to 260 characters.
        catalog->setSelectedType(request.type);
        catalog->setSelectedModel(request.model);
        catalog->setSelectedMake(request.make);
        catalog->setSelectedYear(request.year);
        catalog->setSelectedStyle(request.style);
        catalog->setSelectedVehicleDatabase(request.databaseFile.substr(0, 260));
        catalog->applySelectedVehicleSummary();
        vehicle = catalog->loadSelectedVehicle(&view_.document()->caseFile());
    }
    if (!vehicle) {
        showMessageKey("ErVehFailedGetVehicleMsg");
        return;
    }
    if (request.wizard) {
        // The wizard's name goes into working before applyVehicleInformation carries that record
        // over to the vehicle. This also holds for a wizard request without a vehicle, which was
        // loaded from the catalogue above.
        copyText(working.name, sizeof working.name, request.wizardName);
        copyText(vehicle->info.description.oldWheel, sizeof vehicle->info.description.oldWheel, "wiz");
    }
    vehicle->createdInCase = true;
    // The information is applied before the lights, the suspension and the spindles are handled,
    // so that these work on the final data.
    applyVehicleInformation(*vehicle, working);
    vehicle->scanLights();
    repairTandemSuspension(*vehicle);
    refreshSpindles(*vehicle);
    // The total-mass centre of gravity seen from the sprung-mass one, axis by axis.
    for (int axis = 0; axis < 3; ++axis) {
        int32_t status = 0;
        vehicle->initialTotalCG[axis] =
            convertVehicleCGBasis(*vehicle, axis, 1, nullptr, status, view_.document()->getGravity());
    }
    if (view_.viewer())
        view_.viewer()->setAutoClipping(TRUE);
    installPickCallback(PickCallback::Vehicle);
    // The scene kit is taken out of the root and emptied before the new vehicle's kit is built;
    // showSingleObject puts the new kit on show further down.
    if (SoSelection* root = view_.selectionRoot(); root && view_.objectSceneKit()) {
        if (root->findChild(view_.objectSceneKit()) >= 0)
            root->removeChild(view_.objectSceneKit());
        view_.objectSceneKit()->clear();
    }
    if (!vehicle->kit)
        vehicle->buildKit();
    if (vehicle->kit)
        vehicle->kit->rebuild(1);
    view_.document()->setModified(1);
    VehicleNode* added = vehicle.get();
    // The manager takes the vehicle over and hands out its id, which the combo entry and the
    // lights below need.
    const int32_t id = vehicles->addNode(vehicle.release());
    view_.frame()->addObjectComboItem(added->getName(), id);
    // The names of the lights carry the vehicle's id, so they can be made only now. The kit was
    // built with the names from before, hence the second rebuild and scan.
    added->lights.ownerId = id;
    added->lights.prefixNamesWithId();
    if (added->kit) {
        added->kit->rebuild(1);
        added->scanLights();
    }
    showSingleObject(reinterpret_cast<SoNode*>(added->kit.get()), PickCallback::Vehicle);
    if (view_.viewer())
        view_.viewer()->viewAll();
}

// Edits a vehicle under its id. compareVehicleInfo decides how far the change goes: 1 needs
// another vehicle from the catalogue, -1 applies the information to the existing one, and anything
// else changes the name alone. A wizard request replaces the vehicle in any case.
void ObjectCommands::editVehicle(int32_t id)
{
    VehicleManager* vehicles = vehiclesOf(view_);
    VehicleNode* vehicle = vehicles ? vehicles->findVehicle(id) : nullptr;
    if (!vehicle)
        return;
    vehicles->setCurrentId(id);
    CalcManager* events = view_.events();
    const bool inCalculatedEvent = events && events->isObjectInAnyOutputTracks(id);
    // The dialog writes to working only, so old stays available for the comparisons that follow.
    const VeInfo old = vehicle->info;
    VeInfo working = vehicle->info;
    VehicleInfoRequest request;
    request.info = &working;
    request.vehicle = vehicle;
    request.id = id;
    request.edit = true;
    request.inCalculatedEvent = inCalculatedEvent;
    StatusText status(view_, "Vehicle Information Dialog");
    if (!view_.dialogs().ask(&VehicleInfoDialog::vehicleInfo, view_.frame(), request))
        return;  // Cancel changes nothing and marks nothing

    // Captures by reference and is called after the dialog, so it reads the choice that the dialog
    // left in request. It returns null without a catalogue, which the caller treats like a vehicle
    // that was not found.
    auto loadFromDatabase = [&]() -> std::unique_ptr<VehicleNode> {
        VdbCatalog* catalog = theVdbCatalog();
        if (!catalog)
            return nullptr;
        catalog->setSelectedType(request.type);
        catalog->setSelectedModel(request.model);
        catalog->setSelectedMake(request.make);
        catalog->setSelectedYear(request.year);
        catalog->setSelectedStyle(request.style);
        catalog->setSelectedVehicleDatabase(request.databaseFile.substr(0, 260));
        catalog->applySelectedVehicleSummary();
        return catalog->loadSelectedVehicle(&view_.document()->caseFile());
    };
    SceneKit* scene = view_.objectSceneKit();
    std::unique_ptr<VehicleNode> replacement;
    if (request.wizard) {
        replacement = request.wizardVehicle ? std::move(request.wizardVehicle) : loadFromDatabase();
        if (replacement && !request.wizardVehicle)
            copyText(replacement->info.description.oldWheel, sizeof replacement->info.description.oldWheel, "wiz");
    } else if (compareVehicleInfo(old, working) == 1) {
        replacement = loadFromDatabase();
    }
    // This test stands before the scene is cleared and before the list is touched, so a failed
    // load leaves the old vehicle both in the case and on show.
    if ((request.wizard || compareVehicleInfo(old, working) == 1) && !replacement) {
        // No vehicle of the new key: the edited one stays as it was.
        showMessageKey("ErVehFailedGetVehicleMsg");
        return;
    }
    // The scene drops the old kit before its vehicle can be removed from the list.
    if (scene)
        scene->clear();
    if (replacement) {
        applyVehicleInformation(*replacement, working);
        repairTandemSuspension(*replacement);
        refreshSpindles(*replacement);
        // The old vehicle has to go first because the new one takes over its id, by which events
        // refer to it. The vehicle pointer is then set to the new node, as the old one no longer
        // exists.
        vehicles->removeNode(id);
        vehicle = replacement.get();
        vehicles->addNode(replacement.release(), id);
    } else if (compareVehicleInfo(old, working) == -1) {
        applyVehicleInformation(*vehicle, working);
    } else {
        vehicle->setName(working.name);
    }
    // The name from the dialog is the last word on all three ways, whatever the information
    // brought along.
    vehicle->setName(working.name);
    vehicle->buildKit();
    if (vehicle->kit) {
        vehicle->kit->rebuild(1);
        if (scene)
            scene->addChild(reinterpret_cast<SoNode*>(vehicle->kit.get()));
    }
    int32_t unused = 0;
    int index = -1;
    // The entry keeps its place and its id, and only its text changes.
    if (selectedComboId(unused, index))
        replaceComboEntry(index, vehicle->getName(), id);
    view_.document()->setModified(1);
    // A vehicle of a calculated event can only be renamed, which its events need not be run for.
    if (events && !inCalculatedEvent)
        events->markEventsUsingObjectDirty(id, languageText("DirtyVehicleInfo"));
    if (events && events->isObjectInAnyEvent(id))
        setEditPickSwitches();
    if (view_.viewer())
        view_.viewer()->setBackgroundColor(SbColor(view_.backgroundColor(0), view_.backgroundColor(1),
                                                   view_.backgroundColor(2)));
}

// Makes a second vehicle from the one chosen in the copy dialog; a null source means that nothing
// was chosen.
void ObjectCommands::copyVehicle()
{
    VehicleManager* vehicles = vehiclesOf(view_);
    std::string name;
    auto* source = static_cast<VehicleNode*>(
        askCopyName(vehicles, 2, "Copy Vehicle Dialog", "Veh,CopyObjectDlg::OnInitDialog", name));
    if (!source)
        return;
    auto copy = std::make_unique<VehicleNode>(false);
    copy->copyData(*source);
    // The geometry file's name and the new name are set after copyData, so that the copy cannot
    // overwrite them.
    copy->setGeometryFileName(source->geometryFileName);
    copy->createdInCase = true;
    copy->setName(name.c_str());
    VehicleNode* added = copy.get();
    const int32_t newId = vehicles->addNode(copy.release());
    // The copied lights still belong to the source by name, so they get the new owner and its id
    // before the kit is rebuilt from them.
    added->lights.ownerId = newId;
    added->lights.prefixNamesWithId();
    if (!added->kit)
        added->buildKit();
    if (added->kit)
        added->kit->rebuild(1);
    if (view_.viewer())
        view_.viewer()->setAutoClipping(TRUE);
    showSingleObject(reinterpret_cast<SoNode*>(added->kit.get()), PickCallback::Vehicle);
    QComboBox* combo = view_.frame()->toolBar()->objectCombo();
    combo->addItem(qs(added->getName()));
    combo->setCurrentIndex(combo->count() - 1);
    // The id goes into the item data, which is what ties the entry to the vehicle when names are
    // equal.
    combo->setItemData(combo->count() - 1, newId);
}

void ObjectCommands::deleteVehicle(int32_t id)
{
    VehicleManager* vehicles = vehiclesOf(view_);
    if (!vehicles ||
        showMessageKey("ErVehDeleteConfirmMsg", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    // Gives the id of the vehicle to show next; when none is left, findVehicle yields null and
    // nothing is added to the scene.
    const int32_t first = removeAndShowFirst(*vehicles, id);
    if (VehicleNode* vehicle = vehicles->findVehicle(first); vehicle && view_.objectSceneKit())
        view_.objectSceneKit()->addChild(reinterpret_cast<SoNode*>(vehicle->kit.get()));
    validatePlaybackVariableLists();
}

// Runs the brake dialog for one wheel of the current vehicle and returns true only when OK really
// changed something. The caller marks the case and its events, this function does not.
bool ObjectCommands::callBrakes(const std::string& wheelId)
{
    VehicleManager* vehicles = vehiclesOf(view_);
    VehicleNode* vehicle =
        vehicles ? static_cast<VehicleNode*>(vehicles->getNode(vehicles->currentId(), "CVELDRAView::callBrakes"))
                 : nullptr;
    if (!vehicle)
        return false;
    int axle = 0, side = 0;
    wheelOfId(wheelId, axle, side);
    // The dialog writes its copies to other wheels and the axles' brake types into the vehicle:
    // the brake counts as changed when any of those bytes differ after OK.
    auto brakeBytes = [vehicle] {
        // The bytes are gathered in a fixed order, first the brake system and then wheel by wheel,
        // so two calls give strings of equal length that can be compared directly. The structures
        // must therefore stay plain data: behind a pointer, a change would go unseen.
        std::string bytes(reinterpret_cast<const char*>(&vehicle->brakeSystem), sizeof vehicle->brakeSystem);
        for (const auto& wheels : vehicle->wheels)
            for (const VeWheelInfo& wheel : wheels)
                bytes.append(reinterpret_cast<const char*>(&wheel.brake), sizeof wheel.brake);
        return bytes;
    };
    // Taken before the dialog opens, since the dialog can write to the other wheels of the vehicle
    // while it runs.
    const std::string before = brakeBytes();
    VeBrakes brakes = vehicle->wheels[axle][side].brake;
    // The two-dimensional model edits the antilock and the air brake's geometry alone.
    const bool accepted =
        view_.threeDMode() == 0
            ? view_.dialogs().ask(&BrakeAssembly2DDialog::brakeAssembly2D, view_.frame(), brakes, *vehicle, axle, side)
            : view_.dialogs().ask(&BrakeAssemblyDialog::brakeAssembly, view_.frame(), brakes, *vehicle, axle, side);
    if (!accepted)
        return false;
    // The edited wheel is stored before the second reading, or its own change would be missing
    // from the comparison.
    vehicle->wheels[axle][side].brake = brakes;
    return brakeBytes() != before;
}

// Resolves a click in two stages: first by node type for the airbag, belt and connection icons,
// then by node name for the extents and the other parts. The status text is saved once and
// restored at the end, which is why the branches fall through instead of returning.
void ObjectCommands::onClickVehCG(const SoPath* path)
{
    if (SoSelection* root = view_.selectionRoot())
        root->deselectAll();
    VehicleManager* vehicles = vehiclesOf(view_);
    VehicleNode* vehicle =
        vehicles ? static_cast<VehicleNode*>(vehicles->getNode(vehicles->currentId(), "OnClickVehCG")) : nullptr;
    if (!vehicle || !path)
        return;
    const std::string saved = view_.statusText();
    SoNode* tail = clickedPart(path, {"AirbagIconKit", "BeltAnchorKit", "ConnectionKit"});
    CalcManager* events = view_.events();
    // The key names the reason that the marked events show; without an event list there is nothing
    // to mark.
    auto dirty = [&](const char* key) {
        if (events)
            events->markEventsUsingObjectDirty(vehicle->id(), languageText(key));
    };
    auto rebuild = [&] {
        if (vehicle->kit)
            vehicle->kit->rebuild(1);
    };
    // False for a null tail or an unregistered type name, so the blocks below can use tail freely
    // once it holds.
    auto isType = [tail](const char* type) {
        SoType t = SoType::fromName(type);
        return tail && t != SoType::badType() && tail->isOfType(t);
    };
    // The airbags and belts: on OK the case is modified, the events that use the vehicle are
    // marked and only the icons are built again.
    if (isType("AirbagIconKit")) {
        view_.setStatusText("AirBag Restraints Dialog");
        // The dialog edits a copy, so Cancel leaves the vehicle's airbags as they were. The belts
        // below are handled in the same way.
        VeAirbags airbags = vehicle->airbags;
        if (view_.dialogs().ask(&AirbagDialog::airbag, view_.frame(), airbags)) {
            view_.document()->setModified(1);
            dirty("DirtyAirbag");
            vehicle->airbags = airbags;
            if (VehicleKit* kit = vehicle->kit.built())
                kit->buildAirbagIcons(vehicle->airbags);
        }
    }
    if (isType("BeltAnchorKit")) {
        view_.setStatusText("Belt Restraints Dialog");
        VeBeltRestraints belts = vehicle->belts;
        if (view_.dialogs().ask(&BeltRestraintsDialog::beltRestraints, view_.frame(), belts)) {
            view_.document()->setModified(1);
            dirty("DirtyRestraints");
            vehicle->belts = belts;
            if (VehicleKit* kit = vehicle->kit.built())
                kit->buildBeltAnchors(vehicle->belts);
        }
    }
    if (isType("ConnectionKit")) {
        view_.setStatusText("Inter Vehicle Connections Dialog");
        // There is no local copy here: the dialog is given the vehicle's own connection record,
        // and nothing is assigned afterwards.
        if (view_.dialogs().ask(&InterVehicleConnectionDialog::interVehicleConnection, view_.frame(),
                                vehicle->connection)) {
            view_.document()->setModified(1);
            dirty("DirtyIntervehicleConnections");
            rebuild();
        }
    }
    std::string wheelId;
    const std::string name = tail ? tail->getName().getString() : "";
    struct Extent {
        VehicleClick click;
        CgExtent extent;
        const char* status;
        const char* reason;
    };
    // Ties each side of the vehicle to its dialog variant, status text and reason, so that one
    // loop serves all of them. A new side needs a row here and a click value.
    static const Extent extents[] = {
        {VehicleClick::Front, CgExtent::Front, "CG To Front Dialog", "DirtyVehicleFrontCgStiff"},
        {VehicleClick::Back, CgExtent::Back, "CG To Back Dialog", "DirtyVehicleBackCgStiff"},
        {VehicleClick::LeftSide, CgExtent::LeftSide, "CG To Left Dialog", "DirtyVehicleLeftCgStiff"},
        {VehicleClick::RightSide, CgExtent::RightSide, "CG To Right Dialog", "DirtyVehicleRightCgStiff"},
        {VehicleClick::Top, CgExtent::Top, "CG To Top Dialog", "DirtyVehicleTopCgStiff"},
        {VehicleClick::Bottom, CgExtent::Bottom, "CG To Bottom Dialog", "DirtyVehicleBottomCgStiff"},
    };
    // Besides the kind of click this call can fill wheelId, which the wheel case below hands on to
    // its dialog and to callBrakes.
    const VehicleClick click = vehicleClickOf(name, wheelId);
    for (const Extent& extent : extents) {
        // Each click value stands in one row at most, so no more than one extent dialog opens. The
        // switch below then ends in its default branch for these clicks.
        if (extent.click != click)
            continue;
        view_.setStatusText(extent.status);
        if (view_.dialogs().ask(&CgExtentDialog::cgExtent, view_.frame(), extent.extent, *vehicle)) {
            view_.document()->setModified(1);
            dirty(extent.reason);
            rebuild();
        }
    }
    switch (click) {
    case VehicleClick::SprungCG:
    case VehicleClick::TotalCG:
        view_.setStatusText("Vehicle CG Dialog");
        // The menu ends with OK only through "Color...": the body colour follows.
        if (view_.dialogs().ask(&VehicleCGDialog::vehicleCG, view_.frame(), name))
            view_.OnVehColor();
        break;
    case VehicleClick::Wheel:
        // In dialog mode 0 a click on a wheel opens nothing.
        if (view_.vehicleDialogMode() == 0)
            break;
        view_.setStatusText("Wheel Dialog");
        // "Brake..." ends the wheel menu with OK: the wheel's brake follows, and only its OK
        // changes the case.
        if (view_.dialogs().ask(&WheelDialog::wheel, view_.frame(), wheelId) && callBrakes(wheelId)) {
            view_.document()->setModified(1);
            dirty("DirtyWheelBrakes");
        }
        break;
    case VehicleClick::Engine:
        view_.setStatusText("Drive Train Dialog");
        view_.dialogs().ask(&DrivetrainDialog::drivetrain, view_.frame(), vehicle->drivetrain);
        break;
    case VehicleClick::Brake: {
        view_.setStatusText("Brake System Pressure Dialog");
        // The dialog edits a copy: the vehicle changes, and its events need recalculation, only
        // when OK changed a byte of it.
        VeBrakeSystem system = vehicle->brakeSystem;
        if (view_.dialogs().ask(&BrakeSystemPressureDialog::brakeSystemPressure, view_.frame(), system) &&
            std::memcmp(&system, &vehicle->brakeSystem, sizeof system) != 0) {
            vehicle->brakeSystem = system;
            view_.document()->setModified(1);
            dirty("DirtyVehicleBrakeSystem");
        }
        break;
    }
    case VehicleClick::SteeringWheel:
        view_.setStatusText("Steering System Dialog");
        view_.dialogs().ask(&SteeringSystemDialog::steeringSystem, view_.frame(), vehicle->steering);
        break;
    default:
        break;
    }
    // Reached by all branches, so the text from before the click comes back whichever dialog was
    // open.
    view_.setStatusText(saved);
    view_.update();
}
