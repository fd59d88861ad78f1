#pragma once
// A small block of int32 words shared by a program and the process it started, e.g. to raise a
// request the other side polls. The program creates it as an anonymous memory file sealed
// against resizing and hands its descriptor to the process it starts; no name exists that
// another process could open, and nothing stays behind when either side ends.
#include <cstdint>
#include <string>

namespace platform {

class SharedControlBlock {
public:
    SharedControlBlock() = default;
    ~SharedControlBlock();
    SharedControlBlock(const SharedControlBlock&) = delete;
    SharedControlBlock& operator=(const SharedControlBlock&) = delete;

    // Creates the block (the label names it in the process's memory maps), all words 0.
    bool create(const std::string& label, int32_t bytes);
    // The descriptor of a created block for the process to be started (close-on-exec: it
    // reaches only the process it is handed to), or -1 once released.
    int descriptor() const { return fd_; }
    // Closes the descriptor once the other process has its copy; the block stays mapped.
    void releaseDescriptor();
    // Maps the block behind an inherited descriptor: sealed against shrinking, of at least that
    // size. The descriptor stays the caller's.
    bool open(int descriptor, int32_t minimumBytes);
    void close();

    bool isOpen() const { return words_ != nullptr; }
    // The word at that byte offset (a multiple of 4 inside the block); 0 when closed.
    int32_t word(int32_t offset) const;
    void setWord(int32_t offset, int32_t value);

private:
    int32_t* words_ = nullptr;
    int32_t bytes_ = 0;
    int fd_ = -1;
};

}  // namespace platform
