// The Set-up and event option commands and the 3-D editor commands of the running program,
// with a recording dialog layer and a fake editor in place of the dialogs and the editor of
// the other subsystems: what each command hands its dialog, what OK and Cancel leave on the
// case and the event, and the view's part of the editor.
#include "app/CommandIds.h"
#include "app/commands/EditorCommands.h"
#include "app/commands/SetupCommands.h"
#include "app/tests/RecordingDialogLayer.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <QAction>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Drives the command handlers of a started program and checks what they leave behind. SetUp builds
// a case with one event and three vehicles and hands the view a recording dialog layer. Each test
// on this fixture then sets the recorder's answers and its edit callback, runs a handler or
// triggers an action, and reads the recorded calls, the document's modified flag and the event's
// state. The callback stands for the user's typing, as it changes the record while the dialog
// counts as open. The editor test plugs a logging session into the same recorder, while the test
// of new event defaults needs no program at all.
class SetupCommandsWindow : public ::testing::Test {
protected:
    // Declared before the program, so it is constructed earlier and destroyed later than the
    // program that runs in it.
    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    // Borrowed: SetUp passes the owning pointer to the view, so never delete it here, and do not
    // use it once the view has been given other dialogs.
    apptest::RecordingDialogLayer* dialogs = nullptr;
    CalcNode* event = nullptr;
    // Index i here, slot i of event->info.vehicleIds and the car named i + 1 are the same vehicle;
    // vehicle(i) and the expected call details rely on that order.
    std::vector<int32_t> vehicleIds;

    // A failed ASSERT returns from here at once and the test body is skipped, but TearDown still
    // runs and must cope with a half-built fixture.
    void SetUp() override
    {
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        auto factory = std::make_unique<apptest::RecordingDialogLayer>();
        // The raw pointer has to be taken before the move below, which leaves the unique_ptr
        // empty.
        dialogs = factory.get();
        view()->replaceDialogs(std::move(factory));
        event = apptest::addEvent(running->document()->caseFile(), "Crash", {{CALC_HEADER::acceptsContacts, 1}});
        ASSERT_NE(event, nullptr);
        // The calculation options command chooses its dialog by this name, so the fixture needs a
        // method that has one; another test overwrites it with a method that has none.
        std::strcpy(event->calcMethodName, "TALVEC");
        // Three vehicles of the case in the event, listed as the event scene expects.
        for (int i = 0; i < 3; ++i) {
            VehicleNode* vehicle = apptest::addDatabaseVehicle(*running->document(), size_t(i), "Car " + std::to_string(i + 1));
            ASSERT_NE(vehicle, nullptr);
            const int32_t id = vehicle->id();
            // The event keeps its own data node under the vehicle's id. The dialogs' edits are
            // checked on that node, not on the case's VehicleNode.
            event->vehicleData.addNode(event->vehicleData.createNode(), id);
            vehicleIds.push_back(id);
            event->info.vehicleIds[i] = id;
        }
        event->info.numVehicles = 3;
        // The vehicle commands work on the selected object, which is why the tests expect the
        // first vehicle's id in the recorded details.
        view()->selectedObjectId = vehicleIds[0];
        running->frame()->action(cmd::ModeEvent)->trigger();
    }
    void TearDown() override
    {
        // After a failed start the document is left alone; otherwise its modified mark is cleared
        // before the program is destroyed.
        if (running && running->started)
            running->document()->setModified(0);
        running.reset();
    }
    CVELDRAView* view() const { return running->view(); }
    CMainFrame* frame() const { return running->frame(); }
    CaVeDataNode* vehicle(int i) const { return event->vehicleData.findVehicle(vehicleIds[size_t(i)]); }
    // Resets what the checks read, so that the next result comes from one command alone. The
    // recorder's answers, contactsResult and edit callback stay as they were, so a test that
    // reuses them must set them again itself.
    void clean()
    {
        running->document()->setModified(0);
        event->clearDirty();
        dialogs->calls.clear();
    }
};

// Runs each of the 13 rows twice, 26 passes in all. A row ties a handler to the one dialog it may
// open, the status text shown meanwhile and the reason an OK leaves on the event.
TEST_F(SetupCommandsWindow, OkMarksTheCaseAndTheEventWithTheReasonAndCancelChangesNothing)
{
    struct Row {
        void (SetupCommands::*handler)();
        const char* dialog;
        const char* status;
        // A key of the language table, not the text itself: both the event's reason and the status
        // bar are compared with languageText of it.
        const char* reason;
    };
    const Row rows[] = {
        {&SetupCommands::OnSetupDriverControls, "driverControls", "Driver Controls Dialog", "DirtyEventSetupDriverControls"},
        {&SetupCommands::OnSetupDamageProfiles, "damageProfile", "Damage Profile Dialog", "DirtyEventSetupDamageProfile"},
        {&SetupCommands::OnSetupCollisionPulse, "collisionPulse", "Collision Pulse Dialog", "DirtyEventSetupPulse"},
        {&SetupCommands::OnSetupPayload, "payload", "Payload Dialog", "DirtyEventSetupPayload"},
        {&SetupCommands::OnSetupWheels, "wheels", "Wheels Dialog", "DirtyEventSetupWheels"},
        {&SetupCommands::OnSetupAccelerometers, "accelerometers", "Accelerometers Dialog", "DirtyEventSetupAccel"},
        {&SetupCommands::OnSetupAirbags, "airbags", "AirBag Restraints Dialog", "DirtyEventSetupAirbag"},
        {&SetupCommands::OnSetupBelts, "belts", "Belt Restraints Dialog", "DirtyEventSetupBelts"},
        {&SetupCommands::OnOptionsCalculationOptions, "calculationOptions", "Calculation Options Dialog",
         "DirtyEventCalcOptions"},
        {&SetupCommands::OnOptionsCollisionMesh, "torvexOptions", "TORVEX Options Dialog", "DirtyEventTorvexOptions"},
        {&SetupCommands::OnOptionsGetSurfaceInfo, "surfaceInfo", "Get Surface Information Options Dialog",
         "DirtyEventGetSurfaceInfo"},
        {&SetupCommands::OnOptionsShowPath, "showPath", "Show Curved Path Dialog", "DirtyEventShowCurvedPath"},
        {&SetupCommands::OnOptionsSimulationControls, "simulationControls", "Simulation Controls Dialog",
         "DirtyEventSimulationControls"},
    };
    SetupCommands& setup = view()->setupCommands();
    for (const Row& row : rows) {
        // Cancel goes first, so the OK pass starts from a record that the cancelled edit must not
        // have touched.
        for (bool ok : {false, true}) {
            clean();
            dialogs->answers[row.dialog] = ok;
            std::string statusWhileOpen;
            // The status text has to be caught in here, because it is empty again when the handler
            // returns. The callback runs for Cancel too, so a cancelled pass also alters the
            // record it was given and must still mark nothing. It holds references to locals of
            // this pass and must not be called after it.
            dialogs->edit = [&](const std::string& name, void* record) {
                statusWhileOpen = frame()->getStatusText();
                // The commands on a plain record mark only a change.
                if (name == "payload" && record)
                    static_cast<CaPayloadData*>(record)->payloads[0].weight += 100.0f;
                // Flipping the lowest bit gives a different value from any start, 0 to 1 or 1 to
                // 0, so the OK is sure to count as a change.
                if (name == "showPath" && record)
                    static_cast<ShowPathOptions*>(record)->pathType ^= 1;
                if (name == "damageProfile" && record)
                    static_cast<VehicleDamageData*>(record)->ebs += 1.0f;
                if (name == "torvexOptions" && record)
                    static_cast<TorvexOptions*>(record)->boxSize += 1.0f;
                if (name == "surfaceInfo" && record)
                    static_cast<SurfaceInfoOptions*>(record)->zComponentLimit += 0.5f;
            };
            (setup.*row.handler)();
            // Exactly one call is expected, which works because clean() emptied the list at the
            // start of the pass.
            ASSERT_EQ(dialogs->dialogNames(), std::vector<std::string> {row.dialog}) << row.dialog;
            EXPECT_EQ(statusWhileOpen, row.status) << row.dialog;
            EXPECT_EQ(frame()->getStatusText(), "") << row.dialog;
            EXPECT_EQ(running->document()->modified(), ok ? 1 : 0) << row.dialog;
            EXPECT_EQ(event->needsRecalc, ok ? 1 : 0) << row.dialog;
            if (ok) {
                EXPECT_EQ(std::string(event->dirtyReason), languageText(row.reason)) << row.dialog;
                // The status bar says so at once.
                EXPECT_EQ(frame()->statusPane(StatusPane::EventState)->text().toStdString(),
                          languageText("DirtyEvent") + " (" + languageText(row.reason) + ")")
                    << row.dialog;
            }
        }
    }
    // Drops the callback, whose captured variables are gone by now.
    dialogs->edit = nullptr;
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// No edit callback is set, so the OK hands the record back just as the dialog received it. This is
// the counterpart of the payload row above, where 100 is added to a weight.
TEST_F(SetupCommandsWindow, APayloadOkThatChangesNothingMarksNothing)
{
    clean();
    dialogs->answers["payload"] = true;
    view()->setupCommands().OnSetupPayload();
    ASSERT_EQ(dialogs->dialogNames(), std::vector<std::string> {"payload"});
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(event->needsRecalc, 0);
}

// An OK that leaves a plain record as it was marks neither the case nor the event.
TEST_F(SetupCommandsWindow, OksThatChangeNoRecordMarkNothing)
{
    const struct {
        void (SetupCommands::*handler)();
        const char* dialog;
    } rows[] = {
        {&SetupCommands::OnSetupDamageProfiles, "damageProfile"},
        {&SetupCommands::OnOptionsCollisionMesh, "torvexOptions"},
        {&SetupCommands::OnOptionsGetSurfaceInfo, "surfaceInfo"},
    };
    for (const auto& row : rows) {
        clean();
        dialogs->answers[row.dialog] = true;
        (view()->setupCommands().*row.handler)();
        ASSERT_EQ(dialogs->dialogNames(), std::vector<std::string> {row.dialog});
        EXPECT_EQ(running->document()->modified(), 0) << row.dialog;
        EXPECT_EQ(event->needsRecalc, 0) << row.dialog;
    }
}

TEST_F(SetupCommandsWindow, AShowPathOkThatChangesNothingMarksNothing)
{
    clean();
    const ShowPathOptions before = event->info.showPath;
    dialogs->answers["showPath"] = true;
    view()->setupCommands().OnOptionsShowPath();
    ASSERT_EQ(dialogs->dialogNames(), std::vector<std::string> {"showPath"});
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(event->needsRecalc, 0);
    // Compares the whole record, so a change to a field other than pathType would show as well.
    EXPECT_EQ(std::memcmp(&before, &event->info.showPath, sizeof before), 0);
}

TEST_F(SetupCommandsWindow, CopiesAreWrittenBackOnlyAfterOk)
{
    SetupCommands& setup = view()->setupCommands();
    // The same edit is made on every call, whatever the answer. Since no answer is set yet for
    // either dialog, the first call of each counts as Cancel, and only the answer differs in the
    // second.
    dialogs->edit = [](const std::string& name, void* record) {
        if (name == "torvexOptions")
            static_cast<TorvexOptions*>(record)->boxSize = 42.0f;
        if (name == "damageProfile")
            static_cast<VehicleDamageData*>(record)->PDOF[0] = 77.0f;
    };
    const float before = event->info.torvexOptions.boxSize;
    setup.OnOptionsCollisionMesh();
    EXPECT_FLOAT_EQ(event->info.torvexOptions.boxSize, before) << "Cancel";
    dialogs->answers["torvexOptions"] = true;
    setup.OnOptionsCollisionMesh();
    EXPECT_FLOAT_EQ(event->info.torvexOptions.boxSize, 42.0f);
    // The damage profile dialog gets the vehicle's id and a copy of its profile.
    setup.OnSetupDamageProfiles();
    // The calls are not cleared in this test, so the latest one is read from the back of the list.
    EXPECT_EQ(dialogs->calls.back().detail, std::to_string(vehicleIds[0]));
    EXPECT_NE(vehicle(0)->records.damage.PDOF[0], 77.0f) << "Cancel";
    dialogs->answers["damageProfile"] = true;
    setup.OnSetupDamageProfiles();
    EXPECT_FLOAT_EQ(vehicle(0)->records.damage.PDOF[0], 77.0f);
    dialogs->edit = nullptr;
}

TEST_F(SetupCommandsWindow, ContactsMarkOnlyWhenOkChangedThem)
{
    SetupCommands& setup = view()->setupCommands();
    // Of the three results only 1 marks the case and the event. It stands in the middle so that
    // the last pass, with 0, also shows that no mark is carried over clean().
    for (int result : {2, 1, 0}) {
        clean();
        dialogs->contactsResult = result;
        setup.OnSetupContacts();
        EXPECT_EQ(event->needsRecalc, result == 1 ? 1 : 0) << result;
        EXPECT_EQ(running->document()->modified(), result == 1 ? 1 : 0) << result;
    }
    EXPECT_EQ(dialogs->calls.back().detail, std::to_string(vehicleIds[0]) + " vehicle");
}

TEST_F(SetupCommandsWindow, AVehicleMeshOkSharesThePairSettings)
{
    // A (this vehicle), B and C: A's entries for B and C go to B's and C's entries for A.
    CaMeshData& a = vehicle(0)->records.mesh;
    CaMeshData& b = vehicle(1)->records.mesh;
    CaMeshData& c = vehicle(2)->records.mesh;
    a.interVehicleMu[1] = 0.5f;
    a.interVehicleMu[2] = 0.7f;
    a.interVehicle[1].restitution = 0.15f;
    a.interVehicle[2].relaxation = 0.25f;
    // B's entry for C and C's entry for B are made unequal on purpose: 0.3 and 0.9 would become
    // the same if the command also matched pairs without A.
    b.interVehicleMu[2] = 0.3f;
    c.interVehicleMu[1] = 0.9f;
    clean();
    // A text that is not empty, so the check afterwards can tell restoring the old status from
    // merely clearing it.
    view()->setStatusText("Event Mode");
    dialogs->answers["vehicleMesh"] = true;
    std::string statusWhileOpen;
    dialogs->edit = [&](const std::string&, void*) { statusWhileOpen = frame()->getStatusText(); };
    view()->setupCommands().OnSetupVehicleMesh();
    dialogs->edit = nullptr;
    EXPECT_EQ(statusWhileOpen, "Vehicle Mesh Dialog");
    EXPECT_EQ(frame()->getStatusText(), "Event Mode") << "the status text comes back";
    EXPECT_FLOAT_EQ(b.interVehicleMu[0], 0.5f);
    EXPECT_FLOAT_EQ(c.interVehicleMu[0], 0.7f);
    EXPECT_FLOAT_EQ(b.interVehicle[0].restitution, 0.15f);
    EXPECT_FLOAT_EQ(c.interVehicle[0].relaxation, 0.25f);
    EXPECT_FLOAT_EQ(b.interVehicleMu[2], 0.3f) << "between B and C nothing changes";
    EXPECT_FLOAT_EQ(c.interVehicleMu[1], 0.9f);
    // Sharing the settings after OK marks neither the case nor the event, unlike the set-up
    // commands in the table above.
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(event->needsRecalc, 0);
}

TEST_F(SetupCommandsWindow, AMethodWithoutOptionsOpensNothing)
{
    std::strcpy(event->calcMethodName, "KENFAL");
    clean();
    view()->setupCommands().OnOptionsCalculationOptions();
    EXPECT_TRUE(dialogs->calls.empty());
    EXPECT_EQ(frame()->getStatusText(), "");
    EXPECT_EQ(event->needsRecalc, 0);
    CalcOptionsDialog dialog;
    // The return value says whether the method has an options dialog; which one it is comes back
    // through the second argument.
    EXPECT_TRUE(calcOptionsDialogOf("TALVEC4", dialog));
    EXPECT_EQ(dialog, CalcOptionsDialog::TalvecFour);
    EXPECT_FALSE(calcOptionsDialogOf("talvec", dialog)) << "names compare with regard to case";
}

TEST_F(SetupCommandsWindow, SimulationControlsOfACalculatedEventAreHeld)
{
    SetupCommands& setup = view()->setupCommands();
    // While the event counts as calculated, an OK must not alter the controls its results were
    // made with; the view holds the new ones in savedSimControls instead.
    event->calculated = 1;
    const float stored = event->info.simControls.maxTime;
    dialogs->answers["simulationControls"] = true;
    dialogs->edit = [](const std::string&, void* record) { static_cast<SimulationControls*>(record)->maxTime = 9.5f; };
    setup.OnOptionsSimulationControls();
    EXPECT_FLOAT_EQ(event->info.simControls.maxTime, stored) << "the calculated event keeps its controls";
    EXPECT_TRUE(view()->playbackState().simControlsSaved);
    ASSERT_TRUE(view()->savedSimControls);
    EXPECT_FLOAT_EQ(view()->savedSimControls->maxTime, 9.5f);
    float shown = 0;
    // This callback only reads. The dialog must be filled from the held controls, 9.5, and not
    // from the event's stored ones, and the Cancel leaves them held for the reset.
    dialogs->edit = [&](const std::string&, void* record) { shown = static_cast<SimulationControls*>(record)->maxTime; };
    dialogs->answers["simulationControls"] = false;
    setup.OnOptionsSimulationControls();
    EXPECT_FLOAT_EQ(shown, 9.5f) << "reopened, the dialog shows the held values";
    // Reset clears the results and only then gives the event the held values.
    view()->OnPblStop();
    EXPECT_FLOAT_EQ(event->info.simControls.maxTime, 9.5f);
    EXPECT_EQ(event->calculated, 0);
    EXPECT_FALSE(view()->savedSimControls) << "nothing is held after the reset";
    EXPECT_FALSE(view()->playbackState().simControlsSaved);
    // Second round: 8.0 is now held while the event keeps the 9.5 it got from the reset.
    event->calculated = 1;
    dialogs->answers["simulationControls"] = true;
    dialogs->edit = [](const std::string&, void* record) { static_cast<SimulationControls*>(record)->maxTime = 8.0f; };
    setup.OnOptionsSimulationControls();
    EXPECT_FLOAT_EQ(event->info.simControls.maxTime, 9.5f);
    // Cleared by hand and not through OnPblStop, so the 8.0 is still held when the dialog opens
    // again. With no edit set, OK returns that 8.0, which goes into the event and ends the
    // holding.
    event->calculated = 0;
    dialogs->answers["simulationControls"] = true;
    dialogs->edit = nullptr;
    setup.OnOptionsSimulationControls();
    EXPECT_FLOAT_EQ(event->info.simControls.maxTime, 8.0f) << "an event not calculated takes them at once";
    EXPECT_FALSE(view()->playbackState().simControlsSaved);
    EXPECT_FALSE(view()->savedSimControls) << "an event not calculated takes the controls at once";
}

TEST_F(SetupCommandsWindow, PositionVelocityOpensTheWindowForTheChosenObject)
{
    // Word 0 of the method's header is what makes the command ask for position 3 in the detail
    // checked below.
    event->header.setWord(0, 1);
    view()->setupCommands().OnEventsetupPositionvelocity();
    ASSERT_EQ(dialogs->dialogNames(), std::vector<std::string> {"positionVelocity"});
    EXPECT_EQ(dialogs->calls[0].detail, std::to_string(vehicleIds[0]) + " vehicle 3")
        << "position 3 when the method describes positions";
    EXPECT_EQ(frame()->getStatusText(), "Position Velocity Dialog") << "left shown";
}

TEST(NewEventDefaults, ContactTableAndSteps)
{
    apptest::ShippedLanguage language;
    CalcNode event;
    event.header.setWord(CALC_HEADER::acceptsContacts, 1);
    event.header.numObjectEntries = 4;
    for (int i = 0; i < 4; ++i)
        event.header.objectEntries[i].headId = kKindBaseVE + i + 1;
    initNewEventContacts(event);
    // Pairs including each object with itself number n(n + 1)/2: for four objects 4 * 5 / 2 = 10,
    // that is 6 mixed pairs and 4 of an object with itself.
    EXPECT_EQ(event.interactions.count(), 10) << "four objects: ten pairs, each with itself";
    EXPECT_NE(event.info.methodOptions.optionsSet, 0) << "the method's defaults";
    CalcNode none;
    // Has the same number of objects but lacks the acceptsContacts word, so the empty table is due
    // to the method and not to a lack of objects.
    none.header.numObjectEntries = 4;
    initNewEventContacts(none);
    EXPECT_EQ(none.interactions.count(), 0) << "a method without contacts";

    setNewEventStepDefaults(event);
    EXPECT_FLOAT_EQ(event.info.simControls.vehicleTrajectoryStep, 0.02f);
    event.header.setWord(CALC_HEADER::isThreeDimensional, 1);
    // The defaults can be set again after the header changes: the second call replaces 0.02 by the
    // finer three-dimensional step of 0.0025.
    setNewEventStepDefaults(event);
    EXPECT_FLOAT_EQ(event.info.simControls.vehicleTrajectoryStep, 0.0025f);
}

// ---- The 3-D editor

class FakeEditor : public EditorSession {
public:
    // Keeps a reference to the test's vector, which must outlive the session. Since the calls are
    // logged in order, a test can check their sequence as well as their presence.
    explicit FakeEditor(std::vector<std::string>& log) : log_(log) {}
    void open(SoSeparator*, const float*) override { log_.push_back("open"); }
    bool hasSelection() const override { return false; }
    bool selectionIsGroupOrLight() const override { return false; }
    bool clipboardHasObject() const override { return false; }
    void setManipulatorMode(int mode) override { log_.push_back("manipulator " + std::to_string(mode)); }
    void endTool() override { log_.push_back("endTool"); }
    void startShapeTool(int kind, int editMode, const char* type, TrafficSignal* signal) override
    {
        // The Signal tool, for example, gives "tool 8 10 Signal with signal"; the ending appears
        // only when a signal object is passed.
        log_.push_back("tool " + std::to_string(kind) + " " + std::to_string(editMode) + " " + type +
                       (signal ? " with signal" : ""));
    }
    void selectCurrentObject() override { log_.push_back("select"); }
    void openMaterialEditor() override { log_.push_back("material"); }
    void openTextureEditor() override { log_.push_back("texture"); }
    void showObjectAttributes() override { log_.push_back("attributes"); }
    void swapPanels(bool attributes) override { log_.push_back(attributes ? "panel attributes" : "panel signal"); }
    void releaseCurrentObject() override { log_.push_back("release"); }
    SoSeparator* buildEditedScene() override
    {
        log_.push_back("build");
        // There is no scene to give back, so closing the editor has to get through its remaining
        // steps with a null result.
        return nullptr;
    }
    void hideWindows() override { log_.push_back("hide"); }

private:
    std::vector<std::string>& log_;
};

// Follows one session from launch through the manipulators and shape tools to the close, reading
// the fake's log after each step. The log is cleared between steps so that each comparison covers
// only the latest commands.
TEST_F(SetupCommandsWindow, EditorLaunchAndCloseMarkEveryEvent)
{
    std::vector<std::string> log;
    dialogs->editor = [&] { return std::make_unique<FakeEditor>(log); };
    auto* holder = running->document()->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->model(), nullptr);
    holder->model()->setLoadedFlag(1);
    frame()->action(cmd::ModeEnvironment)->trigger();
    EditorCommands& editor = view()->editorCommands();
    clean();
    // The enabled state is read straight from the action, so it has to be brought up to date
    // first, here and again after the launch.
    frame()->refreshCommandStates();
    ASSERT_TRUE(frame()->action(cmd::EditorLaunch)->isEnabled());
    frame()->action(cmd::EditorLaunch)->trigger();
    ASSERT_TRUE(editor.editorOpen());
    // clean() ran just before, so the mark comes from launching alone, before anything has been
    // edited.
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_FALSE(view()->viewer()->getWidget()->isVisible()) << "the editor's viewers take the view's place";
    frame()->refreshCommandStates();
    EXPECT_TRUE(frame()->action(cmd::ManipulatorJack)->isEnabled());
    EXPECT_FALSE(frame()->action(cmd::EditorLaunch)->isEnabled());

    log.clear();
    frame()->action(cmd::ManipulatorDirect)->trigger();
    frame()->action(cmd::ManipulatorTabBox)->trigger();
    frame()->action(cmd::ManipulatorJack)->trigger();
    EXPECT_EQ(log, (std::vector<std::string> {"manipulator 0", "manipulator 6", "manipulator 3"}));

    TrafficSignalTable& signals = holder->model()->info().signals;
    const int32_t before = signals.count();
    log.clear();
    frame()->action(cmd::ShapeSignal)->trigger();
    frame()->action(cmd::ShapeSignal)->trigger();
    EXPECT_EQ(signals.count(), before + 2) << "each Signal tool adds a signal";
    // Guards the index and back() below, which would be invalid on a shorter log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[1], "tool 8 10 Signal with signal");
    EXPECT_EQ(log.back(), "panel signal");
    log.clear();
    frame()->action(cmd::ShapeLight)->trigger();
    // The running tool has to end before the next one starts, and the new light is selected only
    // once its tool is running.
    EXPECT_EQ(log, (std::vector<std::string> {"endTool", "tool 5 9 Light", "select"}));
    log.clear();
    frame()->action(cmd::ShapeSurface)->trigger();
    EXPECT_EQ(log, (std::vector<std::string> {"endTool", "tool 3 4 Surface"})) << "the surface selects nothing";

    // Clears the event first, so that the mark and its reason found below can only come from the
    // close.
    event->clearDirty();
    log.clear();
    frame()->action(cmd::EditorClose)->trigger();
    EXPECT_FALSE(editor.editorOpen());
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyEnvironmentTerrain"));
    // The order matters: the current object is released and the tool ended before the edited scene
    // is built, and the windows are hidden last.
    EXPECT_EQ(log, (std::vector<std::string> {"release", "endTool", "build", "hide"}));
    EXPECT_TRUE(view()->viewer()->getWidget()->isVisible());
    EXPECT_EQ(view()->mode(), Mode::Environment);
    // The factory refers to the local log, so it must not stay in the recorder after this test.
    dialogs->editor = nullptr;
}

}  // namespace
