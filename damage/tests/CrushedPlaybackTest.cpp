// Crushed bodies in the events' kits and in the Video Creator: the event's calculation data
// builds the flip-book from its output steps with the installed body meshes, and a playback
// that takes a car from a crushing event into the next one starts that stretch from the
// crushed body and crushes it further with the next event's steps.
#include "damage/tests/BodyMeshTestSupport.h"
#include "damage/tests/GeneratedBody.h"

#include "kits/runtime/BodyMeshEngine.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleAnimationKit.h"
#include "results/PlaybackScene.h"
#include "results/SyncTable.h"

#include <gtest/gtest.h>

using namespace bodymeshtest;

namespace {

struct BodyMeshesInstalled {
    BodyMeshesInstalled() { installVehicleBodyMeshes(); }
    ~BodyMeshesInstalled() { removeVehicleBodyMeshes(); }
};

// Every vertex of the mesh ahead of x = plane pushed back onto it, as the crushing stand-in does.
std::vector<std::vector<float>> frontCrush(const VehicleBodyMesh& mesh, float plane)
{
    std::vector<std::vector<float>> records;
    for (size_t i = 0; i < mesh.uniqueVertices().size(); ++i) {
        const SbVec3f& v = mesh.uniqueVertices()[i];
        if (v[0] > plane)
            records.push_back(record(1, float(i), plane, v[1], v[2]));
    }
    return records;
}

float largestX(const SoCoordinate3* c)
{
    float x = -1e30f;
    for (int i = 0; i < c->point.getNum(); ++i)
        x = std::max(x, c->point[i][0]);
    return x;
}

struct TwoEventCase : MeshCase {
    TwoEventCase()
    {
        events->removeNode(event->id());
        event = nullptr;
    }
    ~TwoEventCase()
    {
        playbackScene.release();
        if (scene)
            scene->unref();
    }
    // An event of the car whose method crushes bodies, with its own position-0 kit.
    CalcNode& crushingEvent(float offset, float end)
    {
        CalcNode& e = *newEvent();
        e.report.setTimes(offset, 0, end);
        e.header.setWord(CALC_HEADER::isSimulation, 1);
        e.header.setWord(CALC_HEADER::usesBodyMesh, 1);
        CaVeDataNode& car = addVehicle(e, kVehicle1);
        car.takeCaseVehicle("crushed playback test");
        auto* kit = new VehicleKit(&car.getVehicleNode());
        kit->rebuild(1);
        kit->setBodyGeometry(true, generatedbody::scene(generatedbody::shapes(16, 12, 2)));
        kit->body()->getGeometrySwitch()->whichChild.disconnect();
        kit->body()->setGeometryChild(0);
        car.setVehicleKit(0, kit);
        windowIds.push_back(manager->addResultNode(std::make_unique<PreviewNode>(manager, 15, e.id())));
        return e;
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

    std::vector<int32_t> windowIds;
    std::unique_ptr<SyncTable> table;
    SceneKit* scene = nullptr;
    PlaybackScene playbackScene;
};

}  // namespace

TEST(CrushedPlayback, TheNextEventsStretchStartsFromTheCrushedBody)
{
    ShippedLanguage language;
    BodyMeshesInstalled meshes;
    TwoEventCase c;
    CalcNode& one = c.crushingEvent(0, 2);
    CalcNode& two = c.crushingEvent(2, 1);

    // The first event: its body mesh made as before a run, then its steps as they arrive:
    // nothing at 0, the front crushed 5 deep from 0.5 s on.
    CaVeDataNode& first = *one.vehicleData.findVehicle(kVehicle1);
    first.createBodyMesh();
    first.generateBodyMesh(&one);
    auto* firstMesh = dynamic_cast<VehicleBodyMesh*>(first.bodyMesh());
    ASSERT_NE(firstMesh, nullptr);
    ASSERT_GT(firstMesh->getUniqueVertexCount(), 0);
    EXPECT_EQ(first.getVehicleNode().geometry.NumVerts, firstMesh->getUniqueVertexCount());
    const float front = largestX(firstMesh->intactCoordinates(1));
    ASSERT_NEAR(front, 95.0f, 0.1f);
    const float origin = firstMesh->getOrigin().x;
    for (float t : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}) {
        auto step = std::make_unique<CaVeOutputTrackNode>(crushStep(t, t > 0 ? frontCrush(*firstMesh, front - origin - 5) :
                                                                                   std::vector<std::vector<float>>{}));
        first.outputTrack.append(std::move(step));
    }
    first.rebuildAnimation(one.id());
    VehicleKit* firstKit = first.getVehicleKit(0);
    ASSERT_EQ(firstKit->getBodyGeometryCount(), 2 + 4);
    EXPECT_EQ(firstKit->body()->engine()->childIndices, (std::vector<int32_t>{0, 2, 3, 4, 5}));
    SoNode* crushedAtEnd = firstKit->getBodyMeshAt(2.0f);
    ASSERT_EQ(crushedAtEnd, firstKit->body()->getGeometrySwitch()->getChild(5));
    EXPECT_EQ(firstKit->getBodyMeshAt(0.2f), firstKit->body()->getGeometrySwitch()->getChild(0)) << "intact before";

    // The second event's steps crush the body 5 deeper from 0.5 s on. The playback's mesh of
    // the crushed body numbers its vertices as the first one did (no two of them met on the
    // plane), so the records are numbered on the first mesh.
    CaVeDataNode& second = *two.vehicleData.findVehicle(kVehicle1);
    const auto deeper = frontCrush(*firstMesh, front - origin - 10);
    for (float t : {0.0f, 0.5f, 1.0f})
        second.outputTrack.append(
            std::make_unique<CaVeOutputTrackNode>(crushStep(t, t == 0.5f ? deeper : std::vector<std::vector<float>>{})));
    c.build();

    ASSERT_TRUE(c.table->isEntryOwned(two.id(), kVehicle1));
    auto* segment = static_cast<VehicleKit*>(c.table->getEntryModel(two.id(), kVehicle1));
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->getBodySeparator(segment->isComplexBodyShown()), crushedAtEnd)
        << "the stretch starts with the body the first event shows at its end";
    auto* segmentMesh = dynamic_cast<VehicleBodyMesh*>(c.table->getEntryMesh(two.id(), kVehicle1));
    ASSERT_NE(segmentMesh, nullptr);
    float segmentFront = -1e30f;
    for (int s = 0; s < segmentMesh->getShapeCount(); ++s)
        if (segmentMesh->intactCoordinates(s)->point.getNum() > 0)
            segmentFront = std::max(segmentFront, largestX(segmentMesh->intactCoordinates(s)));
    EXPECT_NEAR(segmentFront, front - 5, 1e-3f) << "its mesh is the crushed body";
    EXPECT_EQ(segmentMesh->getTriangleCount(), firstMesh->getTriangleCount());
    ASSERT_EQ(segmentMesh->getUniqueVertexCount(), firstMesh->getUniqueVertexCount());
    // The second event's crush on top of it, shown from its step on.
    ASSERT_EQ(segment->getBodyGeometryCount(), 3);
    auto* crushedFurther = static_cast<SoSeparator*>(segment->body()->getGeometrySwitch()->getChild(2));
    float furthest = -1e30f;
    for (int s = 1; s < crushedFurther->getNumChildren(); ++s) {
        auto* shape = static_cast<SoSeparator*>(crushedFurther->getChild(s));
        for (int k = 0; k < shape->getNumChildren(); ++k)
            if (shape->getChild(k)->isOfType(SoCoordinate3::getClassTypeId()))
                furthest = std::max(furthest, largestX(static_cast<SoCoordinate3*>(shape->getChild(k))));
    }
    EXPECT_NEAR(furthest, front - 10, 1e-3f);
    const int32_t base = segmentMesh->isComplexBodyShown() ? 1 : 0;
    EXPECT_EQ(segment->body()->engine()->childIndices, (std::vector<int32_t>{base, 2, 2}));
    EXPECT_TRUE(c.messages.shown().empty()) << c.messages.lastText();
}
