// What the main view answers the kits about the open case: an event's objects, its vehicles'
// light values at a time, the start of its traffic signals, the lights of the case's vehicles.
#include "app/ViewKitHost.h"
#include "app/tests/AppTestSupport.h"
#include "calc/CalcNode.h"
#include "calc/CaVeDataNode.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "kits/scene/SceneKit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ViewKitHostTest : public ::testing::Test {
protected:
    ViewKitHostTest() : document(&host, &flags, CVELDRADoc::Options {false})
    {
        auto* humans = document.caseFile().sectionAs<HumanManager>(CaseSection::Humans);
        auto* vehicles = document.caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles);
        auto* driver = new HumanNode(true);
        driver->info.location = 0;
        humanId = humans->addNode(driver);
        auto* car = new VehicleNode(true);
        car->setName("Sedan");
        VeLight light;
        std::strcpy(light.name, "LeftHead");
        car->lights.add(light);
        std::strcpy(light.name, "RightHead");
        car->lights.add(light);
        vehicleId = vehicles->addNode(car);

        events = document.caseFile().sectionAs<CalcManager>(CaseSection::Events);
        event = new CalcNode(events);
        eventId = events->addEvent(event);
        event->info.numHumans = 1;
        event->info.humanIds[0] = humanId;
        event->info.numVehicles = 1;
        event->info.vehicleIds[0] = vehicleId;
        event->vehicleData.add(event->vehicleData.createNode(), vehicleId);
        events->setCurrentId(eventId);
    }
    // An output step of the vehicle with two lights, the second on when `on`.
    void addStep(float time, bool on, bool withLights = true)
    {
        auto step = std::make_unique<CaVeOutputTrackNode>();
        step->time = time;
        if (withLights) {
            step->lightCount = 2;
            step->resizeLights(2);
            step->lights[5 + 2] = on ? 1.0f : 0.0f;
        }
        event->vehicleData.findVehicle(vehicleId)->outputTrack.append(std::move(step));
    }

    apptest::AppEnvironment environment {false};
    apptest::ShippedLanguage language;
    apptest::CaseSections sections;
    MessageRecorder messages;
    apptest::FakeHost host;
    ApplicationFlags flags;
    CVELDRADoc document;
    CalcManager* events = nullptr;
    CalcNode* event = nullptr;
    int32_t humanId = 0, vehicleId = 0, eventId = 0;
};

}  // namespace

TEST_F(ViewKitHostTest, AnEventsObjectsAreItsHumansThenItsVehicles)
{
    ViewKitHost kitHost(nullptr, &document);
    ASSERT_NE(humanId, vehicleId);
    EXPECT_EQ(kitHost.currentEventId(), eventId);
    EXPECT_EQ(kitHost.eventObjectCount(eventId), 2);
    EXPECT_EQ(kitHost.eventObjectId(eventId, 0), humanId);
    EXPECT_EQ(kitHost.eventObjectId(eventId, 1), vehicleId);
    struct Case {
        int32_t id;
        int type;
        int location;
    };
    for (const Case& c : {Case {humanId, 0, 0}, Case {vehicleId, 1, -1}, Case {9999, 2, -1}, Case {0, 2, -1}}) {
        EXPECT_EQ(kitHost.objectType(c.id), c.type) << c.id;
        EXPECT_EQ(kitHost.humanLocation(c.id), c.location) << c.id;
    }
    // Out of range and unknown events.
    EXPECT_EQ(kitHost.eventObjectId(eventId, 2), 0);
    EXPECT_EQ(kitHost.eventObjectId(eventId, -1), 0);
    EXPECT_EQ(kitHost.eventObjectCount(eventId + 100), -1);
    EXPECT_EQ(kitHost.eventHumanKit(eventId, humanId, 8), nullptr);
    EXPECT_EQ(kitHost.eventScene(eventId + 100), nullptr);
}

TEST_F(ViewKitHostTest, LightValuesComeFromTheStepNearestTheTime)
{
    ViewKitHost kitHost(nullptr, &document);
    const float* values = nullptr;
    int count = 0;
    EXPECT_EQ(kitHost.vehicleLightValues(eventId, vehicleId, 0.0f, values, count), KitHost::NoLightValues)
        << "no step yet";
    addStep(0.0f, false);
    addStep(0.1f, true);
    addStep(0.2f, false, false);
    struct Case {
        float t;
        int result;
        float secondOn;
    };
    const Case cases[] = {
        {0.0f, KitHost::LightValuesFound, 0.0f},
        {0.04f, KitHost::LightValuesFound, 0.0f},
        {0.09f, KitHost::LightValuesFound, 1.0f},
        {0.2f, KitHost::NoLightValues, 0.0f},   // a step without light values
        {5.0f, KitHost::NoLightValues, 0.0f},   // after the end: the last step, which has none
    };
    for (const Case& c : cases) {
        const int result = kitHost.vehicleLightValues(eventId, vehicleId, c.t, values, count);
        EXPECT_EQ(result, c.result) << c.t;
        if (result == KitHost::LightValuesFound) {
            ASSERT_EQ(count, 10) << c.t;
            EXPECT_EQ(values[5 + 2], c.secondOn) << c.t;
        }
    }
    addStep(0.3f, true);
    EXPECT_EQ(kitHost.vehicleLightValues(eventId, vehicleId, 7.0f, values, count), KitHost::LightValuesFound)
        << "after the end the last step counts";
    EXPECT_EQ(kitHost.vehicleLightValues(eventId, vehicleId + 100, 0.0f, values, count), KitHost::NoVehicleData);
    EXPECT_EQ(kitHost.vehicleLightValues(eventId + 100, vehicleId, 0.0f, values, count), KitHost::NoVehicleData);
}

TEST_F(ViewKitHostTest, SignalsStartAtTheEventsFirstSignalRecord)
{
    ViewKitHost kitHost(nullptr, &document);
    float start = -1.0f;
    EXPECT_FALSE(kitHost.signalStartTime(KitHost::EventSignals, eventId, start));
    EventSignal free, first, second;
    first.id = 4;
    first.startTime = 2.5f;
    second.id = 5;
    second.startTime = 7.0f;
    event->signals = {free, first, second};
    EXPECT_TRUE(kitHost.signalStartTime(KitHost::EventSignals, eventId, start));
    EXPECT_EQ(start, 2.5f);
    EXPECT_FALSE(kitHost.signalStartTime(KitHost::PlaybackSignals, eventId, start));
    EXPECT_FALSE(kitHost.signalStartTime(KitHost::EventSignals, eventId + 100, start));
    EXPECT_EQ(kitHost.signalStateAt("no such lamp", 1.0f), 0);
}

// The Video Creator's lamps: its node and scene are the open playback's, and the signal start is
// the node's own record once a signal is chosen for it.
TEST_F(ViewKitHostTest, ThePlaybackLampsStartAtTheVideoCreatorsOwnRecord)
{
    registerPlaybackSection();
    struct Unregister {
        ~Unregister() { registerCaseSection(CaseSection::Playback, nullptr); }
    } unregister;
    // A case made with the result-window section.
    CVELDRADoc withResults(&host, &flags, CVELDRADoc::Options {false});
    ViewKitHost kitHost(nullptr, &withResults);
    auto* results = withResults.caseFile().sectionAs<PlaybackManager>(CaseSection::Playback);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(kitHost.openPlaybackId(), 0);
    EXPECT_EQ(kitHost.openPlaybackScene(), nullptr);
    auto owned = std::make_unique<PlaybackNode>(results);
    PlaybackNode* node = owned.get();
    const int32_t id = results->addResultNode(std::move(owned));
    results->setVideoCreatorNode(node);
    EXPECT_EQ(kitHost.openPlaybackId(), id);
    EXPECT_EQ(kitHost.openPlaybackScene(), static_cast<const SoNode*>(node->sceneKit()));
    struct Case {
        int32_t signalId;
        int kind;
        int32_t source;
        bool found;
        float start;
    };
    const Case cases[] = {
        {-1, KitHost::PlaybackSignals, id, false, 0.0f},        // no signal chosen yet
        {0, KitHost::PlaybackSignals, id, true, 12.3f},
        {0, KitHost::PlaybackSignals, id + 1, false, 0.0f},     // another playback
        {0, KitHost::EventSignals, id, false, 0.0f},            // no event of that id
    };
    for (const Case& c : cases) {
        node->signal.id = c.signalId;
        node->signal.startTime = 12.3f;
        float start = -1.0f;
        EXPECT_EQ(kitHost.signalStartTime(c.kind, c.source, start), c.found) << c.signalId << " " << c.kind;
        EXPECT_EQ(start, c.start) << c.signalId << " " << c.kind;
    }
    results->setVideoCreatorNode(nullptr);
    float start = -1.0f;
    EXPECT_FALSE(kitHost.signalStartTime(KitHost::PlaybackSignals, id, start)) << "the window has closed";
    EXPECT_EQ(kitHost.openPlaybackScene(), nullptr);
}

TEST_F(ViewKitHostTest, AVehicleLightIsFoundByNameIgnoringCase)
{
    ViewKitHost kitHost(nullptr, &document);
    auto* car = static_cast<VehicleNode*>(
        document.caseFile().sectionAs<VehicleManager>(CaseSection::Vehicles)->findNode(vehicleId));
    ASSERT_EQ(car->lights.count(), 2);
    const std::string second = car->lights.entries[1].name;
    int used = -2;
    EXPECT_TRUE(kitHost.findVehicleLight(vehicleId, second.c_str(), used));
    EXPECT_EQ(used, 1);
    std::string upper = second;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(kitHost.findVehicleLight(vehicleId, upper.c_str(), used));
    EXPECT_EQ(used, 1);
    car->lights.entries[1].inUse = 0;
    EXPECT_TRUE(kitHost.findVehicleLight(vehicleId, second.c_str(), used));
    EXPECT_EQ(used, -1) << "a light not in use";
    EXPECT_FALSE(kitHost.findVehicleLight(vehicleId, "Nowhere", used));
    EXPECT_FALSE(kitHost.findVehicleLight(humanId, second.c_str(), used));
    EXPECT_EQ(used, -1);
}
