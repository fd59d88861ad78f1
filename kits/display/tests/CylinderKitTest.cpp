// The region cylinder: its length and place from the two lengths, the radius and centre handles,
// and the callbacks of the kit's own colour.
#include "DragScene.h"

#include "kits/display/CylinderKit.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/draggers/SoScale1Dragger.h>
#include <Inventor/draggers/SoTranslate2Dragger.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CylinderKits : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initKitClasses(); }
};

struct Calls {
    std::vector<std::string> log;
};

void redMove(void* data, float x, float y, float z)
{
    static_cast<Calls*>(data)->log.push_back("red move " + std::to_string(x) + " " + std::to_string(y) + " " +
                                             std::to_string(z));
}
void redRadius(void* data, float r)
{
    static_cast<Calls*>(data)->log.push_back("red radius " + std::to_string(r));
}
void yellowMove(void* data, float, float, float)
{
    static_cast<Calls*>(data)->log.push_back("yellow move");
}
void yellowRadius(void* data, float r)
{
    static_cast<Calls*>(data)->log.push_back("yellow radius " + std::to_string(r));
}

void runSensors()
{
    SoDB::getSensorManager()->processDelayQueue(FALSE);
}

SbVec3f translationOf(CylinderKit* kit)
{
    return static_cast<SoTranslation*>(kit->getPart("cylTranslation", FALSE))->translation.getValue();
}

SbVec3f scaleOf(CylinderKit* kit)
{
    return static_cast<SoTransform*>(kit->getPart("cylTransform", FALSE))->scaleFactor.getValue();
}

TEST_F(CylinderKits, LengthsPlaceTheCylinder)
{
    struct {
        const char* what;
        int role;
        float a, b;
        float length;
        SbColor color;
    } cases[] = {
        {"red 20 and 30", 1, 20, 30, 110, {1, 0, 0}},
        {"yellow -20 and 5", 0, -20, 5, 25, {1, 1, 0.5f}},
        {"any role but 0 is red", 7, 0, 0, 60, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        auto* kit = new CylinderKit(c.role, c.a, c.b);
        kit->ref();
        EXPECT_FLOAT_EQ(kit->length(), c.length) << c.what;
        EXPECT_EQ(translationOf(kit), SbVec3f(0, 0, -(0.5f * c.length + c.a))) << c.what;
        EXPECT_EQ(scaleOf(kit), SbVec3f(1, 10 * c.length, 1)) << c.what;
        auto* material = static_cast<SoMaterial*>(kit->getPart("cylMaterial", FALSE));
        EXPECT_EQ(material->diffuseColor[0], c.color) << c.what;
        EXPECT_FLOAT_EQ(material->transparency[0], 0.5f) << c.what;
        kit->unref();
    }
    auto* made = static_cast<CylinderKit*>(CylinderKit::getClassTypeId().createInstance());
    made->ref();
    EXPECT_EQ(made->role(), 1);
    EXPECT_FLOAT_EQ(made->length(), 60);
    made->unref();
}

TEST_F(CylinderKits, RadiusThroughTheHandleFiresOnce)
{
    Calls calls;
    auto* kit = new CylinderKit(1, 20, 30);
    kit->ref();
    kit->setRedTranslationCallback(redMove, &calls);
    kit->setRedRadiusCallback(redRadius, &calls);
    kit->setYellowRadiusCallback(yellowRadius, &calls);
    kit->setYellowTranslationCallback(yellowMove, &calls);
    kit->createDraggers();
    runSensors();
    calls.log.clear();
    kit->setRadius(40);
    EXPECT_TRUE(calls.log.empty()) << "the callbacks run from the delay queue";
    runSensors();
    EXPECT_EQ(scaleOf(kit), SbVec3f(40, 110, 40));
    EXPECT_EQ(calls.log, std::vector<std::string>{"red radius 40.000000"});
    calls.log.clear();
    kit->setTranslation(5, 6, 0);
    runSensors();
    EXPECT_EQ(translationOf(kit), SbVec3f(5, 6, 0));
    EXPECT_EQ(calls.log, std::vector<std::string>{"red move 5.000000 6.000000 0.000000"});
    kit->unref();
}

TEST_F(CylinderKits, WithoutHandlesTheValuesGoStraightIn)
{
    Calls calls;
    auto* kit = new CylinderKit(0, 0, 0);
    kit->ref();
    kit->setYellowRadiusCallback(yellowRadius, &calls);
    kit->setRadius(3);
    kit->setTranslation(1, 2, 3);
    runSensors();
    EXPECT_EQ(scaleOf(kit), SbVec3f(3, 10, 3));
    EXPECT_EQ(translationOf(kit), SbVec3f(1, 2, 3));
    EXPECT_TRUE(calls.log.empty());
    kit->unref();
}

TEST_F(CylinderKits, ThePairOfAColourSharesTheLastUserData)
{
    Calls first, second;
    auto* kit = new CylinderKit(1, 0, 0);
    kit->ref();
    kit->setRedTranslationCallback(redMove, &first);
    kit->setRedRadiusCallback(redRadius, &second);
    kit->createDraggers();
    runSensors();
    kit->setTranslation(1, 0, 0);
    kit->setRadius(2);
    runSensors();
    EXPECT_TRUE(first.log.empty());
    EXPECT_EQ(second.log.size(), 2u);
    kit->unref();
}

TEST_F(CylinderKits, DraggingTheCentreCallsOnlyTheOwnColour)
{
    Calls calls;
    DragScene scene(SbVec3f(0, 0, 300), 200.0f);
    auto* kit = new CylinderKit(1, 0, 0);
    scene.add(kit);
    kit->setYellowTranslationCallback(yellowMove, &calls);
    kit->setRedTranslationCallback(redMove, &calls);
    kit->createDraggers();
    kit->setTranslation(0, 0, 0);
    kit->setRadius(10);
    runSensors();
    calls.log.clear();
    // The sphere handle of radius 10 at the centre.
    ASSERT_TRUE(scene.press(SbVec3f(0, 0, 10)));
    scene.moveTo(SbVec3f(10, 5, 10));
    scene.moveTo(SbVec3f(20, 10, 10));
    scene.release(SbVec3f(20, 10, 10));
    runSensors();
    ASSERT_FALSE(calls.log.empty());
    for (const std::string& call : calls.log)
        EXPECT_EQ(call.rfind("red move", 0), 0u) << call;
    EXPECT_NEAR(translationOf(kit)[0], 20, 1);
    EXPECT_NEAR(translationOf(kit)[1], 10, 1);
}

TEST_F(CylinderKits, VisibleOrHidden)
{
    auto* kit = new CylinderKit(1, 0, 0);
    kit->ref();
    kit->createDraggers();
    // The switch holds parts: the kit hands it out only as its first switch.
    const std::vector<SoNode*> switches = nodesOfType(kit, SoSwitch::getClassTypeId());
    ASSERT_FALSE(switches.empty());
    auto* sw = static_cast<SoSwitch*>(switches.front());
    EXPECT_EQ(sw->whichChild.getValue(), 0);
    kit->setVisible(false);
    EXPECT_EQ(sw->whichChild.getValue(), -1);
    kit->setVisible(true);
    EXPECT_EQ(sw->whichChild.getValue(), 0);
    kit->unref();
}

} // namespace
