// The interval and switch engines and the rotation inverter.
#include "EngineTestSupport.h"

#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSwitch.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Inventor needs a class initialised before an instance of it is created, so the registration runs
// once ahead of the first test.
class IntervalEngines : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initEngineClasses(); }
};

TEST_F(IntervalEngines, IntervalIndexTable)
{
    // A value equal to an inner boundary counts to the interval below it (2 gives 1), but one
    // equal to the last boundary is already past the end (3 gives 3, and 4.0 against the lone 4
    // gives 1). An empty list gives 0, and NaN gives -1.
    struct {
        std::vector<float> boundaries;
        float value;
        int index;
    } cases[] = {
        {{1, 2, 3}, 0.5f, 0}, {{1, 2, 3}, 1, 0},  {{1, 2, 3}, 1.5f, 1}, {{1, 2, 3}, 2, 1},
        {{1, 2, 3}, 2.5f, 2}, {{1, 2, 3}, 3, 3},  {{1, 2, 3}, 10, 3},   {{4}, 3.9f, 0},
        {{4}, 4.0f, 1},       {{}, -5, 0},        {{}, 0, 0},           {{}, 1e9f, 0},
        {{1, 2, 3}, std::nanf(""), -1},
    };
    for (const auto& c : cases) {
        Held<IntegerIntervalEngine> engine;
        Held<SoSwitch> models;
        // No row expects 99, so a row cannot pass on the switch's own start value.
        models->whichChild = 99;
        models->whichChild.connectFrom(&engine->integerResult);
        engine->boundaries = c.boundaries;
        engine->inputValue = c.value;
        EXPECT_EQ(models->whichChild.getValue(), c.index) << c.boundaries.size() << " boundaries, value " << c.value;
    }
}

TEST_F(IntervalEngines, BoundariesChangedAreSeenAtTheNextInput)
{
    Held<IntegerIntervalEngine> engine;
    Held<SoSwitch> models;
    models->whichChild.connectFrom(&engine->integerResult);
    engine->inputValue = 5;
    EXPECT_EQ(models->whichChild.getValue(), 0);
    engine->boundaries = {1, 2};
    // Setting 5 again is enough, since an Inventor field notifies on each set, equal or not. 5
    // lies past both boundaries, hence 2.
    engine->inputValue = 5;
    EXPECT_EQ(models->whichChild.getValue(), 2);
}

TEST_F(IntervalEngines, BoolToSwitchTable)
{
    // Only 1 selects child 0. Even 2, which C++ takes as true, gives -1, the SoSwitch value for no
    // child.
    struct {
        int input;
        int child;
    } cases[] = {{1, 0}, {0, -1}, {2, -1}, {-1, -1}};
    for (const auto& c : cases) {
        Held<BoolToSwitchEngine> engine;
        Held<SoSwitch> sw;
        sw->whichChild.connectFrom(&engine->output);
        engine->input = c.input;
        EXPECT_EQ(sw->whichChild.getValue(), c.child) << "input " << c.input;
    }
}

TEST_F(IntervalEngines, RotationInverter)
{
    Held<RotationInverterEngine> engine;
    Held<SoRotation> rotation;
    rotation->rotation.connectFrom(&engine->output);
    SbVec3f axis;
    float angle;
    // Unconnected: the half turn about +z, turned back.
    rotation->rotation.getValue().getValue(axis, angle);
    // Rotations are compared by what they do to this vector, because a quaternion and its negative
    // are the same rotation.
    const SbVec3f probe(0.3f, 0.5f, 0.7f);
    SbVec3f turned;
    rotation->rotation.getValue().multVec(probe, turned);
    EXPECT_TRUE(turned.equals(SbVec3f(-0.3f, -0.5f, 0.7f), 1e-5f));

    engine->input.setValue(SbVec3f(0, 1, 0), 0.5f);
    rotation->rotation.getValue().multVec(probe, turned);
    SbVec3f expected;
    SbRotation(SbVec3f(0, 1, 0), -0.5f).multVec(probe, expected);
    EXPECT_TRUE(turned.equals(expected, 1e-5f));
    // Inverse of the input: turning back gives the probe.
    SbVec3f back;
    engine->input.getValue().multVec(turned, back);
    EXPECT_TRUE(back.equals(probe, 1e-5f));
}

} // namespace
