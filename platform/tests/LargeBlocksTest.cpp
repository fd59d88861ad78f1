// The kept large blocks: a block given back is handed out again for an array of about its size,
// the kept ones stay within their bounds, and memory handed out again is in place (no page
// faults at its touch).
#include "platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace {

using platform::kKeptBlocksCount;
using platform::kKeptBlocksLimit;
using platform::kLargeBlockMinimum;

class LargeBlocks : public ::testing::Test {
protected:
    void SetUp() override { platform::dropKeptLargeBlocks(); }
    void TearDown() override { platform::dropKeptLargeBlocks(); }
};

long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

TEST_F(LargeBlocks, ABlockGivenBackIsHandedOutAgainForAnArrayOfAboutItsSize)
{
    const size_t size = 4 * kLargeBlockMinimum;
    void* first = platform::acquireLargeBlock(size);
    std::memset(first, 1, size);
    platform::releaseLargeBlock(first);
    EXPECT_EQ(platform::keptLargeBlockBytes(), size);
    // Less than half its size: a new block, the kept one stays.
    void* small = platform::acquireLargeBlock(size / 2 - 1);
    EXPECT_NE(small, first);
    EXPECT_EQ(platform::keptLargeBlockCount(), 1);
    // Larger than it: a new block.
    void* larger = platform::acquireLargeBlock(size + 1);
    EXPECT_NE(larger, first);
    // A little smaller: the kept block.
    void* again = platform::acquireLargeBlock(size - 100);
    EXPECT_EQ(again, first);
    EXPECT_EQ(platform::keptLargeBlockCount(), 0);
    for (void* block : {small, larger, again})
        platform::releaseLargeBlock(block);
    EXPECT_EQ(platform::keptLargeBlockCount(), 3);
}

TEST_F(LargeBlocks, KeptBlocksStayWithinTheirBoundsTheSmallestGoingFirst)
{
    // More blocks than are kept: the largest stay.
    std::vector<void*> blocks;
    for (int i = 1; i <= kKeptBlocksCount + 3; ++i)
        blocks.push_back(platform::acquireLargeBlock(size_t(i) * kLargeBlockMinimum));
    for (void* block : blocks)
        platform::releaseLargeBlock(block);
    EXPECT_EQ(platform::keptLargeBlockCount(), kKeptBlocksCount);
    size_t expected = 0;
    for (int i = 4; i <= kKeptBlocksCount + 3; ++i)
        expected += size_t(i) * kLargeBlockMinimum;
    EXPECT_EQ(platform::keptLargeBlockBytes(), expected);
    // Bytes: two blocks of more than half the bound are not kept together.
    void* a = platform::acquireLargeBlock(kKeptBlocksLimit / 2 + kLargeBlockMinimum);
    void* b = platform::acquireLargeBlock(kKeptBlocksLimit / 2 + kLargeBlockMinimum);
    platform::releaseLargeBlock(a);
    platform::releaseLargeBlock(b);
    EXPECT_LE(platform::keptLargeBlockBytes(), kKeptBlocksLimit);
    EXPECT_EQ(platform::keptLargeBlockCount(), 1);
    platform::dropKeptLargeBlocks();
    EXPECT_EQ(platform::keptLargeBlockBytes(), 0u);
    EXPECT_EQ(platform::keptLargeBlockCount(), 0);
}

TEST_F(LargeBlocks, ContainersAndBuffersReuseTheMemoryInPlace)
{
    using Array = std::vector<double, platform::LargeBlockAllocator<double>>;
    const size_t count = 4 * kLargeBlockMinimum / sizeof(double);
    const double* before = nullptr;
    {
        Array values(count, 1.0);
        before = values.data();
    }
    const long faults = minorFaults();
    Array values(count, 2.0);
    const long touched = minorFaults() - faults;
    EXPECT_EQ(values.data(), before);
    // Four megabytes are a thousand pages; memory in place faults on none of them.
    EXPECT_LT(touched, 100) << "page faults at the touch of a reused array";
    EXPECT_EQ(values[count - 1], 2.0);

    // Small arrays do not take large blocks.
    Array small(16, 3.0);
    values = Array();
    EXPECT_EQ(platform::keptLargeBlockCount(), 1);

    platform::LargeBuffer buffer(3 * kLargeBlockMinimum);
    EXPECT_EQ(static_cast<const void*>(buffer.get()), static_cast<const void*>(before));
    platform::LargeBuffer moved = std::move(buffer);
    EXPECT_FALSE(buffer);
    EXPECT_EQ(moved.size(), 3 * kLargeBlockMinimum);
    moved.reset();
    EXPECT_EQ(platform::keptLargeBlockCount(), 1);
}

TEST_F(LargeBlocks, TheImageOfAFileKeepsItsCapacityForTheNext)
{
    std::vector<char> image = platform::takeKeptBytes();
    EXPECT_EQ(image.capacity(), 0u);
    image.assign(3 * kLargeBlockMinimum, 'x');
    const char* data = image.data();
    platform::keepBytes(std::move(image));
    std::vector<char> next = platform::takeKeptBytes();
    EXPECT_TRUE(next.empty());
    EXPECT_GE(next.capacity(), 3 * kLargeBlockMinimum);
    EXPECT_EQ(next.data(), data);
    // A small image is not kept.
    platform::keepBytes(std::vector<char>(100));
    EXPECT_EQ(platform::takeKeptBytes().capacity(), 0u);
}

}  // namespace
