#pragma once
// Replacing a file so that a failure at any point leaves the old file whole:
// the new content goes to a temporary file in the same folder, is flushed to disk,
// and is then renamed over the old name.
#include <cstddef>
#include <string>

namespace platform {

// A temporary file beside the target; commit() renames it over the target,
// and a destroyed, uncommitted file removes itself.
class AtomicFile {
public:
    explicit AtomicFile(const std::string& targetPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // The temporary file's path, for writers that open it themselves.
    const std::string& temporaryPath() const { return tempPath_; }
    int descriptor() const { return fd_; }

    bool write(const void* data, size_t size);
    // Flushes and renames over the target; false (and the old file untouched) on any failure.
    bool commit();
    // Removes the temporary file; the target is untouched.
    void discard();

private:
    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
};

// The whole file in one call.
bool writeFileAtomically(const std::string& path, const void* data, size_t size);

}  // namespace platform
