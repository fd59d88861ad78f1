#pragma once
// The main view: the one window of the document. It holds the examiner viewer and the
// selection root of every scene shown, the current mode, the playback state, the link to a
// calculation process and the modeless tool windows, and it runs every command of the main
// window. Commands are registered by id (registerCommand); the menu and toolbar states come
// from commandStateOf, which asks the one state function with what the view knows.
//
// The view is also the document's host (captions, status texts, dialogs, clean-up before a
// case is replaced), the frame's client and the process link's user interface; everything the
// link reports from its receive thread is posted to the GUI thread.
#include "app/CommandState.h"
#include "app/DocumentHost.h"
#include "app/FeatureMgr.h"
#include "app/FrameClient.h"
#include "app/FrameRules.h"
#include "app/PlaybackController.h"
#include "app/ResultWindows.h"
#include "app/commands/DisplaySwitches.h"
#include "calc/PhysicsLinkUi.h"
#include "kits/display/CameraKit.h"
#include "results/ResultsHost.h"

#include <QWidget>
#include <array>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CVELDRADoc;
class CalcManager;
class CalcNode;
class CameraSetup;
struct CameraEntry;
class DialogLayer;
class DialogRegistry;
class ShellServices;
class ViewShellServices;
class EventAnimator;
class ProgressWnd;
class ViewPlaybackHost;
class ViewSceneHost;
class ViewVideo;
class EnvironmentModel;
class EventObjectsWindow;
class ObjectCommands;
class OptionCommands;
class EditorCommands;
class PrintableResultWindow;
class QCheckBox;
class QColor;
class QColorDialog;
class SoOffscreenRenderer;
class ReportCommands;
class SetupCommands;
class PositionVelocityWindow;
class PlaybackManager;
class ViewResultsHost;
class SoLightModel;
class PhysicsProcess;
class MethodWaits;
class MethodHeaderRequests;
class SceneKit;
class SoComplexity;
class SoNode;
class SoPerspectiveCamera;
class SoQtExaminerViewer;
class SoSelection;
struct SimulationControls;
class ViewKitHost;

class CVELDRAView : public QWidget, public DocumentHost, public FrameClient, public PhysicsLinkUi {
    Q_OBJECT
public:
    CVELDRAView(CVELDRADoc* document, CMainFrame* frame);
    ~CVELDRAView() override;

    // Builds the viewer and the scene roots, takes the display switches from the settings,
    // enters the mode the frame remembers and starts the auto-save timer. Once per view.
    void onInitialUpdate();
    bool initialised() const { return initialised_; }

    // ---- Commands
    using CommandHandler = std::function<void()>;
    // The handler of a command id (a later registration replaces an earlier one).
    void registerCommand(int command, CommandHandler handler);
    bool hasHandler(int command) const { return handlers_.count(command) != 0; }
    // Further state rules of the command Parts, asked before the view's own.
    void setExtraCommandRules(std::function<bool(int, CommandState&)> rules) { extraRules_ = std::move(rules); }
    CommandContext commandContext() const;

    // The display switches of the Options menu.
    const DisplaySwitches& displaySwitches() const { return switches_; }

    // ---- Modes
    Mode mode() const { return mode_; }
    int qelMode() const { return static_cast<int>(mode_); }
    void OnModeHuman();
    void OnModeVehicle();
    void OnModeEnvironment();
    void OnModeEvent();
    void OnModePlayback();
    // File > Video Creator: opens the Video Creator window (or brings the open one forward).
    void OnFileVideo();
    // Enters a mode as its command does.
    void enterMode(Mode mode);

    // ---- The case's objects as the view sees them
    EnvironmentModel* environmentModel() const;
    CalcManager* events() const;
    CalcNode* currentEvent() const;
    // The vehicle model the editors use, read when a choice is made: threeDMode is 1 (the full
    // three-dimensional model), or the current event's own choice while the case has one (0 for
    // an event of a two-dimensional method); vehicleDialogMode is 1 while threeDMode is 0, else 2.
    int threeDMode() const;
    int vehicleDialogMode() const;

    // ---- Environment scene
    // Rebuilds the environment's scene from its model and installs it under the root (flip and
    // scale go to a geometry import; full also refreshes the traffic signals).
    void setEnvironmentScene(int flip, float scale, bool full);
    // The view's update after the environment dialogs: with reload the files the record marks
    // changed are loaded again (a terrain map with its flip and scale); then the sun, the fog and
    // the sky follow the record.
    void applyEnvironmentChanges(bool reload);
    SceneKit* environmentScene() const { return environmentScene_; }

    // ---- Auto-save and recovery
    // Runs the auto-save (the case to its auto-save file and a backup) when the case is modified.
    void autoSave();
    // The recovery question for an auto-save file in the temporary folder; true with its path.
    bool findRecoveryFile(std::string& path);
    // The local time the auto-save names its backups with (tests give a fixed one).
    std::function<std::tm()> localClock;

    // ---- Time display
    float getDisplayMaxTime() const;
    float getDisplayTimeStep() const;
    float GetMaxSimulationTimeOfTrajs();
    void enableTimeControls(int level);
    void setEventTimeFields(CalcNode* event);
    void setPlaybackTimeFields();
    void refreshOutputIntervalBox();
    void refreshTimeStep();
    void updateTimeSlider();
    void showTime(bool advance);
    void setCurrentTime(float time);
    // The six playback buttons (Reset, Rewind, Reverse, Pause, Play, End).
    void setPlaybackButtons(int reset, int rewind, int reverse, int pause, int play, int end);
    int playbackButton(int index) const { return playbackState_.buttons[index]; }

    // ---- Playback and the calculation of the current event (CVELDRAViewPlayback.cpp)
    PlaybackController& playback() const { return *playbackController_; }
    PlaybackState& playbackState() { return playbackState_; }
    PlaybackTimers& playbackTimers() const { return *playbackTimers_; }
    // The video services of the results subsystem (none until it installs them).
    void setVideoServices(const VideoServices& services);
    // The video writer, the in-window replay and the current video file.
    ViewVideo* video() const { return video_.get(); }
    void OnEvtPblPlay();
    void OnPblPause();
    void OnPblReverse();
    void OnPblRewind();
    void OnPblEnd();
    void OnPblStop();
    // View message 1125: the method acknowledged a pause.
    void OnCalculationStopped();
    // View message 1124 and every output step: the newest output time of the current event.
    void showCurrentSimulationTime();
    void goToTime(float time);
    // The current event's scene in the view: time fields, scene, camera and animator.
    void setCalcScene();
    void CreateCalcNodeSG(CalcNode* event);
    // The event's scene in the root after the camera kit took the event's camera record.
    void showEventScene(CalcNode& event);
    // Deletes the event selected in the toolbar's object list.
    void DeleteCalcNode();
    // Attaches a camera kit's eye and look-at point to the event's camera targets that the
    // camera names (none without an event or for an index outside the targets).
    static void attachCameraTargets(CameraKit* kit, CalcNode* event, const CameraEntry& camera);
    // The event scene the view shows (none outside Event mode).
    SceneKit* eventSceneKit() const { return sceneKit_; }
    EventAnimator* animator() const { return animator_.get(); }
    // An animator of the event when the view has none (a result window opening on the event).
    void ensureEventAnimator(CalcNode& event);
    // Whether a waiting loop of the process link is on the stack.
    bool inCalculationLoop() const { return calculationLoops_ > 0; }
    // Whether a short wait for the method (a pause answer, the end of an abort) is on the stack:
    // every command is refused and the playback timers stand still.
    bool refusingCommands() const { return refusingLoops_ > 0; }
    // The method answered a pause and has not been told to go on.
    bool methodPaused() const { return methodPaused_; }
    // The simulation controls the Simulation Controls dialog saved for a run (with the saved flag
    // of the playback state); Reset puts them back.
    std::unique_ptr<SimulationControls> savedSimControls;

    // ---- The event objects window and the selected event object (CVELDRAViewEventObjects.cpp)
    // Outside Event mode the window is hidden and destroyed; in Event mode, while the case has
    // events, it is shown and its tree refreshed, made first when there is none.
    void updateEventObjectsWindow();
    void destroyEventObjectsWindow();
    EventObjectsWindow* eventObjectsWindow() const { return eventObjectsWindow_; }
    // The object the event set-up commands act on, kept by the view and as the current event's
    // selected object.
    void setSelectedObject(int32_t id, bool isHuman);
    // Whether the event objects window is open with a human selected.
    bool isEventTreeSelectionHuman() const;
    // Hides the position and velocity window (when shown) and clears the scene's selection.
    void hidePositionVelocityWindow();
    // The event objects window picked another object: an open position and velocity window shows
    // it; the scene's selection is cleared.
    void positionWindowFollowsSelection();
    // Hides the key-results windows of the current event's humans and vehicles.
    void GetRidofKeyResultsDlg();
    // After objects of the event were replaced: playback stopped, only Play enabled, the time
    // and the time slider at 0.
    void resetPlaybackAfterObjectChange();

    // ---- Cameras of what the view shows
    CameraSetup* getCurrentCameraSetup() const;
    CameraKit* getCurrentCameraKit() const;
    int cameraIndexFromList(int listIndex) const;
    int listIndexOfCamera() const;

    // ---- Members other Parts share
    CVELDRADoc* document() const { return document_; }
    CMainFrame* frame() const { return frame_; }
    SoQtExaminerViewer* viewer() const { return viewer_; }
    SoSelection* selectionRoot() const { return selectionRoot_; }
    SceneKit* objectSceneKit() const { return objectSceneKit_; }
    CameraKit* cameraKit() const { return cameraKit_; }
    SoPerspectiveCamera* camera() const { return camera_; }
    PhysicsProcess* physicsProcess() const { return physicsProcess_.get(); }
    // The waits on a calculation method: what they refuse, the offer to end a stuck method.
    MethodWaits& methodWaits() const { return *methodWaits_; }
    const FeatureMgr& features() const { return features_; }
    const std::string& productVersionText() const { return productVersionText_; }
    int loading() const { return loading_; }
    int autoSaveTimerId() const { return autoSaveTimerId_; }
    ViewKitHost* kitHost() const { return kitHost_.get(); }
    int viewEdited() const { return viewEdited_; }
    bool isViewEdited() const { return viewEdited_ != 0; }
    float currentTime() const { return playbackState_.currentTime; }
    float maxTime() const { return playbackState_.maxTime; }
    float timeStep() const { return playbackState_.timeStep; }
    float backgroundColor(int component) const { return backgroundColor_[component]; }
    SoLightModel* lightModel() const { return lightModel_; }
    SoComplexity* complexity() const { return complexity_; }
    // The object chosen in the event-objects tree or by a click in Event mode, and whether it
    // is a human.
    int32_t selectedObjectId = 0;
    bool selectedIsHuman = false;
    // Whether the event-objects tree window is open (it sets the selected object).
    bool eventObjectsTreeOpen = false;
    // Open result windows: text, graphic, damage-profile, damage-studio and Video Creator
    // windows, and trajectory-simulation windows.
    int openResultWindowCount = 0;
    int openTrajectoryWindowCount = 0;
    // The event's position/velocity window while it exists (it registers itself).
    PositionVelocityWindow* positionVelocityWindow = nullptr;
    // The case's result windows in their seven lists (they register themselves), the titles of
    // the open ones, and the current one.
    ResultWindowRegistry resultWindows;
    ResultWindowTitles resultWindowTitles;
    PrintableResultWindow* currentResultWindow = nullptr;
    // The open case's result-window list; null without a case.
    PlaybackManager* playbackManager() const;
    // The result window with the node id becomes the current one: selected in the toolbar's
    // list (Playback mode), its node the list's current node, its kind the current kind.
    void selectResultWindow(int32_t id);
    // A result window has closed: it leaves the toolbar's list (the entry before it is selected),
    // the time slider follows, and without a trajectory or damage window the slider and the
    // playback buttons go off.
    void removeResultWindow(int32_t id);
    // The open-window counts the command states read, from the windows' lists.
    void refreshResultWindowCounts();
    // Playback mode: the open result windows in the toolbar's list, the current one selected.
    void fillResultWindowCombo();
    // The commands of the Options and Help menus with the shell's own dialogs.
    OptionCommands& optionCommands() const { return *optionCommands_; }
    // The report, export and print commands.
    ReportCommands& reportCommands() const { return *reportCommands_; }
    // The Set-up commands and the event's options.
    SetupCommands& setupCommands() const { return *setupCommands_; }
    // The 3-D Edit commands and the editor they open.
    EditorCommands& editorCommands() const { return *editorCommands_; }

    // ---- Helpers (view helpers and utilities)
    void deleteAutoSaveFiles() override;
    void restartAutoSaveTimer();
    void applyCgMarkerSetting();
    void applyHeadlight();
    int storeHeadlight();
    void setModeCamera();
    void fillCameraCombo(int flag);
    // The view's background colour (viewer and window) from three floats 0..1.
    void setViewBackground(const float rgb[3]);
    // The status bar panes from the settings and the mode.
    void refreshFrameStatus();
    void clearSelection();
    // Errors that must not interrupt the user go to the error console.
    void showErrorConsole(const std::string& text);
    // The render options of the settings reach the render area of every result window.
    void applyRenderOptionsToResultWindows();
    // The environment's drawing (a DXF or DWG file named as its geometry) converted into a scene
    // file of this case's own; the path of that file, or empty when the geometry is no drawing
    // or the conversion failed (then the environment stays as it is; the user has been told).
    std::string convertDrawing(EnvironmentModel& environment);
    // Options > Create DB.
    void OnOptionsCreateDB();
    // The position/velocity window after a change of the dimension basis or of the units.
    void shiftPositionWindowForBasis(int32_t newBasis);
    void redisplayPositionWindow();
    // The framework's update notification: the caption with the case file's name.
    void OnUpdate();
    // The first child of the root.
    SoNode* rootCamera() const;
    // Makes the viewer use the camera at the head of the root.
    void attachViewerCamera();
    // Hands the root to the viewer and makes the viewer use the camera at its head.
    void showRootInViewer();
    // The commands on the objects of the mode (adding, editing, copying, deleting, clicks).
    ObjectCommands& objectCommands() const { return *objectCommands_; }
    // Puts a tool window back onto the screen when its top or left edge is off it, raises and
    // shows it.
    static void ensureWindowOnScreen(QWidget* window);
    // Renders a picture of the viewer's area (for the screenshots of the tests).
    bool grabViewer(const std::string& pngPath);

    // ---- Colour editors and result-window bookkeeping (CVELDRAViewUtilities.cpp)
    // The colour editor of the current segment of the current human (with its "Apply To All
    // Segments" box) and of the current vehicle's body; each made on first use, non-modal.
    void OnHumcgColor();
    void OnVehColor();
    // An edited colour: a vehicle kit's body and its vehicle's record, or a human kit's current
    // segment (every segment with the box ticked) and its human's segment records.
    void onColorEdited(SoNode* kit, const QColor& colour);
    QColorDialog* humanColourEditor() const { return humanColourEditor_; }
    QColorDialog* vehicleColourEditor() const { return vehicleColourEditor_; }
    QCheckBox* applyToAllSegmentsBox() const { return applyToAllBox_; }
    // The kind of the result window with the id (0 when none): put back on the screen, with the
    // flag renamed and raised.
    int activateResultWindow(int32_t id, const std::string& name, int flag);
    int currentWindowKind() const { return currentWindowKind_; }
    void setCurrentWindowKind(int kind) { currentWindowKind_ = kind; }
    // Result windows shown in Playback mode, hidden in every other mode.
    void showResultWindowsForMode();
    // Impulse data of a calculation: the current event's damage-studio data made sure of, and the
    // damage-studio windows of the event read again.
    void refreshDamageStudioForEvent(int32_t eventId);
    // The animation data of the scene kits of the mode (Event: the current event's; Playback:
    // the result windows').
    void clearSceneAnimations();
    // Printing a picture window: a renderer on white for the current result window's render
    // area, for the kinds printed offscreen; freed at the end of the job.
    void OnBeginPrinting();
    void OnEndPrinting();
    SoOffscreenRenderer* printRenderer() const { return printRenderer_.get(); }

    // ---- DocumentHost
    bool hasMainWindow() const override;
    void setMainWindowTitle(const std::string& caption) override;
    std::string statusText() const override;
    void setStatusText(const std::string& text) override;
    void setWaitCursor(bool on) override;
    void applyCurrentCamera() override;
    void cleanUpView(bool opening) override;
    void updateAllViews() override;
    void closeResultWindows() override;
    void setLoading(bool loading) override;
    CalculationState calculationState() const override;
    void abortCalculation() override;
    bool runSaveAsDialog(const std::string& proposedName, const std::string& initialFolder,
                         const std::string& caseTitle, SaveAsChoice& choice) override;
    bool runOpenDialog(const std::string& initialFolder, std::string& path) override;
    void addRecentFile(const std::string& path) override;

    // ---- FrameClient
    void onCommand(int command) override;
    CommandState commandStateOf(int command) override;
    bool manipulatorsMenuEnabled() override;
    bool queryClose() override;
    void closeEveryWindow() override;
    int keyResultsShown() const override { return switches_.showKeyResults; }
    void setKeyResultsShown(int shown) override { switches_.showKeyResults = shown; }
    void onObjectComboChanged(int index) override;
    void onCameraComboChanged(int index) override;
    void onTimeSliderMoved(int position) override;

    // ---- PhysicsLinkUi (any thread posts; the GUI thread shows)
    void postMessage(const std::string& text) override;
    void postDamageStudioRefresh(int32_t eventId) override;
    void postSignalsChanged() override;
    void postResultsReceived(int32_t eventId) override;
    void startBusyAnimation() override;
    void stopBusyAnimation() override;
    int waitForLinkOrInput(LinkSignals& signals, uint32_t mask, int timeoutMs) override;
    int waitSliceMs() const override;
    void methodWaitBegins(MethodWait what) override;
    void methodWaitEnds(MethodWait what) override;
    bool keepWaiting(MethodWait what, int64_t idleMs) override;
    bool dispatchInput() override;
    void openProgress(const std::string& title) override;
    void closeProgress() override;
    void postCalculationStopped() override;
    void stepRefreshed(int32_t eventId, float newestTime) override;
    void showMessageNow(const std::string& text) override;

    // The camera rig's report of a viewer move (posted by the kits' host out of the render): the
    // camera list is refilled and the document marked modified.
    void cameraEdited();

    // The dialogs of the subsystems that commands open (app/api/DialogRegistry.h): the shell's
    // own layers and the program's layers, made over the view's shell services.
    DialogRegistry& dialogs() const { return *dialogs_; }
    ShellServices& shellServices() const;
    // Tests: the layer alone above the shell's small dialogs in place of every other layer; null
    // makes the program's layers again. The event objects window, made by a layer, goes first.
    void replaceDialogs(std::unique_ptr<DialogLayer> layer);

    // Dialog factories the tests replace: the Save As and open dialogs.
    std::function<bool(const std::string&, const std::string&, const std::string&, SaveAsChoice&)> saveAsDialog;
    std::function<bool(const std::string&, std::string&)> openDialog;

Q_SIGNALS:
    // The link's signals changed (a waiting loop looks again).
    void linkSignalsChanged();
    // A command or view message ran inside a waiting loop of the process link.
    void loopInputHandled();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void registerOwnCommands();
    void createViewer();
    void createSceneRoots();
    void readDisplaySwitches();
    void applySwitchFields();
    void toggleDisplaySwitch(int command);
    void OnOptionsShowkeyresults();
    void applyVehicleGeometrySetting();
    void startAutoSaveTimer();
    void onAutoSaveTimer(int id);
    bool beginModeChange(Mode mode);
    void finishModeChange(bool runDueAutoSave);
    void enterHumanMode();
    void enterVehicleMode();
    void enterEnvironmentMode();
    void enterEventMode();
    void enterPlaybackMode();
    void hideToolWindows();
    void takeScenesOutOfRoot(bool objectScene, bool environment, bool eventScene);
    void showObjectKit(SoNode* kit);
    void setTimeField(int id, const std::string& text);

    CVELDRADoc* document_;
    CMainFrame* frame_;
    bool initialised_ = false;
    Mode mode_ = Mode::Vehicle;
    SoQtExaminerViewer* viewer_ = nullptr;
    SoSelection* selectionRoot_ = nullptr;
    SceneKit* objectSceneKit_ = nullptr;
    SceneKit* environmentScene_ = nullptr;
    SceneKit* sceneKit_ = nullptr;
    CameraKit* cameraKit_ = nullptr;
    SoPerspectiveCamera* camera_ = nullptr;
    SoComplexity* complexity_ = nullptr;
    SoLightModel* lightModel_ = nullptr;
    float backgroundColor_[3] = {0, 0, 0};
    std::unique_ptr<PhysicsProcess> physicsProcess_;
    std::unique_ptr<MethodWaits> methodWaits_;
    // Asks the methods the case's events name for their headers (before any run).
    std::unique_ptr<MethodHeaderRequests> methodHeaders_;
    std::unique_ptr<ViewKitHost> kitHost_;
    FeatureMgr features_;
    std::string productVersionText_;
    PlaybackState playbackState_;
    std::unique_ptr<PlaybackTimers> playbackTimers_;
    std::unique_ptr<ViewPlaybackHost> playbackHost_;
    std::unique_ptr<PlaybackController> playbackController_;
    std::unique_ptr<ViewVideo> video_;
    std::unique_ptr<ViewSceneHost> sceneHost_;
    std::unique_ptr<EventAnimator> animator_;
    std::unique_ptr<ProgressWnd> progress_;
    // Waiting loops of the process link on the stack; those among them that refuse commands
    // (the short waits for a pause answer or the end of an aborted run).
    int calculationLoops_ = 0;
    int refusingLoops_ = 0;
    // The wait cursor is on (the waiting loops ask for it again after every input).
    bool waitCursorOn_ = false;
    bool methodPaused_ = false;
    // Messages the process link has shown (a run that ends with one needs no second).
    int linkMessagesShown_ = 0;
    friend class ViewPlaybackHost;
    friend class CalculationLoopScope;
    friend class MethodWaits;
    void registerPlaybackCommands();
    // The scene follows the time: the animator in Event mode, else the global "time".
    void showSceneAt(float time);
    // The event's scene as the view's event scene, in the root.
    void installSceneOf(CalcNode& event);
    void createPlayback();
    void destroyPlayback();
    int currentWindowKind_ = -1;
    QColorDialog* humanColourEditor_ = nullptr;
    QColorDialog* vehicleColourEditor_ = nullptr;
    QCheckBox* applyToAllBox_ = nullptr;
    std::unique_ptr<SoOffscreenRenderer> printRenderer_;
    std::unique_ptr<ViewResultsHost> resultsHost_;
    // Set while the view goes: closing windows leave the toolbar alone.
    bool tearingDown_ = false;
    int viewEdited_ = 0;
    int loading_ = 0;
    int autoSaveTimerId_ = 0;
    // Display switches (process-wide in the program's design; one view exists).
    DisplaySwitches switches_;
    std::unique_ptr<ViewShellServices> shellServices_;
    std::unique_ptr<DialogRegistry> dialogs_;
    // The event objects window while it exists (a child of the view).
    EventObjectsWindow* eventObjectsWindow_ = nullptr;
    std::unique_ptr<OptionCommands> optionCommands_;
    std::unique_ptr<ObjectCommands> objectCommands_;
    std::unique_ptr<ReportCommands> reportCommands_;
    std::unique_ptr<SetupCommands> setupCommands_;
    std::unique_ptr<EditorCommands> editorCommands_;
    std::map<int, CommandHandler> handlers_;
    std::function<bool(int, CommandState&)> extraRules_;
    bool inCommand_ = false;
};
