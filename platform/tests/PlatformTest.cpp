#include "platform/AtomicFile.h"
#include "platform/Environment.h"
#include "platform/Files.h"
#include "platform/PathMapping.h"
#include "platform/ProfileFile.h"
#include "platform/ShellFolders.h"
#include "TempDir.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>
#include <sstream>

using namespace platform;

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

// Points HOME and the XDG variables at a temporary folder for the life of the test.
class ScopedHome {
public:
    explicit ScopedHome(const std::string& home)
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            saved_.emplace_back(name, getEnv(name));
            unsetEnv(name);
        }
        setEnv("HOME", home);
    }
    ~ScopedHome()
    {
        for (auto& [name, value] : saved_)
            value ? setEnv(name, *value) : unsetEnv(name);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(ProfileFile, ReadsWithProfileSemantics)
{
    TempDir dir;
    std::string ini = dir.file("qel.ini");
    writeText(ini, "[Other]\nQELRoot=wrong\n[QELFiles]\n  qelroot =  /data/root  \nEmpty=\n[Debug]\nLogFile=2x\nText=abc\n");
    EXPECT_EQ(getProfileString(ini, "QELFiles", "QELRoot", "", 259), "/data/root");
    EXPECT_EQ(getProfileString(ini, "qelfiles", "QELROOT", "", 5), "/data");
    EXPECT_EQ(getProfileString(ini, "QELFiles", "Empty", "dflt", 259), "");
    EXPECT_EQ(getProfileString(ini, "QELFiles", "Missing", "dflt", 259), "dflt");
    EXPECT_EQ(getProfileInt(ini, "Debug", "LogFile", 0), 2);
    EXPECT_EQ(getProfileInt(ini, "Debug", "Text", 7), 0);
    EXPECT_EQ(getProfileInt(ini, "Debug", "Absent", 7), 7);
    EXPECT_EQ(getProfileInt(dir.file("none.ini"), "Debug", "LogFile", 3), 3);
}

TEST(ProfileFile, WriteKeepsOtherLinesAndAddsSections)
{
    TempDir dir;
    std::string ini = dir.file("app.ini");
    writeText(ini, "; comment\n[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    ASSERT_TRUE(writeProfileString(ini, "a", "Y", "20"));
    ASSERT_TRUE(writeProfileString(ini, "A", "w", "4"));
    ASSERT_TRUE(writeProfileString(ini, "C", "k", "v"));
    EXPECT_EQ(readAll(ini), "; comment\n[A]\nx=1\ny=20\nw=4\n\n[B]\nz=3\n[C]\nk=v\n");
    EXPECT_EQ(getProfileString(ini, "A", "w", "", 10), "4");

    std::string fresh = dir.file("new.ini");
    ASSERT_TRUE(writeProfileString(fresh, "S", "K", "V"));
    EXPECT_EQ(readAll(fresh), "[S]\nK=V\n");
    EXPECT_FALSE(writeProfileString(dir.file("no/such/folder.ini"), "S", "K", "V"));
}

TEST(AtomicFile, UncommittedWriteLeavesTheOldFile)
{
    TempDir dir;
    std::string path = dir.file("case.qel");
    writeText(path, "old contents");
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.isOpen());
        ASSERT_TRUE(file.write("new", 3));
        // destroyed without commit: as if the program died in the middle of a save
    }
    EXPECT_EQ(readAll(path), "old contents");
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.write("new", 3));
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(readAll(path), "new");
    EXPECT_FALSE(writeFileAtomically(dir.file("missing/x"), "a", 1));
}

// A new file takes 0666 less the umask, as a plainly created one does; a replaced file keeps the
// mode it had, whatever the umask.
TEST(AtomicFile, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode)
{
    TempDir dir;
    const mode_t saved = ::umask(077);
    struct Restore {
        mode_t mask;
        ~Restore() { ::umask(mask); }
    } restore {saved};
    auto modeOf = [](const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777u;
    };
    for (const mode_t mask : {mode_t(077), mode_t(022), mode_t(002), mode_t(0)}) {
        ::umask(mask);
        EXPECT_EQ(processUmask(), mask);
        const std::string path = dir.file("new" + std::to_string(mask) + ".qel");
        ASSERT_TRUE(writeFileAtomically(path, "a", 1));
        EXPECT_EQ(modeOf(path), 0666u & ~mask) << "umask " << std::oct << mask;
    }
    const std::string kept = dir.file("kept.qel");
    writeText(kept, "old");
    ::chmod(kept.c_str(), 0640);
    ::umask(0);
    ASSERT_TRUE(writeFileAtomically(kept, "new", 3));
    EXPECT_EQ(modeOf(kept), 0640u);
    ::umask(077);
    ::chmod(kept.c_str(), 0664);
    ASSERT_TRUE(writeFileAtomically(kept, "newer", 5));
    EXPECT_EQ(modeOf(kept), 0664u);
}

// Saves killed midway leave their temporary files; the next save of that target removes every
// one of them that no running save holds, and nothing else.
TEST(AtomicFile, TheNextSaveRemovesTemporaryFilesOfKilledSaves)
{
    TempDir dir;
    const std::string path = dir.file("case.qel");
    writeText(path, "old contents");
    // Three saves killed while writing.
    for (int i = 0; i < 3; ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFile file(path);
            file.write("half", 4);
            ::kill(::getpid(), SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    ASSERT_EQ(entries().size(), 2u) << "the case and the last left-over: each save removed the one before";
    // Names that are not this target's temporary files, and a link, stay.
    for (const char* name : {"case.qel.tmpAB12", "case.qel.tmpAB12345", "other.qel.tmpABC123", "case.qelx.tmpABC123",
                             "case.qel.tmp-B.123"})
        writeText(dir.file(name), "keep");
    ::symlink(path.c_str(), dir.file("case.qel.tmpLINK01").c_str());

    AtomicFile running(path);  // a save of the same target still under way
    ASSERT_TRUE(running.isOpen());
    {
        AtomicFile next(path);
        ASSERT_TRUE(next.write("new", 3));
        ASSERT_TRUE(next.commit());
    }
    EXPECT_EQ(readAll(path), "new");
    std::vector<std::string> expected = {"case.qel", "case.qel.tmp-B.123", "case.qel.tmpAB12", "case.qel.tmpAB12345",
                                         "case.qel.tmpLINK01", "case.qelx.tmpABC123", "other.qel.tmpABC123",
                                         running.temporaryPath().substr(dir.path().size() + 1)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(), expected);
    EXPECT_EQ(readAll(path), "new") << "the link's target is untouched";
    running.discard();
    EXPECT_EQ(removeStaleTemporaryFiles(path), 0);
}

TEST(PathMapping, MapsWindowsTexts)
{
    TempDir dir;
    ScopedHome home(dir.path());
    EXPECT_EQ(systemRootFolder(), dir.path() + "/.config/veldra");
    EXPECT_EQ(mapWindowsPath("C:\\qel.ini"), dir.path() + "/.config/veldra/qel.ini");
    EXPECT_EQ(mapWindowsPath("c:/veldra.ini"), dir.path() + "/.config/veldra/veldra.ini");
    EXPECT_EQ(mapWindowsPath("SupportFiles\\Images\\Vehicles"), "SupportFiles/Images/Vehicles");
    EXPECT_EQ(programFileName("TALVEC.exe"), "TALVEC");
    EXPECT_EQ(programFileName("Drawconv.EXE"), "Drawconv");
    EXPECT_EQ(programFileName("MORDEX"), "MORDEX");
    EXPECT_EQ(withTrailingSeparator("/a/b"), "/a/b/");
    EXPECT_EQ(withTrailingSeparator("/a/b/"), "/a/b/");
    EXPECT_EQ(withTrailingSeparator("D:\\Data\\"), "D:\\Data/");
    EXPECT_EQ(withTrailingSeparator(""), "");
}

TEST(ShellFolders, FollowXdgVariables)
{
    TempDir dir;
    ScopedHome home(dir.path());
    EXPECT_EQ(shellFolder(ShellFolder::Profile), dir.path());
    EXPECT_EQ(shellFolder(ShellFolder::RoamingAppData), dir.path() + "/.config");
    EXPECT_EQ(shellFolder(ShellFolder::LocalAppData), dir.path() + "/.local/share");
    EXPECT_EQ(shellFolder(ShellFolder::CommonDocuments), dir.path() + "/Public/Documents");
    setEnv("XDG_CONFIG_HOME", dir.path() + "/cfg/");
    EXPECT_EQ(shellFolder(ShellFolder::RoamingAppData), dir.path() + "/cfg");
    unsetEnv("HOME");
    unsetEnv("XDG_CONFIG_HOME");
    EXPECT_EQ(shellFolder(ShellFolder::RoamingAppData), "");
}

TEST(Files, CreatesNestedFolders)
{
    TempDir dir;
    std::string nested = dir.file("a/b/c");
    EXPECT_FALSE(directoryExists(nested));
    EXPECT_TRUE(makeDirectories(nested));
    EXPECT_TRUE(directoryExists(nested));
    EXPECT_FALSE(fileExists(nested));
    EXPECT_TRUE(directoryExists(executableDir()));
}

TEST(Files, ShippedRootIsTheBuildTreeCopy)
{
    // Test programs are built beside the copied root folder.
    std::string root = shippedRootFolder();
    EXPECT_EQ(root.back(), '/');
    EXPECT_TRUE(directoryExists(root + "SupportFiles/sys")) << root;
}
