#include "platform/SharedControlBlock.h"

#include <atomic>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool plainName(const std::string& name)
{
    return !name.empty() && name.size() < 250 && name.find('/') == std::string::npos;
}

}  // namespace

SharedControlBlock::~SharedControlBlock()
{
    close();
}

bool SharedControlBlock::mapFd(int fd, int32_t bytes)
{
    void* p = mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED)
        return false;
    words_ = static_cast<int32_t*>(p);
    bytes_ = bytes;
    return true;
}

bool SharedControlBlock::create(const std::string& name, int32_t bytes)
{
    close();
    if (!plainName(name) || bytes < 4 || bytes % 4 != 0)
        return false;
    const std::string path = "/" + name;
    int fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    if (fchmod(fd, 0600) != 0 || ftruncate(fd, bytes) != 0) {
        ::close(fd);
        shm_unlink(path.c_str());
        return false;
    }
    if (!mapFd(fd, bytes)) {
        shm_unlink(path.c_str());
        return false;
    }
    name_ = name;
    nameOwned_ = true;
    return true;
}

bool SharedControlBlock::open(const std::string& name, int32_t minimumBytes)
{
    close();
    if (!plainName(name) || minimumBytes < 4)
        return false;
    int fd = shm_open(("/" + name).c_str(), O_RDWR, 0);
    if (fd < 0)
        return false;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0 || st.st_size < minimumBytes ||
        st.st_size > (1 << 20)) {
        ::close(fd);
        return false;
    }
    if (!mapFd(fd, int32_t(st.st_size)))
        return false;
    name_ = name;
    return true;
}

void SharedControlBlock::removeName()
{
    if (nameOwned_)
        shm_unlink(("/" + name_).c_str());
    nameOwned_ = false;
}

void SharedControlBlock::close()
{
    removeName();
    if (words_)
        munmap(words_, size_t(bytes_));
    words_ = nullptr;
    bytes_ = 0;
    name_.clear();
}

int32_t SharedControlBlock::word(int32_t offset) const
{
    if (!words_ || offset < 0 || offset % 4 != 0 || offset + 4 > bytes_)
        return 0;
    return reinterpret_cast<std::atomic<int32_t>*>(words_ + offset / 4)->load();
}

void SharedControlBlock::setWord(int32_t offset, int32_t value)
{
    if (!words_ || offset < 0 || offset % 4 != 0 || offset + 4 > bytes_)
        return;
    reinterpret_cast<std::atomic<int32_t>*>(words_ + offset / 4)->store(value);
}

}  // namespace platform
