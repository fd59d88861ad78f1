// The drag-point dragger with three one-axis handles, its enlarged x handle, and the handle
// sets that the program chooses and Ctrl must not change.
#include "DragScene.h"

#include "kits/display/DraggerSets.h"
#include "kits/display/Translate3Dragger.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/draggers/SoDragPointDragger.h>
#include <Inventor/nodes/SoCylinder.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class DragPointDraggers : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initKitClasses(); }
};

// Which handle switches show: x, y, z lines then yz, xz, xy planes, as 0/1 characters.
std::string shown(SoDragPointDragger* dragger)
{
    std::string result;
    for (const char* part : {"xTranslatorSwitch", "yTranslatorSwitch", "zTranslatorSwitch", "yzTranslatorSwitch",
                             "xzTranslatorSwitch", "xyTranslatorSwitch"})
        result += dragPointSwitchShown(dragger, part) ? '1' : '0';
    return result;
}

SoCylinder* namedCylinder(SoNode* root)
{
    SoSearchAction search;
    search.setName("XCYLINDER");
    search.apply(root);
    return search.getPath() ? static_cast<SoCylinder*>(search.getPath()->getTail()) : nullptr;
}

SoNode* xHandle(SoDragPointDragger* dragger, const char* part)
{
    auto* x = static_cast<SoDragger*>(dragger->getPart("xTranslator", FALSE));
    return x ? x->getPart(part, FALSE) : nullptr;
}

TEST_F(DragPointDraggers, ThreeAxisHandlesThatCtrlKeeps)
{
    DragScene scene(SbVec3f(8, 6, 10), 6.0f);
    auto* dragger = new Translate3Dragger;
    scene.add(dragger);
    EXPECT_EQ(shown(dragger), "111000");
    EXPECT_EQ(shownDraggerSet(dragger), -1);
    scene.key(SoKeyboardEvent::LEFT_CONTROL, SoButtonEvent::DOWN, SbVec3f(0, 0, 0));
    scene.key(SoKeyboardEvent::LEFT_CONTROL, SoButtonEvent::UP, SbVec3f(0, 0, 0));
    EXPECT_EQ(shown(dragger), "111000") << "Ctrl cycled the handles";

    // The plain dragger does cycle: the keyboard event reaches it.
    DragScene plainScene(SbVec3f(8, 6, 10), 6.0f);
    auto* plain = new SoDragPointDragger;
    plainScene.add(plain);
    const int before = shownDraggerSet(plain);
    plainScene.key(SoKeyboardEvent::LEFT_CONTROL, SoButtonEvent::DOWN, SbVec3f(0, 0, 0));
    EXPECT_NE(shownDraggerSet(plain), before);
}

TEST_F(DragPointDraggers, ChosenSetsStayChosen)
{
    DragScene scene(SbVec3f(8, 6, 10), 6.0f);
    auto* dragger = new SoDragPointDragger;
    scene.add(dragger);
    keepDraggerSet(dragger);
    const char* const expected[3] = {"100100", "010010", "001001"};
    for (int set : {2, 0, 1, 1, 0}) {
        showDraggerSet(dragger, set);
        EXPECT_EQ(shown(dragger), expected[set]) << "set " << set;
        scene.key(SoKeyboardEvent::RIGHT_CONTROL, SoButtonEvent::DOWN, SbVec3f(0, 0, 0));
        EXPECT_EQ(shownDraggerSet(dragger), set) << "Ctrl after set " << set;
    }
    showDraggerSet(dragger, 3);
    showDraggerSet(dragger, -1);
    EXPECT_EQ(shownDraggerSet(dragger), 0) << "sets beyond 0..2 change nothing";
}

TEST_F(DragPointDraggers, TheXHandleIsEnlargedOnceAndKept)
{
    auto* dragger = new Translate3Dragger;
    dragger->ref();
    SoCylinder* rest = namedCylinder(xHandle(dragger, "translator"));
    ASSERT_NE(rest, nullptr) << "the x handle's cylinder carries its name";
    EXPECT_FLOAT_EQ(rest->height.getValue(), 1.5f);
    dragger->resizeXTranslator();
    dragger->resizeXTranslator();
    EXPECT_FLOAT_EQ(rest->height.getValue(), 120.0f);
    EXPECT_FLOAT_EQ(rest->radius.getValue(), 10.0f);
    // The active look keeps its size, and so do other draggers.
    EXPECT_EQ(namedCylinder(xHandle(dragger, "translatorActive")), nullptr);
    auto* other = new Translate3Dragger;
    other->ref();
    EXPECT_FLOAT_EQ(namedCylinder(xHandle(other, "translator"))->height.getValue(), 1.5f);
    // Reconnecting puts the base's default handles back everywhere but on x.
    dragger->setUpConnections(FALSE);
    dragger->setUpConnections(TRUE);
    ASSERT_NE(namedCylinder(xHandle(dragger, "translator")), nullptr);
    EXPECT_FLOAT_EQ(namedCylinder(xHandle(dragger, "translator"))->height.getValue(), 120.0f);
    other->unref();
    dragger->unref();
}

TEST_F(DragPointDraggers, ResizeWithoutTheNamedCylinderChangesNothing)
{
    auto* dragger = new Translate3Dragger;
    dragger->ref();
    auto* x = static_cast<SoDragger*>(dragger->getPart("xTranslator", FALSE));
    auto* other = new SoSeparator;
    auto* cylinder = new SoCylinder;
    other->addChild(cylinder);
    x->setPart("translator", other);
    dragger->resizeXTranslator();
    EXPECT_FLOAT_EQ(cylinder->height.getValue(), 2.0f);
    dragger->unref();
}

TEST_F(DragPointDraggers, DraggingTheXHandleMovesAlongXWithItsFeedback)
{
    DragScene scene(SbVec3f(3, 8, 10), 6.0f);
    auto* dragger = new Translate3Dragger;
    scene.add(dragger);
    // The x stick spans x = -0.75 .. 0.75 with radius 0.2.
    ASSERT_TRUE(scene.press(SbVec3f(0.5f, 0, 0.2f)));
    EXPECT_TRUE(dragPointSwitchShown(dragger, "xFeedbackSwitch"));
    EXPECT_FALSE(dragPointSwitchShown(dragger, "yFeedbackSwitch"));
    scene.moveTo(SbVec3f(1.5f, 0.7f, 0.2f));
    scene.release(SbVec3f(1.5f, 0.7f, 0.2f));
    const SbVec3f moved = dragger->translation.getValue();
    // The pointer went 1 along x and off the line: the handle follows the x part only.
    EXPECT_NEAR(moved[0], 1.0f, 0.2f);
    EXPECT_NEAR(moved[1], 0.0f, 1e-4f);
    EXPECT_NEAR(moved[2], 0.0f, 1e-4f);
}

} // namespace
