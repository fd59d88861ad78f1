#pragma once
// The binary file through which every versioned record is stored. One transfer routine per
// record serves both directions: direction 0 writes the record to the file, any other value
// reads it from the file. Values are little-endian images as they lie in memory.
// A CBinFile works on a disk file or on a memory buffer (for record images sent elsewhere).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

constexpr int kTransferWrite = 0;
constexpr int kTransferRead = 1;

inline bool isReading(int direction) { return direction != kTransferWrite; }

// An I/O error other than the end of the file.
class CFileException : public std::runtime_error {
public:
    enum Cause { generic = 1, fileNotFound, accessDenied, diskFull, endOfFile, badSeek, hardIO };
    CFileException(Cause cause, int osError);
    Cause cause() const { return cause_; }
    int osError() const { return osError_; }

private:
    Cause cause_;
    int osError_;
};

class CBinFile {
public:
    enum OpenMode { modeRead, modeCreate, modeReadWrite };
    enum SeekOrigin { begin, current, end };

    CBinFile();
    ~CBinFile();
    CBinFile(const CBinFile&) = delete;
    CBinFile& operator=(const CBinFile&) = delete;

    // modeCreate creates or empties the file; false when it cannot be opened.
    bool open(const std::string& path, OpenMode mode);
    // Works on a memory buffer: empty for writing, or the given bytes for reading.
    void openMemory(std::vector<char> bytes = {});
    // Reads the whole file into memory and works on that copy, keeping the path: a file read
    // through many small transfers is read at the speed of one. False when it cannot be read.
    bool openWholeForReading(const std::string& path);
    bool isInMemory() const { return inMemory_; }
    void close();
    bool isOpen() const;
    const std::string& path() const { return path_; }
    // The bytes of a memory file written to or given to openMemory.
    const std::vector<char>& memory() const { return memory_; }
    // Makes room for a memory file of that many bytes, so that it grows without moving.
    void reserveMemory(size_t bytes);
    // Takes the bytes of a memory file written to (the file is then closed).
    std::vector<char> takeMemory();
    // The bytes of any memory file, read whole or not, and their number.
    const char* memoryData() const;
    size_t memorySize() const;

    // Reads or writes exactly count bytes. Read: 1 only when all arrived. Write: 1 (errors throw).
    int transfer(void* buffer, int32_t count, int direction)
    {
        if (count > 0 && isReading(direction) && readAtHand(buffer, count))
            return 1;
        return transferFurther(buffer, count, direction);
    }

    // The bytes actually read (fewer at the end of the file); throws on an I/O error.
    int32_t readChecked(void* buffer, int32_t count)
    {
        if (count > 0 && readAtHand(buffer, count))
            return count;
        return readFurther(buffer, count);
    }
    // Writes all bytes; throws on an I/O error.
    void writeChecked(const void* buffer, int32_t count);

    // Fixed-buffer string: int32 length, then min(length, capacity) bytes. A stored text as long
    // as the buffer or longer keeps capacity - 1 characters; the reader stays in step with a
    // writer of the same capacity by design.
    int transferString(char* buffer, int32_t capacity, int direction);
    // Heap string: int32 length, then that many bytes. A length that is negative or larger than
    // the bytes left in the file fails the transfer.
    int transferAllocString(std::string& text, int direction);

    // One value of fixed size, as its memory image.
    template <typename T>
    int transferValue(T& value, int direction)
    {
        return transfer(&value, static_cast<int32_t>(sizeof(T)), direction);
    }

    int64_t seek(int64_t offset, SeekOrigin origin);
    int64_t tell() const { return inMemory_ ? memoryPos_ : tellAny(); }
    int64_t length() const;
    // Bytes from the current position to the end.
    int64_t bytesLeft() const
    {
        if (whole_)
            return memoryPos_ < static_cast<int64_t>(wholeSize_) ? static_cast<int64_t>(wholeSize_) - memoryPos_ : 0;
        return bytesLeftAny();
    }
    void flush();

private:
    // A read that lies wholly in the bytes at hand (a file in memory, or the window of a file
    // read through one) is a copy and nothing more: records are read a few bytes at a time.
    bool readAtHand(void* buffer, int32_t count)
    {
        if (fd_ >= 0) {
            const int64_t offset = position_ - windowStart_;
            if (offset < 0 || offset + count > windowLength_)
                return false;
            std::memcpy(buffer, window_.get() + offset, static_cast<size_t>(count));
            position_ += count;
            return true;
        }
        if (!inMemory_ || memoryPos_ < 0)
            return false;
        const char* data = whole_ ? whole_.get() : memory_.data();
        const size_t size = whole_ ? wholeSize_ : memory_.size();
        if (static_cast<uint64_t>(memoryPos_) + static_cast<uint64_t>(count) > size)
            return false;
        std::memcpy(buffer, data + memoryPos_, static_cast<size_t>(count));
        memoryPos_ += count;
        return true;
    }
    int transferFurther(void* buffer, int32_t count, int direction);
    int32_t readFurther(void* buffer, int32_t count);
    int64_t tellAny() const;
    int64_t bytesLeftAny() const;
    int32_t readThroughWindow(char* out, int32_t count);

    std::FILE* file_ = nullptr;
    // A regular file opened for reading only: its descriptor, its length at the opening, the
    // read position and the window of bytes read around it.
    int fd_ = -1;
    int64_t readLength_ = -1;
    int64_t position_ = 0;
    std::unique_ptr<char[]> window_;
    int64_t windowStart_ = 0;
    int64_t windowLength_ = 0;
    bool inMemory_ = false;
    std::vector<char> memory_;
    // A file read whole, held without the vector's clearing of its bytes.
    std::unique_ptr<char[]> whole_;
    size_t wholeSize_ = 0;
    int64_t memoryPos_ = 0;
    std::string path_;
};
