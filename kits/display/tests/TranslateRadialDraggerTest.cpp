// The radial translation dragger: a drag moves `translation` along the line through the origin
// and the grabbed point, whatever the pointer does off that line.
#include "DragScene.h"

#include "kits/display/TranslateRadialDragger.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Plays a press, four moves and a release on the dragger in a DragScene, then reads back its
// translation, its part switches and its feedback arrow. A second test writes the translation from
// code, without a scene, and checks the motion matrix and the number of field notifications. The
// kit classes are initialised once, before the first dragger is built, since Inventor cannot
// create nodes of unregistered types.
class TranslateRadial : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initKitClasses(); }
};

// Returns -99 when there is no parent or the parent is no SoSwitch. That is none of the switch's
// own special values (-1 to -3), and a comparison with 0 or 1 fails on it.
int shownChild(TranslateRadialDragger* dragger, const char* part)
{
    auto* sw = static_cast<SoSwitch*>(parentOf(dragger, dragger->getPart(part, FALSE)));
    return sw && sw->isOfType(SoSwitch::getClassTypeId()) ? sw->whichChild.getValue() : -99;
}

TEST_F(TranslateRadial, DragsStayOnTheRadialLine)
{
    const float r = 2.84f;
    struct {
        const char* what;
        SbVec3f eye;
        SbVec3f grab; // a direction; the grabbed point is on the sphere along it
        SbVec3f pointerOffset; // where the pointer goes, beside the line
    } cases[] = {
        {"grabbed near the top, pointer up the screen", {0, 0, 20}, {0, 2.6f, 1.1429f}, {0, 2, 0}},
        {"grabbed on the xy diagonal, pointer off the line", {10, 10, 3}, {1, 1, 0}, {1.5f, 0.5f, 1}},
        {"pulled towards the origin", {10, 10, 3}, {1, 1, 0}, {-1, -1, 0}},
    };
    for (const auto& c : cases) {
        DragScene scene(c.eye);
        auto* dragger = new TranslateRadialDragger;
        scene.add(dragger);
        SbVec3f direction = c.grab;
        direction.normalize();
        const SbVec3f grabbed = direction * r;
        ASSERT_TRUE(scene.press(grabbed)) << c.what;
        EXPECT_EQ(shownChild(dragger, "translator"), 1) << c.what << ": the active look while dragged";
        EXPECT_EQ(shownChild(dragger, "feedback"), 1) << c.what;
        auto* arrow = static_cast<SoRotation*>(dragger->getPart("feedbackRotate", FALSE));
        ASSERT_NE(arrow, nullptr) << c.what;
        SbVec3f alongX;
        arrow->rotation.getValue().multVec(SbVec3f(1, 0, 0), alongX);
        EXPECT_TRUE(alongX.equals(direction, 2e-2f)) << c.what << ": the arrow lies on the line";
        // The moves cover the offset in quarters, so the last one already reaches the release
        // point.
        for (int i = 1; i <= 4; ++i)
            scene.moveTo(grabbed + c.pointerOffset * (static_cast<float>(i) / 4));
        scene.release(grabbed + c.pointerOffset);

        const SbVec3f moved = dragger->translation.getValue();
        EXPECT_GT(moved.length(), 0.1f) << c.what;
        // The cross product's length is |moved| times the sine of the angle to the line, so the
        // bound allows about 1.1 degrees at any drag length, and either sense along the line
        // passes.
        EXPECT_LT(moved.cross(direction).length(), 2e-2f * moved.length()) << c.what << ": off the radial line";
        EXPECT_EQ(dragger->getPart("feedbackRotate", FALSE), nullptr) << c.what << ": the arrow goes after the drag";
        EXPECT_EQ(shownChild(dragger, "translator"), 0) << c.what;
        EXPECT_EQ(shownChild(dragger, "feedback"), 0) << c.what;
    }
}

TEST_F(TranslateRadial, SettingTheTranslationMovesTheHandleWithoutAnEcho)
{
    auto* dragger = new TranslateRadialDragger;
    dragger->ref();
    int writes = 0;
    SoFieldSensor watcher([](void* data, SoSensor*) { ++*static_cast<int*>(data); }, &writes);
    // Priority 0 makes the sensor fire inside setValue; with a queued sensor the count would still
    // be 0 at the check. A dragger that wrote its motion back to the field would push it past 1.
    watcher.setPriority(0);
    watcher.attach(&dragger->translation);
    dragger->translation.setValue(1, 2, 3);
    EXPECT_EQ(writes, 1);
    const SbMatrix& motion = dragger->getMotionMatrix();
    EXPECT_EQ(SbVec3f(motion[3][0], motion[3][1], motion[3][2]), SbVec3f(1, 2, 3));
    watcher.detach();
    dragger->unref();
}

} // namespace
