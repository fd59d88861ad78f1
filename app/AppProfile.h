#pragma once
// The application's profile (app/api/ProfilePath.h says where it is): the window placement, the
// recent-file list, the toolbar state, the last choices of dialogs.
#include "app/api/ProfilePath.h"

#include <string>
#include <vector>

// The recent-file list of the File menu: newest first, at most `capacity` paths, each once.
class RecentFileList {
public:
    explicit RecentFileList(size_t capacity = 5) : capacity_(capacity) {}

    // Puts the path first (moving it when listed, dropping the oldest beyond the capacity).
    void add(const std::string& path);
    void remove(const std::string& path);
    const std::vector<std::string>& paths() const { return paths_; }
    size_t capacity() const { return capacity_; }

    // Section "Recent File List", keys "File1" to "File<capacity>".
    void read(const std::string& profilePath);
    bool write(const std::string& profilePath) const;

private:
    size_t capacity_;
    std::vector<std::string> paths_;
};
