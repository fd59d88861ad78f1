// The copy of a folder that programs change meanwhile: files that come and go during the copy
// are passed over, the files that stay are all copied.
#include "platform/tests/SharedFolderCopy.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

TEST(SharedFolderCopy, FilesThatComeAndGoDuringTheCopyArePassedOver)
{
    TempDir dir;
    const fs::path from = dir.path() + "/root";
    for (const char* folder : {"SupportFiles/DB", "SupportFiles/sys", "temp"})
        fs::create_directories(from / folder);
    for (int i = 0; i < 50; ++i)
        std::ofstream(from / "SupportFiles/sys" / ("kept" + std::to_string(i))) << i;
    std::ofstream(from / "SupportFiles/DB/generic.DB") << "database";
    fs::create_symlink("SupportFiles/DB/generic.DB", from / "link");

    std::atomic<bool> done {false};
    std::thread churn([&] {
        for (int n = 0; !done.load(); ++n) {
            const fs::path file = from / "temp" / ("part" + std::to_string(n % 7));
            const fs::path folder = from / ("scratch" + std::to_string(n % 3));
            std::ofstream(file) << n;
            fs::create_directories(folder / "inner");
            std::ofstream(folder / "inner/file") << n;
            std::error_code ec;
            fs::remove(file, ec);
            fs::remove_all(folder, ec);
        }
    });
    for (int copy = 0; copy < 40; ++copy) {
        const fs::path to = dir.path() + "/copy" + std::to_string(copy);
        EXPECT_NO_THROW(copySharedFolder(from, to));
        for (int i = 0; i < 50; ++i)
            EXPECT_TRUE(fs::exists(to / "SupportFiles/sys" / ("kept" + std::to_string(i)))) << copy << " " << i;
        EXPECT_TRUE(fs::is_symlink(to / "link"));
        EXPECT_TRUE(fs::exists(to / "SupportFiles/DB/generic.DB"));
    }
    done = true;
    churn.join();
}

TEST(SharedFolderCopy, AMissingFolderCopiesNothingAndAnUnwritableTargetThrows)
{
    TempDir dir;
    EXPECT_NO_THROW(copySharedFolder(dir.path() + "/missing", dir.path() + "/copy"));
    EXPECT_TRUE(fs::is_empty(dir.path() + "/copy"));
    fs::create_directories(dir.path() + "/from");
    std::ofstream(dir.path() + "/from/file") << "bytes";
    std::ofstream(dir.path() + "/blocker") << "a file where the folder should go";
    EXPECT_THROW(copySharedFolder(dir.path() + "/from", dir.path() + "/blocker/copy"), fs::filesystem_error);
}

}  // namespace
