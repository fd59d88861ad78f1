/*
 * Tests the calculation header from outside: its in-memory image, its file block in current and
 * older versions, the search for an object in its entries, and the refusal of entry counts that
 * the 40-slot array cannot hold. Several cases start from unitsHeader, then patch the written
 * bytes or the image and check both the return value and what the header holds afterwards.
 */
#include "calc/records/CalcHeader.h"

#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Puts -1 after the last member to end the list; a full list has no room for it. There is no
// length check, so callers must pass at most kMaxMembers ids.
void setMembers(CalcObjectEntry& e, int32_t head, std::initializer_list<int32_t> members)
{
    e.headId = head;
    int i = 0;
    for (int32_t m : members)
        e.memberIds[i++] = m;
    if (i < CalcObjectEntry::kMaxMembers)
        e.memberIds[i] = -1;
}

CALC_HEADER unitsHeader()
{
    CALC_HEADER h;
    setMembers(h.objectEntries[0], 10, {11});
    setMembers(h.objectEntries[1], 20, {21, 22});
    setMembers(h.objectEntries[2], 30, {31, 32, 33});
    setMembers(h.objectEntries[3], 40, {41});  // beyond the used entries
    // Leaves the fourth entry filled but uncounted, so that a search running past the count would
    // find 40 or 41.
    h.numObjectEntries = 3;
    return h;
}

TEST(CalcHeader, NewHeaderIsAllZero)
{
    CALC_HEADER h;
    std::vector<char> image = h.image();
    ASSERT_EQ(image.size(), 3796u);
    for (char c : image)
        ASSERT_EQ(c, 0);
}

TEST(CalcHeader, WrittenReadAndWrittenAgainGivesIdenticalBytes)
{
    CALC_HEADER h;
    for (int i = 0; i < CALC_HEADER::kNumWords; ++i)
        h.words[i] = 1000 + i;
    std::strcpy(h.methodText1, "Vehicle dynamics");
    std::strcpy(h.methodText2, "Reconstruction 2");
    scramble(h.objectEntries, sizeof h.objectEntries, 5);
    h.numObjectEntries = 40;
    h.trailerWord = -7;
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(h, &bytes));
    // Identical bytes could hide a field that is never written; comparing a header read back with
    // the source shows it.
    CALC_HEADER back;
    ASSERT_EQ(readRecord(back, bytes), 1);
    EXPECT_EQ(back.image(), h.image());
}

TEST(CalcHeader, VersionTwoWordsBlockDropsItsExtraWordAndKeepsLaterWords)
{
    BlockBuilder block;
    block.i16(2);
    for (int i = 0; i < 68; ++i)
        block.i32(i + 1);   // words 0..268
    block.i32(-999);       // dropped
    block.i32(281).i32(285).i32(289);
    for (int i = 0; i < 10; ++i)
        block.i32(2000 + i);  // 296..332
    for (int i = 0; i < 5; ++i)
        block.i32(3000 + i);  // 340..356
    ASSERT_EQ(block.size(), 2u + 87u * 4u);

    CALC_HEADER h;
    // The version 2 block has no word for these offsets, so the 77s must survive the read. Its 87
    // words are 68 + 1 + 3 + 10 + 5.
    for (int offset : {272, 276, 292, 336, 360})
        h.setWord(offset, 77);
    CBinFile file;
    file.openMemory(block.bytes());
    ASSERT_EQ(h.ReadWriteWords(file, kTransferRead), 1);
    EXPECT_EQ(file.tell(), static_cast<int64_t>(block.size()));
    EXPECT_EQ(h.word(0), 1);
    EXPECT_EQ(h.word(268), 68);
    EXPECT_EQ(h.word(280), 281);
    EXPECT_EQ(h.word(288), 289);
    EXPECT_EQ(h.word(296), 2000);
    EXPECT_EQ(h.word(332), 2009);
    EXPECT_EQ(h.word(340), 3000);
    EXPECT_EQ(h.word(356), 3004);
    for (int offset : {272, 276, 292, 336, 360})
        EXPECT_EQ(h.word(offset), 77) << offset;
}

TEST(CalcHeader, VersionSevenWordsBlockLeavesShowPathWordAlone)
{
    CALC_HEADER source;
    for (int i = 0; i < CALC_HEADER::kNumWords; ++i)
        source.words[i] = i;
    CBinFile out;
    out.openMemory();
    ASSERT_EQ(source.ReadWriteWords(out, kTransferWrite), 1);
    std::vector<char> bytes = out.memory();
    ASSERT_EQ(bytes.size(), 2u + 91u * 4u);
    // Version 7 is the same block without its last word.
    int16_t seven = 7;
    std::memcpy(bytes.data(), &seven, 2);
    bytes.resize(bytes.size() - 4);

    CALC_HEADER h;
    // The word cut from the end is this one, so 5 must stay. Each source word holds its offset /
    // 4: 272 arrives as 68 and 360 as 90.
    h.setWord(CALC_HEADER::acceptsShowPath, 5);
    CBinFile in;
    in.openMemory(bytes);
    ASSERT_EQ(h.ReadWriteWords(in, kTransferRead), 1);
    EXPECT_EQ(h.word(CALC_HEADER::acceptsShowPath), 5);
    EXPECT_EQ(h.word(CALC_HEADER::acceptsLights), 272 / 4);
    EXPECT_EQ(h.word(360), 360 / 4);
}

TEST(CalcHeader, FindObjectSearchesHeadsThenMembersOfTheUsedEntries)
{
    CALC_HEADER h = unitsHeader();
    struct Case {
        int32_t id;
        int entry;
        int position;
    };
    // Position -1 with a valid entry means the id is the head, and -1 for both means not found. Id
    // -1 must not match the end marker.
    const Case cases[] = {{10, 0, -1}, {11, 0, 0}, {30, 2, -1}, {32, 2, 1}, {33, 2, 2},
                          {22, 1, 1},  {40, -1, -1}, {41, -1, -1}, {99, -1, -1}, {-1, -1, -1}};
    for (const auto& c : cases) {
        auto [entry, position] = h.findObject(c.id);
        EXPECT_EQ(entry, c.entry) << c.id;
        EXPECT_EQ(position, c.position) << c.id;
    }
}

TEST(CalcHeader, ParentOfAndFindMember)
{
    CALC_HEADER h = unitsHeader();
    const CalcObjectEntry& e = h.objectEntries[2];
    // Members form a chain: the first one's parent is the head, 30, and each later one's parent is
    // the member before it. The head itself and unknown ids give 0.
    EXPECT_EQ(e.parentOf(31), 30);
    EXPECT_EQ(e.parentOf(32), 31);
    EXPECT_EQ(e.parentOf(33), 32);
    EXPECT_EQ(e.parentOf(30), 0);
    EXPECT_EQ(e.parentOf(99), 0);

    CalcObjectEntry full;
    full.headId = 1;
    // All 19 slots are used, so no -1 ends the list and the search for 119 has to stop at the
    // array's end.
    for (int i = 0; i < 19; ++i)
        full.memberIds[i] = 100 + i;
    EXPECT_EQ(full.findMember(118), 18);
    EXPECT_EQ(full.findMember(119), -1);
    EXPECT_EQ(full.parentOf(118), 117);
}

TEST(CalcHeader, EntryCountOutsideZeroToFortyFailsTheBlock)
{
    CALC_HEADER good = unitsHeader();
    std::vector<char> bytes = writeRecord(good);
    // int16, the words block (2 + 364), two empty texts (4 + 4), then the count.
    const size_t countOffset = 2 + 366 + 8;
    ASSERT_EQ(valueAt<int32_t>(bytes.data(), countOffset), 3);
    for (int32_t bad : {-1, 41, 1000, INT32_MIN, INT32_MAX}) {
        std::vector<char> damaged = bytes;
        std::memcpy(damaged.data() + countOffset, &bad, 4);
        CALC_HEADER h;
        EXPECT_EQ(readRecord(h, damaged), 0) << bad;
        EXPECT_EQ(h.numObjectEntries, 0) << bad;
        // The entries of a new header have head id 0, so a count left above 0 would make this
        // search succeed.
        EXPECT_EQ(h.findObject(0).first, -1);
    }
    for (int32_t fine : {0, 40}) {
        std::vector<char> ok = bytes;
        std::memcpy(ok.data() + countOffset, &fine, 4);
        CALC_HEADER h;
        EXPECT_EQ(readRecord(h, ok), 1) << fine;
    }
}

TEST(CalcHeader, ReceivedHeaderReplacesEverythingOrNothing)
{
    CALC_HEADER sent = unitsHeader();
    sent.setWord(CALC_HEADER::isSimulation, 1);
    std::vector<char> message = sent.image();

    CALC_HEADER h;
    setMembers(h.objectEntries[10], 77, {78});
    ASSERT_TRUE(h.fromImage(message.data(), message.size()));
    EXPECT_EQ(h.image(), message);
    EXPECT_EQ(h.objectEntries[10].headId, 0);  // the slots beyond the count are replaced too

    // Too short, or a count the entry array cannot hold: nothing changes.
    CALC_HEADER kept = unitsHeader();
    std::vector<char> before = kept.image();
    EXPECT_FALSE(kept.fromImage(message.data(), message.size() - 1));
    int32_t bad = 41;
    // The count sits at offset 428 in the image, not at 376 as in the file block.
    std::memcpy(message.data() + 428, &bad, 4);
    EXPECT_FALSE(kept.fromImage(message.data(), message.size()));
    EXPECT_EQ(kept.image(), before);

    // A header whose count was damaged in memory is still searched only within its 40 entries.
    CALC_HEADER wild = unitsHeader();
    wild.numObjectEntries = 100000;
    EXPECT_EQ(wild.findObject(12345).first, -1);
    // Entry 3 was filled but uncounted; with the count raised it now lies within the search.
    EXPECT_EQ(wild.findObject(41).first, 3);
}

}  // namespace
