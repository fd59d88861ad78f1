/*
 * Moves bytes between a caller's buffers and one of several stores: a stdio stream, a descriptor
 * read through a window, a buffer read whole, or a vector that grows as it is written. The opening
 * methods close the former store first; reads, writes, seeks and lengths then ask for memory
 * first, the descriptor next and the stream last. Reads that the inline copy in the header cannot
 * serve arrive here and may come back short at the end, while I/O errors throw CFileException.
 */
#include "foundation/CBinFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CFileException::Cause causeOf(int error)
{
    switch (error) {
    case ENOENT:
        return CFileException::fileNotFound;
    case EACCES:
    case EPERM:
        return CFileException::accessDenied;
    case ENOSPC:
        return CFileException::diskFull;
    case EIO:
        return CFileException::hardIO;
    default:
        return CFileException::generic;
    }
}

}  // namespace

CFileException::CFileException(Cause cause, int osError)
    : std::runtime_error(std::string("file error: ") + std::strerror(osError)), cause_(cause), osError_(osError)
{
}

CBinFile::CBinFile() = default;

CBinFile::~CBinFile()
{
    close();
}

bool CBinFile::open(const std::string& path, OpenMode mode)
{
    // Closing comes before the attempt, so a failed open leaves the object closed rather than on
    // its former file.
    close();
    if (mode == modeRead) {
        // A regular file only read is read through a window of its own: small transfers are
        // copies out of the window, large ones go from the file straight to their destination,
        // and the length is the file's at the opening.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            fd_ = fd;
            readLength_ = static_cast<int64_t>(info.st_size);
            position_ = 0;
            // close() keeps the window's buffer and bounds. A zero length makes the window miss,
            // so bytes of the previous file are not served for this one.
            windowStart_ = 0;
            windowLength_ = 0;
            path_ = path;
            return true;
        }
        ::close(fd);
    }
    const char* how = mode == modeRead ? "rb" : mode == modeCreate ? "w+b" : "r+b";
    file_ = std::fopen(path.c_str(), how);
    if (!file_)
        return false;
    path_ = path;
    return true;
}

bool CBinFile::openWholeForReading(const std::string& path)
{
    close();
    // One open, one size and reads straight into the buffer (no stdio buffer between).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0;
    const size_t size = ok ? static_cast<size_t>(info.st_size) : 0;
    // The bytes are read into a buffer that is not cleared first: every byte is overwritten.
    std::unique_ptr<char[]> bytes;
    if (ok) {
        // The extra byte gives an empty file a block too, as a non-null whole_ is what marks a
        // file read whole. The nothrow form turns a lack of memory into a false result.
        bytes.reset(new (std::nothrow) char[size + 1]);
        ok = bytes != nullptr;
    }
    size_t done = 0;
    while (ok && done < size) {
        const ssize_t got = ::read(fd, bytes.get() + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero before size bytes have arrived means that the file shrank after fstat, which counts
        // as a failure.
        if (got <= 0)
            ok = false;
        else
            done += static_cast<size_t>(got);
    }
    ::close(fd);
    if (!ok)
        return false;
    // openMemory() calls close(), which drops whole_, wholeSize_ and path_; the three are
    // therefore set after it.
    openMemory();
    whole_ = std::move(bytes);
    wholeSize_ = size;
    path_ = path;
    return true;
}

void CBinFile::openMemory(std::vector<char> bytes)
{
    close();
    inMemory_ = true;
    memory_ = std::move(bytes);
    memoryPos_ = 0;
}

void CBinFile::reserveMemory(size_t bytes)
{
    if (inMemory_ && !whole_)
        memory_.reserve(bytes);
}

std::vector<char> CBinFile::takeMemory()
{
    std::vector<char> bytes;
    // The caller gets the buffer itself, without a copy. A file read whole and not written since
    // gives an empty vector, because its bytes are in whole_.
    bytes.swap(memory_);
    close();
    memoryPos_ = 0;
    return bytes;
}

const char* CBinFile::memoryData() const
{
    return whole_ ? whole_.get() : memory_.data();
}

size_t CBinFile::memorySize() const
{
    return whole_ ? wholeSize_ : memory_.size();
}

void CBinFile::close()
{
    // fclose writes out what stdio still holds and its result is not passed on, so a writer that
    // must learn of a failure calls flush() first.
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    inMemory_ = false;
    readLength_ = -1;
    whole_.reset();
    wholeSize_ = 0;
    path_.clear();
}

bool CBinFile::isOpen() const
{
    return file_ != nullptr || inMemory_ || fd_ >= 0;
}

int CBinFile::transferFurther(void* buffer, int32_t count, int direction)
{
    // A negative count fails in both directions, while a count of zero succeeds and touches
    // nothing.
    if (count < 0)
        return 0;
    if (isReading(direction))
        return readFurther(buffer, count) == count ? 1 : 0;
    writeChecked(buffer, count);
    return 1;
}

int32_t CBinFile::readFurther(void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    if (inMemory_) {
        // A seek may have gone beyond the end: with 10 bytes and position 14, available is -4 and
        // the clamp makes it a read of 0 bytes.
        int64_t available = static_cast<int64_t>(memorySize()) - memoryPos_;
        int32_t n = static_cast<int32_t>(std::min<int64_t>(count, std::max<int64_t>(available, 0)));
        if (n > 0)
            std::memcpy(buffer, memoryData() + memoryPos_, static_cast<size_t>(n));
        memoryPos_ += n;
        return n;
    }
    if (fd_ >= 0)
        return readThroughWindow(static_cast<char*>(buffer), count);
    if (!file_)
        throw CFileException(CFileException::generic, EBADF);
    size_t n = std::fread(buffer, 1, static_cast<size_t>(count), file_);
    // A short count is the end of the file unless ferror says otherwise. The flag is cleared so
    // that it does not mark the next short read as an error.
    if (n < static_cast<size_t>(count) && std::ferror(file_)) {
        int error = errno;
        std::clearerr(file_);
        throw CFileException(causeOf(error), error);
    }
    return static_cast<int32_t>(n);
}

void CBinFile::writeChecked(const void* buffer, int32_t count)
{
    if (count <= 0)
        return;
    if (inMemory_) {
        // A file read whole becomes a writable copy at its first write.
        if (whole_) {
            memory_.assign(whole_.get(), whole_.get() + wholeSize_);
            whole_.reset();
            wholeSize_ = 0;
        }
        const size_t at = static_cast<size_t>(memoryPos_);
        const size_t end = at + static_cast<size_t>(count);
        const char* bytes = static_cast<const char*>(buffer);
        // Bytes over the existing ones are copied over them; the rest is appended without the
        // vector's clearing of new bytes first (a gap left by a seek beyond the end is zeros).
        if (memory_.size() < at)
            memory_.resize(at);
        // After the resize the size is at least at, so the subtraction cannot wrap. Writing 5
        // bytes at position 8 of a 10-byte file gives end 13 and over 2: two bytes are replaced
        // and three appended.
        const size_t over = std::min(end, memory_.size()) - at;
        if (over > 0)
            std::memcpy(memory_.data() + at, bytes, over);
        if (over < static_cast<size_t>(count))
            memory_.insert(memory_.end(), bytes + over, bytes + count);
        memoryPos_ = static_cast<int64_t>(end);
        return;
    }
    if (fd_ >= 0)
        throw CFileException(CFileException::generic, EBADF);
    if (!file_)
        throw CFileException(CFileException::generic, EBADF);
    if (std::fwrite(buffer, 1, static_cast<size_t>(count), file_) != static_cast<size_t>(count)) {
        int error = errno;
        std::clearerr(file_);
        throw CFileException(causeOf(error), error);
    }
}

// Reads at the position until count bytes arrived or the file ended: the window's bytes first,
// then large remainders straight from the file, small ones through a window read at the
// position.
int32_t CBinFile::readThroughWindow(char* out, int32_t count)
{
    // Files are often opened for a few small records: the window stays small.
    constexpr int64_t kWindowSize = int64_t(1) << 16;
    // Transfers at least this long bypass the window.
    constexpr int64_t kDirect = kWindowSize;
    // pread may deliver less than was asked, so it is repeated; a result below want therefore
    // means the end of the file. The offset is passed in each time and the descriptor's own
    // position stays unused.
    auto readAt = [this](char* into, int64_t want, int64_t at) {
        int64_t got = 0;
        while (got < want) {
            const ssize_t n = ::pread(fd_, into + got, static_cast<size_t>(want - got), static_cast<off_t>(at + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                const int error = errno;
                throw CFileException(causeOf(error), error);
            }
            if (n == 0)
                break;
            got += n;
        }
        return got;
    };
    int32_t done = 0;
    while (done < count) {
        if (position_ >= windowStart_ && position_ < windowStart_ + windowLength_) {
            // With the window covering 0 to 65536, a read of 20 bytes at 65530 copies 6 here; the
            // next round refills the window at 65536 for the other 14.
            const int64_t n = std::min<int64_t>(count - done, windowStart_ + windowLength_ - position_);
            std::memcpy(out + done, window_.get() + (position_ - windowStart_), static_cast<size_t>(n));
            done += static_cast<int32_t>(n);
            position_ += n;
            continue;
        }
        const int64_t want = count - done;
        if (want >= kDirect) {
            const int64_t got = readAt(out + done, want, position_);
            done += static_cast<int32_t>(got);
            position_ += got;
            break;
        }
        if (!window_)
            window_.reset(new char[static_cast<size_t>(kWindowSize)]);
        windowStart_ = position_;
        windowLength_ = readAt(window_.get(), kWindowSize, position_);
        // An empty window means the position is at or beyond the end; without this exit the loop
        // would not finish.
        if (windowLength_ == 0)
            break;
    }
    return done;
}

int CBinFile::transferString(char* buffer, int32_t capacity, int direction)
{
    int32_t length = 0;
    if (!isReading(direction))
        length = buffer && capacity > 0 ? static_cast<int32_t>(strnlen(buffer, static_cast<size_t>(capacity))) : 0;
    if (!transferValue(length, direction))
        return 0;
    if (length < 0)
        return 0;
    if (length == 0) {
        if (isReading(direction) && buffer && capacity > 0)
            buffer[0] = '\0';
        return 1;
    }
    if (!buffer || capacity <= 0)
        return 0;
    // The text and its terminator both fit: a length of 5 stores 4 + 5 bytes, and the reader adds
    // the terminator at index 5, since it is not in the file.
    if (length < capacity) {
        if (!transfer(buffer, length, direction))
            return 0;
        if (isReading(direction))
            buffer[length] = '\0';
        return 1;
    }
    // As long as the buffer or longer: exactly capacity bytes, the last one becomes the terminator.
    if (!isReading(direction)) {
        // The writer's text is longer than its buffer only through a caller's fault; write what fits.
        std::vector<char> copy(buffer, buffer + capacity);
        // The stored length stays equal to capacity although the last byte becomes zero, so a
        // reader of the same capacity takes the long branch too and consumes the same bytes.
        copy[static_cast<size_t>(capacity) - 1] = '\0';
        if (!transfer(copy.data(), capacity, direction))
            return 0;
        buffer[capacity - 1] = '\0';
        return 1;
    }
    if (!transfer(buffer, capacity, direction))
        return 0;
    buffer[capacity - 1] = '\0';
    return 1;
}

int CBinFile::transferAllocString(std::string& text, int direction)
{
    int32_t length = isReading(direction) ? 0 : static_cast<int32_t>(text.size());
    if (!transferValue(length, direction) || length < 0)
        return 0;
    if (isReading(direction)) {
        // Checked before the string is made, so a damaged length cannot ask for a huge allocation.
        if (length > bytesLeft())
            return 0;
        // text changes only after the bytes have all arrived.
        std::string value(static_cast<size_t>(length), '\0');
        if (length > 0 && !transfer(&value[0], length, direction))
            return 0;
        text = std::move(value);
        return 1;
    }
    if (length > 0)
        writeChecked(text.data(), length);
    return 1;
}

int64_t CBinFile::seek(int64_t offset, SeekOrigin origin)
{
    if (inMemory_) {
        int64_t base = origin == begin ? 0 : origin == current ? memoryPos_ : static_cast<int64_t>(memorySize());
        if (base + offset < 0)
            throw CFileException(CFileException::badSeek, EINVAL);
        // Positions beyond the end are allowed: reads there give nothing and a write fills the gap
        // with zeros.
        memoryPos_ = base + offset;
        return memoryPos_;
    }
    if (fd_ >= 0) {
        int64_t base = origin == begin ? 0 : origin == current ? position_ : readLength_;
        if (base + offset < 0)
            throw CFileException(CFileException::badSeek, EINVAL);
        // Only the number moves. The window stays as it is, so a return to bytes inside it needs
        // no system call.
        position_ = base + offset;
        return position_;
    }
    if (!file_)
        throw CFileException(CFileException::generic, EBADF);
    int whence = origin == begin ? SEEK_SET : origin == current ? SEEK_CUR : SEEK_END;
    if (fseeko(file_, static_cast<off_t>(offset), whence) != 0)
        throw CFileException(CFileException::badSeek, errno);
    return tell();
}

int64_t CBinFile::tellAny() const
{
    if (inMemory_)
        return memoryPos_;
    if (fd_ >= 0)
        return position_;
    return file_ ? static_cast<int64_t>(ftello(file_)) : 0;
}

int64_t CBinFile::length() const
{
    if (inMemory_)
        return static_cast<int64_t>(memorySize());
    if (fd_ >= 0)
        return readLength_;
    if (!file_)
        return 0;
    // The length comes from the stream instead of fstat because seeking writes out buffered bytes,
    // which then count too; the position is put back afterwards.
    off_t here = ftello(file_);
    fseeko(file_, 0, SEEK_END);
    off_t size = ftello(file_);
    fseeko(file_, here, SEEK_SET);
    return static_cast<int64_t>(size);
}

int64_t CBinFile::bytesLeftAny() const
{
    return std::max<int64_t>(length() - tell(), 0);
}

void CBinFile::flush()
{
    // The stream alone holds back written bytes. fflush hands them to the system, which is not yet
    // the disk.
    if (file_ && std::fflush(file_) != 0) {
        int error = errno;
        throw CFileException(causeOf(error), error);
    }
}
