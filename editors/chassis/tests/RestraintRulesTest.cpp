// The airbag and belt dialogs' rules without windows: the seat texts, the deployment point and
// the anchors in the user's dimensions basis (an unchanged store keeps the bytes), the belt
// columns (left = anchor 1), the backing contact surface, and the slots an OK checks.
#include "editors/chassis/RestraintRules.h"
#include "foundation/tests/ShippedLanguage.h"

#include <cstring>
#include <gtest/gtest.h>

TEST(RestraintRulesTest, SeatTexts)
{
    testsupport::ShippedLanguage language;
    // Seats 0 to 8 have texts. The values just outside, 9 and -1, must give an empty text, and
    // EXPECT_STREQ does not take a null pointer for one, so beltSeatText has to return a real
    // empty string there.
    const struct {
        int seat;
        const char* airbag;
        const char* belt;
    } cases[] = {{0, "Front, Right", "Front, Right"}, {1, "Front, Center", "Front, Center"},
                 {5, "Rear, Left", "Rear, Left"},     {8, "Back, Left", "Back, Left"},
                 {9, "", ""},                         {-1, "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(airbagSeatText(c.seat), c.airbag) << c.seat;
        EXPECT_STREQ(beltSeatText(c.seat), c.belt) << c.seat;
    }
    EXPECT_STREQ(beltText(0), "Torso Belt");
    EXPECT_STREQ(beltText(1), "Lap Belt");
}

TEST(RestraintRulesTest, TheDeploymentPointIsShownInTheBasisAndStoredBack)
{
    VeAirbag bag;
    const BasisOffset offset(3, 0, 1);
    const AirbagSlot shown = shownAirbag(bag, offset);
    EXPECT_FLOAT_EQ(shown.values[0], 97);
    EXPECT_FLOAT_EQ(shown.values[1], -40);
    EXPECT_FLOAT_EQ(shown.values[2], -51);
    EXPECT_FLOAT_EQ(shown.values[3], 0.05f);  // the initial radius
    EXPECT_FLOAT_EQ(shown.values[21], 0.5f);  // the column angle
    EXPECT_FALSE(shown.installed);
    EXPECT_EQ(shown.surface, "Empty List");
    // The store starts from a copy of the record the values were shown from, so the byte
    // comparison also covers whatever the shown values do not carry.
    VeAirbag stored = bag;
    storeAirbag(stored, shown, offset);
    EXPECT_EQ(std::memcmp(&stored, &bag, sizeof bag), 0);

    // Every value reaches its own field.
    AirbagSlot edited = shown;
    // Each field gets a different number, so two swapped fields cannot pass. Field 11 gets 12,
    // which must end up in maxPenetration, and field 17 gets 18, which must end up in gasFlowRate.
    for (int field = 0; field < kAirbagFields; ++field)
        edited.values[field] = float(field + 1);
    edited.installed = true;
    // With a default offset the coordinates are stored as typed, which lets the loop below compare
    // them the same way as the fields that have no basis.
    storeAirbag(stored, edited, BasisOffset());
    for (int field = 0; field < kAirbagFields; ++field)
        EXPECT_FLOAT_EQ(airbagValue(stored, field), float(field + 1)) << airbagField(field).key;
    EXPECT_EQ(stored.inUse, 1);
    EXPECT_FLOAT_EQ(stored.maxPenetration, 12);
    EXPECT_FLOAT_EQ(stored.gasFlowRate, 18);
}

TEST(RestraintRulesTest, TheBackingSurface)
{
    const std::vector<std::string> two = {"Dashboard", "Door"};
    // The stored name is turned into a list position. A name found twice gives the last match (2
    // for the second "Door"), a name that differs in case or is not listed gives the first item,
    // and an empty list gives -1.
    const struct {
        std::vector<std::string> names;
        const char* stored;
        int item;
    } cases[] = {{two, "Empty List", 0},         {two, "Door", 1},
                 {{"A", "Door", "Door"}, "Door", 2}, {two, "door", 0},
                 {{}, "Empty List", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(backsideSurfaceItem(c.names, c.stored), c.item) << c.stored;

    // "Empty List" on a vehicle with the default surfaces: "Dashboard" shown and stored.
    VeContactSurfaces surfaces;
    const std::vector<std::string> names = contactSurfaceNames(surfaces);
    // This has to be an ASSERT: with an empty list backsideSurfaceItem answers -1, and the cast to
    // size_t below would then index far past the end of the names.
    ASSERT_EQ(names, two);
    VeAirbag bag;
    AirbagSlot slot = shownAirbag(bag, BasisOffset());
    slot.surface = names[size_t(backsideSurfaceItem(names, slot.surface))];
    storeAirbag(bag, slot, BasisOffset());
    EXPECT_STREQ(bag.name, "Dashboard");
    EXPECT_EQ(bag.name[10], 0) << "the rest of the old name is cleared";

    // A 40-character name keeps 31 and its zero.
    slot.surface = std::string(40, 'n');
    storeAirbag(bag, slot, BasisOffset());
    EXPECT_EQ(std::string(bag.name), std::string(31, 'n'));
    EXPECT_EQ(storedSurfaceName(bag).size(), 31u);

    // A damaged count lists no more than the record holds.
    surfaces.count = 1000;
    EXPECT_EQ(contactSurfaceNames(surfaces).size(), size_t(VeContactSurfaces::kCapacity));
    // A negative count lists nothing, which is the case for which backsideSurfaceItem answers -1.
    surfaces.count = -3;
    EXPECT_TRUE(contactSurfaceNames(surfaces).empty());
}

TEST(RestraintRulesTest, BeltColumnsAndTheBasis)
{
    VeBeltPart belt;
    const BasisOffset offset(3, 0, 1);
    BeltValues shown = shownBelt(belt, offset);
    // The record's anchors start out alike, so both columns must show the same numbers; the
    // crossing of columns and anchors only shows once the columns are given different values
    // below.
    for (int column = 0; column < BeltAnchors::kColumns; ++column) {
        EXPECT_FLOAT_EQ(shown.values[column][0], 97);
        EXPECT_FLOAT_EQ(shown.values[column][1], 30);
        EXPECT_FLOAT_EQ(shown.values[column][2], -51);
        EXPECT_FLOAT_EQ(shown.values[column][7], 1580);  // the breaking strength
        EXPECT_FLOAT_EQ(shown.values[column][6], 0.55f);  // the damping
    }
    VeBeltPart stored = belt;
    storeBelt(stored, shown, offset);
    EXPECT_EQ(std::memcmp(&stored, &belt, sizeof belt), 0);

    // Left breaking strength 2000, right 1500: anchor 1 and anchor 0.
    shown.values[0][7] = 2000;
    shown.values[1][7] = 1500;
    shown.installed = true;
    storeBelt(stored, shown, offset);
    // Column c is stored in anchor 1 - c, and row 7 goes to material value 6, so the 2000 of
    // column 0 lands in anchors[1] and the 1500 of column 1 in anchors[0].
    EXPECT_FLOAT_EQ(stored.anchors[1].material.value[6], 2000);
    EXPECT_FLOAT_EQ(stored.anchors[0].material.value[6], 1500);
    EXPECT_EQ(stored.inUse, 1);
    EXPECT_STREQ(stored.anchors[0].material.name, "Default Vehicle Material");

    // Rows 0 to 2 are coordinates: the key depends on the side, the component is the row itself,
    // and there is no material value (-1). From row 3 on both columns share a key, the component
    // is the column, and the material index does not simply follow the row: 3 gives 1, 6 gives 4,
    // 7 gives 6 and 8 gives 8.
    const struct {
        int row, column;
        const char* key;
        int component, material;
    } rows[] = {{0, 0, "VehBeltAnchorCoordsLeft", 0, -1},  {2, 1, "VehBeltAnchorCoordsRight", 2, -1},
                {3, 0, "VehBeltStiff1", 0, 1},             {6, 1, "VehBeltDamp", 1, 4},
                {7, 0, "VehBeltForceMax", 0, 6},           {8, 1, "VehBeltUnload", 1, 8}};
    for (const auto& r : rows) {
        EXPECT_STREQ(BeltAnchors::rowKey(r.row, r.column), r.key);
        EXPECT_EQ(BeltAnchors::rowComponent(r.row, r.column), r.component) << r.key;
        EXPECT_EQ(BeltAnchors::materialValue(r.row), r.material) << r.key;
    }
}

TEST(RestraintRulesTest, SwitchingSlotsBackAndForthMovesNoStoredCoordinate)
{
    VeAirbags airbags;
    VeBeltRestraints belts;
    // Neither 61.37 nor -12.71 is exact in binary, so taking an offset off and adding it back may
    // round to a neighbouring float. Such values reveal a store that writes back coordinates
    // nobody edited.
    airbags.airbags[4].coords[0] = 61.37f;
    belts.belts[7].parts[0].anchors[1].point[2] = -12.71f;
    const VeAirbags airbagsBefore = airbags;
    const VeBeltRestraints beltsBefore = belts;
    // Three rounds over every seat would let a small rounding error build up, and the uneven
    // offset -5.25, 0.5, 2.75 gives each axis its own shift.
    for (const BasisOffset& offset : {BasisOffset(), BasisOffset(3, 0, 1), BasisOffset(-5.25f, 0.5f, 2.75f)})
        for (int round = 0; round < 3; ++round)
            for (int seat = 0; seat < kSeatPositions; ++seat) {
                storeAirbag(airbags.airbags[seat], shownAirbag(airbags.airbags[seat], offset), offset);
                for (VeBeltPart& belt : belts.belts[seat].parts)
                    storeBelt(belt, shownBelt(belt, offset), offset);
            }
    EXPECT_EQ(std::memcmp(&airbags, &airbagsBefore, sizeof airbags), 0);
    EXPECT_EQ(std::memcmp(&belts, &beltsBefore, sizeof belts), 0);
}

TEST(RestraintRulesTest, OkChecksEverySlotShownThatIsInstalledNow)
{
    VeAirbags airbags;
    // The slots shown are 1 (the starting one), 5 and 0. Only 5 is both shown and in use, so it
    // alone is checked; the flag is read from the record when OK asks, not when the slot was
    // shown.
    SlotSwitch seats(1);
    seats.switchTo(5);
    seats.switchTo(0);
    airbags.airbags[5].inUse = 1;  // switched on while shown
    airbags.airbags[7].inUse = 1;  // never shown
    EXPECT_EQ(airbagSeatsToCheck(airbags, seats), std::vector<int> {5});

    VeBeltRestraints belts;
    // A belt slot joins a seat and one of its belts. Slot (4, 1) is shown last but is not in use,
    // so it is left out, while (2, 1) counts although it was only the starting slot.
    SlotSwitch slots(beltSlot(2, 1));
    slots.switchTo(beltSlot(4, 0));
    slots.switchTo(beltSlot(4, 1));
    belts.belts[4].parts[0].inUse = 1;
    belts.belts[2].parts[1].inUse = 1;
    belts.belts[8].parts[0].inUse = 1;  // never shown
    EXPECT_EQ(beltSlotsToCheck(belts, slots), (std::vector<int> {beltSlot(2, 1), beltSlot(4, 0)}));
}
