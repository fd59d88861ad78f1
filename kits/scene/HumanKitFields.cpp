#include "kits/scene/HumanKitFields.h"

#include <Inventor/SbVec3f.h>

SbRotation rollPitchYawRotation(float roll, float pitch, float yaw)
{
    // Coin composes left to right: the first factor is applied first.
    return SbRotation(SbVec3f(1, 0, 0), roll) * SbRotation(SbVec3f(0, 1, 0), pitch) * SbRotation(SbVec3f(0, 0, 1), yaw);
}
