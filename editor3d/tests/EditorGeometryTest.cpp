// The viewers' places in the window, the program axes and the mapping between pixels and points.
#include "editor3d/EditorGeometry.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <Inventor/SbViewVolume.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using editor3d::ViewerLayout;
using editor3d::ViewerRect;
using editor3d::ViewerSlot;

// Checks the arithmetic behind the four viewers: their rectangles in the window, the turn between
// program axes and the viewers' space, the cameras' aim, fit and zoom, and the mapping between
// pixels and points. The camera tests build a bare camera, aim or fit it, and then project known
// points through it, so no window is opened. This helper gives the rectangle expected of a viewer
// that is not shown, one pixel in size with its flag off.
ViewerRect hidden()
{
    return ViewerRect{0, 0, 1, 1, false};
}

TEST(ViewerLayouts, AllFourQuartersWithAnOddWidth)
{
    // W/2 = 400, H/2 = 300: the left column 401 wide overlaps the right one by a pixel.
    const auto rects = editor3d::viewerRectangles(ViewerLayout::AllFour, 801, 601);
    EXPECT_EQ(rects[0], (ViewerRect{0, 0, 401, 300, true})) << "Top";
    // Front is the one quarter without the extra pixel of width. The right column starts at 400
    // and is 401 wide, so it ends exactly at 801. Both rows are 601 / 2 = 300 high.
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
            // Every slot is compared, not just the shown one, so a layout that leaves a second
            // viewer visible fails too.
            const ViewerRect expected = slot == c.shown ? ViewerRect{0, 0, 640, 480, true} : hidden();
            EXPECT_EQ(rects[editor3d::slotIndex(slot)], expected)
                << "layout " << static_cast<int>(c.layout) << " viewer " << editor3d::slotIndex(slot);
        }
    }
}

TEST(ViewerLayouts, StoredValuesOutsideTheTableShowAllFour)
{
    // A stored 2 is a known layout and is kept, while -1 and 5 lie just outside the table.
    EXPECT_EQ(editor3d::layoutFromSetting(2), ViewerLayout::RightAlone);
    EXPECT_EQ(editor3d::layoutFromSetting(-1), ViewerLayout::AllFour);
    EXPECT_EQ(editor3d::layoutFromSetting(5), ViewerLayout::AllFour);
}

TEST(ProgramAxes, MapToTheViewersSpaceAndBack)
{
    // The rule is (x, y, z) to (x, -z, y). The first case takes (1, 2, 3) to (1, -3, 2), and the
    // way back takes (x, y, z) to (x, z, -y), which restores (1, 2, 3).
    const struct {
        SbVec3f program, viewer;
    } cases[] = {{{1, 2, 3}, {1, -3, 2}}, {{0, 0, 1}, {0, -1, 0}}, {{-4, 5, 0}, {-4, 0, 5}}};
    for (const auto& c : cases) {
        EXPECT_EQ(editor3d::programToViewer(c.program), c.viewer);
        EXPECT_EQ(editor3d::viewerToProgram(c.viewer), c.program);
        SbVec3f byMatrix;
        // The function and the matrix express the same turn separately. If one changes without the
        // other, mouse points and drawn objects no longer agree.
        editor3d::axisMatrix().multVecMatrix(c.program, byMatrix);
        EXPECT_EQ(byMatrix, c.viewer) << "the axis matrix at the head of every root";
    }
}

TEST(ProgramAxes, ViewerIndexAndKinds)
{
    // This numbering is not the order of the rectangles, which is Top, Front, Right, perspective.
    // An index of one kind must not be used for the other.
    EXPECT_EQ(editor3d::viewIndex(ViewerSlot::Right), 0);
    EXPECT_EQ(editor3d::viewIndex(ViewerSlot::Top), 1);
    EXPECT_EQ(editor3d::viewIndex(ViewerSlot::Front), 2);
    EXPECT_EQ(editor3d::viewIndex(ViewerSlot::Perspective), 3);
    // Turning a slot into its kind and back must give the same slot, which holds only if no two
    // slots share a kind.
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(editor3d::slotOfKind(editor3d::viewKindOf(slot)), slot);
}

TEST(PlanePoint, DepthFromTheReferenceAndTheOtherTwoFromTheMouse)
{
    // The two points have no coordinate in common, so each expected value shows where it came
    // from. In the Top viewer (1, 2, 30) takes x and y from the mouse and z from the reference.
    // The perspective viewer has no depth axis and puts the point on z = 0, ignoring the
    // reference.
    const SbVec3f mouse(1, 2, 3), reference(10, 20, 30);
    EXPECT_EQ(editor3d::planePoint(ViewerSlot::Top, mouse, reference), SbVec3f(1, 2, 30));
    EXPECT_EQ(editor3d::planePoint(ViewerSlot::Front, mouse, reference), SbVec3f(1, 20, 3));
    EXPECT_EQ(editor3d::planePoint(ViewerSlot::Right, mouse, reference), SbVec3f(10, 2, 3));
    EXPECT_EQ(editor3d::planePoint(ViewerSlot::Perspective, mouse, reference), SbVec3f(1, 2, 0));
}

TEST(PlanePoint, AcceptedOnlyWithinTenPixelsOnBothAxes)
{
    // The distance is taken per axis and without its sign: +9 and -9 pass together. The limit
    // itself is excluded, since a difference of exactly 10 on y alone is already refused.
    EXPECT_TRUE(editor3d::closeToMouse(SbVec2s(100, 100), SbVec2s(109, 91)));
    EXPECT_FALSE(editor3d::closeToMouse(SbVec2s(100, 100), SbVec2s(112, 100)));
    EXPECT_FALSE(editor3d::closeToMouse(SbVec2s(100, 100), SbVec2s(100, 110)));
}

TEST(ScreenMapping, PlaneViewersLookAtTheOriginAndMapPixelsBack)
{
    // The node classes must be initialised before a camera can be created.
    initKitClasses();
    const SbViewportRegion viewport(400, 300);
    for (ViewerSlot slot : {ViewerSlot::Top, ViewerSlot::Front, ViewerSlot::Right}) {
        auto* camera = new SoOrthographicCamera;
        // A new node has no references. Holding one keeps the camera alive through calls that
        // reference and release it, and the unref at the end of the loop deletes it.
        camera->ref();
        editor3d::aimPlaneCamera(camera, slot);
        SbVec2s centre;
        ASSERT_TRUE(editor3d::projectToScreen(camera, viewport, SbVec3f(0, 0, 0), centre));
        EXPECT_EQ(centre, SbVec2s(200, 150)) << "the origin in the middle of viewer " << editor3d::slotIndex(slot);
        // A point of the viewer's plane comes back where it was, its depth from the reference.
        const SbVec3f reference(7, 8, 9);
        SbVec3f point(300, 400, 500);
        // screenToWorld can't recover depth from a pixel and takes it from the reference, so the
        // point must have that depth to come back unchanged. For the Top viewer the point becomes
        // (300, 400, 9).
        point[editor3d::depthAxis(slot)] = reference[editor3d::depthAxis(slot)];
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

TEST(ScreenMapping, TheTopViewerShowsTheGroundFromAboveAndTheOthersStandUpright)
{
    // Program z points down. The Top viewer looks along +z: x to the right, y down the picture.
    // The Front viewer looks along -y (x to the right) and the Right viewer along -x (-y to the
    // right); in both, a point above the ground (negative z) shows higher up.
    initKitClasses();
    // With 12000 units over 300 pixels, the 1200-unit steps below are 1200 / 40 = 30 pixels long,
    // so rounding to whole pixels can't hide a wrong direction.
    const SbViewportRegion viewport(400, 300);
    const struct {
        ViewerSlot slot;
        SbVec3f right, up;
        int depth;
    } cases[] = {{ViewerSlot::Top, SbVec3f(1200, 0, 0), SbVec3f(0, -1200, 0), 2},
                 {ViewerSlot::Front, SbVec3f(1200, 0, 0), SbVec3f(0, 0, -1200), 1},
                 {ViewerSlot::Right, SbVec3f(0, -1200, 0), SbVec3f(0, 0, -1200), 0}};
    for (const auto& c : cases) {
        auto* camera = new SoOrthographicCamera;
        camera->ref();
        editor3d::aimPlaneCamera(camera, c.slot);
        SbVec2s origin, right, up;
        editor3d::projectToScreen(camera, viewport, SbVec3f(0, 0, 0), origin);
        editor3d::projectToScreen(camera, viewport, c.right, right);
        editor3d::projectToScreen(camera, viewport, c.up, up);
        EXPECT_GT(right[0], origin[0]) << editor3d::slotIndex(c.slot);
        EXPECT_EQ(right[1], origin[1]) << editor3d::slotIndex(c.slot);
        // Pixel y grows upwards here, so a larger value means higher in the picture. The equal x
        // on the next line rules out a tilted camera.
        EXPECT_GT(up[1], origin[1]) << editor3d::slotIndex(c.slot);
        EXPECT_EQ(up[0], origin[0]) << editor3d::slotIndex(c.slot);
        EXPECT_EQ(editor3d::depthAxis(c.slot), c.depth);
        SbVec3f along;
        // A camera looks along its own -z, so turning that vector by the orientation gives the
        // line of sight. The result is in the viewers' space and must go back to program axes
        // before it is indexed by depth.
        camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), along);
        SbVec3f programAlong = editor3d::viewerToProgram(along);
        EXPECT_NEAR(std::fabs(programAlong[c.depth]), 1.0f, 1e-6f) << "looking along the depth axis";
        camera->unref();
    }
    // The perspective viewer has no single depth axis. The -1 is a marker and must not be used as
    // an index into a point.
    EXPECT_EQ(editor3d::depthAxis(ViewerSlot::Perspective), -1);
}

// A scene far from the origin and small beside the 12,000-unit first aim: each viewer fitted
// shows all of it, and it fills most of the picture, in wide and in tall viewports.
TEST(FittedViewers, EachViewerShowsTheWholeSceneLarge)
{
    initKitClasses();
    // A 30 by 20 ft lot, 4 ft high, 500 ft east and 250 ft south of the origin (viewers' space:
    // program (x, y, z) at (x, -z, y); z points down).
    const SbBox3f scene(editor3d::programToViewer(SbVec3f(6000, 3000, 0)),
                        editor3d::programToViewer(SbVec3f(6360, 3240, -48)));
    // One viewport of each shape: aspect 400 / 300 = 1.33 and aspect 300 / 500 = 0.6. The narrow
    // one takes the separate branch for orthographic cameras below.
    for (const SbViewportRegion viewport : {SbViewportRegion(400, 300), SbViewportRegion(300, 500)}) {
        const SbVec2s size = viewport.getViewportSizePixels();
        const float aspect = float(size[0]) / float(size[1]);
        for (ViewerSlot slot : editor3d::kViewerSlots) {
            SoCamera* camera = slot == ViewerSlot::Perspective ? static_cast<SoCamera*>(new SoPerspectiveCamera)
                                                                : static_cast<SoCamera*>(new SoOrthographicCamera);
            camera->ref();
            if (slot == ViewerSlot::Perspective) {
                // The perspective fit is given a camera that has already been aimed. The plane fit
                // gets a fresh one together with its slot and has to aim it itself.
                editor3d::aimPerspectiveCamera(camera);
                editor3d::fitPerspectiveCamera(camera, scene, aspect);
            } else {
                editor3d::fitPlaneCamera(camera, slot, scene, aspect);
            }
            // The camera as the viewer draws it (a tall viewport widens an orthographic volume).
            SbViewVolume volume = camera->getViewVolume(aspect);
            // At aspect 0.6 the volume grows by 1 / 0.6 = 1.67 in both directions. Without this
            // the corners would be measured against a narrower picture than the one drawn.
            if (aspect < 1 && slot != ViewerSlot::Perspective)
                volume.scale(1.0f / aspect);
            // Projected coordinates run from 0 to 1 across the picture. Starting low at 1 and high
            // at 0 lets the first corner inside the picture replace both.
            float low[2] = {1, 1}, high[2] = {0, 0};
            for (int corner = 0; corner < 8; ++corner) {
                // The box runs from (6000, 0, 3000) to (6360, 48, 3240) in the viewers' space,
                // since program z -48 becomes height 48. Each bit of corner picks the larger value
                // on one axis: corner 5, binary 101, is (6360, 0, 3240).
                const SbVec3f& a = scene.getMin();
                const SbVec3f& b = scene.getMax();
                SbVec3f normalized;
                volume.projectToScreen(SbVec3f(corner & 1 ? b[0] : a[0], corner & 2 ? b[1] : a[1], corner & 4 ? b[2] : a[2]),
                                       normalized);
                for (int i = 0; i < 2; ++i) {
                    low[i] = std::min(low[i], normalized[i]);
                    high[i] = std::max(high[i], normalized[i]);
                }
            }
            const std::string where = std::to_string(editor3d::slotIndex(slot)) + " in " +
                                      std::to_string(size[0]) + " x " + std::to_string(size[1]);
            for (int i = 0; i < 2; ++i) {
                // The small margin allows for float rounding when a corner lands on the picture's
                // edge.
                EXPECT_GE(low[i], -1e-4f) << where << " axis " << i;
                EXPECT_LE(high[i], 1 + 1e-4f) << where << " axis " << i;
            }
            // Just the longer side has to fill the picture, because the scene's proportions need
            // not match the viewport's.
            EXPECT_GT(std::max(high[0] - low[0], high[1] - low[1]), 0.6f) << where << ": not a speck";
            SbVec3f sight;
            camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), sight);
            // Projecting the corners doesn't prove that the scene lies ahead of the camera, so the
            // direction to its centre is compared with the line of sight.
            EXPECT_GT((scene.getCenter() - camera->position.getValue()).dot(sight), 0) << where << ": in front";
            camera->unref();
        }
    }
}

TEST(FittedViewers, WithoutObjectsThePlaneViewersKeepTheirFirstAimAndTheWheelZooms)
{
    initKitClasses();
    auto* camera = new SoOrthographicCamera;
    camera->ref();
    // An empty box has no size to fit, so the fit must fall back to the first aim. The camera then
    // stands at height kPlaneCameraDistance on the viewers' y axis, which is above the ground in
    // program axes.
    editor3d::fitPlaneCamera(camera, ViewerSlot::Top, SbBox3f(), 1.5f);
    EXPECT_EQ(camera->height.getValue(), editor3d::kPlaneCameraDistance);
    EXPECT_EQ(camera->position.getValue(), SbVec3f(0, editor3d::kPlaneCameraDistance, 0));
    // A factor below 1 zooms in: for an orthographic camera the visible height is multiplied by
    // it, so 0.5 shows half as much.
    editor3d::zoomCamera(camera, 0.5f);
    EXPECT_EQ(camera->height.getValue(), editor3d::kPlaneCameraDistance / 2);
    camera->unref();

    auto* perspective = new SoPerspectiveCamera;
    perspective->ref();
    editor3d::aimPerspectiveCamera(perspective);
    const SbVec3f before = perspective->position.getValue();
    editor3d::fitPerspectiveCamera(perspective, SbBox3f(), 1.0f);
    EXPECT_EQ(perspective->position.getValue(), before) << "an empty scene leaves it";
    // Zoomed in to half the distance: the point looked at stays.
    SbVec3f sight;
    perspective->orientation.getValue().multVec(SbVec3f(0, 0, -1), sight);
    // Taken before the zoom, because zooming changes both the position and the focal distance.
    // Their combination, position plus sight times distance, is what must stay put. The distance
    // drops from 2915.19 to about 1457.6, so the camera moves forward by the same amount.
    const SbVec3f lookedAt = before + sight * perspective->focalDistance.getValue();
    editor3d::zoomCamera(perspective, 0.5f);
    EXPECT_TRUE((perspective->position.getValue() + sight * perspective->focalDistance.getValue()).equals(lookedAt, 0.01f));
    EXPECT_NEAR(perspective->focalDistance.getValue(), 2915.19f / 2, 0.01f);
    perspective->unref();
}

TEST(ScreenMapping, WithoutACameraOrViewportNothingIsMapped)
{
    // The outputs start with recognisable values because a refused mapping must leave them
    // untouched. The same variable serves as reference and output in the first call.
    SbVec3f world(1, 2, 3);
    SbVec2s pixel(5, 6);
    EXPECT_FALSE(editor3d::screenToWorld(ViewerSlot::Top, nullptr, SbViewportRegion(10, 10), 1, 1, world, world));
    EXPECT_FALSE(editor3d::projectToScreen(nullptr, SbViewportRegion(10, 10), world, pixel));
    EXPECT_EQ(world, SbVec3f(1, 2, 3));
    EXPECT_EQ(pixel, SbVec2s(5, 6));
}

}  // namespace
