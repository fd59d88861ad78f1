// The path follower and the wheels sheet in the running program: Ctrl+W opens the wheels sheet of
// the selected vehicle; an Apply followed by Cancel keeps what was applied and marks the event, an
// unchanged OK marks nothing; the path follower switched on draws the vehicle's path tube; the
// path-follower, blow-out, tire-terrain, wheel-damage and brake records reach the stand-in as
// stored, and the case saves, opens and saves again to the same bytes.
#include "app/CommandIds.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "events/driver/CDriverControlsSheet.h"
#include "events/driver/CPathFollowerNewDlg.h"
#include "events/driver/CWheelsSheet.h"
#include "events/driver/DriverDialogs.h"
#include "events/driver/tests/DriverSheetSupport.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "kits/display/OverlayKit.h"
#include "methods/StandInRecordLog.h"
#include "model/VehicleManager.h"
#include "model/records/MessageType.h"
#include "platform/ApplicationProfile.h"

#include <Inventor/nodes/SoGroup.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace eventwindow;

class PathWheelsLayer {
public:
    PathWheelsLayer() { installDriverDialogs(); }
    ~PathWheelsLayer() { removeProgramDialogLayer("events/driver"); }
};

std::vector<unsigned char> recordBytes(const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(p, p + size);
}

class PathWheelsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setApplicationProfilePath(environment.file("VELDRA.ini"));
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        ASSERT_TRUE(user.connected());
        recordPath = environment.file("standin-record.txt");
        PhysicsProcess* process = running->view()->physicsProcess();
        process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
        process->setExtraEnvironment({"VELDRA_STANDIN_RECORD=" + recordPath});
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
        platform::setApplicationProfilePath(std::string());
    }
    CaseFile& caseFile() { return running->document()->caseFile(); }
    VehicleManager& vehicles() { return *caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles); }
    CalcManager& events() { return *caseFile().sectionAs<CalcManager>(CaseSection::Events); }
    bool command(int id)
    {
        running->frame()->refreshCommandStates();
        return clickCommand(user, running->frame(), id);
    }
    ::testing::AssertionResult runScript(std::vector<Script::Step> steps, int boundMs = 60000)
    {
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(pump, [&] { return script.done(); }, boundMs))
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
    // The sheet a command opens, the steps inside it, then it closes.
    template <typename Sheet>
    ::testing::AssertionResult inSheet(int commandId, std::function<void(Sheet&)> act, int closeWith)
    {
        return runScript({
            {"the command", [] { return true; }, [this, commandId] { ASSERT_TRUE(command(commandId)); }},
            {"the sheet", [] { return shownDialog<Sheet>() != nullptr; },
             [this, act, closeWith] {
                 Sheet* sheet = shownDialog<Sheet>();
                 act(*sheet);
                 clickOn(findControl<QPushButton>(sheet, closeWith));
             }},
            {"the sheet closed", [] { return shownDialog<Sheet>() == nullptr; }, [] {}},
        });
    }

    apptest::AppEnvironment environment;
    EventDialogsInstalled eventDialogs;
    PathWheelsLayer layer;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    MessageRecorder messages;
    Script script;
    std::string recordPath;
};

TEST_F(PathWheelsEndToEnd, WheelsAndPathFollowerEditedRunSavedAndReopened)
{
    std::unique_ptr<VehicleNode> car = drivertest::makeCar("Path sedan");
    car->repairBrakeDesignData();
    const int32_t id = vehicles().allocateId();
    car->lights.ownerId = id;
    vehicles().addNode(car.release(), id);
    CalcNode* event = apptest::addEvent(caseFile(), "TALVEC, Wheels", {{4, 1}});
    ASSERT_NE(event, nullptr);
    for (int offset : {116, 132, 136, 192, 196, 200, 212, 216, 224, 104})
        event->header.setWord(offset, 1);
    std::strcpy(event->calcMethodName, "TALVEC");
    event->info.numVehicles = 1;
    event->info.vehicleIds[0] = id;
    event->info.simControls.maxTime = 0.5f;
    event->info.simControls.outputInterval = 0.05f;
    event->info.showPath.showCurvedPath = 1;
    event->vehicleData.add(event->vehicleData.createNode(), id);
    CaVeDataNode* data = event->vehicleData.findVehicle(id);
    ASSERT_TRUE(data->takeCaseVehicle("PathWheelsEndToEnd"));
    data->recomputeTireTerrain();
    data->records.driver.initWheelDefaults(data->getVehicleNode().info);
    event->InitVehicleNodeCopies();
    // Three set positions on a curve: the path to follow.
    const float at[3][2] = {{-600.0f, 0.0f}, {0.0f, 150.0f}, {600.0f, 0.0f}};
    const int stages[3] = {0, 3, 7};
    for (int k = 0; k < 3; ++k) {
        PosVel& p = data->records.positions[stages[k]];
        p.isUsed = 1;
        p.xPos = at[k][0];
        p.yPos = at[k][1];
        p.zPos = -20.0f;
        p.uVel = p.totalVel = 500.0f;
    }
    ASSERT_TRUE(command(cmd::ModeEvent));
    ASSERT_TRUE(pumpUntil(pump, [&] { return running->view()->mode() == Mode::Event; }));
    running->view()->setSelectedObject(id, false);

    // Wheels: a tire blown on the front right wheel, applied, then Cancel: the applied record
    // stays and the event is marked.
    ASSERT_TRUE(inSheet<CWheelsSheet>(
        cmd::SetupWheels,
        [this](CWheelsSheet& sheet) {
            ASSERT_EQ(sheet.pageCount(), 4);
            auto* blown = findControl<QCheckBox>(&sheet, CBlowoutPage::IDC_BLOWN);
            user.click(blown, QPoint(6, blown->height() / 2));
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return blown->isChecked(); }));
            auto* start = findControl<QLineEdit>(&sheet, CBlowoutPage::IDC_FIRST_EDIT + driver::kBlowStart);
            clickOn(start);
            ASSERT_TRUE(pumpUntil(pump, [&] { return start->hasFocus(); }));
            user.typeKey(start, 'a', XServerInput::kControl);
            for (char c : std::string("0.25"))
                user.typeKey(start, static_cast<unsigned char>(c));
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return start->text() == QStringLiteral("0.25"); }));
            clickOn(sheet.applyButton());
            ASSERT_TRUE(pumpUntil(pump, [&] { return !sheet.applyButton()->isEnabled(); }));
            saveScreenshot(&sheet, QStringLiteral("wheels-in-program-blowout"));
        },
        kIdCancel))
        << messages.lastText();
    EXPECT_EQ(data->records.blowOut.axles[0].sides[0].tires[0].isBlown, 1);
    EXPECT_FLOAT_EQ(data->records.blowOut.axles[0].sides[0].tires[0].startTime, 0.25f);
    EXPECT_EQ(event->needsRecalc, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyEventSetupWheels"));

    // An unchanged OK marks nothing.
    event->needsRecalc = 0;
    running->document()->setModified(0);
    ASSERT_TRUE(inSheet<CWheelsSheet>(cmd::SetupWheels, [](CWheelsSheet&) {}, kIdOk));
    EXPECT_EQ(event->needsRecalc, 0);
    EXPECT_EQ(running->document()->modified(), 0);

    // The path follower switched on: OK stores it, and the path tube is drawn.
    ASSERT_TRUE(inSheet<CDriverControlsSheet>(
        cmd::SetupDriverControls,
        [this](CDriverControlsSheet& sheet) {
            auto* page = dynamic_cast<CPathFollowerNewDlg*>(sheet.pageOf(driver::Page::PathFollower));
            ASSERT_NE(page, nullptr);
            QTabBar* bar = sheet.tabs()->tabBar();
            const int index = sheet.tabs()->indexOf(page);
            user.click(bar, bar->tabRect(index).center());
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return sheet.activeIndex() == index; }));
            user.click(page->useBox(), QPoint(6, page->useBox()->height() / 2));
            user.sync();
            ASSERT_TRUE(pumpUntil(pump, [&] { return page->useBox()->isChecked(); }));
            saveScreenshot(&sheet, QStringLiteral("path-follower-in-program"));
        },
        kIdOk))
        << messages.lastText();
    EXPECT_EQ(data->records.driver.pathFollower.usePathFollower, 1);
    EXPECT_EQ(std::string(event->dirtyReason), languageText("DirtyEventSetupDriverControls"));
    ASSERT_NE(event->pathSplineOverlay(), nullptr);
    auto* tube = static_cast<SoGroup*>(event->pathSplineOverlay()->getPart("okContents", TRUE));
    EXPECT_GT(tube->getNumChildren(), 0) << "no path tube for the vehicle that follows its path";
    saveScreenshot(running->frame(), QStringLiteral("path-follower-tube-in-view"));

    // The run: the stand-in receives the records as they are stored.
    ASSERT_TRUE(command(cmd::PlayPlay));
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    const std::vector<standin::ReceivedMessage> log = standin::lastPass(standin::readRecordLog(recordPath));
    auto only = [&](MessageType type) {
        auto all = standin::messagesOfType(log, int(type));
        EXPECT_EQ(all.size(), 1u) << int(type);
        return all.empty() ? std::vector<unsigned char>() : all.front();
    };
    const VehicleCalcRecords& r = data->records;
    const CaDriverControlsImage driverImage = r.driver.image();
    EXPECT_EQ(only(MessageType::CALCVEH_DRIVER), recordBytes(&driverImage, sizeof driverImage));
    EXPECT_EQ(only(MessageType::CALCVEH_BLOW_OUT), recordBytes(&r.blowOut, sizeof r.blowOut));
    EXPECT_EQ(only(MessageType::CALCVEH_TIRE_TERRAIN), recordBytes(&r.tireTerrain, sizeof r.tireTerrain));
    EXPECT_EQ(only(MessageType::CALCVEH_WHEEL_DAMAGE), recordBytes(&r.wheelDamage, sizeof r.wheelDamage));
    EXPECT_EQ(only(MessageType::CALCVEH_BRAKES), recordBytes(&r.brakes, sizeof r.brakes));

    // Saved, opened, saved again: the same bytes, the records as they were.
    auto saveAs = [&](const std::string& path) {
        running->view()->saveAsDialog = [path](const std::string&, const std::string&, const std::string&,
                                               SaveAsChoice& choice) {
            choice.path = path;
            choice.caseTitle = "Wheels";
            return true;
        };
        return command(cmd::FileSaveAs) && pumpUntil(pump, [&] { return std::filesystem::exists(path); });
    };
    auto reopen = [&](const std::string& path) {
        CalcNode* before = events().eventAt(0);
        running->view()->openDialog = [path](const std::string&, std::string& chosen) {
            chosen = path;
            return true;
        };
        return command(cmd::FileOpen) &&
               pumpUntil(pump, [&] { return events().count() == 1 && events().eventAt(0) != before; });
    };
    const std::vector<unsigned char> blowBytes = recordBytes(&r.blowOut, sizeof r.blowOut);
    const CaPathFollower follower = r.driver.pathFollower;
    const std::string first = environment.file("wheels-first.qel"), second = environment.file("wheels-second.qel"),
                      third = environment.file("wheels-third.qel");
    ASSERT_TRUE(saveAs(first));
    ASSERT_TRUE(reopen(first));
    const CaVeDataNode* again = events().eventAt(0)->vehicleData.findVehicle(id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(recordBytes(&again->records.blowOut, sizeof(CaBlowOut)), blowBytes);
    EXPECT_EQ(std::memcmp(&again->records.driver.pathFollower, &follower, sizeof follower), 0);
    ASSERT_TRUE(saveAs(second));
    ASSERT_TRUE(reopen(second));
    ASSERT_TRUE(saveAs(third));
    EXPECT_TRUE(apptest::fileBytes(second) == apptest::fileBytes(third)) << "saved again, other bytes";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

}  // namespace
