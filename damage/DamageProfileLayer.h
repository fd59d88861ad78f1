#pragma once
// The damage-profile layer of the damage-studio scene: a profile's crush vectors and, when the
// profile has a damage centre, the force arrow at the impulse's centre at the time, drawn as the
// damage studio's options say (which force, which elevation rows, in which colours).
// (The scene kit's layers live with the kits; this fills layer 4 from the profile rules.)
#include <Inventor/SbColor.h>
#include <Inventor/SbVec3f.h>

#include <cstdint>

struct CollisionEntry;
class DamageStudioSceneKit;

namespace dsimpulse {
class ImpulseData;
}

// The options' "PDOF/Forces" choice, as the variable lists store it.
enum class ForceDisplay : int32_t { None = 0, CurrentForce = 1, PdofAtImpulseCentre = 2 };
// The options' "Crush Vectors" choice, as the variable lists store it.
enum class CrushVectorDisplay : int32_t { None = 0, CurrentElevation = 1, AllElevations = 2 };

struct ProfileDisplay {
    ForceDisplay forces = ForceDisplay::None;
    CrushVectorDisplay vectors = CrushVectorDisplay::None;
    SbColor forceColour {1, 0, 0};
    SbColor crushColour {0, 1, 0};
};
// The display of the stored choices (a value outside a choice's three is its nearest).
ProfileDisplay profileDisplayOf(int32_t pdofDisplay, int32_t vectorDisplay, const float pdofColor[3],
                                const float crushColor[3]);

// Empties layer 4 (keeping its switch and transparency) and fills it as the display says: crush
// vectors of row `row` (the current elevation) or of every row in use and that one (all
// elevations), in the crush colour; with a damage centre, the force arrow in the force colour:
// the principal direction of force at the impulse's centre, or the force at the time there (none
// while it is 0). A row without geometry draws nothing. With storedForce the arrow stands at the
// profile's own centre along its own force direction (a profile a deformation code gave has no
// simulated impulse), for either force choice.
void setDamageProfile(DamageStudioSceneKit& scene, const CollisionEntry& entry, int row, const SbVec3f& cornerA,
                      const SbVec3f& cornerB, double time, const dsimpulse::ImpulseData& impulses, int impulseIndex,
                      const ProfileDisplay& display, bool storedForce = false);
