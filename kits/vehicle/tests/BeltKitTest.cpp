// Seat belts against a real human figure: the occupant ends follow the figure's pose while an
// event is edited, and the keys of the human output steps during playback.
#include "VehicleKitTestSupport.h"

#include "calc/records/VehicleCalcRecords.h"
#include "kits/display/KitParts.h"
#include "kits/scene/HumanHierarchyKit.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/HumanKitSource.h"
#include "kits/vehicle/BeltKit.h"
#include "kits/vehicle/BeltSystemKit.h"
#include "kits/vehicle/KeyedEngines.h"
#include "model/records/VeContact.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cstring>

namespace {
using namespace vehicletest;

// A human whose joint translations are all different, so that every level moves the ends.
class FakeHuman : public HumanKitSource {
public:
    // Slot i gets the translation (0.5i, 1 + 0.25i, 3 - 0.5i), for example (1, 1.5, 2) for slot 2.
    // The fake holds one reference to each node, so they outlive any figure built on them until
    // the destructor lets go.
    FakeHuman()
    {
        for (int i = 0; i < 28; ++i) {
            translations[i] = new SoTranslation;
            translations[i]->ref();
            translations[i]->translation.setValue(0.5f * i, 1.0f + 0.25f * i, 3.0f - 0.5f * i);
        }
    }
    ~FakeHuman() override
    {
        for (SoTranslation* t : translations)
            t->unref();
    }
    // An index outside the 15 segments gives null instead of reading past the array.
    const HuSegment* humanSegment(int s) const override { return s >= 0 && s < 15 ? &segments[s] : nullptr; }
    SoTranslation* humanJointTranslation(int slot) const override { return slot >= 0 && slot < 28 ? translations[slot] : nullptr; }

    HuSegment segments[15];
    SoTranslation* translations[28];
};

constexpr int32_t kHuman = 0x1000001;
constexpr int32_t kOther = 0x1000002;
constexpr int32_t kVehicle = 0x2000001;

// Member order matters. The figure is built from the fake human and the installed host points at
// the host, so each must come after what it uses; destruction then runs the other way and releases
// the users first.
struct Scene {
    FakeHuman human;
    Ref<HumanKit> kit{new HumanKit(&human)};
    FakeHost host;
    ScopedHost installed{&host};
    BeltSegment occupant[2]{};
    VeBelt seat;

    explicit Scene(int location = 1)
    {
        // The event holds one vehicle (kind 1) and one human (kind 0). The human sits at the given
        // seat location, and its figure is found through the kits map.
        host.objects = {kVehicle, kHuman};
        host.kinds = {{kVehicle, 1}, {kHuman, 0}};
        host.seats = {{kHuman, location}};
        host.kits = {{kHuman, kit.get()}};
        pose(SbVec3f(100, 20, -10), 0.1f, -0.2f, 0.3f, {{0.05f, 0.1f, -0.1f}, {0.2f, -0.05f, 0.15f}, {-0.1f, 0.2f, 0.0f}});
        for (int b = 0; b < 2; ++b) {
            // Both belts are attached to segment 2. The index b shifts some coordinates so that a
            // mix-up of the two belts shows: the right point is (1, 2, 3) for belt 0 and (2, 2, 3)
            // for belt 1, and the second anchor moves from x = 90 to x = 89.
            occupant[b].inUse = 1;
            occupant[b].attachedTo = 2;
            const float right[3] = {1.0f + b, 2, 3}, left[3] = {-4, 5.0f - b, 6};
            std::memcpy(occupant[b].rightPoint, right, sizeof right);
            std::memcpy(occupant[b].leftPoint, left, sizeof left);
            seat.parts[b].inUse = 1;
            const float a1[3] = {110, 35, -20}, a2[3] = {90.0f - b, -30, 5};
            std::memcpy(seat.parts[b].anchors[0].point, a1, sizeof a1);
            std::memcpy(seat.parts[b].anchors[1].point, a2, sizeof a2);
        }
    }

    // Root placement and the rotations of segments 1 to 3 (roll, pitch, yaw).
    void pose(const SbVec3f& root, float roll, float pitch, float yaw, std::vector<SbVec3f> joints)
    {
        kit->setTranslation(root[0], root[1], root[2]);
        kit->setRotation(roll, pitch, yaw);
        // Entry j turns segment j + 1, because segment 0 is turned by the root rotation. Segments
        // beyond the end of the list keep the angles they had.
        for (size_t j = 0; j < joints.size(); ++j)
            kit->setSegmentRotation(int(j) + 1, joints[j][0], joints[j][1], joints[j][2]);
    }

    // A point of segment n's frame in the figure's frame, through the figure's own scene.
    SbVec3f figurePoint(int n, const SbVec3f& p)
    {
        SoNode* segment = anyPartOf(kit->getHierarchyKitById(n), "hhHumanSegment");
        // A search does not enter node kits unless this flag is set. It is one setting for all
        // kits, so the old value is put back as soon as the search is done.
        const SbBool searching = SoBaseKit::isSearchingChildren();
        SoBaseKit::setSearchingChildren(TRUE);
        SoSearchAction search;
        search.setNode(segment);
        search.apply(kit.get());
        SoBaseKit::setSearchingChildren(searching);
        EXPECT_NE(search.getPath(), nullptr);
        SoGetMatrixAction matrix(SbViewportRegion(100, 100));
        // The matrix gathers the transforms along the path from the figure to the segment. The
        // expected points thus come from the scene graph itself, independently of the way the belt
        // computes its ends.
        matrix.apply(search.getPath());
        SbVec3f out;
        matrix.getMatrix().multVecMatrix(p, out);
        return out;
    }
};

std::vector<SbVec3f> strip(BeltKit* belt, const char* part)
{
    auto* coords = anyPartOf<SoCoordinate3>(belt, part);
    // Copies the points, so the result stays as it was when the coordinates change later.
    return std::vector<SbVec3f>(coords->point.getValues(0), coords->point.getValues(0) + coords->point.getNum());
}

void expectNear(const SbVec3f& a, const SbVec3f& b)
{
    EXPECT_NEAR(a[0], b[0], 1e-3f);
    EXPECT_NEAR(a[1], b[1], 1e-3f);
    EXPECT_NEAR(a[2], b[2], 1e-3f);
}

// The offset between the two edges of a belt strip: the second edge is the first one moved along z
// by the belt width.
const SbVec3f kW(0, 0, BeltKit::kWidth);

// Binds a belt, lets the sensors lay its occupant ends, and compares them with points carried
// through the figure's own scene, before and after a change of pose. Segments 2, 0 and 4 cover a
// middle, the root and a deeper attachment.
TEST(BeltKit, OccupantEndsFollowThePose)
{
    Scene scene;
    for (int attach : {2, 0, 4}) {
        SCOPED_TRACE(attach);
        scene.occupant[0].attachedTo = attach;
        Ref<BeltKit> belt(new BeltKit(true));
        ASSERT_TRUE(belt->setBelt(1, scene.occupant[0], scene.seat.parts[0], scene.host.eventId));
        EXPECT_EQ(belt->occupantId(), kHuman);
        // Bound: vehicle ends drawn, occupant ends at the origin until the first sensor pass.
        const SbVec3f a1(110, 35, -20), a2(90, -30, 5);
        // The four points run around the strip. The right strip starts with the two occupant
        // points and ends at the first anchor; the left one starts at the second anchor and ends
        // with the occupant points, the offset one first.
        EXPECT_EQ(strip(belt.get(), "bkRightCoords"), (std::vector<SbVec3f>{SbVec3f(0, 0, 0), SbVec3f(0, 0, 0), a1 + kW, a1}));
        EXPECT_EQ(strip(belt.get(), "bkLeftCoords"), (std::vector<SbVec3f>{a2, a2 + kW, SbVec3f(0, 0, 0), SbVec3f(0, 0, 0)}));
        EXPECT_EQ(anyPartOf<SoFaceSet>(belt.get(), "bkRightFaceSet")->numVertices[0], 4);

        belt->attachSensors();
        // Attaching does not lay the ends by itself in this test's sequence; the queued sensors do
        // so when they are processed here.
        processSensors();
        const SbVec3f p1(1, 2, 3), p2(-4, 5, 6);
        std::vector<SbVec3f> right = strip(belt.get(), "bkRightCoords");
        std::vector<SbVec3f> left = strip(belt.get(), "bkLeftCoords");
        expectNear(right[0], scene.figurePoint(attach, p1));
        expectNear(right[1], scene.figurePoint(attach, p1 + kW));
        expectNear(left[2], scene.figurePoint(attach, p2 + kW));
        expectNear(left[3], scene.figurePoint(attach, p2));
        // The vehicle ends must keep the exact belt width while the occupant ends move.
        EXPECT_EQ(right[2] - right[3], kW);
        EXPECT_EQ(left[1] - left[0], kW);

        // A joint turned (or the root moved): the ends follow at the next sensor pass.
        scene.pose(SbVec3f(105, 22, -9), 0.0f, 0.1f, -0.3f, {{0.3f, 0.1f, 0.2f}, {0.0f, 0.4f, 0.0f}, {0.1f, 0.1f, 0.1f}});
        processSensors();
        expectNear(strip(belt.get(), "bkRightCoords")[0], scene.figurePoint(attach, p1));
        expectNear(strip(belt.get(), "bkLeftCoords")[3], scene.figurePoint(attach, p2));
        // Puts the starting pose back, so that the next attach segment begins from the same
        // figure.
        scene.pose(SbVec3f(100, 20, -10), 0.1f, -0.2f, 0.3f, {{0.05f, 0.1f, -0.1f}, {0.2f, -0.05f, 0.15f}, {-0.1f, 0.2f, 0.0f}});

        // Hidden: no longer following.
        belt->setVisible(false);
        EXPECT_FALSE(belt->followsPose());
        EXPECT_EQ(anyPartOf<SoSwitch>(belt.get(), "bkSwitch")->whichChild.getValue(), -1);
        // Runs whatever the last pose change may have queued, now with the belt hidden and
        // detached.
        processSensors();
    }
}

// Feeds three output steps to a belt as keys, then moves a time field and compares the strips with
// ends interpolated by hand. The expected ends come from posing the figure as each step describes.
TEST(BeltKit, KeysFromOutputStepsInterpolateTheEnds)
{
    Scene scene;
    Ref<BeltKit> belt(new BeltKit(false));
    ASSERT_TRUE(belt->setBelt(1, scene.occupant[1], scene.seat.parts[1], scene.host.eventId));
    belt->clearKeys();
    // Clearing a belt without keys makes no engine.
    EXPECT_EQ(belt->engine(), nullptr);

    // Three output steps; at each, the figure posed as the step describes gives the ends.
    struct Step {
        float time;
        SbVec3f root;
        float angles[3];
        SbVec3f joints[2];
        SbVec3f e1, e2;
    } steps[] = {
        {0.0f, SbVec3f(100, 20, -10), {0.1f, -0.2f, 0.3f}, {SbVec3f(0.05f, 0.1f, -0.1f), SbVec3f(0.2f, 0, 0.1f)}, SbVec3f(1, 2, 3), SbVec3f(-4, 5, 6)},
        {0.5f, SbVec3f(110, 22, -10), {0.0f, -0.1f, 0.5f}, {SbVec3f(0.1f, 0.2f, 0.0f), SbVec3f(0.3f, 0, 0.2f)}, SbVec3f(1, 2.5f, 3), SbVec3f(-4, 5, 7)},
        {1.0f, SbVec3f(130, 25, -8), {-0.2f, 0.0f, 0.9f}, {SbVec3f(0.0f, 0.3f, 0.1f), SbVec3f(0.1f, 0.1f, 0.3f)}, SbVec3f(2, 2, 3), SbVec3f(-3, 5, 6)},
    };
    // The belt values hold two entries per seat, torso first and lap second, so seat 1 has its lap
    // belt at entry 3.
    const int seat = 1, entry = 2 * seat + 1;  // the lap belt of seat 1
    std::vector<std::vector<SbVec3f>> expected;
    for (const Step& s : steps) {
        // The kinematic values begin with the root position and its three angles. Joints take 21
        // values each, of which the first three are the angles set here, and belt entries take 12.
        // The remaining values stay zero.
        float kinematic[330] = {}, joints[294] = {}, belts[216] = {};
        kinematic[0] = s.root[0];
        kinematic[1] = s.root[1];
        kinematic[2] = s.root[2];
        std::memcpy(kinematic + 3, s.angles, sizeof s.angles);
        for (int j = 0; j < 2; ++j)
            for (int a = 0; a < 3; ++a)
                joints[21 * j + a] = s.joints[j][a];
        for (int a = 0; a < 3; ++a) {
            // The first end sits at the start of the entry and the second one six values further
            // on: for entry 3, at 36 to 38 and at 42 to 44.
            belts[12 * entry + a] = s.e1[a];
            belts[12 * entry + 6 + a] = s.e2[a];
        }
        belt->appendKey({s.time, kinematic, 330, joints, 294, belts, 216});
        // Poses the figure with the same numbers the key was given, so figurePoint yields the ends
        // the key should hold. Attach segment 2 needs just the root and the first two joints.
        scene.pose(s.root, s.angles[0], s.angles[1], s.angles[2], {s.joints[0], s.joints[1]});
        expected.push_back({scene.figurePoint(2, s.e1), scene.figurePoint(2, s.e1 + kW), scene.figurePoint(2, s.e2),
                            scene.figurePoint(2, s.e2 + kW)});
    }
    // A step without its belt values is dropped.
    belt->appendKey({2.0f, nullptr, 0, nullptr, 0, nullptr, 0});
    ASSERT_NE(belt->engine(), nullptr);
    // Three steps count; the one without values added neither an end nor a time.
    EXPECT_EQ(belt->engine()->keyTimes.size(), 3u);

    SoSFFloat time;
    belt->connectToTime(&time);
    // The vehicle ends of belt 1, whose second anchor is at x = 90 - 1 = 89.
    const SbVec3f a1(110, 35, -20), a2(89, -30, 5);
    // Each row gives a time, the key at or before it, and the fraction of the way to the next key.
    // Time 0.9 lies between 0.5 and 1.0, so h = (0.9 - 0.5) / 0.5 = 0.8. Times before the first
    // key or after the last one hold that key.
    const struct {
        float t;
        int key;
        float h;
    } times[] = {{-1.0f, 0, 0}, {0.0f, 0, 0}, {0.25f, 0, 0.5f}, {0.5f, 1, 0}, {0.9f, 1, 0.8f}, {1.0f, 2, 0}, {7.0f, 2, 0}};
    for (const auto& c : times) {
        SCOPED_TRACE(c.t);
        time.setValue(c.t);
        const auto& k0 = expected[c.key];
        // With h at zero the key itself is used twice, which avoids reading a fourth entry at the
        // last key.
        const auto& k1 = expected[c.h > 0 ? c.key + 1 : c.key];
        // The interpolation is linear between the end points themselves, not between the poses
        // that produced them.
        auto at = [&](int i) { return k0[i] + (k1[i] - k0[i]) * c.h; };
        std::vector<SbVec3f> right = strip(belt.get(), "bkRightCoords");
        std::vector<SbVec3f> left = strip(belt.get(), "bkLeftCoords");
        expectNear(right[0], at(0));
        expectNear(right[1], at(1));
        expectNear(right[2], a1 + kW);
        expectNear(right[3], a1);
        expectNear(left[0], a2);
        expectNear(left[1], a2 + kW);
        // The left strip lists its offset edge first, hence index 3 before index 2.
        expectNear(left[2], at(3));
        expectNear(left[3], at(2));
    }
}

// Covers the choice of occupant and the cases where a belt binds but has nothing to follow: a
// segment outside the body chain, a figure without a chain, and a figure that leaves the event.
TEST(BeltKit, BindingFindsTheSeatsOccupant)
{
    Scene scene;
    // Two humans in the seat: the later one in the event is the occupant.
    scene.host.objects = {kHuman, kVehicle, kOther};
    scene.host.kinds[kOther] = 0;
    scene.host.seats[kOther] = 1;
    Ref<BeltKit> belt(new BeltKit(true));
    // The second human has no entry in the kits map at this point, so binding must succeed from
    // the event's objects and seats without a figure.
    EXPECT_TRUE(belt->setBelt(1, scene.occupant[0], scene.seat.parts[0], scene.host.eventId));
    EXPECT_EQ(belt->occupantId(), kOther);
    // Nobody in the seat, or no such event.
    EXPECT_FALSE(belt->setBelt(4, scene.occupant[0], scene.seat.parts[0], scene.host.eventId));
    EXPECT_FALSE(belt->setBelt(1, scene.occupant[0], scene.seat.parts[0], scene.host.eventId + 1));

    // An attach segment beyond the body chain (damaged event record) leaves the belt unattached.
    scene.occupant[0].attachedTo = 7;
    Ref<BeltKit> deep(new BeltKit(true));
    EXPECT_TRUE(deep->setBelt(1, scene.occupant[0], scene.seat.parts[0], scene.host.eventId));
    deep->attachSensors();
    EXPECT_FALSE(deep->followsPose());
    // One point at the origin is the default content of an SoCoordinate3, which shows that no
    // strip was written.
    EXPECT_EQ(strip(deep.get(), "bkRightCoords"), std::vector<SbVec3f>{SbVec3f(0, 0, 0)});  // never laid
    // One zeroed array serves as all three inputs, since 330 covers the 294 and 216 values asked
    // of the others.
    float values[330] = {};
    deep->appendKey({0, values, 330, values, 294, values, 216});
    // The engine exists by now, but the step left no key in it because the belt is unattached.
    EXPECT_EQ(deep->engine()->keyTimes.size(), 0u);

    // A figure without its body chain binds, lays nothing and follows nothing.
    Ref<HumanKit> bare(new HumanKit);
    scene.host.kits[kOther] = bare.get();
    Ref<BeltKit> loose(new BeltKit(true));
    EXPECT_TRUE(loose->setBelt(1, scene.occupant[0], scene.seat.parts[0], scene.host.eventId));
    loose->attachSensors();
    EXPECT_FALSE(loose->followsPose());
    processSensors();
    // Takes the second human out of the seat, so that the first one, who has a full figure, is the
    // occupant again.
    scene.host.kits.erase(kOther);
    scene.host.seats.erase(kOther);

    // The occupant's figure gone from the event: the sensors change nothing.
    scene.occupant[0].attachedTo = 2;
    ASSERT_TRUE(belt->setBelt(1, scene.occupant[0], scene.seat.parts[0], scene.host.eventId));
    belt->attachSensors();
    // The figure leaves the host's map after the sensors were attached, while the scene still
    // holds it. Turning a joint therefore still triggers them, but the occupant can no longer be
    // looked up.
    scene.host.kits.clear();
    scene.kit->setSegmentRotation(1, 0.7f, 0, 0);
    processSensors();
    // Still the origin that setBelt wrote, because no sensor pass with a figure came in between.
    EXPECT_EQ(strip(belt.get(), "bkRightCoords")[0], SbVec3f(0, 0, 0));
}

// Belt 0 is the torso belt and belt 1 the lap belt. The test follows them from creation through
// binding to playback.
TEST(BeltSystemKit, TorsoAndLapBelts)
{
    Scene scene;
    Ref<BeltSystemKit> empty(new BeltSystemKit(false, false));
    EXPECT_FALSE(empty->hasBelt(0));
    EXPECT_FALSE(empty->hasBelt(1));
    // Showing a belt creates it when it is missing; the lap belt, not asked for, is still absent.
    empty->showBelts(true, false);
    EXPECT_TRUE(empty->hasBelt(0));
    EXPECT_FALSE(empty->hasBelt(1));

    Ref<BeltSystemKit> both(new BeltSystemKit(true, true));
    // Hiding keeps both belts and merely switches them off.
    both->showBelts(false, false);
    EXPECT_TRUE(both->hasBelt(0));
    EXPECT_TRUE(both->hasBelt(1));
    EXPECT_EQ(anyPartOf<SoSwitch>(both->belt(1), "bkSwitch")->whichChild.getValue(), -1);

    EXPECT_TRUE(both->setBelts(1, scene.occupant, scene.seat, scene.host.eventId));
    EXPECT_EQ(both->belt(1)->occupantId(), kHuman);
    // A seat with belts but nobody in it fails at the torso belt; the lap belt stays unbound.
    Ref<BeltSystemKit> unoccupied(new BeltSystemKit(true, true));
    EXPECT_FALSE(unoccupied->setBelts(3, scene.occupant, scene.seat, scene.host.eventId));
    // An event id of -1 marks a belt that has not been bound.
    EXPECT_EQ(unoccupied->belt(1)->eventId(), -1);

    // Playback takes the belts off the pose.
    both->attachSensors();
    EXPECT_TRUE(both->belt(0)->followsPose());
    SoSFFloat time;
    both->setTimeRange(0, 0, -1);
    both->connectToTime(&time);
    // Connecting to time must stop the pose sensors, or they and the engine would both write the
    // same coordinates.
    EXPECT_FALSE(both->belt(0)->followsPose());
    EXPECT_FALSE(both->belt(1)->followsPose());
    EXPECT_TRUE(anyPartOf<SoCoordinate3>(both->belt(0), "bkRightCoords")->point.isConnected());
}

}  // namespace
