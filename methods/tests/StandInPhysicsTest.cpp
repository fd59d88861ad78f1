// The stand-in method's slide: the friction is that of the surface under the vehicle at every
// point of its path, so a vehicle that slides from one surface onto another stops where the
// friction integrated along its path has taken its kinetic energy.
#include "methods/StandInPhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr float kStandInGravity = 386.4f;
constexpr float kThirtyMph = 528.0f;  // in/s

standin::Patch patch(float ax, float ay, float bx, float by, float cx, float cy, float friction)
{
    standin::Patch p;
    const float corners[3][3] = {{ax, ay, 0}, {bx, by, 0}, {cx, cy, 0}};
    std::memcpy(p.corners, corners, sizeof corners);
    p.friction = friction;
    return p;
}

// A strip across the x axis from x0 to x1 (two triangles), reaching far to both sides.
void addStrip(standin::EventData& data, float x0, float x1, float friction)
{
    data.patches.push_back(patch(x0, -5000, x1, -5000, x1, 5000, friction));
    data.patches.push_back(patch(x0, -5000, x1, 5000, x0, 5000, friction));
}

standin::VehicleStart startAt(float x, float y, float heading, float speed)
{
    standin::VehicleStart v;
    v.id = 1;
    v.pose.x = x;
    v.pose.y = y;
    v.pose.yaw = heading;
    v.u = speed;
    return v;
}

// The distance to rest when the friction changes at the given distances along the path: the
// kinetic energy v0^2 / 2 is used up by mu g over each stretch in turn.
double integralStop(double v0, const std::vector<std::pair<double, double>>& stretches, double lastMu)
{
    double energy = v0 * v0 / 2, at = 0;
    for (const auto& [end, mu] : stretches) {
        const double use = mu * kStandInGravity * (end - at);
        if (use >= energy)
            return at + energy / (mu * kStandInGravity);
        energy -= use;
        at = end;
    }
    return at + energy / (lastMu * kStandInGravity);
}

// The same slide stepped through in small time steps, the friction read under the vehicle at
// each step: the stopping distance to about a step's travel.
double steppedStop(const standin::EventData& data, const standin::VehicleStart& v)
{
    const double dt = 1e-5;
    double x = v.pose.x, y = v.pose.y, speed = v.u;
    const double c = std::cos(v.pose.yaw), s = std::sin(v.pose.yaw);
    double travelled = 0;
    while (speed > 0) {
        const double a = data.frictionAt(float(x), float(y)) * data.gravity;
        const double step = std::min(dt, speed / a);
        const double d = speed * step - 0.5 * a * step * step;
        x += c * d;
        y += s * d;
        travelled += d;
        speed -= a * step;
    }
    return travelled;
}

TEST(StandInSlide, GrassOntoTheRoadStopsWhereTheFrictionAlongThePathSaysSo)
{
    // 30 mph on grass (mu 0.45) that ends 240 in ahead, then the road (no patch: mu 0.7).
    standin::EventData data;
    data.gravity = kStandInGravity;
    addStrip(data, -2000, 240, 0.45f);
    const standin::VehicleStart v = startAt(0, 0, 0, kThirtyMph);
    const standin::Slide slide(v, data);
    const double expected = integralStop(kThirtyMph, {{240, 0.45}}, 0.7);
    EXPECT_NEAR(slide.stopDistance(), expected, 0.05);
    EXPECT_NEAR(slide.xAt(slide.stopTime()), expected, 0.05);
    EXPECT_NEAR(slide.xAt(slide.stopTime() + 1), expected, 0.05) << "at rest after";
    EXPECT_NEAR(steppedStop(data, v), expected, 0.5);
    // Read only at the start, the grass would carry it a third further.
    const double startOnly = double(kThirtyMph) * kThirtyMph / (2 * 0.45 * kStandInGravity);
    EXPECT_GT(startOnly - slide.stopDistance(), 150);

    // The time: on the grass down to the speed at its edge, then on the road.
    const double edgeSpeed = std::sqrt(double(kThirtyMph) * kThirtyMph - 2 * 0.45 * kStandInGravity * 240);
    const double onGrass = (kThirtyMph - edgeSpeed) / (0.45 * kStandInGravity);
    EXPECT_NEAR(slide.stopTime(), onGrass + edgeSpeed / (0.7 * kStandInGravity), 1e-4);
    EXPECT_NEAR(slide.speedAt(float(onGrass)), edgeSpeed, 0.05);
    EXPECT_NEAR(slide.xAt(float(onGrass)), 240, 0.05);

    // The recorded deceleration is that of the surface under the vehicle; the key result keeps
    // the one at the start.
    float k[32];
    slide.kinematics(float(0.5 * onGrass), k);
    EXPECT_NEAR(k[18], 0.45f * kStandInGravity, 1e-3f);
    slide.kinematics(float(onGrass + 0.1), k);
    EXPECT_NEAR(k[18], 0.7f * kStandInGravity, 1e-3f);
    slide.kinematics(slide.stopTime() + 0.1f, k);
    EXPECT_EQ(k[18], 0.0f);
    EXPECT_EQ(k[8], 0.0f);
    EXPECT_NEAR(slide.deceleration(), 0.45f * kStandInGravity, 1e-3f);
    EXPECT_NEAR(slide.mu(), 0.45f, 1e-6f);
}

TEST(StandInSlide, EverySurfaceCrossedCountsInEveryDirection)
{
    struct Case {
        const char* what;
        float heading;                                   // of the path, radians
        std::vector<std::pair<float, float>> strips;     // along x: [x0, x1] below
        std::vector<float> frictions;
        std::vector<std::pair<double, double>> stretches;  // along the path: end, mu
        double lastMu;
    };
    const float pi = 3.14159265f;
    const Case cases[] = {
        {"road onto ice", 0, {{-100, 150}, {150, 3000}}, {0.8f, 0.1f}, {{150, 0.8}, {3000, 0.1}}, 0.7},
        {"a wet strip crossed between dry road", 0, {{-100, 100}, {100, 160}, {160, 5000}},
         {0.8f, 0.3f, 0.8f}, {{100, 0.8}, {160, 0.3}, {5000, 0.8}}, 0.7},
        {"gravel ahead, the start on no patch", 0, {{200, 5000}}, {0.35f}, {{200, 0.7}, {5000, 0.35}}, 0.7},
        {"backwards onto the road", pi, {{-150, 100}}, {0.45f}, {{100, 0.45}}, 0.7},
        {"across the strips at an angle", pi / 3, {{-100, 120}}, {0.4f}, {{120 / std::cos(pi / 3), 0.4}}, 0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standin::EventData data;
        data.gravity = kStandInGravity;
        for (size_t i = 0; i < c.strips.size(); ++i) {
            // A path going backwards meets the strips mirrored.
            const bool back = c.heading == pi;
            const float x0 = back ? -c.strips[i].second : c.strips[i].first;
            const float x1 = back ? -c.strips[i].first : c.strips[i].second;
            addStrip(data, x0, x1, c.frictions[i]);
        }
        const standin::VehicleStart v = startAt(0, 0, c.heading, kThirtyMph);
        const standin::Slide slide(v, data);
        const double expected = integralStop(kThirtyMph, c.stretches, c.lastMu);
        EXPECT_NEAR(slide.stopDistance(), expected, 0.05);
        const double dx = slide.xAt(slide.stopTime()) - v.pose.x, dy = slide.yAt(slide.stopTime()) - v.pose.y;
        EXPECT_NEAR(std::hypot(dx, dy), expected, 0.05);
        EXPECT_NEAR(steppedStop(data, v), expected, 0.5);
    }
}

TEST(StandInSlide, AnEventRunsUntilTheSlowestVehicleRestsOnItsOwnSurfaces)
{
    standin::EventData data;
    data.gravity = kStandInGravity;
    data.maxTime = 10;
    addStrip(data, -2000, 240, 0.45f);
    data.vehicles.push_back(startAt(0, 0, 0, kThirtyMph));
    data.vehicles.push_back(startAt(0, 100, 0, 250));
    const standin::Motion motion(data);
    ASSERT_EQ(motion.slides.size(), 2u);
    EXPECT_FLOAT_EQ(motion.endTime, std::max(motion.slides[0].stopTime(), motion.slides[1].stopTime()));
    EXPECT_FALSE(motion.cutByMaxTime);
    // The second stays on the grass: a constant deceleration.
    EXPECT_NEAR(motion.slides[1].stopDistance(), 250.0 * 250 / (2 * 0.45 * kStandInGravity), 0.05);
}

}  // namespace

// ---- Object units: which objects the method says it moves together.

namespace {

void takeInt(standin::EventData& data, int32_t type, std::vector<int32_t> words)
{
    std::vector<unsigned char> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    data.take(type, bytes.data(), int32_t(bytes.size()));
}

// One vehicle as the program sends it: its information record (id first), its connection
// points (front and rear in-use words), its calculation id and its position at (x, 0).
void takeVehicle(standin::EventData& data, int32_t id, bool front, bool rear, float x)
{
    std::vector<int32_t> info(149, 0);
    info[0] = id;
    takeInt(data, 13, info);
    std::vector<int32_t> connects(21, 0);
    connects[0] = front ? 1 : 0;
    connects[4] = rear ? 1 : 0;
    takeInt(data, 36, connects);
    takeInt(data, 50, {id});
    std::vector<unsigned char> posVel(80, 0);
    std::memcpy(posVel.data() + 4, &x, 4);
    data.take(51, posVel.data(), int32_t(posVel.size()));
}

// One human: its location (9 a pedestrian) and its segment table, every segment at (x, 0).
void takeHuman(standin::EventData& data, int32_t id, int32_t location, float x)
{
    std::vector<int32_t> info(47, 0);
    info[0] = id;
    info[9] = location;
    takeInt(data, 12, info);
    std::vector<unsigned char> table(4 + 9600, 0);
    std::memcpy(table.data(), &id, 4);
    for (int s = 0; s < 15; ++s)
        std::memcpy(table.data() + 4 + s * 80 + 4, &x, 4);
    data.take(79, table.data(), int32_t(table.size()));
}

struct UnitCase {
    const char* what;
    // Vehicles in the order sent: id, front connection in use, rear connection in use, x.
    std::vector<std::tuple<int32_t, bool, bool, float>> vehicles;
    // Humans: id, location, x.
    std::vector<std::tuple<int32_t, int32_t, float>> humans;
    // Expected units: head, members, carrier.
    std::vector<std::tuple<int32_t, std::vector<int32_t>, int32_t>> units;
};

}  // namespace

TEST(StandInUnits, VehiclesChainByTheirConnectionsHumansRideWithTheirVehicle)
{
    const UnitCase cases[] = {
        {"nothing", {}, {}, {}},
        {"two free vehicles", {{11, false, false, 0}, {12, false, false, 500}}, {}, {{11, {}, 0}, {12, {}, 0}}},
        {"truck towing a trailer", {{11, false, true, 0}, {12, true, false, -300}}, {}, {{11, {12}, 0}}},
        {"truck, two trailers, then a car",
         {{11, false, true, 0}, {12, true, true, -300}, {13, true, false, -600}, {14, false, false, 900}},
         {},
         {{11, {12, 13}, 0}, {14, {}, 0}}},
        {"a hitch but the next vehicle cannot be towed",
         {{11, false, true, 0}, {12, false, false, -300}},
         {},
         {{11, {}, 0}, {12, {}, 0}}},
        {"a trailer sent first hangs on nothing",
         {{12, true, false, -300}, {11, false, true, 0}},
         {},
         {{12, {}, 0}, {11, {}, 0}}},
        {"occupants ride with the nearest vehicle, a pedestrian with none",
         {{11, false, false, 0}, {12, false, false, 1000}},
         {{21, 0, 20}, {22, 3, 980}, {23, 9, 10}},
         {{11, {}, 0}, {12, {}, 0}, {21, {}, 11}, {22, {}, 12}, {23, {}, 0}}},
        {"an occupant without vehicles rides with none", {}, {{21, 0, 0}}, {{21, {}, 0}}},
    };
    for (const UnitCase& c : cases) {
        standin::EventData data;
        for (const auto& [id, front, rear, x] : c.vehicles)
            takeVehicle(data, id, front, rear, x);
        for (const auto& [id, location, x] : c.humans)
            takeHuman(data, id, location, x);
        const std::vector<standin::ObjectUnit> units = standin::objectUnits(data);
        ASSERT_EQ(units.size(), c.units.size()) << c.what;
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_EQ(units[i].head, std::get<0>(c.units[i])) << c.what << " unit " << i;
            EXPECT_EQ(units[i].members, std::get<1>(c.units[i])) << c.what << " unit " << i;
            EXPECT_EQ(units[i].carrier, std::get<2>(c.units[i])) << c.what << " unit " << i;
        }
        // The motion carries each occupant with the vehicle its unit names.
        const standin::Motion motion(data);
        for (const standin::Rider& rider : motion.riders)
            for (const standin::ObjectUnit& unit : units) {
                if (unit.head == rider.id()) {
                    EXPECT_EQ(rider.carrier() ? rider.carrier()->id() : 0, unit.carrier) << c.what;
                }
            }
    }
}

TEST(StandInUnits, AChainStopsAtNineteenMembersAndTheUnitsAtForty)
{
    standin::EventData data;
    for (int32_t i = 0; i < 25; ++i)
        takeVehicle(data, 100 + i, i > 0, true, -300.0f * float(i));
    for (int32_t i = 0; i < 45; ++i)
        takeHuman(data, 200 + i, 9, 5000);
    const std::vector<standin::ObjectUnit> units = standin::objectUnits(data);
    ASSERT_EQ(units.size(), 40u);
    EXPECT_EQ(units[0].head, 100);
    ASSERT_EQ(units[0].members.size(), 19u);
    EXPECT_EQ(units[0].members.back(), 119);
    EXPECT_EQ(units[1].head, 120);
    EXPECT_EQ(units[1].members, (std::vector<int32_t> {121, 122, 123, 124}));
    EXPECT_EQ(units[2].head, 200);
    EXPECT_EQ(units[39].head, 237);
}

TEST(StandInUnits, TheHeaderImageEndsEveryMemberListAndClearsUnusedEntries)
{
    std::vector<unsigned char> header(standin::wire::kHeaderSize, 0x5a);
    std::vector<standin::ObjectUnit> units(2);
    units[0].head = 11;
    units[0].members = {12};
    units[1].head = 21;
    units[1].carrier = 11;
    standin::putObjectUnits(header.data(), units);
    auto word = [&](size_t at) { return standin::i32(header.data() + at); };
    EXPECT_EQ(word(428), 2);
    EXPECT_EQ(word(432), 11);
    EXPECT_EQ(word(436), 12);
    for (int m = 1; m < 19; ++m)
        EXPECT_EQ(word(436 + 4 * size_t(m)), -1) << m;
    EXPECT_EQ(word(432 + 80), 0);
    EXPECT_EQ(word(432 + 84), 21);
    EXPECT_EQ(word(432 + 84 + 4), -1);
    EXPECT_EQ(word(432 + 84 + 80), 11);
    for (size_t at = 432 + 2 * 84; at < 3792; at += 4)
        ASSERT_EQ(word(at), 0) << at;
    EXPECT_EQ(word(3792), 0x5a5a5a5a) << "the trailing word is not the units'";
    EXPECT_EQ(word(424), 0x5a5a5a5a) << "nor is anything before the count";
}

// The crushing stand-in takes each vehicle's body mesh from the vertices message that follows
// the vehicle's information, and pushes the vertices ahead of the plane 5 behind the mesh's
// front back onto it: one 17-float record each (flag 1, number, new position, unit vector).
TEST(StandInCrush, VerticesAheadOfThePlaneArePushedOntoIt)
{
    standin::EventData data;
    const int32_t vehicle = 0x5645001;
    std::vector<unsigned char> info(40, 0);
    std::memcpy(info.data(), &vehicle, 4);
    data.take(standin::wire::kVehicleInfo, info.data(), int32_t(info.size()));
    const float positions[][3] = {{100, 1, 2}, {96, -3, 4}, {95, 5, 6}, {-80, 0, 0}, {94.9f, 1, 1}};
    std::vector<unsigned char> vertices(sizeof positions / 12 * 108 + 50, 0xAB);  // a short tail is passed over
    for (size_t i = 0; i < 5; ++i)
        std::memcpy(vertices.data() + 108 * i, positions[i], 12);
    data.take(standin::wire::kVehicleVerts, vertices.data(), int32_t(vertices.size()));
    ASSERT_EQ(data.meshes.count(vehicle), 1u);
    ASSERT_EQ(data.meshes[vehicle].size(), 15u);

    const std::vector<float> records = standin::frontCrushRecords(data.meshes[vehicle], 5.0f);
    ASSERT_EQ(records.size(), 2u * 17) << "100 and 96 lie ahead of 95; 95 itself does not";
    const float first[17] = {1, 0, 95, 1, 2, -1, 0, 0};
    const float second[17] = {1, 1, 95, -3, 4, -1, 0, 0};
    EXPECT_EQ(std::vector<float>(records.begin(), records.begin() + 17), std::vector<float>(first, first + 17));
    EXPECT_EQ(std::vector<float>(records.begin() + 17, records.end()), std::vector<float>(second, second + 17));
    EXPECT_TRUE(standin::frontCrushRecords({}, 5.0f).empty());
    const float nan = std::nanf("");
    EXPECT_TRUE(standin::frontCrushRecords({nan, 0, 0}, 5.0f).empty()) << "no front without a number";
}

TEST(StandInCrush, TheCrushIsSentAsOneFrontImpulse)
{
    const std::vector<float> mesh = {100, 1, 2, 96, -3, 4, 95, 5, 6, -80, -10, -20};
    const std::vector<unsigned char> entry = standin::frontCrushImpulse(mesh, 5.0f, 0.05f, 0.15f);
    ASSERT_EQ(entry.size(), standin::kCollisionEntryBytes + 2 * 4) << "two crushed vertex numbers follow";
    auto floatAt = [&entry](size_t at) {
        float v = 0;
        std::memcpy(&v, entry.data() + at, 4);
        return v;
    };
    auto intAt = [&entry](size_t at) {
        int32_t v = 0;
        std::memcpy(&v, entry.data() + at, 4);
        return v;
    };
    EXPECT_EQ(intAt(0), 0);
    EXPECT_FLOAT_EQ(floatAt(48), 0.05f);
    EXPECT_FLOAT_EQ(floatAt(52), 0.15f);
    EXPECT_FLOAT_EQ(floatAt(80), 95.0f);  // the impulse centre at the crushed front
    EXPECT_EQ(intAt(92), 2);
    EXPECT_EQ(intAt(96), 0);
    EXPECT_EQ(intAt(112), 0);  // front
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data() + 116)), "12FDEW1");
    EXPECT_FLOAT_EQ(floatAt(124), 15.0f);  // width from -10 to 5
    EXPECT_EQ(intAt(144), 5);
    EXPECT_EQ(intAt(148), 5);
    for (size_t row = 0; row < 5; ++row) {
        EXPECT_EQ(entry[1592 + 88 * row], 1);
        EXPECT_FLOAT_EQ(floatAt(1592 + 88 * row + 8), 5.0f);
        EXPECT_FLOAT_EQ(floatAt(1592 + 88 * row + 48), 0.0f);
    }
    EXPECT_EQ(intAt(standin::kCollisionEntryBytes), 0);
    EXPECT_EQ(intAt(standin::kCollisionEntryBytes + 4), 1);
    EXPECT_TRUE(standin::frontCrushImpulse({}, 5.0f, 0, 1).empty());
}
