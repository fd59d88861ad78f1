// The root kit of a scene: the order of its list (background overlay first, the main object in
// its place), the coordinate turn, the time sensors and the light and signal engines it gives the
// nodes it holds.
#include "kits/display/BitmapKit.h"
#include "kits/display/ImageBackground.h"
#include "kits/display/KitParts.h"
#include "kits/display/OverlayKit.h"
#include "kits/runtime/BoolToSwitchEngine.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/scene/SignalLightEngine.h"
#include "kits/scene/SignalLightKit.h"
#include "kits/scene/VehicleLightEngine.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class SceneRoot : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
    void SetUp() override { scene->ref(); }
    void TearDown() override { scene->unref(); }

    SoNode* named(const char* name)
    {
        auto* node = new SoSeparator;
        node->setName(name);
        return node;
    }
    // The list as node names, the overlay as "overlay".
    std::string order()
    {
        std::string text;
        for (int i = 0; i < scene->numChildren(); ++i) {
            SoNode* node = scene->child(i);
            text += (text.empty() ? "" : " ") +
                    std::string(node->isOfType(OverlayKit::getClassTypeId()) ? "overlay" : node->getName().getString());
        }
        return text;
    }

    FakeKitHost host;
    SceneKit* scene = new SceneKit;
};

template <class Engine>
Engine* engineOf(SoField& field)
{
    SoEngineOutput* output = nullptr;
    if (!field.getConnectedEngine(output))
        return nullptr;
    SoEngine* engine = output->getContainer();
    return engine->isOfType(Engine::getClassTypeId()) ? static_cast<Engine*>(engine) : nullptr;
}

TEST_F(SceneRoot, TheCoordinateTurnIsOffUntilItsEngineSaysSo)
{
    auto* sw = anyPartOf<SoSwitch>(scene, "skSAESwitch");
    EXPECT_EQ(sw->whichChild.getValue(), SO_SWITCH_NONE);
    auto* content = new SoSeparator;
    auto* move = new SoTranslation;
    move->translation.setValue(0, 1, 0);
    content->addChild(move);
    auto* cube = new SoCube;
    cube->width = cube->height = cube->depth = 0.01f;
    content->addChild(cube);
    scene->addChild(content);
    const struct {
        int input;
        SbVec3f centre;
    } cases[] = {{1, {0, 0, 1}}, {0, {0, 1, 0}}, {5, {0, 1, 0}}, {1, {0, 0, 1}}};
    for (const auto& c : cases) {
        scene->coordinateSwitchEngine()->input = c.input;
        SoGetBoundingBoxAction box(SbViewportRegion(100, 100));
        box.apply(scene);
        const SbVec3f centre = box.getBoundingBox().getCenter();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(centre[i], c.centre[i], 1e-5f) << "input " << c.input << " axis " << i;
    }
}

TEST_F(SceneRoot, TheBackgroundOverlayStaysFirst)
{
    scene->addChild(named("x"));
    scene->setBackgroundImage(nullptr, "first.png");
    scene->setBackgroundImage(nullptr, "/pictures/second file.png");
    EXPECT_EQ(order(), "overlay x");
    auto* contents = static_cast<SoSeparator*>(scene->backgroundOverlay()->getPart("okContents", FALSE));
    ASSERT_EQ(contents->getNumChildren(), 1);
    ASSERT_TRUE(contents->getChild(0)->isOfType(ImageBackground::getClassTypeId()));
    EXPECT_EQ(std::string(static_cast<ImageBackground*>(contents->getChild(0))->filename.getValue().getString()),
              "/pictures/second file.png");

    scene->insertFirstChild(named("a"));
    scene->insertFirstChild(named("b"));
    EXPECT_EQ(order(), "overlay b a x");
    scene->setMainObject(named("m"));
    EXPECT_EQ(order(), "overlay m b a x");

    scene->removeBackgroundImage();
    EXPECT_EQ(scene->backgroundOverlay(), nullptr);
    EXPECT_EQ(order(), "m b a x");
    scene->insertFirstChild(named("c"));
    EXPECT_EQ(order(), "c m b a x");
    scene->setBackgroundImage(nullptr, "third.png");
    EXPECT_EQ(order(), "overlay c m b a x");
    // Taken out as a child: forgotten as the background too.
    scene->removeChild(scene->backgroundOverlay());
    EXPECT_EQ(scene->backgroundOverlay(), nullptr);
    scene->clear();
    EXPECT_EQ(order(), "");
    EXPECT_EQ(scene->mainObject(), nullptr);
}

TEST_F(SceneRoot, TheMainObjectKeepsItsPlace)
{
    scene->addChild(named("p"));
    SoNode* x = named("x");
    scene->setMainObject(x);
    EXPECT_EQ(order(), "x p");
    scene->addChild(named("q"));
    scene->insertFirstChild(named("r"));
    EXPECT_EQ(order(), "r x p q");
    SoNode* y = named("y");
    scene->setMainObject(y);
    EXPECT_EQ(order(), "r y p q");
    EXPECT_FALSE(scene->hasChild(x));
    EXPECT_EQ(scene->mainObject(), y);
    scene->setMainObject(y);
    EXPECT_EQ(order(), "r y p q");
    scene->removeMainObject();
    EXPECT_EQ(order(), "r p q");
    EXPECT_EQ(scene->mainObject(), nullptr);
    // A main object taken out as a child is forgotten: the next one goes to the head.
    SoNode* z = named("z");
    scene->setMainObject(z);
    scene->removeChild(z);
    scene->setMainObject(named("w"));
    EXPECT_EQ(order(), "w r p q");
}

TEST_F(SceneRoot, RemovingByName)
{
    for (const char* name : {"a", "t", "t", "t", "b", "t"})
        scene->addChild(named(name));
    scene->removeChildrenByName("t");
    EXPECT_EQ(order(), "a b");
    scene->removeChildrenByName("none");
    EXPECT_EQ(order(), "a b");
}

TEST_F(SceneRoot, LightSwitchNames)
{
    const struct {
        const char* name;
        bool light;
        const char* stripped;
        bool hasVehicle;
        int32_t vehicle;
    } cases[] = {
        {"QEL_LIGHTID_70001", true, "70001", true, 7},
        {"QEL_LIGHTID_1234abcd", true, "1234abcd", true, 1234},
        {"QEL_LIGHTID_0001", true, "0001", false, 0},
        {"QEL_ENVLIGHT_lamp0001", true, "_lamp0001", false, 0},
        {"QEL_LIGHTID_x0001", true, "x0001", false, 0},
        {"QEL_LIGHTID_99999999999990001", true, "99999999999990001", false, 0},
        {"QEL_LIGHT", false, "", false, 0},
        {"headlight", false, "", false, 0},
    };
    for (const auto& c : cases) {
        auto* node = new SoSwitch;
        node->ref();
        node->setName(c.name);
        EXPECT_EQ(isLightSwitchName(node), c.light) << c.name;
        if (c.light) {
            const std::string stripped = stripLightIdPrefix(c.name);
            EXPECT_EQ(stripped, c.stripped) << c.name;
            int32_t vehicle = 0;
            EXPECT_EQ(vehicleIdOfLightName(stripped, vehicle), c.hasVehicle) << c.name;
            if (c.hasVehicle)
                EXPECT_EQ(vehicle, c.vehicle) << c.name;
        }
        node->unref();
    }
    EXPECT_FALSE(isLightSwitchName(nullptr));
}

// A node holding light switches by name, in order.
SoSeparator* lightsNode(std::initializer_list<const char*> names)
{
    auto* holder = new SoSeparator;
    for (const char* name : names) {
        auto* sw = new SoSwitch;
        sw->setName(name);
        sw->addChild(new SoCube);
        holder->addChild(sw);
    }
    return holder;
}

TEST_F(SceneRoot, VehicleLightSwitchesGetTheirEngines)
{
    host.mode = 4;
    host.currentEvent = 3;
    host.eventScenes[3] = scene;
    host.vehicleLights[7] = {{"70000", false}, {"70001", true}, {"70002", true}};
    SoSeparator* vehicle = lightsNode({"QEL_LIGHTID_990001", "QEL_ENVLIGHT_street0001", "QEL_LIGHTID_70009",
                                       "QEL_LIGHTID_70002", "QEL_LIGHTID_70000", "plain"});
    scene->addChild(vehicle);
    const struct {
        const char* what;
        bool engine;
        int index;
    } cases[] = {
        {"unknown vehicle: none, and the scan goes on", false, 0},
        {"environment light: none", false, 0},
        {"unknown light of a known vehicle: none", false, 0},
        {"the second light in use", true, 1},
        {"a light not in use: an engine that writes nothing", true, -1},
        {"not a light", false, 0},
    };
    for (int i = 0; i < vehicle->getNumChildren(); ++i) {
        auto* sw = static_cast<SoSwitch*>(vehicle->getChild(i));
        auto* engine = engineOf<VehicleLightEngine>(sw->whichChild);
        EXPECT_EQ(engine != nullptr, cases[i].engine) << cases[i].what;
        if (!engine || !cases[i].engine)
            continue;
        EXPECT_EQ(engine->event(), 3) << cases[i].what;
        EXPECT_EQ(engine->vehicleId(), 7) << cases[i].what;
        EXPECT_EQ(engine->lightIndex(), cases[i].index) << cases[i].what;
        EXPECT_EQ(engine->enabled(), 1) << cases[i].what;
    }
    // Inserted at the head, a node gets no engines.
    SoSeparator* early = lightsNode({"QEL_LIGHTID_70001"});
    scene->insertFirstChild(early);
    EXPECT_EQ(engineOf<VehicleLightEngine>(static_cast<SoSwitch*>(early->getChild(0))->whichChild), nullptr);
}

TEST_F(SceneRoot, WhichEventTheSceneShows)
{
    auto* other = new SceneKit;
    other->ref();
    const struct {
        const char* what;
        int mode;
        int32_t current;
        const SoNode* currentScene;
        const SoNode* windowScene;
        const SoNode* playbackScene;
        int32_t shown;
    } cases[] = {
        {"the current event's scene", 4, 3, scene, nullptr, nullptr, 3},
        {"another scene's event, a trajectory window", 4, 3, other, scene, nullptr, 8},
        {"no window either", 4, 3, other, other, nullptr, 0},
        {"no current event", 4, 0, scene, nullptr, nullptr, 0},
        {"the open playback's scene", 5, 3, scene, scene, scene, 0},
        {"another playback", 5, 3, scene, nullptr, other, 3},
        {"vehicle mode", 2, 3, scene, scene, nullptr, 0},
    };
    for (const auto& c : cases) {
        host.mode = c.mode;
        host.currentEvent = c.current;
        host.eventScenes = {{3, c.currentScene}};
        host.trajectoryWindows = {{5, other}, {8, c.windowScene}};
        host.playbackId = c.playbackScene ? 11 : 0;
        host.playbackScene = c.playbackScene;
        EXPECT_EQ(scene->shownEvent(), c.shown) << c.what;
    }
    other->unref();
}

TEST_F(SceneRoot, VehicleModeGivesDisabledEngines)
{
    host.mode = 2;
    host.vehicleLights[7] = {{"70001", true}};
    SoSeparator* vehicle = lightsNode({"QEL_LIGHTID_70001"});
    scene->addChild(vehicle);
    auto* engine = engineOf<VehicleLightEngine>(static_cast<SoSwitch*>(vehicle->getChild(0))->whichChild);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->enabled(), 0);
    EXPECT_EQ(engine->event(), 0);

    // An event view whose scene shows no event: no engines.
    host.mode = 4;
    SoSeparator* unshown = lightsNode({"QEL_LIGHTID_70001"});
    scene->addChild(unshown);
    EXPECT_EQ(engineOf<VehicleLightEngine>(static_cast<SoSwitch*>(unshown->getChild(0))->whichChild), nullptr);
}

TEST_F(SceneRoot, SignalLampsFollowTheirScene)
{
    TrafficSignal signal;
    signal.id = 4;
    signal.setLayout(3);
    signal.makeLightNames();
    auto* environment = new SoSeparator;
    auto* head = new PickableSignalKit;
    head->buildFromSignal(signal);
    environment->addChild(head);

    const struct {
        const char* what;
        bool playback;
        int kind;
        int32_t source;
    } cases[] = {
        {"the current event's scene", false, KitHost::EventSignals, 3},
        {"the open playback's scene", true, KitHost::PlaybackSignals, 11},
        {"again as the event's: new engines", false, KitHost::EventSignals, 3},
    };
    SignalLightEngine* before = nullptr;
    for (const auto& c : cases) {
        host.mode = c.playback ? 5 : 4;
        host.currentEvent = 3;
        host.eventScenes = {{3, scene}};
        host.playbackId = c.playback ? 11 : 0;
        host.playbackScene = c.playback ? scene : nullptr;
        scene->setMainObject(environment);
        EXPECT_EQ(scene->numChildren(), 1) << c.what;
        for (int n = 0; n < 3; ++n) {
            SignalLightKit* lamp = head->getSignalLightKit(n);
            auto* engine = engineOf<SignalLightEngine>(anyPartOf<SoSwitch>(lamp, "slkStateSwitch")->whichChild);
            ASSERT_NE(engine, nullptr) << c.what;
            EXPECT_EQ(std::string(engine->signalName().getString()), "S:4_L:" + std::to_string(n) + "_");
            EXPECT_EQ(engine->timeSourceKind(), c.kind) << c.what;
            EXPECT_EQ(engine->timeSourceId(), c.source) << c.what;
            if (n == 0) {
                // The previous engine is held, so a new engine cannot take its address.
                EXPECT_NE(engine, before) << c.what;
                engine->ref();
                if (before)
                    before->unref();
                before = engine;
            }
        }
    }
    if (before)
        before->unref();
    // The lamp shows what the signal table says at the shifted time.
    host.signalState = 2;
    host.signalStarts[{KitHost::EventSignals, 3}] = 10.0f;
    static_cast<SoSFFloat*>(SoDB::getGlobalField("time"))->setValue(2.5f);
    EXPECT_EQ(head->getSignalLightKit(1)->shownChild(), 2);
    EXPECT_EQ(host.lastSignalQuery.substr(0, 9), "S:4_L:1_ ");
}

TEST_F(SceneRoot, TimeSensorsAreMadeOnce)
{
    EXPECT_FALSE(scene->timeSensed());
    scene->connectToTime();
    scene->connectToTime();
    EXPECT_TRUE(scene->timeSensed());
    scene->clearAnimationData();
    EXPECT_FALSE(scene->timeSensed());
    scene->connectToTime();
    EXPECT_TRUE(scene->timeSensed());
    scene->clear();
    EXPECT_FALSE(scene->timeSensed());
}

} // namespace
