#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

constexpr char kSuffix[] = ".tmp";
constexpr size_t kRandomLength = 6;  // the XXXXXX of mkstemp

// The folder and the file name of a path.
void splitPath(const std::string& path, std::string& folder, std::string& name)
{
    const size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? std::string(".") : (slash == 0 ? std::string("/") : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// True for a name that mkstemp made from the target's name and the suffix.
bool isTemporaryName(const std::string& entry, const std::string& target)
{
    const std::string prefix = target + kSuffix;
    if (entry.size() != prefix.size() + kRandomLength || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

}  // namespace

int removeStaleTemporaryFiles(const std::string& targetPath)
{
    std::string folder, name;
    splitPath(targetPath, folder, name);
    if (name.empty())
        return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    std::vector<std::string> candidates;
    while (dirent* entry = ::readdir(dir))
        if (isTemporaryName(entry->d_name, name))
            candidates.push_back(folder + "/" + entry->d_name);
    ::closedir(dir);
    int removed = 0;
    for (const std::string& path : candidates) {
        // Only a plain file of this user that no running save holds locked.
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Still the same file under that name, then gone.
            struct stat now {};
            if (::lstat(path.c_str(), &now) == 0 && now.st_ino == st.st_ino && now.st_dev == st.st_dev &&
                ::unlink(path.c_str()) == 0)
                ++removed;
        }
        ::close(fd);
    }
    return removed;
}

AtomicFile::AtomicFile(const std::string& targetPath) : target_(targetPath)
{
    removeStaleTemporaryFiles(targetPath);
    std::vector<char> pattern(targetPath.begin(), targetPath.end());
    const char suffix[] = ".tmpXXXXXX";
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    tempPath_ = pattern.data();
    // Held until the file is renamed or removed: a later save leaves it alone meanwhile.
    ::flock(fd_, LOCK_EX);
    giveReplacingFileTheTargetsMode(fd_, targetPath);
}

mode_t processUmask()
{
    // The kernel reports it without changing it; older kernels lack the line, and then it is read
    // by setting it and putting it back (once: the program never changes its umask).
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found)
            return static_cast<mode_t>(mask & 0777);
    }
    static const mode_t fallback = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return mask;
    }();
    return fallback;
}

mode_t newFileMode()
{
    return static_cast<mode_t>(0666 & ~processUmask());
}

void giveReplacingFileTheTargetsMode(int descriptor, const std::string& targetPath)
{
    struct stat st {};
    ::fchmod(descriptor, ::stat(targetPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode());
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
            error_ = errno;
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
    // Renamed while still locked, so no other save takes it for one left behind.
    const bool ok = (!flush_ || ::fsync(fd_) == 0) && std::rename(tempPath_.c_str(), target_.c_str()) == 0;
    if (!ok)
        error_ = errno;
    ::close(fd_);  // the data were flushed before the rename (when asked to be)
    fd_ = -1;
    if (!ok) {
        discard();
        return false;
    }
    tempPath_.clear();
    return true;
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
