#pragma once
// Memory for the large arrays a case fills when it is read or written (its surface patches, the
// environment scene it keeps, the image of a case being saved). A block of a megabyte or more
// that the program gives back is kept for the next such array instead of going back to the
// system: opening one large case after another then fills memory that is already in place,
// where fresh memory would cost a page fault and the clearing of every page at its first touch.
// What is kept is bounded (kKeptBlocksLimit bytes, kKeptBlocksCount blocks); the smallest kept
// blocks go first when a larger one comes back.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

constexpr size_t kLargeBlockMinimum = size_t(1) << 20;
constexpr size_t kKeptBlocksLimit = size_t(512) << 20;
constexpr int kKeptBlocksCount = 6;

// A block of at least `bytes` bytes: a kept block when one is large enough (and not more than
// twice as large), else a new one. Throws std::bad_alloc when there is no memory.
void* acquireLargeBlock(size_t bytes);
// Gives back a block of acquireLargeBlock; it is kept or freed.
void releaseLargeBlock(void* block) noexcept;
// The bytes of the blocks kept now, and their number.
size_t keptLargeBlockBytes();
int keptLargeBlockCount();
// Frees every kept block.
void dropKeptLargeBlocks();

// Tells the C library to keep memory the program frees for its next allocations (up to 64 MB
// at the top of the heap; blocks under 32 MB from the heap), as it comes to do by itself once
// the program has freed one block of 32 MB: reading a case allocates many records and windows
// that the case before freed, and fresh memory costs a page fault at every first touch. The
// program calls it first thing; a no-op where the C library has no such settings.
void keepFreedHeapMemory();

// The image of a file being assembled in memory: an empty byte vector, with the capacity of the
// one given back last (up to kKeptBlocksLimit bytes), and the giving back of one.
std::vector<char> takeKeptBytes();
void keepBytes(std::vector<char>&& bytes) noexcept;

// An allocator whose allocations of kLargeBlockMinimum bytes or more take large blocks (smaller
// ones come from operator new), for containers of the large arrays. An element made without a
// value is default-initialised, as `new T` makes it: resize() leaves plain records uncleared,
// since a large array is read into at once (clearing it first would cost as much again). Give
// a value (assign(n, T{}), resize(n, T{})) where zeros are wanted.
template <class T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() noexcept = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n)
    {
        if (n > size_t(-1) / sizeof(T))
            throw std::bad_alloc();
        const size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBlockMinimum)
            return static_cast<T*>(acquireLargeBlock(bytes));
        return static_cast<T*>(::operator new(bytes));
    }
    void deallocate(T* p, size_t n) noexcept
    {
        if (n * sizeof(T) >= kLargeBlockMinimum)
            releaseLargeBlock(p);
        else
            ::operator delete(p);
    }
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const LargeBlockAllocator<U>&) const noexcept
    {
        return true;
    }
    template <class U>
    bool operator!=(const LargeBlockAllocator<U>&) const noexcept
    {
        return false;
    }
};

// A byte buffer of a given size taken from the large blocks when it is large enough.
class LargeBuffer {
public:
    LargeBuffer() = default;
    // Throws std::bad_alloc when there is no memory.
    explicit LargeBuffer(size_t bytes);
    ~LargeBuffer();
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    char* get() const { return data_; }
    size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }
    void reset();

private:
    char* data_ = nullptr;
    size_t size_ = 0;
};

}  // namespace platform
