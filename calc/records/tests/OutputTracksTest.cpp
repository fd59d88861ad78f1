/*
 * Checks the recorded output of vehicles and humans over time: finding a step by time, turning a
 * variable's path into an index or labels, and moving steps and set-ups between wire messages,
 * case-file blocks and older layouts. Wire tests fill a payload with a number pattern, overwrite
 * the words that hold counts, parse it and compare values by byte offset. What was parsed is then
 * written to memory, read back and written again, and the two blocks must match. Older layouts are
 * built field by field with a different base number per group, so a value read back tells where it
 * was stored.
 */
#include "calc/records/OutputTracks.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

// Little-endian bytes built field by field.
class Bytes {
public:
    Bytes& i16(int16_t v) { return raw(&v, 2); }
    Bytes& i32(int32_t v) { return raw(&v, 4); }
    Bytes& f32(float v) { return raw(&v, 4); }
    // The bytes are appended in the host's order, and returning the object lets a whole block be
    // written as one chain.
    Bytes& raw(const void* p, size_t n)
    {
        const char* c = static_cast<const char*>(p);
        data.insert(data.end(), c, c + n);
        return *this;
    }
    // A stored group: count, then values base, base + 1, ...
    Bytes& group(int n, float base) { return i32(n).values(n, base); }
    // Values without a count in front, as the raw layout and the optional parts of a step store
    // them.
    Bytes& values(int n, float base)
    {
        for (int i = 0; i < n; ++i)
            f32(base + float(i));
        return *this;
    }
    Bytes& flags(int n, int32_t v)
    {
        for (int i = 0; i < n; ++i)
            i32(v);
        return *this;
    }
    int32_t size() const { return int32_t(data.size()); }
    std::vector<char> data;
};

// A payload of the given size whose 4-byte words are a running float pattern.
std::vector<char> patternPayload(int32_t size, int32_t id)
{
    // The bytes after the last whole word stay 0, which matters only for the sizes that are
    // deliberately not a multiple of 4.
    std::vector<char> p(size_t(size), 0);
    for (int32_t at = 0; at + 4 <= size; at += 4) {
        // Word n holds n / 2, so neighbouring words differ and a field read one word off is
        // noticed.
        float v = float(at / 4) * 0.5f;
        std::memcpy(&p[size_t(at)], &v, 4);
    }
    // The first word is the object's id, so a payload needs at least 4 bytes.
    std::memcpy(p.data(), &id, 4);
    return p;
}

// The offset is not checked here; the caller must keep offset + 4 within the payload.
void putI32(std::vector<char>& p, int32_t offset, int32_t v)
{
    std::memcpy(&p[size_t(offset)], &v, 4);
}

float wordAt(const std::vector<char>& p, int32_t offset)
{
    float v;
    std::memcpy(&v, &p[size_t(offset)], 4);
    return v;
}

// Works for steps, set-ups and whole tracks alike, since they share the same ReadWrite call. A
// failed write is reported, and the bytes written so far are still returned.
template <typename T>
std::vector<char> writeBlock(T& block)
{
    CBinFile file;
    file.openMemory();
    EXPECT_TRUE(block.ReadWrite(file, kTransferWrite));
    return file.memory();
}

// The optional count of bytes left lets a test show that a reader took exactly its own block. It
// is filled in after a failed read as well.
template <typename T>
bool readBlock(T& block, const std::vector<char>& bytes, int64_t* left = nullptr)
{
    CBinFile file;
    file.openMemory(bytes);
    bool ok = block.ReadWrite(file, kTransferRead);
    if (left)
        *left = file.bytesLeft();
    return ok;
}

// The first kinematic value serves as a marker to recognise a copied step by.
std::unique_ptr<CaVeOutputTrackNode> stepAt(float t, float x = 0)
{
    auto s = std::make_unique<CaVeOutputTrackNode>();
    s->time = t;
    s->kinematic[0] = x;
    return s;
}

}  // namespace

TEST(OutputTracks, NearestStepTakesTheEarlierAtHalfwayAndNothingAfterTheEnd)
{
    CaVeOutputTrackManager track;
    for (float t : {0.0f, 1.0f, 2.0f, 4.0f})
        track.append(stepAt(t, t));
    struct Case {
        float t;
        float expected;  // -1: none
    };
    // With steps at 0, 1, 2 and 4, a time halfway between two goes to the earlier one: 0.5 gives
    // 0, and 3.0 gives 2. A time ahead of the track gives the first step, but one past the end
    // gives none, and so does a NaN.
    const Case cases[] = {{-5, 0}, {0, 0}, {0.49f, 0}, {0.5f, 0}, {0.51f, 1}, {1.5f, 1}, {3.0f, 2},
                          {3.01f, 4}, {4, 4}, {4.01f, -1}, {NAN, -1}};
    for (const Case& c : cases) {
        const CaVeOutputTrackNode* step = track.findStepAtTime(c.t);
        EXPECT_EQ(step ? step->time : -1.0f, c.expected) << c.t;
        // The fast search must return the same step as the plain walk, not merely one with an
        // equal time.
        EXPECT_EQ(step, track.findStepAtTimeByWalk(c.t)) << c.t;
    }
    CaVeOutputTrackNode copy;
    // Copying differs from finding at the end of the track: 9.0 is past the last step at 4.0, yet
    // the last step is copied.
    EXPECT_TRUE(track.copyNearestStep(9.0f, copy));
    EXPECT_EQ(copy.time, 4.0f);
    EXPECT_TRUE(track.copyNearestStep(0.6f, copy));
    EXPECT_EQ(copy.kinematic[0], 1.0f);
    EXPECT_EQ(getTrackEndTime(track), 4.0f);

    MessageRecorder recorder;
    CaVeOutputTrackManager empty;
    EXPECT_FALSE(empty.findStepAtTime(0));
    // Without steps there is nothing to copy, so the call fails and shows a message; the end time
    // of an empty track is simply 0.
    EXPECT_FALSE(empty.copyNearestStep(0, copy));
    EXPECT_EQ(recorder.lastText(), languageText("ErOTinvalidTime"));
    EXPECT_EQ(getTrackEndTime(empty), 0.0f);
}

TEST(OutputTracks, BisectionAgreesWithTheWalkOnAnyTrack)
{
    // The fixed seed makes the same probes come up in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(0.0f, 1.0f);
    for (int trackNo = 0; trackNo < 40; ++trackNo) {
        CaHuOutputTrackManager track;
        // Ascending with repeated times, and every fourth track with one time out of order.
        float t = 0;
        // The lengths run from 1 to 118 steps, so very short tracks are covered too.
        int n = 1 + trackNo * 3;
        for (int i = 0; i < n; ++i) {
            auto step = std::make_unique<CaHuOutputTrackNode>();
            // The step in the middle goes 5 below the running time without changing it, so the
            // steps after it carry on as before. This breaks the order a bisection depends on.
            if (trackNo % 4 == 3 && i == n / 2)
                step->time = t - 5.0f;
            else
                step->time = (t += (i % 3 == 0 ? 0.0f : 0.25f));
            track.append(std::move(step));
        }
        // Repeated times still count as ascending; only the step set back in time makes the track
        // unordered.
        EXPECT_EQ(track.timesAscending(), trackNo % 4 != 3 || n < 3);
        // These two lie ahead of time 0 and beyond the last step.
        std::vector<float> probes = {-1.0f, t + 1.0f};
        for (float x : track.times()) {
            probes.push_back(x);
            // 0.25 and 0.125 are exact in binary, so these are true ties and not values a rounding
            // error has moved to one side.
            probes.push_back(x + 0.125f);  // exactly halfway between steps 0.25 apart
            probes.push_back(x + jitter(random) * 0.25f);
        }
        for (float p : probes) {
            // The results must agree on the unordered tracks as well, so the fast search cannot
            // simply assume ascending times.
            EXPECT_EQ(track.findStepAtTime(p), track.findStepAtTimeByWalk(p)) << trackNo << " " << p;
            EXPECT_EQ(track.interpolationIndex(p), track.interpolationIndexByWalk(p)) << trackNo << " " << p;
        }
    }
}

TEST(OutputTracks, VariableIndicesFollowTheirGroups)
{
    struct Case {
        bool vehicle;
        VariableIdentity variable;
        int32_t index;
    };
    // An index is built level by level, each level multiplied by the number of values below it.
    // For the path 4, 2, 1, 1, 42 that is 2 * 172 + 86 + 43 + 42 = 515, the last of the 516 tire
    // values. Most accepted rows name the last value of their group, and several refused ones go
    // one step beyond a level's end. A negative level is refused too, and some groups have no flat
    // index at all.
    const Case cases[] = {
        {false, {0, 14, 21}, 14 * 22 + 21},
        {false, {0, 15, 0}, -1},
        {false, {1, 13, 20}, 13 * 21 + 20},
        {false, {1, 14, 0}, -1},  // joint 14 does not exist
        {false, {3, 8, 3, 5}, 8 * 24 + 3 * 6 + 5},
        {false, {4, 8, 6}, 8 * 7 + 6},
        {false, {2, 0, 0, 0, 0, 0, 0, 0}, -1},
        {true, {0, 31}, 31},
        {true, {0, 32}, -1},
        {true, {2, 4, 16}, 4 * 17 + 16},
        {true, {4, 2, 1, 1, 42}, 2 * 172 + 86 + 43 + 42},
        {true, {4, 3, 0, 0, 0}, -1},
        {true, {5, 2, 1, 66}, 2 * 134 + 67 + 66},
        {true, {10, 8, 3, 7}, 8 * 32 + 3 * 8 + 7},
        {true, {11, 8, 7}, 8 * 8 + 7},
        {true, {12, 4}, 4},
        {true, {9, 0, 0, 0, 0, 0, 0, 0}, -1},
        {true, {3, -1}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.vehicle ? getVeVariableIndex(c.variable) : getHuVariableIndex(c.variable), c.index)
            << c.vehicle << " " << c.variable.v[0] << " " << c.variable.v[1];

    MessageRecorder recorder;
    // A number that belongs to no group gives -1 like the others and also shows a message.
    EXPECT_EQ(getVeVariableIndex({13, 0}), -1);
    EXPECT_EQ(getHuVariableIndex({5, 0}), -1);
    EXPECT_EQ(recorder.texts(), (std::vector<std::string>{"Unreachable Code reached!", "Unreachable Code reached!"}));
    // The length counts the levels after the group number. A tire value has four of them, which
    // matches the five numbers of its full path.
    EXPECT_EQ(getHuNameLength(2), 7);
    EXPECT_EQ(getVeNameLength(4), 4);
    EXPECT_EQ(getVeNameLength(6), 1);
    EXPECT_EQ(getVeNameLength(13), 0);
}

TEST(OutputTracks, NamesListTheLabelsOfEveryLevel)
{
    // The first label is the group's and each further one belongs to a level, so the list has one
    // entry per number of the path. Indices count from 0: axle 1 is labelled "Axle2Out", and side
    // 0 is the right side.
    EXPECT_EQ(getVeVariableLabels({4, 1, 0, 1, 6}),
              (std::vector<std::string>{"TiresOut", "Axle2Out", "VeRightSide", "InnerOut", "VehTireFLong"}));
    EXPECT_EQ(getVeVariableLabels({5, 2, 1, 7}),
              (std::vector<std::string>{"WheelsOut", "Axle3Out", "VeLeftSide", "VehWheelSteerDelta"}));
    EXPECT_EQ(getHuVariableLabels({0, 3, 1}, false),
              (std::vector<std::string>{"KinematicOut", "HumanSegment3", "HumOccKinematicy"}));
    // The flag selects a different label for the value itself, while the group and the segment
    // keep theirs.
    EXPECT_EQ(getHuVariableLabels({0, 3, 1}, true),
              (std::vector<std::string>{"KinematicOut", "HumanSegment3", "HumPedKinematicY"}));
    EXPECT_EQ(getHuVariableLabels({3, 0, 2, 4}, false),
              (std::vector<std::string>{"BeltOut", "VehicleFRBeltLocnButn", "RtLapOut", "HumBeltForce"}));
    // Only the last label is returned, and the -1 entries in the middle of the path do not prevent
    // it. An index beyond the group gives an empty text.
    EXPECT_EQ(getVeLastLabel({9, 0, 1, -1, 1, 2, -1, 4}), "VehContactForce");
    EXPECT_EQ(getVeLastLabel({0, 40}), "");
    // The summands are the sizes of the label lists, among them 22 values of a segment, 21 of a
    // joint, 43 of a tire and 67 of a wheel. A label added or lost anywhere changes the total.
    EXPECT_EQ(allOutputVariableLabels().size(), 22u + 3 + 21 + 7 + 6 + 7 + 32 + 24 + 17 + 17 + 43 + 67 + 15 + 8 + 22 +
                                                    7 + 8 + 8 + 5);
}

TEST(OutputTracks, SetUpTestsReadTheRightFlags)
{
    CaVeOutputTrackSetup setup;
    // Seat 2, section 1, value 3: each seat has 4 sections of 8 values, so the flag lies at 75,
    // within the seat's range of 64 to 95.
    setup.belts[2 * 32 + 1 * 8 + 3] = 1;
    setup.kinetic[5] = 2;
    // One level given: exactly that seat's 32 flags.
    for (int seat = 0; seat < 9; ++seat)
        EXPECT_EQ(isAnyBeltOrBagRecorded(setup, {10, seat, -1, -1}, 1), seat == 2 ? 1 : 0) << seat;
    // The last argument says how many levels of the path to honour. With two, only the 8 flags of
    // one section are looked at, so section 1 finds the flag and section 0 does not.
    EXPECT_EQ(isAnyBeltOrBagRecorded(setup, {10, 2, 1, -1}, 2), 1);
    EXPECT_EQ(isAnyBeltOrBagRecorded(setup, {10, 2, 0, -1}, 2), 0);
    // With no level given, all seats are searched.
    EXPECT_EQ(isAnyBeltOrBagRecorded(setup, {10}, 0), 1);
    EXPECT_EQ(isAnyBeltOrBagRecorded(setup, {11}, 0), 0);
    // Group 1 is neither belts nor airbags, and the answer 255 keeps that apart from a plain no.
    EXPECT_EQ(isAnyBeltOrBagRecorded(setup, {1}, 0), 255);
    // A flag of 2 counts as recorded, because being recorded asks for nonzero and the other test
    // for exactly 1. An index past the group is simply not recorded.
    EXPECT_TRUE(setup.isRecorded({1, 5}));
    EXPECT_FALSE(setup.isFlagOne({1, 5}));
    EXPECT_FALSE(setup.isRecorded({1, 99}));
    // Contact flags exist only once a contacts set-up arrived.
    EXPECT_FALSE(setup.contactFlagIsSet(0));
    // One interaction has 1750 flags, so 1749 is the last index and 1750 lies just outside.
    setup.resizeContacts(1);
    setup.contacts[10] = 3;
    EXPECT_TRUE(setup.contactFlagIsSet(10));
    EXPECT_FALSE(setup.contactFlagIsOne(10));
    EXPECT_FALSE(setup.contactFlagIsSet(-1));
    EXPECT_FALSE(setup.contactFlagIsSet(1750));

    CaHuOutputTrackSetup human;
    // Human belts have 24 flags per seat, 4 sections of 6. This is the last flag of seat 5, so a
    // range that ends one too early misses it.
    human.belts[5 * 24 + 23] = 1;
    EXPECT_EQ(isAnyBeltOrBagRecorded(human, {3, 5, -1, -1}, 1), 1);
    EXPECT_EQ(isAnyBeltOrBagRecorded(human, {3, 4, -1, -1}, 1), 0);
    EXPECT_EQ(isAnyBeltOrBagRecorded(human, {3, 5, 3, -1}, 2), 1);
    EXPECT_EQ(isAnyBeltOrBagRecorded(human, {3, 5, 2, -1}, 2), 0);
}

TEST(OutputTracks, WireStepsOfThePartsSizesRoundTripThroughTheCaseFile)
{
    VehicleStepWireRules rules;
    // Optional values are read only if the rules give them a place, so all three kinds are
    // switched on for this payload.
    rules.damageValues = rules.contactValues = rules.lightValues = true;
    rules.maxContacts = 3;
    // Fixed part plus 2 damage entries, 1 interaction and 3 lights.
    const int32_t size = output_wire::kVehicleStepFixed + 2 * 68 + 7000 + 3 * 20;
    std::vector<char> p = patternPayload(size, 0x5645001);
    // The pattern leaves float bits in the words that are read as integers, so each count must be
    // set by hand. A 0 in this word means that damage values are present; any other number means
    // that they are absent.
    putI32(p, 584, 0);     // damage values present
    putI32(p, 588, 2);     // damage count
    putI32(p, 592, 1);     // new crush
    putI32(p, 4452, 1);    // contact count
    putI32(p, 5900, 3);    // light count
    putI32(p, 5904, 77);   // light word
    CaVeOutputTrackNode step;
    std::string why;
    ASSERT_TRUE(parseVehicleStep(p.data(), size, rules, step, why)) << why;
    EXPECT_EQ(payloadObjectId(p.data(), size), 0x5645001);
    EXPECT_EQ(step.time, wordAt(p, 4));
    EXPECT_EQ(step.kinematic[31], wordAt(p, 8 + 31 * 4));
    EXPECT_EQ(step.tires[515], wordAt(p, 600 + 515 * 4));
    EXPECT_EQ(step.wheels[0], wordAt(p, 2664));
    EXPECT_EQ(step.driver[21], wordAt(p, 4364 + 21 * 4));
    EXPECT_EQ(step.airbags[71], wordAt(p, 5612 + 71 * 4));
    ASSERT_EQ(step.damage.size(), 34u);
    // The optional values follow the fixed part from byte 5912 in a fixed order: damage, contacts,
    // lights. Two damage entries of 17 floats take 136 bytes, which is where the contacts begin.
    EXPECT_EQ(step.damage[0], wordAt(p, 5912));
    ASSERT_EQ(step.contacts.size(), 1750u);
    EXPECT_EQ(step.contacts[1749], wordAt(p, 5912 + 136 + 1749 * 4));
    ASSERT_EQ(step.lights.size(), 15u);
    // The last light value must be the last word of the payload, so nothing lies unread behind it.
    EXPECT_EQ(step.lights[14], wordAt(p, size - 4));
    EXPECT_EQ(step.lightWord, 77);
    EXPECT_EQ(step.newCrush, 1);

    std::vector<char> block = writeBlock(step);
    CaVeOutputTrackNode back;
    int64_t left = -1;
    // With no bytes left and equal blocks on rewriting, the reader and the writer agree on each
    // field and its size.
    ASSERT_TRUE(readBlock(back, block, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(writeBlock(back), block);
    EXPECT_EQ(back.damage, step.damage);
    EXPECT_EQ(back.lights, step.lights);

    // A human step with two interactions: 3500 contact values.
    const int32_t hsize = output_wire::kHumanStepFixed + 2 * 7000;
    std::vector<char> h = patternPayload(hsize, 0x4855002);
    putI32(h, 2504, 2);
    CaHuOutputTrackNode human;
    ASSERT_TRUE(parseHumanStep(h.data(), hsize, 2, human, why)) << why;
    EXPECT_EQ(human.contacts.size(), 3500u);
    EXPECT_EQ(human.joint[293], wordAt(h, 1328 + 293 * 4));
    EXPECT_EQ(human.airbags[62], wordAt(h, 3376 + 62 * 4));
    std::vector<char> hblock = writeBlock(human);
    CaHuOutputTrackNode hback;
    ASSERT_TRUE(readBlock(hback, hblock));
    EXPECT_EQ(writeBlock(hback), hblock);
    EXPECT_EQ(hback.contacts, human.contacts);

    std::vector<char> h0 = patternPayload(output_wire::kHumanStepFixed, 1);
    putI32(h0, 2504, 0);
    // The target still holds 3500 contact values from the parse above, and a count of 0 must empty
    // it.
    ASSERT_TRUE(parseHumanStep(h0.data(), int32_t(h0.size()), 2, human, why));
    EXPECT_TRUE(human.contacts.empty());
}

// A step is parsed in place: parsed into one that held another step (with damage, contacts and
// lights, delivered) it is the step a new one gives, its optional groups as the message has them.
TEST(OutputTracks, WireStepsParsedIntoAUsedStepEqualANewOne)
{
    VehicleStepWireRules rules;
    rules.damageValues = rules.contactValues = rules.lightValues = true;
    rules.maxContacts = 3;
    const int32_t full = output_wire::kVehicleStepFixed + 2 * 68 + 7000 + 3 * 20;
    std::vector<char> rich = patternPayload(full, 0x5645001);
    putI32(rich, 584, 0);
    putI32(rich, 588, 2);
    putI32(rich, 4452, 1);
    putI32(rich, 5900, 3);
    std::vector<char> plain = patternPayload(output_wire::kVehicleStepFixed, 0x5645002);
    // Damage is marked absent and all counts are 0, so this payload is just the fixed part.
    putI32(plain, 584, -1);
    putI32(plain, 588, 0);
    putI32(plain, 4452, 0);
    putI32(plain, 5900, 0);
    std::string why;
    // Parsing the plain payload over a full step shows leftovers, and parsing the full one over a
    // full step shows values added twice.
    for (const std::vector<char>* p : {&plain, &rich}) {
        CaVeOutputTrackNode fresh;
        ASSERT_TRUE(parseVehicleStep(p->data(), int32_t(p->size()), rules, fresh, why)) << why;
        CaVeOutputTrackNode used;
        ASSERT_TRUE(parseVehicleStep(rich.data(), full, rules, used, why)) << why;
        // The delivered mark is not in the message, so the parser has to reset it by itself.
        used.delivered = 1;
        ASSERT_TRUE(parseVehicleStep(p->data(), int32_t(p->size()), rules, used, why)) << why;
        EXPECT_EQ(used.delivered, 0);
        // Comparing whole blocks covers the fixed values as well as the counts.
        EXPECT_EQ(writeBlock(used), writeBlock(fresh));
        EXPECT_EQ(used.damage, fresh.damage);
        EXPECT_EQ(used.contacts, fresh.contacts);
        EXPECT_EQ(used.lights, fresh.lights);
    }

    // The human step goes through the same check, from one interaction down to none.
    std::vector<char> withContacts = patternPayload(output_wire::kHumanStepFixed + 7000, 0x4855001);
    putI32(withContacts, 2504, 1);
    std::vector<char> without = patternPayload(output_wire::kHumanStepFixed, 0x4855002);
    putI32(without, 2504, 0);
    CaHuOutputTrackNode fresh, used;
    ASSERT_TRUE(parseHumanStep(without.data(), int32_t(without.size()), 1, fresh, why)) << why;
    ASSERT_TRUE(parseHumanStep(withContacts.data(), int32_t(withContacts.size()), 1, used, why)) << why;
    used.delivered = 1;
    ASSERT_TRUE(parseHumanStep(without.data(), int32_t(without.size()), 1, used, why)) << why;
    EXPECT_EQ(used.delivered, 0);
    EXPECT_TRUE(used.contacts.empty());
    EXPECT_EQ(writeBlock(used), writeBlock(fresh));
}

TEST(OutputTracks, WireStepsThatDoNotFitAreRefused)
{
    VehicleStepWireRules rules;
    rules.damageValues = rules.contactValues = true;
    rules.maxContacts = 1;
    struct Case {
        const char* what;
        int32_t size;
        std::vector<std::pair<int32_t, int32_t>> words;
        bool accepted;
    };
    const int32_t fixed = output_wire::kVehicleStepFixed;
    // The size must match exactly what the counts and the rules call for, so one word too many is
    // refused like one byte too few. Two contacts are refused although their bytes are there,
    // because the event has only one interaction. A negative count is refused even where no values
    // would be read.
    const Case cases[] = {
        {"fixed part only", fixed, {}, true},
        {"one byte short", fixed - 1, {}, false},
        {"one word too long", fixed + 4, {}, false},
        {"damage absent: no values even with a count", fixed, {{584, 1}, {588, 5}}, true},
        {"damage values announced but missing", fixed, {{584, 0}, {588, 5}}, false},
        {"negative damage count", fixed, {{584, 1}, {588, -1}}, false},
        {"contacts above the interactions", fixed + 2 * 7000, {{4452, 2}}, false},
        {"negative light count", fixed, {{5900, -3}}, false},
        {"lights without the capability carry no values", fixed, {{5900, 3}}, true},
    };
    for (const Case& c : cases) {
        std::vector<char> p = patternPayload(c.size, 7);
        // Damage absent and counts of 0 form an acceptable fixed part, and each case changes only
        // the words it names.
        putI32(p, 584, -1);
        putI32(p, 588, 0);
        putI32(p, 4452, 0);
        putI32(p, 5900, 0);
        // A word beyond a shortened payload is left out, so the overwrite stays inside the buffer.
        for (auto [offset, value] : c.words)
            if (offset + 4 <= c.size)
                putI32(p, offset, value);
        CaVeOutputTrackNode step;
        // The odd time shows whether a refused message wrote anything. The parser must settle the
        // counts and the size before it stores its first value.
        step.time = -99;
        std::string why;
        EXPECT_EQ(parseVehicleStep(p.data(), c.size, rules, step, why), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_FALSE(why.empty()) << c.what;
            EXPECT_EQ(step.time, -99) << c.what;  // untouched
        } else {
            EXPECT_TRUE(step.damage.empty()) << c.what;
        }
    }
    std::string why;
    CaHuOutputTrackNode human;
    std::vector<char> h = patternPayload(output_wire::kHumanStepFixed + 7000, 1);
    putI32(h, 2504, 1);
    // The same bytes would do under a limit of one interaction; with a limit of 0 the count is too
    // high. The next line keeps the limit and takes away one word, and the last passes no bytes at
    // all.
    EXPECT_FALSE(parseHumanStep(h.data(), int32_t(h.size()), 0, human, why));
    EXPECT_FALSE(parseHumanStep(h.data(), int32_t(h.size()) - 4, 1, human, why));
    EXPECT_FALSE(parseHumanStep(nullptr, 0, 1, human, why));
}

// A method's step that names a count of values the event's rules give it no place for (here
// 65,536 contacts under a method header that accepts none) is taken with the values it carries:
// none. Saved, the step is as small as any other and reads back; a count left as sent would have
// been written as 459 MB of zeros, and read back refused.
TEST(OutputTracks, StepCountsAreStoredAsTheValuesTakenAndTheSavedStepReadsBack)
{
    std::ifstream in(std::string(VELDRA_TEST_DATA) + "/method-vehicle-step-contact-count-65536.step", std::ios::binary);
    const std::vector<char> payload((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stored payload must be exactly the fixed part: with values behind the count it would
    // fail on its size and test something else.
    ASSERT_EQ(payload.size(), size_t(output_wire::kVehicleStepFixed));
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> words;
        VehicleStepWireRules rules;
    };
    // Rules left at their defaults give no place to damage, contact or light values.
    VehicleStepWireRules none;
    VehicleStepWireRules simulation;
    simulation.damageValues = simulation.lightValues = true;
    const Case cases[] = {
        {"the reproducer: contacts under a header that accepts none", {}, none},
        {"lights counted without the capability", {{5900, 2000000}}, none},
        {"damage counted while absent", {{584, 1}, {588, 900000}}, simulation},
        {"damage counted without the body mesh", {{584, 0}, {588, 900000}}, none},
    };
    for (const Case& c : cases) {
        // Each case starts from the stored payload, so its contact count of 65536 is still there
        // when the case changes other words.
        std::vector<char> p = payload;
        for (auto [offset, value] : c.words)
            putI32(p, offset, value);
        CaVeOutputTrackNode step;
        std::string why;
        ASSERT_TRUE(parseVehicleStep(p.data(), int32_t(p.size()), c.rules, step, why)) << c.what << ": " << why;
        // The step keeps the number of entries it really took, not the number in the message, so
        // counts and values stay in line for the writer.
        EXPECT_EQ(step.contactCount, 0) << c.what;
        EXPECT_EQ(step.lightCount, 0) << c.what;
        EXPECT_EQ(step.damageCount, 0) << c.what;
        const std::vector<char> block = writeBlock(step);
        // A step without optional values has a fixed size below this bound, so a count written as
        // sent would show at once.
        EXPECT_LT(block.size(), 12000u) << c.what;
        CaVeOutputTrackNode back;
        int64_t left = -1;
        EXPECT_TRUE(readBlock(back, block, &left)) << c.what;
        EXPECT_EQ(left, 0) << c.what;
        EXPECT_EQ(writeBlock(back), block) << c.what;
    }
}

// The writer writes the count its values hold, whatever the count says: a step or set-up given
// a count by hand (or by an older reader) is saved in a form every reader takes back.
TEST(OutputTracks, WritersWriteTheCountTheValuesHold)
{
    CaVeOutputTrackNode step;
    // Resizing sets count and values together: 2 entries are 34 floats. The counts assigned below
    // then disagree with the values on purpose.
    step.resizeDamage(2);
    step.resizeLights(1);
    step.damageCount = 700000;
    step.contactCount = 65536;
    step.lightCount = 3;
    const std::vector<char> block = writeBlock(step);
    CaVeOutputTrackNode back;
    ASSERT_TRUE(readBlock(back, block));
    // The written count comes from the values: 34 / 17 = 2 damage entries, and 5 / 5 = 1 light
    // although the count said 3. No contact values means 0 contacts.
    EXPECT_EQ(back.damageCount, 2);
    EXPECT_EQ(back.damage.size(), 34u);
    EXPECT_EQ(back.contactCount, 0);
    EXPECT_EQ(back.lightCount, 1);
    EXPECT_EQ(back.lights.size(), 5u);

    CaHuOutputTrackNode human;
    human.contactCount = 65536;
    CaHuOutputTrackNode humanBack;
    ASSERT_TRUE(readBlock(humanBack, writeBlock(human)));
    EXPECT_EQ(humanBack.contactCount, 0);

    CaVeOutputTrackSetup setup;
    setup.damageCount = 700000;
    setup.contactCount = 65536;
    // The lights of the set-up really hold 2 entries and the other two arrays none, so one block
    // shows both a corrected count and counts brought down to 0.
    setup.resizeLights(2);
    setup.lightCount = 9;
    CaVeOutputTrackSetup setupBack;
    const std::vector<char> setupBlock = writeBlock(setup);
    EXPECT_LT(setupBlock.size(), 12000u);
    ASSERT_TRUE(readBlock(setupBack, setupBlock));
    EXPECT_EQ(setupBack.damageCount, 0);
    EXPECT_EQ(setupBack.contactCount, 0);
    EXPECT_EQ(setupBack.lightCount, 2);
    CaHuOutputTrackSetup humanSetup;
    humanSetup.contactCount = 65536;
    CaHuOutputTrackSetup humanSetupBack;
    ASSERT_TRUE(readBlock(humanSetupBack, writeBlock(humanSetup)));
    EXPECT_EQ(humanSetupBack.contactCount, 0);
}

TEST(OutputTracks, WireSetUpsFillTheirFlagsAndRoundTrip)
{
    std::vector<char> p = patternPayload(output_wire::kVehicleSetup, 3);
    // The flags run through 0, 1 and 2 by word number, so an expected flag can be worked out from
    // its offset: the word at byte 4 is number 1 and holds 1.
    for (int32_t at = 4; at < output_wire::kVehicleSetup; at += 4)
        putI32(p, at, (at / 4) % 3);
    putI32(p, 568, 2);   // damage count
    putI32(p, 4436, 1);  // contacts
    putI32(p, 5884, 2);  // lights
    CaVeOutputTrackSetup setup;
    std::string why;
    ASSERT_TRUE(parseVehicleSetup(p.data(), int32_t(p.size()), 1, setup, why)) << why;
    EXPECT_EQ(setup.kinematic[0], 1);
    // The driver flags start at byte 4348, and flag 21 lies 84 bytes further on. The expected
    // value follows from that offset by the same rule as the fill.
    EXPECT_EQ(setup.driver[21], ((4348 + 84) / 4) % 3);
    EXPECT_EQ(setup.airbags[71], ((5596 + 284) / 4) % 3);
    EXPECT_FALSE(parseVehicleSetup(p.data(), int32_t(p.size()), 0, setup, why));  // contacts above the event's
    EXPECT_FALSE(parseVehicleSetup(p.data(), int32_t(p.size()) - 4, 1, setup, why));

    // Messages 4, 5 and 7 fill the flags the set-up's counts size.
    std::vector<int32_t> flags;
    Bytes damage;
    damage.i32(3).flags(2 * 17, 1);
    // The number of flags is not in the message but comes from the set-up's count, so the set-up
    // has to arrive first. The two refused parses above must have left that count at 2 for the 34
    // flags to fit.
    ASSERT_TRUE(parseSetupFlags(damage.data.data(), damage.size(), setup.damageCount, 17, setup.damage, why));
    // With a count of 3 the message would need 51 flags and holds 34, so it is refused.
    EXPECT_FALSE(parseSetupFlags(damage.data.data(), damage.size(), 3, 17, flags, why));
    Bytes contacts;
    contacts.i32(3).flags(1750, 1);
    ASSERT_TRUE(parseSetupFlags(contacts.data.data(), contacts.size(), setup.contactCount, 1750, setup.contacts, why));
    Bytes lights;
    lights.i32(3).flags(10, 1);
    ASSERT_TRUE(parseSetupFlags(lights.data.data(), lights.size(), setup.lightCount, 5, setup.lights, why));
    // Before any set-up the count is 0: an empty array.
    Bytes none;
    none.i32(3);
    // The message then consists of its id alone, and it is accepted as such.
    ASSERT_TRUE(parseSetupFlags(none.data.data(), none.size(), 0, 17, flags, why));
    EXPECT_TRUE(flags.empty());

    std::vector<char> block = writeBlock(setup);
    CaVeOutputTrackSetup back;
    ASSERT_TRUE(readBlock(back, block));
    EXPECT_EQ(writeBlock(back), block);
    EXPECT_EQ(back.damage, setup.damage);
    EXPECT_EQ(back.contacts, setup.contacts);
    EXPECT_EQ(back.lights, setup.lights);

    std::vector<char> h = patternPayload(output_wire::kHumanSetup, 4);
    // The contact count is the one word that must make sense here. The other words keep their
    // float bits and pass through as plain 32-bit flags.
    putI32(h, 2500, 0);
    CaHuOutputTrackSetup human;
    ASSERT_TRUE(parseHumanSetup(h.data(), int32_t(h.size()), 0, human, why));
    std::vector<char> hblock = writeBlock(human);
    CaHuOutputTrackSetup hback;
    ASSERT_TRUE(readBlock(hback, hblock));
    EXPECT_EQ(writeBlock(hback), hblock);

    Bytes recon;
    // The message is an id and 16 flags, and one byte less is refused.
    recon.i32(3).flags(16, 1);
    CaVeReconResultsSetup reconSetup;
    EXPECT_TRUE(parseReconSetup(recon.data.data(), recon.size(), reconSetup, why));
    EXPECT_EQ(reconSetup.flags[15], 1);
    EXPECT_FALSE(parseReconSetup(recon.data.data(), recon.size() - 1, reconSetup, why));
}

namespace {

// A vehicle step block of an old version with the stored sizes of that version.
Bytes oldVehicleStep(int16_t version)
{
    // Each version has its own number of values per tire and per wheel, and the reader has to
    // spread them over the 43 and 67 of today.
    int tires = version == 1 ? 33 : version == 2 ? 37 : 43;
    int wheels = version == 1 ? 55 : version <= 6 ? 58 : version == 7 ? 64 : 67;
    Bytes b;
    // Each group starts from its own base, so 2038 can only be value 38 of the first wheel. The
    // version is two bytes and comes before the time.
    b.i16(version).f32(1.5f).group(32, 1).group(24, 100).group(85, 200).i32(17);
    // Of these six words, the fourth says that damage is present when it is 0, and the fifth is
    // the number of damage entries.
    b.i32(0).i32(0).i32(0).i32(0).i32(1).i32(0);  // one damage entry
    b.values(17, 300);
    // There are 12 tires and 6 wheels in all versions; only the number of values for each changes.
    b.group(12 * tires, 1000).group(6 * wheels, 2000).group(15, 3000);
    b.group(version <= 3 ? 5 : 8, 4000).group(version <= 2 ? 16 : 22, 5000);
    // The contact count of 0 means that no contact values follow, so the belts come next.
    b.i32(7).i32(250).i32(0).group(288, 6000).group(72, 7000);
    // Version 5 adds the lights: the values per light, the light word, the number of lights and
    // their values. The delivered mark comes one version later.
    if (version >= 5)
        b.i32(5).i32(9).i32(1).values(5, 8000);
    if (version >= 6)
        b.i32(1);
    return b;
}

}  // namespace

TEST(OutputTracks, OldVehicleStepVersionsMapTheirValues)
{
    CaVeOutputTrackNode v1;
    ASSERT_TRUE(readBlock(v1, oldVehicleStep(1).data));
    for (int tire = 0; tire < 12; ++tire) {
        const float* t = v1.tires + tire * 43;
        // Version 1 lacks value 13, so the stored values up to 12 keep their place and the later
        // ones move up by one: stored 13 lands in 14 and stored 32 in 33. The gap and the values
        // from 34 on are 0.
        EXPECT_EQ(t[12], 1000 + tire * 33 + 12);
        EXPECT_EQ(t[13], 0);
        EXPECT_EQ(t[14], 1000 + tire * 33 + 13);
        EXPECT_EQ(t[33], 1000 + tire * 33 + 32);
        for (int j = 34; j < 43; ++j)
            EXPECT_EQ(t[j], 0) << tire << " " << j;
    }
    for (int wheel = 0; wheel < 6; ++wheel) {
        const float* w = v1.wheels + wheel * 67;
        // Wheels have two gaps. Stored 38 moves to 40 behind the new values 38 and 39, and stored
        // 47 moves to 50 because 49 is new as well. The last stored value, 54, ends up at 57.
        EXPECT_EQ(w[37], 2000 + wheel * 55 + 37);
        EXPECT_EQ(w[38], 0);
        EXPECT_EQ(w[39], 0);
        EXPECT_EQ(w[40], 2000 + wheel * 55 + 38);
        EXPECT_EQ(w[48], 2000 + wheel * 55 + 46);
        EXPECT_EQ(w[49], 0);
        EXPECT_EQ(w[50], 2000 + wheel * 55 + 47);
        EXPECT_EQ(w[57], 2000 + wheel * 55 + 54);
        for (int j = 58; j < 67; ++j)
            EXPECT_EQ(w[j], 0);
    }
    // The zeros mark the six places that version 1 did not store; its 16 driver values keep their
    // order around them.
    const float driver[22] = {5000, 0, 5001, 0, 5002, 5003, 5004, 5005, 5006, 5007, 5008, 5009,
                              0,    0, 5010, 5011, 5012, 5013, 0, 0, 5014, 5015};
    for (int j = 0; j < 22; ++j)
        EXPECT_EQ(v1.driver[j], driver[j]) << j;
    // Drivetrain values were only added at the end, so the five stored ones stay where they are.
    EXPECT_EQ(v1.drivetrain[4], 4004);
    EXPECT_EQ(v1.drivetrain[5], 0);
    EXPECT_EQ(v1.damage.size(), 17u);
    EXPECT_EQ(v1.lightCount, 0);

    CaVeOutputTrackNode v4, v5, v7;
    ASSERT_TRUE(readBlock(v4, oldVehicleStep(4).data));
    EXPECT_TRUE(v4.lights.empty());
    // Neither version 4 nor version 5 stores the delivered mark, so a step read from them counts
    // as not delivered.
    EXPECT_EQ(v4.delivered, 0);
    ASSERT_TRUE(readBlock(v5, oldVehicleStep(5).data));
    EXPECT_EQ(v5.lights.size(), 5u);
    EXPECT_EQ(v5.lightWord, 9);
    EXPECT_EQ(v5.delivered, 0);
    ASSERT_TRUE(readBlock(v7, oldVehicleStep(7).data));
    // The 64 stored wheel values of version 7 need no shifting, and only the last three of each
    // wheel are filled with 0.
    EXPECT_EQ(v7.wheels[63], 2063);
    EXPECT_EQ(v7.wheels[64], 0);
    EXPECT_EQ(v7.delivered, 1);
    int64_t left = -1;
    CaVeOutputTrackNode v8;
    ASSERT_TRUE(readBlock(v8, oldVehicleStep(8).data, &left));
    // Nothing is left over, so the hand-built block has the same length as the layout the reader
    // expects for version 8.
    EXPECT_EQ(left, 0);
}

TEST(OutputTracks, GroupsOfOtherSizesFillOrSkip)
{
    // A kinetic group of 20 values: the first 20, the rest 0; the kinematic group is untouched.
    // A kinematic group of 40: the first 32 kept, 8 skipped, and the next field still lines up.
    Bytes b;
    b.i16(8).f32(2.0f).group(40, 1).group(20, 100).group(85, 200).i32(17);
    b.i32(0).i32(0).i32(0).i32(-1).i32(0).i32(0);
    b.group(516, 0).group(402, 0).group(15, 0).group(8, 0).group(22, 0);
    b.i32(7).i32(250).i32(0).group(288, 0).group(72, 0).i32(5).i32(0).i32(0).i32(1);
    CaVeOutputTrackNode step;
    // The mark in a value the short group does not reach shows that the rest is really set to 0,
    // not just left as it was.
    step.kinetic[23] = 55;
    int64_t left = -1;
    ASSERT_TRUE(readBlock(step, b.data, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(step.kinematic[31], 32);
    EXPECT_EQ(step.kinetic[19], 119);
    EXPECT_EQ(step.kinetic[20], 0);
    EXPECT_EQ(step.kinetic[23], 0);
    // 200 + 84 is the last accelerometer value, so the 8 surplus and the 4 missing values before
    // it were both counted correctly.
    EXPECT_EQ(step.accelerometer[84], 284);
    EXPECT_EQ(step.delivered, 1);
}

TEST(OutputTracks, HumanSetUpOfVersionOneHoldsOneElementOfContactFlags)
{
    Bytes b;
    // The contact count says 3, yet only 1750 flags follow, enough for one interaction.
    b.i16(1).i32(330).flags(330, 1).i32(294).flags(294, 0).i32(7).i32(250).i32(3).flags(1750, 1);
    b.i32(216).flags(216, 0).i32(63).flags(63, 1);
    CaHuOutputTrackSetup setup;
    int64_t left = -1;
    ASSERT_TRUE(readBlock(setup, b.data, &left));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(setup.contactCount, 3);
    // The array still gets its full size of 3 * 1750 = 5250. The stored flags fill the first
    // interaction and the other two are 0, so later code can index by the count.
    ASSERT_EQ(setup.contacts.size(), 3u * 1750);
    EXPECT_EQ(setup.contacts[1749], 1);
    EXPECT_EQ(setup.contacts[1750], 0);
    EXPECT_EQ(setup.contacts[5249], 0);
    EXPECT_EQ(setup.airbags[62], 1);
}

TEST(OutputTracks, DamagedBlocksFailWithoutReadingPastTheirBytes)
{
    CaVeOutputTrackNode step;
    step.resizeContacts(1);
    std::vector<char> good = writeBlock(step);
    struct Case {
        const char* what;
        int32_t offset;  // of an int32 to overwrite, from the block's start
        int32_t value;
    };
    // Offsets in the block of a vehicle step of version 8 with empty count groups.
    const int32_t afterGroups = 2 + 4 + (4 + 128) + (4 + 96) + (4 + 340);
    const Case cases[] = {
        {"kinematic count beyond the file", 6, 100000000},
        {"negative group count", 6, -1},
        {"negative damage count", afterGroups + 4 + 16, -5},
        {"damage count beyond the file", afterGroups + 4 + 16, 50000000},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so just one number is wrong at a time.
        std::vector<char> bad = good;
        putI32(bad, c.offset, c.value);
        CaVeOutputTrackNode back;
        EXPECT_FALSE(readBlock(back, bad)) << c.what;
    }
    // The step of 97 is odd, so the cuts fall inside words as well as between them. The first cut
    // leaves no bytes at all, and the loop ends before the complete block.
    for (size_t cut = 0; cut < good.size(); cut += 97) {
        std::vector<char> part(good.begin(), good.begin() + long(cut));
        CaVeOutputTrackNode back;
        EXPECT_FALSE(readBlock(back, part)) << cut;
    }

    // A track whose step count the file cannot hold.
    Bytes track;
    track.i16(1).i32(1000000);
    CaVeOutputTrackManager manager;
    EXPECT_FALSE(readBlock(manager, track.data));
    // The failed read adds no step to the track, although the count promised a million.
    EXPECT_TRUE(manager.isEmpty());
}

TEST(OutputTracks, TracksRoundTripAndOldRawTracksRead)
{
    CaVeOutputTrackManager track;
    for (int i = 0; i < 3; ++i)
        track.append(stepAt(0.1f * float(i), float(i)));
    // Only the middle step is marked, so a mark stored with the wrong step would be noticed.
    track.stepAt(1)->delivered = 1;
    std::vector<char> block = writeBlock(track);
    CaVeOutputTrackManager back;
    ASSERT_TRUE(readBlock(back, block));
    EXPECT_EQ(back.count(), 3);
    EXPECT_EQ(back.stepAt(1)->delivered, 1);
    EXPECT_EQ(writeBlock(back), block);

    // The raw layout of old events: one step, damage present, one interaction.
    Bytes raw;
    // The raw layout has no version and no counts in front of its groups, so the sizes are fixed
    // and the values follow one another directly.
    raw.i32(1).f32(0.25f).values(32, 1).values(24, 0).values(85, 0);
    raw.i32(0).i32(0).i32(0).i32(0).i32(1).i32(0).values(17, 10);
    // These are the sizes of version 1, 33 values per tire and 55 per wheel, with 5 drivetrain and
    // 16 driver values.
    raw.values(12 * 33, 100).values(6 * 55, 1000).values(15, 0).values(5, 50).values(16, 60);
    raw.i32(1).values(1750, 0).values(288, 0).values(72, 0);
    CaVeOutputTrackManager old;
    CBinFile file;
    file.openMemory(raw.data);
    ASSERT_TRUE(old.readRaw(file));
    EXPECT_EQ(file.bytesLeft(), 0);
    ASSERT_EQ(old.count(), 1);
    const CaVeOutputTrackNode& s = *old.stepAt(0);
    // The values are moved as for a version 1 block: stored tire value 13, here 113, lands in 14,
    // and stored driver value 1, here 61, lands in 2.
    EXPECT_EQ(s.tires[14], 113);
    EXPECT_EQ(s.drivetrain[4], 54);
    EXPECT_EQ(s.driver[2], 61);
    EXPECT_EQ(s.damage[16], 26);
    EXPECT_EQ(s.contacts.size(), 1750u);

    // Cut short: the message, and the step read part-way stays.
    MessageRecorder recorder;
    // The count, the time and the first two groups take 232 bytes, so byte 500 falls inside the
    // accelerometer values of the only step.
    std::vector<char> cut(raw.data.begin(), raw.data.begin() + 500);
    CaVeOutputTrackManager partial;
    CBinFile cutFile;
    cutFile.openMemory(cut);
    EXPECT_FALSE(partial.readRaw(cutFile));
    // The step joins the track before its values are complete, so a caller that gets a failure
    // must expect a last step that is only partly filled.
    EXPECT_EQ(partial.count(), 1);
    EXPECT_EQ(recorder.lastText(), languageText("ErVehOutputTrackBadFileReadMsg"));
}
