#include "platform/BlockPool.h"

#include <cstdlib>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block is out of bounds for the program while it is free, and blocks are kept apart by a
// poisoned gap, so that a use after release and an overrun into the next block are still found.
#define VELDRA_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define VELDRA_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
constexpr size_t kGapBytes = 64;
#else
#define VELDRA_POISON(at, bytes) ((void)(at), (void)(bytes))
#define VELDRA_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
constexpr size_t kGapBytes = 0;
#endif

// Linux 5.14 and later put a range's pages in place in one call; older kernels refuse it and the
// pages come at their first touch.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace platform {

namespace {

constexpr size_t kAlign = 64;

constexpr size_t roundUp(size_t value, size_t unit)
{
    return (value + unit - 1) / unit * unit;
}

}  // namespace

// The head of a chunk, at its start; the blocks follow. A chunk is either in the list of chunks
// with a free block or full.
struct BlockPool::Chunk {
    Chunk* prev = nullptr;
    Chunk* next = nullptr;
    void* freeBlocks = nullptr;  // released blocks, linked through their first word
    size_t used = 0;             // blocks handed out
    size_t carved = 0;           // blocks taken from the chunk's untouched end so far
    bool listed = false;
    bool kept = false;           // empty, kept for later blocks

    unsigned char* blocks() { return reinterpret_cast<unsigned char*>(this) + kHeadBytes; }
    static constexpr size_t kHeadBytes = 64;
};

static_assert(sizeof(void*) <= kAlign, "a free block holds its link");

BlockPool::BlockPool(size_t blockBytes, size_t keptBytes)
    : blockBytes_(roundUp(blockBytes == 0 ? 1 : blockBytes, kAlign)),
      stride_(blockBytes_ + kGapBytes),
      perChunk_((kChunkBytes - Chunk::kHeadBytes) / stride_),
      keptLimit_(keptBytes / kChunkBytes)
{
    static_assert(sizeof(Chunk) <= Chunk::kHeadBytes, "the chunk's head fits before its blocks");
    if (perChunk_ == 0)
        throw std::length_error("BlockPool: a block larger than a chunk");
}

BlockPool::~BlockPool()
{
    while (first_) {
        Chunk* chunk = first_;
        unlink(chunk);
        freeChunk(chunk);
    }
}

BlockPool::Chunk* BlockPool::newChunk()
{
    void* memory = std::aligned_alloc(kChunkBytes, kChunkBytes);
    if (!memory)
        throw std::bad_alloc();
    // Every page of the chunk is written anyway: one call puts them all in place, where a fault
    // at each first touch costs far more.
    (void)::madvise(memory, kChunkBytes, MADV_POPULATE_WRITE);
    Chunk* chunk = new (memory) Chunk();
    VELDRA_POISON(chunk->blocks(), kChunkBytes - Chunk::kHeadBytes);
    return chunk;
}

void BlockPool::freeChunk(Chunk* chunk)
{
    VELDRA_UNPOISON(chunk->blocks(), kChunkBytes - Chunk::kHeadBytes);
    chunk->~Chunk();
    std::free(chunk);
}

void BlockPool::link(Chunk* chunk, bool atFront)
{
    chunk->listed = true;
    if (atFront) {
        chunk->prev = nullptr;
        chunk->next = first_;
        (first_ ? first_->prev : last_) = chunk;
        first_ = chunk;
    } else {
        chunk->next = nullptr;
        chunk->prev = last_;
        (last_ ? last_->next : first_) = chunk;
        last_ = chunk;
    }
}

void BlockPool::unlink(Chunk* chunk)
{
    (chunk->prev ? chunk->prev->next : first_) = chunk->next;
    (chunk->next ? chunk->next->prev : last_) = chunk->prev;
    chunk->prev = chunk->next = nullptr;
    chunk->listed = false;
}

BlockPool::Chunk* BlockPool::chunkOf(void* block) const
{
    return reinterpret_cast<Chunk*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(kChunkBytes - 1));
}

void* BlockPool::allocate()
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (!first_) {
        // Made outside the lock: putting the pages in place takes a while, and the blocks of the
        // other chunks may be released meanwhile.
        lock.unlock();
        Chunk* fresh = newChunk();
        lock.lock();
        ++chunks_;
        link(fresh, true);
    }
    // In-use chunks come first; a kept one is taken only when none has room.
    Chunk* chunk = first_;
    if (chunk->kept) {
        chunk->kept = false;
        --kept_;
    }
    void* block;
    if (chunk->freeBlocks) {
        block = chunk->freeBlocks;
        VELDRA_UNPOISON(block, sizeof(void*));
        chunk->freeBlocks = *static_cast<void**>(block);
    } else {
        block = chunk->blocks() + chunk->carved * stride_;
        ++chunk->carved;
    }
    ++chunk->used;
    ++inUse_;
    if (!chunk->freeBlocks && chunk->carved == perChunk_)
        unlink(chunk);
    VELDRA_UNPOISON(block, blockBytes_);
    return block;
}

void BlockPool::release(void* block) noexcept
{
    if (!block)
        return;
    Chunk* chunk = chunkOf(block);
    VELDRA_POISON(block, blockBytes_);
    std::unique_lock<std::mutex> lock(mutex_);
    const bool wasFull = !chunk->listed;
    --chunk->used;
    --inUse_;
    if (chunk->used > 0) {
        VELDRA_UNPOISON(block, sizeof(void*));
        *static_cast<void**>(block) = chunk->freeBlocks;
        chunk->freeBlocks = block;
        if (wasFull)
            link(chunk, true);
        return;
    }
    if (!wasFull)
        unlink(chunk);
    if (kept_ + 1 > keptLimit_) {
        --chunks_;
        lock.unlock();
        freeChunk(chunk);
        return;
    }
    // Kept empty, carved again from its start: its blocks' bytes no longer matter, so the
    // system may take the pages back should it run short (until they are written again).
    chunk->freeBlocks = nullptr;
    chunk->carved = 0;
    chunk->kept = true;
    ++kept_;
    link(chunk, false);
    static const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    if (page > 0 && page < kChunkBytes)
        (void)::madvise(reinterpret_cast<unsigned char*>(chunk) + page, kChunkBytes - page, MADV_FREE);
}

size_t BlockPool::blocksInUse() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return inUse_;
}

size_t BlockPool::chunkCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return chunks_;
}

size_t BlockPool::keptChunkCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_;
}

void BlockPool::dropKeptChunks()
{
    std::unique_lock<std::mutex> lock(mutex_);
    Chunk* chunk = first_;
    while (chunk) {
        Chunk* next = chunk->next;
        if (chunk->kept) {
            unlink(chunk);
            --kept_;
            --chunks_;
            freeChunk(chunk);
        }
        chunk = next;
    }
}

}  // namespace platform
