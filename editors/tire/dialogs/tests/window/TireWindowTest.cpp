// The tire dialog in the running program, as a user reaches it: a click on a wheel of the sample
// case's car in the 3-D view, "Tire..." in the wheel menu, then the lists, the boxes and the
// buttons, all through the X server. What OK stores reaches the case file and the method.
#include "app/CommandIds.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "editors/tire/dialogs/CTireInfoDlg.h"
#include "editors/tire/dialogs/CTirePhysicalDataDlg.h"
#include "editors/tire/dialogs/TireLayer.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "methods/StandInRecordLog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "model/records/MessageType.h"
#include "platform/ApplicationProfile.h"

#include <Inventor/SoPath.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using eventwindow::pump;

// The chassis and tire layers are installed before the program is made, removed after.
class TireDialogsInstalled {
public:
    TireDialogsInstalled()
    {
        installChassisDialogs();
        installTireDialogs();
    }
    ~TireDialogsInstalled()
    {
        removeProgramDialogLayer("editors/tire");
        removeProgramDialogLayer("editors/chassis");
    }
};

std::string tirePictureName(const char* name)
{
    return std::string(name) + "-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

std::vector<unsigned char> recordBytes(const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(p, p + size);
}

// One running program for the tests of this file: the sample case, the car on show in Vehicle mode.
struct TireWindowProgram {
    apptest::AppEnvironment environment;
    TireDialogsInstalled dialogs;
    std::unique_ptr<apptest::RunningApp> running;
};
TireWindowProgram* g_program = nullptr;

class TireWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        g_program = new TireWindowProgram;
        platform::setApplicationProfilePath(g_program->environment.file("VELDRA.ini"));
        g_program->running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {
            std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel"});
    }
    static void TearDownTestSuite()
    {
        if (g_program && g_program->running) {
            if (PhysicsProcess* process = g_program->running->view()->physicsProcess(); process && process->IsConnected())
                process->Stop();
            g_program->running->document()->setModified(0);
        }
        delete g_program;
        g_program = nullptr;
        platform::setApplicationProfilePath(std::string());
    }
    void SetUp() override
    {
        running = g_program->running.get();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        car = pickup = nullptr;
        for (int32_t i = 0; i < vehicles().count(); ++i)
            if (vehicles().vehicleAt(i)->getName() == "Car")
                car = vehicles().vehicleAt(i);
            else
                pickup = vehicles().vehicleAt(i);
        ASSERT_NE(car, nullptr);
        ASSERT_NE(pickup, nullptr);
        crossing = nullptr;
        pickupOnly = nullptr;
        for (int32_t i = 0; i < events().count(); ++i)
            if (std::string(events().eventAt(i)->eventName) == "The pickup alone")
                pickupOnly = events().eventAt(i);
            else
                crossing = events().eventAt(i);
        ASSERT_NE(crossing, nullptr);
        // A second event, of the pickup alone: a change of the car is no reason to calculate it again.
        if (!pickupOnly) {
            pickupOnly = apptest::addEvent(caseFile(), "The pickup alone");
            ASSERT_NE(pickupOnly, nullptr);
            pickupOnly->info.numVehicles = 1;
            pickupOnly->info.vehicleIds[0] = pickup->id();
        }
        events().setCurrentId(crossing->id());
        // The sample's event uses the two-dimensional model; the tire dialog is that of the
        // three-dimensional one.
        crossing->header.words[CALC_HEADER::isThreeDimensional / 4] = 1;
        ASSERT_EQ(running->view()->threeDMode(), 1);
        crossing->clearDirty();
        pickupOnly->clearDirty();
        running->document()->setModified(0);
        vehicles().setCurrentId(car->id());
        if (running->view()->mode() != Mode::Vehicle) {
            ASSERT_TRUE(command(cmd::ModeVehicle));
            ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
        }
        running->view()->viewer()->setViewing(FALSE);
        running->view()->viewer()->viewAll();
    }
    void TearDown() override { script.stop(); }

    CaseFile& caseFile() { return running->document()->caseFile(); }
    VehicleManager& vehicles() { return *caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles); }
    CalcManager& events() { return *caseFile().sectionAs<CalcManager>(CaseSection::Events); }
    bool command(int id)
    {
        running->frame()->refreshCommandStates();
        return eventwindow::clickCommand(user, running->frame(), id);
    }
    ::testing::AssertionResult runScript(std::vector<eventwindow::Script::Step> steps, int boundMs = 60000)
    {
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(pump, [&] { return script.done(); }, boundMs + 5000))
            return ::testing::AssertionFailure() << "waiting for: " << script.waitingFor();
        if (!script.failed().empty())
            return ::testing::AssertionFailure() << "gave up waiting for: " << script.failed();
        return ::testing::AssertionSuccess();
    }
    void clickOn(QWidget* w)
    {
        user.click(w, w->rect().center());
        user.sync();
    }
    // A check box is pressed on its box (its widget may be wider than its text).
    void clickBox(QCheckBox* box)
    {
        user.click(box, QPoint(box->height() / 2, box->height() / 2));
        user.sync();
    }
    // Opens the list with a click and clicks the item of the text.
    void chooseText(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // The list opens once the dialog has the keyboard and the box is enabled; a click that a
        // loaded X server delivered before then is given again.
        ASSERT_TRUE(pumpUntil(pump, [&] { return box->isVisible() && box->isEnabled() && box->window()->isActiveWindow(); }));
        clickOn(box);
        if (!pumpUntil(pump, [&] { return box->view()->isVisible(); }, 5000))
            clickOn(box);
        ASSERT_TRUE(pumpUntil(pump, [&] { return box->view()->isVisible(); }));
        QAbstractItemView* list = box->view();
        const QRect item = list->visualRect(list->model()->index(index, 0));
        user.click(list->viewport(), item.center());
        user.sync();
        ASSERT_TRUE(pumpUntil(pump, [&] { return !list->isVisible() && box->currentIndex() == index; }))
            << box->currentIndex();
    }
    QPoint wheelPoint(const char* wheelName) const
    {
        SoQtExaminerViewer* viewer = running->view()->viewer();
        SoSearchAction search;
        search.setName(wheelName);
        search.setSearchingAll(TRUE);
        search.setInterest(SoSearchAction::FIRST);
        search.apply(viewer->getSceneGraph());
        SoPath* path = search.getPath();
        if (!path)
            return QPoint(-1, -1);
        const SbViewportRegion& region = viewer->getViewportRegion();
        SoGetBoundingBoxAction box(region);
        box.apply(path);
        const SbVec3f center = box.getXfBoundingBox().getCenter();
        SbVec3f screen;
        viewer->getCamera()->getViewVolume(region.getViewportAspectRatio()).projectToScreen(center, screen);
        const SbVec2s size = region.getViewportSizePixels();
        const double ratio = viewer->getGLWidget()->devicePixelRatioF();
        return QPoint(static_cast<int>(screen[0] * size[0] / ratio), static_cast<int>((1.0f - screen[1]) * size[1] / ratio));
    }
    eventwindow::Script::Step clickWheel(const char* wheelName)
    {
        return {std::string("a click on ") + wheelName, [] { return true; }, [this, wheelName] {
                    QWidget* area = running->view()->viewer()->getGLWidget();
                    const QPoint point = wheelPoint(wheelName);
                    ASSERT_TRUE(area->rect().contains(point)) << point.x() << "," << point.y();
                    user.click(area, point);
                    user.sync();
                }};
    }
    eventwindow::Script::Step tireFromTheMenu()
    {
        return {"the wheel menu", [] { return eventwindow::shownDialog<CWheelDlg>() != nullptr; },
                [this] {
                    CWheelDlg* menu = eventwindow::shownDialog<CWheelDlg>();
                    ASSERT_TRUE(pumpUntil(pump, [&] { return menu->isActiveWindow(); }));
                    ASSERT_TRUE(menu->control(CWheelDlg::IDC_TIRE)->isEnabled());
                    clickOn(menu->control(CWheelDlg::IDC_TIRE));
                }};
    }
    static CTireInfoDlg* tireDialog() { return eventwindow::shownDialog<CTireInfoDlg>(); }
    ::testing::AssertionResult inTireDialog(const char* wheelName, std::function<void(CTireInfoDlg&)> act)
    {
        return runScript({
            clickWheel(wheelName),
            tireFromTheMenu(),
            {"the tire dialog", [] { return tireDialog() != nullptr; },
             [this, act] {
                 CTireInfoDlg* dialog = tireDialog();
                 ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
                 act(*dialog);
             }},
            {"the dialogs closed", [] { return !tireDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
        });
    }
    std::vector<unsigned char> carWheels() const
    {
        std::vector<unsigned char> bytes;
        for (const auto& axle : car->wheels)
            for (const VeWheelInfo& wheel : axle) {
                const auto count = recordBytes(&wheel.numTires, 8);
                const auto tire = recordBytes(&wheel.tire, sizeof wheel.tire);
                bytes.insert(bytes.end(), count.begin(), count.end());
                bytes.insert(bytes.end(), tire.begin(), tire.end());
            }
        return bytes;
    }
    // The light-truck highway tire, dual, in the open tire dialog.
    void chooseLightTruckDuals(CTireInfoDlg& dialog)
    {
        chooseText(dialog.control<QComboBox>(CTireInfoDlg::IDC_TYPE), QStringLiteral("LightTruck"));
        chooseText(dialog.control<QComboBox>(CTireInfoDlg::IDC_MODEL), QStringLiteral("Highway"));
        EXPECT_EQ(dialog.control<QComboBox>(CTireInfoDlg::IDC_SIZE)->currentText(), QStringLiteral("LT245/75R16"));
        EXPECT_EQ(dialog.control<QComboBox>(CTireInfoDlg::IDC_DATABASE)->currentText(), QStringLiteral("generic.DB"));
        auto* duals = dialog.control<QCheckBox>(CTireInfoDlg::IDC_DUALS);
        if (!duals->isChecked()) {
            clickBox(duals);
            ASSERT_TRUE(pumpUntil(pump, [&] { return duals->isChecked(); }));
        }
        ASSERT_TRUE(dialog.control(CTireInfoDlg::IDC_SPACING)->isEnabled());
    }

    apptest::RunningApp* running = nullptr;
    XServerInput user;
    MessageRecorder messages;
    eventwindow::Script script;
    VehicleNode* car = nullptr;
    VehicleNode* pickup = nullptr;
    CalcNode* crossing = nullptr;
    CalcNode* pickupOnly = nullptr;
};

// The light-truck tire, dual, with a spacing out of range: the error box, the focus on the
// spacing; Cancel stores nothing. Then OK with Copy To Other Side: both front wheels change and
// only the events using the car are marked.
TEST_F(TireWindowTest, TireOfTheFrontWheelsFromTheWheelMenu)
{
    const std::vector<unsigned char> before = carWheels();
    const std::string viewStatus = running->frame()->getStatusText();
    ASSERT_TRUE(inTireDialog("wheel1r", [this, &before](CTireInfoDlg& dialog) {
        EXPECT_EQ(running->frame()->getStatusText(), "Tire Information Dialog");
        saveScreenshot(&dialog, QString::fromStdString(tirePictureName("tire-information")));
        chooseLightTruckDuals(dialog);
        auto* spacing = dialog.control<QLineEdit>(CTireInfoDlg::IDC_SPACING);
        // 24 in: beyond the valid 20 in.
        eventwindow::retype(user, spacing, QStringLiteral("24"));
        ASSERT_TRUE(pumpUntil(pump, [&] { return spacing->text() == QStringLiteral("24"); }));
        clickOn(dialog.control(kIdOk));
        ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
        EXPECT_EQ(messages.lastText().rfind("Error : Dual spacing is out of range", 0), 0u) << messages.lastText();
        ASSERT_TRUE(pumpUntil(pump, [&] { return spacing->hasFocus(); }));
        EXPECT_EQ(carWheels(), before);
        saveScreenshot(&dialog, QString::fromStdString(tirePictureName("tire-information-refused")));
        clickOn(dialog.control(kIdCancel));
    })) << messages.lastText();
    EXPECT_EQ(messages.shown().size(), 1u) << messages.lastText();
    EXPECT_EQ(carWheels(), before);
    EXPECT_EQ(running->document()->modified(), 0);
    EXPECT_EQ(crossing->needsRecalc, 0);
    EXPECT_EQ(running->frame()->getStatusText(), viewStatus);

    ASSERT_TRUE(runScript({
        clickWheel("wheel1r"),
        tireFromTheMenu(),
        {"the tire dialog", [] { return tireDialog() != nullptr; },
         [this] {
             CTireInfoDlg* dialog = tireDialog();
             ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
             chooseLightTruckDuals(*dialog);
             auto* spacing = dialog->control<QLineEdit>(CTireInfoDlg::IDC_SPACING);
             eventwindow::retype(user, spacing, QStringLiteral("13.2"));
             ASSERT_TRUE(pumpUntil(pump, [&] { return spacing->text() == QStringLiteral("13.2"); }));
             auto* copy = dialog->control<QCheckBox>(CTireInfoDlg::IDC_COPY_OTHER_SIDE);
             clickBox(copy);
             ASSERT_TRUE(pumpUntil(pump, [&] { return copy->isChecked(); }));
             // The physical data of the chosen tire on the way.
             clickOn(dialog->control(CTireInfoDlg::IDC_PHYSICAL));
         }},
        {"the physical data dialog", [] { return eventwindow::shownDialog<CTirePhysicalDataDlg>() != nullptr; },
         [this] {
             CTirePhysicalDataDlg* physical = eventwindow::shownDialog<CTirePhysicalDataDlg>();
             ASSERT_TRUE(pumpUntil(pump, [&] { return physical->isActiveWindow(); }));
             EXPECT_EQ(running->frame()->getStatusText(), "Tire Physical Data Dialog");
             saveScreenshot(physical, QString::fromStdString(tirePictureName("tire-physical-data")));
             clickOn(physical->control(kIdCancel));
         }},
        {"the tire dialog again",
         [] { return !eventwindow::shownDialog<CTirePhysicalDataDlg>() && tireDialog(); },
         [this] {
             CTireInfoDlg* dialog = tireDialog();
             // No window manager gives the dialog back its activation.
             dialog->activateWindow();
             ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
             EXPECT_EQ(running->frame()->getStatusText(), "Tire Information Dialog");
             saveScreenshot(dialog, QString::fromStdString(tirePictureName("tire-information-light-truck")));
             clickOn(dialog->control(kIdOk));
         }},
        {"the dialogs closed", [] { return !tireDialog() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}},
    })) << messages.lastText();
    EXPECT_TRUE(messages.shown().size() == 1u) << messages.lastText();
    for (int side = 0; side < 2; ++side) {
        const VeWheelInfo& wheel = car->wheels[0][side];
        EXPECT_STREQ(wheel.tire.description.sizeDesignation, "LT245/75R16") << side;
        EXPECT_EQ(wheel.tire.description.category, 1);
        EXPECT_EQ(wheel.numTires, 2);
        EXPECT_NEAR(wheel.tireSpacing, 13.2f, 1e-4);
    }
    EXPECT_STRNE(car->wheels[1][0].tire.description.sizeDesignation, "LT245/75R16");
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(std::string(crossing->dirtyReason), "A wheel tire changed");
    EXPECT_EQ(pickupOnly->needsRecalc, 0);
    EXPECT_EQ(running->frame()->getStatusText(), viewStatus);
    running->settledPicture(tirePictureName("tire-light-truck-car"));
}

// The case saved and opened again keeps the tire's bytes; the method receives the new tire.
TEST_F(TireWindowTest, TheNewTireIsSavedAndSentToTheMethod)
{
    ASSERT_TRUE(inTireDialog("wheel2r", [this](CTireInfoDlg& dialog) {
        chooseText(dialog.control<QComboBox>(CTireInfoDlg::IDC_TYPE), QStringLiteral("LightTruck"));
        chooseText(dialog.control<QComboBox>(CTireInfoDlg::IDC_MODEL), QStringLiteral("All Terrain"));
        clickOn(dialog.control(kIdOk));
    })) << messages.lastText();
    ASSERT_STREQ(car->wheels[1][0].tire.description.sizeDesignation, "P245/70R17");
    const int32_t carId = car->id();
    const std::string crossingName = crossing->eventName;
    const std::vector<unsigned char> tire = recordBytes(&car->wheels[1][0].tire, sizeof(VeTireInfo));
    ASSERT_EQ(tire.size(), 2348u);

    const std::string first = g_program->environment.file("tire-first.qel");
    const std::string second = g_program->environment.file("tire-second.qel");
    auto saveAs = [this](const std::string& path) {
        running->view()->saveAsDialog = [path](const std::string&, const std::string&, const std::string&,
                                               SaveAsChoice& choice) {
            choice.path = path;
            choice.caseTitle = "Tire";
            return true;
        };
        return command(cmd::FileSaveAs) && pumpUntil(pump, [&] { return std::filesystem::exists(path); });
    };
    ASSERT_TRUE(saveAs(first));
    VehicleNode* old = car;
    running->view()->openDialog = [first](const std::string&, std::string& chosen) {
        chosen = first;
        return true;
    };
    ASSERT_TRUE(command(cmd::FileOpen) && pumpUntil(pump, [&] {
                    return vehicles().count() == 2 && vehicles().findVehicle(vehicles().currentId()) != old;
                }));
    VehicleNode* reread = vehicles().findVehicle(carId);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(recordBytes(&reread->wheels[1][0].tire, sizeof(VeTireInfo)), tire);
    ASSERT_TRUE(saveAs(second));
    EXPECT_TRUE(apptest::fileBytes(first) == apptest::fileBytes(second)) << "saved again, other bytes";

    const std::string record = g_program->environment.file("standin-record.txt");
    PhysicsProcess* process = running->view()->physicsProcess();
    process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + record});
    CalcNode* event = nullptr;
    for (int32_t i = 0; i < events().count(); ++i)
        if (std::string(events().eventAt(i)->eventName) == crossingName)
            event = events().eventAt(i);
    ASSERT_NE(event, nullptr);
    events().setCurrentId(event->id());
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    ASSERT_TRUE(command(cmd::PlayPlay));
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    const auto received = standin::lastPass(standin::readRecordLog(record));
    const auto wheelMessages = standin::messagesOfType(received, int(MessageType::VEHICLE_WHEEL_INFO));
    bool found = false;
    for (const auto& message : wheelMessages)
        found = found || std::search(message.begin(), message.end(), tire.begin(), tire.end()) != message.end();
    EXPECT_TRUE(found) << wheelMessages.size() << " wheel messages, none with the new tire's 2348 bytes";
    running->document()->setModified(0);
}

}  // namespace
