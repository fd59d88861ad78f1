// The contact interactions of an event: one per pair of its objects, and for a human and a
// vehicle every pair of touching parts with their combined material.
#include "calc/CalcNode.h"

#include "foundation/MessageBox.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/VehicleNode.h"

#include <cstring>

// Builds the material of one contact from the two touching parts. Strength limits take the weaker
// value, stiffnesses act as springs in series, deflections add up, and the remaining coefficients
// are averaged. The name is joined only when both names are non-empty and the first is shorter
// than 30 characters; otherwise the one from initCombined() stays.
MaterialProperties combineMaterials(const MaterialProperties& a, const MaterialProperties& b)
{
    MaterialProperties result;
    result.initCombined();
    const size_t lengthA = strnlen(a.name, sizeof a.name);
    const size_t lengthB = strnlen(b.name, sizeof b.name);
    if (lengthA > 0 && lengthB > 0 && lengthA < 30) {
        std::string name(a.name, lengthA);
        name += '+';
        // One character goes to the plus sign, and the joined name is held to 29: a first name of
        // 10 leaves room for 18 characters of the second. At 28 or 29 nothing of the second is
        // added.
        const int keep = 28 - int(lengthA);
        if (keep > 0)
            name.append(b.name, std::min(lengthB, size_t(keep)));
        result.setName(name);
    }
    auto smaller = [](float x, float y) { return x < y ? x : y; };
    auto mean = [](float x, float y) { return (x + y) * 0.5f; };
    // Springs in series; two springs that cancel out give no spring rather than a division by 0.
    auto series = [](float x, float y) { return x + y == 0.0f ? 0.0f : x * y / (x + y); };
    const float* x = a.value;
    const float* y = b.value;
    float* v = result.value;
    v[0] = smaller(x[0], y[0]);   // Force Const
    // The softer spring dominates: 300 and 600 give 180000 / 900 = 200.
    v[1] = series(x[1], y[1]);    // Force Linear
    v[2] = mean(x[2], y[2]);      // Force Quad
    v[3] = mean(x[3], y[3]);      // Force Cubic
    v[4] = mean(x[4], y[4]);      // Rate Damping
    v[5] = mean(x[5], y[5]);      // Friction
    v[6] = smaller(x[6], y[6]);   // Force Max
    // Under one shared force both parts deflect, so their limits add.
    v[7] = x[7] + y[7];           // Defl Max
    v[8] = series(x[8], y[8]);    // Force Unload
    v[9] = smaller(x[9], y[9]);   // Max Dx
    v[10] = 0.5f;                 // Other2
    v[11] = mean(x[11], y[11]);   // Edge Const
    return result;
}

// Fills the list as the upper triangle of the object pairs, diagonal included, row by row. Three
// objects take six entries: 0-0, 0-1, 0-2, 1-1, 1-2, 2-2. Code that looks up a pair by index
// depends on this order. Both loops also stop at the end of the allocated list.
void CalcNode::initInteractions()
{
    const int32_t n = header.usableEntries();
    if (interactions.count() == 0)
        return;
    HumanManager* humans = caseHumans();
    auto isHuman = [&](int32_t id) { return humans && humans->ownsId(id) && humans->findHuman(id); };
    auto isVehicle = [&](int32_t id) { return getVehicleNodeCopy(id) != nullptr; };
    int32_t i = 0;
    for (int32_t j = 0; j < n && i < interactions.count(); ++j) {
        const int32_t a = header.objectEntries[j].headId;
        ContactInteraction& self = interactions.at(i++);
        self.inUse = 0;
        self.id1 = self.id2 = a;
        for (int32_t k = j + 1; k < n && i < interactions.count(); ++k, ++i) {
            const int32_t b = header.objectEntries[k].headId;
            // Whichever object comes first in the header, the human is passed first, so id1 is the
            // human in such a pair. An id that resolves to neither kind falls through to the
            // plain, unused entry.
            if (isHuman(a) && isVehicle(b)) {
                figureIactionsHumanVVehicle(a, b, i);
            } else if (isVehicle(a) && isHuman(b)) {
                figureIactionsHumanVVehicle(b, a, i);
            } else {
                ContactInteraction& it = interactions.at(i);
                it.inUse = 0;
                it.id1 = a;
                it.id2 = b;
            }
        }
    }
}

void CalcNode::rebuildInteractions()
{
    // Read before clear() so that the list is allocated again with the same number of entries.
    const int32_t n = interactions.count();
    interactions.clear();
    interactions.allocate(n);
    initInteractions();
}

void CalcNode::figureIactionsHumanVVehicle(int32_t humanId, int32_t vehicleId, int32_t index)
{
    if (index < 0 || index >= interactions.count()) {
        showMessage("Bad interactions index!", MsgButtons::OkCancel, MsgIcon::Error);
        return;
    }
    ContactInteraction& it = interactions.at(index);
    it.inUse = 1;
    it.id1 = humanId;
    it.id2 = vehicleId;
    // Entries are refilled from the front, so without this a shorter new set would leave old
    // contacts behind it.
    for (ContactEntry& e : it.contacts)
        e.inUse = 0;
    HumanManager* humans = caseHumans();
    auto* human = humans ? static_cast<HumanNode*>(humans->getNode(humanId, "CalcNode::figureIactionsHumanVVehicle"))
                         : nullptr;
    VehicleNode* vehicle = getVehicleNodeCopy(vehicleId);
    if (!human || !vehicle || !human->segments)
        return;
    const VeContactSurfaces& surfaces = vehicle->contactSurfaces;
    if (surfaces.count <= 0) {
        it.inUse = 0;
        return;
    }
    const bool pedestrian = human->isPedestrian();
    const int32_t surfaceCount = std::min(surfaces.count, VeContactSurfaces::kCapacity);
    int32_t next = 0;
    for (int s = 0; s < kHumanSegmentCount; ++s) {
        const HuEllipsoidSet& set = human->segments[size_t(s)].ellipsoids;
        for (int e = 0; e < std::clamp(set.count, 0, kHumanMaxContactEllipsoids); ++e) {
            for (int32_t f = 0; f < surfaceCount; ++f) {
                const VeContactSurface& surface = surfaces.surfaces[f];
                // Pedestrians meet the surfaces with id 1 wherever they stand; occupants take the
                // leading run with id 0 and stop at the first other id. With ids 0, 0, 1, 1, 0 an
                // occupant gets surfaces 0 and 1, a pedestrian 2 and 3.
                if (pedestrian ? surface.id != 1 : surface.id != 0) {
                    if (pedestrian)
                        continue;
                    break;
                }
                // A full table ends the whole search, so the later segments are the ones left
                // without contacts.
                if (next >= ContactInteraction::kNumEntries)
                    return;
                ContactEntry& c = it.contacts[next++];
                c.inUse = 1;
                c.seg1 = s;
                c.ell1 = e;
                c.seg2 = f;
                c.ell2 = 0;
                c.material = combineMaterials(set.ellipsoid[e].material, surface.material);
            }
        }
    }
}
