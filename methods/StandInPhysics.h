#pragma once
// The simple, honest physics of the stand-in calculation methods: what they take from the data
// the program sends, and the motion they compute from it.
//
// Each vehicle starts at its position and velocity of event position 0 and slides to rest along
// its initial direction of travel, decelerated at mu x g, mu being the friction of the surface
// patch under it at each point of its path (0.7 where there is none) and g the case's gravity;
// its heading turns at its initial yaw rate until it rests. A human who is an occupant
// rides rigidly with the nearest vehicle; a pedestrian stays where it stands. Nothing else (tire,
// suspension, collision or driver forces) is computed, and the set-ups the methods send record
// only the values filled here.
//
// Header-only, so the stand-in program and the tests use it without linking the program.
// Every message is read with its length checked: a short or odd message is taken for nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace standin {

constexpr float kDefaultGravity = 386.4f;  // in/s^2
constexpr float kDefaultFriction = 0.7f;
constexpr int32_t kPedestrianLocation = 9;
constexpr int32_t kMaxRounds = 200000;

// Message types and layouts the stand-in reads (the program's records as they are sent).
namespace wire {
constexpr int32_t kHumanInfo = 12;
constexpr int32_t kVehicleInfo = 13;
constexpr int32_t kVehicleVerts = 14;
constexpr int32_t kVertexSize = 108;  // VeVertex: the position first
constexpr int32_t kVehicleConnects = 36;
constexpr int32_t kCalcInfo = 47;
constexpr int32_t kCalcVehicleId = 50;
constexpr int32_t kCalcVehiclePosVel = 51;
constexpr int32_t kCalcHumanData = 79;
constexpr int32_t kEnvironPhysData = 80;
constexpr int32_t kEnvironPolys = 81;
constexpr int32_t kOutputIntervalAt = 384;  // CALC_INFO: simulation controls at 364
constexpr int32_t kMaxTimeAt = 388;
constexpr int32_t kPosVelSize = 80;
constexpr int32_t kHumanTable = 9600;  // 8 positions x 15 segments x 80 bytes
constexpr int32_t kPatchSize = 148;
constexpr int32_t kPatchFrictionAt = 68 + 32 + 5 * 4;  // the material's "Friction" value
constexpr int32_t kGravityAt = 16;
constexpr int32_t kRearConnectionAt = 16;  // VeConnection: front in-use word at 0, rear at 16
// CALC_HEADER: the entry count, the 40 entries of 84 bytes (head, 19 members, entry word).
constexpr int32_t kHeaderSize = 3796;
constexpr int32_t kEntryCountAt = 428;
constexpr int32_t kEntriesAt = 432;
constexpr int32_t kEntrySize = 84;
constexpr int32_t kMaxEntries = 40;
constexpr int32_t kMaxMembers = 19;
}  // namespace wire

inline float f32(const unsigned char* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

inline int32_t i32(const unsigned char* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline float finiteOr(float v, float fallback)
{
    return std::isfinite(v) ? v : fallback;
}

struct Pose {
    float x = 0, y = 0, z = 0, roll = 0, pitch = 0, yaw = 0;
};

struct VehicleStart {
    int32_t id = 0;
    Pose pose;
    float u = 0, v = 0, yawRate = 0;
};

struct HumanStart {
    int32_t id = 0;
    int32_t location = 0;
    Pose segments[15];
    bool hasTable = false;
};

struct Patch {
    float corners[3][3];
    float friction;
};

// What the program sent between BEGIN_DATA and END_DATA.
class EventData {
public:
    float outputInterval = 0.1f;
    float maxTime = 5.0f;
    float gravity = kDefaultGravity;
    std::vector<VehicleStart> vehicles;
    std::vector<HumanStart> humans;
    std::vector<Patch> patches;
    // The event's vehicles in the order they were sent, and which of their connection points
    // are in use: the front one (the vehicle can be towed) and the rear one (it can tow).
    struct Hitch {
        bool front = false;
        bool rear = false;
    };
    std::vector<int32_t> vehicleOrder;
    std::map<int32_t, Hitch> hitches;
    // The body mesh of each vehicle that has one: x, y, z of every vertex in the order sent.
    std::map<int32_t, std::vector<float>> meshes;
    // The vehicles' names by id (the header record after the id, 32 bytes).
    std::map<int32_t, std::string> vehicleNames;

    void clear() { *this = EventData(); }

    // Takes one message; anything it does not know or that does not fit is passed over.
    void take(int32_t type, const unsigned char* p, int32_t length)
    {
        switch (type) {
        case wire::kCalcInfo:
            if (length >= wire::kMaxTimeAt + 4) {
                outputInterval = finiteOr(f32(p + wire::kOutputIntervalAt), 0.1f);
                maxTime = finiteOr(f32(p + wire::kMaxTimeAt), 5.0f);
            }
            break;
        case wire::kVehicleInfo:
            infoVehicle_ = length >= 4 ? i32(p) : 0;
            if (infoVehicle_ != 0 && length >= 4 + 32) {
                const char* name = reinterpret_cast<const char*>(p + 4);
                vehicleNames[infoVehicle_] = std::string(name, strnlen(name, 32));
            }
            break;
        case wire::kVehicleVerts:
            if (infoVehicle_ > 0) {
                std::vector<float>& mesh = meshes[infoVehicle_];
                mesh.clear();
                for (int32_t at = 0; at + wire::kVertexSize <= length; at += wire::kVertexSize)
                    for (int k = 0; k < 3; ++k)
                        mesh.push_back(f32(p + at + 4 * k));
            }
            break;
        case wire::kVehicleConnects:
            if (length >= wire::kRearConnectionAt + 4 && infoVehicle_ > 0) {
                Hitch& hitch = hitches[infoVehicle_];
                hitch.front = i32(p) != 0;
                hitch.rear = i32(p + wire::kRearConnectionAt) != 0;
            }
            break;
        case wire::kCalcVehicleId:
            currentVehicle_ = length >= 4 ? i32(p) : 0;
            if (currentVehicle_ > 0 &&
                std::find(vehicleOrder.begin(), vehicleOrder.end(), currentVehicle_) == vehicleOrder.end())
                vehicleOrder.push_back(currentVehicle_);
            break;
        case wire::kCalcVehiclePosVel:
            if (length >= wire::kPosVelSize && currentVehicle_ != 0) {
                VehicleStart s;
                s.id = currentVehicle_;
                s.pose = poseAt(p);
                s.u = finiteOr(f32(p + 32), 0);
                s.v = finiteOr(f32(p + 36), 0);
                s.yawRate = finiteOr(f32(p + 60), 0);
                vehicles.push_back(s);
                currentVehicle_ = 0;
            }
            break;
        case wire::kHumanInfo:
            if (length >= 40)
                human(i32(p)).location = i32(p + 36);
            break;
        case wire::kCalcHumanData:
            if (length >= 4 + wire::kHumanTable) {
                HumanStart& h = human(i32(p));
                for (int s = 0; s < 15; ++s)
                    h.segments[s] = poseAt(p + 4 + s * wire::kPosVelSize);
                h.hasTable = true;
            }
            break;
        case wire::kEnvironPhysData:
            if (length >= wire::kGravityAt + 4) {
                const float g = f32(p + wire::kGravityAt);
                gravity = std::isfinite(g) && g > 0 ? g : kDefaultGravity;
            }
            break;
        case wire::kEnvironPolys:
            for (int32_t at = 0; at + wire::kPatchSize <= length; at += wire::kPatchSize) {
                Patch patch;
                for (int c = 0; c < 3; ++c)
                    for (int k = 0; k < 3; ++k)
                        patch.corners[c][k] = f32(p + at + (c * 3 + k) * 4);
                patch.friction = f32(p + at + wire::kPatchFrictionAt);
                patches.push_back(patch);
            }
            break;
        default:
            break;
        }
    }

    // The vehicle an occupant rides with: the nearest one at the start (its index in vehicles),
    // -1 for a pedestrian, a human without positions or an event without vehicles.
    int carrierIndex(const HumanStart& h) const
    {
        if (!h.hasTable || h.location == kPedestrianLocation)
            return -1;
        int best = -1;
        float nearest = INFINITY;
        for (size_t i = 0; i < vehicles.size(); ++i) {
            const float dx = h.segments[0].x - vehicles[i].pose.x, dy = h.segments[0].y - vehicles[i].pose.y;
            if (dx * dx + dy * dy < nearest) {
                nearest = dx * dx + dy * dy;
                best = int(i);
            }
        }
        return best;
    }

    // The friction under a point: the first patch whose triangle holds it (seen from above).
    float frictionAt(float x, float y) const
    {
        for (const Patch& patch : patches)
            if (holds(patch, x, y))
                return patch.friction;
        return kDefaultFriction;
    }
    // Whether a patch with a usable friction holds a point (seen from above).
    static bool holds(const Patch& patch, float x, float y)
    {
        const float(&c)[3][3] = patch.corners;
        const double d1 = side(x, y, c[0], c[1]), d2 = side(x, y, c[1], c[2]), d3 = side(x, y, c[2], c[0]);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        return !(negative && positive) && std::isfinite(patch.friction) && patch.friction >= 0;
    }

private:
    static Pose poseAt(const unsigned char* p)
    {
        Pose pose;
        pose.x = finiteOr(f32(p + 4), 0);
        pose.y = finiteOr(f32(p + 8), 0);
        pose.z = finiteOr(f32(p + 12), 0);
        pose.roll = finiteOr(f32(p + 16), 0);
        pose.pitch = finiteOr(f32(p + 20), 0);
        pose.yaw = finiteOr(f32(p + 24), 0);
        return pose;
    }
    static double side(float x, float y, const float* a, const float* b)
    {
        return double(b[0] - a[0]) * (y - a[1]) - double(b[1] - a[1]) * (x - a[0]);
    }
    HumanStart& human(int32_t id)
    {
        for (HumanStart& h : humans)
            if (h.id == id)
                return h;
        humans.push_back(HumanStart());
        humans.back().id = id;
        return humans.back();
    }

    int32_t currentVehicle_ = 0;
    int32_t infoVehicle_ = 0;
};

// The crush of the crushing stand-in: every vertex of a body mesh (x, y, z each) that lies ahead
// of the plane `depth` behind the mesh's front (its largest x) is pushed back onto that plane.
// One deformed-vertex record of 17 floats per moved vertex: moved flag 1, the vertex number, the
// new position, the unit vector of the push (straight back), then zeros.
constexpr int kDeformedVertexFloats = 17;
inline std::vector<float> frontCrushRecords(const std::vector<float>& vertices, float depth)
{
    std::vector<float> records;
    const size_t count = vertices.size() / 3;
    float front = -INFINITY;
    for (size_t i = 0; i < count; ++i)
        if (std::isfinite(vertices[3 * i]))
            front = std::max(front, vertices[3 * i]);
    if (!std::isfinite(front))
        return records;
    const float plane = front - depth;
    for (size_t i = 0; i < count; ++i) {
        if (!(vertices[3 * i] > plane))
            continue;
        const float record[kDeformedVertexFloats] = {1.0f, float(i), plane, vertices[3 * i + 1], vertices[3 * i + 2],
                                                     -1.0f, 0.0f, 0.0f};
        records.insert(records.end(), record, record + kDeformedVertexFloats);
    }
    return records;
}

// The collision impulse of the crushing stand-in's front crush, as sent after the slot and the
// impulse index: the 2032-byte entry (marker 0, force direction straight back at azimuth 0, the
// impulse window, the impulse centre at the crushed front, the crushed vertices' count, side 0
// front with code "12FDEW1", the mesh's width and height, five rows of five points crushed by
// `depth` without free space) followed by the crushed vertex numbers. Empty without a crush.
constexpr size_t kCollisionEntryBytes = 2032;
inline std::vector<unsigned char> frontCrushImpulse(const std::vector<float>& vertices, float depth, float start,
                                                    float end)
{
    const std::vector<float> records = frontCrushRecords(vertices, depth);
    const size_t moved = records.size() / kDeformedVertexFloats;
    if (moved == 0)
        return {};
    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (size_t i = 0; i + 2 < vertices.size(); i += 3)
        for (int a = 0; a < 3; ++a)
            if (std::isfinite(vertices[i + size_t(a)])) {
                lo[a] = std::min(lo[a], vertices[i + size_t(a)]);
                hi[a] = std::max(hi[a], vertices[i + size_t(a)]);
            }
    std::vector<unsigned char> entry(kCollisionEntryBytes + 4 * moved, 0);
    auto putAt = [&entry](size_t at, auto value) { std::memcpy(entry.data() + at, &value, sizeof value); };
    putAt(48, start);
    putAt(52, end);
    putAt(80, hi[0] - depth);
    putAt(84, (lo[1] + hi[1]) / 2);
    putAt(88, (lo[2] + hi[2]) / 2);
    putAt(92, int32_t(moved));
    std::memcpy(entry.data() + 116, "12FDEW1", 7);
    putAt(124, hi[1] - lo[1]);
    putAt(128, (lo[1] + hi[1]) / 2);
    putAt(132, hi[2] - lo[2]);
    putAt(136, (lo[2] + hi[2]) / 2);
    putAt(144, int32_t(5));
    putAt(148, int32_t(5));
    for (int row = 0; row < 5; ++row) {
        const size_t at = 1592 + 88 * size_t(row);
        entry[at] = 1;
        putAt(at + 4, lo[2] + (hi[2] - lo[2]) * float(row) / 4);
        for (int point = 0; point < 5; ++point)
            putAt(at + 8 + 4 * size_t(point), depth);
    }
    for (size_t i = 0; i < moved; ++i)
        putAt(kCollisionEntryBytes + 4 * i, int32_t(records[i * kDeformedVertexFloats + 1]));
    return entry;
}

// A unit of objects the method moves together: a vehicle and the vehicles it tows, in order, or
// one human with the vehicle carrying it (0: none).
struct ObjectUnit {
    int32_t head = 0;
    std::vector<int32_t> members;
    int32_t carrier = 0;
};

// The event's units as the method sees them: the vehicles in the order sent, each vehicle that
// can tow (rear connection in use) followed in its unit by the next vehicle when that one can be
// towed (front connection in use), and so on down the chain; then every human as a unit of its
// own, carried by the vehicle it rides with. At most 40 units of at most 19 members each.
inline std::vector<ObjectUnit> objectUnits(const EventData& data)
{
    std::vector<ObjectUnit> units;
    auto hitchOf = [&](int32_t id) {
        auto it = data.hitches.find(id);
        return it == data.hitches.end() ? EventData::Hitch() : it->second;
    };
    const std::vector<int32_t>& order = data.vehicleOrder;
    for (size_t i = 0; i < order.size() && units.size() < size_t(wire::kMaxEntries); ++i) {
        ObjectUnit unit;
        unit.head = order[i];
        while (i + 1 < order.size() && hitchOf(order[i]).rear && hitchOf(order[i + 1]).front &&
               unit.members.size() < size_t(wire::kMaxMembers))
            unit.members.push_back(order[++i]);
        units.push_back(unit);
    }
    for (const HumanStart& h : data.humans) {
        if (h.id <= 0 || units.size() >= size_t(wire::kMaxEntries))
            continue;
        ObjectUnit unit;
        unit.head = h.id;
        const int carrier = data.carrierIndex(h);
        unit.carrier = carrier >= 0 ? data.vehicles[size_t(carrier)].id : 0;
        units.push_back(unit);
    }
    return units;
}

// Writes the units into a method header image (3796 bytes): the count, then each entry's head,
// its members ended by -1 (every unused member slot -1) and its entry word; unused entries zero.
inline void putObjectUnits(unsigned char* header, const std::vector<ObjectUnit>& units)
{
    auto put = [](unsigned char* at, int32_t v) { std::memcpy(at, &v, 4); };
    const size_t count = std::min(units.size(), size_t(wire::kMaxEntries));
    std::memset(header + wire::kEntriesAt, 0, size_t(wire::kMaxEntries * wire::kEntrySize));
    put(header + wire::kEntryCountAt, int32_t(count));
    for (size_t e = 0; e < count; ++e) {
        unsigned char* entry = header + wire::kEntriesAt + e * wire::kEntrySize;
        put(entry, units[e].head);
        for (int m = 0; m < wire::kMaxMembers; ++m)
            put(entry + 4 + 4 * m, size_t(m) < units[e].members.size() ? units[e].members[size_t(m)] : -1);
        put(entry + 80, units[e].carrier);
    }
}

// One vehicle sliding to rest. Its path is a straight line; the friction along it changes only
// where the line crosses a patch edge (or passes a corner), so the path is cut there into
// pieces of one friction each, and the motion is worked out exactly piece by piece.
class Slide {
public:
    Slide(const VehicleStart& start, const EventData& data) : start_(start)
    {
        const float c = std::cos(start.pose.yaw), s = std::sin(start.pose.yaw);
        vx_ = start.u * c - start.v * s;
        vy_ = start.u * s + start.v * c;
        speed0_ = std::sqrt(vx_ * vx_ + vy_ * vy_);
        gravity_ = data.gravity;
        mu_ = data.frictionAt(start.pose.x, start.pose.y);
        decel_ = mu_ * gravity_;
        // Values beyond the float range (a damaged message) give a vehicle at rest.
        if (!std::isfinite(speed0_) || !std::isfinite(decel_) || decel_ < 0) {
            vx_ = vy_ = speed0_ = 0;
            decel_ = std::isfinite(decel_) && decel_ >= 0 ? decel_ : 0;
        }
        course_ = speed0_ > 0 ? std::atan2(vy_, vx_) : start.pose.yaw;
        dx_ = speed0_ > 0 ? vx_ / speed0_ : 0.0f;
        dy_ = speed0_ > 0 ? vy_ / speed0_ : 0.0f;
        plan(data);
    }

    int32_t id() const { return start_.id; }
    // The friction and deceleration at the start.
    float mu() const { return mu_; }
    float deceleration() const { return decel_; }
    float initialSpeed() const { return speed0_; }
    float stopTime() const { return stopTime_; }
    float stopDistance() const { return stopDistance_; }
    // Exactly 0 once at rest.
    float speedAt(float t) const
    {
        if (!(t < stopTime_))
            return 0.0f;
        const Piece& p = pieceAt(t);
        const double tau = double(t) - p.time;
        return float(std::max(0.0, p.speed - p.decel * tau));
    }
    // The deceleration at a time: that of the surface under the vehicle, 0 once at rest.
    float decelerationAt(float t) const { return t < stopTime_ && speed0_ > 0 ? float(pieceAt(t).decel) : 0.0f; }
    float headingAt(float t) const { return start_.pose.yaw + start_.yawRate * moving(t); }
    float xAt(float t) const { return float(double(start_.pose.x) + double(dx_) * travelled(t)); }
    float yAt(float t) const { return float(double(start_.pose.y) + double(dy_) * travelled(t)); }
    const VehicleStart& start() const { return start_; }

    // The kinematic values of a vehicle output step (the 32 of its first group); those the
    // stand-in does not compute stay 0 and are not recorded (kinematicFlags).
    void kinematics(float t, float* k) const
    {
        std::fill(k, k + 32, 0.0f);
        const bool rolling = t < stopTime_;
        const float speed = speedAt(t);
        const float heading = headingAt(t);
        float slip = course_ - heading;
        slip = std::remainder(slip, 6.2831853f);
        k[0] = xAt(t);
        k[1] = yAt(t);
        k[2] = start_.pose.z;
        k[3] = start_.pose.roll;
        k[4] = start_.pose.pitch;
        k[5] = heading;
        k[7] = course_;
        k[8] = speed;
        k[9] = slip;
        k[10] = speed * std::cos(slip);
        k[11] = speed * std::sin(slip);
        k[13] = speed * dx_;
        k[14] = speed * dy_;
        k[17] = rolling ? start_.yawRate : 0.0f;
        const float a = decelerationAt(t);
        k[18] = a;
        k[19] = -a * std::cos(slip);
        k[20] = -a * std::sin(slip);
        k[22] = -a * dx_;
        k[23] = -a * dy_;
        k[24] = -a;
    }
    // The kinematic variables filled by kinematics().
    static const std::vector<int>& kinematicFlags()
    {
        static const std::vector<int> flags = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 17, 18, 19, 20, 22, 23, 24};
        return flags;
    }

private:
    // A stretch of the path with one deceleration, entered at a distance, time and speed.
    struct Piece {
        double distance, time, speed, decel;
    };

    // The patches the path meets (in their order) and the distances along the path at which
    // the friction may change: where the path crosses a patch edge and where a corner of a patch
    // it meets lies across it.
    void patchesOnPath(const EventData& data, std::vector<const Patch*>& met, std::vector<double>& at) const
    {
        const double x0 = start_.pose.x, y0 = start_.pose.y, dx = dx_, dy = dy_;
        for (const Patch& patch : data.patches) {
            bool crossed = EventData::holds(patch, start_.pose.x, start_.pose.y);
            const size_t first = at.size();
            for (int e = 0; e < 3; ++e) {
                const float* a = patch.corners[e];
                const float* b = patch.corners[(e + 1) % 3];
                const double ax = double(a[0]) - x0, ay = double(a[1]) - y0;
                const double ex = double(b[0]) - a[0], ey = double(b[1]) - a[1];
                at.push_back(ax * dx + ay * dy);
                const double denominator = dx * ey - dy * ex;
                if (denominator == 0)
                    continue;
                const double s = (ax * ey - ay * ex) / denominator;
                const double u = (ax * dy - ay * dx) / denominator;
                if (u >= 0 && u <= 1 && s > 0) {
                    at.push_back(s);
                    crossed = true;
                }
            }
            if (crossed)
                met.push_back(&patch);
            else
                at.resize(first);
        }
        at.erase(std::remove_if(at.begin(), at.end(), [](double s) { return !(s > 0) || !std::isfinite(s); }),
                 at.end());
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
    }

    // The pieces of the path up to rest.
    void plan(const EventData& data)
    {
        pieces_.clear();
        stopTime_ = 0;
        stopDistance_ = 0;
        if (!(speed0_ > 0)) {
            pieces_.push_back({0, 0, 0, decel_});
            return;
        }
        std::vector<const Patch*> met;
        std::vector<double> at;
        patchesOnPath(data, met, at);
        auto frictionAt = [&met](float x, float y) {
            for (const Patch* patch : met)
                if (EventData::holds(*patch, x, y))
                    return patch->friction;
            return kDefaultFriction;
        };
        const double g = gravity_;
        double distance = 0, time = 0, speed = speed0_;
        for (size_t k = 0; k <= at.size(); ++k) {
            const double end = k < at.size() ? at[k] : INFINITY;
            if (!(end > distance))
                continue;
            // The friction inside the stretch: at its middle (one step past its start for the last).
            const double probe = k < at.size() ? 0.5 * (distance + end) : distance + 1;
            const float mu = frictionAt(float(start_.pose.x + dx_ * probe), float(start_.pose.y + dy_ * probe));
            const double a = k == 0 ? double(decel_) : mu * g;
            pieces_.push_back({distance, time, speed, a});
            // Rest inside this stretch: v^2 = 2 a s.
            const double reach = a > 0 ? speed * speed / (2 * a) : INFINITY;
            if (reach <= end - distance) {
                stopDistance_ = float(distance + reach);
                stopTime_ = float(time + speed / a);
                return;
            }
            const double length = end - distance;
            const double after = std::sqrt(std::max(0.0, speed * speed - 2 * a * length));
            time += a > 0 ? (speed - after) / a : length / speed;
            distance = end;
            speed = after;
        }
        // Only a stretch without friction at the end (not reached: the last is beyond every patch).
        stopTime_ = INFINITY;
        stopDistance_ = INFINITY;
    }

    const Piece& pieceAt(float t) const
    {
        auto after = std::upper_bound(pieces_.begin(), pieces_.end(), double(t),
                                      [](double time, const Piece& p) { return time < p.time; });
        return after == pieces_.begin() ? pieces_.front() : *(after - 1);
    }
    float moving(float t) const { return std::max(0.0f, std::min(t, stopTime_)); }
    double travelled(float t) const
    {
        if (!(speed0_ > 0))
            return 0;
        if (!(t < stopTime_))
            return stopDistance_;
        const Piece& p = pieceAt(std::max(0.0f, t));
        const double tau = std::max(0.0, double(t) - p.time);
        return p.distance + p.speed * tau - 0.5 * p.decel * tau * tau;
    }

    VehicleStart start_;
    float mu_ = 0, gravity_ = kDefaultGravity;
    float vx_ = 0, vy_ = 0, speed0_ = 0, decel_ = 0, course_ = 0, dx_ = 0, dy_ = 0, stopTime_ = 0;
    float stopDistance_ = 0;
    std::vector<Piece> pieces_;
};

// One human: carried rigidly by a vehicle, or standing.
class Rider {
public:
    Rider(const HumanStart& start, const Slide* carrier) : start_(start), carrier_(carrier) {}
    int32_t id() const { return start_.id; }
    const Slide* carrier() const { return carrier_; }

    // Segment positions and angles (indices s x 22 + 0..5 of the human's first group).
    void kinematics(float t, float* k) const
    {
        std::fill(k, k + 330, 0.0f);
        for (int s = 0; s < 15; ++s) {
            Pose p = start_.segments[s];
            if (carrier_) {
                const Pose& v = carrier_->start().pose;
                const float turn = carrier_->headingAt(t) - v.yaw;
                const float ox = p.x - v.x, oy = p.y - v.y;
                const float c = std::cos(turn), sn = std::sin(turn);
                p.x = carrier_->xAt(t) + ox * c - oy * sn;
                p.y = carrier_->yAt(t) + ox * sn + oy * c;
                p.yaw += turn;
            }
            float* seg = k + s * 22;
            seg[0] = p.x;
            seg[1] = p.y;
            seg[2] = p.z;
            seg[3] = p.roll;
            seg[4] = p.pitch;
            seg[5] = p.yaw;
        }
    }

private:
    HumanStart start_;
    const Slide* carrier_;
};

// The motions of an event: vehicles first, then the humans with their carriers.
struct Motion {
    std::vector<Slide> slides;
    // The name of each slide's vehicle (empty when the program sent none).
    std::vector<std::string> names;
    std::vector<Rider> riders;
    float endTime = 0;
    float interval = 0.1f;
    int32_t rounds = 1;
    bool cutByMaxTime = false;

    explicit Motion(const EventData& data)
    {
        slides.reserve(data.vehicles.size());
        for (const VehicleStart& v : data.vehicles) {
            slides.emplace_back(v, data);
            const auto name = data.vehicleNames.find(v.id);
            names.push_back(name == data.vehicleNames.end() ? std::string() : name->second);
        }
        for (const HumanStart& h : data.humans) {
            if (!h.hasTable)
                continue;
            const int carrier = data.carrierIndex(h);
            riders.emplace_back(h, carrier >= 0 ? &slides[size_t(carrier)] : nullptr);
        }
        interval = data.outputInterval > 0 ? data.outputInterval : 0.1f;
        for (const Slide& s : slides)
            endTime = std::max(endTime, s.stopTime());
        if (data.maxTime > 0 && !(endTime <= data.maxTime)) {
            endTime = data.maxTime;
            cutByMaxTime = true;
        }
        if (!std::isfinite(endTime))
            endTime = 0;
        const double n = std::ceil(double(endTime) / double(interval) - 1e-6);
        rounds = int32_t(std::min<double>(std::max(0.0, n), kMaxRounds - 1)) + 1;
    }
    float timeOfRound(int32_t r) const { return std::min(endTime, float(r) * interval); }
};

}  // namespace standin
