// The event's scene: kits per used position, ghosts, seated humans, tyre marks and tracks, the
// path tube, the camera following a vehicle through a rebuild, and the event animator.
#include "calc/EventAnimator.h"
#include "calc/EventSceneHost.h"
#include "calc/PathTube.h"
#include "calc/tests/CalcTestSupport.h"
#include "foundation/Configuration.h"
#include "kits/display/CameraKit.h"
#include "kits/display/KitParts.h"
#include "kits/display/OverlayKit.h"
#include "kits/runtime/KitHost.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/scene/AllSkidsNode.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSwitch.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Whether the field is driven by the global field of that name.
bool drivenBy(SoField& field, const char* globalName)
{
    SoField* master = nullptr;
    return field.getConnectedField(master) && master == SoDB::getGlobalField(globalName);
}

bool visibilityFollowsShowTargets(SoBaseKit* kit, const char* switchPart)
{
    auto* visibility = static_cast<SoSwitch*>(anyPartOf(kit, switchPart, false));
    return visibility && drivenBy(visibility->whichChild, "showTargets");
}

float materialTransparency(HumanKit* kit)
{
    auto* material = static_cast<SoMaterial*>(kit->getPart("humMaterial", TRUE));
    return material ? material->transparency[0] : -1.0f;
}

// The event of the scene tests: two vehicles of the case, the first used at Initial and Rest, the
// second at Initial; a human seated in the first at Initial and Rest. The method calculates
// Initial only.
struct SceneCase : TestCase {
    SceneCase()
    {
        createGlobalFields();
        VehicleNode* first = addCaseVehicle(kVehicle1, "First");
        VehicleNode* second = addCaseVehicle(kVehicle2, "Second");
        for (VehicleNode* v : {first, second}) {
            v->info.NumAxles = 2;
            v->wheels[1][0].numTires = 2;
            v->wheels[1][1].numTires = 2;
        }
        HumanNode* human = addCaseHuman(kHuman1);
        human->info.location = 0;
        CalcNode& e = *event;
        e.info.numVehicles = 2;
        e.info.vehicleIds[0] = kVehicle1;
        e.info.vehicleIds[1] = kVehicle2;
        e.info.numHumans = 1;
        e.info.humanIds[0] = kHuman1;
        CaVeDataNode& v1 = addVehicle(e, kVehicle1);
        CaVeDataNode& v2 = addVehicle(e, kVehicle2);
        v1.records.positions[0].isUsed = 1;
        v1.records.positions[0].xPos = 100;
        v1.records.positions[0].yaw = 0.5f;
        v1.records.positions[7].isUsed = 1;
        v1.records.positions[7].xPos = 900;
        v2.records.positions[0].isUsed = 1;
        v2.records.positions[0].yPos = 400;
        CaHuDataNode& h = addHuman(e, kHuman1);
        h.positions.at(0, 0).isUsed = 1;
        h.positions.at(7, 0).isUsed = 1;
        // The human sits in the first vehicle.
        e.header.numObjectEntries = 1;
        e.header.objectEntries[0].headId = kHuman1;
        e.header.objectEntries[0].entryWord = kVehicle1;
        e.header.words[CALC_HEADER::firstPositionWord / 4] = 1;
        e.InitVehicleNodeCopies();
    }
    ShippedLanguage language;
};

// The sanity of a camera kit the host offers to the scene.
class CameraHost : public EventSceneHost {
public:
    CameraKit* viewCameraKit() const override { return camera; }
    bool hasActiveView() const override { return true; }
    CameraKit* camera = nullptr;
};

}  // namespace

TEST(EventScene, OneKitPerUsedPositionAndGhostsFollowShowTargets)
{
    SceneCase c;
    CalcNode& e = *c.event;
    e.buildSceneGraph();
    EXPECT_EQ(e.sceneBuilt, 1);
    for (int p = 0; p < 8; ++p) {
        SCOPED_TRACE(p);
        const bool firstUsed = p == 0 || p == 7;
        EXPECT_EQ(e.getVehicleKit(kVehicle1, p) != nullptr, firstUsed);
        EXPECT_EQ(e.getVehicleKit(kVehicle2, p) != nullptr, p == 0);
        EXPECT_EQ(e.getHumanKit(kHuman1, p) != nullptr, firstUsed);
    }
    SceneKit* scene = e.existingSceneKit();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->hasChild(e.getVehicleKit(kVehicle1, 0)));
    EXPECT_TRUE(scene->hasChild(e.getVehicleKit(kVehicle1, 7)));
    EXPECT_TRUE(scene->hasChild(e.getVehicleKit(kVehicle2, 0)));

    // Rest is not calculated: its kits are ghosts.
    EXPECT_FALSE(visibilityFollowsShowTargets(e.getVehicleKit(kVehicle1, 0), "vehVisibilitySwitch"));
    EXPECT_TRUE(visibilityFollowsShowTargets(e.getVehicleKit(kVehicle1, 7), "vehVisibilitySwitch"));
    // Calculated positions show the vehicle opaque, the ghost half transparent.
    EXPECT_FLOAT_EQ(e.getVehicleKit(kVehicle1, 0)->getTransparency(), 0.0f);
    EXPECT_FLOAT_EQ(e.getVehicleKit(kVehicle2, 0)->getTransparency(), 0.0f);
    EXPECT_FLOAT_EQ(e.getVehicleKit(kVehicle1, 7)->getTransparency(), 0.5f);
    EXPECT_FLOAT_EQ(materialTransparency(e.getHumanKit(kHuman1, 0)), 0.0f);
    EXPECT_FLOAT_EQ(materialTransparency(e.getHumanKit(kHuman1, 7)), 0.2f);
    EXPECT_TRUE(visibilityFollowsShowTargets(e.getHumanKit(kHuman1, 7), "humVisibilitySwitch"));

    // The seated human rides in the vehicle's kit of the same position, not in the scene kit.
    for (int p : {0, 7}) {
        HumanKit* human = e.getHumanKit(kHuman1, p);
        EXPECT_FALSE(scene->hasChild(human)) << p;
        SoSearchAction search;
        SoBaseKit::setSearchingChildren(TRUE);
        search.setNode(human);
        search.apply(e.getVehicleKit(kVehicle1, p));
        SoBaseKit::setSearchingChildren(FALSE);
        EXPECT_NE(search.getPath(), nullptr) << p;
    }
    EXPECT_EQ(e.kitAttached, 1);

    // Each kit stands where its position puts it (one key at time 0).
    TransformIntervalEngine* placement = e.getVehicleKit(kVehicle1, 7)->hierarchy()->engine();
    ASSERT_NE(placement, nullptr);
    ASSERT_EQ(placement->keyTimes.size(), 1u);
    EXPECT_FLOAT_EQ(placement->translationValues[0][0], 900.0f);

    // A rebuild of an event without results makes fresh kits; a calculated one keeps them.
    VehicleKit* before = e.getVehicleKit(kVehicle2, 0);
    e.buildSceneGraph();
    EXPECT_NE(e.getVehicleKit(kVehicle2, 0), before);
    e.calculated = 1;
    before = e.getVehicleKit(kVehicle2, 0);
    e.buildSceneGraph();
    EXPECT_EQ(e.getVehicleKit(kVehicle2, 0), before);
}

TEST(EventScene, TyreMarksComeFromTheStepsOfEveryTyre)
{
    SceneCase c;
    CalcNode& e = *c.event;
    CaVeDataNode& v1 = *e.vehicleData.findVehicle(kVehicle1);
    // Vehicle 1 records where its tyres touch; vehicle 2 has no steps at all.
    for (int t = 0; t < ve_out::kTires; ++t)
        v1.outputSetup.tires[t] = 1;
    for (int k = 0; k < 3; ++k) {
        auto step = vehicleStep(0.1f * float(k), 0.0f);
        for (int a = 0; a < 2; ++a)
            for (int s = 0; s < 2; ++s)
                for (int tire = 0; tire < 2; ++tire) {
                    float* v = step->tires + ((a * 2 + s) * 2 + tire) * ve_out::kTireValues;
                    v[3] = 10.0f * float(k) + float(a);
                    v[4] = float(s);
                    v[5] = 1.0f;
                    v[17] = 1.0f;
                }
        v1.outputTrack.append(std::move(step));
    }
    Configuration configuration;
    configuration.userPrefs.skidMarkDelta = 0.25f;
    Configuration* previous = theConfiguration();
    setTheConfiguration(&configuration);
    e.buildSceneGraph();
    setTheConfiguration(previous);

    // Two axles: the front single on both sides, the rear dual on both sides: six tracks.
    ASSERT_NE(e.skidmarkNode(), nullptr);
    ASSERT_NE(e.tireTrackNode(), nullptr);
    EXPECT_EQ(e.skidmarkNode()->trackCount(), 6);
    EXPECT_EQ(e.tireTrackNode()->trackCount(), 6);
    EXPECT_EQ(e.skidmarkNode()->lineMode, 0);
    EXPECT_NE(e.tireTrackNode()->lineMode, 0);
    for (int i = 0; i < e.skidmarkNode()->trackCount(); ++i) {
        const AllSkidsNode::Track& track = e.skidmarkNode()->track(i);
        EXPECT_EQ(track.vehicleId, kVehicle1);
        ASSERT_EQ(track.samples.size(), 3u);
        EXPECT_FLOAT_EQ(track.samples[2].point[2], 1.0f - 0.25f) << "lowered by the skid-mark height";
        EXPECT_FLOAT_EQ(track.samples[1].point[0], 10.0f + float(track.axle));
    }
    EXPECT_EQ(e.skidmarkNode()->getName(), SbName("AllSkidmarks"));
    EXPECT_EQ(e.tireTrackNode()->getName(), SbName("AllTracks"));
    EXPECT_TRUE(drivenBy(e.skidmarkNode()->time, "time"));

    // A second build starts the marks again rather than adding to them.
    e.buildSkidmarks();
    EXPECT_EQ(e.skidmarkNode()->track(0).samples.size(), 3u);
}

TEST(EventScene, PathTubeCountsAndHelpers)
{
    for (size_t n : {2u, 3u, 6u}) {
        SCOPED_TRACE(n);
        std::vector<PathVec> points;
        for (size_t i = 0; i < n; ++i)
            points.push_back({100.0f * float(i), 30.0f * float(i * i), 0.0f});
        const PathTube tube = buildPathTube(points);
        EXPECT_EQ(tube.coordinates.size(), 14 * (n - 1));
        EXPECT_EQ(tube.indices.size(), 56 * (n - 1));
        for (size_t i = 3; i < tube.indices.size(); i += 4)
            EXPECT_EQ(tube.indices[i], -1);
        // Every ring point lies 2 from its centre.
        const PathVec& a0 = tube.coordinates[0];
        EXPECT_NEAR(std::hypot(a0[0] - points[0][0], a0[1] - points[0][1], a0[2] - points[0][2]), 2.0f, 1e-5f);
    }
    // The first segment's faces, as drawn: (a1, a0, b0, -1), (b0, b1, a1, -1) ... (a0, a6, b6), (b6, b0, a0).
    const PathTube one = buildPathTube({{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(std::vector<int32_t>(one.indices.begin(), one.indices.begin() + 8),
              (std::vector<int32_t> {1, 0, 7, -1, 7, 8, 1, -1}));
    EXPECT_EQ(std::vector<int32_t>(one.indices.end() - 8, one.indices.end()),
              (std::vector<int32_t> {0, 6, 13, -1, 13, 7, 0, -1}));
    // Side (d.y, -d.x): a segment along +x has its side along -y, its ring turning up in z.
    EXPECT_NEAR(one.coordinates[0][1], -2.0f, 1e-6f);
    EXPECT_NEAR(one.coordinates[0][2], 0.0f, 1e-6f);

    // Points that coincide in x and y: that segment has no side and is left out, nothing is NaN.
    const PathTube repeated = buildPathTube({{0, 0, 0}, {0, 0, 5}, {10, 0, 0}});
    EXPECT_EQ(repeated.coordinates.size(), 14u);
    for (const PathVec& p : repeated.coordinates)
        for (float v : p)
            EXPECT_TRUE(std::isfinite(v));

    PathVec normal;
    EXPECT_FALSE(planarUnitNormal({0, 0, 3}, normal));
    EXPECT_TRUE(planarUnitNormal({3, 4, 0}, normal));
    EXPECT_FLOAT_EQ(normal[0], 0.8f);
    EXPECT_FLOAT_EQ(normal[1], -0.6f);
    const PathVec meet = intersectLines({0, 0, 0}, {1, 0, 0}, {5, -5, 0}, {0, 1, 0});
    EXPECT_FLOAT_EQ(meet[0], 5.0f);
    EXPECT_FLOAT_EQ(intersectLines({0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {1, 0, 0})[0], 10000.0f) << "parallel";
    EXPECT_NEAR(wrapAngle(-0.5f), 6.2831853f - 0.5f, 1e-5f);
    EXPECT_NEAR(wrapAngle(7.0f), 7.0f - 6.2831853f, 1e-5f);
}

// The camera follows the vehicles it followed before a rebuild, at the marker the configuration
// names (sprung mass with the total-mass flag 0).
TEST(EventScene, CameraFollowsItsVehicleThroughARebuild)
{
    for (int totalMass : {0, 1}) {
        SCOPED_TRACE(totalMass);
        SceneCase c;
        CalcNode& e = *c.event;
        Configuration configuration;
        configuration.totalMassDimensions = totalMass;
        Configuration* previous = theConfiguration();
        setTheConfiguration(&configuration);
        auto* camera = new CameraKit;
        camera->ref();
        CameraHost host;
        host.camera = camera;
        setEventSceneHost(&host);
        struct Restore {
            Configuration* configuration;
            CameraKit* camera;
            ~Restore()
            {
                setEventSceneHost(nullptr);
                setTheConfiguration(configuration);
                camera->unref();
            }
        } restore {previous, camera};
        e.calculated = 1;
        e.buildSceneGraph();

        std::vector<CameraTarget> targets;
        ASSERT_TRUE(e.getObjectBasedCameraInfo(targets));
        ASSERT_EQ(targets.size(), 3u) << "the environment has none: two vehicles and the human";
        EXPECT_EQ(targets[0].name, "First");
        const char* marker = totalMass ? "vhkTotalMassCGMarker" : "vhkSprungMassCGMarker";
        SoNode* expected = anyPartOf(e.getVehicleKit(kVehicle1, 0)->hierarchy(), marker, false);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(targets[0].path->getNode(fullPathLength(targets[0].path) - 1), expected);
        camera->setEyePath(targets[0].path);
        camera->setTargetPath(targets[1].path);

        e.buildSceneGraph();
        EXPECT_EQ(camera->eyeTail(), expected);
        EXPECT_EQ(camera->targetTail(), anyPartOf(e.getVehicleKit(kVehicle2, 0)->hierarchy(), marker, false));

    }
}

TEST(EventScene, VehiclesOutOfStepWithTheInfoAreLeftInTheirOrder)
{
    SceneCase c;
    CalcNode& e = *c.event;
    std::vector<CaVeDataNode*> nodes {e.vehicleData.findVehicle(kVehicle2), e.vehicleData.findVehicle(kVehicle1)};
    EXPECT_TRUE(e.sortVehiclesByInfo(nodes));
    EXPECT_EQ(nodes[0]->id(), kVehicle1);
    MessageRecorder messages;
    std::vector<CaVeDataNode*> one {e.vehicleData.findVehicle(kVehicle2)};
    EXPECT_FALSE(e.sortVehiclesByInfo(one));
    EXPECT_EQ(one[0]->id(), kVehicle2);
    ASSERT_EQ(int(messages.shown().size()), 1);
    EXPECT_EQ(messages.lastText(), languageText("ErOTdoNotExist"));
}

TEST(EventScene, PlaybackTimesReachKitsAndMarks)
{
    SceneCase c;
    CalcNode& e = *c.event;
    e.buildSceneGraph();
    e.setPlaybackTimes(1.5f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(e.skidmarkNode()->timeOffset(), 1.5f);
    e.setPlaybackTimes(0.0f, 0.0f, -1.0f);
    EXPECT_FLOAT_EQ(e.skidmarkNode()->timeOffset(), 0.0f);
}

namespace {

class CountingArea : public AnimatorRenderArea {
public:
    SoGLRenderAction* glRenderAction() override { return nullptr; }
    void render() override
    {
        ++renders;
        auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
        seenTime = time ? time->getValue() : -99.0f;
    }
    int renders = 0;
    float seenTime = -1.0f;
};

}  // namespace

TEST(EventAnimator, SetsTheTimeAndRendersOnce)
{
    SceneCase c;
    auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
    ASSERT_NE(time, nullptr);
    const int32_t ids[] = {c.event->id()};
    MessageRecorder messages;
    EventAnimator animator(1, 1, ids, c.events);
    EXPECT_EQ(int(messages.shown().size()), 0);
    CountingArea area;
    animator.setTime(2.5f, &area);
    EXPECT_EQ(area.renders, 1);
    EXPECT_FLOAT_EQ(area.seenTime, 2.5f) << "the time is set before the picture";
    EXPECT_FLOAT_EQ(time->getValue(), 2.5f);

    // No events: the message, no field changed, nothing rendered.
    EventAnimator empty(1, 0, nullptr, c.events);
    CountingArea none;
    empty.setTime(7.0f, &none);
    EXPECT_EQ(none.renders, 0);
    EXPECT_FLOAT_EQ(time->getValue(), 2.5f);
    ASSERT_EQ(int(messages.shown().size()), 1);
    EXPECT_EQ(messages.lastText(), "Animation with no events");

    // A vehicle's id in place of an event: said with its place and the id in hexadecimal, kept.
    const int32_t wrong[] = {kVehicle1};
    EventAnimator bad(1, 1, wrong, c.events);
    ASSERT_EQ(int(messages.shown().size()), 2);
    EXPECT_EQ(messages.lastText(), "Bad event id[0]=0x5645001");
    bad.setTime(1.0f, &area);
    EXPECT_EQ(area.renders, 2);
}
