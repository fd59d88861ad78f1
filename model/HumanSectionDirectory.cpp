#include "model/HumanSectionDirectory.h"

#include <cstring>

ListSectionDirectory::ListSectionDirectory(int32_t capacity_)
    : capacity(capacity_ > 0 ? capacity_ : 0), entries(static_cast<size_t>(capacity > 0 ? capacity : 0))
{
}

bool ListSectionDirectory::read(CBinFile& file)
{
    if (!file.transferValue(tag, kTransferRead) || !file.transferValue(capacity, kTransferRead) ||
        !file.transferValue(count, kTransferRead))
        return false;
    if (count < 0 || capacity < count || capacity > kListLimit)
        return false;
    if (static_cast<int64_t>(count) * kEntrySize > file.bytesLeft())
        return false;
    entries.assign(static_cast<size_t>(count), Entry());
    for (Entry& e : entries)
        if (!file.transferValue(e.offset, kTransferRead) || !file.transfer(e.name, sizeof e.name, kTransferRead))
            return false;
    return true;
}

void ListSectionDirectory::write(CBinFile& file, bool rewrite)
{
    if (rewrite)
        file.seek(position, CBinFile::begin);
    else
        position = file.tell();
    file.transferValue(tag, kTransferWrite);
    file.transferValue(capacity, kTransferWrite);
    file.transferValue(count, kTransferWrite);
    entries.resize(static_cast<size_t>(capacity));
    for (Entry& e : entries) {
        file.transferValue(e.offset, kTransferWrite);
        file.transfer(e.name, sizeof e.name, kTransferWrite);
    }
    file.seek(0, CBinFile::end);
}

void ListSectionDirectory::addEntry(int32_t offset, const std::string& name)
{
    if (count >= capacity)
        return;
    Entry& e = entries[static_cast<size_t>(count++)];
    e.offset = offset;
    std::memset(e.name, 0, sizeof e.name);
    std::memcpy(e.name, name.data(), name.size() < sizeof e.name ? name.size() : sizeof e.name);
}
