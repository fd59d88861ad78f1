/*
 * Runs the program's main view: it builds the helper objects, sends each command number to its
 * handler, owns the viewer and the scene's root nodes, and answers the document as its host. The
 * constructor makes the helpers and fills the handler table; onInitialUpdate then makes the
 * viewer, the scene and the calculation link and enters the first mode. A command goes through
 * onCommand to a handler, often into the document, which calls back through cleanUpView,
 * updateAllViews and closeResultWindows. Mode, settings and playback state are shared by nearly
 * all of this, and commandContext gathers them to decide which commands are enabled.
 */
#include "app/CVELDRAView.h"
#include "app/AppHelpers.h"

#include "app/AppProfile.h"
#include "app/AutoSave.h"
#include "app/CFileSaveAs.h"
#include "app/CMainFrame.h"
#include "app/CMainToolBar.h"
#include "app/CVELDRADoc.h"
#include "app/CommandIds.h"
#include "app/ShellDialogLayers.h"
#include "app/ViewShellServices.h"
#include "app/commands/CommandFacts.h"
#include "app/commands/ConverterLaunch.h"
#include "app/commands/EditorCommands.h"
#include "app/commands/SetupCommands.h"
#include "app/commands/EventMarks.h"
#include "app/commands/ObjectCommands.h"
#include "app/commands/OptionCommands.h"
#include "app/api/PositionVelocityWindow.h"
#include "model/CgBasis.h"
#include "app/commands/ReportCommands.h"
#include "app/GlobalFieldAccess.h"
#include "app/TimerMgr.h"
#include "app/ViewKitHost.h"
#include "app/ViewResultsHost.h"
#include "results/PlaybackManager.h"
#include "app/ViewPlaybackHost.h"
#include "app/ViewPlaybackTimers.h"
#include "app/ViewVideo.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "calc/EventAnimator.h"
#include "calc/records/CalcInfo.h"
#include "foundation/widgets/ProgressWnd.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "app/MainViewer.h"
#include "app/MethodHeaderRequests.h"
#include "app/MethodWaits.h"
#include "app/WindowPlacement.h"
#include "calc/PhysicsProcess.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "kits/scene/SceneKit.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoOffscreenRenderer.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSelection.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {

// The root of every scene: the program's own selection class once it is registered.
SoSelection* makeSelectionRoot()
{
    // An unregistered name gives badType, so a scene built before the registration gets a plain
    // SoSelection. The other two tests protect the cast: createInstance returns null for an
    // abstract type, and static_cast does not check the class.
    SoType type = SoType::fromName("QELSelection");
    if (type != SoType::badType() && type.canCreateInstance() && type.isDerivedFrom(SoSelection::getClassTypeId()))
        return static_cast<SoSelection*>(type.createInstance());
    return new SoSelection;
}

}  // namespace

// The order follows the dependencies: the dialog registry and shell services exist before
// replaceDialogs uses them at the end, and the results host exists before it is connected to the
// report commands. The viewer, the scene roots and the calculation process are still null
// afterwards; onInitialUpdate makes them, so code reached in between has to allow for that.
CVELDRAView::CVELDRAView(CVELDRADoc* document, CMainFrame* frame)
    : QWidget(frame), document_(document), frame_(frame)
{
    setObjectName(QStringLiteral("MainView"));
    setFocusPolicy(Qt::StrongFocus);
    methodHeaders_ = std::make_unique<MethodHeaderRequests>(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setAutoFillBackground(true);
    if (document_)
        document_->setHost(this);
    if (frame_)
        frame_->setClient(this);
    shellServices_ = std::make_unique<ViewShellServices>(*this);
    dialogs_ = std::make_unique<DialogRegistry>();
    // The host gets callbacks in place of values. Each reads the view's members at the moment it
    // is called, so the host follows a later change of mode or viewer without being told.
    kitHost_ = std::make_unique<ViewKitHost>([this] { return qelMode(); }, document_);
    // Called inside a render: the view's part runs from the event loop.
    kitHost_->onCameraEdited = [this] { QTimer::singleShot(0, this, [this] { cameraEdited(); }); };
    kitHost_->keyResults = [this] { return keyResultsShown() != 0; };
    kitHost_->cameraSetup = [this] { return getCurrentCameraSetup(); };
    // Returns false, with width and height untouched, as long as there is no drawing area.
    // Otherwise logical pixels are scaled and rounded: an area 801 wide at a ratio of 1.5 gives
    // 1201.5, which becomes 1202.
    kitHost_->viewSize = [this](int& width, int& height) {
        QWidget* area = viewer_ ? viewer_->getGLWidget() : nullptr;
        if (!area)
            return false;
        // In device pixels, as the scene's viewport is.
        width = static_cast<int>(std::lround(area->width() * area->devicePixelRatioF()));
        height = static_cast<int>(std::lround(area->height() * area->devicePixelRatioF()));
        return true;
    };
    kitHost_->statusText = [this](const std::string& text) { setStatusText(text); };
    kitHost_->positionWindow = [this] { return positionVelocityWindow; };
    kitHost_->install();
    resultsHost_ = std::make_unique<ViewResultsHost>(*this);
    resultsHost_->install();
    registerOwnCommands();
    optionCommands_ = std::make_unique<OptionCommands>(*this);
    optionCommands_->registerCommands();
    objectCommands_ = std::make_unique<ObjectCommands>(*this);
    objectCommands_->registerCommands();
    reportCommands_ = std::make_unique<ReportCommands>(*this);
    reportCommands_->registerCommands();
    resultsHost_->connectReportCommands(*reportCommands_);
    createPlayback();
    registerPlaybackCommands();
    setupCommands_ = std::make_unique<SetupCommands>(*this);
    setupCommands_->registerCommands();
    editorCommands_ = std::make_unique<EditorCommands>(*this);
    editorCommands_->registerCommands();
    kitHost_->showErrorConsole = [this](const std::string& text) { showErrorConsole(text); };
    replaceDialogs(nullptr);
}

// The order is the contract here: whatever shows or uses the case goes before the things it refers
// to, and the scene nodes lose their references last, after the viewer that draws them.
CVELDRAView::~CVELDRAView()
{
    // The asks of method headers end first: their answers reach the view.
    methodHeaders_.reset();
    // The event objects window uses its layer's services: it goes first, then the layers with
    // their modeless windows, while everything they show is still there.
    destroyEventObjectsWindow();
    dialogs_->clear();
    // The result windows next, while the case that holds their nodes is still there.
    tearingDown_ = true;
    closeResultWindows();
    resultsHost_.reset();
    editorCommands_.reset();
    setupCommands_.reset();
    objectCommands_.reset();
    reportCommands_.reset();
    optionCommands_.reset();
    kitHost_.reset();
    // Both registrations are withdrawn only if they still name this view, so a view that has taken
    // its place stays registered. For the document, null selects its own default host, which keeps
    // document_->host() valid after the view is gone.
    if (frame_ && frame_->client() == this)
        frame_->setClient(nullptr);
    if (document_ && &document_->host() == this)
        document_->setHost(nullptr);
    if (autoSaveTimerId_)
        TimerMgr::instance().killTimer(autoSaveTimerId_);
    // The waits of the stop below handle no more window events.
    if (methodWaits_)
        methodWaits_->setClosing();
    destroyPlayback();
    delete viewer_;
    viewer_ = nullptr;
    // Stops a connected calculation process.
    physicsProcess_.reset();
    // The process is reset before the waits because stopping a connected method can still wait on
    // it. onInitialUpdate creates the two in the opposite order.
    methodWaits_.reset();
    // Each unref gives back the ref taken in createSceneRoots or, for a camera made later, in
    // setModeCamera. A node is deleted when its last reference goes, so none of these may be
    // deleted directly.
    if (selectionRoot_)
        selectionRoot_->unref();
    if (objectSceneKit_)
        objectSceneKit_->unref();
    if (cameraKit_)
        cameraKit_->unref();
    if (camera_)
        camera_->unref();
    if (complexity_)
        complexity_->unref();
    if (lightModel_)
        lightModel_->unref();
    deleteAutoSaveFiles();
}

// ---- Commands

ShellServices& CVELDRAView::shellServices() const
{
    return *shellServices_;
}

// A given layer stands alone on top of the shell dialogs; null brings the result and program
// layers instead, which is how the constructor calls it. The registry takes ownership of the
// layer. The event objects window is destroyed first, because it uses services of a layer that
// clear() removes.
void CVELDRAView::replaceDialogs(std::unique_ptr<DialogLayer> layer)
{
    destroyEventObjectsWindow();
    dialogs_->clear();
    dialogs_->add(makeShellDialogs());
    if (layer) {
        dialogs_->add(std::move(layer));
        return;
    }
    addResultDialogLayers(*this, *dialogs_);
    addProgramDialogLayers(*dialogs_, *shellServices_);
}

// A second registration of the same number replaces the first handler without notice, so the order
// of the registerCommands calls in the constructor decides which one wins.
void CVELDRAView::registerCommand(int command, CommandHandler handler)
{
    handlers_[command] = std::move(handler);
}

void CVELDRAView::registerOwnCommands()
{
    registerCommand(cmd::FileNew, [this] { document_->fileNew(); });
    registerCommand(cmd::FileOpen, [this] { document_->onFileOpen(); });
    registerCommand(cmd::FileSave, [this] { document_->onFileSave(); });
    registerCommand(cmd::FileSaveAs, [this] { document_->saveCaseAs(); });
    registerCommand(cmd::ModeHuman, [this] { OnModeHuman(); });
    registerCommand(cmd::ModeVehicle, [this] { OnModeVehicle(); });
    registerCommand(cmd::ModeEnvironment, [this] { OnModeEnvironment(); });
    registerCommand(cmd::ModeEvent, [this] { OnModeEvent(); });
    registerCommand(cmd::ModePlayback, [this] { OnModePlayback(); });
    registerCommand(cmd::FileVideo, [this] { OnFileVideo(); });
    // The nine switches share one handler. The number is captured by value because the loop
    // variable no longer exists when the command is chosen.
    for (int command : {cmd::ShowAxes, cmd::ShowContacts, cmd::ShowBeltAnchors, cmd::ShowVelocityVectors,
                        cmd::ShowSkidmarks, cmd::ShowTracks, cmd::ShowTargets, cmd::ShowConnections,
                        cmd::Autoposition})
        registerCommand(command, [this, command] { toggleDisplaySwitch(command); });
    registerCommand(cmd::ShowKeyResults, [this] { OnOptionsShowkeyresults(); });
    registerCommand(cmd::CreateDatabase, [this] { OnOptionsCreateDB(); });
}

// Returns without a message when the command is refused: during another command, while loops are
// refused, without a handler, or when a calculation loop runs and the command's state is disabled.
// Callers get no result, so a command that must report failure has to do so in its handler.
void CVELDRAView::onCommand(int command)
{
    // A command that waits in an event loop of its own (a dialog, a short wait for a method) must
    // not be entered again from that loop. The run of a calculation lets the commands its states
    // allow run inside it (Pause and Reset above all).
    if (inCommand_ || refusingLoops_ > 0)
        return;
    auto it = handlers_.find(command);
    if (it == handlers_.end())
        return;
    // The state is checked here only during a calculation loop. Outside one, a command called
    // directly runs even if its menu entry would be grey.
    if (calculationLoops_ > 0 && !commandStateOf(command).enabled)
        return;
    inCommand_ = true;
    // The destructor clears the flag on every way out, an exception included. A flag left set
    // would make onCommand refuse all later commands.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset {inCommand_};
    // The handler is copied out of the table first. If it registers its own number again while
    // running, the assignment replaces the table's entry and not the function being executed.
    CommandHandler handler = it->second;
    handler();
    if (calculationLoops_ > 0)
        Q_EMIT loopInputHandled();
}

// Takes a fresh snapshot of everything the command rules look at; commandStateOf asks for one on
// each call. Parts that may not exist yet, such as the toolbar, the editor, the current event and
// the settings, are tested first and otherwise leave the context's defaults. The two lambdas keep
// a pointer to this view, so the context must not outlive it.
CommandContext CVELDRAView::commandContext() const
{
    CommandContext context;
    context.mode = mode_;
    context.hasHandler = [this](int command) { return hasHandler(command); };
    context.dialogExists = [this](int command) { return commandDialogExists(command, *dialogs_); };
    const CalculationState calculation = calculationState();
    // Running: a method is connected and the calculation has not been halted (a pause halts it).
    context.calculationRunning = calculation != CalculationState::None && !playbackState_.calcHalted;
    // This is the exact opposite of calculationRunning above: without a connected method the
    // calculation counts as halted, and with one the playback state's flag decides. Change the two
    // together, or rules that test one or the other will disagree.
    context.calcHalted = calculation == CalculationState::None || playbackState_.calcHalted;
    context.playDirection = playbackState_.direction;
    std::copy(std::begin(playbackState_.buttons), std::end(playbackState_.buttons), context.playbackButtons.begin());
    gatherCaseFacts(context, document_, ViewSelection {selectedObjectId, selectedIsHuman, eventObjectsTreeOpen});
    if (frame_ && frame_->toolBar())
        context.objectComboCount = frame_->toolBar()->objectCombo()->count();
    context.currentWindowKind = currentWindowKind_;
    if (const EditorSession* editor = editorCommands_ ? editorCommands_->editor() : nullptr) {
        context.editorOpen = true;
        context.editorSelection = editor->hasSelection();
        context.editorSelectionIsGroupOrLight = editor->selectionIsGroupOrLight();
        context.editorClipboardHasObject = editor->clipboardHasObject();
    }
    context.openResultWindowCount = openResultWindowCount;
    context.openTrajectoryWindowCount = openTrajectoryWindowCount;
    context.videoCreatorVisible = !resultWindows.list(ResultList::VideoCreator).empty();
    // Trajectory windows are known both from a counter and from their list, so the larger number
    // is taken and not the sum. With a counter of 2, one listed trajectory window, one damage
    // profile and one video creator the result is 2 + 1 + 0 + 1 = 4.
    context.timedResultWindowCount =
        std::max<int>(openTrajectoryWindowCount, int(resultWindows.list(ResultList::Trajectory).size())) +
        int(resultWindows.list(ResultList::DamageProfile).size() + resultWindows.list(ResultList::DamageStudio).size() +
            resultWindows.list(ResultList::VideoCreator).size());
    // The report flags of the method header received last, by report index (bytes 280 to 359).
    if (const CalcManager* list = events())
        std::copy(list->lastHeaderWords() + 70, list->lastHeaderWords() + 90, context.reportFlags.begin());
    if (const CalcNode* event = currentEvent())
        context.currentEventSimulatesDamage = event->header.word(0) != 0;
    if (const Configuration* configuration = theConfiguration())
        context.reportFontSize = configuration->uiFontSize;
    context.showKeyResults = switches_.showKeyResults;
    context.showAxes = switches_.showAxes;
    context.showContacts = switches_.showContacts;
    context.showBeltAnchors = switches_.showBeltAnchors;
    context.showVelocityVectors = switches_.showVelocityVectors;
    context.showSkidmarks = switches_.showSkidmarks;
    context.showTracks = switches_.showTracks;
    context.showTargets = switches_.showTargets;
    context.showConnections = switches_.showConnections;
    context.autoposition = switches_.autoposition;
    context.extraRules = extraRules_;
    return context;
}

// Asking for the state of ShowTargets also writes: the setting is copied into the switch before
// the context is built, so the check mark and the drawing agree. For other commands the call
// changes none of the switches.
CommandState CVELDRAView::commandStateOf(int command)
{
    // The targets' check mark follows the settings, and the process-wide switch with it.
    if (command == cmd::ShowTargets)
        if (const Configuration* configuration = theConfiguration())
            switches_.showTargets = configuration->targetsState;
    return commandState(command, commandContext());
}

bool CVELDRAView::manipulatorsMenuEnabled()
{
    return mode_ == Mode::Environment && editorCommands_ && editorCommands_->editorOpen();
}

// The questions run from the calculation to the windows to the document, and the first refusal
// ends the closing. A waiting calculation is aborted before the later questions are asked, so it
// stays aborted even if the user then keeps the program open. Nothing is closed here;
// closeEveryWindow does that.
bool CVELDRAView::queryClose()
{
    switch (calculationState()) {
    case CalculationState::Running:
        showMessageKey("ErShutDownPhysicsBeforeClosing");
        return false;
    case CalculationState::Waiting:
        abortCalculation();
        break;
    case CalculationState::None:
        break;
    }
    // Each open window's own question once (the Video Creator's): a No keeps everything open.
    for (PrintableResultWindow* window : resultWindows.all())
        if (!window->queryClose())
            return false;
    // The light's state is taken while the viewer still exists and before the save question, so it
    // reaches the settings even when that question is answered with a refusal.
    if (viewer_)
        storeHeadlight();
    return document_ ? document_->saveModified() : true;
}

void CVELDRAView::closeEveryWindow()
{
    // Their questions have been asked: the result windows close as the document closes them, the
    // Video Creator first; then the event's windows and the modeless tools go.
    closeResultWindows();
    destroyEventObjectsWindow();
    if (positionVelocityWindow)
        positionVelocityWindow->hideAndReset();
    if (dialogs_)
        dialogs_->hideModeToolWindows();
}

void CVELDRAView::onObjectComboChanged(int)
{
    objectCommands_->OnSelchangeItemInToolBarComboBox();
}

// ---- Initial update

void CVELDRAView::onInitialUpdate()
{
    // A repeated call does nothing. A second run would replace the calculation process and start
    // another auto-save timer while the first was still running.
    if (initialised_)
        return;
    initialised_ = true;
    loading_ = 0;
    methodWaits_ = std::make_unique<MethodWaits>(*this);
    physicsProcess_ = std::make_unique<PhysicsProcess>(this);
    // The bounds of the waits on a method come from the settings.
    physicsProcess_->setTimeouts(readLinkTimeouts(applicationProfilePath()));
    playbackState_.currentTime = 0.0f;
    productVersionText_ = features_.getProductName() + " Version " + features_.getVersionText();

    // The viewer comes before the scene roots because createSceneRoots hands the root to it and
    // sets its draw style; without a viewer those steps are skipped. The switches are read before
    // the first mode is entered, and applySwitchFields passes them on to the fields afterwards.
    createViewer();
    createSceneRoots();
    readDisplaySwitches();

    playbackState_.currentTime = 0.0f;
    playbackState_.timeStep = 0.1f;
    if (cameraKit_) {
        cameraKit_->setEyePath(nullptr);
        cameraKit_->setTargetPath(nullptr);
    }

    // The loading flag is raised around the first enterMode only, so code reached from it can tell
    // the start-up from a mode change by the user. Without a frame the mode with index 1 is
    // entered.
    loading_ = 1;
    enterMode(modeFromIndex(frame_ ? frame_->modeIndex() : 1));
    loading_ = 0;

    applySwitchFields();
    applyVehicleGeometrySetting();
    startAutoSaveTimer();
    // The timer has just started, so no auto-save is due yet: the first one falls due after a full
    // interval.
    if (document_)
        document_->autoSaveDue = 0;
    if (Configuration* configuration = theConfiguration()) {
        switches_.showTargets = configuration->targetsState;
        configuration->setShowTargets(configuration->targetsState);
    }
    applyCgMarkerSetting();
    fillCameraCombo(0);
    refreshFrameStatus();
    update();
}

void CVELDRAView::createViewer()
{
    if (viewer_)
        return;
    Configuration* configuration = theConfiguration();
    viewer_ = new MainViewer(this, "MainViewer");
    layout()->addWidget(viewer_->getWidget());
    // The viewer's panels (thumbwheels and buttons) keep the window colour; the view's own area,
    // seen while the viewer is hidden, takes the scene's background colour below.
    QWidget* panels = viewer_->getWidget();
    // A Qt child widget inherits the colours its parent sets. The view's Window colour becomes the
    // scene's background further down, so the panels get an explicit one here, which inheritance
    // does not override.
    QPalette panelPalette = panels->palette();
    panelPalette.setColor(QPalette::Window, QApplication::palette(panels).color(QPalette::Window));
    panels->setPalette(panelPalette);
    panels->setAutoFillBackground(true);
    viewer_->setAnimationEnabled(FALSE);
    // A quality of 0 is replaced in the settings themselves, not in a local copy. createSceneRoots
    // later uses the same number as the complexity value, where 0 would draw shapes at their
    // coarsest.
    if (configuration && configuration->renderOptions.renderQuality == 0.0f)
        configuration->renderOptions.renderQuality = 1.0f;
    const float* back = configuration ? configuration->userPrefs.backColor : nullptr;
    viewer_->setBackgroundColor(back ? SbColor(back[0], back[1], back[2]) : SbColor(0.07f, 0.54f, 0.84f));
    // The colour is read back from the viewer, so the palette colour set next is the one the
    // viewer really holds, whether it came from the settings or is the built-in default.
    const SbColor& shown = viewer_->getBackgroundColor();
    for (int i = 0; i < 3; ++i)
        backgroundColor_[i] = shown[i];
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(backgroundColor_[0], backgroundColor_[1], backgroundColor_[2]));
    setPalette(palette);
    viewer_->setTransparencyType(viewTransparencyType(configuration ? configuration->getTransparencyType() : 4));
    // With automatic clipping off, the viewer no longer fits the near and far planes to the scene.
    // The distances stored in the camera count, which is why setModeCamera sets them itself.
    viewer_->setAutoClipping(FALSE);
    viewer_->setViewing(configuration ? configuration->viewing != 0 : TRUE);
    viewer_->setAnimationEnabled(FALSE);
    viewer_->setAutoRedraw(TRUE);
    applyHeadlight();
}

// Inventor nodes start with a reference count of zero and are deleted when a count falls back to
// zero. The view therefore takes its own reference to each node, so that taking one out of the
// scene does not delete it. camera_ is made here but enters the scene only through setModeCamera.
void CVELDRAView::createSceneRoots()
{
    if (selectionRoot_)
        return;
    const Configuration* configuration = theConfiguration();
    selectionRoot_ = makeSelectionRoot();
    selectionRoot_->ref();
    objectSceneKit_ = new SceneKit;
    objectSceneKit_->ref();
    cameraKit_ = new CameraKit;
    cameraKit_->ref();
    camera_ = new SoPerspectiveCamera;
    camera_->ref();
    complexity_ = new SoComplexity;
    complexity_->ref();
    lightModel_ = new SoLightModel;
    lightModel_->ref();
    lightModel_->model = SoLightModel::PHONG;
    selectionRoot_->addChild(lightModel_);

    if (configuration) {
        const RenderOptions& render = configuration->renderOptions;
        if (viewer_) {
            // Shading type 1, like any value other than 0, 2 and 3, leaves the viewer's present
            // draw style as it is.
            if (render.shadingType == 0)
                viewer_->setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_AS_IS);
            else if (render.shadingType == 2)
                viewer_->setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_LINE);
            else if (render.shadingType == 3)
                viewer_->setDrawStyle(SoQtViewer::STILL, SoQtViewer::VIEW_HIDDEN_LINE);
            // The second argument is the number of rendering passes, which must be at least 1: a
            // level of 0 gives one pass, a level of 4 gives four. Line smoothing stays off.
            viewer_->setAntialiasing(FALSE, render.antiAliasLevel > 0 ? render.antiAliasLevel : 1);
        }
        complexity_->type = render.objComplexity ? SoComplexity::SCREEN_SPACE : SoComplexity::OBJECT_SPACE;
        complexity_->value = render.renderQuality;
    }
    selectionRoot_->addChild(complexity_);
    // Inserted at index 0 after the other two, which gives the order camera, light model,
    // complexity. Inventor applies nodes in child order, so the camera has to precede what it
    // views, and rootCamera relies on finding it at this place.
    selectionRoot_->insertChild(cameraKit_, 0);
    if (viewer_) {
        viewer_->setSceneGraph(selectionRoot_);
        applyHeadlight();
        if (!frame_ || frame_->modeIndex() != modeIndex(Mode::Playback))
            viewer_->getWidget()->show();
    }
}

void CVELDRAView::readDisplaySwitches()
{
    if (Configuration* configuration = theConfiguration())
        switches_.readFromSettings(*configuration);
}

// The switches object changes both itself and the settings, and returns false for a command it
// does not carry out; then nothing else happens.
void CVELDRAView::toggleDisplaySwitch(int command)
{
    Configuration* configuration = theConfiguration();
    if (!configuration || !switches_.toggle(command, *configuration))
        return;
    // The current event's path display follows the targets switch.
    if (command == cmd::ShowTargets)
        if (CalcNode* event = currentEvent())
            event->updatePathSplineVisibility(switches_.showTargets);
}

void CVELDRAView::OnOptionsShowkeyresults()
{
    Configuration* configuration = theConfiguration();
    if (!configuration)
        return;
    // The flag is flipped before either branch runs, so both act on the new value. Event mode
    // treats the current event alone, Playback mode the event of each trajectory window; in the
    // other modes the flag is all that changes until the touch at the end.
    switches_.toggleKeyResultsFlag(*configuration);
    if (mode_ == Mode::Event) {
        CalcManager* list = events();
        CalcNode* event = currentEvent();
        if (list && list->count() > 0 && event)
            toggleEventKeyResultsWindows(*event, switches_.showKeyResults);
    } else if (mode_ == Mode::Playback) {
        // The objects of the events the trajectory windows play: their windows made the first
        // time, shown or hidden with the option.
        for (PrintableResultWindow* window : resultWindows.list(ResultList::Trajectory)) {
            CalcNode* event = window ? window->reportEvent() : nullptr;
            if (!event)
                continue;
            // Windows are made only when they are about to be shown and the event has at least one
            // vehicle or human. The call after this also runs when hiding, so windows made earlier
            // disappear.
            if (switches_.showKeyResults && event->vehicleData.count() + event->humanData.count() > 0)
                event->createKeyResults(playbackState_.currentTime, false);
            setEventKeyResultsShown(*event, switches_.showKeyResults != 0);
        }
    }
    // In Playback mode the damage-studio windows read the flag when they are refreshed. The
    // key-results boxes on played scenes read it when the time moves: touching the time shows the
    // change at once, also while the playback is paused.
    if (SoSFFloat* time = globalFloatField("time"))
        time->touch();
}

void CVELDRAView::applyVehicleGeometrySetting()
{
    // The render settings' vehicle geometry: 0 the actual bodies, 1 simple ones; another value
    // leaves the field as it is.
    const Configuration* configuration = theConfiguration();
    if (!configuration)
        return;
    if (configuration->renderOptions.vehNature == 0)
        setGlobalInt("useComplexVehicleGeometry", 1);
    else if (configuration->renderOptions.vehNature == 1)
        setGlobalInt("useComplexVehicleGeometry", 0);
}

void CVELDRAView::applySwitchFields()
{
    switches_.applyFields();
}

// ---- Auto-save timer

void CVELDRAView::startAutoSaveTimer()
{
    const Configuration* configuration = theConfiguration();
    if (!configuration || configuration->userPrefs.autoBackup == 0)
        return;
    // The interval is at least one minute: a setting of 0 or less gives 60000 ms, a setting of 5
    // gives 300000 ms. The new id overwrites the stored one, so a running timer has to be killed
    // first, as restartAutoSaveTimer does.
    const int minutes = std::max(1, configuration->userPrefs.autoSaveMinutes);
    autoSaveTimerId_ = TimerMgr::instance().setTimer(this, minutes * 60000, [this](int id) { onAutoSaveTimer(id); });
}

void CVELDRAView::restartAutoSaveTimer()
{
    if (autoSaveTimerId_)
        TimerMgr::instance().killTimer(autoSaveTimerId_);
    // Zero marks that no timer runs. If auto-save is now off, the destructor then has nothing to
    // kill, and a late tick of the old timer fails the id test in onAutoSaveTimer.
    autoSaveTimerId_ = 0;
    const Configuration* configuration = theConfiguration();
    if (configuration && configuration->userPrefs.autoBackup)
        startAutoSaveTimer();
    else if (document_)
        document_->autoSaveDue = 0;
}

// The tick writes no file; it only marks the document as due. The setting is read again each time,
// so a tick after auto-save was switched off withdraws the mark. Ticks of a timer that has been
// replaced are ignored by their id.
void CVELDRAView::onAutoSaveTimer(int id)
{
    if (id != autoSaveTimerId_ || !document_)
        return;
    const Configuration* configuration = theConfiguration();
    document_->autoSaveDue = configuration && configuration->userPrefs.autoBackup ? 1 : 0;
}

// Without a temporary folder nothing is deleted, so an empty folder name never reaches the
// deletion. The leading :: is needed because the bare name would find this member, which takes no
// argument.
void CVELDRAView::deleteAutoSaveFiles()
{
    std::string folder = folderOrEmpty(DP_TEMP);
    if (!folder.empty())
        ::deleteAutoSaveFiles(folder);
}

// ---- Settings links

void CVELDRAView::applyCgMarkerSetting()
{
    const Configuration* configuration = theConfiguration();
    setGlobalInt("cgMarkersAreSprung", configuration && configuration->totalMassDimensions ? 1 : 0);
}

void CVELDRAView::applyHeadlight()
{
    if (!viewer_)
        return;
    // These two modes always have the light on, whatever the settings say. In the other modes the
    // stored choice applies, or on without settings.
    if (mode_ == Mode::Human || mode_ == Mode::Vehicle) {
        viewer_->setHeadlight(TRUE);
        return;
    }
    const Configuration* configuration = theConfiguration();
    viewer_->setHeadlight(configuration ? configuration->headlightOn != 0 : TRUE);
}

// Returns the light's present state as 1 or 0 and keeps it as the user's choice, except in Human
// and Vehicle mode. There applyHeadlight has forced the light on, and storing that would overwrite
// a choice of off. As it judges by mode_, it must run before mode_ changes.
int CVELDRAView::storeHeadlight()
{
    if (!viewer_)
        return 0;
    const int on = viewer_->isHeadlight() ? 1 : 0;
    if (mode_ != Mode::Human && mode_ != Mode::Vehicle) {
        if (Configuration* configuration = theConfiguration())
            configuration->headlightOn = on;
    }
    return on;
}

// ---- Cameras

SoNode* CVELDRAView::rootCamera() const
{
    // Returns the first child whatever its type, or null for an empty or missing root. Callers
    // have to test the type before they cast.
    return selectionRoot_ && selectionRoot_->getNumChildren() > 0 ? selectionRoot_->getChild(0) : nullptr;
}

// Human and Vehicle mode get a plain camera, the other modes the camera kit. The plain camera is
// made anew on each call, so its view starts from the standard position, while a kit that is
// already in place stays and keeps its view. A first child that is neither kind is never removed.
void CVELDRAView::setModeCamera()
{
    if (!selectionRoot_)
        return;
    if (mode_ == Mode::Human || mode_ == Mode::Vehicle) {
        SoNode* first = rootCamera();
        if (!first || first->isOfType(SoPerspectiveCamera::getClassTypeId()) || first->isOfType(CameraKit::getClassTypeId())) {
            // Taking the camera out of the root first leaves the view's own reference as the one
            // that keeps it alive; the unref below then frees it, unless the viewer still holds
            // it.
            if (first)
                selectionRoot_->removeChild(0);
            if (camera_)
                camera_->unref();
            camera_ = new SoPerspectiveCamera;
            camera_->ref();
            camera_->position.setValue(0, 100, 10);
            camera_->pointAt(SbVec3f(0, 0, 0));
            camera_->nearDistance = 1;
            camera_->farDistance = 2500;
            camera_->focalDistance = 100;
            selectionRoot_->insertChild(camera_, 0);
        }
    } else {
        SoNode* first = rootCamera();
        // Reached with the plain camera in front after Human or Vehicle mode: that camera is
        // removed and a new kit takes index 0. Between two modes that both use the kit, this block
        // is skipped.
        if (!first || !first->isOfType(CameraKit::getClassTypeId())) {
            if (first && (first->isOfType(SoPerspectiveCamera::getClassTypeId())))
                selectionRoot_->removeChild(0);
            if (cameraKit_)
                cameraKit_->unref();
            cameraKit_ = new CameraKit;
            cameraKit_->ref();
            selectionRoot_->insertChild(cameraKit_, 0);
        }
    }
    // The viewer still holds the camera it had before, so without this step the mouse would move a
    // camera that is no longer in the scene.
    attachViewerCamera();
}

// The viewer needs a real SoCamera: either the first child itself or the camera part inside the
// kit, which getPart with TRUE creates if it is not there yet. The viewer is left alone when it
// already has that camera, as setCamera would start its handling of the camera afresh.
void CVELDRAView::attachViewerCamera()
{
    if (!viewer_ || !selectionRoot_)
        return;
    SoCamera* found = nullptr;
    SoNode* first = rootCamera();
    if (first && first->isOfType(SoCamera::getClassTypeId()))
        found = static_cast<SoCamera*>(first);
    else if (first && first->isOfType(CameraKit::getClassTypeId()))
        found = static_cast<SoCamera*>(static_cast<CameraKit*>(first)->getPart("ckCamera", TRUE));
    if (found && viewer_->getCamera() != found)
        viewer_->setCamera(found);
}


// The colour components run from 0 to 1. The view's own area takes the colour in every mode, but
// the viewer takes it only in Human and Vehicle mode.
void CVELDRAView::setViewBackground(const float rgb[3])
{
    for (int i = 0; i < 3; ++i)
        backgroundColor_[i] = rgb[i];
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(backgroundColor_[0], backgroundColor_[1], backgroundColor_[2]));
    setPalette(palette);
    if (viewer_ && (mode_ == Mode::Human || mode_ == Mode::Vehicle)) {
        viewer_->setBackgroundColor(SbColor(rgb[0], rgb[1], rgb[2]));
        viewer_->scheduleRedraw();
    }
    update();
}

void CVELDRAView::clearSelection()
{
    if (selectionRoot_)
        selectionRoot_->deselectAll();
}

void CVELDRAView::showErrorConsole(const std::string& text)
{
    optionCommands_->showErrorConsole(text);
}

void CVELDRAView::applyRenderOptionsToResultWindows()
{
    if (PlaybackManager* manager = playbackManager())
        manager->applyRenderOptions();
}

// Does nothing unless the window is visible and shows a vehicle that the case still has. The
// attitude comes from the window and not from the vehicle, because the offset between the two
// reference points depends on the angles shown there.
void CVELDRAView::shiftPositionWindowForBasis(int32_t newBasis)
{
    PositionVelocityWindow* window = positionVelocityWindow;
    if (!window || !window->isVisible() || window->showsHuman())
        return;
    VehicleManager* vehicles = vehiclesOf(document_);
    VehicleNode* vehicle = vehicles ? vehicles->findVehicle(window->objectId()) : nullptr;
    if (!vehicle)
        return;
    float roll = 0, pitch = 0, yaw = 0;
    window->currentAttitude(roll, pitch, yaw);
    float offset[3];
    basisChangeOffset(*vehicle, document_->getGravity(), roll, pitch, yaw, newBasis, offset);
    window->shiftShownPosition(offset[0], offset[1], offset[2]);
}

// Returns the path of the converted scene, or an empty string when the geometry file is not a
// drawing, there is no document, or the conversion fails. The environment itself is not changed;
// using the result is up to the caller.
std::string CVELDRAView::convertDrawing(EnvironmentModel& environment)
{
    const std::string drawing = environment.geometryFilePath();
    if (!isDrawingFile(drawing) || !document_)
        return std::string();
    // The scene goes to a file of this case's own; the environment keeps the drawing's name.
    const std::string& path = document_->caseFile().path();
    std::string name = path.empty() ? std::string("Untitled") : fileNameOf(path);
    // Drops the last extension only, and not a dot that begins the name. A case saved as "Crash
    // 7.qel" gives "Drawing - Crash 7.iv" in the temporary folder, and "a.b.qel" keeps "a.b".
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    const std::string output = folderOrEmpty(DP_TEMP) + "Drawing - " + name + ".iv";
    ProgressProgramRunner runner(frame_);
    ConverterLaunch launch(runner);
    setWaitCursor(true);
    const bool converted = launch.convertDrawing(drawing, output);
    setWaitCursor(false);
    return converted ? output : std::string();
}

void CVELDRAView::OnOptionsCreateDB()
{
    ProgressProgramRunner runner(frame_);
    ConverterLaunch launch(runner);
    setWaitCursor(true);
    launch.createDatabase();
    setWaitCursor(false);
}

void CVELDRAView::redisplayPositionWindow()
{
    if (positionVelocityWindow)
        positionVelocityWindow->redisplay();
}

// Moving the camera counts as a change to the case, so closing or opening another one afterwards
// brings up the save question.
void CVELDRAView::cameraEdited()
{
    viewEdited_ = 1;
    fillCameraCombo(0);
    if (document_)
        document_->setModified(1);
}


// ---- DocumentHost

bool CVELDRAView::hasMainWindow() const
{
    return frame_ != nullptr;
}

void CVELDRAView::setMainWindowTitle(const std::string& caption)
{
    if (frame_)
        frame_->setWindowTitle(qs(caption));
}

std::string CVELDRAView::statusText() const
{
    return frame_ ? frame_->getStatusText() : std::string();
}

void CVELDRAView::setStatusText(const std::string& text)
{
    if (frame_)
        frame_->setStatusText(text);
}

void CVELDRAView::setWaitCursor(bool on)
{
    // One override at most: a waiting loop asks for the wait cursor after every input and
    // restores the arrow once.
    if (on == waitCursorOn_)
        return;
    waitCursorOn_ = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Runs from the users of the case to its scenes: the calculation lets go of its events, the editor
// and the windows close, and the scenes leave the root last. The argument is not used.
void CVELDRAView::cleanUpView(bool)
{
    // No run of the case that goes may keep working on its events.
    if (physicsProcess_)
        physicsProcess_->releaseEvent();
    // A new or opened case closes the 3-D editor first.
    if (editorCommands_ && editorCommands_->editorOpen())
        editorCommands_->OnClose3DEditor();
    // The layers' modeless windows let go of what they show while it is still there.
    dialogs_->caseClosing();
    hideToolWindows();
    destroyEventObjectsWindow();
    // The scenes of the case that goes leave the view with it.
    takeScenesOutOfRoot(true, true, true);
    // The view keeps only a plain pointer to this scene, which may be freed with the old case, so
    // it is cleared before anything can follow it.
    environmentScene_ = nullptr;
}

void CVELDRAView::updateAllViews()
{
    // The opened case's events learn their methods' headers.
    if (methodHeaders_)
        methodHeaders_->caseOpened();
    // Refreshes the title before the mode is entered again. Before onInitialUpdate has run there
    // is no viewer or scene, so the mode is left for that method to enter.
    OnUpdate();
    // The new case's objects: the mode is entered again (as the framework's update does).
    if (initialised_)
        enterMode(mode_);
}

void CVELDRAView::OnUpdate()
{
    if (!document_ || !frame_)
        return;
    // The case title and the file's name; a case without a file has only its title (which is
    // "Untitled" for a new case).
    const CaseFile& file = document_->caseFile();
    // For a case titled "Rear impact" in crash.qel the caption ends in "Rear impact (crash.qel)";
    // the folder is left out.
    std::string caption = features_.getProductName() + " - " + file.title();
    if (!file.path().empty())
        caption += " (" + fileNameOf(file.path()) + ")";
    frame_->setWindowTitle(qs(caption));
}

void CVELDRAView::closeResultWindows()
{
    // Each window leaves its list and drops its node and title as it closes. The Video Creator
    // goes first: it plays the trajectory windows and looks them up while they close.
    const std::vector<PrintableResultWindow*> videoCreators = resultWindows.list(ResultList::VideoCreator);
    // The loop runs over a copy of the list, because each window removes itself from the original
    // as it closes and would upset an iteration over it.
    for (PrintableResultWindow* window : videoCreators)
        window->closeWindow();
    for (PrintableResultWindow* window : resultWindows.all())
        window->closeWindow();
    // Whatever is still listed or titled is dropped here, and the counts are refreshed after that
    // so that they match the emptied lists.
    resultWindows.clear();
    resultWindowTitles.clear();
    currentResultWindow = nullptr;
    refreshResultWindowCounts();
}

void CVELDRAView::setLoading(bool loading)
{
    loading_ = loading ? 1 : 0;
}

CalculationState CVELDRAView::calculationState() const
{
    // Also covers the time before onInitialUpdate, when there is no process object yet. Callers
    // treat the results differently: queryClose refuses while Running, aborts when Waiting and
    // goes on when None.
    if (!physicsProcess_ || !physicsProcess_->IsConnected())
        return CalculationState::None;
    // A method asked to pause, or one that answered the pause, waits between steps: it is
    // stopped before a file or mode command goes on.
    return physicsProcess_->waiting() || methodPaused_ ? CalculationState::Waiting : CalculationState::Running;
}


bool CVELDRAView::runSaveAsDialog(const std::string& proposedName, const std::string& initialFolder,
                                  const std::string& caseTitle, SaveAsChoice& choice)
{
    // When a replacement function is set, it answers in place of the dialog and its result is
    // passed on unchanged. With the real dialog, choice is filled only after acceptance, so a
    // cancel leaves the caller's values alone.
    if (saveAsDialog)
        return saveAsDialog(proposedName, initialFolder, caseTitle, choice);
    CFileSaveAs dialog(caseTitle, frame_);
    dialog.setDirectory(qs(initialFolder));
    if (!proposedName.empty())
        dialog.selectFile(qs(proposedName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    choice.path = dialog.selectedFiles().first().toStdString();
    choice.caseTitle = dialog.caseTitle;
    return true;
}

bool CVELDRAView::runOpenDialog(const std::string& initialFolder, std::string& path)
{
    if (openDialog)
        return openDialog(initialFolder, path);
    QFileDialog dialog(frame_, QStringLiteral("Open"), qs(initialFolder), QStringLiteral("Case files (*.qel)"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    // Set before the other properties, because Qt chooses between its own dialog and the
    // platform's by this option. ExistingFile below makes the dialog accept a single file that
    // exists.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("qel"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = dialog.selectedFiles().first().toStdString();
    return true;
}

void CVELDRAView::addRecentFile(const std::string& path)
{
    if (frame_)
        frame_->addRecentFile(path);
}

// ---- Process link

void CVELDRAView::postMessage(const std::string& text)
{
    // Queued, so the caller returns at once and the box opens later from the event loop, in the
    // view's thread. The text is copied into the call because the caller's string may be gone by
    // then. Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(this, [text] { showMessage(text); }, Qt::QueuedConnection);
}

void CVELDRAView::postDamageStudioRefresh(int32_t eventId)
{
    // The id travels with the queued call in place of a pointer, as the event may have been
    // deleted by the time the call runs.
    QMetaObject::invokeMethod(this, [this, eventId] { refreshDamageStudioForEvent(eventId); }, Qt::QueuedConnection);
}

void CVELDRAView::postSignalsChanged()
{
    QMetaObject::invokeMethod(this, [this] { Q_EMIT linkSignalsChanged(); }, Qt::QueuedConnection);
}

void CVELDRAView::startBusyAnimation()
{
    if (frame_)
        frame_->startBusyAnimation();
}

void CVELDRAView::stopBusyAnimation()
{
    if (frame_)
        frame_->stopBusyAnimation();
}

// ---- Window events

void CVELDRAView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

// An ignored key event would go on to the parent widget; accepting it ends its way here.
void CVELDRAView::keyPressEvent(QKeyEvent* event)
{
    // Keys pressed while the view has the focus do nothing of their own.
    event->accept();
}

void CVELDRAView::ensureWindowOnScreen(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect frame = window->geometry();
    // Right and bottom are counted as left plus width and top plus height, one more than
    // QRect::right() and bottom() give: a window at 100 with a width of 400 ends at 500, not 499.
    // The width and height taken back from the result rely on that convention.
    const WindowRect placed = windowRectOnScreen(
        WindowRect {frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()},
        area.width(), area.height());
    window->setGeometry(placed.left, placed.top, placed.width(), placed.height());
    window->raise();
    window->show();
}

bool CVELDRAView::grabViewer(const std::string& pngPath)
{
    if (!viewer_)
        return false;
    QWidget* area = viewer_->getGLWidget();
    if (!area)
        return false;
    // Draws the scene now, so that the picture shows its current state and not the last one
    // painted. QImage::save picks the format from the file name's extension, and the result is
    // false if nothing could be grabbed or written.
    viewer_->render();
    QImage image = area->grab().toImage();
    return !image.isNull() && image.save(qs(pngPath));
}
