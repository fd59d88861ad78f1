#pragma once
// Small helpers shared by the human kits: global switch fields and segment angles.
#include "kits/runtime/GlobalFieldLinks.h"

#include <Inventor/SbRotation.h>

// Roll about x, then pitch about y, then yaw about z (radians), as one rotation.
SbRotation rollPitchYawRotation(float roll, float pitch, float yaw);
