#pragma once
// The directory at the head of a list section (humans, tires): tag, capacity, count and one
// entry per object (its record's file offset and the first 30 characters of its name).
#include "foundation/CBinFile.h"

#include <cstdint>
#include <string>
#include <vector>

class ListSectionDirectory {
public:
    struct Entry {
        int32_t offset = 0;
        char name[30] = {};
    };
    static constexpr int32_t kEntrySize = 34;
    // No list holds more objects than it has id slots.
    static constexpr int32_t kListLimit = 2048;

    explicit ListSectionDirectory(int32_t capacity = 0);

    // Reads tag, capacity, count and count entries at the current position. False unless
    // 0 <= count <= capacity <= kListLimit and the entries lie inside the file.
    bool read(CBinFile& file);
    // The first write remembers its position, a rewrite goes back to it; ends at the file's end.
    void write(CBinFile& file, bool rewrite);
    void addEntry(int32_t offset, const std::string& name);

    int32_t tag = 0;
    int32_t capacity = 0;
    int32_t count = 0;
    std::vector<Entry> entries;
    int64_t position = -1;
};
