#pragma once
// The running program for the driver-controls and wheels tests: the event and driver dialogs
// installed, the stand-in method recording what it receives, a user at the X server, and the
// steps those tests share: a car of the case in an event of the stand-in, a sheet opened by its
// command and closed by a button, the run, and save / open through the program's commands.
#include "app/CommandIds.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "events/driver/DriverLayer.h"
#include "events/driver/tests/DriverSheetSupport.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "methods/StandInRecordLog.h"
#include "model/VehicleManager.h"
#include "model/records/MessageType.h"
#include "platform/ApplicationProfile.h"

#include <QPushButton>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace drivertest {

class DriverDialogsInstalled {
public:
    DriverDialogsInstalled() { installDriverDialogs(); }
    ~DriverDialogsInstalled() { removeProgramDialogLayer("events/driver"); }
};

inline std::vector<unsigned char> bytesOf(const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    return std::vector<unsigned char>(p, p + size);
}

inline std::vector<unsigned char> bytesOf(const std::vector<char>& data)
{
    return std::vector<unsigned char>(data.begin(), data.end());
}

class DriverProgramTest : public ::testing::Test {
protected:
    // The car and its records in the event made by addCarEvent.
    struct PlacedCar {
        CalcNode* event = nullptr;
        int32_t id = 0;
        CaVeDataNode* data = nullptr;
    };

    void SetUp() override
    {
        // The sheets remember pages and springs in the application profile: one of the test's own.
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
        return eventwindow::clickCommand(user, running->frame(), id);
    }
    ::testing::AssertionResult runScript(std::vector<eventwindow::Script::Step> steps, int boundMs = 60000)
    {
        script.run(std::move(steps), boundMs);
        if (!pumpUntil(eventwindow::pump, [&] { return script.done(); }, boundMs))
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
    void clickButton(QWidget* sheet, int id) { clickOn(findControl<QPushButton>(sheet, id)); }
    // The sheet a command opens, the steps inside it, then the button that closes it.
    template <typename Sheet>
    ::testing::AssertionResult inSheet(int commandId, std::function<void(Sheet&)> act, int closeWith)
    {
        return runScript({
            {"the command", [] { return true; }, [this, commandId] { ASSERT_TRUE(command(commandId)); }},
            {"the sheet", [] { return eventwindow::shownDialog<Sheet>() != nullptr; },
             [this, act, closeWith] {
                 Sheet* sheet = eventwindow::shownDialog<Sheet>();
                 act(*sheet);
                 clickButton(sheet, closeWith);
             }},
            {"the sheet closed", [] { return eventwindow::shownDialog<Sheet>() == nullptr; }, [] {}},
        });
    }

    // A car (the sheets' test car, as a vehicle read from a file has it) in a new event of the
    // stand-in method with the header words at the offsets given accepted, its calculation
    // records made from the case's vehicle.
    PlacedCar addCarEvent(const char* carName, const char* eventName, std::initializer_list<int> acceptedWords)
    {
        PlacedCar placed;
        std::unique_ptr<VehicleNode> car = makeCar(carName);
        car->repairBrakeDesignData();
        placed.id = vehicles().allocateId();
        car->lights.ownerId = placed.id;
        vehicles().addNode(car.release(), placed.id);
        placed.event = apptest::addEvent(caseFile(), eventName, {{4, 1}});
        if (!placed.event)
            return placed;
        for (int offset : acceptedWords)
            placed.event->header.setWord(offset, 1);
        std::strcpy(placed.event->calcMethodName, "TALVEC");
        placed.event->info.numVehicles = 1;
        placed.event->info.vehicleIds[0] = placed.id;
        placed.event->info.simControls.maxTime = 0.5f;
        placed.event->info.simControls.outputInterval = 0.05f;
        placed.event->vehicleData.add(placed.event->vehicleData.createNode(), placed.id);
        CaVeDataNode* data = placed.event->vehicleData.findVehicle(placed.id);
        if (!data || !data->takeCaseVehicle(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()))
            return placed;
        placed.data = data;
        placed.data->recomputeTireTerrain();
        placed.data->records.driver.initWheelDefaults(placed.data->getVehicleNode().info);
        placed.event->InitVehicleNodeCopies();
        return placed;
    }
    // Event mode with the car selected, for the set-up commands.
    ::testing::AssertionResult selectInEventMode(int32_t id)
    {
        if (!command(cmd::ModeEvent))
            return ::testing::AssertionFailure() << "Event mode not chosen";
        if (!pumpUntil(eventwindow::pump, [&] { return running->view()->mode() == Mode::Event; }))
            return ::testing::AssertionFailure() << "not in Event mode";
        running->view()->setSelectedObject(id, false);
        return ::testing::AssertionSuccess();
    }

    // Play until the stand-in has calculated the event and gone; then what it received.
    ::testing::AssertionResult runToTheEnd(CalcNode& event)
    {
        if (!command(cmd::PlayPlay))
            return ::testing::AssertionFailure() << "Play not chosen";
        PhysicsProcess* process = running->view()->physicsProcess();
        if (!pumpUntil(
                eventwindow::pump, [&] { return event.calculated == 1 && !process->IsConnected(); }, 120000))
            return ::testing::AssertionFailure() << "not calculated: " << messages.lastText();
        received = standin::lastPass(standin::readRecordLog(recordPath));
        return ::testing::AssertionSuccess();
    }
    // The one message of this type the stand-in received in its last pass (empty when not one).
    std::vector<unsigned char> receivedOnce(MessageType type)
    {
        auto all = standin::messagesOfType(received, int(type));
        EXPECT_EQ(all.size(), 1u) << int(type);
        return all.empty() ? std::vector<unsigned char>() : all.front();
    }

    // File > Save As to the path under the case title.
    bool saveAs(const std::string& path, const std::string& title)
    {
        running->view()->saveAsDialog = [path, title](const std::string&, const std::string&, const std::string&,
                                                      SaveAsChoice& choice) {
            choice.path = path;
            choice.caseTitle = title;
            return true;
        };
        return command(cmd::FileSaveAs) &&
               pumpUntil(eventwindow::pump, [&] { return std::filesystem::exists(path); });
    }
    // File > Open of the path: true once the document has replaced its case with one of one event.
    bool reopen(const std::string& path)
    {
        const uint64_t generation = running->document()->caseGeneration();
        running->view()->openDialog = [path](const std::string&, std::string& chosen) {
            chosen = path;
            return true;
        };
        return command(cmd::FileOpen) && pumpUntil(eventwindow::pump, [&] {
                   return running->document()->caseGeneration() != generation && events().count() == 1;
               });
    }

    apptest::AppEnvironment environment;
    eventwindow::EventDialogsInstalled eventDialogs;
    DriverDialogsInstalled driverDialogs;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput user;
    MessageRecorder messages;
    eventwindow::Script script;
    std::string recordPath;
    std::vector<standin::ReceivedMessage> received;
};

}  // namespace drivertest
