// The debug log lives in the user's own state folder, readable by the user alone, and does not
// grow without end.
#include "foundation/DebugLog.h"
#include "foundation/tests/ResourceTestSupport.h"
#include "platform/PathMapping.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Gives each test a home of its own with logging switched on. The state folder and the ini file
// must be set before the settings are reloaded, because the reload is what picks them up.
class DebugLogTest : public ::testing::Test {
protected:
    DebugLogTest()
    {
        home.env.set("XDG_STATE_HOME", home.home.path() + "/state");
        fs::create_directories(platform::systemRootFolder());
        writeTextFile(platform::mapWindowsPath("C:\\veldra.ini"), "[Debug]\nLogFile=1\n");
        reloadDebugLogSettings();
    }
    // The body runs before the member home is destroyed, so the ini file is removed and the
    // settings reloaded while the isolated home still applies.
    ~DebugLogTest() override
    {
        fs::remove(platform::mapWindowsPath("C:\\veldra.ini"));
        reloadDebugLogSettings();
    }
    IsolatedHome home;
};

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Keeps the permission bits and drops the file type, so the result compares directly with 0700
    // or 0600.
    return info.st_mode & 0777;
}

TEST_F(DebugLogTest, TheLogIsTheUsersOwn)
{
    const std::string path = debugLogPath();
    EXPECT_EQ(path, home.home.path() + "/state/veldra/QELLogFile.txt");
    logDebugLine("Path DP_TEMP = /cases/temp/");
    ASSERT_TRUE(fs::exists(path));
    EXPECT_EQ(modeOf(home.home.path() + "/state/veldra"), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // A stamp of 12 characters and " - " make 15, so a longer line has a message.
    ASSERT_GT(line.size(), 15u);
    EXPECT_EQ(line.substr(2, 1), ":");
    EXPECT_EQ(line.substr(12), " - Path DP_TEMP = /cases/temp/");
}

TEST_F(DebugLogTest, AFullLogIsKeptOnceAndBegunAgain)
{
    const std::string path = debugLogPath();
    logDebugLine("first");
    // Grows the file to exactly the cap without writing that much text; reaching the cap already
    // counts as full.
    fs::resize_file(path, static_cast<uintmax_t>(kDebugLogSizeCap));
    logDebugLine("after the cap");
    EXPECT_EQ(fs::file_size(path + ".1"), static_cast<uintmax_t>(kDebugLogSizeCap));
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.substr(12), " - after the cap");
    EXPECT_FALSE(std::getline(in, line));
    // Another full log replaces the kept one: at most twice the cap on disk.
    fs::resize_file(path, static_cast<uintmax_t>(kDebugLogSizeCap) + 10);
    logDebugLine("third");
    EXPECT_EQ(fs::file_size(path + ".1"), static_cast<uintmax_t>(kDebugLogSizeCap) + 10);
}

TEST_F(DebugLogTest, SwitchedOffWritesNothing)
{
    writeTextFile(platform::mapWindowsPath("C:\\veldra.ini"), "[Debug]\nLogFile=0\n");
    // The fixture has already loaded LogFile=1, so the changed ini file takes effect only after
    // this.
    reloadDebugLogSettings();
    EXPECT_EQ(debugLogPath(), "");
    logDebugLine("nothing");
    EXPECT_FALSE(fs::exists(home.home.path() + "/state/veldra/QELLogFile.txt"));
}

}  // namespace
