// The Video Creator's scene: one animation kit per physical vehicle with a model per segment and
// the hand-over times between them, towed units under their tractor, occupants under their car
// and pedestrians free, and the lights of a model that lost one of its lights.
#include "results/PlaybackScene.h"
#include "results/tests/ResultsTestSupport.h"

#include "calc/CaHuDataNode.h"
#include "calc/CaVeDataNode.h"
#include "calc/EventBodyMesh.h"
#include "kits/display/VectorHelperEngine.h"
#include "kits/display/VelocityVectorKit.h"
#include "kits/runtime/BeltEngine.h"
#include "kits/runtime/KitHost.h"
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/AirbagKit.h"
#include "kits/vehicle/BeltKit.h"
#include "kits/vehicle/BeltSystemKit.h"
#include "kits/vehicle/VehicleAnimationKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/HumanNode.h"
#include "model/VehicleNode.h"

#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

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
        caseHumans[0x4855000 + n] = h;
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
    std::map<int32_t, HumanNode*> caseHumans;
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

namespace {

// The body-mesh subsystem as far as a playback sees it: a crushed state becomes one more body in
// the kit's geometry switch, shown from its step on; every call is counted.
struct CountingBodyMesh : EventBodyMesh {
    static int meshTimes;
    static int crushes;
    static int infos;
    int current = 0;
    void generateBodyMeshInfo(VehicleNode&, SoSwitch*, CalcNode&) override { ++infos; }
    void addCrushedMesh(const CaVeOutputTrackNode&, VehicleKit* kit) override
    {
        ++crushes;
        kit->addBodyMesh(new SoSeparator);
        current = kit->getBodyGeometryCount() - 1;
    }
    void addMeshTime(float time, VehicleKit* kit) override
    {
        ++meshTimes;
        kit->appendBodyMeshKey(time, current);
    }
};
int CountingBodyMesh::meshTimes = 0;
int CountingBodyMesh::crushes = 0;
int CountingBodyMesh::infos = 0;

struct BodyMeshInstalled {
    BodyMeshInstalled()
    {
        CountingBodyMesh::meshTimes = CountingBodyMesh::crushes = CountingBodyMesh::infos = 0;
        setEventBodyMeshFactory([] { return std::make_unique<CountingBodyMesh>(); });
    }
    ~BodyMeshInstalled() { setEventBodyMeshFactory(nullptr); }
};

// The seats of an event's humans, as the belts ask the application for their occupants.
struct SeatHost : KitHost {
    std::map<int32_t, std::vector<int32_t>> objects;  // event -> its objects
    std::map<int32_t, int> seats;                     // human -> seat
    SeatHost() { setKitHost(this); }
    ~SeatHost() override { setKitHost(nullptr); }
    int eventObjectCount(int32_t event) const override
    {
        auto it = objects.find(event);
        return it == objects.end() ? -1 : int(it->second.size());
    }
    int32_t eventObjectId(int32_t event, int index) const override { return objects.at(event).at(size_t(index)); }
    int objectType(int32_t id) const override { return seats.count(id) ? 0 : 1; }
    int humanLocation(int32_t id) const override
    {
        auto it = seats.find(id);
        return it == seats.end() ? -1 : it->second;
    }
};

// Output steps at 0, 0.1, ... with the car moving along x; the steps listed carry a crush.
void addSteps(CaVeDataNode& data, int count, std::vector<int> crushedAt = {})
{
    for (int i = 0; i < count; ++i) {
        auto step = std::make_unique<CaVeOutputTrackNode>();
        step->time = 0.1f * float(i);
        step->kinematic[0] = 10.0f * float(i);
        step->airbags[1] = 0.01f * float(i);
        for (int at : crushedAt)
            if (at == i)
                step->damageCount = 1;
        data.outputTrack.append(std::move(step));
    }
}

VehicleKit* ownKit(CalcNode& e, int32_t vehicle)
{
    return e.vehicleData.findVehicle(vehicle)->getVehicleKit(0);
}

}  // namespace

// A car crushed in its first event starts its second segment from a kit of its own showing the
// last crushed body of the first, loaded once with the second event's motion and crush states;
// a car that ends its first segment uncrushed goes on with the second event's own kit.
TEST(PlaybackScene, ASegmentAfterACrushedOneStartsCrushedAndIsLoadedOnce)
{
    ShippedLanguage language;
    for (const bool crushedBefore : {true, false}) {
        SCOPED_TRACE(crushedBefore ? "crushed before" : "whole before");
        BodyMeshInstalled meshes;
        SceneCase c;
        const int32_t car = c.vehicle(1, "Car");
        CalcNode& one = c.playedEvent(0, 0, 5, {car});
        CalcNode& two = c.playedEvent(3, 0, 2, {car});
        for (CalcNode* e : {&one, &two}) {
            CaVeDataNode& data = *e->vehicleData.findVehicle(car);
            ASSERT_TRUE(data.takeCaseVehicle("test"));
            auto* kit = new VehicleKit(&data.getVehicleNode());
            kit->rebuild(1);
            data.setVehicleKit(0, kit);
        }
        // The first event's kit: crushed from 2 s on (its own playback of the crush).
        SoSeparator* crushed = nullptr;
        if (crushedBefore) {
            crushed = new SoSeparator;
            ownKit(one, car)->addBodyMesh(crushed);
            ownKit(one, car)->appendBodyMeshKey(0.0f, 0);
            ownKit(one, car)->appendBodyMeshKey(2.0f, ownKit(one, car)->getBodyGeometryCount() - 1);
        }
        const int steps = 21;
        addSteps(*two.vehicleData.findVehicle(car), steps, {5, 12});
        c.build();

        ASSERT_EQ(c.playbackScene.vaks().size(), 1u);
        const PlaybackVak& vak = c.playbackScene.vaks()[0];
        ASSERT_EQ(vak.kit->modelCount(), 2);
        EXPECT_EQ(vak.boundaries, std::vector<float> {3.0f});
        EXPECT_EQ(c.table->isEntryOwned(two.id(), car), crushedBefore);
        auto* segment = static_cast<VehicleKit*>(c.table->getEntryModel(two.id(), car));
        ASSERT_NE(segment, nullptr);
        if (!crushedBefore) {
            EXPECT_EQ(segment, ownKit(two, car));
            EXPECT_EQ(c.table->getEntryMesh(two.id(), car), nullptr);
            EXPECT_EQ(CountingBodyMesh::meshTimes, 0);
            continue;
        }
        ASSERT_NE(segment, ownKit(two, car));
        ASSERT_TRUE(segment->isOfType(VehicleKit::getClassTypeId()));
        EXPECT_NE(c.table->getEntryMesh(two.id(), car), nullptr);
        // It starts with the body the first segment shows when it hands over.
        EXPECT_EQ(segment->getBodySeparator(segment->isComplexBodyShown()), crushed);
        EXPECT_EQ(CountingBodyMesh::infos, 1);
        // Loaded once: one key per output step, and the two crushes of its own event.
        EXPECT_EQ(CountingBodyMesh::meshTimes, steps);
        EXPECT_EQ(CountingBodyMesh::crushes, 2);
        ASSERT_NE(segment->hierarchy()->engine(), nullptr);
        EXPECT_EQ(segment->hierarchy()->engine()->keyTimes.size(), size_t(steps));
        EXPECT_EQ(segment->hierarchy()->timeOffset(), 3.0f);
        EXPECT_EQ(segment->hierarchy()->timeUpper(), 2.0f);
        // The segment's kit is the second model the car's kit shows.
        EXPECT_EQ(c.playbackScene.vaks()[0].drivers[1].eventId, two.id());
    }
}

// A crushed segment's kit gets the belts and airbags its event switched on: each seat's belts,
// the last seat's included, follow the occupant of that seat riding in this car (not one in
// another car), and each airbag its own car's output steps.
TEST(PlaybackScene, ACrushedSegmentCarriesItsEventsBeltsAndAirbags)
{
    ShippedLanguage language;
    BodyMeshInstalled meshes;
    SeatHost host;
    SceneCase c;
    const int32_t car = c.vehicle(1, "Car");
    const int32_t other = c.vehicle(2, "Bus");
    const int32_t rear = c.human(1, "Rear");
    const int32_t driver = c.human(2, "Driver");
    const int32_t busDriver = c.human(3, "Bus driver");
    CalcNode& one = c.playedEvent(0, 0, 5, {car});
    CalcNode& two = c.playedEvent(3, 0, 2, {car, other}, {rear, driver, busDriver});
    const std::pair<int32_t, int> seated[] = {{rear, 8}, {driver, 0}, {busDriver, 0}};
    for (const auto& [id, seat] : seated) {
        c.caseHumans[id]->info.location = seat;
        host.seats[id] = seat;
    }
    host.objects[two.id()] = {car, other, rear, driver, busDriver};
    SceneCase::row(two, car);
    SceneCase::row(two, other);
    SceneCase::row(two, rear).entryWord = car;
    SceneCase::row(two, driver).entryWord = car;
    SceneCase::row(two, busDriver).entryWord = other;
    for (CalcNode* e : {&one, &two}) {
        CaVeDataNode& data = *e->vehicleData.findVehicle(car);
        ASSERT_TRUE(data.takeCaseVehicle("test"));
        for (int seat : {0, 8}) {
            data.getVehicleNode().belts.belts[seat].parts[0].inUse = 1;
            data.records.belts.belts[seat][0].inUse = 1;
        }
        data.getVehicleNode().airbags.airbags[0].inUse = 1;
        data.records.airbags.bags[0].inUse = 1;
        auto* kit = new VehicleKit(&data.getVehicleNode());
        kit->rebuild(1);
        data.setVehicleKit(0, kit);
    }
    auto* crushed = new SoSeparator;
    ownKit(one, car)->addBodyMesh(crushed);
    ownKit(one, car)->appendBodyMeshKey(0.0f, ownKit(one, car)->getBodyGeometryCount() - 1);
    const int steps = 11;
    addSteps(*two.vehicleData.findVehicle(car), steps);
    addSteps(*two.vehicleData.findVehicle(other), 4);
    // Each occupant's own number of steps tells whose routing a seat follows.
    const std::pair<int32_t, int> tracks[] = {{rear, 7}, {driver, 5}, {busDriver, 3}};
    for (const auto& [id, count] : tracks)
        for (int i = 0; i < count; ++i) {
            auto step = std::make_unique<CaHuOutputTrackNode>();
            step->time = 0.1f * float(i);
            two.humanData.findHuman(id)->outputTrack.append(std::move(step));
        }
    c.build();

    ASSERT_TRUE(c.table->isEntryOwned(two.id(), car));
    auto* segment = static_cast<VehicleKit*>(c.table->getEntryModel(two.id(), car));
    ASSERT_NE(segment, nullptr);
    for (const auto& [seat, keys] : {std::pair<int, size_t> {0, 5}, {8, 7}}) {
        SCOPED_TRACE(seat);
        EXPECT_EQ(segment->hasBelt(seat, 0), 1);
        BeltSystemKit* system = segment->beltSystem(seat);
        ASSERT_NE(system, nullptr);
        BeltKit* torso = system->belt(0);
        ASSERT_NE(torso, nullptr);
        ASSERT_NE(torso->engine(), nullptr);
        EXPECT_EQ(torso->engine()->keyTimes.size(), keys);
    }
    EXPECT_EQ(segment->hasBelt(3, 0), 0);
    SoNode* bags = segment->hierarchy()->getPart("vhkAirbags", FALSE);
    ASSERT_NE(bags, nullptr);
    auto* bag = static_cast<AirbagKit*>(static_cast<SoNodeKitListPart*>(bags)->getChild(0));
    ASSERT_NE(bag->positionEngine(), nullptr);
    EXPECT_EQ(bag->positionEngine()->keyTimes.size(), size_t(steps));
}

// A towed unit crushed before its second segment: the new kit hangs as a trailer, its pose keys
// are relative to the unit towing it and it gets no velocity key.
TEST(PlaybackScene, ACrushedTrailerSegmentMovesRelativeToItsTractor)
{
    ShippedLanguage language;
    BodyMeshInstalled meshes;
    SceneCase c;
    const int32_t tractor = c.vehicle(1, "Tractor");
    const int32_t trailer = c.vehicle(2, "Trailer");
    CalcNode& one = c.playedEvent(0, 0, 5, {tractor, trailer});
    CalcNode& two = c.playedEvent(3, 0, 2, {tractor, trailer});
    for (CalcNode* e : {&one, &two}) {
        SceneCase::row(*e, tractor).memberIds[0] = trailer;
        for (int32_t id : {tractor, trailer}) {
            CaVeDataNode& data = *e->vehicleData.findVehicle(id);
            ASSERT_TRUE(data.takeCaseVehicle("test"));
            auto* kit = new VehicleKit(&data.getVehicleNode());
            kit->rebuild(1);
            data.setVehicleKit(0, kit);
        }
    }
    ownKit(one, trailer)->addBodyMesh(new SoSeparator);
    ownKit(one, trailer)->appendBodyMeshKey(0.0f, ownKit(one, trailer)->getBodyGeometryCount() - 1);
    const int steps = 6;
    addSteps(*two.vehicleData.findVehicle(tractor), steps);
    addSteps(*two.vehicleData.findVehicle(trailer), steps);
    // The trailer's own track lies 500 behind the tractor's.
    CaVeDataNode& towed = *two.vehicleData.findVehicle(trailer);
    for (int32_t i = 0; i < towed.outputTrack.count(); ++i)
        towed.outputTrack.stepAt(i)->kinematic[0] -= 500.0f;
    c.build();

    ASSERT_TRUE(c.table->isEntryOwned(two.id(), trailer));
    EXPECT_FALSE(c.table->isEntryOwned(two.id(), tractor));
    auto* segment = static_cast<VehicleKit*>(c.table->getEntryModel(two.id(), trailer));
    ASSERT_NE(segment, nullptr);
    EXPECT_TRUE(segment->isTrailer());
    TransformIntervalEngine* pose = segment->hierarchy()->engine();
    ASSERT_NE(pose, nullptr);
    ASSERT_EQ(pose->keyTimes.size(), size_t(steps));
    for (int32_t i = 0; i < steps; ++i) {
        const CaVeOutputTrackNode& step = *towed.outputTrack.stepAt(i);
        const float angles[3] = {step.kinematic[3], step.kinematic[4], step.kinematic[5]};
        const float position[3] = {step.kinematic[0], step.kinematic[1], step.kinematic[2]};
        float relativeAngles[3], relative[3];
        towed.transformTrailerGlobalToTowingSpace(two, step.time, angles, position, relativeAngles, relative);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(pose->translationValues[size_t(i)][k], relative[k], 1e-3f) << i << " " << k;
    }
    // The tractor moves on, so the relative place differs from the trailer's own track.
    EXPECT_GT(std::fabs(pose->translationValues.back()[0] - towed.outputTrack.stepAt(steps - 1)->kinematic[0]), 1.0f);
    auto* arrow = static_cast<VelocityVectorKit*>(segment->hierarchy()->getPart("vhkVelocityVector", TRUE));
    EXPECT_TRUE(!arrow->engine() || arrow->engine()->keyTimes.empty());
}

