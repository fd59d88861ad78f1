/*
 * Checks how a message is cut into fixed-size chunks: how many a payload needs, what the bytes
 * hold, and when sending is refused or stops. The writer given to sendFramed is a lambda that
 * copies or counts chunks, so the framing is tested without a channel.
 */
#include "calc/PhysicsProtocol.h"

#include <gtest/gtest.h>
#include <vector>

using namespace physics_protocol;

TEST(PhysicsProtocol, PayloadsTakeWholeChunks)
{
    // The first chunk spends 8 of its 32768 bytes on type and total, so it carries 32760 of
    // payload and later ones carry 32768. An empty payload still takes one chunk.
    struct Case {
        int64_t payload;
        int64_t chunks;
    } cases[] = {{0, 1}, {1, 1}, {32760, 1}, {32761, 2}, {32760 + 32768, 2}, {32760 + 32769, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(chunkCount(c.payload), c.chunks) << c.payload;
}

TEST(PhysicsProtocol, FramingWritesTypeTotalAndZeroPaddedChunks)
{
    struct Case {
        int32_t payload;
        size_t chunks;
    } cases[] = {{0, 1}, {32760, 1}, {32761, 2}};
    for (const Case& c : cases) {
        std::vector<unsigned char> data(size_t(c.payload));
        // Values run from 1 to 250, so a data byte is never mistaken for padding.
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<unsigned char>(1 + i % 250);
        std::vector<std::vector<unsigned char>> chunks;
        ASSERT_TRUE(sendFramed(47, data.data(), c.payload, [&](const unsigned char* chunk) {
            chunks.emplace_back(chunk, chunk + kChunkSize);
            return true;
        }));
        ASSERT_EQ(chunks.size(), c.chunks) << c.payload;
        EXPECT_EQ(readInt32(chunks[0].data()), 47);
        // The total includes its own 8 header bytes.
        EXPECT_EQ(readInt32(chunks[0].data() + 4), c.payload + 8);
        // Reassembled payload equals the data; every byte after it is zero.
        std::vector<unsigned char> joined(chunks[0].begin() + 8, chunks[0].end());
        for (size_t i = 1; i < chunks.size(); ++i)
            joined.insert(joined.end(), chunks[i].begin(), chunks[i].end());
        EXPECT_TRUE(std::equal(data.begin(), data.end(), joined.begin()));
        for (size_t i = data.size(); i < joined.size(); ++i)
            ASSERT_EQ(joined[i], 0) << c.payload << " at " << i;
    }
}

TEST(PhysicsProtocol, UnsendablePayloadIsRefusedBeforeAnyWrite)
{
    int writes = 0;
    auto count = [&](const unsigned char*) { return ++writes, true; };
    // Adding 8 to 2147483640 gives 2147483648, one past the largest int32_t.
    EXPECT_FALSE(sendFramed(1, nullptr, 2147483640, count));
    EXPECT_FALSE(sendFramed(1, nullptr, -1, count));
    EXPECT_EQ(writes, 0);
    // A failed write ends the message.
    std::vector<unsigned char> data(70000, 1);
    EXPECT_FALSE(sendFramed(1, data.data(), int64_t(data.size()), [&](const unsigned char*) { return ++writes, false; }));
    EXPECT_EQ(writes, 1);
}
