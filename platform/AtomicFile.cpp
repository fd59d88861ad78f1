#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

AtomicFile::AtomicFile(const std::string& targetPath) : target_(targetPath)
{
    std::vector<char> pattern(targetPath.begin(), targetPath.end());
    const char suffix[] = ".tmpXXXXXX";
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);
    fd_ = ::mkstemp(pattern.data());
    if (fd_ >= 0) {
        tempPath_ = pattern.data();
        // Keep the mode an existing file had; a new file gets the usual 0644.
        struct stat st {};
        ::fchmod(fd_, ::stat(targetPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
    }
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::write(const void* data, size_t size)
{
    if (fd_ < 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd_, bytes, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFile::commit()
{
    if (fd_ < 0)
        return false;
    bool ok = ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok && std::rename(tempPath_.c_str(), target_.c_str()) == 0) {
        tempPath_.clear();
        return true;
    }
    discard();
    return false;
}

void AtomicFile::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        std::remove(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool writeFileAtomically(const std::string& path, const void* data, size_t size)
{
    AtomicFile file(path);
    return file.write(data, size) && file.commit();
}

}  // namespace platform
