#pragma once
// A small block of int32 words shared by a program and the process it started, e.g. to
// raise a request the other side polls. Created exclusively with owner-only access under a
// per-run name; the creator removes the name once the other side has opened it.
#include <cstdint>
#include <string>

namespace platform {

class SharedControlBlock {
public:
    SharedControlBlock() = default;
    ~SharedControlBlock();
    SharedControlBlock(const SharedControlBlock&) = delete;
    SharedControlBlock& operator=(const SharedControlBlock&) = delete;

    // Creates the block of that name (a plain name, no '/'), all words 0. False when it exists.
    bool create(const std::string& name, int32_t bytes);
    // Opens an existing block of this user of at least that size.
    bool open(const std::string& name, int32_t minimumBytes);
    // Removes the name; the block stays mapped by those who opened it.
    void removeName();
    void close();

    bool isOpen() const { return words_ != nullptr; }
    const std::string& name() const { return name_; }
    // The word at that byte offset (a multiple of 4 inside the block); 0 when closed.
    int32_t word(int32_t offset) const;
    void setWord(int32_t offset, int32_t value);

private:
    bool mapFd(int fd, int32_t bytes);

    int32_t* words_ = nullptr;
    int32_t bytes_ = 0;
    std::string name_;
    bool nameOwned_ = false;
};

}  // namespace platform
