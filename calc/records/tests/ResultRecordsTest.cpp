/*
 * Checks the storage of result records, from damage profiles and site drawings to collisions and
 * the damage studio block that nests them. Valid records go through write, read and rewrite, while
 * damaged ones are made by overwriting a count or list length at a known offset in a good image,
 * and reading them must return 0. Several offsets are worked out by hand from the stored layout,
 * so a change of that layout means changing them here as well.
 */
#include "calc/records/DamageStudio.h"
#include "calc/records/ResultRecords.h"

#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ResultRecords, DamageProfileRoundTripAndCopy)
{
    RPT_DAMAGE_PROFILE_DATA d;
    d.count = 2;
    d.entries[1].id = 0x5645003;
    std::strcpy(d.entries[1].damage.CDC, "01FDEW2");
    d.entries[19].damage.cdcEntered = 4;
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(d, &bytes));
    RPT_DAMAGE_PROFILE_DATA copy;
    copy = d;
    EXPECT_EQ(writeRecord(copy), bytes);
}

// The legacy form has no version word: a count, then for each of twenty slots an id and the first
// 264 bytes of VehicleDamageData as they lie in memory, so 4 + 20 * (4 + 264) = 5364. All twenty
// slots are read although the count is 3.
TEST(ResultRecords, LegacyDamageProfileLeavesTheLastFloatAtItsDefault)
{
    BlockBuilder b;
    b.i32(3);
    for (int i = 0; i < 20; ++i) {
        VehicleDamageData damage;
        damage.energy = static_cast<float>(i);
        damage.cdcEntered = 99;
        std::memset(damage.CDC, 'Z', sizeof damage.CDC);  // unterminated in the raw image
        b.i32(100 + i).raw(&damage, 264);
    }
    ASSERT_EQ(b.size(), 5364u);
    RPT_DAMAGE_PROFILE_DATA d;
    CBinFile file;
    file.openMemory(b.bytes());
    ASSERT_EQ(d.readLegacy(file), 1);
    EXPECT_EQ(file.tell(), 5364);
    EXPECT_EQ(d.count, 3);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(d.entries[i].id, 100 + i);
        EXPECT_EQ(d.entries[i].damage.energy, static_cast<float>(i));
        EXPECT_EQ(d.entries[i].damage.cdcEntered, 0);
        // strnlen returns the full array size when it finds no terminator, so a smaller result
        // means that reading ended the text itself.
        EXPECT_LT(strnlen(d.entries[i].damage.CDC, sizeof d.entries[i].damage.CDC), sizeof d.entries[i].damage.CDC);
    }
}

TEST(ResultRecords, UsedEntryCountsOutsideTheSlotsFail)
{
    struct Case {
        const char* name;
        std::vector<char> bytes;
        size_t offset;
    };
    RPT_DAMAGE_PROFILE_DATA profile;
    RPT_SITE_DRAWING site;
    RPT_COLLISION_VEH collision;
    // Offset 2 is where the count stands in these records, right behind the version word.
    const Case cases[] = {{"profile", writeRecord(profile), 2},
                          {"site", writeRecord(site), 2},
                          {"collision", writeRecord(collision), 2}};
    for (const auto& c : cases) {
        for (int32_t bad : {-1, 21, INT32_MAX}) {
            std::vector<char> damaged = c.bytes;
            std::memcpy(damaged.data() + c.offset, &bad, 4);
            int r = 0;
            if (std::string(c.name) == "profile") {
                RPT_DAMAGE_PROFILE_DATA d;
                r = readRecord(d, damaged);
            } else if (std::string(c.name) == "site") {
                RPT_SITE_DRAWING d;
                r = readRecord(d, damaged);
            } else {
                RPT_COLLISION_VEH d;
                r = readRecord(d, damaged);
                EXPECT_EQ(d.numCollisions, 0);
            }
            EXPECT_EQ(r, 0) << c.name << " " << bad;
        }
    }
    // The legacy form starts with the count itself. The zeros give the block its full length, so
    // the read fails because of the count and not because the data ends early.
    std::vector<char> legacy(5364, 0);
    int32_t bad = 21;
    std::memcpy(legacy.data(), &bad, 4);
    CBinFile file;
    file.openMemory(legacy);
    RPT_DAMAGE_PROFILE_DATA d;
    EXPECT_EQ(d.readLegacy(file), 0);
}

TEST(ResultRecords, MomentumSiteDrawingAndKeyResultsRoundTrip)
{
    RPT_MOMENTUM_DIAGRAM_SCENE m;
    m.head[1] = 2;
    m.entries[19].second[2] = 5.0f;
    std::vector<char> mb;
    ASSERT_TRUE(roundTripsIdentically(m, &mb));
    EXPECT_EQ(mb.size(), 2u + 568u);

    RPT_SITE_DRAWING s;
    s.count = 1;
    s.entries[0].id = 7;
    s.entries[0].positions[7].isUsed = 1;
    s.entries[0].positions[7].flag28 = 1;
    s.entries[0].positions[7].vector64[2] = 3.0f;
    std::vector<char> sb;
    ASSERT_TRUE(roundTripsIdentically(s, &sb));
    // A position takes 70 bytes here, the length of a version 1 PosVel body without a version
    // word. All twenty slots are written although count is 1: 2 + 4 + 20 * 564 = 11286.
    EXPECT_EQ(sb.size(), 2u + 4u + 20u * (4u + 8u * 70u));
    RPT_SITE_DRAWING back;
    ASSERT_EQ(readRecord(back, sb), 1);
    EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);

    RPT_RECON_KEY_RESULTS_DATA k;
    k.objectId = 3;
    k.deltaV = 12.5f;
    k.numWarnings = 2;
    std::vector<char> kb;
    ASSERT_TRUE(roundTripsIdentically(k, &kb));
    EXPECT_EQ(kb.size(), 2u + 68u);
    EXPECT_EQ(valueAt<float>(kb.data(), 2 + 24), 12.5f);
}

// listB2 and listB3 must be equally long, since the file holds a single length for both. Group 35
// and pulse 4 are the last of their arrays, so values there show whether the arrays are stored to
// the end.
RPT_COLLISION_VEH twoCollisions()
{
    RPT_COLLISION_VEH c;
    c.numCollisions = 2;
    c.collisions[0].listA = {1, 2, 3};
    c.collisions[0].listB2 = {10, 20};
    c.collisions[0].listB3 = {11, 21};
    c.collisions[1].head[5] = 55;
    c.collisions[1].groups[35].values[9] = 9;
    c.collisions[1].pulses[4].flag = 1;
    c.collisions[1].pulses[4].second[9] = 2.5f;
    std::strcpy(c.collisions[1].text, "Impact");
    return c;
}

TEST(ResultRecords, CollisionDefaultsRoundTripAndImage)
{
    RPT_COLLISION_VEH fresh;
    EXPECT_EQ(fresh.collisions[9].head[0], -1);
    EXPECT_STREQ(fresh.collisions[9].text, "*******");
    EXPECT_EQ(fresh.collisions[9].words124[5], 5);
    EXPECT_EQ(fresh.collisions[9].words124[6], 5);

    RPT_COLLISION_VEH c = twoCollisions();
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(c, &bytes));
    RPT_COLLISION_VEH back;
    ASSERT_EQ(readRecord(back, bytes), 1);
    // The two lists are checked one by one because a swap on reading that is undone on writing
    // would still give equal images.
    EXPECT_EQ(back.collisions[0].listB3, (std::vector<int32_t>{11, 21}));
    EXPECT_EQ(back.collisions[0].listB2, (std::vector<int32_t>{10, 20}));

    RPT_COLLISION_VEH_Image image = c.image();
    const char* p = reinterpret_cast<const char*>(&image);
    EXPECT_EQ(valueAt<int32_t>(p, 0), 2);
    // The 23 head words fill 92 bytes. Behind them stand the length of listA, the shared length of
    // listB2 and listB3, and three 4-byte slots that must be zero even though the lists have
    // entries.
    EXPECT_EQ(valueAt<int32_t>(p, 4 + 92), 3);
    EXPECT_EQ(valueAt<int32_t>(p, 4 + 96), 2);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(valueAt<uint32_t>(p, 4 + 100 + 4 * slot), 0u);
    EXPECT_EQ(std::string(p + 4 + 2032 + 116), "Impact");
    // Entry 1 starts at 4 + 2032. Its pulses start at 1592 with 88 bytes each, and second lies 48
    // bytes into a pulse, so second[9] of pulse 4 is at 1592 + 352 + 84 = 2028, the last four
    // bytes of the entry.
    EXPECT_EQ(valueAt<float>(p, 4 + 2032 + 1592 + 4 * 88 + 8 + 40 + 36), 2.5f);

    RPT_COLLISION_VEH copy;
    copy = c;
    EXPECT_EQ(writeRecord(copy), bytes);
    copy.freeLists();
    EXPECT_TRUE(copy.collisions[0].listA.empty());
}

TEST(ResultRecords, CollisionVersionOneLeavesTheGroupsUntouched)
{
    RPT_COLLISION_VEH c = twoCollisions();
    std::vector<char> bytes = writeRecord(c);
    // Version 1 is version 2 without the 36 groups (1,440 bytes) of each collision.
    BlockBuilder v1;
    v1.i16(1);
    size_t at = 2;
    v1.raw(bytes.data() + at, 4);
    at += 4;
    for (const auto& entry : c.collisions) {
        // The part before the groups varies in length with the lists and the text, so it is worked
        // out for each collision. An entry of listA takes 4 bytes and a pair from listB2 and
        // listB3 takes 8, which makes 3 * 4 + 2 * 8 = 28 for collision 0.
        size_t before = 23 * 4 + 8 + entry.listA.size() * 4 + entry.listB3.size() * 8 + 4 + 4 + strlen(entry.text) + 28;
        v1.raw(bytes.data() + at, before);
        at += before + 1440;
        v1.raw(bytes.data() + at, 5 * (1 + 4 + 80));
        at += 5 * (1 + 4 + 80);
    }
    // Landing exactly on the end confirms the hand-made offsets; if they were off, the version 1
    // block would be cut in the wrong places. The loop walks through unused slots too, because
    // they are stored as well.
    ASSERT_EQ(at, bytes.size());
    RPT_COLLISION_VEH back;
    back.collisions[1].groups[35].values[9] = -3;
    int64_t used = 0;
    ASSERT_EQ(readRecord(back, v1.bytes(), &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(v1.size()));
    EXPECT_EQ(back.collisions[1].groups[35].values[9], -3);
    EXPECT_EQ(back.collisions[1].pulses[4].second[9], 2.5f);
    EXPECT_STREQ(back.collisions[1].text, "Impact");
}

TEST(ResultRecords, CollisionListLengthsTheFileCannotHoldFail)
{
    RPT_COLLISION_VEH c = twoCollisions();
    std::vector<char> bytes = writeRecord(c);
    const size_t countA = 2 + 4 + 23 * 4;
    // INT32_MAX times an entry size of 4 or 8 does not fit in 32 bits, so a length check with a
    // wrapped product could let it pass. 50000000 * 8 still fits and is simply more than the file
    // holds.
    for (auto [offset, value] : {std::pair<size_t, int32_t>{countA, 100000}, {countA, INT32_MAX},
                                 {countA + 4, 50000000}, {countA + 4, INT32_MAX}}) {
        std::vector<char> damaged = bytes;
        std::memcpy(damaged.data() + offset, &value, 4);
        RPT_COLLISION_VEH back;
        EXPECT_EQ(readRecord(back, damaged), 0) << value;
        // When only the second length is bad, listA may already hold its three real entries; a
        // false length must not size it.
        EXPECT_LE(back.collisions[0].listA.size(), 3u);
    }
}

TEST(ResultRecords, NewDamageStudioRecord)
{
    // Collisions inside a studio record start out unlike a plain RPT_COLLISION_VEH: the text is
    // "None" instead of "*******", and head[0] and words124[6] are 0 instead of -1 and 5.
    DamageStudioRecord r;
    EXPECT_EQ(r.collisionSets[0].words[0], 1);
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(r.collisionSets[i].words[0], 0) << i;
    EXPECT_EQ(r.collisionSets[3].words[2], -1);
    EXPECT_EQ(r.collisionSets[3].collisions.numCollisions, 0);
    EXPECT_STREQ(r.collisionSets[3].collisions.collisions[9].text, "None");
    EXPECT_EQ(r.collisionSets[3].collisions.collisions[9].head[0], 0);
    EXPECT_EQ(r.collisionSets[3].collisions.collisions[9].words124[6], 0);
    EXPECT_STREQ(r.cameras[0].camera(0).name, "Front");  // without a language table: the key
    EXPECT_STREQ(r.cameras[7].camera(0).name, "UnnamedCamera");
}

TEST(ResultRecords, DamageStudioBlockRoundTripCopyAndReset)
{
    auto block = std::make_unique<DamageStudioBlock>();
    block->count = 2;
    block->record(1).flag = 1;
    std::strcpy(block->record(1).longTexts[6], "Long description of the crush");
    std::strcpy(block->record(1).text, "/data/images/front.png");
    block->record(1).collisionSets[2].words[0] = 1;
    block->record(1).collisionSets[2].collisions = twoCollisions();
    block->record(19).word27620 = 5;

    CBinFile out;
    out.openMemory();
    ASSERT_EQ(block->ReadWrite(out, kTransferWrite), 1);
    auto back = std::make_unique<DamageStudioBlock>();
    CBinFile in;
    in.openMemory(out.memory());
    ASSERT_EQ(back->ReadWrite(in, kTransferRead), 1);
    CBinFile again;
    again.openMemory();
    ASSERT_EQ(back->ReadWrite(again, kTransferWrite), 1);
    EXPECT_EQ(again.memory(), out.memory());
    // Equal images alone would not show that the nested lists were stored, so one is checked in
    // the record read back.
    EXPECT_EQ(back->record(1).collisionSets[2].collisions.collisions[0].listA.size(), 3u);

    auto copy = std::make_unique<DamageStudioBlock>();
    *copy = *block;
    EXPECT_EQ(copy->count, 2);
    // Assignment carries the count over but not this flag, which is 1 in the source.
    EXPECT_EQ(copy->record(1).flag, 0);

    // The default here is 1, so reset() has to restore defaults and not just fill the record with
    // zeros.
    block->record(3).collisionSets[0].words[0] = 0;
    block->reset();
    EXPECT_EQ(block->count, 0);
    EXPECT_EQ(block->record(3).collisionSets[0].words[0], 1);

    // A count outside the slots fails the block.
    std::vector<char> damaged = out.memory();
    int32_t bad = 21;
    std::memcpy(damaged.data() + 2, &bad, 4);
    CBinFile bin;
    bin.openMemory(damaged);
    auto failed = std::make_unique<DamageStudioBlock>();
    EXPECT_EQ(failed->ReadWrite(bin, kTransferRead), 0);
    EXPECT_EQ(failed->count, 0);
}

}  // namespace
