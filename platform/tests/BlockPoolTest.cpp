// The pool of blocks of one size: blocks are distinct and whole, a released block is handed out
// again, a chunk whose blocks are all free is kept within the bound and used again, and blocks
// made on one thread are released on another, as the link's steps are.
#include "platform/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using platform::BlockPool;

constexpr size_t kStepBytes = 5976;  // about a vehicle step

void fill(void* block, size_t bytes, unsigned char value)
{
    std::memset(block, value, bytes);
}

bool holds(const void* block, size_t bytes, unsigned char value)
{
    const auto* p = static_cast<const unsigned char*>(block);
    return std::all_of(p, p + bytes, [value](unsigned char c) { return c == value; });
}

}  // namespace

TEST(BlockPool, BlocksAreDistinctWholeAndAligned)
{
    BlockPool pool(kStepBytes);
    EXPECT_GE(pool.blockBytes(), kStepBytes);
    ASSERT_GT(pool.blocksPerChunk(), 100u);
    // More blocks than one chunk holds, each written whole with its own byte.
    const size_t count = pool.blocksPerChunk() * 2 + 7;
    std::vector<void*> blocks;
    for (size_t i = 0; i < count; ++i) {
        void* block = pool.allocate();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << i;
        fill(block, kStepBytes, static_cast<unsigned char>(i));
        blocks.push_back(block);
    }
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), count);
    for (size_t i = 0; i < count; ++i)
        ASSERT_TRUE(holds(blocks[i], kStepBytes, static_cast<unsigned char>(i))) << "block " << i << " overwritten";
    EXPECT_EQ(pool.blocksInUse(), count);
    EXPECT_EQ(pool.chunkCount(), 3u);
    EXPECT_EQ(pool.keptChunkCount(), 0u);
    for (void* block : blocks)
        pool.release(block);
    EXPECT_EQ(pool.blocksInUse(), 0u);
    pool.release(nullptr);  // nothing
    EXPECT_EQ(pool.blocksInUse(), 0u);
}

TEST(BlockPool, ReleasedBlocksAndEmptyChunksAreUsedAgain)
{
    BlockPool pool(kStepBytes);
    void* first = pool.allocate();
    void* second = pool.allocate();
    pool.release(first);
    EXPECT_EQ(pool.allocate(), first) << "the block released last comes first";
    pool.release(first);
    pool.release(second);
    // The chunk is empty: kept, and the next blocks come from it.
    EXPECT_EQ(pool.chunkCount(), 1u);
    EXPECT_EQ(pool.keptChunkCount(), 1u);
    std::vector<void*> again;
    for (size_t i = 0; i < pool.blocksPerChunk(); ++i)
        again.push_back(pool.allocate());
    EXPECT_EQ(pool.chunkCount(), 1u) << "no new chunk while the kept one has room";
    EXPECT_EQ(pool.keptChunkCount(), 0u);
    EXPECT_NE(std::find(again.begin(), again.end(), first), again.end());
    for (void* block : again)
        pool.release(block);
    pool.dropKeptChunks();
    EXPECT_EQ(pool.chunkCount(), 0u);
    EXPECT_EQ(pool.keptChunkCount(), 0u);
}

TEST(BlockPool, EmptyChunksAreKeptOnlyWithinTheBound)
{
    // Room for two kept chunks.
    BlockPool pool(kStepBytes, 2 * BlockPool::kChunkBytes);
    std::vector<void*> blocks;
    for (size_t i = 0; i < pool.blocksPerChunk() * 4; ++i)
        blocks.push_back(pool.allocate());
    EXPECT_EQ(pool.chunkCount(), 4u);
    for (void* block : blocks)
        pool.release(block);
    EXPECT_EQ(pool.keptChunkCount(), 2u);
    EXPECT_EQ(pool.chunkCount(), 2u) << "the chunks beyond the bound are freed";
    // A pool that keeps nothing frees every chunk that empties.
    BlockPool spare(kStepBytes, 0);
    void* block = spare.allocate();
    spare.release(block);
    EXPECT_EQ(spare.chunkCount(), 0u);
}

TEST(BlockPool, PartlyUsedChunksServeBeforeKeptOnes)
{
    BlockPool pool(kStepBytes);
    std::vector<void*> a, b;
    for (size_t i = 0; i < pool.blocksPerChunk(); ++i)
        a.push_back(pool.allocate());
    for (size_t i = 0; i < pool.blocksPerChunk(); ++i)
        b.push_back(pool.allocate());
    ASSERT_EQ(pool.chunkCount(), 2u);
    // The first chunk empties (kept); the second has one free block.
    for (void* block : a)
        pool.release(block);
    pool.release(b[5]);
    EXPECT_EQ(pool.keptChunkCount(), 1u);
    EXPECT_EQ(pool.allocate(), b[5]);
    EXPECT_EQ(pool.keptChunkCount(), 1u) << "the kept chunk stays free while another has room";
    for (void* block : b)
        pool.release(block);
}

TEST(BlockPool, BlocksMadeOnOneThreadAreReleasedOnAnother)
{
    BlockPool pool(kStepBytes);
    constexpr int kRounds = 4000;
    std::vector<void*> made(kRounds, nullptr);
    std::thread maker([&] {
        for (int i = 0; i < kRounds; ++i) {
            made[size_t(i)] = pool.allocate();
            fill(made[size_t(i)], 64, static_cast<unsigned char>(i));
        }
    });
    // Meanwhile this thread makes and releases blocks of its own.
    for (int i = 0; i < kRounds; ++i) {
        void* own = pool.allocate();
        fill(own, kStepBytes, 0xEE);
        pool.release(own);
    }
    maker.join();
    for (int i = 0; i < kRounds; ++i) {
        ASSERT_TRUE(holds(made[size_t(i)], 64, static_cast<unsigned char>(i))) << i;
        pool.release(made[size_t(i)]);
    }
    EXPECT_EQ(pool.blocksInUse(), 0u);
}

TEST(BlockPool, ABlockLargerThanAChunkIsRefused)
{
    EXPECT_THROW(BlockPool(BlockPool::kChunkBytes), std::length_error);
    BlockPool tiny(0);
    EXPECT_GT(tiny.blockBytes(), 0u);
    void* block = tiny.allocate();
    tiny.release(block);
}
