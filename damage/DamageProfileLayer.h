#pragma once
// The damage-profile layer of the damage-studio scene: one row of a profile as crush vectors and,
// when the profile has a damage centre, the force arrow at the impulse's centre at the time.
// (The scene kit's layers live with the kits; this fills layer 4 from the profile rules.)
#include <Inventor/SbVec3f.h>

struct CollisionEntry;
class DamageStudioSceneKit;

namespace dsimpulse {
class ImpulseData;
}

// Empties layer 4 (keeping its switch and transparency) and fills it with row `row` of the
// profile between the corners; nothing more when the row has no geometry. The force arrow comes
// from the impulse data at the time for the impulse index; with storedForce from the profile's own
// centre and force direction (a profile a deformation code gave has no simulated impulse).
void setDamageProfile(DamageStudioSceneKit& scene, const CollisionEntry& entry, int row, const SbVec3f& cornerA,
                      const SbVec3f& cornerB, double time, const dsimpulse::ImpulseData& impulses, int impulseIndex,
                      bool storedForce = false);
