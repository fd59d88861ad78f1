// The brake of a wheel in the running program, as a user reaches it: a click on a wheel of the
// sample case's car in the 3-D view, "Brake..." in the wheel menu, then the assembly dialog and the
// wheel's ABS designer, all through the X server. What OK stores reaches the case file and the
// calculation method.
#include "app/CommandIds.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "editors/brake/BrakeAssemblyRules.h"
#include "editors/brake/dialogs/BrakeLayer.h"
#include "editors/brake/dialogs/CABSDesignerDlg.h"
#include "editors/brake/dialogs/CBrakeAssemblyDlg.h"
#include "editors/chassis/dialogs/CWheelDlg.h"
#include "editors/chassis/dialogs/ChassisLayer.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "foundation/widgets/ContextHelp.h"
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
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using eventwindow::pump;

class BrakeAndChassisDialogsInstalled {
public:
    BrakeAndChassisDialogsInstalled()
    {
        installChassisDialogs();
        installBrakeDialogs();
    }
    ~BrakeAndChassisDialogsInstalled()
    {
        removeProgramDialogLayer("editors/brake");
        removeProgramDialogLayer("editors/chassis");
    }
};

constexpr uint32_t kBrakeKeyF1 = 0xffbe;

std::string brakePictureName(const char* name)
{
    return std::string(name) + "-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

std::vector<unsigned char> brakeBytesOf(const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(p, p + size);
}

class BrakeWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setApplicationProfilePath(environment.file("VELDRA.ini"));
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {
            std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel"});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        for (int32_t i = 0; i < vehicles().count(); ++i)
            if (vehicles().vehicleAt(i)->getName() == "Car")
                car = vehicles().vehicleAt(i);
        ASSERT_NE(car, nullptr);
        crossing = events().getCurrentNode();
        ASSERT_NE(crossing, nullptr);
        crossing->clearDirty();
        running->document()->setModified(0);
        vehicles().setCurrentId(car->id());
        ASSERT_TRUE(command(cmd::ModeVehicle));
        ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Vehicle; }));
        running->view()->viewer()->setViewing(FALSE);
        running->view()->viewer()->viewAll();
    }
    void TearDown() override
    {
        script.stop();
        setContextHelpFolder(std::string());
        if (PhysicsProcess* process = running ? running->view()->physicsProcess() : nullptr;
            process && process->IsConnected())
            process->Stop();
        if (running)
            running->document()->setModified(0);
        running.reset();
        platform::setApplicationProfilePath(std::string());
    }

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
        return QPoint(static_cast<int>(screen[0] * size[0] / ratio),
                      static_cast<int>((1.0f - screen[1]) * size[1] / ratio));
    }
    static CBrakeAssemblyDlg* assembly() { return eventwindow::shownDialog<CBrakeAssemblyDlg>(); }
    static CABSDesignerDlg* absDesigner() { return eventwindow::shownDialog<CABSDesignerDlg>(); }
    // The steps from the click on the wheel to the assembly dialog, active and ready for keys.
    std::vector<eventwindow::Script::Step> openBrakeOf(const char* wheelName)
    {
        return {
            {std::string("a click on ") + wheelName, [] { return true; },
             [this, wheelName] {
                 QWidget* area = running->view()->viewer()->getGLWidget();
                 const QPoint point = wheelPoint(wheelName);
                 ASSERT_TRUE(area->rect().contains(point)) << point.x() << "," << point.y();
                 user.click(area, point);
                 user.sync();
             }},
            {"the wheel menu", [] { return eventwindow::shownDialog<CWheelDlg>() != nullptr; },
             [this] {
                 CWheelDlg* menu = eventwindow::shownDialog<CWheelDlg>();
                 ASSERT_TRUE(pumpUntil(pump, [&] { return menu->isActiveWindow(); }));
                 clickOn(menu->control(CWheelDlg::IDC_BRAKE));
             }},
        };
    }
    // A step inside the assembly dialog with no ABS designer over it.
    eventwindow::Script::Step inAssembly(const char* what, std::function<void(CBrakeAssemblyDlg&)> act)
    {
        return {what, [] { return assembly() && !absDesigner(); },
                [act] {
                    CBrakeAssemblyDlg* dialog = assembly();
                    dialog->activateWindow();
                    ASSERT_TRUE(pumpUntil(pump, [&] { return dialog->isActiveWindow(); }));
                    act(*dialog);
                }};
    }
    eventwindow::Script::Step closed()
    {
        return {"the dialogs closed", [] { return !assembly() && !eventwindow::shownDialog<CWheelDlg>(); }, [] {}};
    }
    void retypeBox(QWidget* dialog, int id, const QString& text)
    {
        auto* edit = dialog->findChild<QLineEdit*>(QString::number(id));
        ASSERT_NE(edit, nullptr);
        eventwindow::retype(user, edit, text);
        ASSERT_TRUE(pumpUntil(pump, [&] { return edit->text() == text; })) << edit->text().toStdString();
    }
    std::vector<unsigned char> carBrakes() const
    {
        std::vector<unsigned char> bytes = brakeBytesOf(&car->brakeSystem, sizeof car->brakeSystem);
        for (const auto& axle : car->wheels)
            for (const VeWheelInfo& wheel : axle) {
                const auto b = brakeBytesOf(&wheel.brake, sizeof wheel.brake);
                bytes.insert(bytes.end(), b.begin(), b.end());
            }
        return bytes;
    }

    apptest::AppEnvironment environment;
    BrakeAndChassisDialogsInstalled brakeDialogs;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    MessageRecorder messages;
    eventwindow::Script script;
    VehicleNode* car = nullptr;
    CalcNode* crossing = nullptr;
};

TEST_F(BrakeWindowTest, AssemblyChecksAndAbsDesignerFromTheWheelMenu)
{
    car->brakeSystem.hasABS = 1;  // the wheel's ABS designer instead of the simple antilock
    const std::vector<unsigned char> before = carBrakes();

    // F1 on the lag: the help topic of its box. Then a lag of 500 s: the range message, the focus
    // back on the lag, nothing stored. The ABS designer's OK changes only the dialog's copy, which
    // Cancel drops.
    ASSERT_TRUE(runScript({
        openBrakeOf("wheel1l")[0],
        openBrakeOf("wheel1l")[1],
        inAssembly("the assembly dialog",
                   [this, &before](CBrakeAssemblyDlg& dialog) {
                       QLineEdit* lag = dialog.control<QLineEdit>(CBrakeAssemblyDlg::IDC_LAG);
                       clickOn(lag);
                       ASSERT_TRUE(pumpUntil(pump, [&] { return lag->hasFocus(); }));
                       user.typeKey(lag, kBrakeKeyF1);
                       user.sync();
                       ASSERT_TRUE(pumpUntil(pump, [&] {
                           return running->frame()->getStatusText() == "No help is available for this item.";
                       })) << running->frame()->getStatusText();
                       EXPECT_EQ(contextHelpTopic(&dialog), 65536 + CBrakeAssemblyDlg::IDC_LAG);
                       retypeBox(&dialog, CBrakeAssemblyDlg::IDC_LAG, QStringLiteral("500"));
                       // The slider follows what is typed (scale 1000, held at its valid maximum).
                       auto* slider = dialog.control<QSlider>(CBrakeAssemblyDlg::IDC_LAG_SLIDER);
                       EXPECT_EQ(slider->value(), slider->maximum());
                       clickOn(dialog.control(kIdOk));
                       ASSERT_TRUE(pumpUntil(pump, [&] { return !messages.shown().empty(); }));
                       EXPECT_EQ(messages.lastText().rfind("Error : Time lag is out of range", 0), 0u)
                           << messages.lastText();
                       ASSERT_TRUE(pumpUntil(pump, [&] { return lag->hasFocus(); }));
                       EXPECT_EQ(carBrakes(), before);
                       saveScreenshot(&dialog, QString::fromStdString(brakePictureName("brake-assembly-refused")));
                       EXPECT_FALSE(dialog.control(CBrakeAssemblyDlg::IDC_EFFECT)->isEnabled());
                       clickOn(dialog.control(CBrakeAssemblyDlg::IDC_ABS_DESIGNER));
                   }),
        {"the ABS designer", [] { return absDesigner() != nullptr; },
         [this] {
             CABSDesignerDlg* abs = absDesigner();
             ASSERT_TRUE(pumpUntil(pump, [&] { return abs->isActiveWindow(); }));
             retypeBox(abs, CABSDesignerDlg::IDC_SLIP_MAX, QStringLiteral("0.2"));
             EXPECT_EQ(abs->control<QSlider>(CABSDesignerDlg::IDC_SLIP_MAX_SLIDER)->value(), 200);
             saveScreenshot(abs, QString::fromStdString(brakePictureName("brake-abs-designer")));
             clickOn(abs->control(kIdOk));
         }},
        inAssembly("the assembly dialog after the ABS designer",
                   [this](CBrakeAssemblyDlg& dialog) {
                       EXPECT_FLOAT_EQ(dialog.brakes().slipWheelMax, 0.2f);
                       clickOn(dialog.control(kIdCancel));
                   }),
        closed(),
    }));
    EXPECT_EQ(carBrakes(), before);
    EXPECT_EQ(crossing->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);

    // An OK without a change marks nothing either.
    ASSERT_TRUE(runScript({
        openBrakeOf("wheel1l")[0],
        openBrakeOf("wheel1l")[1],
        inAssembly("the assembly dialog", [this](CBrakeAssemblyDlg& dialog) { clickOn(dialog.control(kIdOk)); }),
        closed(),
    }));
    EXPECT_EQ(carBrakes(), before);
    EXPECT_EQ(crossing->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);

    // The ABS designer's OK, a new rise copied to the other side, then OK: stored, marked once.
    messages.clear();
    ASSERT_TRUE(runScript({
        openBrakeOf("wheel1l")[0],
        openBrakeOf("wheel1l")[1],
        inAssembly("the assembly dialog",
                   [this](CBrakeAssemblyDlg& dialog) {
                       retypeBox(&dialog, CBrakeAssemblyDlg::IDC_RISE, QStringLiteral("0.25"));
                       clickOn(dialog.control(CBrakeAssemblyDlg::IDC_COPY_SIDE));
                       ASSERT_TRUE(pumpUntil(pump, [&] {
                           return dialog.control<QCheckBox>(CBrakeAssemblyDlg::IDC_COPY_SIDE)->isChecked();
                       }));
                       clickOn(dialog.control(CBrakeAssemblyDlg::IDC_ABS_DESIGNER));
                   }),
        {"the ABS designer", [] { return absDesigner() != nullptr; },
         [this] {
             CABSDesignerDlg* abs = absDesigner();
             ASSERT_TRUE(pumpUntil(pump, [&] { return abs->isActiveWindow(); }));
             retypeBox(abs, CABSDesignerDlg::IDC_SLIP_MAX, QStringLiteral("0.2"));
             clickOn(abs->control(kIdOk));
         }},
        inAssembly("the assembly dialog after the ABS designer",
                   [this](CBrakeAssemblyDlg& dialog) {
                       saveScreenshot(&dialog, QString::fromStdString(brakePictureName("brake-assembly")));
                       clickOn(dialog.control(kIdOk));
                   }),
        closed(),
    }));
    for (int side = 0; side < 2; ++side) {
        EXPECT_FLOAT_EQ(car->wheels[0][side].brake.rise, 0.25f) << side;
        EXPECT_FLOAT_EQ(car->wheels[0][side].brake.slipWheelMax, 0.2f) << side;
    }
    EXPECT_EQ(crossing->needsRecalc, 1);
    EXPECT_EQ(std::string(crossing->dirtyReason), languageText("DirtyWheelBrakes"));
    EXPECT_EQ(running->document()->modified(), 1);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(BrakeWindowTest, TheBrakeIsSavedAndSentToTheMethod)
{
    ASSERT_TRUE(runScript({
        openBrakeOf("wheel2r")[0],
        openBrakeOf("wheel2r")[1],
        inAssembly("the assembly dialog",
                   [this](CBrakeAssemblyDlg& dialog) {
                       retypeBox(&dialog, CBrakeAssemblyDlg::IDC_LAG, QStringLiteral("0.125"));
                       clickOn(dialog.control(kIdOk));
                   }),
        closed(),
    }));
    ASSERT_FLOAT_EQ(car->wheels[1][0].brake.lag, 0.125f);
    const int32_t carId = car->id();
    const std::string crossingName = crossing->eventName;
    const std::vector<unsigned char> brake = brakeBytesOf(&car->wheels[1][0].brake, sizeof(VeBrakes));

    const std::string first = environment.file("brake-first.qel"), second = environment.file("brake-second.qel");
    running->view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&,
                                        SaveAsChoice& choice) {
        choice.path = first;
        choice.caseTitle = "Brake";
        return true;
    };
    ASSERT_TRUE(command(cmd::FileSaveAs) && pumpUntil(pump, [&] { return std::filesystem::exists(first); }));
    VehicleNode* old = car;
    running->view()->openDialog = [&](const std::string&, std::string& chosen) {
        chosen = first;
        return true;
    };
    ASSERT_TRUE(command(cmd::FileOpen) && pumpUntil(pump, [&] {
                    return vehicles().findVehicle(vehicles().currentId()) != old && vehicles().findVehicle(carId);
                }));
    VehicleNode* reread = vehicles().findVehicle(carId);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(brakeBytesOf(&reread->wheels[1][0].brake, sizeof(VeBrakes)), brake);
    running->view()->saveAsDialog = [&](const std::string&, const std::string&, const std::string&,
                                        SaveAsChoice& choice) {
        choice.path = second;
        choice.caseTitle = "Brake";
        return true;
    };
    ASSERT_TRUE(command(cmd::FileSaveAs) && pumpUntil(pump, [&] { return std::filesystem::exists(second); }));
    EXPECT_TRUE(apptest::fileBytes(first) == apptest::fileBytes(second)) << "saved again, other bytes";

    // The event, run by the stand-in method, receives the wheel with its new brake.
    const std::string record = environment.file("standin-record.txt");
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
    const auto wheels = standin::messagesOfType(received, int(MessageType::VEHICLE_WHEEL_INFO));
    const bool found = std::any_of(wheels.begin(), wheels.end(), [&](const std::vector<unsigned char>& m) {
        return std::search(m.begin(), m.end(), brake.begin(), brake.end()) != m.end();
    });
    EXPECT_TRUE(found) << wheels.size() << " wheel messages, none with the new brake";
}

}  // namespace
