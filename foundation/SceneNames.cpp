#include "foundation/SceneNames.h"

#include <Inventor/SbName.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <atomic>
#include <vector>

namespace {

// Names stored one after another in blocks that are never freed, each ending in a zero, and found
// by their text in an open table of their hashes (linear probing, at most half full).
class NameTable {
public:
    const char* find(const char* name, bool add)
    {
        const char* text = name ? name : "";
        // The empty name (every name made without a text) is looked up most.
        if (!*text) {
            if (const char* empty = empty_.load(std::memory_order_acquire))
                return empty;
        }
        const size_t length = std::strlen(text);
        const uint64_t hash = hashOf(text, length);
        Lock lock(busy_);
        size_t at = size_t(hash) & (slots_.size() - 1);
        for (;; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (!slot.text)
                break;
            if (slot.hash == hash && slot.length == length && std::memcmp(slot.text, text, length) == 0)
                return slot.text;
        }
        if (!add)
            return nullptr;
        const char* kept = keep(text, length);
        slots_[at] = {hash, length, kept};
        if (++count_ * 2 > slots_.size())
            grow();
        if (length == 0)
            empty_.store(kept, std::memory_order_release);
        return kept;
    }
    size_t size()
    {
        Lock lock(busy_);
        return count_;
    }

private:
    struct Slot {
        uint64_t hash = 0;
        size_t length = 0;
        const char* text = nullptr;
    };

    // The lookups are short: a lock that spins while another thread looks a name up.
    class Lock {
    public:
        explicit Lock(std::atomic_flag& busy) : busy_(busy)
        {
            while (busy_.test_and_set(std::memory_order_acquire)) {
            }
        }
        ~Lock() { busy_.clear(std::memory_order_release); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        std::atomic_flag& busy_;
    };

    // Eight bytes at a time, multiplied and mixed.
    static uint64_t hashOf(const char* text, size_t length)
    {
        uint64_t hash = 0x9e3779b97f4a7c15ull ^ length;
        size_t i = 0;
        for (; i + 8 <= length; i += 8) {
            uint64_t word;
            std::memcpy(&word, text + i, 8);
            hash = (hash ^ word) * 0xff51afd7ed558ccdull;
            hash ^= hash >> 32;
        }
        uint64_t tail = 0;
        std::memcpy(&tail, text + i, length - i);
        hash = (hash ^ tail) * 0xc4ceb9fe1a85ec53ull;
        return hash ^ (hash >> 29);
    }

    void grow()
    {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (const Slot& slot : old) {
            if (!slot.text)
                continue;
            size_t at = size_t(slot.hash) & (slots_.size() - 1);
            while (slots_[at].text)
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = slot;
        }
    }

    const char* keep(const char* text, size_t length)
    {
        const size_t bytes = length + 1;
        if (bytes > left_) {
            const size_t block = std::max<size_t>(kBlock, bytes);
            blocks_.push_back(std::make_unique<char[]>(block));
            next_ = blocks_.back().get();
            left_ = block;
        }
        char* kept = next_;
        std::memcpy(kept, text, length);
        kept[length] = '\0';
        next_ += bytes;
        left_ -= bytes;
        return kept;
    }

    static constexpr size_t kBlock = 1 << 16;
    std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
    std::atomic<const char*> empty_ {nullptr};
    std::vector<Slot> slots_ = std::vector<Slot>(1 << 14);
    size_t count_ = 0;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    size_t left_ = 0;
};

// Made on first use (the library makes names while it is loaded, before this file's objects
// would be) and never destroyed (the library uses its names until the very end).
NameTable& table()
{
    static NameTable* names = new NameTable;
    return *names;
}

}  // namespace

// The library's two lookups of its table of names.
extern "C" __attribute__((visibility("default"))) const char* cc_namemap_get_address(const char* name)
{
    return table().find(name, true);
}

extern "C" __attribute__((visibility("default"))) const char* cc_namemap_peek_string(const char* name)
{
    return table().find(name, false);
}

bool sceneNamesFromProgramTable()
{
    // A name the library makes now is the program's when the library looked it up here.
    static const char* const probe = "veldra scene names probe";
    const SbName made(probe);
    return table().find(probe, false) == made.getString();
}

size_t sceneNameCount()
{
    return table().size();
}
