#include "damage/DamageProfileLayer.h"

#include "damage/DSImpulseData.h"
#include "damage/DamageProfileRules.h"
#include "damage/kits/CrushVectorKits.h"
#include "damage/kits/DamageStudioSceneKit.h"
#include "damage/kits/DamageStudioViewKit.h"

#include <Inventor/nodes/SoSeparator.h>

void setDamageProfile(DamageStudioSceneKit& scene, const CollisionEntry& entry, int row, const SbVec3f& cornerA,
                      const SbVec3f& cornerB, double time, const dsimpulse::ImpulseData& impulses, int impulseIndex,
                      bool storedForce)
{
    DamageStudioViewKit* layer = scene.getLayer(DamageStudioSceneKit::DamageProfile);
    // The materials of the content that goes are given back first; the layer holds them until then.
    layer->restoreTransparency();
    layer->child()->removeAllChildren();
    const auto geometry = damageprofile::computeProfileGeometry(entry, row, cornerA, cornerB);
    if (!geometry)
        return;
    auto* vectors = new CDCKit;
    layer->child()->addChild(vectors);
    vectors->setProfile(geometry->start, geometry->step, geometry->direction, geometry->count, geometry->crush,
                        geometry->free);
    const float centre[3] = {damageprofile::headFloat(entry, 80), damageprofile::headFloat(entry, 84),
                             damageprofile::headFloat(entry, 88)};
    if (centre[0] != 0 || centre[1] != 0 || centre[2] != 0) {
        auto* force = new PDOFKit;
        layer->child()->addChild(force);
        float angles[2] = {damageprofile::headFloat(entry, 20), damageprofile::headFloat(entry, 24)};
        if (storedForce) {
            force->setForce(SbVec3f(centre[0], centre[1], centre[2]), angles);
            return;
        }
        impulses.pdofAngles(time, impulseIndex, angles);
        force->setForce(impulses.impulseCenter(time, impulseIndex), angles);
    }
}
