#include "damage/DamageProfilesRules.h"

#include "model/records/CameraSetup.h"

namespace damageprofiles {

int steppedVehicle(int current, int step, int count, const std::function<bool(int)>& showable)
{
    if (count <= 0 || !showable)
        return -1;
    int position = current;
    if (position < 0 || position >= count) {
        // Outside the list: the first vehicle is the one tried first.
        position = 0;
        step = 0;
    }
    const int direction = step < 0 ? -1 : 1;
    position = ((position + step) % count + count) % count;
    // One full cycle at most: every position is tried once.
    for (int tried = 0; tried < count; ++tried) {
        if (showable(position))
            return position;
        position = ((position + direction) % count + count) % count;
    }
    return -1;
}

void resetCamera(CameraEntry& camera)
{
    camera.position[0] = 200.0f;
    camera.position[1] = 160.0f;
    camera.position[2] = -200.0f;
    // The camera's target point is kept where the orientation is stored.
    camera.orientation[0] = camera.orientation[1] = camera.orientation[2] = 0.0f;
    camera.nearDistance = 2.0f;
    camera.farDistance = 5000.0f;
    camera.focalLength = 50.0f;
}

DrawStyle drawStyleOf(int displayStyle)
{
    switch (displayStyle) {
    case 0: return DrawStyle::AsIs;
    case 1: return DrawStyle::NoTexture;
    case 2: return DrawStyle::Line;
    case 3: return DrawStyle::HiddenLine;
    default: return DrawStyle::Unchanged;
    }
}

SoLightModel::Model lightModelOf(int displayStyle)
{
    return displayStyle == 1 ? SoLightModel::BASE_COLOR : SoLightModel::PHONG;
}

}  // namespace damageprofiles
