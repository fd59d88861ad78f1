#pragma once
// The 3-D editor's geometry without windows: the four viewers and where they stand in the view's
// window, the program axes and the viewers' space, and the mapping between window pixels and
// points of the scene.
//
// Program axes are those of the stored objects (z up). The viewers work in the scene graph's own
// space, which the axis matrix at the head of every selection root maps from program axes: a
// program point (x, y, z) is drawn at (x, -z, y), and a viewer point (X, Y, Z) is the program
// point (X, Z, -Y). Every position the editor shows, stores or hands on is in program axes.
#include "kits/scene/EditorServices.h"

#include <Inventor/SbBox3f.h>
#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>

#include <array>

class SoCamera;

namespace editor3d {

// The four viewers in the order of the selection roots.
enum class ViewerSlot { Top = 0, Front = 1, Right = 2, Perspective = 3 };
constexpr int kViewerCount = 4;
constexpr std::array<ViewerSlot, kViewerCount> kViewerSlots = {ViewerSlot::Top, ViewerSlot::Front, ViewerSlot::Right,
                                                               ViewerSlot::Perspective};
inline int slotIndex(ViewerSlot slot)
{
    return static_cast<int>(slot);
}
// The kind the kits know a viewer by, and back.
EditorView::Kind viewKindOf(ViewerSlot slot);
ViewerSlot slotOfKind(EditorView::Kind kind);
// Right 0, Top 1, Front 2, perspective 3.
int viewIndex(ViewerSlot slot);
// The language key of the viewer's title ("Top View" ...).
const char* viewerTitleKey(ViewerSlot slot);

// The viewer layouts of the configuration (editorViewerLayout): one viewer alone, or all four.
enum class ViewerLayout { TopAlone = 0, FrontAlone = 1, RightAlone = 2, PerspectiveAlone = 3, AllFour = 4 };
// A stored layout outside 0..4 shows all four.
ViewerLayout layoutFromSetting(int setting);

struct ViewerRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool shown = false;
    bool operator==(const ViewerRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height && shown == o.shown;
    }
};
// Where each viewer stands in a client area of width by height, in the order of the slots. In
// the four-viewer layout the halves are truncated and the right-hand column is one pixel wider
// (the windows overlap by one); a viewer not shown stands at (0, 0), 1 by 1.
std::array<ViewerRect, kViewerCount> viewerRectangles(ViewerLayout layout, int width, int height);

// Program axes to the viewers' space and back.
SbVec3f programToViewer(const SbVec3f& program);
SbVec3f viewerToProgram(const SbVec3f& viewer);
// The axis matrix (program to viewer) in the scene graph's row-vector form.
SbMatrix axisMatrix();

// Where the plane viewers look, in the viewers' space: Top along (0, -1, 0), that is down on
// the ground plane (program x-y, z pointing down); Front along (0, 0, -1), program -y, showing
// x-z; Right along (-1, 0, 0), program -x, showing y-z. The perspective viewer has none.
SbVec3f planeDirection(ViewerSlot slot);
// The program axis a plane viewer looks along (Top z, Front y, Right x); -1 for the
// perspective viewer.
int depthAxis(ViewerSlot slot);
// The camera orientation that turns (0, 0, -1) into the direction.
SbRotation orientationLookingAlong(const SbVec3f& direction);

// Where the plane cameras stand from the origin, and the height of the plane they show.
constexpr float kPlaneCameraDistance = 12000.0f;
// A plane viewer's camera looking at the origin along the viewer's direction, from the plane
// camera distance; for an orthographic camera a plane 12000 high.
void aimPlaneCamera(SoCamera* camera, ViewerSlot slot);
// The perspective viewer's camera as the editor opens.
void aimPerspectiveCamera(SoCamera* camera);

// A plane viewer's camera looking along the viewer's direction at a box of the viewers' space,
// which it shows whole with a tenth to spare in a viewport of the aspect (width / height); the
// camera stands in front of the box. An empty box aims the camera as aimPlaneCamera does.
void fitPlaneCamera(SoCamera* camera, ViewerSlot slot, const SbBox3f& box, float aspect);
// The perspective camera kept turned as it is and moved back along its line of sight until the
// box shows whole in a viewport of the aspect; an empty box leaves it as it is.
void fitPerspectiveCamera(SoCamera* camera, const SbBox3f& box, float aspect);
// The picture made larger (factor below 1) or smaller about its middle: an orthographic camera
// shows a plane of the factor's height, a perspective one moves along its line of sight to the
// factor's distance from the point it looks at.
void zoomCamera(SoCamera* camera, float factor);

// The point of the mouse on the plane through `reference` (program axes) that faces the camera
// of a viewport: the pixel (origin bottom left) projected through the camera's view volume. For
// a plane viewer the viewer's fixed coordinate is then taken from the reference (Top z, Front y,
// Right x). False when the ray misses the plane (world left as it was).
bool screenToWorld(ViewerSlot slot, SoCamera* camera, const SbViewportRegion& viewport, int x, int y,
                   const SbVec3f& reference, SbVec3f& world);
// The pixel of a program point through the camera (truncated; origin bottom left).
bool projectToScreen(SoCamera* camera, const SbViewportRegion& viewport, const SbVec3f& world, SbVec2s& pixel);

// planePointUnderMouse's rule: from the point under the mouse on the plane through the origin
// (program axes), the viewer's two in-plane coordinates (Top x and y, Front x and z, Right y and
// z, perspective x and y); its depth coordinate from the reference point (Top z, Front y,
// Right x; the perspective viewer's z stays 0). No snapping to the grid.
SbVec3f planePoint(ViewerSlot slot, const SbVec3f& pointUnderMouse, const SbVec3f& reference);
// Accepted when both pixel coordinates of the projected point lie less than 10 pixels from the
// mouse.
bool closeToMouse(const SbVec2s& projected, const SbVec2s& mouse);

}  // namespace editor3d
