// Runs the built program as a separate process, unattended (its messages go to the standard error
// stream and it closes once its main window has been shown), and checks its start-up and
// shut-down from outside.
#include "foundation/tests/ResourceTestSupport.h"
#include "platform/PathMapping.h"
#include "platform/tests/SharedFolderCopy.h"
#include "platform/tests/TempDir.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string errors;  // what the program wrote to its standard error stream
    std::string output;  // and to its standard output
};

bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// Starts VELDRA in the working folder with HOME set to home, no XDG folders of the user, the
// data root QELFILES when given, and the arguments.
RunResult runVeldra(const std::string& workingFolder, const std::string& home,
                    const std::vector<std::string>& arguments = {}, const std::string& dataRoot = std::string())
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            entry.rfind("XDG_DATA_HOME=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            entry.rfind("QELFILES=", 0) == 0 || entry.rfind("XDG_STATE_HOME=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("HOME=" + home);
    env.push_back("VELDRA_UNATTENDED=1");
    // The main window's 3-D view needs an X server; a start-up that fails before the window
    // runs without one.
    env.push_back(hasDisplay() ? "QT_QPA_PLATFORM=xcb" : "QT_QPA_PLATFORM=offscreen");
    if (!dataRoot.empty())
        env.push_back("QELFILES=" + dataRoot);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string program = std::string(VELDRA_BUILD_ROOT) + "/VELDRA";
    std::vector<std::string> args {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string errorsPath = home + "/stderr.txt";
    std::string outputPath = home + "/stdout.txt";
    RunResult result;
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || out < 0 || dup2(fd, 2) < 0 || dup2(out, 1) < 0 || chdir(workingFolder.c_str()) != 0)
            _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    for (auto [path, text] : {std::pair {errorsPath, &result.errors}, std::pair {outputPath, &result.output}}) {
        std::ifstream in(path);
        std::stringstream buffer;
        buffer << in.rdbuf();
        *text = buffer.str();
    }
    return result;
}

}  // namespace

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

TEST(StartUpProcess, FindsItsShippedRootFromAnotherFolderAndShowsItsWindow)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no X server";
    TempDir home;
    TempDir elsewhere;
    RunResult run = runVeldra(elsewhere.path(), home.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find("main window shown"), std::string::npos) << run.output;
    // A missing settings file is no message; the settings are written at the end.
    EXPECT_EQ(run.errors.find("Configuration information corrupt"), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(home.path() + "/.config/VRK/QEL/qel.cfg"));
    EXPECT_TRUE(fs::exists(home.path() + "/.config/VRK/QEL/QEL.ini"));
}

TEST(StartUpProcess, CreatesTheDataFoldersWhoseParentsExist)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no X server";
    TempDir home;
    TempDir data;
    fs::create_directories(data.path() + "/SupportFiles/Export/keep");
    std::ofstream(data.path() + "/SupportFiles/Export/keep/note.txt") << "kept";
    RunResult run = runVeldra(home.path(), home.path(), {}, data.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const char* folder : {"temp", "SupportFiles/ColPulse", "SupportFiles/Export", "SupportFiles/Export/Formats",
                               "SupportFiles/Export/Output"})
        EXPECT_TRUE(fs::is_directory(data.path() + "/" + folder)) << folder;
    EXPECT_TRUE(fs::exists(data.path() + "/SupportFiles/Export/keep/note.txt"));
}

TEST(StartUpProcess, ACaseThatIsNoFileEndsTheProgram)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no X server";
    TempDir home;
    RunResult run = runVeldra(home.path(), home.path(), {home.path() + "/missing.qel"});
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("missing.qel"), std::string::npos) << run.errors;
    EXPECT_EQ(run.output.find("main window shown"), std::string::npos);
}

TEST(StartUpProcess, EndsWithStatusOneWhenTheUnitTypesAreMissing)
{
    TempDir home;
    TempDir elsewhere;
    std::string root = elsewhere.path() + "/root";
    copySharedFolder(std::string(VELDRA_BUILD_ROOT) + "/resources", root);
    fs::remove(root + "/SupportFiles/sys/units.h");
    // A broken language file: had it been read, its own message would show.
    std::ofstream(root + "/SupportFiles/sys/language.rsc") << "bogus entry\n";
    fs::create_directories(home.path() + "/.config/veldra");
    std::ofstream(home.path() + "/.config/veldra/qel.ini") << "[QELFiles]\nQELRoot=" << root << "\n";

    RunResult run = runVeldra(elsewhere.path(), home.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find(root + "/SupportFiles/sys/units.h"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("Bad opCode"), std::string::npos) << run.errors;
}

TEST(StartUpProcess, ADamagedSettingsFileRevertsToDefaultsAndIsOverwrittenAtTheEnd)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no X server";
    TempDir home;
    TempDir elsewhere;
    fs::create_directories(home.path() + "/.config/VRK/QEL");
    const std::string settings = home.path() + "/.config/VRK/QEL/qel.cfg";
    std::ofstream(settings) << "not a settings file";
    RunResult run = runVeldra(elsewhere.path(), home.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(occurrences(run.errors, "Configuration information corrupt! Reverting to defaults."), 1u) << run.errors;
    // The second start reads what the first wrote: no message.
    RunResult again = runVeldra(elsewhere.path(), home.path());
    EXPECT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(occurrences(again.errors, "Configuration information corrupt"), 0u) << again.errors;
}

TEST(StartUpProcess, LogsEveryFolderOfTheFolderTableAtStartUp)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no X server";
    TempDir home;
    TempDir elsewhere;
    // Where the program finds its debug switch and writes its log under that home.
    std::string switchFile, logFolder;
    {
        EnvGuard env;
        env.set("HOME", home.path());
        env.unset("XDG_CONFIG_HOME");
        env.unset("XDG_DATA_HOME");
        switchFile = platform::mapWindowsPath("C:\\veldra.ini");
        logFolder = home.path() + "/.local/state/veldra";
    }
    ASSERT_FALSE(logFolder.empty());
    fs::create_directories(fs::path(switchFile).parent_path());
    std::ofstream(switchFile) << "[Debug]\nLogFile=1\n";

    RunResult run = runVeldra(elsewhere.path(), home.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    std::ifstream log(logFolder + "/QELLogFile.txt");
    std::vector<std::string> paths;
    for (std::string line; std::getline(log, line);)
        if (line.find(" - Path DP_") != std::string::npos)
            paths.push_back(line.substr(line.find(" - ") + 3));
    ASSERT_EQ(paths.size(), 42u);
    EXPECT_EQ(paths.front().rfind("Path DP_EXEC = ", 0), 0u) << paths.front();
    EXPECT_EQ(paths.back().rfind("Path DP_DXFCONVERTER = ", 0), 0u) << paths.back();
}
