#include "platform/LargeBlocks.h"

#include <algorithm>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A kept block is out of bounds for the program until it is handed out again, so that a use of
// an array after its release is still found.
#define VELDRA_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define VELDRA_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define VELDRA_POISON(block, bytes) ((void)(block), (void)(bytes))
#define VELDRA_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace platform {
namespace {

struct Pool {
    std::mutex mutex;
    // The blocks handed out, with their sizes, and the blocks kept for reuse.
    std::unordered_map<void*, size_t> out;
    std::vector<std::pair<void*, size_t>> kept;
    size_t keptBytes = 0;
    std::vector<char> keptImage;
};

Pool& pool()
{
    // Never destroyed: blocks may still come back while static objects go.
    static Pool* p = new Pool;
    return *p;
}

// Frees kept blocks, smallest first, until the kept ones fit the bounds with `room` more bytes.
void trimKept(Pool& p, size_t room, int roomCount)
{
    std::sort(p.kept.begin(), p.kept.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    size_t first = 0;
    while (first < p.kept.size() &&
           (p.keptBytes + room > kKeptBlocksLimit || int(p.kept.size() - first) + roomCount > kKeptBlocksCount)) {
        VELDRA_UNPOISON(p.kept[first].first, p.kept[first].second);
        std::free(p.kept[first].first);
        p.keptBytes -= p.kept[first].second;
        ++first;
    }
    p.kept.erase(p.kept.begin(), p.kept.begin() + static_cast<std::ptrdiff_t>(first));
}

}  // namespace

void keepFreedHeapMemory()
{
#if defined(__GLIBC__)
    // The values glibc moves to after freeing a mapped block of its largest dynamic threshold.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

void* acquireLargeBlock(size_t bytes)
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto best = p.kept.end();
    for (auto it = p.kept.begin(); it != p.kept.end(); ++it)
        if (it->second >= bytes && it->second / 2 <= bytes && (best == p.kept.end() || it->second < best->second))
            best = it;
    if (best != p.kept.end()) {
        const auto block = *best;
        p.kept.erase(best);
        p.keptBytes -= block.second;
        VELDRA_UNPOISON(block.first, block.second);
        p.out.emplace(block.first, block.second);
        return block.first;
    }
    const size_t size = std::max<size_t>(bytes, 1);
    void* block = std::malloc(size);
    if (!block && !p.kept.empty()) {
        // The kept blocks make way for the new one.
        trimKept(p, kKeptBlocksLimit, kKeptBlocksCount);
        block = std::malloc(size);
    }
    if (!block)
        throw std::bad_alloc();
    p.out.emplace(block, size);
    return block;
}

void releaseLargeBlock(void* block) noexcept
{
    if (!block)
        return;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto it = p.out.find(block);
    if (it == p.out.end()) {
        std::free(block);
        return;
    }
    const size_t size = it->second;
    p.out.erase(it);
    if (size < kLargeBlockMinimum || size > kKeptBlocksLimit) {
        std::free(block);
        return;
    }
    try {
        trimKept(p, size, 1);
        p.kept.emplace_back(block, size);
    } catch (...) {
        std::free(block);
        return;
    }
    p.keptBytes += size;
    VELDRA_POISON(block, size);
}

size_t keptLargeBlockBytes()
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.keptBytes;
}

int keptLargeBlockCount()
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return static_cast<int>(p.kept.size());
}

void dropKeptLargeBlocks()
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    trimKept(p, kKeptBlocksLimit, kKeptBlocksCount);
    std::vector<char>().swap(p.keptImage);
}

std::vector<char> takeKeptBytes()
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    std::vector<char> bytes;
    bytes.swap(p.keptImage);
    bytes.clear();
    return bytes;
}

void keepBytes(std::vector<char>&& bytes) noexcept
{
    if (bytes.capacity() < kLargeBlockMinimum || bytes.capacity() > kKeptBlocksLimit)
        return;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    if (bytes.capacity() > p.keptImage.capacity())
        p.keptImage.swap(bytes);
}

LargeBuffer::LargeBuffer(size_t bytes) : data_(static_cast<char*>(acquireLargeBlock(bytes))), size_(bytes) {}

LargeBuffer::~LargeBuffer()
{
    reset();
}

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept : data_(other.data_), size_(other.size_)
{
    other.data_ = nullptr;
    other.size_ = 0;
}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept
{
    if (this != &other) {
        reset();
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

void LargeBuffer::reset()
{
    releaseLargeBlock(data_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace platform

#undef VELDRA_POISON
#undef VELDRA_UNPOISON
