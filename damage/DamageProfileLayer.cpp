#include "damage/DamageProfileLayer.h"

#include "damage/DSImpulseData.h"
#include "damage/DamageProfileRules.h"
#include "damage/kits/CrushVectorKits.h"
#include "damage/kits/DamageStudioSceneKit.h"
#include "damage/kits/DamageStudioViewKit.h"

#include <Inventor/nodes/SoSeparator.h>

#include <algorithm>

ProfileDisplay profileDisplayOf(int32_t pdofDisplay, int32_t vectorDisplay, const float pdofColor[3],
                                const float crushColor[3])
{
    ProfileDisplay display;
    display.forces = ForceDisplay(std::clamp(pdofDisplay, 0, 2));
    display.vectors = CrushVectorDisplay(std::clamp(vectorDisplay, 0, 2));
    display.forceColour.setValue(pdofColor);
    display.crushColour.setValue(crushColor);
    return display;
}

void setDamageProfile(DamageStudioSceneKit& scene, const CollisionEntry& entry, int row, const SbVec3f& cornerA,
                      const SbVec3f& cornerB, double time, const dsimpulse::ImpulseData& impulses, int impulseIndex,
                      const ProfileDisplay& display, bool storedForce)
{
    DamageStudioViewKit* layer = scene.getLayer(DamageStudioSceneKit::DamageProfile);
    // The materials of the content that goes are given back first; the layer holds them until then.
    layer->restoreTransparency();
    layer->child()->removeAllChildren();
    const auto geometry = damageprofile::computeProfileGeometry(entry, row, cornerA, cornerB);
    if (!geometry)
        return;
    if (display.vectors != CrushVectorDisplay::None) {
        const int rows = std::clamp(damageprofile::rowCount(entry), 0, damageprofile::kMaxRows);
        const int current = std::clamp(row, 0, damageprofile::kMaxRows - 1);
        for (int r = 0; r < damageprofile::kMaxRows; ++r) {
            const bool drawn = r == current || (display.vectors == CrushVectorDisplay::AllElevations && r < rows &&
                                                entry.pulses[r].flag != 0);
            const auto at = drawn ? damageprofile::computeProfileGeometry(entry, r, cornerA, cornerB) : std::nullopt;
            if (!at)
                continue;
            auto* vectors = new CDCKit;
            layer->child()->addChild(vectors);
            vectors->setCrushColour(display.crushColour);
            vectors->setProfile(at->start, at->step, at->direction, at->count, at->crush, at->free);
        }
    }
    const float centre[3] = {damageprofile::headFloat(entry, 80), damageprofile::headFloat(entry, 84),
                             damageprofile::headFloat(entry, 88)};
    if (display.forces == ForceDisplay::None || (centre[0] == 0 && centre[1] == 0 && centre[2] == 0))
        return;
    float angles[2] = {damageprofile::headFloat(entry, 20), damageprofile::headFloat(entry, 24)};
    SbVec3f at(centre[0], centre[1], centre[2]);
    if (!storedForce) {
        if (display.forces == ForceDisplay::CurrentForce) {
            const SbVec3f force = impulses.force(time, impulseIndex);
            if (force.length() == 0)
                return;
            dsimpulse::forceAngles(force, angles);
        } else {
            impulses.pdofAngles(time, impulseIndex, angles);
        }
        at = impulses.impulseCenter(time, impulseIndex);
    }
    auto* force = new PDOFKit;
    layer->child()->addChild(force);
    force->setColour(display.forceColour);
    force->setForce(at, angles);
}
