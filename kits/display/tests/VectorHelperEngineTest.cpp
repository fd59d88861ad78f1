// The velocity arrow's track engine: the vector at the current time as a rotation from +x and
// an x scale.
#include "kits/display/VectorHelperEngine.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Feeds keys, a time window, a scale range and an input time to a fresh engine for each table row,
// and reads the results from an SoRotation and an SoScale connected to its outputs. Reading a
// connected field makes the engine evaluate, so the inputs have to be set before the reads. A
// second test changes a key between two reads at the same time value.
struct Key {
    float t;
    SbVec3f v;
};

struct TrackCase {
    const char* what;
    std::vector<Key> keys;
    // The third value bounds the time from above when it is 1 (input 3 is evaluated at 1), while
    // -1 leaves input 1.5 as it is.
    float window[3];
    float scaleRange[2];
    float input;
    SbVec3f direction; // the arrow's +x after the rotation; (0, 0, 0): the identity
    float xScale;
};


class VectorHelper : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initKitClasses(); }
};

TEST_F(VectorHelper, TrackTable)
{
    const float r = std::sqrt(0.5f);
    // Components are interpolated linearly, and the x scale is low + length / 880 * (high - low).
    // Halfway from (880, 0, 0) to (0, 880, 0) the vector is (440, 440, 0), 622.25 long, so the
    // scale is 1 + 0.7071. Outside the keys the nearest end key holds, and fewer than two keys
    // give the identity and a scale of 1.
    const TrackCase cases[] = {
        {"no key", {}, {0, 0, -1}, {1, 2}, 3, {0, 0, 0}, 1},
        {"one key is not used", {{0, {880, 0, 0}}}, {0, 0, -1}, {1, 2}, 0, {0, 0, 0}, 1},
        {"halfway between two keys", {{0, {880, 0, 0}}, {1, {0, 880, 0}}}, {0, 0, -1}, {1, 2}, 0.5f, {r, r, 0},
         1.0f + std::sqrt(440.0f * 440.0f * 2) / 880.0f},
        {"three keys at 1.5", {{0, {0, 0, 0}}, {1, {0, 100, 0}}, {2, {0, 300, 0}}}, {0, 0, -1}, {1, 2}, 1.5f,
         {0, 1, 0}, 1.0f + 200.0f / 880.0f},
        {"before the first key", {{1, {0, 0, 880}}, {2, {880, 0, 0}}}, {0, 0, -1}, {1, 2}, 0, {0, 0, 1}, 2},
        {"after the last key", {{1, {0, 0, 880}}, {2, {880, 0, 0}}}, {0, 0, -1}, {1, 2}, 9, {1, 0, 0}, 2},
        {"upper bound: evaluated at 1", {{0, {880, 0, 0}}, {2, {0, 880, 0}}}, {0, 0, 1}, {1, 2}, 3, {r, r, 0},
         1.0f + std::sqrt(440.0f * 440.0f * 2) / 880.0f},
        {"scale range at full length", {{0, {-880, 0, 0}}, {1, {-880, 0, 0}}}, {0, 0, -1}, {1.1f, 2}, 0.5f,
         {-1, 0, 0}, 2},
        {"scale range at zero length", {{0, {0, 0, 0}}, {1, {0, 0, 0}}}, {0, 0, -1}, {1.1f, 2}, 0.5f, {0, 0, 0},
         1.1f},
        {"longer than 880 is not clamped", {{0, {1760, 0, 0}}, {1, {1760, 0, 0}}}, {0, 0, -1}, {1, 2}, 0, {1, 0, 0},
         3},
    };
    for (const TrackCase& c : cases) {
        auto* engine = new VectorHelperEngine;
        engine->ref();
        auto* rotation = new SoRotation;
        rotation->ref();
        auto* scale = new SoScale;
        scale->ref();
        rotation->rotation.connectFrom(&engine->rotationResult);
        scale->scaleFactor.connectFrom(&engine->scaleResult);
        for (const Key& k : c.keys)
            engine->appendKey(k.t, k.v[0], k.v[1], k.v[2]);
        engine->setTimeRange(c.window[0], c.window[1], c.window[2]);
        engine->setScaleRange(c.scaleRange[0], c.scaleRange[1]);
        engine->inputValue = c.input;

        SbVec3f x;
        rotation->rotation.getValue().multVec(SbVec3f(1, 0, 0), x);
        const SbVec3f expected = c.direction.length() > 0 ? c.direction : SbVec3f(1, 0, 0);
        EXPECT_TRUE(x.equals(expected, 1e-4f)) << c.what << ": +x turned to " << x[0] << " " << x[1] << " " << x[2];
        // A turn about x would leave +x in place, so the identity rows check +y as well.
        if (c.direction.length() == 0) {
            SbVec3f y;
            rotation->rotation.getValue().multVec(SbVec3f(0, 1, 0), y);
            EXPECT_TRUE(y.equals(SbVec3f(0, 1, 0), 1e-6f)) << c.what << ": identity";
        }
        EXPECT_NEAR(scale->scaleFactor.getValue()[0], c.xScale, 1e-5f) << c.what;
        EXPECT_EQ(scale->scaleFactor.getValue()[1], 1.0f) << c.what;
        EXPECT_EQ(scale->scaleFactor.getValue()[2], 1.0f) << c.what;
        rotation->unref();
        scale->unref();
        engine->unref();
    }
}

TEST_F(VectorHelper, EveryEvaluationWrites)
{
    auto* engine = new VectorHelperEngine;
    engine->ref();
    auto* scale = new SoScale;
    scale->ref();
    scale->scaleFactor.connectFrom(&engine->scaleResult);
    engine->appendKey(0, 0, 0, 0);
    engine->appendKey(1, 880, 0, 0);
    engine->inputValue = 1;
    EXPECT_FLOAT_EQ(scale->scaleFactor.getValue()[0], 2.0f);
    // The time stays 1 but its key is now zero: the scale must fall from 2 to 1, which an engine
    // that skipped an equal input time would miss.
    engine->keyVectors[1] = SbVec3f(0, 0, 0);
    engine->inputValue = 1;
    EXPECT_FLOAT_EQ(scale->scaleFactor.getValue()[0], 1.0f) << "no skip of an unchanged time";
    scale->unref();
    engine->unref();
}

} // namespace
