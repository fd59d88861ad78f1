#pragma once
// Replacing a file so that a failure at any point leaves the old file whole:
// the new content goes to a temporary file in the same folder, is flushed to disk,
// and is then renamed over the old name.
//
// A save that is killed midway leaves its temporary file behind. Each temporary file is locked
// while its save runs, so the next save of the same target can tell those left behind from those
// still being written, and removes them.
#include <cstddef>
#include <string>
#include <sys/types.h>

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

    // Whether commit() flushes the content to the disk before the rename (the default). A file
    // that is made again from its source (a translator's output) may skip the wait: the rename
    // still never shows a part-written file.
    void setFlushToDisk(bool flush) { flush_ = flush; }

    bool write(const void* data, size_t size);
    // Flushes and renames over the target; false (and the old file untouched) on any failure,
    // with the system's error number in error().
    bool commit();
    // Removes the temporary file; the target is untouched.
    void discard();
    // The error number of the last failure (0 when none).
    int error() const { return error_; }

private:
    std::string target_;
    std::string tempPath_;
    int fd_ = -1;
    int error_ = 0;
    bool flush_ = true;
};

// The whole file in one call.
bool writeFileAtomically(const std::string& path, const void* data, size_t size);

// Removes the temporary files of earlier saves of the target that are no longer being written
// (their save ended without finishing); gives how many it removed.
int removeStaleTemporaryFiles(const std::string& targetPath);

// Gives a file made to replace the target (mkstemp makes it 0600) the mode the target has, or
// that of a newly made file (newFileMode) when there is no target yet, so the finished file is as
// readable as a plainly written one.
void giveReplacingFileTheTargetsMode(int descriptor, const std::string& targetPath);

// The process's file mode creation mask, read without changing it.
mode_t processUmask();
// The mode a plainly created file gets: 0666 less the umask.
mode_t newFileMode();

}  // namespace platform
