/*
 * Exercises the rules for editing a vehicle's list of contact surfaces: adding, deleting, moving
 * between surfaces and accepting the result. The rule object starts from a record and an offset
 * between the two centres of gravity, and its edited state is read back through record().
 * Operations that can be refused return a message key, or an empty string on success. The fields
 * of the current surface are handed over when another is selected or the list is accepted, so both
 * steps can be refused for bad corners. Corner values without a typed flag must keep their stored
 * bits.
 */
#include "editors/vehicle/ContactSurfaceRules.h"
#include "foundation/tests/ShippedLanguage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Left at its default, it holds three null entries and looks nothing up, so tests that do not
// check units need no language. With true, the resources must already be loaded.
struct CornerEntries {
    const ResourceNode* entries[3] = {};
    explicit CornerEntries(bool withEntries = false)
    {
        if (!withEntries)
            return;
        for (int c = 0; c < 3; ++c)
            entries[c] = theResources()->findNode("VehContactCoords" + std::to_string(c + 1));
    }
};

// All 27 corner values differ, so a mixed-up surface, corner or axis shows: surface 1, corner 2,
// axis 0 is 10 + 6 + 0 + 0.125 = 16.125. The ids run 0, 1, 0, and the materials differ in name and
// value.
VeContactSurfaces threeRuleSurfaces()
{
    VeContactSurfaces record;
    record.count = 3;
    const char* names[3] = {"Dashboard", "Door", "Roof"};
    for (int i = 0; i < 3; ++i) {
        std::strcpy(record.surfaces[i].name, names[i]);
        record.surfaces[i].id = i % 2;
        for (int c = 0; c < 3; ++c)
            for (int a = 0; a < 3; ++a)
                record.surfaces[i].corners[c][a] = 10.0f * i + 3.0f * c + a + 0.125f;
        record.surfaces[i].material.value[1] = 100.0f * (i + 1);
        record.surfaces[i].material.setName(std::string("Material ") + names[i]);
    }
    return record;
}

// Stands for a user who looks at the current surface and changes nothing. It must be called again
// after each move, since it reads whichever surface is current at that moment.
ContactSurfaceRules::Fields fieldsLeftAlone(const ContactSurfaceRules& rules)
{
    return rules.fieldsOf(rules.current());
}

}  // namespace

TEST(ContactSurfaceRules, WithoutSurfacesOnlyAddAndCancel)
{
    VeContactSurfaces none;
    none.count = 0;
    CornerEntries corners;
    ContactSurfaceRules rules(none, BasisOffset(), corners.entries);
    EXPECT_FALSE(rules.editingEnabled());
    EXPECT_FALSE(rules.okEnabled());
    // Deleting from an empty list is refused with a key and does not fail.
    EXPECT_EQ(rules.deleteCurrent(), "ErNoSa2D");
    EXPECT_EQ(rules.add("Seat"), "");
    EXPECT_TRUE(rules.editingEnabled());
    EXPECT_TRUE(rules.okEnabled());
    // Deleting the last surface keeps OK, so that the empty list can be kept.
    EXPECT_EQ(rules.deleteCurrent(), "");
    EXPECT_FALSE(rules.editingEnabled());
    EXPECT_TRUE(rules.okEnabled());
    // Default fields have three equal corners, which would be refused for a surface; with no
    // surface left there is nothing to check.
    EXPECT_EQ(rules.accept(ContactSurfaceRules::Fields()), "");
    EXPECT_EQ(rules.record().count, 0);
}

TEST(ContactSurfaceRules, AddRefusals)
{
    CornerEntries corners;
    ContactSurfaceRules rules(threeRuleSurfaces(), BasisOffset(), corners.entries);
    // The key is the expected answer, empty where the name is accepted. Names are trimmed before
    // they are compared, so " Door " clashes with "Door", but case counts and "door" is a new
    // name.
    struct Case {
        const char* name;
        const char* key;
    } cases[] = {
        {" Door ", "ErExistingSurface"}, {"Door", "ErExistingSurface"}, {"   ", "ErEmptyNames"}, {"", "ErEmptyNames"},
        {"0123456789012345678901234567890x", "ErNameTooLong"},  // 32 bytes
        {"door", ""}, {" Seat\t", ""}, {"0123456789012345678901234567890", ""},  // 31 bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules.add(c.name), c.key) << '"' << c.name << '"';
    // Three of the names are accepted on top of the first three. Refused names take no slot, and
    // the last one added becomes current.
    EXPECT_EQ(rules.count(), 6);
    EXPECT_EQ(rules.name(4), "Seat");
    EXPECT_EQ(rules.current(), 5);
    // The count makes each name unique, from "Extra 6" to "Extra 24". Adding does not check
    // corners, so surfaces can be added in a row without placing them.
    while (rules.count() < ContactSurfaceRules::kMostSurfaces)
        ASSERT_EQ(rules.add("Extra " + std::to_string(rules.count())), "");
    EXPECT_EQ(rules.add("One too many"), "ErMT25S");
    EXPECT_EQ(rules.count(), 25);
}

TEST(ContactSurfaceRules, ANewSurfaceStartsAtZeroInteriorWithTheDefaultMaterial)
{
    CornerEntries corners;
    VeContactSurfaces record = threeRuleSurfaces();
    record.surfaces[3].material.value[10] = 7;  // the slot's last two values stay
    // Set to something other than Vertex, so that the check below proves that adding resets it.
    record.bindMode = ContactSurfaceRules::Group;
    ContactSurfaceRules rules(record, BasisOffset(2.5f, -1, 4), corners.entries);
    ASSERT_EQ(rules.add("Seat"), "");
    // Slot 3 is the first one after the three in use. Its corners show as exactly 0 although the
    // offset is not zero.
    const ContactSurfaceRules::Fields shown = rules.fieldsOf(3);
    for (int c = 0; c < 3; ++c)
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(shown.corner[c][a], 0) << c << a;
    EXPECT_EQ(shown.location, ContactSurfaceRules::Interior);
    EXPECT_EQ(shown.bindMode, ContactSurfaceRules::Vertex);
    EXPECT_EQ(shown.materialName, "Default Vehicle Material");
    const MaterialProperties& m = rules.record().surfaces[3].material;
    EXPECT_FLOAT_EQ(m.value[1], 982.8f);
    EXPECT_FLOAT_EQ(m.value[6], 1580);
    EXPECT_FLOAT_EQ(m.value[10], 7);
    // All nine corners 0: the next step is refused until one corner moves.
    EXPECT_EQ(rules.select(0, shown), "ErBadCoorforSurface");
    EXPECT_EQ(rules.accept(shown), "ErBadCoorforSurface");
}

TEST(ContactSurfaceRules, OnlyThreeEqualCornersAreRefused)
{
    ContactSurfaceRules::Fields f;
    EXPECT_FALSE(ContactSurfaceRules::cornersDistinct(f));
    // Corners 0 and 1 are still both at the origin; one differing corner is enough.
    f.corner[2][2] = 1;  // a line of two points passes
    EXPECT_TRUE(ContactSurfaceRules::cornersDistinct(f));
    // Equal corners away from the origin are refused too, so the test compares corners with each
    // other and not with zero.
    ContactSurfaceRules::Fields same;
    for (auto& corner : same.corner) {
        corner[0] = 5;
        corner[1] = -2;
        corner[2] = 9;
    }
    EXPECT_FALSE(ContactSurfaceRules::cornersDistinct(same));
}

TEST(ContactSurfaceRules, DeletingMovesLaterSurfacesDownWithAllTheirFields)
{
    CornerEntries corners;
    const VeContactSurfaces record = threeRuleSurfaces();
    {
        ContactSurfaceRules rules(record, BasisOffset(), corners.entries);
        ASSERT_EQ(rules.current(), 0);
        EXPECT_FALSE(rules.deletedAny());
        ASSERT_EQ(rules.deleteCurrent(), "");
        EXPECT_TRUE(rules.deletedAny());
        EXPECT_EQ(rules.count(), 2);
        // The current index stays 0 and now means Door, which moved down from slot 1.
        EXPECT_EQ(rules.current(), 0);
        EXPECT_EQ(rules.name(0), "Door");
        const VeContactSurface& moved = rules.record().surfaces[0];
        EXPECT_EQ(moved.id, record.surfaces[1].id);
        EXPECT_EQ(std::memcmp(moved.corners, record.surfaces[1].corners, sizeof moved.corners), 0);
        EXPECT_STREQ(moved.material.name, record.surfaces[1].material.name);
        EXPECT_EQ(std::memcmp(moved.material.value, record.surfaces[1].material.value, sizeof moved.material.value), 0);
        EXPECT_EQ(rules.fieldsOf(0).materialName, "Material Door");
    }
    {
        VeContactSurfaces third = record;
        // Here the last surface is current. No later one moves into its slot, so the selection
        // steps back from 2 to 1.
        third.selected = 2;
        ContactSurfaceRules rules(third, BasisOffset(), corners.entries);
        ASSERT_EQ(rules.deleteCurrent(), "");
        EXPECT_EQ(rules.current(), 1);
        EXPECT_EQ(rules.name(1), "Door");
    }
}

TEST(ContactSurfaceRules, TheTotalMassBasisChangesNothingLeftAlone)
{
    const testsupport::ShippedLanguage language;
    CornerEntries corners(true);
    // A missing entry would leave the unit conversion below untested, so the test stops here.
    ASSERT_TRUE(corners.entries[0] && corners.entries[1] && corners.entries[2]);
    const VeContactSurfaces record = threeRuleSurfaces();
    ContactSurfaceRules rules(record, BasisOffset(3.3f, -0.7f, 11.1f), corners.entries);
    // Shown in feet (the U.S. display units) about the total-mass centre of gravity.
    EXPECT_NEAR(rules.fieldsOf(0).corner[0][0], (record.surfaces[0].corners[0][0] - 3.3f) / 12, 1e-5);
    // The path 1, 2, 0 and then accept hands back the fields of every surface at least once, so
    // each has the chance to be rewritten through feet and the offset.
    ASSERT_EQ(rules.select(1, fieldsLeftAlone(rules)), "");
    ASSERT_EQ(rules.select(2, fieldsLeftAlone(rules)), "");
    ASSERT_EQ(rules.select(0, fieldsLeftAlone(rules)), "");
    ASSERT_EQ(rules.accept(fieldsLeftAlone(rules)), "");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(rules.record().surfaces[i].corners, record.surfaces[i].corners,
                              sizeof record.surfaces[i].corners),
                  0)
            << i;
    // A typed value is stored about the sprung-mass centre of gravity.
    ContactSurfaceRules::Fields typed = fieldsLeftAlone(rules);
    typed.corner[1][2] = 20;
    typed.typed[1][2] = true;
    typed.location = ContactSurfaceRules::Exterior;
    typed.bindMode = ContactSurfaceRules::Face;
    ASSERT_EQ(rules.accept(typed), "");
    // 20 ft is 240 in, and adding back the z offset of 11.1 gives 251.1.
    EXPECT_NEAR(rules.record().surfaces[0].corners[1][2], 20 * 12 + 11.1f, 1e-4);
    EXPECT_EQ(rules.record().surfaces[0].id, 1);
    EXPECT_EQ(rules.record().bindMode, ContactSurfaceRules::Face);
    EXPECT_EQ(rules.record().selected, 0);
}

TEST(ContactSurfaceRules, ADamagedCountOrSelectionIsHeldToTheSlots)
{
    CornerEntries corners;
    VeContactSurfaces record = threeRuleSurfaces();
    record.count = 1000;
    record.selected = 99;
    ContactSurfaceRules big(record, BasisOffset(), corners.entries);
    // A count of 1000 is cut to the 25 slots. The selection of 99 goes to the first surface, not
    // to the last valid one.
    EXPECT_EQ(big.count(), 25);
    EXPECT_EQ(big.current(), 0);
    record.count = -4;
    ContactSurfaceRules negative(record, BasisOffset(), corners.entries);
    // A negative count is treated as an empty list, which also leaves OK disabled.
    EXPECT_EQ(negative.count(), 0);
    EXPECT_FALSE(negative.okEnabled());
}
