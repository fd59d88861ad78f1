// Damaged data messages at the stand-in calculation methods: each message of an event, as the
// program sends it, mutated and taken among the others. What was taken always gives a motion
// with a bounded number of rounds and speeds that are numbers, never below zero.
#include "FuzzSupport.h"

#include "methods/StandInPhysics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace fuzz;

struct Message {
    int32_t type;
    Bytes bytes;
};

void put(Bytes& b, size_t at, float v)
{
    std::memcpy(b.data() + at, &v, 4);
}

void put(Bytes& b, size_t at, int32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// An event of two vehicles and a human, as the program sends it, in order.
std::vector<Message> eventMessages()
{
    std::vector<Message> out;
    Bytes info(2276, 0);
    put(info, standin::wire::kOutputIntervalAt, 0.05f);
    put(info, standin::wire::kMaxTimeAt, 8.0f);
    out.push_back({standin::wire::kCalcInfo, info});
    for (int v = 0; v < 2; ++v) {
        Bytes vehicle(596, 0);
        put(vehicle, 0, int32_t(0x5645001 + v));
        out.push_back({standin::wire::kVehicleInfo, vehicle});
        // The first vehicle can tow, the second can be towed.
        Bytes connects(84, 0);
        put(connects, 0, int32_t(v));
        put(connects, standin::wire::kRearConnectionAt, int32_t(1 - v));
        out.push_back({standin::wire::kVehicleConnects, connects});
        Bytes id(4, 0);
        put(id, 0, int32_t(0x5645001 + v));
        out.push_back({standin::wire::kCalcVehicleId, id});
        Bytes positions(640, 0);
        put(positions, 4, 100.0f * float(v));
        put(positions, 24, 0.5f * float(v));
        put(positions, 32, 500.0f);
        put(positions, 36, 20.0f);
        put(positions, 60, 0.1f);
        out.push_back({standin::wire::kCalcVehiclePosVel, positions});
    }
    Bytes human(10588, 0);
    put(human, 0, int32_t(0x4855001));
    put(human, 36, int32_t(0));
    out.push_back({standin::wire::kHumanInfo, human});
    Bytes table(4 + 9600, 0);
    put(table, 0, int32_t(0x4855001));
    for (int s = 0; s < 15; ++s)
        put(table, 4 + size_t(s) * 80 + 4, 10.0f + float(s));
    out.push_back({standin::wire::kCalcHumanData, table});
    Bytes physics(164, 0);
    put(physics, standin::wire::kGravityAt, 386.4f);
    put(physics, 20, int32_t(2));
    out.push_back({standin::wire::kEnvironPhysData, physics});
    Bytes patches(2 * standin::wire::kPatchSize, 0);
    for (int p = 0; p < 2; ++p) {
        const size_t at = size_t(p) * standin::wire::kPatchSize;
        const float corners[9] = {-1000, -1000, 0, 1000, -1000, 0, 0, 1000 + 500.0f * float(p), 0};
        std::memcpy(patches.data() + at, corners, sizeof corners);
        put(patches, at + standin::wire::kPatchFrictionAt, 0.4f + 0.2f * float(p));
    }
    out.push_back({standin::wire::kEnvironPolys, patches});
    return out;
}

void checkMotion(const standin::EventData& data)
{
    const standin::Motion motion(data);
    ASSERT_GE(motion.rounds, 1);
    ASSERT_LE(motion.rounds, standin::kMaxRounds);
    ASSERT_TRUE(std::isfinite(motion.endTime));
    ASSERT_GE(motion.endTime, 0.0f);
    float k[32];
    float h[330];
    for (int32_t r : {0, motion.rounds / 2, motion.rounds - 1}) {
        const float t = motion.timeOfRound(r);
        ASSERT_TRUE(std::isfinite(t));
        for (const standin::Slide& s : motion.slides) {
            s.kinematics(t, k);
            ASSERT_TRUE(std::isfinite(k[8])) << "speed";
            ASSERT_GE(k[8], 0.0f);
            ASSERT_TRUE(std::isfinite(s.deceleration()));
        }
        for (const standin::Rider& rider : motion.riders)
            rider.kinematics(t, h);
    }
    // The object units stay within the header's 40 entries of 19 members.
    const std::vector<standin::ObjectUnit> units = standin::objectUnits(data);
    ASSERT_LE(units.size(), 40u);
    for (const standin::ObjectUnit& unit : units)
        ASSERT_LE(unit.members.size(), 19u);
    std::vector<unsigned char> header(size_t(standin::wire::kHeaderSize), 0);
    standin::putObjectUnits(header.data(), units);
}

}  // namespace

TEST(StandInDataFuzz, DamagedDataMessagesGiveABoundedMotion)
{
    const std::vector<Message> messages = eventMessages();
    {
        standin::EventData data;
        for (const Message& m : messages)
            data.take(m.type, reinterpret_cast<const unsigned char*>(m.bytes.data()), int32_t(m.bytes.size()));
        ASSERT_EQ(data.vehicles.size(), 2u);
        ASSERT_EQ(data.humans.size(), 1u);
        ASSERT_EQ(data.patches.size(), 2u);
        checkMotion(data);
    }
    for (size_t which = 0; which < messages.size(); ++which) {
        SCOPED_TRACE("message " + std::to_string(messages[which].type));
        MutationPlan plan;
        plan.seed = 41 + which;
        plan.truncations = 120;
        plan.flips = 150;
        plan.words = 250;
        // The fields the stand-in reads.
        for (size_t at : {0, 4, 8, 12, 16, 20, 24, 32, 36, 60, 116, 120, 384, 388})
            if (at < messages[which].bytes.size())
                plan.hotSpots.push_back(at);
        forEachMutant(messages[which].bytes, plan, [&](const Mutant& m) {
            SCOPED_TRACE(m.what);
            standin::EventData data;
            for (size_t i = 0; i < messages.size(); ++i) {
                const Bytes& bytes = i == which ? m.bytes : messages[i].bytes;
                data.take(messages[i].type, reinterpret_cast<const unsigned char*>(bytes.data()),
                          int32_t(bytes.size()));
            }
            checkMotion(data);
        });
    }
}

// Floats at the edges of their range in the fields the stand-in computes with.
TEST(StandInDataFuzz, ExtremeFloatsGiveABoundedMotion)
{
    const float huge = 3.0e38f;
    const float values[] = {huge, -huge, INFINITY, -INFINITY, NAN, 1e-38f, -1e-30f, 0.0f, 1e30f};
    struct Field {
        int32_t type;
        size_t at;
    } fields[] = {{standin::wire::kCalcInfo, size_t(standin::wire::kOutputIntervalAt)},
                  {standin::wire::kCalcInfo, size_t(standin::wire::kMaxTimeAt)},
                  {standin::wire::kCalcVehiclePosVel, 4},
                  {standin::wire::kCalcVehiclePosVel, 24},
                  {standin::wire::kCalcVehiclePosVel, 32},
                  {standin::wire::kCalcVehiclePosVel, 36},
                  {standin::wire::kCalcVehiclePosVel, 60},
                  {standin::wire::kEnvironPhysData, size_t(standin::wire::kGravityAt)},
                  {standin::wire::kEnvironPolys, size_t(standin::wire::kPatchFrictionAt)},
                  {standin::wire::kEnvironPolys, 0}};
    for (const Field& f : fields) {
        for (float value : values) {
            SCOPED_TRACE("type " + std::to_string(f.type) + " at " + std::to_string(f.at) + " = " +
                         std::to_string(value));
            std::vector<Message> messages = eventMessages();
            for (Message& m : messages)
                if (m.type == f.type)
                    put(m.bytes, f.at, value);
            standin::EventData data;
            for (const Message& m : messages)
                data.take(m.type, reinterpret_cast<const unsigned char*>(m.bytes.data()), int32_t(m.bytes.size()));
            checkMotion(data);
        }
    }
}
