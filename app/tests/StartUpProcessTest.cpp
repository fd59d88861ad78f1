// Runs the built program as a separate process and checks the status of its start-up.
#include "foundation/tests/ResourceTestSupport.h"
#include "platform/PathMapping.h"
#include "platform/ShellFolders.h"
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
};

// Starts VELDRA in the working folder with HOME set to home and no XDG folders of the user.
RunResult runVeldra(const std::string& workingFolder, const std::string& home)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
            entry.rfind("XDG_DATA_HOME=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("HOME=" + home);
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string program = std::string(VELDRA_BUILD_ROOT) + "/VELDRA";
    std::string errorsPath = home + "/stderr.txt";
    RunResult result;
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, 2) < 0 || chdir(workingFolder.c_str()) != 0)
            _exit(126);
        char* argv[] = {program.data(), nullptr};
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    std::ifstream in(errorsPath);
    std::stringstream text;
    text << in.rdbuf();
    result.errors = text.str();
    return result;
}

}  // namespace

TEST(StartUpProcess, FindsItsShippedRootFromAnotherFolder)
{
    TempDir home;
    TempDir elsewhere;
    RunResult run = runVeldra(elsewhere.path(), home.path());
    EXPECT_EQ(run.status, 0) << run.errors;
}

TEST(StartUpProcess, EndsWithStatusOneWhenTheUnitTypesAreMissing)
{
    TempDir home;
    TempDir elsewhere;
    std::string root = elsewhere.path() + "/root";
    fs::copy(std::string(VELDRA_BUILD_ROOT) + "/resources", root, fs::copy_options::recursive);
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

TEST(StartUpProcess, ADamagedSettingsFileRevertsToDefaultsAndStillStarts)
{
    TempDir home;
    TempDir elsewhere;
    fs::create_directories(home.path() + "/.config/VRK/QEL");
    std::ofstream(home.path() + "/.config/VRK/QEL/qel.cfg") << "not a settings file";
    RunResult run = runVeldra(elsewhere.path(), home.path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("Configuration information corrupt! Reverting to defaults."), std::string::npos)
        << run.errors;
}

TEST(StartUpProcess, LogsEveryFolderOfTheFolderTableAtStartUp)
{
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
        logFolder = platform::shellFolder(platform::ShellFolder::CommonDocuments);
    }
    ASSERT_FALSE(logFolder.empty());
    fs::create_directories(fs::path(switchFile).parent_path());
    fs::create_directories(logFolder);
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
