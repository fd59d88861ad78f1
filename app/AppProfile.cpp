#include "app/AppProfile.h"

#include "platform/ProfileFile.h"

#include <algorithm>

namespace {
constexpr const char* kRecentSection = "Recent File List";
}

void RecentFileList::add(const std::string& path)
{
    // A line end would break the profile's line structure.
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos)
        return;
    remove(path);
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > capacity_)
        paths_.resize(capacity_);
}

void RecentFileList::remove(const std::string& path)
{
    paths_.erase(std::remove(paths_.begin(), paths_.end(), path), paths_.end());
}

void RecentFileList::read(const std::string& profilePath)
{
    paths_.clear();
    for (size_t i = 1; i <= capacity_; ++i) {
        std::string path = platform::getProfileString(profilePath, kRecentSection, "File" + std::to_string(i), "", 4096);
        if (!path.empty() && std::find(paths_.begin(), paths_.end(), path) == paths_.end())
            paths_.push_back(path);
    }
}

bool RecentFileList::write(const std::string& profilePath) const
{
    bool ok = true;
    for (size_t i = 1; i <= capacity_; ++i) {
        std::string path = i <= paths_.size() ? paths_[i - 1] : std::string();
        ok = platform::writeProfileString(profilePath, kRecentSection, "File" + std::to_string(i), path) && ok;
    }
    return ok;
}
