// The light engines: vehicle lights from the event's light track (or the testing switch), signal
// lamps from the signal table at the shifted time, and the light bulbs' state and placement.
#include "foundation/DebugLog.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/HeadlightIlluminationEngine.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/SignalLightEngine.h"
#include "kits/scene/VehicleLightEngine.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

namespace {

class LightEngines : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
    void SetUp() override
    {
        time()->setValue(0);
        mode()->setValue(4);
        testing()->setValue(0);
    }
    static SoSFFloat* time() { return static_cast<SoSFFloat*>(SoDB::getGlobalField("time")); }
    static SoSFInt32* mode() { return static_cast<SoSFInt32*>(SoDB::getGlobalField("qelMode")); }
    static SoSFInt32* testing() { return static_cast<SoSFInt32*>(SoDB::getGlobalField("vehicleModeTestingLights")); }

    FakeKitHost host;
};

// A switch driven by a new engine; the switch starts at 5 so that "nothing written" shows.
struct DrivenSwitch {
    SoSwitch* sw = new SoSwitch;
    VehicleLightEngine* engine = new VehicleLightEngine;
    DrivenSwitch()
    {
        sw->ref();
        sw->whichChild = 5;
        sw->whichChild.connectFrom(&engine->whichChild);
    }
    ~DrivenSwitch() { sw->unref(); }
    int child() { return sw->whichChild.getValue(); }
};

TEST_F(LightEngines, VehicleLightsFromTheTestingSwitchWhenDisabled)
{
    struct {
        int testing;
        int child;
    } cases[] = {{1, 0}, {0, -1}, {7, 0}, {-1, 0}};
    for (const auto& c : cases) {
        DrivenSwitch light;
        light.engine->setEnabled(0);
        testing()->setValue(c.testing);
        EXPECT_EQ(light.child(), c.child) << "testing " << c.testing;
    }
}

TEST_F(LightEngines, VehicleLightsFromTheTrack)
{
    // Vehicle 7 of event 3: two lights in use, five values each, the third the on state.
    host.lightValues[{3, 7}] = {0, 0, 1.0f, 0, 0, 0, 0, 0.7f, 0, 0};
    struct {
        const char* what;
        int index;
        float values2;
        int child;
    } cases[] = {
        {"on", 0, 1.0f, 0},      {"0.7 counts as off", 1, 0.7f, -1}, {"-1 counts as on", 0, -1.0f, 0},
        {"not in use: nothing", -1, 0, 5}, {"beyond the values: nothing", 2, 0, 5},
    };
    for (const auto& c : cases) {
        if (c.index == 0)
            host.lightValues[{3, 7}][2] = c.values2;
        DrivenSwitch light;
        light.engine->setEvent(3);
        light.engine->setVehicleId(7);
        light.engine->setLightIndex(c.index);
        time()->setValue(1.0f);
        EXPECT_EQ(light.child(), c.child) << c.what;
    }
}

TEST_F(LightEngines, PlaybackShiftsTheTrackTime)
{
    host.lightValues[{3, 7}] = {0, 0, 1, 0, 0};
    host.playbackStarts[3] = 2.0f;
    struct {
        int mode;
        float time;
        float read;
    } cases[] = {{5, 1.0f, 0.0f}, {5, 3.5f, 1.5f}, {4, 1.0f, 1.0f}, {3, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        DrivenSwitch light;
        light.engine->setEvent(3);
        light.engine->setVehicleId(7);
        light.engine->setLightIndex(0);
        mode()->setValue(c.mode);
        time()->setValue(c.time);
        EXPECT_EQ(light.child(), 0);
        EXPECT_FLOAT_EQ(host.lastLightTime, c.read) << "mode " << c.mode << " time " << c.time;
    }
}

TEST_F(LightEngines, AMissingVehicleOrStepKeepsTheSwitchAndIsLoggedOnce)
{
    host.lightValues[{3, 8}] = {}; // a step without light values
    DrivenSwitch missing;
    missing.engine->setEvent(3);
    missing.engine->setVehicleId(99);
    missing.engine->setLightIndex(0);
    DrivenSwitch noValues;
    noValues.engine->setEvent(3);
    noValues.engine->setVehicleId(8);
    noValues.engine->setLightIndex(0);
    for (float t : {0.5f, 1.0f, 1.5f}) {
        time()->setValue(t);
        EXPECT_EQ(missing.child(), 5);
        EXPECT_EQ(noValues.child(), 5);
    }
    EXPECT_TRUE(host.diagnostics.empty()) << "no message from inside a redraw";
}

struct DrivenLamp {
    SoSwitch* sw = new SoSwitch;
    SignalLightEngine* engine = new SignalLightEngine;
    DrivenLamp()
    {
        sw->ref();
        sw->whichChild.connectFrom(&engine->whichChild);
        engine->connectInputs();
        engine->setSignalName("S:4_L:2_");
    }
    ~DrivenLamp() { sw->unref(); }
    int child() { return sw->whichChild.getValue(); }
};

TEST_F(LightEngines, SignalLamps)
{
    host.signalStarts[{KitHost::EventSignals, 3}] = 10.0f;
    host.signalStarts[{KitHost::PlaybackSignals, 9}] = 2.5f;
    struct {
        const char* what;
        int enabled;
        int kind;
        int32_t source;
        int state;
        int child;
        const char* query;
    } cases[] = {
        {"primary, no source: unshifted", 1, 0, 0, 1, 1, "S:4_L:2_ 1.000"},
        {"secondary, the event's start", 1, KitHost::EventSignals, 3, 2, 2, "S:4_L:2_ 11.000"},
        {"off, the playback's start", 1, KitHost::PlaybackSignals, 9, 0, 0, "S:4_L:2_ 3.500"},
        {"a source without records: unshifted", 1, KitHost::EventSignals, 4, 1, 1, "S:4_L:2_ 1.000"},
        {"an odd state shows nothing", 1, 0, 0, 3, -1, "S:4_L:2_ 1.000"},
        {"disabled", 0, 0, 0, 1, -1, ""},
    };
    for (const auto& c : cases) {
        host.signalState = c.state;
        host.lastSignalQuery.clear();
        DrivenLamp lamp;
        lamp.engine->setEnabled(c.enabled);
        lamp.engine->setTimeSource(c.kind, c.source);
        time()->setValue(1.0f);
        EXPECT_EQ(lamp.child(), c.child) << c.what;
        EXPECT_EQ(host.lastSignalQuery, c.query) << c.what;
    }
}

TEST_F(LightEngines, LightBulbStateAndPlacement)
{
    struct {
        int setting;
        int on;
    } cases[] = {{0, 1}, {1, 1}, {5, 1}, {-1, 0}};
    auto* root = new SoSeparator;
    root->ref();
    auto* move = new SoTranslation;
    move->translation.setValue(10, 0, 0);
    root->addChild(move);
    auto* attach = new SoSeparator;
    root->addChild(attach);
    auto* lift = new SoTranslation;
    lift->translation.setValue(0, 0, 5);
    attach->addChild(lift);
    auto* point = new SoSeparator;
    attach->addChild(point);
    SoPath* path = new SoPath(root);
    path->ref();
    path->append(1);
    path->append(1);
    for (const auto& c : cases) {
        auto* engine = new HeadlightIlluminationEngine;
        auto* onFlag = new SoSwitch;
        onFlag->ref();
        onFlag->whichChild.connectFrom(&engine->lightIsOn);
        auto* placed = new SoMatrixTransform;
        placed->ref();
        placed->matrix.connectFrom(&engine->bulbTransform);
        engine->setBulbPath(path);
        engine->inputSwitchSetting = c.setting;
        EXPECT_EQ(onFlag->whichChild.getValue(), c.on) << c.setting;
        // No vehicle body on the path: the matrix of the whole path.
        SbVec3f at;
        placed->matrix.getValue().multVecMatrix(SbVec3f(0, 0, 0), at);
        EXPECT_EQ(at, SbVec3f(10, 0, 5));
        placed->unref();
        onFlag->unref();
    }
    EXPECT_EQ(path->getRefCount(), 1) << "the engines let the path go";
    path->unref();
    root->unref();
}

} // namespace
