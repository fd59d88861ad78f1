#include "foundation/SceneNames.h"

#include <Inventor/SbName.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

// Names stored one after another in blocks that are never freed, each ending in a zero; the set
// finds a name by its text.
class NameTable {
public:
    const char* find(const char* name, bool add)
    {
        const std::string_view text(name ? name : "");
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = names_.find(text);
        if (found != names_.end())
            return found->data();
        if (!add)
            return nullptr;
        char* kept = keep(text);
        names_.insert(std::string_view(kept, text.size()));
        return kept;
    }
    size_t size()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return names_.size();
    }

private:
    char* keep(std::string_view text)
    {
        const size_t bytes = text.size() + 1;
        if (bytes > left_) {
            const size_t block = std::max<size_t>(kBlock, bytes);
            blocks_.push_back(std::make_unique<char[]>(block));
            next_ = blocks_.back().get();
            left_ = block;
        }
        char* kept = next_;
        std::memcpy(kept, text.data(), text.size());
        kept[text.size()] = '\0';
        next_ += bytes;
        left_ -= bytes;
        return kept;
    }

    static constexpr size_t kBlock = 1 << 16;
    std::mutex mutex_;
    std::unordered_set<std::string_view> names_;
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
