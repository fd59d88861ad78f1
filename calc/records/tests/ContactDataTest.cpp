/*
 * Tests the contact table of an event: a list of interactions between two objects, each with 250
 * contact entries that name a segment and ellipsoid on either side and a material. Records are
 * stored and read back, looked up with findContact, copied, sent as messages and dumped to the
 * debug log. Most tests start from twoInteractions(), so changing the slots or ids there changes
 * the indices, offsets and counts expected further down.
 */
#include "calc/records/ContactData.h"

#include "RecordTestSupport.h"
#include "model/records/RecordSender.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Stands in for the real receiver. The bytes are copied during the call, so a test can inspect
// them after the sending record has changed or gone.
struct RecordingSender : RecordSender {
    struct Message {
        int32_t type;
        std::vector<char> bytes;
    };
    std::vector<Message> messages;
    bool send(int32_t type, const void* bytes, int32_t size) override
    {
        const char* p = static_cast<const char*>(bytes);
        messages.push_back({type, std::vector<char>(p, p + size)});
        return true;
    }
};

// The first interaction joins two different objects and uses entry 3; the second has the same
// object on both sides and uses entry 7. Both cases are needed for the order rules of findContact.
CaContactData twoInteractions()
{
    CaContactData data;
    EXPECT_TRUE(data.allocate(2));
    ContactInteraction& a = data.at(0);
    a.inUse = 1;
    a.id1 = 0x4855001;
    a.id2 = 0x5645001;
    a.contacts[3].inUse = 1;
    a.contacts[3].seg1 = 4;
    a.contacts[3].ell1 = 1;
    a.contacts[3].seg2 = 0;
    a.contacts[3].ell2 = 2;
    a.contacts[3].material.value[5] = 0.8f;
    std::strcpy(a.contacts[3].material.name, "Glass");
    ContactInteraction& b = data.at(1);
    b.inUse = 1;
    b.id1 = 0x4855001;
    b.id2 = 0x4855001;
    b.contacts[7].inUse = 1;
    b.contacts[7].seg1 = 2;
    b.contacts[7].ell1 = 0;
    b.contacts[7].seg2 = 9;
    b.contacts[7].ell2 = 1;
    return data;
}

TEST(ContactData, DefaultsOfAnEntry)
{
    ContactEntry e;
    EXPECT_EQ(e.inUse, 0);
    EXPECT_EQ(e.seg1, -1);
    EXPECT_EQ(e.ell2, -1);
    EXPECT_STREQ(e.material.name, "Default Combined Material");
    const float values[12] = {0, 491.4f, -18.0f, -3.4f, 0.55f, 0.5f, 1580.0f, 5.0f, 370.0f, 4.0f, 0.5f, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(e.material.value[i], values[i]) << i;
    // A 12-byte head with inUse and the two ids, then 250 entries of 100 bytes. The interactions
    // are sent as raw bytes, so this size is part of the message format.
    EXPECT_EQ(sizeof(ContactInteraction), 25012u);
}

TEST(ContactData, WrittenReadAndWrittenAgainGivesIdenticalBytes)
{
    CaContactData data = twoInteractions();
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(data, &bytes));
    CaContactData back;
    ASSERT_EQ(readRecord(back, bytes), 1);
    ASSERT_EQ(back.count(), 2);
    // Raw comparison, so padding bytes have to match as well as the fields.
    EXPECT_EQ(std::memcmp(back.interactions(), data.interactions(), 2 * sizeof(ContactInteraction)), 0);

    CaContactData empty;
    std::vector<char> none = writeRecord(empty);
    EXPECT_EQ(none.size(), 2u + 4u);  // version and a count of 0, no interaction records
    EXPECT_TRUE(roundTripsIdentically(empty));
}

TEST(ContactData, VersionOneEntryKeepsItsSecondEllipsoid)
{
    BlockBuilder block;
    block.i16(1).i32(1);                      // contact data, one interaction
    block.i16(1).u8(1).i32(5).i32(6);         // the interaction
    MaterialProperties m;
    m.setName("Old");
    // The material is serialized once by its own transfer and the same bytes are appended to each
    // of the 250 entries.
    CBinFile mat;
    mat.openMemory();
    ASSERT_TRUE(m.transfer(mat, kTransferWrite));
    for (int j = 0; j < 250; ++j) {
        block.i16(1).u8(j == 0 ? 1 : 0).i32(j).i32(1).i32(2);  // no ell2 in version 1
        block.append(mat.memory());
    }
    CaContactData data;
    int64_t used = 0;
    ASSERT_EQ(readRecord(data, block.bytes(), &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(block.size()));
    ASSERT_EQ(data.count(), 1);
    EXPECT_EQ(data.at(0).contacts[0].inUse, 1);
    // The last entry is checked because an error in the size of a version 1 entry would add up
    // over the 249 before it.
    EXPECT_EQ(data.at(0).contacts[249].seg1, 249);
    EXPECT_EQ(data.at(0).contacts[249].seg2, 2);
    EXPECT_EQ(data.at(0).contacts[249].ell2, -1);
    EXPECT_STREQ(data.at(0).contacts[0].material.name, "Old");
}

TEST(ContactData, CountsTheFileCannotHoldFailWithoutAllocating)
{
    CaContactData good = twoInteractions();
    std::vector<char> bytes = writeRecord(good);
    // The count sits right behind the 2-byte version word. A value of 3 is just one more than the
    // block holds, while 100000000 * 25012 bytes goes far beyond 32 bits.
    for (int32_t bad : {3, 1000, 100000000, INT32_MAX}) {
        std::vector<char> damaged = bytes;
        std::memcpy(damaged.data() + 2, &bad, 4);
        CaContactData data;
        EXPECT_EQ(readRecord(data, damaged), 0) << bad;
        EXPECT_EQ(data.count(), 0) << bad;
    }
    // A count of 0 or below is an event without interactions.
    std::vector<char> zero = bytes;
    int32_t none = -4;
    std::memcpy(zero.data() + 2, &none, 4);
    // The target already holds two interactions, so a count of 0 afterwards shows that the read
    // drops the old list.
    CaContactData data = twoInteractions();
    EXPECT_EQ(readRecord(data, zero), 1);
    EXPECT_EQ(data.count(), 0);
}

TEST(ContactData, FindContactMatchesEitherOrder)
{
    CaContactData data = twoInteractions();
    // The result is a single index over all entries, interaction * 250 + entry: 0 * 250 + 3 = 3
    // here, and 1 * 250 + 7 = 257 for the second interaction.
    EXPECT_EQ(data.findContact(0x4855001, 4, 1, 0x5645001, 0, 2), 3);
    EXPECT_EQ(data.findContact(0x5645001, 0, 2, 0x4855001, 4, 1), 3);
    // Object, segment and ellipsoid are swapped as a unit. With the ids exchanged but the segments
    // left in place, nothing matches.
    EXPECT_EQ(data.findContact(0x5645001, 4, 1, 0x4855001, 0, 2), -1);
    // The same object on both sides matches an entry in either order.
    EXPECT_EQ(data.findContact(0x4855001, 2, 0, 0x4855001, 9, 1), 257);
    EXPECT_EQ(data.findContact(0x4855001, 9, 1, 0x4855001, 2, 0), 257);
    EXPECT_EQ(data.findContact(1, 0, 0, 2, 0, 0), -1);
    // An entry with its flag cleared is skipped although its ids and segments still match.
    data.at(0).contacts[3].inUse = 0;
    EXPECT_EQ(data.findContact(0x4855001, 4, 1, 0x5645001, 0, 2), -1);
    CaContactData empty;
    EXPECT_EQ(empty.findContact(0, 0, 0, 0, 0, 0), -1);
    EXPECT_FALSE(empty.anyInUse());
    EXPECT_TRUE(data.anyInUse());
}

TEST(ContactData, CopyReplacesTheArray)
{
    CaContactData a = twoInteractions();
    CaContactData b;
    // A larger list is in place first, so the assignment has to shrink it and not merely overwrite
    // the first two.
    b.allocate(5);
    b = a;
    ASSERT_EQ(b.count(), 2);
    EXPECT_STREQ(b.at(0).contacts[3].material.name, "Glass");
    EXPECT_EQ(writeRecord(b), writeRecord(a));
}

// A copy holds its source's bytes, whatever the copy held before: what the method receives of
// the contacts dialog's table does not depend on the table's history.
TEST(ContactData, CopiesHoldTheSourcesBytes)
{
    CaContactData a = twoInteractions();
    ContactEntry& e = a.at(1).contacts[7];
    std::memset(e.material.name, 'x', sizeof e.material.name);
    // The 12 bytes are 11 letters and the terminator, which leaves the x bytes behind the name. A
    // copy made as a string would lose them.
    std::memcpy(e.material.name, "Kneebolster", 12);  // bytes after the end of the name
    e.pad1[1] = 5;
    CaContactData fresh(a);
    CaContactData used;
    used.allocate(2);
    // Other filler in the target shows up if the assignment stops at the end of the name.
    std::memset(used.at(1).contacts[7].material.name, 'y', sizeof e.material.name);
    used = a;
    for (const CaContactData* copy : {&fresh, &used})
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_EQ(std::memcmp(&copy->at(i), &a.at(i), sizeof(ContactInteraction)), 0) << i;
    const ContactEntry defaults;
    MaterialProperties combined;
    ContactEntry::initContactMaterial(combined);
    EXPECT_EQ(std::memcmp(&defaults.material, &combined, sizeof combined), 0) << "a new entry's material";
}

TEST(ContactData, SendsTheCountAndOnlyThenTheInteractions)
{
    RecordingSender sender;
    CaContactData empty;
    ASSERT_TRUE(empty.send(sender));
    ASSERT_EQ(sender.messages.size(), 1u);
    // The receiver learns the number of interactions from message 48 before the array arrives in
    // message 49. With a count of 0 there is no second message.
    EXPECT_EQ(sender.messages[0].type, 48);
    EXPECT_EQ(valueAt<int32_t>(sender.messages[0].bytes.data(), 0), 0);

    sender.messages.clear();
    CaContactData data = twoInteractions();
    ASSERT_TRUE(data.send(sender));
    ASSERT_EQ(sender.messages.size(), 2u);
    EXPECT_EQ(sender.messages[1].type, 49);
    ASSERT_EQ(sender.messages[1].bytes.size(), 2u * 25012u);
    EXPECT_EQ(valueAt<int32_t>(sender.messages[1].bytes.data(), 25012 + 4), 0x4855001);
    // Behind the 12-byte head, entry 3 starts at 12 + 300, and its segment follows 4 bytes later.
    EXPECT_EQ(valueAt<int32_t>(sender.messages[1].bytes.data(), 12 + 3 * 100 + 4), 4);
}

TEST(ContactData, DumpOfOneInteractionNamesIndexZeroThrice)
{
    // The capture has to exist before the first dump, or that line would be missing from the list.
    DebugLogCapture log;
    CaContactData none;
    none.dump();
    CaContactData data;
    data.allocate(1);
    data.at(0).id1 = 7;
    data.dump();
    std::vector<std::string> lines = log.lines();
    // One line from the empty record, then three summary lines for the first, middle and last
    // interaction, one for the interaction itself and 250 for its entries. With a single
    // interaction all three summary lines show index 0.
    ASSERT_EQ(lines.size(), 1u + 3u + 1u + 250u);
    EXPECT_EQ(lines[0], "No interactions for this event. NumInteractions=0");
    EXPECT_EQ(lines[1], "CaContactData::interactions Num=1, array [0].inUse=0, [0].id1=7, [0].id2=0");
    EXPECT_EQ(lines[2], "CaContactData::interactions Middle=0, array [0].inUse=0, [0].id1=7, [0].id2=0");
    EXPECT_EQ(lines[3], "CaContactData::interactions end=0, array [0].inUse=0, [0].id1=7, [0].id2=0");
    EXPECT_EQ(lines[4], "interactions[0].inUse=0..id1=7..id2=0");
    EXPECT_EQ(lines[5], "    InteractData for [0][0]..inUse=0..seg1=-1..ell1=-1..seg2=-1..ell2=-1");
    EXPECT_EQ(lines[254], "    InteractData for [0][249]..inUse=0..seg1=-1..ell1=-1..seg2=-1..ell2=-1");
}

}  // namespace
