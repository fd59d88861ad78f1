// The arrow kits: the arrow's geometry, the axis triad and its switch, the velocity arrow set by
// hand, driven by its track or turned by its heading handle, and the handle sensors' angles.
#include "DragScene.h"

#include "kits/display/AxisKit.h"
#include "kits/display/VectorHelperEngine.h"
#include "kits/display/VectorKit.h"
#include "kits/display/VelocityVectorKit.h"
#include "kits/display/ZRotDragger.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <Inventor/sensors/SoNodeSensor.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ArrowKits : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
};

template <typename T>
struct Held {
    explicit Held(T* n) : node(n) { node->ref(); }
    ~Held() { node->unref(); }
    T* operator->() const { return node; }
    T* node;
};

SbBox3f boxOf(SoNode* node)
{
    SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
    action.apply(node);
    return action.getBoundingBox();
}

void processDelayedSensors()
{
    SoDB::getSensorManager()->processDelayQueue(FALSE);
}

TEST_F(ArrowKits, ArrowGeometry)
{
    Held<VectorKit> arrow(new VectorKit);
    EXPECT_FLOAT_EQ(boxOf(arrow.node).getMax()[1], 6.0f) << "the tip";
    EXPECT_EQ(arrow->getPart("cylinder", FALSE), nullptr) << "the shaft is private";
    EXPECT_FLOAT_EQ(arrow->length(), 6.0f);
    struct {
        const char* what;
        float radius; // 0: not set
        float length;
        float tip;
        float shaftTop;
    } cases[] = {
        {"default", 0, 6, 6, 5.75f},
        {"radius 1 keeps the tip", 1, 0, 6, 3.5f},
        {"length 20 with radius 1", 1, 20, 20, 17.5f},
    };
    for (const auto& c : cases) {
        Held<VectorKit> kit(new VectorKit);
        if (c.radius > 0)
            kit->setRadius(c.radius);
        if (c.length > 0)
            kit->setLength(c.length);
        EXPECT_NEAR(boxOf(kit.node).getMax()[1], c.tip, 1e-4f) << c.what;
        EXPECT_NEAR(kit->length(), c.tip, 1e-4f) << c.what;
        EXPECT_NEAR(kit->length() - (c.radius > 0 ? 2.5f * c.radius : 0.25f), c.shaftTop, 1e-4f) << c.what;
    }
    // No clamp: a length below half the cone gives a negative shaft.
    Held<VectorKit> stub(new VectorKit);
    stub->setLength(0.1f);
    EXPECT_NEAR(stub->length(), 0.1f, 1e-6f);
}

TEST_F(ArrowKits, AxisTriadFollowsItsSwitch)
{
    auto* axisSwitch = static_cast<SoSFInt32*>(SoDB::getGlobalField("axisSwitch"));
    ASSERT_NE(axisSwitch, nullptr);
    axisSwitch->setValue(0);
    Held<AxisKit> axes(new AxisKit);
    axes->setAxisLengths(120, 60, 30);
    axes->setAxisThickness(2);
    const SbBox3f box = boxOf(axes.node);
    EXPECT_NEAR(box.getMax()[0], 120.0f, 1e-3f) << "x arrow along +x";
    EXPECT_NEAR(box.getMax()[1], 60.0f, 1e-3f) << "y arrow along +y";
    EXPECT_NEAR(box.getMax()[2], 30.0f, 1e-3f) << "z arrow along +z";
    axisSwitch->setValue(-1);
    EXPECT_TRUE(boxOf(axes.node).isEmpty()) << "hidden";
    axisSwitch->setValue(0);
    // The arrows are private parts: their materials are found in order x, y, z.
    const std::vector<SoNode*> materials = nodesOfType(axes.node, SoMaterial::getClassTypeId());
    ASSERT_EQ(materials.size(), 3u);
    const SbColor colors[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<SoMaterial*>(materials[i])->diffuseColor[0], colors[i]) << i;
}

TEST_F(ArrowKits, VelocityArrowSetByHand)
{
    auto* shown = static_cast<SoSFInt32*>(SoDB::getGlobalField("velVectorSwitch"));
    shown->setValue(0);
    struct {
        const char* what;
        SbVec3f v;
        float scale;
        SbVec3f along; // where +x turns
    } cases[] = {
        {"standing", {0, 0, 0}, 1.1f, {1, 0, 0}},
        {"880 along y", {0, 880, 0}, 2.0f, {0, 1, 0}},
        {"1760 along -x: no upper clamp", {-1760, 0, 0}, 2.9f, {-1, 0, 0}},
        {"440 diagonal", {311.127f, 311.127f, 0}, 1.55f, {0.70710678f, 0.70710678f, 0}},
    };
    for (const auto& c : cases) {
        Held<VelocityVectorKit> kit(new VelocityVectorKit);
        kit->setVector(c.v[0], c.v[1], c.v[2]);
        auto* scale = static_cast<SoScale*>(kit->getPart("scaleNode", FALSE));
        EXPECT_NEAR(scale->scaleFactor.getValue()[0], c.scale, 1e-5f) << c.what;
        SbVec3f x;
        static_cast<SoRotation*>(kit->getPart("rotationNode", FALSE))->rotation.getValue().multVec(SbVec3f(1, 0, 0), x);
        EXPECT_TRUE(x.equals(c.along, 1e-5f)) << c.what;
    }
    shown->setValue(-1);
    Held<VelocityVectorKit> hidden(new VelocityVectorKit);
    EXPECT_TRUE(boxOf(hidden.node).isEmpty()) << "hidden while velVectorSwitch is -1";
}

TEST_F(ArrowKits, VelocityArrowDrivenByItsTrack)
{
    auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
    Held<VelocityVectorKit> kit(new VelocityVectorKit);
    kit->setScaleRange(1.1f, 2.0f);
    kit->setRotationDraggerEnabled(true);
    kit->appendKey(0, 880, 0, 0);
    kit->appendKey(1, 0, 880, 0);
    kit->connectToTime(time);
    SoSFFloat other;
    kit->connectToTime(&other); // the first source stays
    time->setValue(0.5f);
    auto* rotation = static_cast<SoRotation*>(kit->getPart("rotationNode", FALSE));
    SoEngineOutput* source = nullptr;
    ASSERT_TRUE(rotation->rotation.getConnectedEngine(source));
    EXPECT_EQ(source, &kit->engine()->rotationResult) << "the track took the arrow from the handle";
    SbVec3f x;
    rotation->rotation.getValue().multVec(SbVec3f(1, 0, 0), x);
    EXPECT_TRUE(x.equals(SbVec3f(0.70710678f, 0.70710678f, 0), 1e-4f));
    auto* scale = static_cast<SoScale*>(kit->getPart("scaleNode", FALSE));
    EXPECT_NEAR(scale->scaleFactor.getValue()[0], 1.1f + 0.9f * std::sqrt(2.0f) * 440 / 880, 1e-4f);
    other.setValue(1.0f);
    rotation->rotation.getValue().multVec(SbVec3f(1, 0, 0), x);
    EXPECT_TRUE(x.equals(SbVec3f(0.70710678f, 0.70710678f, 0), 1e-4f)) << "the second source drives nothing";
    kit->clearKeys();
    EXPECT_TRUE(kit->engine()->keyTimes.empty());
    kit->setRotationDraggerEnabled(false);
}

// A track appended key by key: the arrow is connected to the engine by the first key and left so
// by the next ones, which therefore disturb nothing above it; a key after the heading handle took
// the arrow gives it back to the track.
TEST_F(ArrowKits, KeysAfterTheFirstLeaveTheArrowsConnections)
{
    auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
    Held<SoSeparator> scene(new SoSeparator);
    auto* kit = new VelocityVectorKit;
    scene->addChild(kit);
    kit->connectToTime(time);
    int notices = 0;
    SoNodeSensor watch([](void* data, SoSensor*) { ++*static_cast<int*>(data); }, &notices);
    watch.setPriority(0);  // every notification, as it happens
    watch.attach(scene.node);

    kit->appendKey(0, 880, 0, 0);
    const int afterFirst = notices;
    EXPECT_GT(afterFirst, 0) << "the first key connects the arrow";
    for (int k = 1; k <= 50; ++k)
        kit->appendKey(0.1f * float(k), 880, 8.8f * float(k), 0);
    EXPECT_EQ(notices, afterFirst) << "later keys leave the scene alone";

    auto* rotation = static_cast<SoRotation*>(kit->getPart("rotationNode", FALSE));
    auto* scale = static_cast<SoScale*>(kit->getPart("scaleNode", FALSE));
    SoEngineOutput* source = nullptr;
    ASSERT_TRUE(rotation->rotation.getConnectedEngine(source));
    EXPECT_EQ(source, &kit->engine()->rotationResult);
    ASSERT_TRUE(scale->scaleFactor.getConnectedEngine(source));
    EXPECT_EQ(source, &kit->engine()->scaleResult);
    // The arrow shows the track at the time that is set afterwards, last key included.
    time->setValue(5.0f);
    SbVec3f x;
    rotation->rotation.getValue().multVec(SbVec3f(1, 0, 0), x);
    EXPECT_TRUE(x.equals(SbVec3f(880, 440, 0) / SbVec3f(880, 440, 0).length(), 1e-4f));

    kit->setRotationDraggerEnabled(true);
    ASSERT_FALSE(rotation->rotation.getConnectedEngine(source)) << "the handle holds the arrow";
    kit->appendKey(5.1f, 0, 880, 0);
    ASSERT_TRUE(rotation->rotation.getConnectedEngine(source));
    EXPECT_EQ(source, &kit->engine()->rotationResult) << "the track took the arrow back";
    kit->setRotationDraggerEnabled(false);
    watch.detach();
    time->setValue(0.0f);
}

TEST_F(ArrowKits, HeadingHandleTurnsWithTheArrowAndOnlyOnce)
{
    FakeKitHost host;
    Held<VelocityVectorKit> kit(new VelocityVectorKit);
    kit->setRotationDraggerEnabled(true);
    auto* handle = static_cast<ZRotDragger*>(kit->getPart("rotationDragger", FALSE));
    ASSERT_NE(handle, nullptr);
    kit->setRotationDraggerEnabled(true);
    EXPECT_EQ(kit->getPart("rotationDragger", FALSE), handle) << "a second enable changes nothing";
    kit->setVector(0, 100, 0);
    SbVec3f x;
    handle->rotation.getValue().multVec(SbVec3f(1, 0, 0), x);
    EXPECT_TRUE(x.equals(SbVec3f(0, 1, 0), 1e-5f)) << "the handle turned with the arrow";
    // The handle drives the arrow: turning it reaches the window as the sideslip.
    host.calls.clear();
    handle->rotation.setValue(SbVec3f(0, 0, -1), 0.3f);
    processDelayedSensors();
    ASSERT_FALSE(host.calls.empty());
    EXPECT_EQ(host.calls.back(), "sideslip -0.300 unwrap");
    static_cast<SoRotation*>(kit->getPart("rotationNode", FALSE))->rotation.getValue().multVec(SbVec3f(1, 0, 0), x);
    EXPECT_NEAR(x[1], -std::sin(0.3f), 1e-5f);

    kit->setRotationDraggerEnabled(false);
    EXPECT_EQ(kit->getPart("rotationDragger", FALSE), nullptr);
    EXPECT_FALSE(kit->rotationDraggerEnabled());
    host.calls.clear();
    static_cast<SoRotation*>(kit->getPart("rotationNode", FALSE))->rotation.setValue(SbVec3f(0, 0, 1), 1.0f);
    processDelayedSensors();
    EXPECT_TRUE(host.calls.empty()) << "no sensor left behind";
    kit->setRotationDraggerEnabled(true);
    EXPECT_TRUE(kit->rotationDraggerEnabled());
}

TEST_F(ArrowKits, DraggingTheHeadingHandle)
{
    FakeKitHost host;
    static_cast<SoSFInt32*>(SoDB::getGlobalField("velVectorSwitch"))->setValue(0);
    DragScene scene(SbVec3f(0, 0, 40), 20.0f);
    auto* kit = new VelocityVectorKit;
    scene.add(kit);
    kit->setVector(100, 0, 0);
    kit->setRotationDraggerEnabled(true);
    // The arrow lies along +x, 6 long and 1.23 times longer with the speed: grab its shaft.
    ASSERT_TRUE(scene.press(SbVec3f(4, 0, 0.2f)));
    scene.moveTo(SbVec3f(4, 1, 0.2f));
    scene.moveTo(SbVec3f(4, 2, 0.2f));
    scene.release(SbVec3f(4, 2, 0.2f));
    processDelayedSensors();
    SbVec3f x;
    static_cast<SoRotation*>(kit->getPart("rotationNode", FALSE))->rotation.getValue().multVec(SbVec3f(1, 0, 0), x);
    EXPECT_GT(x[1], 0.2f) << "the arrow turned towards +y";
    // The finish comes at the release; the angle from the delay queue, as the sensor's priority
    // is the default one: the pointer ended 2 up and 4 along, atan(0.5).
    EXPECT_EQ(host.calls, (std::vector<std::string>{"drag finished", "sideslip 0.464 unwrap"}));
}

TEST_F(ArrowKits, HandleSensorAnglesReachTheWindow)
{
    FakeKitHost host;
    SoSFRotation rotation;
    SoFieldSensor sensor;
    sensor.attach(&rotation);
    struct {
        int which;
        SbVec3f axis;
        float angle;
        const char* call;
    } cases[] = {
        {0, {1, 0, 0}, 0.4f, "roll 0.400 unwrap"},      {0, {-1, 0, 0}, 0.4f, "roll -0.400 unwrap"},
        {1, {0, 1, 0}, -0.25f, "pitch -0.250 unwrap"},  {2, {0, 0, -1}, 0.5f, "yaw -0.500 unwrap"},
        {2, {0, 0, 1}, 0.5f, "yaw 0.500 unwrap"},       {3, {0, 0, 1}, 0.5f, nullptr},
        {-1, {0, 0, 1}, 0.5f, nullptr},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        rotation.setValue(c.axis, c.angle);
        velocityRotationDraggerCallback(c.which, &sensor);
        if (c.call) {
            ASSERT_EQ(host.calls.size(), 1u) << c.which;
            EXPECT_EQ(host.calls[0], c.call);
        } else {
            EXPECT_TRUE(host.calls.empty()) << "which " << c.which << " sends nothing";
        }
    }
    // A sensor on another kind of field sends nothing.
    SoSFFloat number;
    sensor.attach(&number);
    host.calls.clear();
    velocityRotationDraggerCallback(0, &sensor);
    velocitySideslipSensorCallback(nullptr, &sensor);
    EXPECT_TRUE(host.calls.empty());
}

} // namespace
