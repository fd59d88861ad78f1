#pragma once
// Small helpers shared by the human kits: global switch fields and segment angles.
#include <Inventor/SbRotation.h>
#include <Inventor/fields/SoSFInt32.h>

// Connects the field from the global integer field of that name, when the application has
// created it; an earlier connection is dropped first.
void connectToGlobalSwitch(SoSFInt32& field, const char* globalName);

// Roll about x, then pitch about y, then yaw about z (radians), as one rotation.
SbRotation rollPitchYawRotation(float roll, float pitch, float yaw);
