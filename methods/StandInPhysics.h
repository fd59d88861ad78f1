#pragma once
// The simple, honest physics of the stand-in calculation methods: what they take from the data
// the program sends, and the motion they compute from it.
//
// Each vehicle starts at its position and velocity of event position 0 and slides to rest along
// its initial direction of travel at a constant deceleration of mu x g, mu being the friction of
// the surface patch under its initial position (0.7 where there is none) and g the case's
// gravity; its heading turns at its initial yaw rate until it rests. A human who is an occupant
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
        case wire::kCalcVehicleId:
            currentVehicle_ = length >= 4 ? i32(p) : 0;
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

    // The friction under a point: the first patch whose triangle holds it (seen from above).
    float frictionAt(float x, float y) const
    {
        for (const Patch& patch : patches) {
            const float(&c)[3][3] = patch.corners;
            const double d1 = side(x, y, c[0], c[1]), d2 = side(x, y, c[1], c[2]), d3 = side(x, y, c[2], c[0]);
            const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
            const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
            if (!(negative && positive) && std::isfinite(patch.friction) && patch.friction >= 0)
                return patch.friction;
        }
        return kDefaultFriction;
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
};

// One vehicle sliding to rest.
class Slide {
public:
    Slide(const VehicleStart& start, float mu, float gravity) : start_(start), mu_(mu)
    {
        const float c = std::cos(start.pose.yaw), s = std::sin(start.pose.yaw);
        vx_ = start.u * c - start.v * s;
        vy_ = start.u * s + start.v * c;
        speed0_ = std::sqrt(vx_ * vx_ + vy_ * vy_);
        decel_ = mu * gravity;
        // Values beyond the float range (a damaged message) give a vehicle at rest.
        if (!std::isfinite(speed0_) || !std::isfinite(decel_) || decel_ < 0) {
            vx_ = vy_ = speed0_ = 0;
            decel_ = std::isfinite(decel_) && decel_ >= 0 ? decel_ : 0;
        }
        course_ = speed0_ > 0 ? std::atan2(vy_, vx_) : start.pose.yaw;
        dx_ = speed0_ > 0 ? vx_ / speed0_ : 0.0f;
        dy_ = speed0_ > 0 ? vy_ / speed0_ : 0.0f;
        stopTime_ = speed0_ <= 0 ? 0.0f : decel_ > 0 ? speed0_ / decel_ : INFINITY;
    }

    int32_t id() const { return start_.id; }
    float mu() const { return mu_; }
    float deceleration() const { return decel_; }
    float initialSpeed() const { return speed0_; }
    float stopTime() const { return stopTime_; }
    float stopDistance() const { return travelled(stopTime_); }
    // Exactly 0 once at rest (the rounding of v0 - a t at the stop time never goes below 0).
    float speedAt(float t) const { return t >= stopTime_ ? 0.0f : std::max(0.0f, speed0_ - decel_ * moving(t)); }
    float headingAt(float t) const { return start_.pose.yaw + start_.yawRate * moving(t); }
    float xAt(float t) const { return start_.pose.x + dx_ * travelled(t); }
    float yAt(float t) const { return start_.pose.y + dy_ * travelled(t); }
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
        const float a = rolling && speed0_ > 0 ? decel_ : 0.0f;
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
    float moving(float t) const { return std::max(0.0f, std::min(t, stopTime_)); }
    float travelled(float t) const
    {
        const float tau = moving(t);
        return speed0_ * tau - 0.5f * decel_ * tau * tau;
    }

    VehicleStart start_;
    float mu_;
    float vx_ = 0, vy_ = 0, speed0_ = 0, decel_ = 0, course_ = 0, dx_ = 0, dy_ = 0, stopTime_ = 0;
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
    std::vector<Rider> riders;
    float endTime = 0;
    float interval = 0.1f;
    int32_t rounds = 1;
    bool cutByMaxTime = false;

    explicit Motion(const EventData& data)
    {
        slides.reserve(data.vehicles.size());
        for (const VehicleStart& v : data.vehicles)
            slides.emplace_back(v, data.frictionAt(v.pose.x, v.pose.y), data.gravity);
        for (const HumanStart& h : data.humans) {
            if (!h.hasTable)
                continue;
            const Slide* carrier = nullptr;
            if (h.location != kPedestrianLocation) {
                float best = INFINITY;
                for (const Slide& s : slides) {
                    const float dx = h.segments[0].x - s.start().pose.x, dy = h.segments[0].y - s.start().pose.y;
                    if (dx * dx + dy * dy < best) {
                        best = dx * dx + dy * dy;
                        carrier = &s;
                    }
                }
            }
            riders.emplace_back(h, carrier);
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
