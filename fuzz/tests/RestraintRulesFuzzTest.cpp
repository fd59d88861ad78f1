// The airbag and belt rules on random record images (as a damaged file could give them): every
// stored seat and belt index shows a slot that exists, the backing surface's item lies in its
// list, names stay within their field, and showing then storing a slot leaves its bytes.
#include "editors/chassis/RestraintRules.h"
#include "fuzz/tests/FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

template <typename Record>
void randomise(Record& record, fuzz::Random& random)
{
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    for (size_t i = 0; i < sizeof record; ++i)
        bytes[i] = static_cast<unsigned char>(random.next());
}

// Only finite coordinates of a sensible size survive a subtraction and an addition unchanged.
bool sensible(const float (&point)[3])
{
    for (float c : point)
        if (!std::isfinite(c) || std::fabs(c) >= 1e6f)
            return false;
    return true;
}

TEST(RestraintRulesFuzz, RandomAirbagBeltAndSurfaceImages)
{
    fuzz::Random random(81);
    const BasisOffset offsets[] = {BasisOffset(), BasisOffset(3, 0, 1)};
    for (int round = 0; round < 500; ++round) {
        VeAirbags airbags;
        VeBeltRestraints belts;
        VeContactSurfaces surfaces;
        randomise(airbags, random);
        randomise(belts, random);
        randomise(surfaces, random);

        const SlotChoice seat = shownSlot(airbags.count, kSeatPositions);
        ASSERT_GE(seat.slot, 0);
        ASSERT_LT(seat.slot, kSeatPositions);
        const SlotChoice beltSeat = shownSlot(belts.count, kSeatPositions);
        const SlotChoice belt = shownSlot(belts.belts[beltSeat.slot].numParts, kBeltsPerSeat);
        ASSERT_LT(beltSlot(beltSeat.slot, belt.slot), kSeatPositions * kBeltsPerSeat);

        const std::vector<std::string> names = contactSurfaceNames(surfaces);
        ASSERT_LE(names.size(), size_t(VeContactSurfaces::kCapacity));
        for (const std::string& name : names)
            ASSERT_LE(name.size(), sizeof surfaces.surfaces[0].name);

        SlotSwitch seats(seat.slot);
        seats.switchTo(int(random.below(kSeatPositions)));
        for (int s : airbagSeatsToCheck(airbags, seats))
            EXPECT_NE(airbags.airbags[s].inUse & 0xff, 0);
        SlotSwitch beltSlots(beltSlot(beltSeat.slot, belt.slot));
        beltSlots.switchTo(int(random.below(kSeatPositions * kBeltsPerSeat)));
        for (int slot : beltSlotsToCheck(belts, beltSlots))
            EXPECT_NE(belts.belts[slot / 2].parts[slot % 2].inUse & 0xff, 0);

        for (const BasisOffset& offset : offsets)
            for (int s = 0; s < kSeatPositions; ++s) {
                VeAirbag bag = airbags.airbags[s];
                const AirbagSlot shown = shownAirbag(bag, offset);
                ASSERT_LE(shown.surface.size(), sizeof bag.name);
                const int item = backsideSurfaceItem(names, shown.surface);
                ASSERT_LT(item, int(names.size()));
                AirbagSlot chosen = shown;
                if (item >= 0)
                    chosen.surface = names[size_t(item)];
                storeAirbag(bag, chosen, offset);
                ASSERT_EQ(storedSurfaceName(bag), backsideSurfaceName(chosen.surface));
                ASSERT_LE(storedSurfaceName(bag).size(), kBacksideSurfaceLimit);
                for (VeBeltPart part : belts.belts[s].parts) {
                    if (!sensible(part.anchors[0].point) || !sensible(part.anchors[1].point))
                        continue;
                    const VeBeltPart before = part;
                    storeBelt(part, shownBelt(part, offset), offset);
                    for (int a = 0; a < 2; ++a)
                        for (int axis = 0; axis < 3; ++axis)
                            EXPECT_NEAR(part.anchors[a].point[axis], before.anchors[a].point[axis], 1e-1f);
                }
            }
    }
}

}  // namespace
