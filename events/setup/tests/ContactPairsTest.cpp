// The contact pair rules on a small interaction table: item codes, records in both orientations,
// self-contact, switching pairs off and on, full tables, and resetting a source's pairs.
#include "events/setup/ContactPairs.h"

#include <gtest/gtest.h>

namespace {

using namespace contacts;

constexpr int32_t kHuman = 0x10001, kCar = 0x20001, kTruck = 0x20002;

TEST(ContactPairs, ItemCodesComeFromRowsAndStayWithinTheRecordLimits)
{
    std::array<int, kHumanSegments> counts {};
    counts[0] = 2;
    counts[1] = 7;   // a damaged count: three at most
    counts[2] = -4;  // none
    counts[14] = 1;
    EXPECT_EQ(humanItemCodes(counts), (std::vector<int> {0, 1, 10, 11, 12, 140}));
    EXPECT_EQ(vehicleItemCodes(3), (std::vector<int> {0, 10, 20}));
    EXPECT_EQ(vehicleItemCodes(60).size(), size_t(kMaxContactSurfaces));
    EXPECT_TRUE(vehicleItemCodes(-1).empty());
    EXPECT_EQ(itemSegment(142), 14);
    EXPECT_EQ(itemEllipsoid(142), 2);
}

TEST(ContactPairs, KeysFollowTheRecordsOrientation)
{
    struct Row {
        const char* what;
        int32_t id1, id2;  // record already used, or 0 for none
        int32_t object, target;
        int seg1, ell1, seg2, ell2;  // key expected for source 41, target 20
    } const rows[] = {
        {"new record", 0, 0, kHuman, kCar, 4, 1, 2, 0},
        {"forward record", kHuman, kCar, kHuman, kCar, 4, 1, 2, 0},
        {"reverse record", kCar, kHuman, kHuman, kCar, 2, 0, 4, 1},
    };
    for (const Row& r : rows) {
        CaContactData table;
        ASSERT_TRUE(table.allocate(3));
        if (r.id1) {
            table.at(1).inUse = 1;
            table.at(1).id1 = r.id1;
            table.at(1).id2 = r.id2;
        }
        ContactPairs pairs(table, r.object, r.target);
        EXPECT_EQ(pairs.findOrAdd(41, 20, false), PairResult::Absent) << r.what;
        EXPECT_EQ(pairs.pairMaterial(41, 20), nullptr) << r.what;
        EXPECT_EQ(pairs.findOrAdd(41, 20, true), PairResult::Active) << r.what;
        bool reverse = false;
        const int32_t at = pairs.findRecord(reverse);
        ASSERT_GE(at, 0) << r.what;
        EXPECT_EQ(at, r.id1 ? 1 : 0) << r.what;
        const ContactEntry& e = table.at(at).contacts[0];
        EXPECT_EQ(e.inUse, 1) << r.what;
        EXPECT_EQ((std::array<int, 4> {e.seg1, e.ell1, e.seg2, e.ell2}),
                  (std::array<int, 4> {r.seg1, r.ell1, r.seg2, r.ell2}))
            << r.what;
        EXPECT_EQ(pairs.findOrAdd(41, 20, false), PairResult::Active) << r.what;
        // The swapped key is another pair unless the object is its own target.
        EXPECT_EQ(pairs.findOrAdd(20, 41, false), PairResult::Absent) << r.what;
        // The same pair seen from the target object.
        ContactPairs back(table, r.target, r.object);
        EXPECT_NE(back.pairMaterial(20, 41), nullptr) << r.what;
    }
}

TEST(ContactPairs, SelfContactMatchesEitherHalfOfTheKey)
{
    CaContactData table;
    ASSERT_TRUE(table.allocate(2));
    ContactPairs pairs(table, kHuman, kHuman);
    ASSERT_TRUE(pairs.selfContact());
    EXPECT_EQ(pairs.findOrAdd(10, 31, true), PairResult::Active);
    EXPECT_EQ(pairs.findOrAdd(31, 10, false), PairResult::Active);
    // Adding it the other way about finds the same entry.
    EXPECT_EQ(pairs.findOrAdd(31, 10, true), PairResult::Active);
    EXPECT_EQ(table.at(0).contacts[1].inUse, 0);
    pairs.remove(31, 10);
    EXPECT_EQ(pairs.findOrAdd(10, 31, false), PairResult::Absent);
    // A selected source is never its own partner; other rows pair.
    EXPECT_EQ(pairs.selectTarget({10, 20}, 20), PairResult::Absent);
    EXPECT_EQ(pairs.findOrAdd(20, 20, false), PairResult::Absent);
    EXPECT_EQ(pairs.selectTarget({10, 20}, 0), PairResult::Active);
    EXPECT_EQ(pairs.pairedTargets(10, {0, 10, 20}), (std::vector<int> {0}));
    EXPECT_EQ(pairs.pairedTargets(20, {0, 10, 20}), (std::vector<int> {0}));
}

TEST(ContactPairs, APairSwitchedOffAndOnKeepsItsMaterialAndNewPairsTakeTheFreeEntrysMaterial)
{
    CaContactData table;
    ASSERT_TRUE(table.allocate(1));
    ContactPairs pairs(table, kHuman, kCar);
    ASSERT_EQ(pairs.findOrAdd(0, 10, true), PairResult::Active);
    MaterialProperties soft;
    soft.initCombined();
    soft.setName("Soft dash");
    soft.value[1] = 12.5f;
    *pairs.pairMaterial(0, 10) = soft;
    pairs.remove(0, 10);
    EXPECT_EQ(pairs.pairMaterial(0, 10), nullptr);
    EXPECT_EQ(table.at(0).contacts[0].seg2, 1) << "the key stays";
    // Switched on again: entry 0 with its material.
    ASSERT_EQ(pairs.findOrAdd(0, 10, true), PairResult::Active);
    EXPECT_STREQ(pairs.pairMaterial(0, 10)->name, "Soft dash");
    EXPECT_EQ(pairs.pairMaterial(0, 10)->value[1], 12.5f);
    EXPECT_EQ(pairs.pairMaterial(0, 10), &table.at(0).contacts[0].material);
    // Another pair takes the next free entry with what it holds.
    table.at(0).contacts[1].material.value[1] = 77.0f;
    ASSERT_EQ(pairs.findOrAdd(1, 20, true), PairResult::Active);
    EXPECT_EQ(pairs.pairMaterial(1, 20), &table.at(0).contacts[1].material);
    EXPECT_EQ(pairs.pairMaterial(1, 20)->value[1], 77.0f);
    EXPECT_EQ(table.at(0).contacts[2].inUse, 0);
}

TEST(ContactPairs, FullTablesSayWhyNothingWasAdded)
{
    CaContactData empty;
    EXPECT_EQ(ContactPairs(empty, kHuman, kCar).findOrAdd(0, 0, true), PairResult::NoFreeRecord);

    CaContactData table;
    ASSERT_TRUE(table.allocate(1));
    ContactPairs withCar(table, kHuman, kCar);
    for (int i = 0; i < ContactInteraction::kNumEntries; ++i)
        ASSERT_EQ(withCar.findOrAdd(i / 3 * 10 + i % 3, 10 * (i % 25), true), PairResult::Active) << i;
    EXPECT_EQ(withCar.findOrAdd(142, 240, true), PairResult::NoFreeEntry);
    EXPECT_EQ(withCar.selectTarget({0, 142}, 240), PairResult::NoFreeEntry);
    // The only record is taken by the car: the truck finds none.
    EXPECT_EQ(ContactPairs(table, kHuman, kTruck).findOrAdd(0, 0, true), PairResult::NoFreeRecord);
    // An existing pair is still found in a full record.
    EXPECT_EQ(withCar.findOrAdd(0, 0, true), PairResult::Active);
}

TEST(ContactPairs, AThirdSourceClickedTakesExactlyTheSelectedTargets)
{
    CaContactData table;
    ASSERT_TRUE(table.allocate(2));
    ContactPairs pairs(table, kHuman, kCar);
    const std::vector<int> targets {0, 10, 20, 30};
    // Two sources paired with targets 0 and 10; the third source had 20 and 30.
    for (int source : {0, 1})
        for (int t : {0, 10})
            ASSERT_EQ(pairs.findOrAdd(source, t, true), PairResult::Active);
    ASSERT_EQ(pairs.findOrAdd(10, 20, true), PairResult::Active);
    ASSERT_EQ(pairs.findOrAdd(10, 30, true), PairResult::Active);
    EXPECT_EQ(pairs.resetSource(10, targets, {0, 10}), PairResult::Active);
    EXPECT_EQ(pairs.pairedTargets(10, targets), (std::vector<int> {0, 1}));
    EXPECT_EQ(pairs.pairedTargets(0, targets), (std::vector<int> {0, 1}));
    // Deselecting a target removes it from every selected source only.
    pairs.deselectTarget({0, 10}, 10);
    EXPECT_EQ(pairs.pairedTargets(0, targets), (std::vector<int> {0}));
    EXPECT_EQ(pairs.pairedTargets(1, targets), (std::vector<int> {0, 1}));
    EXPECT_EQ(pairs.pairedTargets(10, targets), (std::vector<int> {0}));
}

TEST(ContactPairs, MaterialsReachOnlyActivePairsAndOnlyChangesCount)
{
    CaContactData event;
    ASSERT_TRUE(event.allocate(2));
    CaContactData work(event);
    EXPECT_TRUE(sameContactTables(work, event));
    ContactPairs pairs(work, kHuman, kCar);
    ASSERT_EQ(pairs.findOrAdd(0, 10, true), PairResult::Active);
    EXPECT_FALSE(sameContactTables(work, event));
    pairs.remove(0, 10);
    EXPECT_FALSE(sameContactTables(work, event)) << "the record is now claimed and the key set";
    CaContactData again(work);
    EXPECT_TRUE(sameContactTables(again, work));
    ASSERT_EQ(pairs.findOrAdd(0, 10, true), PairResult::Active);
    MaterialProperties hard;
    hard.initCombined();
    hard.setName("Hard");
    pairs.copyMaterial({0, 1}, {10, 20}, hard);
    EXPECT_STREQ(pairs.pairMaterial(0, 10)->name, "Hard");
    EXPECT_STRNE(work.at(0).contacts[1].material.name, "Hard") << "no pair (0, 20) or (1, *)";
    CaContactData before(work);
    work.at(0).contacts[0].material.value[11] += 1;
    EXPECT_FALSE(sameContactTables(work, before));
}

}  // namespace
