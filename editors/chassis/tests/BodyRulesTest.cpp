// The drag and torsion dialogs' rules without windows: the slot a stored index shows, the
// centre of pressure and the torsion axis in the user's dimensions basis (an unchanged OK stores
// the same bytes), and the surfaces an OK checks.
#include "editors/chassis/BodyRules.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(BodyRulesTest, AStoredIndexPastTheSlotsShowsTheFirst)
{
    const struct {
        int32_t stored;
        int slot;
        bool outOfRange;
    } cases[] = {{0, 0, false}, {7, 7, false}, {8, 0, true}, {-1, 0, true}, {1000000, 0, true}};
    for (const auto& c : cases) {
        const SlotChoice choice = shownSlot(c.stored, kDragSurfaces);
        EXPECT_EQ(choice.slot, c.slot) << c.stored;
        EXPECT_EQ(choice.outOfRange, c.outOfRange) << c.stored;
    }
    EXPECT_STREQ(dragSurfaceName(6), "FrontDevice");
    EXPECT_STREQ(dragSurfaceName(8), "");
}

TEST(BodyRulesTest, TheCentreOfPressureIsShownInTheBasisAndStoredBack)
{
    VeDrag drag;
    drag.sets[2].press[0] = 100;
    drag.sets[2].press[1] = 30;
    drag.sets[2].press[2] = -50;
    drag.sets[2].rollResist = 0.25f;
    const BasisOffset offset(-5, 0, 3);
    DragSurfaceValues shown = shownDragSurface(drag, 2, offset);
    EXPECT_FLOAT_EQ(shown.press[0], 105);
    EXPECT_FLOAT_EQ(shown.press[1], 30);
    EXPECT_FLOAT_EQ(shown.press[2], -53);
    EXPECT_FALSE(shown.inUse);
    VeDrag stored = drag;
    storeDragSurface(stored, 2, shown, offset);
    EXPECT_EQ(std::memcmp(&stored, &drag, sizeof drag), 0);
    // Back and forth through every surface: no stored coordinate moves.
    for (int round = 0; round < 3; ++round)
        for (int s = 0; s < kDragSurfaces; ++s)
            storeDragSurface(stored, s, shownDragSurface(stored, s, offset), offset);
    EXPECT_EQ(std::memcmp(&stored, &drag, sizeof drag), 0);
}

TEST(BodyRulesTest, OkChecksEverySurfaceShownThatIsInUseNow)
{
    VeDrag drag;  // the front in use
    SlotSwitch slots(0);
    slots.switchTo(6);
    slots.switchTo(3);
    drag.sets[6].isUsed = 1;  // switched on while shown
    drag.sets[0].isUsed = 0;  // switched off
    drag.sets[5].isUsed = 1;  // in use, never shown
    EXPECT_EQ(dragSurfacesToCheck(drag, slots), std::vector<int> {6});
    EXPECT_EQ(slots.shown(), 3);
    EXPECT_EQ(slots.visited(), (std::vector<int> {0, 3, 6}));
}

TEST(BodyRulesTest, TheTorsionAxisIsShownInTheBasis)
{
    VeTorsionData torsion;
    torsion.frameAxisZ = 10;
    const BasisOffset offset(0, 0, 3);
    EXPECT_FLOAT_EQ(shownTorsionAxis(torsion, offset), 7);
    VeTorsionData stored = torsion;
    storeTorsion(stored, shownTorsionAxis(torsion, offset), torsion.stiffness, offset);
    EXPECT_EQ(std::memcmp(&stored, &torsion, sizeof torsion), 0);
    EXPECT_FLOAT_EQ(shownTorsionAxis(torsion, BasisOffset()), 10);
}
