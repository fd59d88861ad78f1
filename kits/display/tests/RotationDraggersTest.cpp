// The one-axis rotation draggers, driven by synthetic mouse events: the angle stored after a
// drag, the handle following `rotation` without an echo, connections toggled, sizes and the
// anti-squish switch.
#include "DragScene.h"

#include "kits/display/XRotDragger.h"
#include "kits/display/YRotDragger.h"
#include "kits/display/ZRotDragger.h"
#include "kits/runtime/tests/FakeKitHost.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SoPath.h>
#include <Inventor/lists/SoPathList.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoRotateCylindricalDragger.h>
#include <Inventor/draggers/SoRotateDiscDragger.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoAntiSquish.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kDegree = 0.017453293f;

class RotationDraggers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initKitClasses(); }
};

// The signed angle of a rotation about one axis, read off a vector at right angles to it; the
// rotation must not tip that axis.
float angleAbout(const SbRotation& rotation, int a)
{
    SbVec3f u(0, 0, 0), turned;
    u[(a + 1) % 3] = 1;
    rotation.multVec(u, turned);
    EXPECT_NEAR(turned[a], 0.0f, 1e-3f) << "rotation about another axis";
    return std::atan2(turned[(a + 2) % 3], turned[(a + 1) % 3]);
}

// A point of a ring of radius r about axis a, at angle phi from the next axis.
SbVec3f ringPoint(int a, float r, float phi)
{
    SbVec3f p(0, 0, 0);
    p[(a + 1) % 3] = r * std::cos(phi);
    p[(a + 2) % 3] = r * std::sin(phi);
    return p;
}

float ringRadius(DragScene& scene, int axis)
{
    SoGetBoundingBoxAction box(scene.viewport());
    box.apply(scene.root());
    return box.getBoundingBox().getMax()[(axis + 1) % 3];
}

struct DragCase {
    const char* what;
    int axis;
    SbVec3f eye;
    float turn; // radians about the dragger's own axis
};

template <typename Dragger>
Dragger* makeDragger()
{
    auto* dragger = new Dragger;
    return dragger;
}

SoDragger* draggerFor(int axis)
{
    switch (axis) {
    case 0:
        return new XRotDragger;
    case 1:
        return new YRotDragger;
    default:
        return new ZRotDragger;
    }
}

SoSFRotation& rotationOf(SoDragger* dragger)
{
    return *static_cast<SoSFRotation*>(dragger->getField("rotation"));
}

TEST_F(RotationDraggers, DragsStoreAPositiveAxisAndASignedAngle)
{
    // The rings: radius 2.85 for x and y, 1 for the z disc (its built-in ring); each is grabbed
    // at one point facing the camera and dragged along the ring.
    const DragCase cases[] = {
        {"x backwards", 0, {10, 4, 6}, -30 * kDegree},
        {"x forwards", 0, {10, 4, 6}, 30 * kDegree},
        {"y backwards", 1, {4, 10, 6}, -30 * kDegree},
        {"y forwards", 1, {4, 10, 6}, 25 * kDegree},
        {"z backwards", 2, {2, 3, 10}, -30 * kDegree},
        {"z forwards", 2, {2, 3, 10}, 40 * kDegree},
    };
    for (const DragCase& c : cases) {
        DragScene scene(c.eye, c.axis == 2 ? 4.0f : 12.0f);
        SoDragger* dragger = draggerFor(c.axis);
        scene.add(dragger);
        // The anti-squish node sizes the ring by its longest diagonal: the ring's radius in the
        // scene is read off its bounding box.
        const float radius = ringRadius(scene, c.axis) * (c.axis == 2 ? 0.95f : 1.0f);
        // Grab the ring where it faces the camera most.
        const float start = c.axis == 0 ? 0.9f : c.axis == 1 ? 1.2f : 0.5f;
        ASSERT_TRUE(scene.press(ringPoint(c.axis, radius, start))) << c.what << ": the ring was not grabbed";
        for (int i = 1; i <= 6; ++i)
            scene.moveTo(ringPoint(c.axis, radius, start + c.turn * static_cast<float>(i) / 6));
        scene.release(ringPoint(c.axis, radius, start + c.turn));

        const SbRotation stored = rotationOf(dragger).getValue();
        EXPECT_NEAR(angleAbout(stored, c.axis), c.turn, 3 * kDegree) << c.what;
        // The motion matrix holds the same turn.
        SbVec3f t, s;
        SbRotation motion, so;
        dragger->getMotionMatrix().getTransform(t, motion, s, so);
        EXPECT_TRUE(motion.equals(stored, 1e-4f)) << c.what;
    }
}

TEST_F(RotationDraggers, SettingTheRotationTurnsTheHandleWithoutAnEcho)
{
    for (int axis = 0; axis < 3; ++axis) {
        SoDragger* dragger = draggerFor(axis);
        dragger->ref();
        SoSFRotation& rotation = rotationOf(dragger);
        int writes = 0;
        SoFieldSensor watcher([](void* data, SoSensor*) { ++*static_cast<int*>(data); }, &writes);
        watcher.setPriority(0);
        watcher.attach(&rotation);
        SbVec3f own(0, 0, 0);
        own[axis] = 1;
        rotation.setValue(SbRotation(own, 0.5f));
        EXPECT_EQ(writes, 1) << "axis " << axis << ": only the outside write";
        SbVec3f t, s;
        SbRotation motion, so;
        dragger->getMotionMatrix().getTransform(t, motion, s, so);
        EXPECT_NEAR(angleAbout(motion, axis), 0.5f, 1e-5f) << "axis " << axis << ": the handle turned";
        watcher.detach();
        dragger->unref();
    }
}

// Counts the start callbacks of the outer dragger during one drag.
void countStart(void* data, SoDragger*)
{
    ++*static_cast<int*>(data);
}

TEST_F(RotationDraggers, ConnectionsToggledKeepOneCallbackEach)
{
    DragScene scene(SbVec3f(2, 3, 10), 4.0f);
    auto* dragger = new ZRotDragger;
    scene.add(dragger);
    int starts = 0;
    dragger->addStartCallback(countStart, &starts);
    const float radius = 0.95f * ringRadius(scene, 2);
    for (int round = 0; round < 3; ++round) {
        dragger->setUpConnections(FALSE);
        dragger->setUpConnections(TRUE);
        dragger->setUpConnections(TRUE); // no change: nothing added
    }
    starts = 0;
    ASSERT_TRUE(scene.press(ringPoint(2, radius, 0.5f)));
    scene.moveTo(ringPoint(2, radius, 0.7f));
    scene.release(ringPoint(2, radius, 0.7f));
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(angleAbout(dragger->rotation.getValue(), 2), 0.2f, 2 * kDegree) << "the child still moves the dragger";

    // Off: the handle no longer follows `rotation`.
    dragger->setUpConnections(FALSE);
    dragger->rotation.setValue(SbVec3f(0, 0, 1), 1.0f);
    SbVec3f t, s;
    SbRotation motion, so;
    dragger->getMotionMatrix().getTransform(t, motion, s, so);
    EXPECT_NEAR(angleAbout(motion, 2), 0.2f, 2 * kDegree);
    // On again: it catches up at once.
    dragger->setUpConnections(TRUE);
    dragger->getMotionMatrix().getTransform(t, motion, s, so);
    EXPECT_NEAR(angleAbout(motion, 2), 1.0f, 1e-4f);
}

SoNode* child(SoNode* group, int index)
{
    return static_cast<SoGroup*>(group)->getChild(index);
}

TEST_F(RotationDraggers, CylinderHandlesSizedPerDragger)
{
    auto* first = new XRotDragger;
    first->ref();
    auto* second = new XRotDragger;
    second->ref();
    auto* pitch = new YRotDragger;
    pitch->ref();
    first->setDraggerSize(10);
    second->setDraggerSize(50);
    pitch->setDraggerSize(1);
    struct {
        SoDragger* dragger;
        const char* child;
        float radius;
    } expected[] = {{first, "XRotator", 10}, {second, "XRotator", 50}, {pitch, "YRotator", 1}};
    for (const auto& e : expected) {
        auto* rotator = static_cast<SoDragger*>(e.dragger->getPart(e.child, FALSE));
        ASSERT_NE(rotator, nullptr);
        for (const char* part : {"rotator", "rotatorActive"}) {
            SoCylinder* cylinder = handleCylinder(rotator->getPart(part, FALSE));
            ASSERT_NE(cylinder, nullptr);
            EXPECT_FLOAT_EQ(cylinder->radius.getValue(), e.radius) << e.child << " " << part;
            EXPECT_FLOAT_EQ(cylinder->height.getValue(), e.radius / 10) << e.child << " " << part;
        }
    }
    first->unref();
    second->unref();
    pitch->unref();
}

TEST_F(RotationDraggers, TheYawRingAndItsSize)
{
    auto* dragger = new ZRotDragger;
    dragger->ref();
    auto* disc = static_cast<SoDragger*>(dragger->getPart("ZRotator", FALSE));
    ASSERT_NE(disc, nullptr);
    for (const char* part : {"rotator", "rotatorActive"}) {
        SoNode* look = disc->getPart(part, FALSE);
        ASSERT_NE(look, nullptr);
        SoNode* ring = child(look, 2);
        auto* points = static_cast<SoCoordinate3*>(child(ring, 1));
        auto* faces = static_cast<SoIndexedFaceSet*>(child(ring, 2));
        ASSERT_TRUE(points->isOfType(SoCoordinate3::getClassTypeId()));
        ASSERT_TRUE(faces->isOfType(SoIndexedFaceSet::getClassTypeId()));
        EXPECT_EQ(points->point.getNum(), 32);
        EXPECT_EQ(faces->coordIndex.getNum(), 128) << "32 triangles";
        EXPECT_NEAR(points->point[0].length(), 0.9f, 1e-6f);
        EXPECT_NEAR(points->point[1].length(), 1.0f, 1e-6f);
    }
    dragger->setDraggerSize(10);
    for (const char* part : {"rotator", "rotatorActive"}) {
        auto* scale = static_cast<SoScale*>(child(disc->getPart(part, FALSE), 0));
        EXPECT_EQ(scale->scaleFactor.getValue(), SbVec3f(10, 10, 10)) << part << ": the ring from 9 to 10";
    }
    dragger->unref();
}

TEST_F(RotationDraggers, AntiSquishSwitch)
{
    auto* dragger = new ZRotDragger;
    dragger->ref();
    // The wrapper holds a part: the kit hands it out only as its child, so it is found as the
    // switch that holds the anti-squish node.
    SoNode* squish = dragger->getPart("antiSquish", FALSE);
    ASSERT_NE(squish, nullptr);
    auto* wrapper = static_cast<SoSwitch*>(parentOf(dragger, squish));
    ASSERT_TRUE(wrapper && wrapper->isOfType(SoSwitch::getClassTypeId()));
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->whichChild.getValue(), 0);
    dragger->setAntiSquishShown(false);
    EXPECT_EQ(wrapper->whichChild.getValue(), -1);
    dragger->setAntiSquishShown(true);
    EXPECT_EQ(wrapper->whichChild.getValue(), 0);
    dragger->unref();
}

TEST_F(RotationDraggers, OtherGeometryInTheHandleIsLeftAlone)
{
    FakeKitHost host;
    auto* dragger = new XRotDragger;
    dragger->ref();
    auto* rotator = static_cast<SoDragger*>(dragger->getPart("XRotator", FALSE));
    auto* odd = new SoSeparator;
    odd->addChild(new SoSeparator);
    rotator->setPart("rotator", odd);
    dragger->setDraggerSize(10);
    EXPECT_EQ(odd->getNumChildren(), 1);
    // The active look keeps its cylinder and is sized.
    EXPECT_FLOAT_EQ(handleCylinder(rotator->getPart("rotatorActive", FALSE))->radius.getValue(), 10);
    EXPECT_TRUE(host.diagnostics.empty());
    dragger->unref();
}

} // namespace
