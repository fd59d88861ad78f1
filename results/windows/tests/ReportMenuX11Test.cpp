// Result windows reached the way a user reaches them, on the X server with clicks sent through
// it (the suite runs at QT_SCALE_FACTOR 1 and 1.5): the Report menu opening the variable output
// window and a text report for the sample case's event after a real run; the trajectory window
// in the environment's background colour, played to the end of its playback window; the key
// results of a human in its body colour; the variable selection's contact menus, one submenu
// after the other, down to the contacted surface or ellipsoid.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/ResultWindows.h"
#include "app/ViewKitHost.h"
#include "app/commands/ObjectCommands.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "calc/PlVariableList.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "kits/scene/SceneKit.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleManager.h"
#include "results/PreviewNode.h"
#include "results/tests/ResultsTestSupport.h"
#include "results/windows/CCommReportsDlg.h"
#include "results/windows/CCommSceneReportsDlg.h"
#include "results/windows/CKeyResultsDlg.h"
#include "results/windows/CPlVariableSelectionDlg.h"
#include "results/windows/CTrajectoryReportDlg.h"
#include "results/windows/CVariableOutputReportDlg.h"
#include "results/windows/ReportSceneFrame.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/Qt/viewers/SoQtPlaneViewer.h>
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

void rmPump()
{
    QApplication::processEvents();
}

std::string rmPicturePath(const std::string& name)
{
    const std::string scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
    return apptest::screenshotPath("report-menu-" + name + "-scale" + scale);
}

void rmKeepPicture(QWidget* window, const std::string& name)
{
    for (ReportSceneFrame* frame : window->findChildren<ReportSceneFrame*>())
        frame->viewer()->render();
    QApplication::processEvents();
    apptest::windowPicture(window).save(QString::fromStdString(rmPicturePath(name)));
}

// Runs the action once the condition holds, polled by a timer that never waits itself: a modal
// loop or a pop-up menu opened by the action runs above nothing of ours.
void rmOnceTrue(std::function<bool()> condition, std::function<void()> action)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, condition, action] {
        if (!condition())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start();
}

// The action of the visible pop-up menu with that text.
QAction* rmMenuItem(QMenu* menu, const QString& text)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Clicks the items of the open pop-up menus one after the other: each item is clicked once the
// pop-up that holds it is the active one (a submenu opens on the click of its item). picked gets
// the object name of the last item clicked.
void rmClickThroughMenus(XServerInput& user, std::vector<QString> path, QString* picked)
{
    if (path.empty())
        return;
    const QString text = path.front();
    path.erase(path.begin());
    auto popup = [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); };
    rmOnceTrue([popup, text] { return popup() && popup()->isVisible() && rmMenuItem(popup(), text); },
               [&user, popup, text, path, picked] {
                   QMenu* menu = popup();
                   QAction* item = rmMenuItem(menu, text);
                   if (!item->menu()) {
                       *picked = item->objectName();
                       // The chain of open menus as the screen shows it, before the last click.
                       if (QScreen* screen = QGuiApplication::primaryScreen())
                           screen->grabWindow(0).save(
                               QString::fromStdString(rmPicturePath("contact-menus-" + picked->toStdString())));
                   }
                   user.click(menu, menu->actionGeometry(item).center());
                   user.sync();
                   rmClickThroughMenus(user, path, picked);
               });
}

// Opens the menu bar's menu that holds the command and clicks the command in it.
void rmClickMenuCommand(XServerInput& user, CMainFrame* frame, int command)
{
    QAction* wanted = frame->action(command);
    ASSERT_NE(wanted, nullptr);
    QMenu* holder = nullptr;
    for (QAction* top : frame->menuBar()->actions())
        if (top->menu() && top->menu()->actions().contains(wanted))
            holder = top->menu();
    ASSERT_NE(holder, nullptr);
    frame->refreshCommandStates();
    ASSERT_TRUE(wanted->isEnabled()) << wanted->text().toStdString();
    QMenuBar* bar = frame->menuBar();
    user.click(bar, bar->actionGeometry(holder->menuAction()).center());
    user.sync();
    ASSERT_TRUE(pumpUntil(rmPump, [&] { return holder->isVisible(); }));
    ASSERT_TRUE(pumpUntil(rmPump, [&] { return !holder->actionGeometry(wanted).isEmpty(); }));
    user.click(holder, holder->actionGeometry(wanted).center());
    user.sync();
    ASSERT_TRUE(pumpUntil(rmPump, [&] { return !holder->isVisible(); }));
}

class ReportMenuX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user.connected());
        const std::string sample = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
        std::filesystem::copy_file(sample, environment.file("Crossing.qel"));
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {environment.file("Crossing.qel")});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        PhysicsProcess* process = view().physicsProcess();
        process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
        command(cmd::ModeEvent);
        event = events()->getCurrentNode();
        ASSERT_NE(event, nullptr);
        command(cmd::PlayPlay);
        ASSERT_TRUE(apptest::waitFor([&] { return event->calculated == 1 && !process->IsConnected(); }, 120000));
        command(cmd::ModePlayback);
        ASSERT_EQ(view().mode(), Mode::Playback);
    }
    void TearDown() override
    {
        if (running && running->view()) {
            if (PhysicsProcess* process = running->view()->physicsProcess(); process && process->IsConnected())
                process->Stop();
            running->document()->setModified(0);
        }
        running.reset();
    }
    CVELDRAView& view() const { return *running->view(); }
    CalcManager* events() const
    {
        return running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events);
    }
    void command(int id) { running->frame()->action(id)->trigger(); }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    XServerInput user;
    std::unique_ptr<apptest::RunningApp> running;
    CalcNode* event = nullptr;
};

}  // namespace

// Report > Variable Output and Report > Messages, clicked in the menu bar: each opens its window
// for the current event, titled with the report's name and the event's, listed in the toolbar.
TEST_F(ReportMenuX11, ReportCommandsOpenTheirWindowsFromTheMenu)
{
    // The event's chosen variables: the first vehicle's x and speed.
    CaVeDataNode* vehicle = event->vehicleData.vehicleAt(0);
    ASSERT_TRUE(event->variableList.addVariable(event, vehicle, VariableIdentity {0, 0}));
    ASSERT_TRUE(event->variableList.addVariable(event, vehicle, VariableIdentity {0, 8}));
    rmClickMenuCommand(user, running->frame(), cmd::ReportVariableOutput);
    ASSERT_TRUE(pumpUntil(rmPump, [&] { return view().resultWindows.list(ResultList::VariableOutput).size() == 1; }));
    auto* table = dynamic_cast<CVariableOutputReportDlg*>(view().resultWindows.list(ResultList::VariableOutput)[0]);
    ASSERT_NE(table, nullptr);
    const std::string title = languageText("VariableOutput") + " : " + event->getName();
    EXPECT_EQ(table->windowTitle().toStdString(), title);
    EXPECT_EQ(table->reportEvent(), event);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(table, 30000));
    // The table's rows: one per playback step of the event, the time column first.
    auto* grid = table->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_GT(grid->model()->rowCount(), 1);
    ASSERT_EQ(grid->model()->columnCount(), 3);
    EXPECT_FALSE(grid->model()->index(1, 2).data().toString().trimmed().isEmpty());
    rmKeepPicture(table, "variable-output");

    rmClickMenuCommand(user, running->frame(), cmd::ReportMessages);
    ASSERT_TRUE(pumpUntil(rmPump, [&] { return view().resultWindows.list(ResultList::TextReport).size() == 1; }));
    auto* report = dynamic_cast<CCommReportsDlg*>(view().resultWindows.list(ResultList::TextReport)[0]);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->windowTitle().toStdString(), languageText("Messages") + " : " + event->getName());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(report, 30000));
    rmKeepPicture(report, "messages");

    QComboBox* combo = running->frame()->toolBar()->objectCombo();
    EXPECT_NE(combo->findText(QString::fromStdString(title)), -1);
    EXPECT_EQ(view().resultWindowTitles.all().size(), 2u);
    table->close();
    report->close();
    ASSERT_TRUE(pumpUntil(rmPump, [&] { return view().resultWindows.all().empty(); }));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// A trajectory window shows the environment's background colour and its picture; the time
// slider runs to the end of the event's playback window, also when that lies past its last step.
TEST_F(ReportMenuX11, TrajectoryWindowTakesTheEnvironmentBackgroundAndPlaysToItsPlaybackEnd)
{
    EnvironmentModel* environmentModel = event->environment();
    ASSERT_NE(environmentModel, nullptr);
    float* sky = environmentModel->info().sky.skyColor;
    sky[0] = 0.85f;
    sky[1] = 0.55f;
    sky[2] = 0.25f;
    const float end = event->getEndTime();
    ASSERT_GT(end, 0.0f);
    event->report.setTimes(1.5f, 0.0f, end);
    ASSERT_TRUE(view().objectCommands().openResultWindow(15, event, "Trajectory-shifted"));
    auto* window = dynamic_cast<CTrajectoryReportDlg*>(view().resultWindows.list(ResultList::Trajectory).at(0));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    const SbColor background = window->sceneFrame()->viewer()->getBackgroundColor();
    EXPECT_FLOAT_EQ(background[0], 0.85f);
    EXPECT_FLOAT_EQ(background[1], 0.55f);
    EXPECT_FLOAT_EQ(background[2], 0.25f);
    EXPECT_FLOAT_EQ(view().maxTime(), end + 1.5f);
    rmKeepPicture(window, "trajectory-background");

    // The environment's picture becomes the scene's background; without it there is none.
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(40, 160, 60));
    const std::string image = environment.file("backdrop.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(image)));
    EnFileRef& file = environmentModel->info().backgroundFile;
    std::snprintf(file.path, sizeof file.path, "%s", image.c_str());
    file.enabled = 1;
    window->refreshTrajectoryScene();
    SceneKit* kit = window->ownSceneKit();
    ASSERT_NE(kit, nullptr);
    EXPECT_NE(kit->backgroundOverlay(), nullptr);
    rmKeepPicture(window, "trajectory-backdrop");
    file.enabled = 0;
    window->refreshTrajectoryScene();
    EXPECT_EQ(kit->backgroundOverlay(), nullptr);

    // Back at the last step once the window's playback window ends there.
    event->report.setTimes(0.0f, 0.0f, end);
    view().updateTimeSlider();
    EXPECT_FLOAT_EQ(view().maxTime(), end);
    EXPECT_FALSE(window->sceneFrame()->isPlaneViewer());
    window->closeWindow();
    ASSERT_TRUE(pumpUntil(rmPump, [&] { return view().resultWindows.list(ResultList::Trajectory).empty(); }));

    // While the main view works with a plane viewer, the trajectory and graphic windows do too.
    view().kitHost()->planeViewer = [] { return true; };
    ASSERT_TRUE(view().objectCommands().openResultWindow(15, event, "Trajectory-plane"));
    ASSERT_TRUE(view().objectCommands().openResultWindow(14, event, "Site Drawing-plane"));
    auto* plane = dynamic_cast<CTrajectoryReportDlg*>(view().resultWindows.list(ResultList::Trajectory).at(0));
    auto* site = dynamic_cast<CCommSceneReportsDlg*>(view().resultWindows.list(ResultList::SceneReport).at(0));
    ASSERT_TRUE(plane && site);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plane, 30000));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(site, 30000));
    EXPECT_TRUE(plane->sceneFrame()->isPlaneViewer());
    EXPECT_TRUE(site->sceneFrame()->isPlaneViewer());
    EXPECT_NE(dynamic_cast<SoQtPlaneViewer*>(plane->sceneFrame()->viewer()), nullptr);
    // Escape still switches the plane viewer between viewing and selecting.
    const bool viewing = plane->sceneFrame()->viewer()->isViewing();
    plane->activateWindow();
    user.typeKey(plane, XServerInput::kKeyEscape);
    user.sync();
    ASSERT_TRUE(pumpUntil(rmPump, [&] { return plane->sceneFrame()->viewer()->isViewing() != viewing; }));
    EXPECT_TRUE(plane->isVisible());
    rmKeepPicture(plane, "trajectory-plane-viewer");
    plane->closeWindow();
    site->close();
    ASSERT_TRUE(pumpUntil(rmPump, [&] { return view().resultWindows.all().empty(); }));
    view().kitHost()->planeViewer = nullptr;
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

namespace {

// An event of two vehicles and a pedestrian in the running program's case, with contact
// surfaces and ellipsoids named so that the menus can be read, and one interaction between the
// vehicles whose contact variables are recorded.
struct RmContactEvent {
    explicit RmContactEvent(CVELDRADoc& document)
    {
        CaseFile& file = document.caseFile();
        auto* events = file.sectionAs<CalcManager>(CaseSection::Events);
        event = new CalcNode(events);
        events->addEvent(event);
        std::snprintf(event->eventName, sizeof event->eventName, "%s", "Contacts");
        event->hasResults = 1;
        event->calculated = 1;
        event->header.setWord(CALC_HEADER::isSimulation, 1);
        auto* vehicles = file.sectionAs<VehicleManager>(CaseSection::Vehicles);
        for (auto [name, id] : {std::pair {"Car one", kVehicle1}, std::pair {"Truck two", kVehicle2}}) {
            VehicleNode* vehicle = resultstest::settledVehicle(name, id);
            vehicle->contactSurfaces.count = 2;
            std::snprintf(vehicle->contactSurfaces.surfaces[0].name, 32, "%s", "Front");
            std::snprintf(vehicle->contactSurfaces.surfaces[1].name, 32, "%s", "Side");
            vehicles->addNode(vehicle, id);
        }
        car = &resultstest::joinEvent(*event, kVehicle1);
        truck = &resultstest::joinEvent(*event, kVehicle2);
        auto* humans = file.sectionAs<HumanManager>(CaseSection::Humans);
        human = new HumanNode(false);
        std::snprintf(human->info.name, sizeof human->info.name, "%s", "Walker");
        human->info.location = 9;
        human->segments[0].ellipsoids.count = 2;
        std::snprintf(human->segments[0].ellipsoids.ellipsoid[0].name, sizeof human->segments[0].ellipsoids.ellipsoid[0].name,
                      "%s", "Pelvis A");
        std::snprintf(human->segments[0].ellipsoids.ellipsoid[1].name, sizeof human->segments[0].ellipsoids.ellipsoid[1].name,
                      "%s", "Pelvis B");
        humans->addNode(human, kHuman1);
        walker = &addHuman(*event, kHuman1);
        // Car one's side against Truck two's front: recorded.
        event->interactions.allocate(1);
        ContactInteraction& pair = event->interactions.at(0);
        pair.inUse = 1;
        pair.id1 = kVehicle1;
        pair.id2 = kVehicle2;
        pair.contacts[0].inUse = 1;
        pair.contacts[0].seg1 = 1;
        pair.contacts[0].ell1 = -1;
        pair.contacts[0].seg2 = 0;
        pair.contacts[0].ell2 = -1;
        car->outputSetup.resizeContacts(1);
        std::fill(car->outputSetup.contacts.begin(), car->outputSetup.contacts.end(), 1);
    }
    CalcNode* event = nullptr;
    CaVeDataNode* car = nullptr;
    CaVeDataNode* truck = nullptr;
    HumanNode* human = nullptr;
    CaHuDataNode* walker = nullptr;
};

int rmRowOf(QListWidget* list, const std::string& text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().toStdString() == text)
            return i;
    return -1;
}

void rmClickRow(XServerInput& user, QListWidget* list, int row)
{
    list->scrollToItem(list->item(row));
    rmPump();
    user.click(list->viewport(), list->visualItemRect(list->item(row)).center());
    user.sync();
}

}  // namespace

// Contacts in the selection dialog: the pop-up menu of the car's own surfaces leads to the event's
// objects, a vehicle's surfaces (4000 + surface) and a human's segments and ellipsoids (5000 +
// ellipsoid). The choice made in the menus decides the variables' index set; a contact the
// method records is taken into the window's list.
TEST(ReportMenuContactsX11, ContactMenusAreWalkedDownToTheContactedPart)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    XServerInput user;
    ASSERT_TRUE(user.connected());
    RmContactEvent contacts(*running.document());

    struct Walk {
        std::vector<QString> path;
        QString expectedId;
        std::array<int16_t, 7> leading;
        bool recorded;
    };
    const QString segment0 = QString::fromStdString(languageText("HumanSegment0"));
    const std::vector<Walk> walks = {
        {{"Side", "Truck two", "Front"}, "4000", {9, 0, 1, -1, 1, 0, -1}, true},
        {{"Side", "Truck two", "Side"}, "4001", {9, 0, 1, -1, 1, 1, -1}, false},
        {{"Front", "Walker", segment0, "Pelvis B"}, "5001", {9, 0, 0, -1, 2, 0, 1}, false},
    };
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.expectedId.toStdString());
        CPlVariableSelectionDlg dialog(CPlVariableSelectionDlg::Mode::Window, contacts.event, running.frame());
        dialog.currentObject = kVehicle1;
        QString picked;
        bool finished = false;
        auto* groups = findControl<QListWidget>(&dialog, CPlVariableSelectionDlg::IDC_GROUPS);
        auto* variables = findControl<QListWidget>(&dialog, CPlVariableSelectionDlg::IDC_VARIABLES);
        ASSERT_TRUE(groups && variables);
        rmOnceTrue([&] { return QApplication::activeModalWidget() == &dialog && dialog.isVisible(); }, [&] {
            const int row = rmRowOf(groups, languageText("ContactOut"));
            if (row < 0) {
                ADD_FAILURE() << "no contact group";
                dialog.reject();
                return;
            }
            rmClickThroughMenus(user, walk.path, &picked);
            rmClickRow(user, groups, row);
            // Once the menus are done the contact variables are listed; the first is clicked.
            rmOnceTrue([&] { return !picked.isEmpty() && !QApplication::activePopupWidget() && variables->count() > 0; },
                       [&] {
                           EXPECT_EQ(variables->count(), 7);
                           if (walk.expectedId == "4000")
                               rmKeepPicture(&dialog, "contact-variables");
                           rmClickRow(user, variables, 0);
                           rmOnceTrue([&] { return !walk.recorded || dialog.windowList.count() == 1; }, [&] {
                               finished = true;
                               user.click(findControl<QPushButton>(&dialog, kIdOk),
                                          findControl<QPushButton>(&dialog, kIdOk)->rect().center());
                               user.sync();
                           });
                       });
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            dialog.reject();
        });
        guard.start(60000);
        dialog.exec();
        guard.stop();
        ASSERT_TRUE(finished);
        EXPECT_EQ(picked, walk.expectedId);
        if (walk.recorded) {
            ASSERT_EQ(dialog.windowList.count(), 1);
            const VariableIdentity& identity = dialog.windowList.at(0).identity;
            for (size_t i = 0; i < walk.leading.size(); ++i)
                EXPECT_EQ(identity.v[i], walk.leading[i]) << i;
            EXPECT_EQ(identity.v[7], 0);
        } else {
            // A contact the method does not record is refused.
            EXPECT_EQ(dialog.windowList.count(), 0);
        }
    }
    // The caption names the event where it has one, and ends without a dash where it has none.
    for (const auto mode : {CPlVariableSelectionDlg::Mode::Window, CPlVariableSelectionDlg::Mode::Playback}) {
        CPlVariableSelectionDlg dialog(mode, contacts.event, running.frame());
        QTimer::singleShot(0, &dialog, [&] { dialog.reject(); });
        dialog.exec();
        const std::string title = dialog.windowTitle().toStdString();
        if (mode == CPlVariableSelectionDlg::Mode::Window)
            EXPECT_EQ(title, languageText("SelectVarOutDataTitle") + contacts.event->getName());
        else
            EXPECT_EQ(title, "Select Output Variables");
    }
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// The key results of a human are painted in the colour of its first body segment; a human that
// is no longer in the case paints nothing, and a vehicle's in its body colour.
TEST(ReportMenuKeyResultsX11, KeyResultsTakeTheObjectsColour)
{
    apptest::AppEnvironment environment;
    apptest::RunningApp running;
    ASSERT_TRUE(running.started);
    MessageRecorder messages;
    RmContactEvent objects(*running.document());
    objects.human->segments[0].color = Vector3(0.2f, 0.6f, 0.4f);

    auto cornerColour = [](QWidget* window) {
        const QImage picture = window->grab().toImage();
        return QColor(picture.pixel(2, 2));
    };
    CKeyResultsDlg human(*objects.event, *objects.walker, false, 0.0f, running.frame());
    human.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&human, 30000));
    EXPECT_EQ(cornerColour(&human), QColor(51, 153, 102));
    rmKeepPicture(&human, "key-results-human");

    // Gone from the case: the window keeps the style's own background.
    HumanManager* humans = running.document()->caseFile().sectionAs<HumanManager>(CaseSection::Humans);
    humans->removeNode(kHuman1);
    human.update();
    rmPump();
    EXPECT_EQ(cornerColour(&human), human.palette().color(QPalette::Window));

    const float* body = objects.car->getVehicleNode().vehicleInfo().headerVector;
    CKeyResultsDlg vehicle(*objects.event, *objects.car, true, 0.0f, running.frame());
    vehicle.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vehicle, 30000));
    EXPECT_EQ(cornerColour(&vehicle), QColor(int(body[0] * 255), int(body[1] * 255), int(body[2] * 255)));
    human.hide();
    vehicle.hide();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}
