// Running and playing an event in the running application: two vehicles of the shipped database
// in an event of the stand-in method, whose steps come with a delay. Play starts the method and
// the toolbar's time advances; Pause asks for a pause and the answer enables Reset, Rewind and
// Reverse; Rewind and Play replay what was computed and then continue the method; Reset ends the
// method; a run to the end leaves the vehicles where their tracks put them; a method killed in a
// run leaves the event not calculated and the window working. Pictures before, during and after.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/GlobalFieldAccess.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/EventAnimator.h"
#include "calc/PhysicsProcess.h"
#include "foundation/FormatText.h"
#include "kits/display/KitParts.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoSelection.h>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

using Buttons = std::array<int, 6>;
constexpr float kPi = 3.14159265f;

struct Start {
    float x, y, yaw, speed;
};
constexpr Start kStarts[2] = {{-600.0f, -150.0f, 0.0f, 500.0f}, {0.0f, -700.0f, kPi / 2, 450.0f}};

class RunPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        CVELDRADoc& document = *running->document();
        apptest::setEnvironmentGeometry(document, std::string(VELDRA_TEST_DATA) + "/crossing.iv", "Elm Street crossing");
        VehicleNode* first = apptest::addDatabaseVehicle(document, 0, "Blue car");
        VehicleNode* second = apptest::addDatabaseVehicle(document, 1, "Pickup");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        vehicleIds = {first->id(), second->id()};
        event = buildEvent();
        ASSERT_NE(event, nullptr);
        PhysicsProcess* process = running->view()->physicsProcess();
        process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
        // Slow enough that a pause answered late on a loaded machine still leaves the run room
        // to go on after it.
        process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=100"});
    }
    void TearDown() override
    {
        if (PhysicsProcess* process = running ? running->view()->physicsProcess() : nullptr; process && process->IsConnected())
            process->Stop();
        // Closing asks nothing of a case the test changed.
        if (running)
            running->document()->setModified(0);
        running.reset();
    }

    CalcNode* buildEvent()
    {
        CVELDRADoc& document = *running->document();
        auto* events = document.caseFile().sectionAs<CalcManager>(CaseSection::Events);
        auto* e = new CalcNode(events);
        events->addEvent(e);
        std::strcpy(e->calcMethodName, "TALVEC");
        std::snprintf(e->eventName, sizeof e->eventName, "Crossing, slide");
        e->setCalcMethodDefaults();
        // What the stand-in simulation says of itself: a simulation of all eight positions.
        e->header.setWord(CALC_HEADER::isSimulation, 1);
        for (int position = 0; position < 8; ++position)
            e->header.setWord(CALC_HEADER::firstPositionWord + 4 * position, 1);
        // The method writes a step every 0.05 s; playback steps by the trajectory time step.
        e->info.simControls.outputInterval = 0.05f;
        e->info.simControls.vehicleTrajectoryStep = 0.1f;
        e->info.simControls.maxTime = 10.0f;
        e->info.numVehicles = 2;
        for (int i = 0; i < 2; ++i) {
            e->info.vehicleIds[i] = vehicleIds[size_t(i)];
            e->vehicleData.add(e->vehicleData.createNode(), vehicleIds[size_t(i)]);
            CaVeDataNode& v = *e->vehicleData.findVehicle(vehicleIds[size_t(i)]);
            v.takeCaseVehicle("run and play test");
            v.recomputeTireTerrain();
            PosVel& p = v.records.positions[0];
            p.isUsed = 1;
            p.xPos = kStarts[i].x;
            p.yPos = kStarts[i].y;
            p.zPos = -20;
            p.yaw = kStarts[i].yaw;
            p.uVel = kStarts[i].speed;
            p.totalVel = kStarts[i].speed;
        }
        e->InitVehicleNodeCopies();
        e->addObjectVariables();
        // Camera eye and target indices beyond the event's targets, as a damaged file can hold:
        // the camera follows none.
        e->cameras.currentCamera().selectedView = 57;
        e->cameras.currentCamera().viewValue = -3;
        // The camera above the crossing, high enough to see both paths.
        e->cameras.currentCamera().position[2] = -2800.0f;
        events->setCurrentId(e->id());
        return e;
    }

    void command(int id) { running->frame()->action(id)->trigger(); }
    Buttons buttons() const
    {
        Buttons b;
        for (int i = 0; i < 6; ++i)
            b[size_t(i)] = running->view()->playbackButton(i);
        return b;
    }
    // The toolbar's enabled states of the six buttons as the user sees them.
    Buttons toolbarButtons() const
    {
        running->frame()->refreshCommandStates();
        Buttons b;
        int i = 0;
        for (int id : {cmd::PlayReset, cmd::PlayRewind, cmd::PlayReverse, cmd::PlayPause, cmd::PlayPlay, cmd::PlayEnd})
            b[size_t(i++)] = running->frame()->action(id)->isEnabled() ? 1 : 0;
        return b;
    }
    float shownTime() const
    {
        return running->frame()->toolBar()->timeField(cmd::FieldCurrentTime)->text().toFloat();
    }
    // Runs the steps from inside the loops the commands start: each step runs once its
    // condition holds, checked every 30 ms.
    struct Step {
        std::function<bool()> when;
        std::function<void()> then;
        // Runs even while the step before is still on the stack (inside the wait it started).
        bool nested = false;
    };
    void script(std::vector<Step> steps)
    {
        steps_ = std::move(steps);
        next_ = 0;
        // Qt does not fire a timer again while its own tick is on the stack: a second timer
        // drives the steps that run inside the wait a step started.
        drivers_[0] = std::make_unique<QTimer>();
        drivers_[1] = std::make_unique<QTimer>();
        for (auto& driver : drivers_) {
            QObject::connect(driver.get(), &QTimer::timeout, [this] { tick(); });
            driver->start(30);
        }
    }
    void tick()
    {
        if (next_ >= steps_.size() || (busy_ && !steps_[next_].nested))
            return;
        if (!steps_[next_].when())
            return;
        const bool outer = busy_;
        busy_ = true;
        const size_t current = next_++;
        steps_[current].then();
        busy_ = outer;
    }
    bool scriptDone() const { return next_ >= steps_.size(); }

    // Where the event's scene puts a vehicle's centre of gravity now.
    SbVec3f shownPosition(int32_t vehicleId)
    {
        VehicleKit* kit = event->getVehicleKit(vehicleId, 0);
        SoNode* hierarchy = kit ? kit->hierarchy() : nullptr;
        if (!hierarchy)
            return SbVec3f(1e9f, 1e9f, 1e9f);
        SoSearchAction search;
        SoBaseKit::setSearchingChildren(TRUE);
        search.setNode(anyPartOf(kit->hierarchy(), "vhkSprungMassCGMarker", false));
        search.setSearchingAll(TRUE);
        // From the event's scene: the camera kit before it in the root moves the whole world.
        search.apply(event->existingSceneKit());
        SoBaseKit::setSearchingChildren(FALSE);
        SoPath* path = search.getPath();
        if (!path)
            return SbVec3f(1e9f, 1e9f, 1e9f);
        SoGetMatrixAction matrix(SbViewportRegion(100, 100));
        matrix.apply(path);
        SbVec3f origin;
        matrix.getMatrix().multVecMatrix(SbVec3f(0, 0, 0), origin);
        return origin;
    }
    // The track's position of the vehicle at its step nearest to t.
    SbVec3f trackPosition(int32_t vehicleId, float t)
    {
        CaVeDataNode* node = event->vehicleData.findVehicle(vehicleId);
        const CaVeOutputTrackNode* best = nullptr;
        for (int32_t k = 0; k < node->outputTrack.count(); ++k) {
            const CaVeOutputTrackNode* step = node->outputTrack.stepAt(k);
            if (!best || std::fabs(step->time - t) < std::fabs(best->time - t))
                best = step;
        }
        return best ? SbVec3f(best->kinematic[0], best->kinematic[1], best->kinematic[2]) : SbVec3f();
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    std::vector<int32_t> vehicleIds;
    CalcNode* event = nullptr;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool busy_ = false;
    std::unique_ptr<QTimer> drivers_[2];
};

}  // namespace

TEST_F(RunPlayTest, PlayPauseReplayContinueResetAndARunToTheEnd)
{
    // Environment mode builds the environment's scene from the geometry file the fixture set;
    // the event's scene shows that scene.
    command(cmd::ModeEnvironment);
    command(cmd::ModeEvent);
    ASSERT_EQ(running->view()->eventSceneKit(), event->existingSceneKit());
    EXPECT_TRUE(running->view()->selectionRoot()->findChild(event->existingSceneKit()) >= 0);
    EXPECT_EQ(toolbarButtons(), (Buttons {0, 0, 0, 0, 1, 0})) << "only Play before a calculation";
    EXPECT_EQ(running->frame()->toolBar()->timeField(cmd::FieldOutputInterval)->text().trimmed(), QStringLiteral("0.1000"));
    running->settledPicture("run-before-play");
    for (int i = 0; i < 2; ++i) {
        const SbVec3f at = shownPosition(vehicleIds[size_t(i)]);
        EXPECT_NEAR(at[0], kStarts[i].x, 1.0f) << "vehicle " << i << " at its start";
        EXPECT_NEAR(at[1], kStarts[i].y, 1.0f) << "vehicle " << i << " at its start";
    }

    PhysicsProcess* process = running->view()->physicsProcess();
    // Until the Reset the method goes on sending steps whatever the motion: the pauses the
    // script asks for always come before its end, however slow the machine (the slide itself
    // ends after about a second).
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=40", "VELDRA_STANDIN_STEPS=100000000"});
    float pausedAt = 0.0f, continuedTo = 0.0f;
    Buttons whileRunning {}, afterPause {};
    int pid = 0;
    script({
        // The method runs: the toolbar's time advances; a picture of the moving vehicles.
        {[&] { return shownTime() > 0.4f; },
         [&] {
             whileRunning = toolbarButtons();
             pid = process->processId();
             // Paused first: the picture's wait for a settled frame takes long on a loaded
             // machine, and the run must not reach its end meanwhile.
             command(cmd::PlayPause);
             running->settledPicture("run-during");
         }},
        // The answer to the pause enabled Reset, Rewind and Reverse.
        {[&] { return running->view()->methodPaused(); },
         [&] {
             afterPause = toolbarButtons();
             pausedAt = event->getEndTime();
             command(cmd::PlayRewind);
             command(cmd::PlayPlay);
         }},
        // The replay reached the paused time, and Play went on with the method; a second pause.
        {[&] { return !running->view()->methodPaused() && event->getEndTime() > pausedAt + 0.1f; },
         [&] {
             continuedTo = event->getEndTime();
             command(cmd::PlayPause);
         }},
        // Reset, which the answer enabled, ends the method.
        {[&] { return running->view()->methodPaused(); }, [&] { command(cmd::PlayReset); }},
    });
    command(cmd::PlayPlay);
    EXPECT_TRUE(scriptDone());
    EXPECT_EQ(whileRunning, (Buttons {0, 0, 0, 1, 0, 0})) << "while running only Pause";
    EXPECT_EQ(afterPause, (Buttons {1, 1, 1, 0, 0, 0})) << "after the pause answer";
    EXPECT_GT(pausedAt, 0.3f);
    EXPECT_GT(continuedTo, pausedAt) << "Play continued the method";
    // Reset ended the method and reaped it; only Play is left.
    EXPECT_FALSE(process->IsConnected());
    EXPECT_NE(process->lastExitCode(), 259);
    EXPECT_NE(pid, 0);
    EXPECT_EQ(::kill(pid, 0), -1) << "no process of that id is left";
    EXPECT_EQ(toolbarButtons(), (Buttons {0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(event->getEndTime(), 0.0f) << "Reset threw the results away";
    EXPECT_EQ(event->calculated, 0);

    // A run to the end: the vehicles stand where their tracks end.
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=40"});
    script({});
    command(cmd::PlayPlay);
    EXPECT_FALSE(process->IsConnected());
    EXPECT_EQ(event->calculated, 1);
    EXPECT_GT(event->getEndTime(), 1.0f);
    EXPECT_NEAR(running->view()->currentTime(), event->getEndTime(), 1e-4f);
    EXPECT_EQ(toolbarButtons(), (Buttons {1, 1, 1, 0, 0, 0}));
    running->settledPicture("run-after");
    for (int i = 0; i < 2; ++i) {
        const SbVec3f at = shownPosition(vehicleIds[size_t(i)]);
        const SbVec3f track = trackPosition(vehicleIds[size_t(i)], running->view()->currentTime());
        EXPECT_NEAR(at[0], track[0], 1.0f) << "vehicle " << i;
        EXPECT_NEAR(at[1], track[1], 1.0f) << "vehicle " << i;
        EXPECT_GT(std::hypot(at[0] - kStarts[i].x, at[1] - kStarts[i].y), 100.0f) << "it slid";
    }

    // Rewind and Play replay the result; the time runs through the steps.
    command(cmd::PlayRewind);
    EXPECT_EQ(running->view()->currentTime(), 0.0f);
    command(cmd::PlayPlay);
    // Generous bounds: on a busy machine every frame of the replay is slow.
    ASSERT_TRUE(apptest::waitFor([&] { return running->view()->currentTime() > 0.5f; }, 120000));
    const float replayed = running->view()->currentTime();
    EXPECT_FLOAT_EQ(running->view()->timeStep(), 0.1f) << "the replay steps by the trajectory time step";
    for (int i = 0; i < 2; ++i) {
        const SbVec3f at = shownPosition(vehicleIds[size_t(i)]);
        const SbVec3f track = trackPosition(vehicleIds[size_t(i)], globalFloat("time"));
        EXPECT_NEAR(at[0], track[0], 1.0f) << "vehicle " << i << " at " << replayed;
    }
    ASSERT_TRUE(apptest::waitFor([&] { return toolbarButtons() == Buttons {1, 1, 1, 0, 0, 0}; }, 120000));

    // Reverse runs back to the start; End jumps to the end. The vehicles follow both ways.
    command(cmd::PlayReverse);
    EXPECT_EQ(toolbarButtons(), (Buttons {0, 0, 0, 1, 0, 0})) << "reversing: only Pause";
    ASSERT_TRUE(apptest::waitFor([&] { return toolbarButtons() == Buttons {1, 0, 0, 0, 1, 1}; }, 120000));
    EXPECT_EQ(running->view()->currentTime(), 0.0f);
    command(cmd::PlayEnd);
    EXPECT_NEAR(running->view()->currentTime(), event->getEndTime(), 1e-4f);
    EXPECT_EQ(toolbarButtons(), (Buttons {1, 1, 1, 0, 0, 0}));
    for (int i = 0; i < 2; ++i) {
        const SbVec3f at = shownPosition(vehicleIds[size_t(i)]);
        const SbVec3f track = trackPosition(vehicleIds[size_t(i)], event->getEndTime());
        EXPECT_NEAR(at[0], track[0], 1.0f) << "vehicle " << i << " at the end";
        EXPECT_NEAR(at[1], track[1], 1.0f) << "vehicle " << i << " at the end";
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(RunPlayTest, AMethodKilledInTheRunLeavesTheEventNotCalculated)
{
    command(cmd::ModeEvent);
    PhysicsProcess* process = running->view()->physicsProcess();
    script({{[&] { return shownTime() > 0.3f; }, [&] { ::kill(process->processId(), SIGKILL); }}});
    command(cmd::PlayPlay);
    EXPECT_TRUE(scriptDone());
    EXPECT_FALSE(process->IsConnected());
    EXPECT_EQ(event->calculated, 0);
    EXPECT_EQ(event->needsRecalc, 1);
    const std::vector<std::string> said = messages.texts();
    EXPECT_NE(std::find(said.begin(), said.end(), languageText("ErMethodEndedDuringRun")), said.end());
    EXPECT_EQ(said.size(), 1u) << "one message says what happened, no second one follows: " << said.front();
    // The window goes on working: another mode, and back.
    command(cmd::ModeVehicle);
    EXPECT_EQ(running->view()->mode(), Mode::Vehicle);
    command(cmd::ModeEvent);
    EXPECT_EQ(running->view()->mode(), Mode::Event);
    EXPECT_EQ(toolbarButtons()[4], 1) << "Play again";
}

// A method whose steps of every second round name 65,536 contacts without their values (the event
// has no interactions for them): the run goes to its end, the refused steps are said once when
// it ends, the event is marked with them instead of reading "Calculated", and the case saves and
// opens again with the steps that were taken (a save once built gigabytes of zeros for them).
TEST_F(RunPlayTest, AMethodSendingHostileStepCountsRunsIsReportedAndTheCaseSavesAndReopens)
{
    PhysicsProcess* process = running->view()->physicsProcess();
    process->setExtraEnvironment({"VELDRA_STANDIN_HOSTILE=counts", "VELDRA_STANDIN_STEPS=8"});
    command(cmd::ModeEvent);
    command(cmd::PlayPlay);
    ASSERT_TRUE(apptest::waitFor([&] { return !process->IsConnected() && !messages.shown().empty(); }, 120000));
    QApplication::processEvents();
    // Rounds 1, 3, 5 and 7 of both vehicles.
    const std::string said = formatText(languageText("ErMethodStepsRefused"), 8,
                                        "vehicle step with more contacts than the event has interactions");
    ASSERT_EQ(messages.texts(), std::vector<std::string> {said});
    const std::string reason = formatText(languageText("DirtyStepsRefused"), 8);
    EXPECT_EQ(std::string(event->dirtyReason), reason);
    auto pane = [&] { return running->frame()->statusPane(StatusPane::EventState)->text().toStdString(); };
    EXPECT_TRUE(apptest::waitFor([&] { return pane().find(reason) != std::string::npos; })) << pane();
    EXPECT_NE(pane(), languageText("CleanEvent"));
    for (int32_t id : vehicleIds)
        EXPECT_EQ(event->vehicleData.findVehicle(id)->outputTrack.count(), 4);
    running->settledPicture("run-hostile-step-counts");

    const std::string path = environment.file("hostile.qel");
    running->view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&, SaveAsChoice& c) {
        c.path = path;
        c.caseTitle = running->document()->caseFile().title();
        return true;
    };
    command(cmd::FileSaveAs);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_LT(std::filesystem::file_size(path), 20u * 1024 * 1024);
    ASSERT_TRUE(running->document()->openDocumentFile(path));
    auto* events = running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events);
    ASSERT_EQ(events->count(), 1);
    CalcNode* reopened = events->eventAt(0);
    EXPECT_EQ(std::string(reopened->dirtyReason), reason);
    for (int32_t id : vehicleIds)
        EXPECT_EQ(reopened->vehicleData.findVehicle(id)->outputTrack.count(), 4);
    EXPECT_EQ(messages.texts().size(), 1u) << messages.lastText();
    event = reopened;
}

// A reconstruction's key results list what the method says it found, each row under its name. The
// rows come with the method's set-up, which can arrive after the windows opened with none.
TEST_F(RunPlayTest, AReconstructionsKeyResultsShowTheirNames)
{
    std::strcpy(event->calcMethodName, "BRUNIK");
    event->info.methodOptions = CalcMethodOptions();
    event->setCalcMethodDefaults();
    // What the stand-in reconstruction says of itself: no simulation, a path shown from the event.
    event->header.setWord(CALC_HEADER::isSimulation, 0);
    event->header.setWord(CALC_HEADER::showPathFromEvent, 1);
    command(cmd::ModeEvent);
    auto tableOf = [&](int32_t id) -> QTableWidget* {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("KeyResults%1").arg(id))
                return widget->findChild<QTableWidget*>();
        return nullptr;
    };
    const QString initialSpeed = QString::fromStdString(languageText("VehKeyResVinit"));
    auto rowsNamed = [&](QTableWidget* table, int rows) {
        for (int row = 1; row <= rows; ++row)
            if (!table->item(row, 0) || table->item(row, 0)->text().isEmpty())
                return false;
        return table->item(1, 0)->text().startsWith(initialSpeed);
    };

    // The windows open before the method said what it finds: no rows yet. Its set-up arrives
    // as the link hands it over: the first three results.
    CaVeDataNode* first = event->vehicleData.findVehicle(vehicleIds[0]);
    std::fill(std::begin(first->reconSetup.flags), std::end(first->reconSetup.flags), 0);
    first->openKeyResultsWindow(0.0f, event, false);
    QTableWidget* table = tableOf(vehicleIds[0]);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->item(1, 0) == nullptr || table->item(1, 0)->text().isEmpty());
    CaVeReconResultsSetup setup = first->reconSetup;
    setup.flags[0] = setup.flags[1] = setup.flags[12] = 1;
    first->receiveReconResultsSetup(setup);
    first->applyReceived();
    EXPECT_TRUE(rowsNamed(table, 3)) << (table->item(1, 0) ? table->item(1, 0)->text().toStdString() : "no row");

    // A whole run: every vehicle's window names the rows that carry values.
    command(cmd::PlayPlay);
    apptest::waitFor([&] { return event->calculated != 0; }, 60000);
    ASSERT_NE(event->calculated, 0) << (messages.shown().empty() ? std::string() : messages.lastText());
    for (int32_t id : vehicleIds) {
        QTableWidget* shown = tableOf(id);
        ASSERT_NE(shown, nullptr) << "the key results window of vehicle " << id;
        apptest::waitFor([&] { return shown->item(1, 1) && !shown->item(1, 1)->text().trimmed().isEmpty(); }, 10000);
        for (int row = 1; row < shown->rowCount(); ++row)
            if (shown->item(row, 1) && !shown->item(row, 1)->text().trimmed().isEmpty())
                EXPECT_TRUE(shown->item(row, 0) && !shown->item(row, 0)->text().isEmpty())
                    << "row " << row << " has a value but no name";
        EXPECT_TRUE(rowsNamed(shown, 1));
    }
    running->settledPicture("reconstruction-key-results");

    // The key results belong to the event: Vehicle mode hides them, Event mode shows them again.
    auto shownWindows = [&] {
        int shown = 0;
        for (int32_t id : vehicleIds)
            if (QTableWidget* table = tableOf(id); table && table->window()->isVisible())
                ++shown;
        return shown;
    };
    ASSERT_EQ(shownWindows(), 2);
    for (int32_t id : vehicleIds) {
        QWidget* window = tableOf(id)->window();
        EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry())) << id;
    }
    // Playback mode hides them: they show the event's values at its own time, not the playback's.
    command(cmd::ModePlayback);
    apptest::waitFor([&] { return shownWindows() == 0; }, 10000);
    EXPECT_EQ(shownWindows(), 0);
    command(cmd::ModeEvent);
    apptest::waitFor([&] { return shownWindows() == 2; }, 10000);
    ASSERT_EQ(shownWindows(), 2);
    command(cmd::ModeVehicle);
    apptest::waitFor([&] { return shownWindows() == 0; }, 10000);
    EXPECT_EQ(shownWindows(), 0);
    command(cmd::ModeEvent);
    apptest::waitFor([&] { return shownWindows() == 2; }, 10000);
    EXPECT_EQ(shownWindows(), 2);
}

TEST_F(RunPlayTest, TheWaitForTheEndOfAResetRefusesCommandsAndStopsThePlaybackTimers)
{
    // A method that never answers STOP: the wait of the Reset lasts until the method is killed.
    // It sends steps whatever the motion, so the pause always comes before its end.
    PhysicsProcess* process = running->view()->physicsProcess();
    process->setExtraEnvironment(
        {"VELDRA_STANDIN_STEP_DELAY_MS=40", "VELDRA_STANDIN_IGNORE_STOP=1", "VELDRA_STANDIN_STEPS=100000000"});
    command(cmd::ModeEvent);
    // The body meshes the method's header asks for are made beforehand, so its first verdict is
    // taken: a second pass would first wait out the Stop of the first method, which does not
    // answer it either.
    event->header.setWord(CALC_HEADER::usesBodyMesh, 1);
    event->prepareBodyMeshes();
    ASSERT_TRUE(event->prepareBodyMeshes()) << "every vehicle has its body mesh";
    bool timersStill = false;
    float timeBefore = -1.0f, timeAfter = -2.0f;
    Mode modeAfter = Mode::Human;
    script({
        {[&] { return shownTime() > 0.3f; }, [&] { command(cmd::PlayPause); }},
        {[&] { return running->view()->methodPaused(); }, [&] { command(cmd::PlayReset); }},
        {[&] { return running->view()->refusingCommands(); },
         [&] {
             timersStill = running->view()->playbackTimers().suspended();
             timeBefore = running->view()->currentTime();
             // Rewind is enabled on the toolbar, and a mode change always is: both are refused.
             command(cmd::PlayRewind);
             command(cmd::ModeVehicle);
             timeAfter = running->view()->currentTime();
             modeAfter = running->view()->mode();
             ::kill(process->processId(), SIGKILL);
         },
         true},
    });
    command(cmd::PlayPlay);
    EXPECT_TRUE(scriptDone());
    EXPECT_TRUE(timersStill);
    EXPECT_GT(timeBefore, 0.0f);
    EXPECT_EQ(timeAfter, timeBefore) << "Rewind was refused";
    EXPECT_EQ(modeAfter, Mode::Event) << "the mode change was refused";
    EXPECT_FALSE(running->view()->refusingCommands());
    EXPECT_FALSE(running->view()->playbackTimers().suspended());
    EXPECT_FALSE(process->IsConnected());
    EXPECT_EQ(event->calculated, 0);
    EXPECT_EQ(toolbarButtons(), (Buttons {0, 0, 0, 0, 1, 0}));
    // Commands run again once the wait is over.
    command(cmd::ModeVehicle);
    EXPECT_EQ(running->view()->mode(), Mode::Vehicle);
}

TEST_F(RunPlayTest, ACameraOfTheListFollowsTheEventsTargetsAndIgnoresIndicesOutsideThem)
{
    // The event's cameras: one names the first target as its eye and a target beyond the list,
    // one names indices no list has.
    CameraSetup& cameras = event->cameras;
    cameras.setCount(2);
    struct Named {
        const char* name;
        int32_t eye, target;
    };
    const Named named[2] = {{"Behind the car", 0, 99}, {"Damaged", -7, 1000}};
    for (int i = 0; i < 2; ++i) {
        CameraEntry& camera = cameras.camera(i);
        camera.setDefaults(named[i].name);
        camera.selectedView = named[i].eye;
        camera.viewValue = named[i].target;
    }
    cameras.setCurrent(0);
    command(cmd::ModeEvent);
    running->view()->fillCameraCombo(1);
    QComboBox* list = running->frame()->toolBar()->cameraCombo();
    ASSERT_EQ(list->count(), 2);
    for (int index : {1, 0, 1}) {
        running->document()->setModified(0);
        running->view()->onCameraComboChanged(index);
        EXPECT_EQ(cameras.current(), index);
        EXPECT_EQ(running->document()->modified(), 1);
    }
    // With the free camera current, the view's camera is kept in the event's free camera.
    cameras.setCurrent(-1);
    running->view()->viewer()->viewAll();
    const SbVec3f before(cameras.freeCamera().position);
    running->view()->applyCurrentCamera();
    EXPECT_NE(SbVec3f(cameras.freeCamera().position), before);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}
