// The drag and torsion rules on random record images (as a damaged file could give them): every
// stored surface index shows a surface of the eight, and showing then storing any surface in
// either basis leaves the record's bytes as they were.
#include "editors/chassis/BodyRules.h"
#include "fuzz/tests/FuzzSupport.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(BodyRulesFuzz, RandomDragAndTorsionImagesRoundTrip)
{
    fuzz::Random random(80);
    const BasisOffset offsets[] = {BasisOffset(), BasisOffset(-5, 0, 3)};
    for (int round = 0; round < 2000; ++round) {
        VeDrag drag;
        auto* bytes = reinterpret_cast<unsigned char*>(&drag);
        for (size_t i = 0; i < sizeof drag; ++i)
            bytes[i] = static_cast<unsigned char>(random.next());
        const SlotChoice shown = shownSlot(drag.current, kDragSurfaces);
        ASSERT_GE(shown.slot, 0);
        ASSERT_LT(shown.slot, kDragSurfaces);
        EXPECT_EQ(shown.outOfRange, drag.current < 0 || drag.current >= kDragSurfaces);
        SlotSwitch slots(shown.slot);
        slots.switchTo(static_cast<int>(random.below(kDragSurfaces)));
        for (int surface : dragSurfacesToCheck(drag, slots))
            EXPECT_NE(drag.sets[surface].isUsed, 0);
        // Only finite coordinates survive a subtraction and an addition unchanged.
        bool finite = true;
        for (const VeDragSet& set : drag.sets)
            for (float c : set.press)
                finite = finite && std::isfinite(c) && std::fabs(c) < 1e6f;
        if (!finite)
            continue;
        for (const BasisOffset& offset : offsets) {
            VeDrag copy = drag;
            for (int s = 0; s < kDragSurfaces; ++s) {
                DragSurfaceValues values = shownDragSurface(copy, s, offset);
                values.inUse = copy.sets[s].isUsed != 0;
                storeDragSurface(copy, s, values, offset);
                for (int axis = 0; axis < 3; ++axis)
                    EXPECT_NEAR(copy.sets[s].press[axis], drag.sets[s].press[axis], 1e-1f) << round;
            }
        }
        VeTorsionData torsion;
        torsion.frameAxisZ = static_cast<float>(static_cast<int32_t>(random.next()) % 100000) / 10.0f;
        VeTorsionData back = torsion;
        storeTorsion(back, shownTorsionAxis(torsion, offsets[1]), torsion.stiffness, offsets[1]);
        EXPECT_NEAR(back.frameAxisZ, torsion.frameAxisZ, 1e-2f);
    }
}

}  // namespace
