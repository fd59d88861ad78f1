#pragma once
// Blocks of one size for records a program makes by the ten thousand and frees together: the
// output steps of an event's tracks (about 6 KB each, one per object and output interval of a
// run, hundreds of megabytes a run). From the C library each step would be one allocation at the
// top of the receiving thread's heap, which the library grows by a system call per allocation,
// and every page of it would cost a fault at its first touch. Here blocks come from chunks of
// kChunkBytes whose pages are put in place in one go when the chunk is made; a chunk whose blocks
// are all free again is kept for the next records (the next run of the event) while the kept
// chunks stay within kKeptChunkBytes, and freed beyond that.
//
// Any thread may allocate and release (the link's receive thread makes steps, the main thread
// frees them); one lock guards the pool.
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace platform {

class BlockPool {
public:
    static constexpr size_t kChunkBytes = size_t(2) << 20;
    static constexpr size_t kKeptChunkBytes = size_t(512) << 20;

    // Blocks of at least blockBytes (at most what a chunk holds besides its head), aligned as
    // operator new aligns; empty chunks kept up to keptBytes.
    explicit BlockPool(size_t blockBytes, size_t keptBytes = kKeptChunkBytes);
    // Frees the chunks; every block must have been released.
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of blockBytes(); throws std::bad_alloc when there is no memory.
    void* allocate();
    // Gives back a block of allocate().
    void release(void* block) noexcept;

    size_t blockBytes() const { return blockBytes_; }
    size_t blocksPerChunk() const { return perChunk_; }
    // Blocks handed out, chunks held (in use and kept), of which kept empty.
    size_t blocksInUse() const;
    size_t chunkCount() const;
    size_t keptChunkCount() const;
    // Frees the kept empty chunks.
    void dropKeptChunks();

private:
    struct Chunk;

    Chunk* newChunk();
    void link(Chunk* chunk, bool atFront);
    void unlink(Chunk* chunk);
    Chunk* chunkOf(void* block) const;
    void freeChunk(Chunk* chunk);

    size_t blockBytes_;
    size_t stride_;    // from one block to the next
    size_t perChunk_;  // blocks of a chunk
    size_t keptLimit_;  // empty chunks kept at most
    mutable std::mutex mutex_;
    // The chunks with a free block (in use first, then the kept empty ones).
    Chunk* first_ = nullptr;
    Chunk* last_ = nullptr;
    size_t inUse_ = 0;
    size_t chunks_ = 0;
    size_t kept_ = 0;
};

}  // namespace platform
