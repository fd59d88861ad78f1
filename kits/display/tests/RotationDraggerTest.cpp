// The rotation handles and the velocity arrow: a drag stored about the positive axis, a value
// set from outside turning the handle, the handle sizes, and the arrow's scale and heading.
#include "kits/display/KitParts.h"
#include "kits/display/VelocityVectorKit.h"
#include "kits/display/XRotDragger.h"
#include "kits/display/YRotDragger.h"
#include "kits/display/ZRotDragger.h"
#include "kits/runtime/KitHost.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class RotationDraggers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initKitClasses(); }
};

template <class Dragger>
void expectDragAndValueAgree(const SbVec3f& axis)
{
    auto* dragger = new Dragger;
    dragger->ref();
    // A backward drag of 30 degrees reaches the dragger as its motion.
    SbMatrix motion;
    motion.setRotate(SbRotation(-axis, 0.5236f));
    dragger->setMotionMatrix(motion);
    EXPECT_TRUE(dragger->rotation.getValue().equals(SbRotation(axis, -0.5236f), 1e-5f));
    // A value set from outside turns the handle at once.
    dragger->rotation.setValue(axis, 0.2f);
    SbVec3f t, s;
    SbRotation r, so;
    dragger->getMotionMatrix().getTransform(t, r, s, so);
    EXPECT_TRUE(r.equals(SbRotation(axis, 0.2f), 1e-5f));
    dragger->unref();
}

TEST_F(RotationDraggers, DragsAndOutsideValuesMeetInTheRotationField)
{
    expectDragAndValueAgree<XRotDragger>(SbVec3f(1, 0, 0));
    expectDragAndValueAgree<YRotDragger>(SbVec3f(0, 1, 0));
    expectDragAndValueAgree<ZRotDragger>(SbVec3f(0, 0, 1));
}

TEST_F(RotationDraggers, HandleSizes)
{
    auto* x = new XRotDragger;
    x->ref();
    x->setDraggerSize(10);
    auto* child = anyPartOf<SoBaseKit>(x, "XRotator");
    for (const char* part : {"rotator", "rotatorActive"}) {
        auto* cylinder = static_cast<SoCylinder*>(anyPartOf<SoSeparator>(child, part)->getChild(2));
        EXPECT_FLOAT_EQ(cylinder->radius.getValue(), 10);
        EXPECT_FLOAT_EQ(cylinder->height.getValue(), 1);
    }
    x->unref();

    auto* z = new ZRotDragger;
    z->ref();
    z->setDraggerSize(10);
    auto* disc = anyPartOf<SoBaseKit>(z, "ZRotator");
    for (const char* part : {"rotator", "rotatorActive"}) {
        auto* scale = static_cast<SoScale*>(anyPartOf<SoSeparator>(disc, part)->getChild(0));
        EXPECT_EQ(scale->scaleFactor.getValue(), SbVec3f(10, 10, 10));
    }
    z->setAntiSquishShown(false);
    EXPECT_EQ(anyPartOf<SoSwitch>(z, "antiSquishWrapper")->whichChild.getValue(), -1);
    z->setAntiSquishShown(true);
    EXPECT_EQ(anyPartOf<SoSwitch>(z, "antiSquishWrapper")->whichChild.getValue(), 0);
    z->unref();
}

struct HeadingHost : KitHost {
    std::vector<std::string> calls;
    void notifyPosVelSideslip(float angle, bool unwrap) override
    {
        calls.push_back("sideslip " + std::to_string(std::lround(angle * 1000)) + (unwrap ? " unwrap" : ""));
    }
    void notifyPosVelYaw(float angle, bool) override { calls.push_back("yaw " + std::to_string(std::lround(angle * 1000))); }
};

TEST_F(RotationDraggers, VelocityArrowScaleAndHeading)
{
    auto* arrow = new VelocityVectorKit;
    arrow->ref();
    auto* scale = anyPartOf<SoScale>(arrow, "scaleNode");
    const struct {
        SbVec3f v;
        float scale;
    } speeds[] = {{SbVec3f(0, 0, 0), 1.1f}, {SbVec3f(0, 880, 0), 2.0f}, {SbVec3f(1760, 0, 0), 2.9f}};
    for (const auto& s : speeds) {
        arrow->setVector(s.v[0], s.v[1], s.v[2]);
        EXPECT_NEAR(scale->scaleFactor.getValue()[0], s.scale, 1e-5);
    }
    // The heading handle turns with the arrow and reports the sideslip it is turned to.
    HeadingHost host;
    setKitHost(&host);
    arrow->setRotationDraggerEnabled(true);
    arrow->setRotationDraggerEnabled(true);
    auto* handle = anyPartOf<ZRotDragger>(arrow, "rotationDragger", false);
    ASSERT_NE(handle, nullptr);
    arrow->setVector(0, 100, 0);
    EXPECT_TRUE(handle->rotation.getValue().equals(SbRotation(SbVec3f(0, 0, 1), float(M_PI / 2)), 1e-5f));
    host.calls.clear();
    handle->rotation.setValue(SbVec3f(0, 0, -1), 0.3f);
    SoDB::getSensorManager()->processDelayQueue(FALSE);
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "sideslip -300 unwrap");
    arrow->setRotationDraggerEnabled(false);
    EXPECT_EQ(anyPartOf(arrow, "rotationDragger", false), nullptr);
    EXPECT_FALSE(anyPartOf<SoRotation>(arrow, "rotationNode")->rotation.isConnected());
    setKitHost(nullptr);
    arrow->unref();
}

} // namespace
