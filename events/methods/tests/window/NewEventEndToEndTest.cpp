// A new event from an empty case, as a user makes it with clicks and keys sent through the X
// server: two vehicles of the shipped database taken with Add Previous from the shipped sample
// case, kept in the user's case folder (Add Previous lists case files only, and the database is
// no case file), a new event of both
// through the event information dialog, its objects in the event objects window, its simulation
// controls set, a run of the stand-in method and its playback; then the case saved, opened again
// and saved once more, byte for byte the same.
//
// The environment editor and the position and velocity window are not part of the program yet:
// the crossing is given to the case, and the vehicles their start positions and speeds, by the
// test.
#include "app/CFileOpen.h"
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/api/EventObjectsWindow.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "events/methods/CEventHumVehDlg.h"
#include "events/methods/CEventInfoDlg.h"
#include "events/methods/CSimulationControlsDlg.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "kits/vehicle/VehicleKit.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using namespace eventwindow;
constexpr float kPi = 3.14159265f;

class NewEventEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The shipped sample case in the user's case folder, where the file dialog opens.
        std::filesystem::create_directories(folderPath(DP_CASE));
        std::filesystem::copy_file(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel",
                                   folderPath(DP_CASE) + "Crossing.qel");
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        PhysicsProcess* process = running->view()->physicsProcess();
        process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
        process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=20"});
    }
    void TearDown() override
    {
        script.stop();
        if (PhysicsProcess* process = running ? running->view()->physicsProcess() : nullptr;
            process && process->IsConnected())
            process->Stop();
        if (running)
            running->document()->setModified(0);
        running.reset();
    }
    CaseFile& caseFile() { return running->document()->caseFile(); }
    VehicleManager& vehicles() { return *caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles); }
    CalcManager& events() { return *caseFile().sectionAs<CalcManager>(CaseSection::Events); }
    bool command(int id) { return clickCommand(user, running->frame(), id); }
    // Runs the script to its end (its steps act inside the dialogs the commands open).
    ::testing::AssertionResult runScript(std::vector<Script::Step> steps, int boundMs = 60000)
    {
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(pump, [&] { return script.done(); }, boundMs))
            return ::testing::AssertionFailure() << "waiting for: " << script.waitingFor();
        if (!script.failed().empty())
            return ::testing::AssertionFailure() << "gave up waiting for: " << script.failed();
        return ::testing::AssertionSuccess();
    }

    // Add Previous of one vehicle of the sample case in the case folder: the case picked in the
    // file dialog's list by a click, the vehicle in the object list by a click, then Open.
    std::vector<Script::Step> addPreviousVehicle(int row)
    {
        return {
            {"Add Previous", [] { return true; }, [this] { ASSERT_TRUE(command(cmd::AddPreviousObject)); }},
            {"the sample case listed", [this] { return sampleIndex().isValid(); },
             [this] {
                 QAbstractItemView* view = fileView();
                 const QModelIndex index = sampleIndex();
                 view->scrollTo(index);
                 user.click(view->viewport(), view->visualRect(index).center());
                 user.sync();
             }},
            {"its vehicles listed", [row] {
                 CFileOpen* dialog = shownDialog<CFileOpen>();
                 return dialog && dialog->objectList()->count() > row;
             },
             [this, row] {
                 CFileOpen* dialog = shownDialog<CFileOpen>();
                 clickRow(user, dialog->objectList(), row);
             }},
            {"the vehicle picked", [] {
                 CFileOpen* dialog = shownDialog<CFileOpen>();
                 return dialog && !dialog->objectName.empty();
             },
             [this] {
                 CFileOpen* dialog = shownDialog<CFileOpen>();
                 if (pictures++ == 0)
                     saveScreenshot(dialog, QStringLiteral("new-event-add-previous"));
                 QPushButton* open = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
                 user.click(open, open->rect().center());
                 user.sync();
             }},
            {"the file dialog closed", [] { return shownDialog<CFileOpen>() == nullptr; }, [] {}},
        };
    }
    // The file dialog's list of files as it shows it (a list or the detail view).
    static QAbstractItemView* fileView()
    {
        CFileOpen* dialog = shownDialog<CFileOpen>();
        for (const char* name : {"listView", "treeView"})
            if (auto* view = dialog ? dialog->findChild<QAbstractItemView*>(QLatin1String(name)) : nullptr;
                view && view->isVisible())
                return view;
        return nullptr;
    }
    QModelIndex sampleIndex() const
    {
        QAbstractItemView* view = fileView();
        if (!view || !view->model())
            return QModelIndex();
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r) {
            const QModelIndex index = view->model()->index(r, 0, root);
            if (index.data().toString() == QStringLiteral("Crossing.qel"))
                return index;
        }
        return QModelIndex();
    }

    apptest::AppEnvironment environment;
    EventDialogsInstalled installed;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    MessageRecorder messages;
    Script script;
    int pictures = 0;
};

TEST_F(NewEventEndToEnd, FromAnEmptyCaseToAPlayedEventSavedAndReopened)
{
    apptest::setEnvironmentGeometry(*running->document(), std::string(VELDRA_TEST_DATA) + "/crossing.iv",
                                    "Elm Street crossing");
    // Environment mode shows (and builds) the crossing's scene.
    ASSERT_TRUE(command(cmd::ModeEnvironment));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Environment; }));
    ASSERT_TRUE(command(cmd::ModeVehicle));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
    std::vector<Script::Step> adding = addPreviousVehicle(0);
    for (Script::Step& step : addPreviousVehicle(1))
        adding.push_back(std::move(step));
    ASSERT_TRUE(runScript(std::move(adding)));
    ASSERT_TRUE(pumpUntil(pump, [&] { return vehicles().count() == 2; }));
    const std::string firstName = vehicles().nodeAt(0)->getName();
    const std::string secondName = vehicles().nodeAt(1)->getName();

    // Event mode, Add New: the event information dialog.
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    EXPECT_EQ(running->view()->eventObjectsWindow(), nullptr) << "no window while the case has no event";
    ASSERT_TRUE(runScript({
        {"Add New", [] { return true; }, [this] { ASSERT_TRUE(command(cmd::AddNewObject)); }},
        {"the event information dialog", [] {
             CEventInfoDlg* d = shownDialog<CEventInfoDlg>();
             return d && d->control<QLineEdit>(CEventInfoDlg::IDC_NAME)->hasFocus();
         },
         [this] {
             CEventInfoDlg* d = shownDialog<CEventInfoDlg>();
             auto* list = d->control<QListWidget>(CEventInfoDlg::IDC_VEHICLES);
             clickRow(user, list, 1);
             clickRow(user, list, 0);
         }},
        {"both vehicles in the event", [] {
             CEventInfoDlg* d = shownDialog<CEventInfoDlg>();
             return d && d->control<QListWidget>(CEventInfoDlg::IDC_EVENT_OBJECTS)->count() == 2;
         },
         [this] {
             CEventInfoDlg* d = shownDialog<CEventInfoDlg>();
             auto* method = d->control<QComboBox>(CEventInfoDlg::IDC_METHOD);
             user.click(method, method->rect().center());
             user.sync();
         }},
        {"the method list open", [] {
             CEventInfoDlg* d = shownDialog<CEventInfoDlg>();
             return d && d->control<QComboBox>(CEventInfoDlg::IDC_METHOD)->view()->isVisible();
         },
         [this] {
             auto* method = shownDialog<CEventInfoDlg>()->control<QComboBox>(CEventInfoDlg::IDC_METHOD);
             QAbstractItemView* popup = method->view();
             const QModelIndex talvec = popup->model()->index(method->findText(QStringLiteral("TALVEC")), 0);
             popup->scrollTo(talvec);
             user.click(popup->viewport(), popup->visualRect(talvec).center());
             user.sync();
         }},
        {"TALVEC chosen", [] {
             CEventInfoDlg* d = shownDialog<CEventInfoDlg>();
             auto* method = d ? d->control<QComboBox>(CEventInfoDlg::IDC_METHOD) : nullptr;
             return method && !method->view()->isVisible() && method->currentText() == QStringLiteral("TALVEC");
         },
         [this] { retype(user, shownDialog<CEventInfoDlg>()->control<QLineEdit>(CEventInfoDlg::IDC_NAME), QStringLiteral("Crossing")); }},
        {"the name typed", [] {
             CEventInfoDlg* d = shownDialog<CEventInfoDlg>();
             return d && d->control<QLineEdit>(CEventInfoDlg::IDC_NAME)->text() == QStringLiteral("Crossing");
         },
         [this] {
             CEventInfoDlg* d = shownDialog<CEventInfoDlg>();
             saveScreenshot(d, QStringLiteral("new-event-information"));
             auto* ok = d->control<QPushButton>(kIdOk);
             user.click(ok, ok->rect().center());
             user.sync();
         }},
        {"the dialog closed", [] { return shownDialog<CEventInfoDlg>() == nullptr; }, [] {}},
    }));
    // The method checked the event and described itself; the event objects window shows it.
    ASSERT_TRUE(pumpUntil(pump, [&] { return events().count() == 1 && running->view()->eventObjectsWindow(); }, 60000))
        << messages.lastText();
    CalcNode* event = events().eventAt(0);
    EXPECT_STREQ(event->eventName, "TALVEC, Crossing");
    ASSERT_EQ(event->info.numVehicles, 2);
    const int32_t first = vehicles().idAt(0);
    const int32_t second = vehicles().idAt(1);
    EXPECT_EQ(event->info.vehicleIds[0], second) << "in the order clicked";
    EXPECT_EQ(event->info.vehicleIds[1], first);
    EXPECT_EQ(event->vehicleData.count(), 2);
    EXPECT_EQ(running->frame()->toolBar()->objectCombo()->currentText(), QStringLiteral("TALVEC, Crossing"));
    EXPECT_FALSE(running->view()->physicsProcess()->IsConnected()) << "the method was stopped after its check";
    // Its check also gave the event's object units, the vehicles in the order clicked (neither
    // tows the other), and the contact pairs follow them: each vehicle with itself and the pair.
    ASSERT_EQ(event->getNumEventObjects(), 2);
    EXPECT_EQ(event->getEventObjectId(0), second);
    EXPECT_EQ(event->getEventObjectId(1), first);
    EXPECT_EQ(event->getChildObject(second), 0);
    EXPECT_EQ(event->getParentObject(first), 0);
    EXPECT_EQ(event->interactions.count(), 3);

    auto* tree = dynamic_cast<CEventHumVehDlg*>(running->view()->eventObjectsWindow());
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(pumpUntil(pump, [&] { return tree->isVisible() && tree->itemCount() == 2; }));
    EXPECT_EQ(tree->windowTitle(), QStringLiteral("TALVEC, Crossing"));
    EXPECT_EQ(running->view()->selectedObjectId, second);
    clickItem(user, tree->tree(), tree->tree()->topLevelItem(1));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->selectedObjectId == first; }));
    EXPECT_EQ(tree->tree()->topLevelItem(1)->text(0).toStdString(), firstName);

    // Where the vehicles start (the position and velocity window is still to come).
    struct Start {
        float x, y, yaw, speed;
    };
    // Each in a lane of its road, driving towards the crossing.
    const Start starts[2] = {{-600.0f, 50.0f, 0.0f, 500.0f}, {-50.0f, -700.0f, kPi / 2, 450.0f}};
    for (int i = 0; i < 2; ++i) {
        PosVel& p = event->vehicleData.vehicleAt(i)->records.positions[0];
        p.isUsed = 1;
        p.xPos = starts[i].x;
        p.yPos = starts[i].y;
        p.zPos = -20;
        p.yaw = starts[i].yaw;
        p.uVel = p.totalVel = starts[i].speed;
    }
    event->cameras.currentCamera().position[2] = -2800.0f;
    running->view()->setCalcScene();
    running->view()->showEventScene(*event);
    running->settledPicture("new-event-placed");
    saveScreenshot(tree, QStringLiteral("new-event-objects-tree"));

    // Simulation controls: the maximum time typed, OK.
    ASSERT_TRUE(runScript({
        {"Simulation Controls", [] { return true; }, [this] { ASSERT_TRUE(command(cmd::SimulationControls)); }},
        {"the simulation controls dialog", [] { return shownDialog<CSimulationControlsDlg>() != nullptr; },
         [this] {
             CSimulationControlsDlg* d = shownDialog<CSimulationControlsDlg>();
             retype(user, d->edit(6), QStringLiteral("3"));
             retype(user, d->edit(5), QStringLiteral("0.05"));
         }},
        {"the values typed", [] {
             CSimulationControlsDlg* d = shownDialog<CSimulationControlsDlg>();
             return d && d->edit(6)->text() == QStringLiteral("3") && d->edit(5)->text() == QStringLiteral("0.05");
         },
         [this] {
             CSimulationControlsDlg* d = shownDialog<CSimulationControlsDlg>();
             saveScreenshot(d, QStringLiteral("new-event-simulation-controls"));
             auto* ok = d->control<QPushButton>(kIdOk);
             user.click(ok, ok->rect().center());
             user.sync();
         }},
        {"the dialog closed", [] { return shownDialog<CSimulationControlsDlg>() == nullptr; }, [] {}},
    }));
    EXPECT_FLOAT_EQ(event->info.simControls.maxTime, 3.0f);
    EXPECT_FLOAT_EQ(event->info.simControls.outputInterval, 0.05f);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyEventSimulationControls"));
    EXPECT_EQ(running->frame()->toolBar()->timeField(cmd::FieldMaxSimTime)->text().trimmed().toFloat(), 3.0f)
        << running->frame()->toolBar()->timeField(cmd::FieldMaxSimTime)->text().toStdString();

    // Play: the stand-in method runs the event from the vehicles' start values.
    ASSERT_TRUE(command(cmd::PlayPlay));
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    EXPECT_EQ(event->storedWord, 1) << "the run is recorded in the event";
    EXPECT_GT(event->getEndTime(), 0.5f);
    EXPECT_LE(event->getEndTime(), 3.0f + 1e-3f);
    for (int i = 0; i < 2; ++i) {
        const CaVeDataNode* data = event->vehicleData.vehicleAt(i);
        ASSERT_GE(data->outputTrack.count(), 3);
        const CaVeOutputTrackNode* last = data->outputTrack.stepAt(data->outputTrack.count() - 1);
        const float travelled = std::hypot(last->kinematic[0] - starts[i].x, last->kinematic[1] - starts[i].y);
        EXPECT_GT(travelled, 100.0f) << "vehicle " << i << " slid from its start";
    }
    running->settledPicture("new-event-after-run");
    // Played again from the start: back to 0, then to the end of the results.
    ASSERT_TRUE(command(cmd::PlayRewind));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->currentTime() == 0.0f; }));
    ASSERT_TRUE(command(cmd::PlayPlay));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->currentTime() >= event->getEndTime() - 1e-3f; }, 60000));
    EXPECT_FALSE(process->IsConnected()) << "replaying starts no method";
    running->settledPicture("new-event-replayed");

    // Saved, opened again and saved again: the same bytes.
    const std::string firstPath = environment.file("crossing-run.qel");
    const std::string secondPath = environment.file("crossing-again.qel");
    running->view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&,
                                        SaveAsChoice& choice) {
        choice.path = firstPath;
        choice.caseTitle = "Crossing";
        return true;
    };
    ASSERT_TRUE(command(cmd::FileSave));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->document()->modified() == 0 && std::filesystem::exists(firstPath); }));
    running->view()->openDialog = [&](const std::string&, std::string& path) {
        path = firstPath;
        return true;
    };
    const uint64_t generation = running->document()->caseGeneration();
    ASSERT_TRUE(command(cmd::FileOpen));
    ASSERT_TRUE(pumpUntil(pump, [&] {
        return running->document()->caseGeneration() != generation && events().count() == 1;
    }));
    CalcNode* reopened = events().eventAt(0);
    EXPECT_STREQ(reopened->eventName, "TALVEC, Crossing");
    EXPECT_EQ(reopened->calculated, 1);
    EXPECT_FLOAT_EQ(reopened->info.simControls.maxTime, 3.0f);
    EXPECT_EQ(reopened->info.vehicleIds[0], second);
    ASSERT_EQ(reopened->getNumEventObjects(), 2) << "the units are kept with the event";
    EXPECT_EQ(reopened->getEventObjectId(0), second);
    EXPECT_EQ(reopened->getEventObjectId(1), first);
    running->view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&,
                                        SaveAsChoice& choice) {
        choice.path = secondPath;
        choice.caseTitle = "Crossing";
        return true;
    };
    ASSERT_TRUE(command(cmd::FileSaveAs));
    ASSERT_TRUE(pumpUntil(pump, [&] { return std::filesystem::exists(secondPath); }));
    const apptest::Bytes saved = apptest::fileBytes(firstPath);
    const apptest::Bytes again = apptest::fileBytes(secondPath);
    EXPECT_TRUE(saved == again) << "the reopened case saves the same bytes";
    if (getenv("VELDRA_KEEP_CASES")) {
        std::filesystem::copy_file(firstPath, "/tmp/e2e-first.qel", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(secondPath, "/tmp/e2e-second.qel", std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

}  // namespace
