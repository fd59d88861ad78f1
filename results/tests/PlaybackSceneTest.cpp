// The Video Creator's scene: one animation kit per physical vehicle with a model per segment and
// the hand-over times between them, towed units under their tractor, occupants under their car
// and pedestrians free, and the lights of a model that lost one of its lights.
#include "results/PlaybackScene.h"
#include "results/tests/ResultsTestSupport.h"

#include "kits/scene/HumanKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleAnimationKit.h"
#include "kits/vehicle/VehicleKit.h"

#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <gtest/gtest.h>

using namespace resultstest;

namespace {

struct SceneCase : ResultsCase {
    SceneCase() { events->removeNode(event->id()); }

    int32_t vehicle(int n, const char* name)
    {
        addCaseVehicle(0x5645000 + n, name);
        return 0x5645000 + n;
    }
    int32_t human(int n, const char* name)
    {
        HumanNode* h = addCaseHuman(0x4855000 + n);
        std::snprintf(h->info.name, sizeof h->info.name, "%s", name);
        return 0x4855000 + n;
    }
    // An event whose vehicles and humans have position-0 kits of their own.
    CalcNode& playedEvent(float dt, float start, float end, std::vector<int32_t> vehicles, std::vector<int32_t> humans = {})
    {
        CalcNode& e = *newEvent();
        e.report.setTimes(dt, start, end);
        for (int32_t id : vehicles)
            addVehicle(e, id).setVehicleKit(0, new VehicleKit);
        for (int32_t id : humans)
            addHuman(e, id).setHumanKit(0, new HumanKit);
        windowIds.push_back(manager->addResultNode(std::make_unique<PreviewNode>(manager, 15, e.id())));
        return e;
    }
    static CalcObjectEntry& row(CalcNode& e, int32_t head)
    {
        CalcObjectEntry& r = e.header.objectEntries[e.header.numObjectEntries++];
        r = CalcObjectEntry {};
        r.headId = head;
        return r;
    }
    void build()
    {
        auto node = std::make_unique<PlaybackNode>(manager);
        PlaybackNode* playback = node.get();
        for (int32_t id : windowIds)
            node->windows.ids[node->windows.count++] = id;
        manager->addResultNode(std::move(node));
        table = SyncTable::build(*playback, [](int) { return true; });
        scene = new SceneKit;
        scene->ref();
        playbackScene.build(*scene, *table, *events, nullptr);
    }
    ~SceneCase()
    {
        playbackScene.release();
        if (scene)
            scene->unref();
    }
    bool inScene(SoNode* node)
    {
        for (int i = 0; i < scene->numChildren(); ++i)
            if (scene->child(i) == node)
                return true;
        return false;
    }

    MessageRecorder messages;
    std::vector<int32_t> windowIds;
    std::unique_ptr<SyncTable> table;
    SceneKit* scene = nullptr;
    PlaybackScene playbackScene;
};

}  // namespace

// Two events sharing a car: one kit of two models handing over at the second use's start.
TEST(PlaybackScene, ACarSharedByTwoEventsIsOneKitOfTwoModels)
{
    ShippedLanguage language;
    SceneCase c;
    const int32_t car = c.vehicle(1, "Car");
    const int32_t van = c.vehicle(2, "Van");
    CalcNode& one = c.playedEvent(0, 0, 5, {car, van});
    CalcNode& two = c.playedEvent(3, 0, 5, {car});
    c.build();
    ASSERT_EQ(c.playbackScene.vaks().size(), 2u);
    const PlaybackVak& shared = c.playbackScene.vaks()[0];
    EXPECT_EQ(shared.kit->modelCount(), 2);
    EXPECT_EQ(shared.boundaries, std::vector<float> {3.0f});
    EXPECT_EQ(shared.drivers.size(), 2u);
    EXPECT_EQ(shared.drivers[1].eventId, two.id());
    EXPECT_EQ(shared.name, "Car");
    EXPECT_EQ(c.playbackScene.vaks()[1].kit->modelCount(), 1);
    EXPECT_TRUE(c.inScene(shared.kit));
    EXPECT_EQ(c.playbackScene.findVakIndex(one.id(), van), 1);
    EXPECT_EQ(c.playbackScene.findVakIndex(two.id(), car), -1);
    EXPECT_TRUE(c.messages.shown().empty());
}

// A trailer hangs under its tractor and is not in the scene itself; an occupant rides under its
// car and a pedestrian stands in the scene.
TEST(PlaybackScene, TowedUnitsOccupantsAndPedestrians)
{
    ShippedLanguage language;
    SceneCase c;
    const int32_t tractor = c.vehicle(1, "Tractor");
    const int32_t trailer = c.vehicle(2, "Trailer");
    const int32_t driver = c.human(1, "Driver");
    const int32_t walker = c.human(2, "Walker");
    CalcNode& e = c.playedEvent(0, 0, 5, {tractor, trailer}, {driver, walker});
    SceneCase::row(e, tractor).memberIds[0] = trailer;
    SceneCase::row(e, driver).entryWord = tractor;
    SceneCase::row(e, walker);
    c.build();
    ASSERT_EQ(c.playbackScene.vaks().size(), 2u);
    // A car carrying people in events of one common span is placed after the other objects.
    const int frontIndex = c.playbackScene.findVakIndex(e.id(), tractor);
    ASSERT_GE(frontIndex, 0);
    ASSERT_GE(c.playbackScene.findVakIndex(e.id(), trailer), 0);
    const PlaybackVak& front = c.playbackScene.vaks()[size_t(frontIndex)];
    const PlaybackVak& back = c.playbackScene.vaks()[size_t(c.playbackScene.findVakIndex(e.id(), trailer))];
    EXPECT_FALSE(front.child);
    EXPECT_TRUE(back.child);
    EXPECT_TRUE(c.inScene(front.kit));
    EXPECT_FALSE(c.inScene(back.kit));
    const auto& humans = c.playbackScene.humanKits();
    ASSERT_EQ(humans.size(), 2u);
    EXPECT_EQ(humans[0].second, frontIndex);
    EXPECT_FALSE(c.inScene(humans[0].first));
    EXPECT_EQ(humans[1].second, -1);
    EXPECT_TRUE(c.inScene(humans[1].first));
}

// Two units whose links loop: neither becomes the other's child twice over, and the build ends.
TEST(PlaybackScene, LoopingTowLinksMakeNoCycle)
{
    ShippedLanguage language;
    SceneCase c;
    const int32_t a = c.vehicle(1, "Alpha");
    const int32_t b = c.vehicle(2, "Bravo");
    CalcNode& e = c.playedEvent(0, 0, 5, {a, b});
    CalcObjectEntry& r = SceneCase::row(e, a);
    r.memberIds[0] = b;
    r.memberIds[1] = a;
    c.build();
    ASSERT_EQ(c.playbackScene.vaks().size(), 2u);
    EXPECT_NE(c.playbackScene.vaks()[0].child, c.playbackScene.vaks()[1].child);
}

// A switch named for a light the vehicle no longer has is skipped; the later ones still connect.
TEST(PlaybackScene, ALostLightLeavesTheOtherLightsWorking)
{
    ShippedLanguage language;
    SceneCase c;
    const int32_t car = c.vehicle(1, "Car");
    CalcNode& e = c.playedEvent(0, 0, 5, {car});
    VeLight head;
    std::snprintf(head.name, sizeof head.name, "Head");
    head.inUse = 1;
    head.lightType = 1;
    ASSERT_TRUE(e.vehicleData.findVehicle(car)->takeCaseVehicle("test"));
    e.vehicleData.findVehicle(car)->getVehicleNode().lights.entries.push_back(head);
    SoSeparator* model = new SoSeparator;
    model->ref();
    SoSwitch* gone = new SoSwitch;
    gone->setName("QEL_LIGHTID_Gone");
    SoSwitch* kept = new SoSwitch;
    kept->setName("QEL_LIGHTID_Head");
    model->addChild(gone);
    model->addChild(kept);
    EXPECT_EQ(PlaybackScene::attachLightEngines(model, *c.events, e.id(), car), 1);
    EXPECT_FALSE(gone->whichChild.isConnected());
    EXPECT_TRUE(kept->whichChild.isConnected());
    model->unref();
}

// The node builds its scene from its sync table; a camera whose eye target index is past the
// targets is told so and both its indexes go back to 0.
TEST(PlaybackScene, CameraWhoseTargetIsGone)
{
    ShippedLanguage language;
    SceneCase c;
    const int32_t car = c.vehicle(1, "Car");
    c.playedEvent(0, 0, 5, {car});
    auto owned = std::make_unique<PlaybackNode>(c.manager);
    PlaybackNode& node = *owned;
    node.windows.ids[node.windows.count++] = c.windowIds[0];
    c.manager->addResultNode(std::move(owned));
    PlaybackNode::setSyncTableBuilder([](PlaybackNode& n) { return SyncTable::build(n, [](int) { return true; }); });
    node.rebuildSyncTable();
    PlaybackNode::setSyncTableBuilder(nullptr);
    ASSERT_NE(node.syncTable(), nullptr);

    node.makeScene();
    ASSERT_NE(node.playbackScene(), nullptr);
    CameraTargetList targets = node.getCameraTargets();
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].name, "Car");
    clearNameAndPaths(targets);
    EXPECT_TRUE(c.messages.shown().empty());

    CameraEntry& camera = node.getCameraSetup()->currentCamera();
    camera.selectedView = 1;
    camera.viewValue = 1;
    node.makeScene();
    ASSERT_EQ(c.messages.shown().size(), 1u);
    EXPECT_EQ(c.messages.shown()[0].text, languageText("ErCameraAttachmentGone"));
    EXPECT_EQ(camera.selectedView, 0);
    EXPECT_EQ(camera.viewValue, 0);
}
