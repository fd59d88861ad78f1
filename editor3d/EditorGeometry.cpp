/*
 * Works out where the four viewers stand, how their cameras are placed and how pixels and scene
 * points map to each other, as free functions that keep no state between calls. Each plane viewer
 * is described by one viewing direction in the viewers' space and one depth axis in program axes,
 * and the camera and picking code is built on those two. Points enter and leave in program axes
 * and are turned into the viewers' space just before a camera or view volume is used. Null cameras
 * and empty viewports end a call early.
 */
#include "editor3d/EditorGeometry.h"

#include <Inventor/SbViewVolume.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace editor3d {

EditorView::Kind viewKindOf(ViewerSlot slot)
{
    switch (slot) {
    case ViewerSlot::Top: return EditorView::TopView;
    case ViewerSlot::Front: return EditorView::FrontView;
    case ViewerSlot::Right: return EditorView::RightView;
    case ViewerSlot::Perspective: break;
    }
    return EditorView::PerspectiveView;
}

ViewerSlot slotOfKind(EditorView::Kind kind)
{
    switch (kind) {
    case EditorView::TopView: return ViewerSlot::Top;
    case EditorView::FrontView: return ViewerSlot::Front;
    case EditorView::RightView: return ViewerSlot::Right;
    case EditorView::PerspectiveView: break;
    }
    return ViewerSlot::Perspective;
}

int viewIndex(ViewerSlot slot)
{
    // The number comes from the kit's enumeration, not from the slot order, so it must not be
    // swapped with slotIndex: Top is slot 0 but view index 1.
    return static_cast<int>(viewKindOf(slot));
}

const char* viewerTitleKey(ViewerSlot slot)
{
    switch (slot) {
    case ViewerSlot::Top: return "3dEdTopViewTitle";
    case ViewerSlot::Front: return "3dEdFrontViewTitle";
    case ViewerSlot::Right: return "3dEdRightViewTitle";
    case ViewerSlot::Perspective: break;
    }
    return "3dEdPerspectiveViewTitle";
}

ViewerLayout layoutFromSetting(int setting)
{
    // The range is tested before the cast, so a setting of -1 or 5 never becomes an enumerator
    // that the layout switch does not handle.
    return setting >= 0 && setting <= 4 ? static_cast<ViewerLayout>(setting) : ViewerLayout::AllFour;
}

std::array<ViewerRect, kViewerCount> viewerRectangles(ViewerLayout layout, int width, int height)
{
    std::array<ViewerRect, kViewerCount> rects;
    // All viewers start hidden, so a layout only has to fill in the ones it shows.
    for (ViewerRect& r : rects)
        r = ViewerRect{0, 0, 1, 1, false};
    const int w = width / 2;
    const int h = height / 2;
    auto alone = [&](ViewerSlot slot) { rects[slotIndex(slot)] = ViewerRect{0, 0, width, height, true}; };
    switch (layout) {
    case ViewerLayout::TopAlone: alone(ViewerSlot::Top); break;
    case ViewerLayout::FrontAlone: alone(ViewerSlot::Front); break;
    case ViewerLayout::RightAlone: alone(ViewerSlot::Right); break;
    case ViewerLayout::PerspectiveAlone: alone(ViewerSlot::Perspective); break;
    case ViewerLayout::AllFour:
        // A client area of 801 by 601 gives w = 400 and h = 300: the right-hand column starts at
        // 400 and is 401 wide, ending at 801, while the two rows end at 600. Top is also w + 1
        // wide and so shares one pixel column with Right.
        rects[slotIndex(ViewerSlot::Top)] = ViewerRect{0, 0, w + 1, h, true};
        rects[slotIndex(ViewerSlot::Front)] = ViewerRect{0, h, w, h, true};
        rects[slotIndex(ViewerSlot::Right)] = ViewerRect{w, 0, w + 1, h, true};
        rects[slotIndex(ViewerSlot::Perspective)] = ViewerRect{w, h, w + 1, h, true};
        break;
    }
    return rects;
}

SbVec3f programToViewer(const SbVec3f& p)
{
    // A quarter turn about x: (1, 2, 3) becomes (1, -3, 2), and viewerToProgram turns that back
    // into (1, 2, 3). The two functions and axisMatrix must change together.
    return SbVec3f(p[0], -p[2], p[1]);
}

SbVec3f viewerToProgram(const SbVec3f& v)
{
    return SbVec3f(v[0], v[2], -v[1]);
}

SbMatrix axisMatrix()
{
    // The rows are the images of the program axes: y goes to (0, 0, 1) and z to (0, -1, 0), so the
    // row vector (x, y, z) times this matrix is (x, -z, y).
    return SbMatrix(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
}

SbVec3f planeDirection(ViewerSlot slot)
{
    switch (slot) {
    case ViewerSlot::Top: return SbVec3f(0, -1, 0);
    case ViewerSlot::Front: return SbVec3f(0, 0, -1);
    case ViewerSlot::Right: return SbVec3f(-1, 0, 0);
    case ViewerSlot::Perspective: break;
    }
    // A fallback equal to Front's direction; the plane camera functions return before asking for
    // the perspective slot.
    return SbVec3f(0, 0, -1);
}

int depthAxis(ViewerSlot slot)
{
    switch (slot) {
    case ViewerSlot::Top: return 2;
    case ViewerSlot::Front: return 1;
    case ViewerSlot::Right: return 0;
    case ViewerSlot::Perspective: break;
    }
    return -1;
}

SbRotation orientationLookingAlong(const SbVec3f& direction)
{
    // The rotation takes the shortest arc, which also settles the roll. For Top it is a quarter
    // turn about x that leaves the picture's right at +x and puts its up at the viewers' -z,
    // program -y.
    return SbRotation(SbVec3f(0, 0, -1), direction);
}

void aimPlaneCamera(SoCamera* camera, ViewerSlot slot)
{
    if (!camera || slot == ViewerSlot::Perspective)
        return;
    // Every plane camera looks at the origin from the same distance: the origin stands in the
    // middle of each plane viewer.
    const SbVec3f direction = planeDirection(slot);
    camera->orientation = orientationLookingAlong(direction);
    // Stepping back against the direction puts Top's camera at (0, 12000, 0); the focal distance
    // then ends exactly on the origin.
    camera->position = -direction * kPlaneCameraDistance;
    camera->focalDistance = kPlaneCameraDistance;
    if (camera->isOfType(SoOrthographicCamera::getClassTypeId()))
        static_cast<SoOrthographicCamera*>(camera)->height = kPlaneCameraDistance;
    // The viewers clip to what they show; these hold where they do not (a pick before the
    // first frame).
    camera->nearDistance = 1;
    // With near at 1 and far at 24000 the origin lies about midway in the depth range.
    camera->farDistance = 2 * kPlaneCameraDistance;
}

void aimPerspectiveCamera(SoCamera* camera)
{
    if (!camera)
        return;
    // Fixed opening values, independent of scene and viewport; the focal distance lies between the
    // near and far distances.
    camera->position.setValue(1235.12f, 1656.04f, 1580.68f);
    camera->orientation.setValue(SbVec3f(-0.732971f, 0.617359f, 0.285696f), 1.04832f);
    camera->aspectRatio = 1.05023f;
    camera->nearDistance = 1381.74f;
    camera->farDistance = 4583.97f;
    camera->focalDistance = 2915.19f;
}

void fitPlaneCamera(SoCamera* camera, ViewerSlot slot, const SbBox3f& box, float aspect)
{
    if (!camera || slot == ViewerSlot::Perspective)
        return;
    // An empty box has no usable corners, and its extents would put the camera at a meaningless
    // place.
    if (box.isEmpty()) {
        aimPlaneCamera(camera, slot);
        return;
    }
    const SbVec3f direction = planeDirection(slot);
    const SbRotation orientation = orientationLookingAlong(direction);
    SbVec3f right, up;
    orientation.multVec(SbVec3f(1, 0, 0), right);
    orientation.multVec(SbVec3f(0, 1, 0), up);
    // The box's extent across and up the picture, and how deep it is.
    const SbVec3f& low = box.getMin();
    const SbVec3f& high = box.getMax();
    // Each pair holds a minimum and a maximum, seeded the wrong way round so that the first corner
    // replaces both.
    float across[2] = {1e30f, -1e30f}, upward[2] = {1e30f, -1e30f}, depth[2] = {1e30f, -1e30f};
    float* extents[3] = {across, upward, depth};
    const SbVec3f axes[3] = {right, up, direction};
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the corner number choose high or low for x, y and z: corner 5 is
        // high x, low y, high z.
        const SbVec3f point(corner & 1 ? high[0] : low[0], corner & 2 ? high[1] : low[1], corner & 4 ? high[2] : low[2]);
        for (int a = 0; a < 3; ++a) {
            const float along = point.dot(axes[a]);
            extents[a][0] = std::min(extents[a][0], along);
            extents[a][1] = std::max(extents[a][1], along);
        }
    }
    const float width = across[1] - across[0];
    const float height = upward[1] - upward[0];
    const float ratio = aspect > 0 ? aspect : 1.0f;
    // An orthographic camera's height is the picture's height in a wide viewport and its width
    // in a tall one (the scene graph widens the volume to the viewport).
    float shown = ratio >= 1 ? std::max(height, width / ratio) : std::max(width, height * ratio);
    // At aspect 2 a box 400 across and 100 up gives max(100, 400 / 2) = 200, and 220 with the
    // tenth added. A box with no extent in the picture would give a zero height, so it gets 1.
    shown = shown > 0 ? shown * 1.1f : 1.0f;
    const SbVec3f centre = right * (0.5f * (across[0] + across[1])) + up * (0.5f * (upward[0] + upward[1]));
    // Half the depth is added so that the near face of the box, not its centre, is
    // kPlaneCameraDistance from the camera. The far distance of twice this value then reaches
    // 12000 beyond the back face.
    const float distance = 0.5f * (depth[1] - depth[0]) + kPlaneCameraDistance;
    camera->orientation = orientation;
    camera->position = centre + direction * (0.5f * (depth[0] + depth[1]) - distance);
    camera->focalDistance = distance;
    if (camera->isOfType(SoOrthographicCamera::getClassTypeId()))
        static_cast<SoOrthographicCamera*>(camera)->height = shown;
    camera->nearDistance = 1;
    camera->farDistance = 2 * distance;
}

void fitPerspectiveCamera(SoCamera* camera, const SbBox3f& box, float aspect)
{
    if (!camera || box.isEmpty())
        return;
    SbVec3f direction;
    camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), direction);
    const SbVec3f centre = box.getCenter();
    float dx = 0, dy = 0, dz = 0;
    box.getSize(dx, dy, dz);
    // The lower bound of 1 keeps the camera off the centre when the box is a single point.
    const float radius = std::max(0.5f * std::sqrt(dx * dx + dy * dy + dz * dz), 1.0f);
    float half = 0.3926991f;  // 22.5 degrees, a perspective camera's own half height angle
    if (camera->isOfType(SoPerspectiveCamera::getClassTypeId()))
        half = 0.5f * static_cast<SoPerspectiveCamera*>(camera)->heightAngle.getValue();
    // The narrower of the two angles of view takes the whole sphere around the box.
    if (aspect > 0 && aspect < 1)
        half = std::atan(std::tan(half) * aspect);
    // The sine, not the tangent, makes the sides of the view touch the sphere: radius 100 at 22.5
    // degrees gives about 261, so near is about 161 and far about 361.
    const float distance = radius / std::sin(half);
    camera->position = centre - direction * distance;
    camera->focalDistance = distance;
    camera->nearDistance = std::max(distance - radius, 1.0f);
    camera->farDistance = distance + radius;
}

void zoomCamera(SoCamera* camera, float factor)
{
    // Written as a negated comparison so that a NaN factor is refused along with zero and negative
    // ones.
    if (!camera || !(factor > 0))
        return;
    if (camera->isOfType(SoOrthographicCamera::getClassTypeId())) {
        auto* orthographic = static_cast<SoOrthographicCamera*>(camera);
        orthographic->height = orthographic->height.getValue() * factor;
        return;
    }
    SbVec3f direction;
    camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), direction);
    const float focal = camera->focalDistance.getValue();
    const float nearer = focal * factor;
    // The point looked at stays put: with focal 1000 and factor 0.5 the camera moves 500 forward
    // and the focal distance becomes 500.
    camera->position = camera->position.getValue() + direction * (focal - nearer);
    camera->focalDistance = nearer;
}

namespace {

bool viewVolumeOf(SoCamera* camera, const SbViewportRegion& viewport, SbViewVolume& volume, SbVec2s& size)
{
    if (!camera)
        return false;
    size = viewport.getViewportSizePixels();
    // Guards the aspect division below and the callers' divisions by the viewport size.
    if (size[0] <= 0 || size[1] <= 0)
        return false;
    volume = camera->getViewVolume(static_cast<float>(size[0]) / static_cast<float>(size[1]));
    return true;
}

}  // namespace

bool screenToWorld(ViewerSlot slot, SoCamera* camera, const SbViewportRegion& viewport, int x, int y,
                   const SbVec3f& reference, SbVec3f& world)
{
    SbViewVolume volume;
    SbVec2s size;
    if (!viewVolumeOf(camera, viewport, volume, size))
        return false;
    SbLine ray;
    volume.projectPointToLine(SbVec2f(static_cast<float>(x) / size[0], static_cast<float>(y) / size[1]), ray);
    SbVec3f direction;
    camera->orientation.getValue().multVec(SbVec3f(0, 0, -1), direction);
    // The normal is the line of sight in the viewers' space, so the reference has to be converted
    // before it can define the plane.
    const SbPlane plane(direction, programToViewer(reference));
    SbVec3f hit;
    if (!plane.intersect(ray, hit))
        return false;
    SbVec3f point = viewerToProgram(hit);
    // The depth is copied so that rounding in the projection cannot shift it off the reference.
    if (const int depth = depthAxis(slot); depth >= 0)
        point[depth] = reference[depth];
    world = point;
    return true;
}

bool projectToScreen(SoCamera* camera, const SbViewportRegion& viewport, const SbVec3f& world, SbVec2s& pixel)
{
    SbViewVolume volume;
    SbVec2s size;
    if (!viewVolumeOf(camera, viewport, volume, size))
        return false;
    SbVec3f normalized;
    volume.projectToScreen(programToViewer(world), normalized);
    // No bounds are checked: a point outside the picture gives a pixel outside the viewport and
    // still returns true.
    pixel.setValue(static_cast<short>(size[0] * normalized[0]), static_cast<short>(size[1] * normalized[1]));
    return true;
}

SbVec3f planePoint(ViewerSlot slot, const SbVec3f& mouse, const SbVec3f& reference)
{
    const int depth = depthAxis(slot);
    if (depth < 0)
        return SbVec3f(mouse[0], mouse[1], 0);
    SbVec3f point = mouse;
    // For Top, mouse (5, 7, 1) with reference (0, 0, 40) gives (5, 7, 40).
    point[depth] = reference[depth];
    return point;
}

bool closeToMouse(const SbVec2s& projected, const SbVec2s& mouse)
{
    // Both tests are strict, so an offset of 9 is accepted and 10 is not.
    return std::abs(projected[0] - mouse[0]) < 10 && std::abs(projected[1] - mouse[1]) < 10;
}

}  // namespace editor3d
