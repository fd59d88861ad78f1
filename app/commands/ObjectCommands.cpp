#include "app/commands/ObjectCommands.h"
#include "app/AppHelpers.h"

#include "app/CMainFrame.h"
#include "app/CMainToolBar.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "app/DialogFactory.h"
#include "app/EventObjectsWindow.h"
#include "app/GlobalFieldAccess.h"
#include "app/ViewHelpers.h"
#include "app/ViewUtilities.h"
#include "app/commands/EventMarks.h"
#include "app/commands/ObjectRules.h"
#include "app/commands/OptionCommands.h"
#include "app/commands/SetupCommands.h"
#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "results/PlaybackManager.h"
#include "results/PreviewNode.h"
#include "results/ResultWindowKinds.h"
#include "results/ResultWindowMakers.h"
#include "results/ResultsHost.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoPath.h>
#include <Inventor/misc/SoTempPath.h>
#include <Inventor/nodes/SoSelection.h>

#include <QComboBox>
#include <QSlider>
#include <QVariant>

#include <cstring>
#include <ctime>
#include <initializer_list>

namespace {

const SbColor kSegmentColour(0.8f, 1.0f, 0.9f);

// Status pane 0 for the length of a command; the saved text comes back at the end.
class StatusText {
public:
    StatusText(CVELDRAView& view, const char* text) : view_(view), saved_(view.statusText())
    {
        if (text)
            view_.setStatusText(text);
    }
    ~StatusText() { view_.setStatusText(restore ? saved_ : std::string()); }
    bool restore = true;

private:
    CVELDRAView& view_;
    std::string saved_;
};

HumanManager* humansOf(CVELDRAView& view)
{
    return view.document() ? view.document()->caseFile().sectionAs<HumanManager>(CaseSection::Humans) : nullptr;
}

VehicleManager* vehiclesOf(CVELDRAView& view)
{
    return view.document() ? view.document()->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles) : nullptr;
}

// What the environment information dialog needs of the view and the document around it.
EnvironmentInfoServices environmentServicesOf(CVELDRAView& view, EnvironmentModel* model)
{
    EnvironmentInfoServices services;
    if (view.document())
        services.locations = &view.document()->locations();
    if (SoQtExaminerViewer* viewer = view.viewer()) {
        const SbColor& background = viewer->getBackgroundColor();
        for (int i = 0; i < 3; ++i)
            services.viewerBackground[i] = background[i];
        services.setViewerBackground = [viewer](const float rgb[3]) {
            viewer->setBackgroundColor(SbColor(rgb[0], rgb[1], rgb[2]));
        };
    }
    if (model) {
        services.hasGeometry = model->info().geometryFile.enabled != 0;
        services.exportScene = [model](const std::string& path) {
            // The written file carries the pixels of its textures, not references to them.
            model->embedTextures();
            return model->exportScene(path.c_str());
        };
    }
    return services;
}

EnvironmentHolder* environmentHolderOf(CVELDRAView& view)
{
    return view.document() ? view.document()->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment)
                           : nullptr;
}

void copyText(char* to, size_t capacity, const std::string& from)
{
    std::memset(to, 0, capacity);
    std::memcpy(to, from.data(), std::min(from.size(), capacity - 1));
}

std::string fixedText(const char* text, size_t capacity)
{
    return std::string(text, strnlen(text, capacity));
}

void selectionCallback(void* data, SoPath* path)
{
    auto* commands = static_cast<ObjectCommands*>(data);
    switch (commands->installedPickCallback()) {
    case ObjectCommands::PickCallback::Human:
        commands->onClickHumCG(path);
        break;
    case ObjectCommands::PickCallback::Vehicle:
        commands->onClickVehCG(path);
        break;
    case ObjectCommands::PickCallback::Environment:
        commands->onClickOriginSphere(path);
        break;
    case ObjectCommands::PickCallback::Event:
        commands->onClickEventObject(path);
        break;
    case ObjectCommands::PickCallback::None:
        break;
    }
}

// A copy of a picked path that is a full path in its own right, so that its length and
// tail reach the parts hidden inside kits (a plain path is not a full path, and treating
// it as one is undefined).
class FullPathCopy {
public:
    explicit FullPathCopy(const SoPath* path) : copy_(new SoTempPath(16))
    {
        copy_->ref();
        if (path)
            static_cast<SoPath&>(*copy_) = *path;
    }
    ~FullPathCopy() { copy_->unref(); }
    FullPathCopy(const FullPathCopy&) = delete;
    FullPathCopy& operator=(const FullPathCopy&) = delete;

    int length() const { return copy_->getLength(); }
    SoNode* node(int index) const { return copy_->getNode(index); }

private:
    SoTempPath* copy_;
};

// Any node of the path that is of the type (searching from the tail when fromTail).
SoNode* nodeOfType(const SoPath* path, SoType type, bool fromTail = true)
{
    if (!path)
        return nullptr;
    const FullPathCopy full(path);
    const int length = full.length();
    for (int k = 0; k < length; ++k) {
        SoNode* node = full.node(fromTail ? length - 1 - k : k);
        if (node && node->isOfType(type))
            return node;
    }
    return nullptr;
}

// The part a click landed on: the nearest node to the picked shape that carries a name or
// is one of the kits of the given types (a click reaches the shape inside the part's kit).
SoNode* clickedPart(const SoPath* path, std::initializer_list<const char*> kitTypes = {})
{
    if (!path)
        return nullptr;
    const FullPathCopy full(path);
    for (int k = full.length() - 1; k >= 0; --k) {
        SoNode* node = full.node(k);
        if (!node)
            continue;
        if (node->getName().getLength() > 0)
            return node;
        for (const char* typeName : kitTypes) {
            const SoType type = SoType::fromName(typeName);
            if (type != SoType::badType() && node->isOfType(type))
                return node;
        }
    }
    return nullptr;
}

}  // namespace

ObjectCommands::ObjectCommands(CVELDRAView& view) : view_(view) {}

ObjectCommands::~ObjectCommands()
{
    // Coin fails on removing a callback it never had: only the one added is removed.
    if (callbackRoot_)
        callbackRoot_->removeSelectionCallback(selectionCallback, this);
}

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

// ---- Helpers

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

void ObjectCommands::showSingleObject(SoNode* kit, PickCallback callback)
{
    installPickCallback(callback);
    SoSelection* root = view_.selectionRoot();
    SceneKit* scene = view_.objectSceneKit();
    if (!root || !scene)
        return;
    if (root->findChild(scene) >= 0)
        root->removeChild(scene);
    scene->clear();
    if (kit)
        scene->setMainObject(kit);
    root->addChild(scene);
    view_.showRootInViewer();
    view_.applyHeadlight();
}

void ObjectCommands::refreshHumanKit(HumanNode& human)
{
    if (human.hasRecords()) {
        for (int s = 0; s < kHumanSegmentCount; ++s)
            human.segments[s].color = Vector3(kSegmentColour[0], kSegmentColour[1], kSegmentColour[2]);
    }
    human.updateSceneParts();
}

void ObjectCommands::setEditPickSwitches()
{
    setGlobalInt("pickVehicleBodySwitch", 0);
    setGlobalInt("pickHumanBodySwitch", 0);
    setGlobalInt("pickSphereSwitch", -1);
    setGlobalInt("drawSphereSwitch", 0);
}

void ObjectCommands::setEventPickSwitches()
{
    setGlobalInt("pickVehicleBodySwitch", 1);
    setGlobalInt("pickHumanBodySwitch", 1);
    setGlobalInt("pickSphereSwitch", 0);
    setGlobalInt("drawSphereSwitch", -1);
    setGlobalInt("drawHumanJointSwitch", -1);
}

void ObjectCommands::installPickCallback(PickCallback callback)
{
    // One callback on the selection root dispatches on installed_; it is added once and
    // only moved when the root changes.
    SoSelection* root = view_.selectionRoot();
    if (root != callbackRoot_) {
        if (callbackRoot_)
            callbackRoot_->removeSelectionCallback(selectionCallback, this);
        callbackRoot_ = root;
        if (callbackRoot_)
            callbackRoot_->addSelectionCallback(selectionCallback, this);
    }
    installed_ = callback;
}

// ---- Add New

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
    endOfCommand();
}

void ObjectCommands::addNewResultWindow()
{
    view_.refreshTimeStep();
    view_.refreshOutputIntervalBox();
    PlaybackManager* manager = view_.playbackManager();
    CalcManager* events = view_.events();
    if (!manager)
        return;
    PreviewWindowRequest request;
    request.damageStudioAvailable = resultsHost().damageStudioAvailable();
    if (!view_.dialogs().previewWindow(view_.frame(), events, view_.resultWindowTitles, request))
        return;
    if (request.kind < 0 || request.eventId < 0)
        return;
    view_.document()->setModified(1);
    CalcNode* event = events ? events->getEvent(request.eventId, "CVELDRAView::OnModeAddNew") : nullptr;
    openResultWindow(request.kind, event, request.title);
}

bool ObjectCommands::openResultWindow(int kind, CalcNode* event, const std::string& title)
{
    PlaybackManager* manager = view_.playbackManager();
    if (!manager || !event)
        return false;
    const std::optional<ResultWindowPlace> place = newWindowPlace(kind, event);
    if (!place)
        return false;
    if (place->list == ResultList::DamageStudio)
        event->ensureDamageStudioData();
    auto node = std::make_unique<PreviewNode>(manager, kind, event->id());
    node->setName(title);
    PlayPrevNode* added = node.get();
    const int32_t id = manager->addResultNode(std::move(node));
    if (id == 0)
        return false;
    ResultWindowRequest make;
    make.node = added;
    make.event = event;
    make.place = *place;
    make.title = title;
    if (!resultWindowMakers().make(make)) {
        // No window of that kind can be made: no node stays behind without one.
        manager->removeNode(id);
        return false;
    }
    // The title is taken once the window exists.
    view_.resultWindowTitles.add(title);
    if (place->list == ResultList::Trajectory || place->list == ResultList::DamageProfile ||
        place->list == ResultList::DamageStudio) {
        view_.setPlaybackButtons(0, 0, 0, 0, 1, 1);
        if (QSlider* slider = view_.frame()->toolBar()->timeSlider()) {
            slider->setEnabled(true);
            slider->setValue(0);
        }
        view_.updateTimeSlider();
    }
    QComboBox* combo = view_.frame()->toolBar()->objectCombo();
    combo->addItem(qs(title), id);
    combo->setCurrentIndex(combo->count() - 1);
    view_.selectResultWindow(id);
    return true;
}

void ObjectCommands::editResultWindow(int32_t id, int index)
{
    PlaybackManager* manager = view_.playbackManager();
    PlayPrevNode* node = manager ? manager->resultNode(id) : nullptr;
    if (!node || node->kind() == kindNumber(ResultWindowKind::Playback))
        return;
    // The entry's text is "<report type>-<name>": only the name is edited.
    const std::string text = view_.frame()->toolBar()->objectCombo()->itemText(index).toStdString();
    const size_t dash = text.find('-');
    const std::string prefix = dash == std::string::npos ? std::string() : text.substr(0, dash + 1);
    PreviewWindowRequest request;
    request.editNode = node;
    request.name = dash == std::string::npos ? text : text.substr(dash + 1);
    if (!view_.dialogs().previewWindow(view_.frame(), view_.events(), view_.resultWindowTitles, request))
        return;
    const std::string entry = (prefix + request.name).substr(0, 120);
    replaceComboEntry(index, entry, id);
    node->setName(entry);
    view_.setCurrentWindowKind(view_.activateResultWindow(id, entry, 1));
    view_.document()->setModified(1);
    view_.updateTimeSlider();
}

void ObjectCommands::addNewHuman()
{
    HumanManager* humans = humansOf(view_);
    if (!humans)
        return;
    StatusText status(view_, "Human Information Dialog");
    HumanBodyDataRequest request;
    request.human = std::make_unique<HumanNode>(false, false);
    HuInfo working = request.human->info;
    request.info = &working;
    request.newHuman = true;
    if (!view_.dialogs().humanBodyData(view_.frame(), request))
        return;
    if (!request.human) {
        showMessageKey("ErHuFailedGetHumanMsg");
        return;
    }
    std::unique_ptr<HumanNode> human = std::move(request.human);
    copyText(human->info.name, 31, fixedText(human->info.name, sizeof human->info.name));
    human->setCreatedHere(true);
    view_.document()->setModified(1);
    HumanNode* added = human.get();
    const int32_t id = humans->addNode(human.release());
    refreshHumanKit(*added);
    if (view_.viewer())
        view_.viewer()->setAutoClipping(TRUE);
    showSingleObject(reinterpret_cast<SoNode*>(added->humanKit()), PickCallback::Human);
    view_.frame()->addObjectComboItem(added->getName(), id);
}

void ObjectCommands::addNewVehicle()
{
    VehicleManager* vehicles = vehiclesOf(view_);
    VdbCatalog* catalog = theVdbCatalog();
    if (!vehicles)
        return;
    StatusText status(view_, "Vehicle Information Dialog");
    VeInfo working;
    VehicleInfoRequest request;
    request.info = &working;
    if (!view_.dialogs().vehicleInfo(view_.frame(), request))
        return;
    std::unique_ptr<VehicleNode> vehicle;
    if (catalog) {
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
        copyText(working.name, sizeof working.name, request.wizardName);
        copyText(vehicle->info.description.oldWheel, sizeof vehicle->info.description.oldWheel, "wiz");
    }
    vehicle->createdInCase = true;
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
    const int32_t id = vehicles->addNode(vehicle.release());
    view_.frame()->addObjectComboItem(added->getName(), id);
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

void ObjectCommands::addNewEnvironment()
{
    EnvironmentHolder* holder = environmentHolderOf(view_);
    if (!holder || !holder->isFull())
        return;
    EnvironmentModel* current = holder->model();
    if (current && current->loadedFlag()) {
        const std::string question = theResources() && theResources()->hasLabel("ErEnvironExists")
                                         ? languageText("ErEnvironExists")
                                         : std::string("Environment already exists, would you like to overwrite it?");
        if (showMessage(question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
            return;
    }
    // The new environment is edited on its own; the old one stays in the case until OK, so
    // Cancel leaves it exactly as it was.
    auto model = std::make_unique<EnvironmentModel>();
    EnInfo& info = model->info();
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(info.date, sizeof info.date, "%m/%d/%y", &local);
    bool terrainChanged = true;
    bool skyChanged = true;
    StatusText status(view_, "Environment Information Dialog");
    const bool accepted = view_.dialogs().environmentInfo(view_.frame(), info, true, terrainChanged, skyChanged,
                                                          environmentServicesOf(view_, model.get()));
    if (accepted) {
        view_.document()->setModified(1);
        markAllEventsDirty(view_.events(), "DirtyEnvironmentInfo");
        if (view_.viewer())
            view_.viewer()->setAutoClipping(FALSE);
        model->setLoadedFlag(1);
        if (info.terrain.type == 1) {
            info.geometryFile.changed = 1;
            info.geometryFile.enabled = 1;
            copyText(info.geometryFile.path, sizeof info.geometryFile.path, info.terrain.mapPath);
        } else if (info.terrain.type == 2) {
            info.textureFile.changed = 1;
            copyText(info.textureFile.path, sizeof info.textureFile.path, info.terrain.aerialPath);
            model->overlays().setBackdropVisible(1);
        }
        if (info.sky.useImage && info.sky.useSkyDome == 0) {
            info.backgroundFile.changed = 1;
            info.backgroundFile.enabled = 1;
            copyText(info.backgroundFile.path, sizeof info.backgroundFile.path, info.sky.imagePath);
        } else {
            info.backgroundFile.enabled = 0;
        }
        const bool geometry = info.terrain.type == 1;
        const int flip = geometry ? info.terrain.flipX : 0;
        const float scale = geometry ? info.terrain.scale : 1.0f;
        holder->setModel(std::move(model));
        installPickCallback(PickCallback::Environment);
        view_.setEnvironmentScene(flip, scale, true);
        if (holder->model())
            holder->model()->applyFogAndSky();
    }
    EnvironmentModel* shown = holder->model();
    if (shown && shown->loadedFlag()) {
        view_.frame()->toolBar()->objectCombo()->clear();
        view_.frame()->addObjectComboItem(shown->info().name, 0);
    }
}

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
        StatusText status(view_, "Event Information Dialog");
        if (!view_.dialogs().eventInfo(view_.frame(), *humans, *vehicles, *event, false))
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
        event->info.methodOptions.optionsSet = 0;
    }
    event->selectedObjectId = 0;
    view_.GetRidofKeyResultsDlg();
    view_.setWaitCursor(true);
    const bool prepared = UpdateGlobalData(*event);
    view_.setWaitCursor(false);
    if (!prepared)
        return;
    view_.clearSceneAnimations();
    CalcNode* added = event.get();
    const int32_t id = events->addEvent(event.release());
    if (id == 0)
        return;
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
        added->setLinkUi(&view_);
        verified = process->Start(added) && process->SendAndVerify();
    }
    if (!verified) {
        if (process && process->IsConnected())
            process->Stop();
        QComboBox* combo = view_.frame()->toolBar()->objectCombo();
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
        driver.throttle.tableInUse = h.word(92) ? 0 : (h.word(100) ? 2 : 1);
        driver.brakes.tableInUse = h.word(104) ? 0 : (h.word(112) ? 2 : 1);
        if (vehicle->getVehicleNode().info.DriverSide == 0) {
            if (h.word(112))
                driver.brakes.tableInUse = 2;
            else if (h.word(108))
                driver.brakes.tableInUse = 1;
        }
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
    process->Stop();
    initNewEventContacts(*added);
    view_.updateEventObjectsWindow();
    view_.setCalcScene();
    view_.showEventScene(*added);
    if (environment)
        added->setSignalsFromTable(environment->info().signals);
    view_.setPlaybackButtons(0, 0, 0, 0, 1, 0);
    view_.playback().setDirection(6);
    view_.setCurrentTime(0.0f);
    view_.showTime(false);
}

// ---- Add Previous

void ObjectCommands::OnModeAddPrevious()
{
    const Mode mode = view_.mode();
    if (mode == Mode::Human || mode == Mode::Vehicle || mode == Mode::Environment)
        addPrevious(modeIndex(mode));
}

void ObjectCommands::addPrevious(int index)
{
    CaseFile& caseFile = view_.document()->caseFile();
    const int32_t openVersion = caseFile.fileVersion();
    StatusText status(view_, "File Open Dialog");
    status.restore = false;
    PickedObject picked;
    const bool accepted = view_.dialogs().pickObjectFromFile(view_.frame(), index, picked);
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
    if (version <= 0 || version > CaseFile::kNewestVersion) {
        showMessage(formatText(languageText("ErCaseFileNotRead"), picked.filePath));
        return;
    }
    caseFile.setFileVersion(version);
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
        HumanNode* added = human.get();
        const int32_t id = humans->addNode(human.release());
        added->updateSceneParts();
        showSingleObject(reinterpret_cast<SoNode*>(added->humanKit()), PickCallback::Human);
        QComboBox* combo = view_.frame()->toolBar()->objectCombo();
        combo->addItem(qs(added->getName()));
        combo->setItemData(combo->count() - 1, id);
        combo->setCurrentIndex(combo->count() - 1);
    } else if (index == 1) {
        VehicleManager* vehicles = vehiclesOf(view_);
        auto vehicle = std::make_unique<VehicleNode>(false);
        bool read = false;
        try {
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
        if (!vehicles->isNameAvailable(name, 0)) {
            showMessageKey("ErVehNameExistingMsg");
            return;
        }
        if (!vehicle->kit)
            vehicle->buildKit();
        VehicleNode* added = vehicle.get();
        const int32_t id = vehicles->addNode(vehicle.release());
        showSingleObject(reinterpret_cast<SoNode*>(added->kit.get()), PickCallback::Vehicle);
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

// ---- Information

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

void ObjectCommands::editHuman(int32_t id)
{
    HumanManager* humans = humansOf(view_);
    HumanNode* human = humans ? humans->findHuman(id) : nullptr;
    if (!human)
        return;
    CalcManager* events = view_.events();
    const bool inCalculatedEvent = events && events->isObjectInAnyOutputTracks(id);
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
        accepted = view_.dialogs().humanBodyData(view_.frame(), request);
        if (accepted)
            changed = human->info;
    } else {
        accepted = view_.dialogs().humanInfo(view_.frame(), changed, id, !inCalculatedEvent);
    }
    if (!accepted)
        return;
    // The events that use the human need recalculation (after OK, whatever they hold).
    if (events)
        events->markEventsUsingObjectDirty(id, languageText("DirtyHumanInfo"));
    view_.document()->setModified(1);

    const bool renameOnly = generated ? sameHumanBodyBlock(old, changed) : sameHumanSizeBlock(old, changed);
    SceneKit* scene = view_.objectSceneKit();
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
        scene->clear();
        scene->setMainObject(reinterpret_cast<SoNode*>(human->humanKit()));
    }
    int32_t unused = 0;
    int index = -1;
    if (selectedComboId(unused, index))
        replaceComboEntry(index, human->getName(), id);
}

void ObjectCommands::editVehicle(int32_t id)
{
    VehicleManager* vehicles = vehiclesOf(view_);
    VehicleNode* vehicle = vehicles ? vehicles->findVehicle(id) : nullptr;
    if (!vehicle)
        return;
    vehicles->setCurrentId(id);
    CalcManager* events = view_.events();
    const bool inCalculatedEvent = events && events->isObjectInAnyOutputTracks(id);
    const VeInfo old = vehicle->info;
    VeInfo working = vehicle->info;
    VehicleInfoRequest request;
    request.info = &working;
    request.vehicle = vehicle;
    request.id = id;
    request.edit = true;
    request.inCalculatedEvent = inCalculatedEvent;
    StatusText status(view_, "Vehicle Information Dialog");
    if (!view_.dialogs().vehicleInfo(view_.frame(), request))
        return;  // Cancel changes nothing and marks nothing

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
    if ((request.wizard || compareVehicleInfo(old, working) == 1) && !replacement) {
        // No vehicle of the new key: the edited one stays as it was.
        showMessageKey("ErVehFailedGetVehicleMsg");
        return;
    }
    if (scene)
        scene->clear();
    if (replacement) {
        applyVehicleInformation(*replacement, working);
        repairTandemSuspension(*replacement);
        refreshSpindles(*replacement);
        vehicles->removeNode(id);
        vehicle = replacement.get();
        vehicles->addNode(replacement.release(), id);
    } else if (compareVehicleInfo(old, working) == -1) {
        applyVehicleInformation(*vehicle, working);
    } else {
        vehicle->setName(working.name);
    }
    vehicle->setName(working.name);
    vehicle->buildKit();
    if (vehicle->kit) {
        vehicle->kit->rebuild(1);
        if (scene)
            scene->setMainObject(reinterpret_cast<SoNode*>(vehicle->kit.get()));
    }
    int32_t unused = 0;
    int index = -1;
    if (selectedComboId(unused, index))
        replaceComboEntry(index, vehicle->getName(), id);
    view_.document()->setModified(1);
    if (events)
        events->markEventsUsingObjectDirty(id, languageText("DirtyVehicleInfo"));
    if (events && events->isObjectInAnyEvent(id))
        setEditPickSwitches();
    if (view_.viewer())
        view_.viewer()->setBackgroundColor(SbColor(view_.backgroundColor(0), view_.backgroundColor(1),
                                                   view_.backgroundColor(2)));
}

void ObjectCommands::editEnvironment()
{
    EnvironmentModel* model = view_.environmentModel();
    if (!model)
        return;
    EnInfo& info = model->info();
    bool terrainChanged = false;
    bool skyChanged = false;
    StatusText status(view_, "Environment Information Dialog");
    if (view_.dialogs().environmentInfo(view_.frame(), info, false, terrainChanged, skyChanged,
                                        environmentServicesOf(view_, model))) {
        view_.document()->setModified(1);
        if (CalcManager* events = view_.events(); events && !events->isEmpty()) {
            events->markEnvironMeshDirty();
            markAllEventsDirty(events, "DirtyEnvironmentInfo");
        }
        if (terrainChanged) {
            if (info.terrain.type == 0) {
                info.geometryFile.enabled = 0;
                info.textureFile.enabled = 0;
            } else if (info.terrain.type == 1) {
                info.geometryFile.changed = 1;
                info.geometryFile.enabled = 1;
                copyText(info.geometryFile.path, sizeof info.geometryFile.path, info.terrain.mapPath);
            } else {
                info.textureFile.changed = 1;
                copyText(info.textureFile.path, sizeof info.textureFile.path, info.terrain.aerialPath);
                model->overlays().setBackdropVisible(1);
            }
        }
        if (skyChanged) {
            if (info.sky.useImage && info.sky.useSkyDome == 0) {
                info.backgroundFile.changed = 1;
                info.backgroundFile.enabled = 1;
                copyText(info.backgroundFile.path, sizeof info.backgroundFile.path, info.sky.imagePath);
            } else {
                info.backgroundFile.enabled = 0;
            }
        }
        view_.applyEnvironmentChanges(terrainChanged || skyChanged);
    } else {
        view_.applyEnvironmentChanges(false);
    }
    view_.frame()->toolBar()->objectCombo()->clear();
    view_.frame()->addObjectComboItem(info.name, 0);
}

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
    if (!humans || !vehicles || !view_.dialogs().eventInfo(view_.frame(), *humans, *vehicles, *event, true))
        return;
    // The open result windows take the event's new name at their next activation.
    requestTitleRenewal(view_.resultWindows);
    if (!UpdateDataonEditNode(event)) {
        status.restore = false;
        return;
    }
    int32_t unused = 0;
    int index = -1;
    if (selectedComboId(unused, index))
        replaceComboEntry(index, event->getName(), id);
    view_.updateEventObjectsWindow();
}

// ---- Event objects

bool ObjectCommands::UpdateGlobalData(CalcNode& event)
{
    HumanManager* humans = humansOf(view_);
    const int32_t humanCount = std::clamp(event.info.numHumans, 0, CALC_INFO::kMaxHumans);
    for (int32_t i = 0; i < humanCount; ++i) {
        const int32_t id = event.info.humanIds[i];
        if (!event.humanData.findHuman(id))
            event.humanData.add(event.humanData.createNode(), id);
    }
    if (humans && eventSeatsClash(event, *humans)) {
        showMessageKey("ErHuExistsMsg");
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
        CaVeDataNode* node = event.vehicleData.findVehicle(id);
        if (node && node->takeCaseVehicle("CVELDRAView::UpdateGlobalData")) {
            node->recomputeTireTerrain();
            node->records.driver.initWheelDefaults(node->getVehicleNode().info);
        }
    }
    event.InitVehicleNodeCopies();
    // The run flag that a Play stores.
    event.storedWord = 0;
    return true;
}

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

// ---- Copy, cut, paste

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
    case Mode::Playback:
        // The 3-D editor's copy and the variable-output window's copy come with them.
        break;
    }
}

QelNode* ObjectCommands::askCopyName(QelManager* objects, int modeValue, const char* statusText,
                                     const char* callerTag, std::string& name)
{
    int32_t id = 0;
    int index = -1;
    QelNode* source = objects && selectedComboId(id, index) ? objects->findNode(id) : nullptr;
    if (!source) {
        if (objects && id)
            objects->getNode(id, callerTag);
        return nullptr;
    }
    StatusText status(view_, statusText);
    const std::string proposed = languageText("CopyOfLbl") + source->getName();
    auto refusal = [objects, modeValue](const std::string& typed) {
        return copyNameRefusal(modeValue, typed, *objects);
    };
    if (!view_.dialogs().copyObjectName(view_.frame(), modeValue, proposed, name, refusal))
        return nullptr;
    view_.document()->setModified(1);
    return source;
}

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
    copyText(copy->info.name, sizeof copy->info.name, name);
    HumanNode* added = copy.get();
    const int32_t newId = humans->addNode(copy.release());
    added->updateSceneParts();
    if (view_.viewer())
        view_.viewer()->setAutoClipping(TRUE);
    showSingleObject(reinterpret_cast<SoNode*>(added->humanKit()), PickCallback::Human);
    view_.frame()->addObjectComboItem(added->getName(), newId);
}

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
    copy->setGeometryFileName(source->geometryFileName);
    copy->createdInCase = true;
    copy->setName(name.c_str());
    VehicleNode* added = copy.get();
    const int32_t newId = vehicles->addNode(copy.release());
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
    combo->setItemData(combo->count() - 1, newId);
}

void ObjectCommands::copyEvent()
{
    CalcManager* events = view_.events();
    if (!events)
        return;
    PhysicsProcess* process = view_.physicsProcess();
    if (process && process->IsConnected() && view_.calculationState() == CalculationState::Running)
        return;
    if (view_.calculationState() == CalculationState::Waiting)
        view_.abortCalculation();
    view_.applyCurrentCamera();
    const int32_t sourceId = events->currentId();
    addingOrDeleting_ = true;
    const bool copied = view_.dialogs().copyEvent(view_.frame(), *events);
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

void ObjectCommands::OnEditCut()
{
    // The 3-D editor's cut: it comes with the editor.
}

void ObjectCommands::OnEditPaste()
{
    // The 3-D editor's paste: it comes with the editor.
}

// ---- Delete

void ObjectCommands::OnEditDelete()
{
    const Mode mode = view_.mode();
    if (mode == Mode::Environment) {
        // The 3-D editor's selection; nothing is selected while the editor does not exist.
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

void ObjectCommands::deleteHuman(int32_t id)
{
    HumanManager* humans = humansOf(view_);
    if (!humans || showMessageKey("ErHuDeleteConfirmMsg", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    const int32_t first = removeAndShowFirst(*humans, id);
    if (HumanNode* human = humans->findHuman(first); human && view_.objectSceneKit())
        view_.objectSceneKit()->setMainObject(reinterpret_cast<SoNode*>(human->humanKit()));
    validatePlaybackVariableLists();
}

void ObjectCommands::validatePlaybackVariableLists()
{
    if (PlaybackManager* manager = view_.playbackManager())
        manager->varLists().validate();
}

int32_t ObjectCommands::removeAndShowFirst(QelManager& objects, int32_t id)
{
    if (SceneKit* scene = view_.objectSceneKit())
        scene->clear();
    objects.removeNode(id);
    QComboBox* combo = view_.frame()->toolBar()->objectCombo();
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

void ObjectCommands::deleteVehicle(int32_t id)
{
    VehicleManager* vehicles = vehiclesOf(view_);
    if (!vehicles ||
        showMessageKey("ErVehDeleteConfirmMsg", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    const int32_t first = removeAndShowFirst(*vehicles, id);
    if (VehicleNode* vehicle = vehicles->findVehicle(first); vehicle && view_.objectSceneKit())
        view_.objectSceneKit()->setMainObject(reinterpret_cast<SoNode*>(vehicle->kit.get()));
    validatePlaybackVariableLists();
}

void ObjectCommands::deleteEventObject(int32_t id)
{
    CalcManager* events = view_.events();
    CalcNode* event = events ? events->findEvent(id) : nullptr;
    if (!event)
        return;
    const int position = event->getCurrentPosition();
    int32_t object = selectedObjectId_;
    const bool vehicle = object != 0 && !selectedIsHuman_;
    if (vehicle && event->header.word(4) != 0 && position == 0) {
        showMessageKey("ErVeInitInstanceDelete");
        return;
    }
    if (vehicle && event->isObjectInEvent(object)) {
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
        combo->setCurrentIndex(combo->findData(id));
        // The event's scene leaves the view with the event.
        view_.DeleteCalcNode();
        validatePlaybackVariableLists();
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
        if (CaHuDataNode* human = event->humanData.findHuman(object))
            human->positions.at(position, 0).isUsed = 0;
    } else {
        if (showMessageKey("ErVehInstanceDeleteConfirmMsg", MsgButtons::YesNo, MsgIcon::Question) !=
            MsgAnswer::Yes)
            return;
        if (CaVeDataNode* node = event->vehicleData.findVehicle(object)) {
            node->releasePositionKit(position);
            node->records.positions[position].isUsed = 0;
        }
    }
    event->setCurrentPosition(-1);
    view_.document()->setModified(1);
}

// ---- Object combo

void ObjectCommands::OnSelchangeItemInToolBarComboBox()
{
    const Mode mode = modeFromValue(view_.frame() ? view_.frame()->modeValue() : view_.qelMode());
    int32_t id = 0;
    int index = -1;
    if (!selectedComboId(id, index))
        return;
    view_.setWaitCursor(true);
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
            scene->clear();
            scene->setMainObject(reinterpret_cast<SoNode*>(human->humanKit()));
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
            scene->setMainObject(reinterpret_cast<SoNode*>(vehicle->kit.get()));
        }
        if (view_.viewer())
            view_.viewer()->viewAll();
    } else if (mode == Mode::Event) {
        CalcManager* events = view_.events();
        if (!events)
            return;
        if (view_.calculationState() == CalculationState::Waiting)
            view_.abortCalculation();
        if (events->currentId() == id)
            return;  // the event shown already: nothing changes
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
        if (next->calculated)
            view_.setPlaybackButtons(1, 0, 0, 0, 1, 1);
        else
            view_.setPlaybackButtons(next->header.word(0) != 0 && next->hasResults ? 1 : 0, 0, 0, 0, 1, 0);
        next->selectedObjectId = selectedObjectId_;
        installPickCallback(PickCallback::Event);
        view_.showRootInViewer();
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

// ---- Clicks

void ObjectCommands::callBrakes(const std::string& wheelId)
{
    VehicleManager* vehicles = vehiclesOf(view_);
    VehicleNode* vehicle =
        vehicles ? static_cast<VehicleNode*>(vehicles->getNode(vehicles->currentId(), "CVELDRAView::callBrakes"))
                 : nullptr;
    if (!vehicle)
        return;
    int axle = 0, side = 0;
    wheelOfId(wheelId, axle, side);
    VeBrakes brakes = vehicle->wheels[axle][side].brake;
    if (view_.dialogs().brakeAssembly(view_.frame(), brakes, *vehicle, axle, side))
        vehicle->wheels[axle][side].brake = brakes;
}

void ObjectCommands::onClickHumCG(const SoPath* path)
{
    if (SoSelection* root = view_.selectionRoot())
        root->deselectAll();
    SoType sphere = SoType::fromName("PickableSphereKit");
    SoNode* tail = sphere == SoType::badType() ? nullptr : nodeOfType(path, sphere);
    if (!tail)
        return;
    const std::string name = tail->getName().getString();
    if (name.size() < 2)
        return;
    currentSegment_ = std::atoi(name.c_str() + 1);
    const std::string saved = view_.statusText();
    view_.setStatusText("Human CG Dialog");
    const bool accepted = view_.dialogs().humanSegment(view_.frame(), currentSegment_);
    view_.setStatusText(std::string());
    if (accepted)
        view_.document()->setModified(1);
}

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
    auto dirty = [&](const char* key) {
        if (events)
            events->markEventsUsingObjectDirty(vehicle->id(), languageText(key));
    };
    auto rebuild = [&] {
        if (vehicle->kit)
            vehicle->kit->rebuild(1);
    };
    auto isType = [tail](const char* type) {
        SoType t = SoType::fromName(type);
        return tail && t != SoType::badType() && tail->isOfType(t);
    };
    if (isType("AirbagIconKit")) {
        view_.setStatusText("AirBag Restraints Dialog");
        if (view_.dialogs().airbag(view_.frame(), vehicle->airbags))
            rebuild();
    }
    if (isType("BeltAnchorKit")) {
        view_.setStatusText("Belt Restraints Dialog");
        VeBeltRestraints belts = vehicle->belts;
        if (view_.dialogs().beltRestraints(view_.frame(), belts)) {
            view_.document()->setModified(1);
            vehicle->belts = belts;
            rebuild();
        }
    }
    if (isType("ConnectionKit")) {
        view_.setStatusText("Inter Vehicle Connections Dialog");
        if (view_.dialogs().interVehicleConnection(view_.frame(), vehicle->connection)) {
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
    static const Extent extents[] = {
        {VehicleClick::Front, CgExtent::Front, "CG To Front Dialog", "DirtyVehicleFrontCgStiff"},
        {VehicleClick::Back, CgExtent::Back, "CG To Back Dialog", "DirtyVehicleBackCgStiff"},
        {VehicleClick::LeftSide, CgExtent::LeftSide, "CG To Left Dialog", "DirtyVehicleLeftCgStiff"},
        {VehicleClick::RightSide, CgExtent::RightSide, "CG To Right Dialog", "DirtyVehicleRightCgStiff"},
        {VehicleClick::Top, CgExtent::Top, "CG To Top Dialog", "DirtyVehicleTopCgStiff"},
        {VehicleClick::Bottom, CgExtent::Bottom, "CG To Bottom Dialog", "DirtyVehicleBottomCgStiff"},
    };
    const VehicleClick click = vehicleClickOf(name, wheelId);
    for (const Extent& extent : extents) {
        if (extent.click != click)
            continue;
        view_.setStatusText(extent.status);
        if (view_.dialogs().cgExtent(view_.frame(), extent.extent, *vehicle)) {
            view_.document()->setModified(1);
            dirty(extent.reason);
            rebuild();
        }
    }
    switch (click) {
    case VehicleClick::SprungCG:
    case VehicleClick::TotalCG:
        view_.setStatusText("Vehicle CG Dialog");
        view_.dialogs().vehicleCG(view_.frame(), name);
        break;
    case VehicleClick::Wheel:
        view_.setStatusText("Wheel Dialog");
        if (view_.dialogs().wheel(view_.frame(), wheelId)) {
            callBrakes(wheelId);
            view_.document()->setModified(1);
        }
        break;
    case VehicleClick::Engine:
        view_.setStatusText("Drive Train Dialog");
        view_.dialogs().drivetrain(view_.frame(), vehicle->drivetrain);
        break;
    case VehicleClick::Brake:
        view_.setStatusText("Brake System Pressure Dialog");
        view_.dialogs().brakeSystemPressure(view_.frame(), vehicle->brakeSystem);
        break;
    case VehicleClick::SteeringWheel:
        view_.setStatusText("Steering System Dialog");
        view_.dialogs().steeringSystem(view_.frame(), vehicle->steering);
        break;
    default:
        break;
    }
    view_.setStatusText(saved);
    view_.update();
}

void ObjectCommands::onClickOriginSphere(const SoPath* path)
{
    EnvironmentKit* kit = static_cast<EnvironmentKit*>(nodeOfType(path, EnvironmentKit::getClassTypeId()));
    if (!kit || kit->getNodekitCatalog()->getPartNumber("ekOriginSphere") < 0)
        return;
    SoNode* sphere = kit->getPart("ekOriginSphere", FALSE);
    if (!sphere || !path->containsNode(sphere))
        return;
    if (SoSelection* root = view_.selectionRoot())
        root->deselectAll();
    EnvironmentModel* model = view_.environmentModel();
    if (model && model->info().textureFile.path[0] != '\0') {
        view_.dialogs().imageTool(view_.frame());
        installPickCallback(PickCallback::Environment);
    }
}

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
