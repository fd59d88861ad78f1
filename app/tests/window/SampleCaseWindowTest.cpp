// The sample case shipped with the program, as a new user meets it: the program started with the
// case on its command line, Event mode, Play. The stand-in method calculates the event to its
// end; both vehicles brake from their starts towards the crossing and come to rest, opaque, where
// their tracks end. Pictures before Play and after the run; the shipped file is left as it was.
#include "app/CommandIds.h"
#include "app/tests/RecordingDialogLayer.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleKit.h"

#include <Inventor/nodes/SoSelection.h>
#include <QAction>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

struct Expected {
    const char* name;
    float dx, dy;  // direction of travel
};
constexpr Expected kVehicles[2] = {{"Car", 1.0f, 0.0f}, {"Pickup", 0.0f, 1.0f}};

class SampleCaseWindowTest : public ::testing::Test {
protected:
    static std::string samplePath()
    {
        return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
    }
    void SetUp() override
    {
        shipped = apptest::fileBytes(samplePath());
        ASSERT_FALSE(shipped.empty()) << samplePath();
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {samplePath()});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        PhysicsProcess* process = running->view()->physicsProcess();
        process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    }
    void TearDown() override
    {
        if (PhysicsProcess* process = running ? running->view()->physicsProcess() : nullptr; process && process->IsConnected())
            process->Stop();
        // Closing asks nothing of the case the run changed.
        if (running)
            running->document()->setModified(0);
        running.reset();
    }
    void command(int id) { running->frame()->action(id)->trigger(); }

    VehicleNode* vehicleNamed(const std::string& name) const
    {
        auto* vehicles = running->document()->caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
        for (int32_t i = 0; vehicles && i < vehicles->count(); ++i)
            if (VehicleNode* v = vehicles->vehicleAt(i); v && v->getName() == name)
                return v;
        return nullptr;
    }
    // The share of the view's pixels whose colour is neither the grass, the road nor the sky:
    // what the vehicles cover.
    static double vehicleShare(const QImage& picture, const QRect& area)
    {
        int64_t other = 0, all = 0;
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2) {
                const QColor c(picture.pixel(x, y));
                ++all;
                const bool grass = c.green() > c.red() + 20 && c.green() > c.blue() + 20;
                const bool grey = std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12;
                if (!grass && !grey)
                    ++other;
            }
        return all ? double(other) / double(all) : 0.0;
    }
    QRect viewArea() const
    {
        QWidget* area = running->view()->viewer()->getGLWidget();
        return QRect(area->mapTo(running->frame(), QPoint(0, 0)), area->size());
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    apptest::Bytes shipped;
    std::unique_ptr<apptest::RunningApp> running;
};

}  // namespace

TEST_F(SampleCaseWindowTest, PlayInEventModeCalculatesTheEventAndBothVehiclesComeToRestAtTheCrossing)
{
    CVELDRADoc& document = *running->document();
    EXPECT_EQ(document.caseFile().path(), samplePath());
    auto* events = document.caseFile().sectionAs<CalcManager>(CaseSection::Events);
    ASSERT_NE(events, nullptr);
    CalcNode* event = events->getCurrentNode();
    ASSERT_NE(event, nullptr);
    EXPECT_STREQ(event->eventName, "TALVEC, Two vehicles at a crossing");
    EXPECT_STREQ(event->info.eventTitle, "Two vehicles at a crossing");
    EXPECT_EQ(event->calculated, 0);

    command(cmd::ModeEvent);
    ASSERT_EQ(running->view()->eventSceneKit(), event->existingSceneKit());
    EXPECT_TRUE(running->view()->selectionRoot()->findChild(event->existingSceneKit()) >= 0);
    // The event's own camera, as the user sees it: no view-all.
    const QImage before = running->settledPicture("sample-before-play");
    EXPECT_EQ(running->frame()->statusPane(StatusPane::EventState)->text().toStdString(), "Not Calculated");

    int32_t ids[2];
    float starts[2][2];
    for (int i = 0; i < 2; ++i) {
        VehicleNode* vehicle = vehicleNamed(kVehicles[i].name);
        ASSERT_NE(vehicle, nullptr) << kVehicles[i].name;
        ids[i] = vehicle->id();
        CaVeDataNode* data = event->vehicleData.findVehicle(ids[i]);
        ASSERT_NE(data, nullptr);
        starts[i][0] = data->records.positions[0].xPos;
        starts[i][1] = data->records.positions[0].yPos;
        VehicleKit* kit = event->getVehicleKit(ids[i], 0);
        ASSERT_NE(kit, nullptr);
        EXPECT_EQ(kit->getTransparency(), 0.0f) << kVehicles[i].name << ": its calculated position is opaque";
    }
    EXPECT_GT(vehicleShare(before, viewArea()), 0.01) << "the vehicles are more than specks";

    command(cmd::PlayPlay);
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_TRUE(apptest::waitFor([&] { return event->calculated == 1 && !process->IsConnected(); }, 120000));
    EXPECT_NEAR(running->view()->currentTime(), event->getEndTime(), 1e-4f);
    EXPECT_LT(event->getEndTime(), 4.9f) << "both rested before the event's maximum time";
    const QImage after = running->settledPicture("sample-after-run");
    EXPECT_EQ(running->frame()->statusPane(StatusPane::EventState)->text().toStdString(), "Calculated");

    for (int i = 0; i < 2; ++i) {
        const CaVeDataNode* data = event->vehicleData.findVehicle(ids[i]);
        const int32_t steps = data->outputTrack.count();
        ASSERT_GE(steps, 3) << kVehicles[i].name;
        const CaVeOutputTrackNode* last = data->outputTrack.stepAt(steps - 1);
        const CaVeOutputTrackNode* earlier = data->outputTrack.stepAt(steps - 2);
        const float along = (last->kinematic[0] - starts[i][0]) * kVehicles[i].dx +
                            (last->kinematic[1] - starts[i][1]) * kVehicles[i].dy;
        const float across = (last->kinematic[0] - starts[i][0]) * kVehicles[i].dy -
                             (last->kinematic[1] - starts[i][1]) * kVehicles[i].dx;
        // Braked to rest on the road's dry asphalt: the distance of a slide at 0.75 g.
        const float speed = data->records.positions[0].uVel;
        EXPECT_NEAR(along, speed * speed / (2.0f * 0.75f * 386.4f), 15.0f) << kVehicles[i].name << " travelled towards the crossing";
        EXPECT_NEAR(across, 0.0f, 1.0f) << kVehicles[i].name << " kept its lane";
        // Short of the middle of the crossing, at rest.
        EXPECT_LT(std::hypot(last->kinematic[0], last->kinematic[1]),
                  std::hypot(starts[i][0], starts[i][1]) - 200.0f) << kVehicles[i].name;
        EXPECT_NEAR(last->kinematic[0], earlier->kinematic[0], 0.5f) << kVehicles[i].name << " at rest";
        EXPECT_NEAR(last->kinematic[1], earlier->kinematic[1], 0.5f) << kVehicles[i].name << " at rest";
        VehicleKit* kit = event->getVehicleKit(ids[i], 0);
        ASSERT_NE(kit, nullptr);
        EXPECT_EQ(kit->getTransparency(), 0.0f) << kVehicles[i].name << " opaque after the run";
    }
    EXPECT_GT(vehicleShare(after, viewArea()), 0.01) << "the vehicles are more than specks";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    document.setModified(0);
    running.reset();
    EXPECT_EQ(apptest::fileBytes(samplePath()), shipped) << "the shipped sample is left as it was";
}

// Before the first run the program knows what the event's method offers: it asks the method for
// its header as soon as the case is open, so Calculation Options and the TORVEX options are
// there at once, and the shipped file is not changed by it.
TEST_F(SampleCaseWindowTest, TheMethodsOptionsAreOfferedBeforeTheFirstRun)
{
    CVELDRADoc& document = *running->document();
    CalcNode* event = document.caseFile().sectionAs<CalcManager>(CaseSection::Events)->getCurrentNode();
    ASSERT_NE(event, nullptr);
    // Every dialog is there (the program's own come with the event layers).
    running->view()->replaceDialogs(std::make_unique<apptest::RecordingDialogLayer>());
    command(cmd::ModeEvent);
    CMainFrame* frame = running->frame();
    ASSERT_TRUE(apptest::waitFor([&] {
        frame->refreshCommandStates();
        return frame->action(cmd::CalculationOptions)->isEnabled() && frame->action(cmd::TorvexOptions)->isEnabled();
    }));
    EXPECT_EQ(event->calculated, 0);
    EXPECT_STREQ(event->header.methodText1, "TALVEC");
    EXPECT_EQ(event->header.word(CALC_HEADER::acceptsTorvex), 1);
    EXPECT_EQ(document.modified(), 0) << "what the method says is no edit of the case";
    EXPECT_FALSE(running->view()->physicsProcess()->IsConnected());
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// A method that never answers holds nothing up: the window goes on handling its events while
// the method is asked, the options stay unavailable, and the program closes.
TEST_F(SampleCaseWindowTest, AMethodThatDoesNotAnswerDoesNotHoldTheWindowUp)
{
    const std::string methods = environment.file("silent-methods/");
    std::filesystem::create_directories(methods);
    {
        std::ofstream script(methods + "TALVEC");
        script << "#!/bin/sh\nexec sleep 600\n";
    }
    std::filesystem::permissions(methods + "TALVEC", std::filesystem::perms::owner_all);
    running->view()->physicsProcess()->setMethodsFolder(methods);
    running->view()->replaceDialogs(std::make_unique<apptest::RecordingDialogLayer>());
    command(cmd::ModeEvent);
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    ASSERT_TRUE(apptest::waitFor([&] { return handled; }));
    running->frame()->refreshCommandStates();
    EXPECT_FALSE(running->frame()->action(cmd::CalculationOptions)->isEnabled());
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    running.reset();
}

