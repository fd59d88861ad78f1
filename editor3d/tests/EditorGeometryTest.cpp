// The viewers' places in the window, the program axes and the mapping between pixels and points.
#include "editor3d/EditorGeometry.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <gtest/gtest.h>

namespace {

using editor3d::ViewerLayout;
using editor3d::ViewerRect;
using editor3d::ViewerSlot;

ViewerRect hidden()
{
    return ViewerRect{0, 0, 1, 1, false};
}

TEST(ViewerLayouts, AllFourQuartersWithAnOddWidth)
{
    // W/2 = 400, H/2 = 300: the left column 401 wide overlaps the right one by a pixel.
    const auto rects = editor3d::viewerRectangles(ViewerLayout::AllFour, 801, 601);
    EXPECT_EQ(rects[0], (ViewerRect{0, 0, 401, 300, true})) << "Top";
    EXPECT_EQ(rects[1], (ViewerRect{0, 300, 400, 300, true})) << "Front";
    EXPECT_EQ(rects[2], (ViewerRect{400, 0, 401, 300, true})) << "Right";
    EXPECT_EQ(rects[3], (ViewerRect{400, 300, 401, 300, true})) << "perspective";
}

TEST(ViewerLayouts, EachSingleLayoutShowsOneViewerAtTheWholeSize)
{
    const struct {
        ViewerLayout layout;
        ViewerSlot shown;
    } cases[] = {{ViewerLayout::TopAlone, ViewerSlot::Top},
                 {ViewerLayout::FrontAlone, ViewerSlot::Front},
                 {ViewerLayout::RightAlone, ViewerSlot::Right},
                 {ViewerLayout::PerspectiveAlone, ViewerSlot::Perspective}};
    for (const auto& c : cases) {
        const auto rects = editor3d::viewerRectangles(c.layout, 640, 480);
        for (ViewerSlot slot : editor3d::kViewerSlots) {
            const ViewerRect expected = slot == c.shown ? ViewerRect{0, 0, 640, 480, true} : hidden();
            EXPECT_EQ(rects[editor3d::slotIndex(slot)], expected)
                << "layout " << static_cast<int>(c.layout) << " viewer " << editor3d::slotIndex(slot);
        }
    }
}

TEST(ViewerLayouts, StoredValuesOutsideTheTableShowAllFour)
{
    EXPECT_EQ(editor3d::layoutFromSetting(2), ViewerLayout::RightAlone);
    EXPECT_EQ(editor3d::layoutFromSetting(-1), ViewerLayout::AllFour);
    EXPECT_EQ(editor3d::layoutFromSetting(5), ViewerLayout::AllFour);
}

TEST(ProgramAxes, MapToTheViewersSpaceAndBack)
{
    const struct {
        SbVec3f program, viewer;
    } cases[] = {{{1, 2, 3}, {1, -3, 2}}, {{0, 0, 1}, {0, -1, 0}}, {{-4, 5, 0}, {-4, 0, 5}}};
    for (const auto& c : cases) {
        EXPECT_EQ(editor3d::programToViewer(c.program), c.viewer);
        EXPECT_EQ(editor3d::viewerToProgram(c.viewer), c.program);
        SbVec3f byMatrix;
        editor3d::axisMatrix().multVecMatrix(c.program, byMatrix);
        EXPECT_EQ(byMatrix, c.viewer) << "the axis matrix at the head of every root";
    }
}

TEST(ProgramAxes, ViewerIndexAndKinds)
{
    EXPECT_EQ(editor3d::viewIndex(ViewerSlot::Right), 0);
    EXPECT_EQ(editor3d::viewIndex(ViewerSlot::Top), 1);
    EXPECT_EQ(editor3d::viewIndex(ViewerSlot::Front), 2);
    EXPECT_EQ(editor3d::viewIndex(ViewerSlot::Perspective), 3);
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(editor3d::slotOfKind(editor3d::viewKindOf(slot)), slot);
}

TEST(PlanePoint, DepthFromTheReferenceAndTheOtherTwoFromTheMouse)
{
    const SbVec3f mouse(1, 2, 3), reference(10, 20, 30);
    EXPECT_EQ(editor3d::planePoint(ViewerSlot::Front, mouse, reference), SbVec3f(1, 2, 30));
    EXPECT_EQ(editor3d::planePoint(ViewerSlot::Top, mouse, reference), SbVec3f(1, 20, 3));
    EXPECT_EQ(editor3d::planePoint(ViewerSlot::Right, mouse, reference), SbVec3f(10, 2, 3));
    EXPECT_EQ(editor3d::planePoint(ViewerSlot::Perspective, mouse, reference), SbVec3f(1, 2, 0));
}

TEST(PlanePoint, AcceptedOnlyWithinTenPixelsOnBothAxes)
{
    EXPECT_TRUE(editor3d::closeToMouse(SbVec2s(100, 100), SbVec2s(109, 91)));
    EXPECT_FALSE(editor3d::closeToMouse(SbVec2s(100, 100), SbVec2s(112, 100)));
    EXPECT_FALSE(editor3d::closeToMouse(SbVec2s(100, 100), SbVec2s(100, 110)));
}

TEST(ScreenMapping, PlaneViewersLookAtTheOriginAndMapPixelsBack)
{
    initKitClasses();
    const SbViewportRegion viewport(400, 300);
    for (ViewerSlot slot : {ViewerSlot::Top, ViewerSlot::Front, ViewerSlot::Right}) {
        auto* camera = new SoOrthographicCamera;
        camera->ref();
        editor3d::aimPlaneCamera(camera, slot);
        SbVec2s centre;
        ASSERT_TRUE(editor3d::projectToScreen(camera, viewport, SbVec3f(0, 0, 0), centre));
        EXPECT_EQ(centre, SbVec2s(200, 150)) << "the origin in the middle of viewer " << editor3d::slotIndex(slot);
        // A point of the viewer's plane comes back where it was, its depth from the reference.
        const SbVec3f reference(7, 8, 9);
        SbVec3f point(300, 400, 500);
        if (slot == ViewerSlot::Top)
            point[1] = reference[1];
        else if (slot == ViewerSlot::Right)
            point[0] = reference[0];
        else
            point[2] = reference[2];
        SbVec2s pixel;
        ASSERT_TRUE(editor3d::projectToScreen(camera, viewport, point, pixel));
        SbVec3f back;
        ASSERT_TRUE(editor3d::screenToWorld(slot, camera, viewport, pixel[0], pixel[1], reference, back));
        // One pixel of a 12000-high plane over 300 pixels is 40 units.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(back[i], point[i], 40.0f) << editor3d::slotIndex(slot) << " axis " << i;
        camera->unref();
    }
}

TEST(ScreenMapping, TheFrontViewerShowsTheGroundFromAbove)
{
    // Program z points down: the Front viewer looks along +z and shows x to the right.
    initKitClasses();
    auto* camera = new SoOrthographicCamera;
    camera->ref();
    editor3d::aimPlaneCamera(camera, ViewerSlot::Front);
    const SbViewportRegion viewport(400, 300);
    SbVec2s origin, east;
    editor3d::projectToScreen(camera, viewport, SbVec3f(0, 0, 0), origin);
    editor3d::projectToScreen(camera, viewport, SbVec3f(1200, 0, 0), east);
    EXPECT_GT(east[0], origin[0]);
    EXPECT_EQ(east[1], origin[1]);
    camera->unref();
}

TEST(ScreenMapping, WithoutACameraOrViewportNothingIsMapped)
{
    SbVec3f world(1, 2, 3);
    SbVec2s pixel(5, 6);
    EXPECT_FALSE(editor3d::screenToWorld(ViewerSlot::Top, nullptr, SbViewportRegion(10, 10), 1, 1, world, world));
    EXPECT_FALSE(editor3d::projectToScreen(nullptr, SbViewportRegion(10, 10), world, pixel));
    EXPECT_EQ(world, SbVec3f(1, 2, 3));
    EXPECT_EQ(pixel, SbVec2s(5, 6));
}

}  // namespace
