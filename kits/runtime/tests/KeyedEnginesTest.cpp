// The four keyed engines: the time window, the choice of keys, single keys, and the skip of an
// unchanged time with its reset by clearValues.
#include "EngineTestSupport.h"

#include "kits/runtime/GlobalFieldLinks.h"

#include <Inventor/fields/SoMFVec3f.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/fields/SoSFRotation.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The classes are registered once for the suite, while the tests build their own engines, so no
// keys and no last evaluated time carry over from one test to the next.
class KeyedEngines : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initEngineClasses(); }
};

// The signed angle of a rotation about one axis, read off a vector at right angles to it.
float angleAbout(const SbRotation& rotation, const SbVec3f& axis)
{
    // The axis must be a coordinate axis; a is the position of its nonzero component.
    const int a = axis[0] != 0 ? 0 : axis[1] != 0 ? 1 : 2;
    SbVec3f u(0, 0, 0), turned;
    // The vector starts on the next axis in the order x, y, z, x, and a positive turn carries it
    // towards the one after. About x by 0.1, y becomes (0, cos 0.1, sin 0.1), and atan2 gives back
    // 0.1 with its sign.
    u[(a + 1) % 3] = 1;
    rotation.multVec(u, turned);
    EXPECT_NEAR(turned[a], 0.0f, 1e-5f) << "rotation about another axis";
    return std::atan2(turned[(a + 2) % 3], turned[(a + 1) % 3]);
}

// The parts a transform engine drives.
struct TransformProbe {
    Held<SoRotation> roll, pitch, yaw;
    Held<SoTranslation> translation;

    // Setting an engine's input only marks these fields as out of date; reading one of them makes
    // the engine evaluate. The getters below therefore pull the result, and a test that sets the
    // input without reading evaluates nothing.
    explicit TransformProbe(TransformIntervalEngine* engine)
    {
        roll->rotation.connectFrom(&engine->rollResult);
        pitch->rotation.connectFrom(&engine->pitchResult);
        yaw->rotation.connectFrom(&engine->yawResult);
        translation->translation.connectFrom(&engine->translationResult);
    }
    // Roll is expected about x, pitch about y and yaw about z; angleAbout reports a failure when
    // an output turns about another axis.
    float rollAngle() { return angleAbout(roll->rotation.getValue(), SbVec3f(1, 0, 0)); }
    float pitchAngle() { return angleAbout(pitch->rotation.getValue(), SbVec3f(0, 1, 0)); }
    float yawAngle() { return angleAbout(yaw->rotation.getValue(), SbVec3f(0, 0, 1)); }
    SbVec3f at() { return translation->translation.getValue(); }
};

// The values and the time go into separate lists matched by position, so each key needs both
// calls.
void addTransformKey(TransformIntervalEngine* engine, float time, float roll, float pitch, float yaw, SbVec3f p)
{
    engine->appendTransformValue(roll, pitch, yaw, p);
    engine->appendBoundaryValue(time);
}

struct WindowCase {
    const char* what;
    // The local time is the input less the offset, raised to min and then lowered to max, where
    // max counts only above 0. With offset 2 and max 1, input 5 gives 3 and then 1.
    float offset, min, max;
    float input;
    // What the output shows. In the last row the local time itself stays 12, and 10 is the value
    // of the last key.
    float local;
};

// Keys at 0 and 10 whose translation x equals the time: the output shows the local time.
const WindowCase kWindowCases[] = {
    {"open window: a negative time is evaluated as 0", 0, 0, -1, -3, 0},
    {"offset and upper bound: 5 - 2 = 3 lowered to 1", 2, 0, 1, 5, 1},
    {"an upper bound of 0 is no bound", 0, 0, 0, 8, 8},
    {"a negative upper bound is no bound", 0, 0, -5, 9, 9},
    {"the lower bound always applies", 0, 3, 6, 1, 3},
    {"the upper bound applies above it", 0, 3, 6, 7, 6},
    {"a negative offset moves later", -1, 0, -1, 2, 3},
    {"after the last key: the last key, no extrapolation", 0, 0, -1, 12, 10},
};

TEST_F(KeyedEngines, TransformWindowTable)
{
    for (const WindowCase& c : kWindowCases) {
        Held<TransformIntervalEngine> engine;
        TransformProbe probe(engine.get());
        addTransformKey(engine.get(), 0, 0, 0, 0, SbVec3f(0, 0, 0));
        // Each component changes at its own rate, so outputs that were mixed up would show: local
        // time 3 gives translation (3, 6, 9), roll 0.3, pitch -0.3 and yaw 0.15.
        addTransformKey(engine.get(), 10, 1, -1, 0.5f, SbVec3f(10, 20, 30));
        engine->setTimeRange(c.offset, c.min, c.max);
        engine->inputValue = c.input;
        EXPECT_NEAR(probe.at()[0], c.local, 1e-5f) << c.what;
        EXPECT_NEAR(probe.at()[2], 3 * c.local, 1e-4f) << c.what;
        EXPECT_NEAR(probe.rollAngle(), c.local / 10, 1e-5f) << c.what;
        EXPECT_NEAR(probe.pitchAngle(), -c.local / 10, 1e-5f) << c.what;
        EXPECT_NEAR(probe.yawAngle(), c.local / 20, 1e-5f) << c.what;
    }
}

TEST_F(KeyedEngines, ValuePickerAndBeltFollowTheSameWindow)
{
    for (const WindowCase& c : kWindowCases) {
        Held<ValuePickerEngine> picker;
        Held<SoSphere> value;
        value->radius.connectFrom(&picker->floatResult);
        picker->appendValue(0);
        // The picker and the belt have no call that appends a time, as the transform engine has;
        // the test pushes one for each value to keep the lists equally long.
        picker->keyTimes.push_back(0);
        picker->appendValue(10);
        picker->keyTimes.push_back(10);
        picker->setTimeRange(c.offset, c.min, c.max);
        picker->inputValue = c.input;
        EXPECT_NEAR(value->radius.getValue(), c.local, 1e-5f) << c.what;

        Held<BeltEngine> belt;
        Held<SoCoordinate3> right;
        right->point.connectFrom(&belt->rightResult);
        // Only the first of the four points moves between the keys, and it comes out as point 0 of
        // the right strip.
        belt->appendKeyPoints(SbVec3f(0, 0, 0), SbVec3f(0, 0, 0), SbVec3f(0, 0, 0), SbVec3f(0, 0, 0));
        belt->keyTimes.push_back(0);
        belt->appendKeyPoints(SbVec3f(10, 0, 0), SbVec3f(0, 0, 0), SbVec3f(0, 0, 0), SbVec3f(0, 0, 0));
        belt->keyTimes.push_back(10);
        belt->setTimeRange(c.offset, c.min, c.max);
        belt->inputValue = c.input;
        // A SoCoordinate3 starts with one point, so four or more show that the engine has filled
        // the strip.
        ASSERT_GE(right->point.getNum(), 4) << c.what;
        EXPECT_NEAR(right->point[0][0], c.local, 1e-5f) << c.what;
    }
}

TEST_F(KeyedEngines, TransformKeySelection)
{
    Held<TransformIntervalEngine> engine;
    TransformProbe probe(engine.get());
    // Two keys share time 1: the later one holds there.
    addTransformKey(engine.get(), 0, 0, 0, 0, SbVec3f(0, 0, 0));
    addTransformKey(engine.get(), 1, 0.1f, 0, 0, SbVec3f(1, 0, 0));
    addTransformKey(engine.get(), 1, 0.2f, 0, 0, SbVec3f(2, 0, 0));
    addTransformKey(engine.get(), 2, 0.4f, 0, 0, SbVec3f(4, 0, 0));
    // At time 1 the output jumps. 0.5 blends the first two keys to x 0.5, while 1.5 blends the
    // later key at 1 with the one at 2: (2 + 4) / 2 = 3, and the roll (0.2 + 0.4) / 2 = 0.3.
    struct {
        float t;
        float x;
        float roll;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.05f}, {1, 2, 0.2f}, {1.5f, 3, 0.3f}, {2, 4, 0.4f}, {5, 4, 0.4f}};
    for (const auto& c : cases) {
        engine->inputValue = c.t;
        EXPECT_NEAR(probe.at()[0], c.x, 1e-5f) << "t " << c.t;
        EXPECT_NEAR(probe.rollAngle(), c.roll, 1e-5f) << "t " << c.t;
    }
}

TEST_F(KeyedEngines, SingleKeyOnlyAtItsTimeUnlessHeld)
{
    struct {
        const char* what;
        int hold;
        float t;
        bool written;
    } cases[] = {{"before its time", 0, 1, false},
                 {"after its time", 0, 3, false},
                 {"at its time", 0, 2, true},
                 {"held: before its time", 1, 1, true},
                 {"held: after its time", 1, 3, true}};
    for (const auto& c : cases) {
        Held<TransformIntervalEngine> engine;
        TransformProbe probe(engine.get());
        engine->holdSingleKey = c.hold;
        addTransformKey(engine.get(), 2, 0.5f, 0, 0, SbVec3f(5, 5, 5));
        engine->inputValue = c.t;
        // Compared in both directions: without a write the nodes keep their default zero
        // translation and zero turn, neither of which the key has.
        EXPECT_EQ(probe.at() == SbVec3f(5, 5, 5), c.written) << c.what;
        EXPECT_EQ(probe.rollAngle() != 0.0f, c.written) << c.what;

        Held<ValuePickerEngine> picker;
        Held<SoSphere> value;
        value->radius.connectFrom(&picker->floatResult);
        picker->appendValue(5);
        picker->keyTimes.push_back(2);
        picker->inputValue = c.t;
        // Only the transform engine holds a single key.
        EXPECT_EQ(value->radius.getValue() == 5.0f, c.t == 2.0f) << c.what;
    }
}

TEST_F(KeyedEngines, SingleKeyMissedDoesNotBlockItsOwnTime)
{
    Held<ValuePickerEngine> picker;
    Held<SoSphere> value;
    value->radius.connectFrom(&picker->floatResult);
    picker->appendValue(5);
    picker->keyTimes.push_back(2);
    // The miss must not count as an evaluation that makes the engine pass over the next input. 1
    // is the default radius of SoSphere and differs from the key's 5.
    picker->inputValue = 1;
    EXPECT_EQ(value->radius.getValue(), 1.0f) << "the sphere keeps its own radius";
    picker->inputValue = 2;
    EXPECT_EQ(value->radius.getValue(), 5.0f);
}

// Each engine evaluated at local time 1, its keys changed behind its back, evaluated at 1
// again (nothing written), then cleared and refilled (written again at the same time).
struct SkipProbe {
    virtual ~SkipProbe() = default;
    // The keys must give valueAtOne at local time 1. The interpolating engines do this with keys
    // at 0 and 2, the second holding twice the value.
    virtual void fill(float valueAtOne) = 0;
    // The second key becomes 100 without a call to the engine. An evaluation at 1 would then give
    // 50, or 100 for the body mesh, so neither can be taken for the 7 read before.
    virtual void changeKeysInPlace() = 0;
    virtual void clear() = 0;
    virtual void setInput(float t) = 0;
    virtual float read() = 0;
};

struct TransformSkip : SkipProbe {
    // Declared before the probe, whose initialiser uses the engine; members are built in the order
    // of declaration.
    Held<TransformIntervalEngine> engine;
    TransformProbe probe{engine.get()};
    void fill(float v) override
    {
        addTransformKey(engine.get(), 0, 0, 0, 0, SbVec3f(0, 0, 0));
        addTransformKey(engine.get(), 2, 0, 0, 0, SbVec3f(2 * v, 0, 0));
    }
    void changeKeysInPlace() override { engine->translationValues[1] = SbVec3f(100, 0, 0); }
    void clear() override { engine->clearValues(); }
    void setInput(float t) override { engine->inputValue = t; }
    float read() override { return probe.at()[0]; }
};

struct PickerSkip : SkipProbe {
    Held<ValuePickerEngine> engine;
    Held<SoSphere> value;
    PickerSkip() { value->radius.connectFrom(&engine->floatResult); }
    void fill(float v) override
    {
        engine->appendValue(0);
        engine->keyTimes.push_back(0);
        engine->appendValue(2 * v);
        engine->keyTimes.push_back(2);
    }
    void changeKeysInPlace() override { engine->keyValues[1] = 100; }
    void clear() override { engine->clearValues(); }
    void setInput(float t) override { engine->inputValue = t; }
    float read() override { return value->radius.getValue(); }
};

struct BeltSkip : SkipProbe {
    Held<BeltEngine> engine;
    Held<SoCoordinate3> left;
    BeltSkip() { left->point.connectFrom(&engine->leftResult); }
    void fill(float v) override
    {
        const SbVec3f zero(0, 0, 0);
        engine->appendKeyPoints(zero, zero, zero, zero);
        engine->keyTimes.push_back(0);
        // The fourth point is the one that moves; the left strip carries it at position 2, where
        // read looks for it.
        engine->appendKeyPoints(zero, zero, zero, SbVec3f(2 * v, 0, 0));
        engine->keyTimes.push_back(2);
    }
    void changeKeysInPlace() override { engine->movingPoints3[1] = SbVec3f(100, 0, 0); }
    void clear() override { engine->clearValues(); }
    void setInput(float t) override { engine->inputValue = t; }
    // With too few points the result is -1, which no check expects, instead of a read past the
    // end.
    float read() override { return left->point.getNum() > 2 ? left->point[2][0] : -1.0f; }
};

struct BodyMeshSkip : SkipProbe {
    Held<BodyMeshEngine> engine;
    Held<SoSwitch> models;
    BodyMeshSkip() { models->whichChild.connectFrom(&engine->childNum); }
    void fill(float v) override
    {
        engine->appendChildIndex(0);
        engine->keyTimes.push_back(0);
        // This engine picks a key and does not blend, so the second key sits at time 1 itself.
        engine->appendChildIndex(static_cast<int>(v));
        engine->keyTimes.push_back(1);
    }
    void changeKeysInPlace() override { engine->childIndices[1] = 100; }
    void clear() override { engine->clearValues(); }
    void setInput(float t) override { engine->inputValue = t; }
    float read() override { return static_cast<float>(models->whichChild.getValue()); }
};

template <typename Probe>
void checkSkipAndReset()
{
    Probe probe;
    probe.fill(7);
    probe.setInput(1);
    EXPECT_EQ(probe.read(), 7.0f);
    probe.changeKeysInPlace();
    // The set marks the output as out of date and the read evaluates, but the engine finds the
    // local time of its last evaluation and leaves the 7 in place.
    probe.setInput(1);
    EXPECT_EQ(probe.read(), 7.0f) << "the same local time writes nothing";
    probe.setInput(-4); // local time 0 as well: clamped to the lower bound
    // Nothing was read after -4, so the engine never evaluated there: its last local time is still
    // 1, and the changed keys stay unseen.
    probe.setInput(1);
    EXPECT_EQ(probe.read(), 7.0f) << "no evaluation happened in between";
    // Clearing must forget the last local time along with the keys. Otherwise the refilled engine
    // would pass over time 1 and the old 7 would remain.
    probe.clear();
    probe.fill(9);
    probe.setInput(1);
    EXPECT_EQ(probe.read(), 9.0f) << "after clearValues the same time writes again";
}

TEST_F(KeyedEngines, SameTimeSkipAndItsResetOnAllFour)
{
    checkSkipAndReset<TransformSkip>();
    checkSkipAndReset<PickerSkip>();
    checkSkipAndReset<BeltSkip>();
    checkSkipAndReset<BodyMeshSkip>();
}

TEST_F(KeyedEngines, NoKeysKeepTheConnectedValues)
{
    Held<TransformIntervalEngine> engine;
    TransformProbe probe(engine.get());
    // The value is set while the field stands alone, then the engine is connected again. As (3, 4,
    // 5) is not the default translation, a zero written by an engine without keys would show.
    probe.translation->translation.disconnect();
    probe.translation->translation = SbVec3f(3, 4, 5);
    probe.translation->translation.connectFrom(&engine->translationResult);
    engine->inputValue = 1;
    EXPECT_EQ(probe.at(), SbVec3f(3, 4, 5));
}

TEST_F(KeyedEngines, UnequalListsUseOnlyCompleteKeys)
{
    Held<TransformIntervalEngine> engine;
    TransformProbe probe(engine.get());
    addTransformKey(engine.get(), 0, 0, 0, 0, SbVec3f(1, 0, 0));
    addTransformKey(engine.get(), 1, 0, 0, 0, SbVec3f(2, 0, 0));
    // Three times stand against two sets of values, and the shorter list decides. Time 5 is thus
    // past the last complete key, the one at 1, and gives its (2, 0, 0); a third set of values
    // would lie past the end of the lists.
    engine->appendBoundaryValue(2); // a time without values
    engine->inputValue = 5;
    EXPECT_EQ(probe.at(), SbVec3f(2, 0, 0));
}

TEST_F(KeyedEngines, TimeNotANumberWritesNothing)
{
    Held<TransformIntervalEngine> engine;
    TransformProbe probe(engine.get());
    addTransformKey(engine.get(), 0, 0, 0, 0, SbVec3f(1, 0, 0));
    addTransformKey(engine.get(), 1, 0, 0, 0, SbVec3f(2, 0, 0));
    // NaN compares false with everything, so the bounds of the window do not catch it. Neither key
    // holds the zero translation, which can only be the node's default.
    engine->inputValue = std::nanf("");
    EXPECT_EQ(probe.at(), SbVec3f(0, 0, 0));
}

TEST_F(KeyedEngines, BeltOutputsInTheirOrderAndKeepFurtherPoints)
{
    Held<BeltEngine> belt;
    Held<SoCoordinate3> right, left;
    // Both strips start with six points whose z is their position, so a point that the engine
    // leaves alone can be recognised afterwards.
    for (SoCoordinate3* strip : {right.get(), left.get()})
        for (int i = 0; i < 6; ++i)
            strip->point.set1Value(i, SbVec3f(-1, -1, static_cast<float>(i)));
    right->point.connectFrom(&belt->rightResult);
    left->point.connectFrom(&belt->leftResult);
    // The x values name the points: 100 to 103 are the anchors and 0 to 3 the moving ones, whose y
    // runs from 0 to 10 and is 5 halfway.
    belt->setAnchorPoints(SbVec3f(100, 0, 0), SbVec3f(101, 0, 0), SbVec3f(102, 0, 0), SbVec3f(103, 0, 0));
    belt->appendKeyPoints(SbVec3f(0, 0, 0), SbVec3f(1, 0, 0), SbVec3f(2, 0, 0), SbVec3f(3, 0, 0));
    belt->keyTimes.push_back(0);
    belt->appendKeyPoints(SbVec3f(0, 10, 0), SbVec3f(1, 10, 0), SbVec3f(2, 10, 0), SbVec3f(3, 10, 0));
    belt->keyTimes.push_back(1);
    belt->inputValue = 0.5f;
    ASSERT_EQ(right->point.getNum(), 6);
    ASSERT_EQ(left->point.getNum(), 6);
    // The right strip takes moving points 0 and 1, then anchors 1 and 0; the left takes anchors 2
    // and 3, then moving points 3 and 2. The second pair runs backwards, so the four points go
    // round the edge of the strip. Points 4 and 5 keep their values.
    const SbVec3f expectRight[] = {{0, 5, 0}, {1, 5, 0}, {101, 0, 0}, {100, 0, 0}, {-1, -1, 4}, {-1, -1, 5}};
    const SbVec3f expectLeft[] = {{102, 0, 0}, {103, 0, 0}, {3, 5, 0}, {2, 5, 0}, {-1, -1, 4}, {-1, -1, 5}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(right->point[i].equals(expectRight[i], 1e-5f)) << "right " << i;
        EXPECT_TRUE(left->point[i].equals(expectLeft[i], 1e-5f)) << "left " << i;
    }
}

TEST_F(KeyedEngines, BodyMeshNearestKeyAndStepQuery)
{
    Held<BodyMeshEngine> engine;
    Held<SoSwitch> models;
    models->whichChild.connectFrom(&engine->childNum);
    engine->appendChildIndex(10);
    engine->keyTimes.push_back(0);
    engine->appendChildIndex(11);
    engine->keyTimes.push_back(1);
    // Evaluation shows the nearest key, the earlier one at equal distance (0.5 gives 10), while
    // the query gives the last key reached: at 0.6 the first is already 11 and the second still
    // 10.
    struct {
        float t;
        int shown;
        int step;
    } cases[] = {{-1, 10, 10}, {0, 10, 10}, {0.5f, 10, 10}, {0.6f, 11, 10}, {1, 11, 11}, {3, 11, 11}};
    for (const auto& c : cases) {
        engine->inputValue = c.t;
        EXPECT_EQ(models->whichChild.getValue(), c.shown) << "evaluate at " << c.t;
        EXPECT_EQ(engine->childIndexAt(c.t), c.step) << "query at " << c.t;
    }
    // The query takes the offset but neither bound.
    engine->setTimeRange(1, 0, 0.2f);
    EXPECT_EQ(engine->childIndexAt(1.6f), 10);
    // 2 - 1 = 1 reaches the second key. Under the upper bound of 0.2 the result would be 10.
    EXPECT_EQ(engine->childIndexAt(2.0f), 11);
    EXPECT_EQ(engine->childIndexAt(0.0f), 10);
}

TEST_F(KeyedEngines, BodyMeshSingleAndFarKeys)
{
    Held<BodyMeshEngine> engine;
    EXPECT_EQ(engine->childIndexAt(0), 0) << "no keys";
    engine->appendChildIndex(4);
    engine->keyTimes.push_back(2);
    EXPECT_EQ(engine->childIndexAt(2), 4);
    // The step query takes a single key only at its own time, and 0 stands for no key found.
    EXPECT_EQ(engine->childIndexAt(1), 0);
    // Unlike the other engines, a single key is the nearest one at any time...
    EXPECT_EQ(engine->nearestChild(5), 4);
    // ...unless it is 700000 or more away.
    EXPECT_EQ(engine->nearestChild(800000), 0);
    engine->appendChildIndex(5);
    engine->keyTimes.push_back(3);
    // The limit holds on both sides and with several keys: -800000 is 800002 from the key at 2,
    // and 900000 is 899997 from the key at 3.
    EXPECT_EQ(engine->nearestChild(-800000), 0);
    EXPECT_EQ(engine->nearestChild(900000), 0);
}

// The rule as first written: every key up to and including the first one after t, the
// earlier key winning at equal distance.
int nearestByScan(const std::vector<float>& k, const std::vector<int32_t>& child, float t)
{
    // Starting at the limit makes a key at exactly 700000 fail the strict comparison below, which
    // also keeps the earlier of two equally near keys.
    float best = 700000.0f;
    int chosen = 0;
    for (size_t i = 0; i < k.size(); ++i) {
        const float d = std::fabs(t - k[i]);
        if (best > d) {
            chosen = child[i];
            best = d;
        }
        if (k[i] > t)
            break;
    }
    return chosen;
}

TEST_F(KeyedEngines, BodyMeshNearestAgreesWithTheScan)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<int> step(0, 3);
    for (int round = 0; round < 100; ++round) {
        Held<BodyMeshEngine> engine;
        float time = (round % 5 == 0) ? 1.0e8f : -1.0f; // far from zero the distances round together
        for (int i = 0; i < 1 + round % 30; ++i) {
            // Neighbouring floats near 1e8 are 8 apart, so a step of 0.25 would be lost there and
            // the times would never rise.
            time += (round % 5 == 0 ? 8.0f : 0.25f) * static_cast<float>(step(random));
            engine->keyTimes.push_back(time);
            // The child index is the position of the key, so the comparison also tells apart keys
            // that share a time.
            engine->appendChildIndex(i);
        }
        // Held in double because 4 is half a float step near 1e8; the sum is exact and is rounded
        // only by the cast to t.
        const double first = engine->keyTimes.front();
        const double stride = round % 5 == 0 ? 4.0 : 0.125;
        // The times run from 16 strides before the first key to 31 past the last.
        const int steps = static_cast<int>((time - first) / stride) + 32;
        for (int j = -16; j < steps; ++j) {
            const float t = static_cast<float>(first + j * stride);
            ASSERT_EQ(engine->nearestChild(t), nearestByScan(engine->keyTimes, engine->childIndices, t))
                << "round " << round << " t " << t;
        }
        // A time off the grid used above. In the rounds near 1e8 it is farther than 700000 from
        // the keys, so both must give 0.
        ASSERT_EQ(engine->nearestChild(0.1f), nearestByScan(engine->keyTimes, engine->childIndices, 0.1f));
    }
}

TEST_F(KeyedEngines, GlobalTimeDrivesAConnectedEngine)
{
    SoSFFloat* time = globalFloatField("time");
    // Global fields belong to the process, so the field may exist before this test and is created
    // only when it is missing.
    if (!time)
        time = static_cast<SoSFFloat*>(SoDB::createGlobalField("time", SoSFFloat::getClassTypeId()));
    ASSERT_NE(time, nullptr);
    Held<TransformIntervalEngine> engine;
    TransformProbe probe(engine.get());
    addTransformKey(engine.get(), 0, 0, 0, 0, SbVec3f(0, 0, 0));
    addTransformKey(engine.get(), 4, 0, 0, 0, SbVec3f(8, 0, 0));
    ASSERT_TRUE(connectToGlobalTime(engine->inputValue));
    // x rises by 8 over 4 units of time, so 1.5 gives 3. Only the global field is set; the
    // connection carries it to the engine.
    time->setValue(1.5f);
    EXPECT_FLOAT_EQ(probe.at()[0], 3.0f);
    time->setValue(3.0f);
    EXPECT_FLOAT_EQ(probe.at()[0], 6.0f);
    // The global field outlives this test, so the link is cut before the engine is released.
    engine->inputValue.disconnect();
}

} // namespace
