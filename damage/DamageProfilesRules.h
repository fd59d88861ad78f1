#pragma once
// The rules of the damage-profiles window, without widgets: which vehicle of the event the
// window shows as the user steps through them, the camera the window starts from, and how the
// display options become the window's drawing.
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoLightModel.h>

#include <functional>

struct CameraEntry;

namespace damageprofiles {

// The position the window shows after one step (+1 Next Vehicle, -1 Previous Vehicle; 0 the
// current position itself when it can be shown, else the next one) from `current` among `count`
// vehicles, wrapping around; a vehicle that cannot be shown (no kit, or excluded) is passed
// over. After one full cycle without a vehicle that can be shown the answer is -1: the window
// shows the empty scene. A current position outside the list starts from the first vehicle.
int steppedVehicle(int current, int step, int count, const std::function<bool(int position)>& showable);

// The camera the window starts from and returns to each time it shows its event: the eye at
// (200, 160, -200) looking at the origin (where the shown vehicle's centre of gravity is
// followed), clipping from 2 to 5000, a 50 mm lens.
void resetCamera(CameraEntry& camera);

// The viewer's still draw style for the display option's style number.
enum class DrawStyle { AsIs, NoTexture, Line, HiddenLine, Unchanged };
// 0 as is, 1 no texture, 2 lines, 3 hidden lines; another number leaves the style.
DrawStyle drawStyleOf(int displayStyle);
// Base colour for display style 1 (flat), Phong for every other.
SoLightModel::Model lightModelOf(int displayStyle);

// The window blends transparent objects sorted by object ("sorted object blend", the number 4
// of the old platform), given as the scene library's own value of that meaning; the numbers of
// the two libraries differ.
constexpr SoGLRenderAction::TransparencyType kTransparencyType = SoGLRenderAction::SORTED_OBJECT_BLEND;

}  // namespace damageprofiles
