#pragma once
// Copies a folder that running programs may be changing at the same time: the build's shipped
// root folder, where the programs that tests start keep their temporary files and make their
// data folders. A file or folder that is gone by the time it is copied is passed over; any other
// failure throws, as std::filesystem::copy does.
#include <filesystem>
#include <string>
#include <system_error>

inline void copySharedFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    std::error_code listing;
    fs::directory_iterator entries(from, listing);
    if (listing) {
        if (listing == std::errc::no_such_file_or_directory)
            return;
        throw fs::filesystem_error("cannot list the folder", from, listing);
    }
    for (const fs::directory_entry& entry : entries) {
        const fs::path target = to / entry.path().filename();
        std::error_code status;
        const fs::file_status kind = entry.symlink_status(status);
        if (status == std::errc::no_such_file_or_directory)
            continue;
        if (fs::is_directory(kind)) {
            copySharedFolder(entry.path(), target);
            continue;
        }
        std::error_code copied;
        if (fs::is_symlink(kind))
            fs::copy_symlink(entry.path(), target, copied);
        else
            fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, copied);
        if (copied && copied != std::errc::no_such_file_or_directory)
            throw fs::filesystem_error("cannot copy", entry.path(), target, copied);
    }
}
