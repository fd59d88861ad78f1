// The drawconv program run as the application runs it: its command-line forms and refusals
// (standard output, exit code, log file, no output), a translation read back through the checked
// scene reader, and the support-file search of its host.
#include "foundation/SceneValidation.h"
#include "platform/drawing/DxfWriter.h"
#include "platform/tests/ProcessState.h"
#include "platform/tests/TempDir.h"
#include "platform/ChildProcess.h"
#include "translator/ConsoleLog.h"
#include "translator/DumpDwgHostApp.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kDrawconv = std::string(VELDRA_BUILD_ROOT) + "/resources/drawconv";

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::vector<std::string> logs;  // the log files made in the working folder
};

// Runs drawconv in the folder with the arguments, standard output into a file.
ProgramRun runDrawconv(const std::string& folder, const std::vector<std::string>& args)
{
    ProgramRun run;
    const std::string outPath = folder + "/.stdout";
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    platform::ChildProcess child;
    // Standard output goes to the file handed over as descriptor 3.
    std::vector<std::string> command {"sh", "-c", "exec \"$0\" \"$@\" >&3", kDrawconv};
    command.insert(command.end(), args.begin(), args.end());
    EXPECT_TRUE(child.start("/bin/sh", command, {}, {out}, folder));
    ::close(out);
    child.waitForExit(60000);
    run.exitCode = child.exitCode();
    run.out = slurp(outPath);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("DrawconvLog_", 0) == 0)
            run.logs.push_back(entry.path().string());
    return run;
}

std::string smallDrawing()
{
    drawing::DxfWriter dxf;
    dxf.section("ENTITIES");
    dxf.entity("LINE", "0").point(10, 0, 0, 0).point(11, 1, 1, 0);
    dxf.entity("CIRCLE", "Walls").integer(62, 3).point(10, 5, 5, 0).real(40, 2);
    dxf.endSection().endOfFile();
    return dxf.bytes();
}

const char* const kHeader25 =
    "\n\n\t\t\tDrawconv Translator Log File\n\t\t\t-------------------------\n\nVersion : TranslatorVersion_1_6"
    "\n\nInput Dxf File Name : %IN%\n\nOutput IV File Name : %OUT%\n\n\n\nReading from the DXF file %IN%\n Started...";

std::string filled(std::string text, const std::string& in, const std::string& out)
{
    for (auto [key, value] : {std::pair<std::string, std::string> {"%IN%", in}, {"%OUT%", out}})
        for (size_t at; (at = text.find(key)) != std::string::npos;)
            text.replace(at, key.size(), value);
    return text;
}

TEST(DrawconvProgram, RefusalsTable)
{
    TempDir folder;
    std::ofstream(folder.file("site.dxf")) << smallDrawing();
    std::ofstream(folder.file("notes.txt")) << "not a drawing";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string out;
        bool log;
    };
    const std::string extension =
        "\nDrawconv is not able to open notes.txt file. Please check the format of the file.\nFile must have .dwg or .dxf extension\n";
    const Case cases[] = {
        {"no argument", {}, "Please pass the required parameters...", false},
        {"one argument", {"site.dxf"}, "Please pass the required parameters...", false},
        {"four arguments", {"/l", "site.dxf", "out.iv", "more"}, "Please pass the required parameters only...", false},
        {"three without the switch", {"/x", "site.dxf", "out.iv"},
         "Please pass the required parameters...\nUsage: drawconv [/l] <drawing (.dxf or .dwg)> <scene (.iv)>\n", false},
        {"a scene named first", {"old.iv", "out.iv"}, "\nThe First Parameter should be .dxf extension...", false},
        {"a drawing named second", {"site.dxf", "other.DWG"}, "\nThe Second Parameter should be .iv extension...", false},
        {"no drawing extension", {"notes.txt", "out.iv"}, filled(kHeader25, "notes.txt", "out.iv") + extension, false},
    };
    for (const Case& c : cases) {
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().filename().string().rfind("DrawconvLog_", 0) == 0)
                fs::remove(entry.path());
        const ProgramRun run = runDrawconv(folder.path(), c.args);
        EXPECT_EQ(run.exitCode, 0) << c.what;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_FALSE(fs::exists(folder.file("out.iv"))) << c.what;
        EXPECT_EQ(run.logs.size(), c.log ? 1u : 0u) << c.what;
    }
}

// Only regular files are read: a named pipe or a device called .dxf or .dwg is refused at once with
// the read failure's message, and a file larger than the memory gets a message of its own; none
// writes a scene.
TEST(DrawconvProgram, PipesDevicesAndFilesLargerThanMemoryEndWithAMessage)
{
    TempDir folder;
    ASSERT_EQ(::mkfifo(folder.file("pipe.dxf").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(folder.file("pipe.dwg").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder.file("zero.dxf"));
    fs::create_symlink("/dev/zero", folder.file("zero.dwg"));
    struct Case {
        const char* drawing;
        const char* says;
    };
    std::vector<Case> cases = {{"pipe.dxf", "Please check the format of the file."},
                               {"pipe.dwg", "Please check the format of the file."},
                               {"zero.dxf", "Please check the format of the file."},
                               {"zero.dwg", "Please check the format of the file."}};
    // A sparse file of 64 GiB times the machine's memory in 64 GiB: larger than memory.
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    const off_t huge = static_cast<off_t>(pages) * pageSize + (off_t {1} << 30);
    {
        const int fd = ::open(folder.file("huge.dxf").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0 && ::ftruncate(fd, huge) == 0)
            cases.push_back({"huge.dxf", "The drawing needs more memory than there is."});
        ::close(fd);
    }
    for (const Case& c : cases) {
        const ProgramRun run = runDrawconv(folder.path(), {c.drawing, "out.iv"});
        EXPECT_EQ(run.exitCode, 0) << c.drawing;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.drawing << "\n" << run.out;
        EXPECT_FALSE(fs::exists(folder.file("out.iv"))) << c.drawing;
    }
}

// drawconv is a console program: it builds and writes its scenes itself and loads no graphics,
// window or viewer library (their start alone cost it more than a whole small drawing).
TEST(DrawconvProgram, LinksNoGraphicsWindowOrViewerLibrary)
{
    TempDir folder;
    const std::string listing = folder.file("libraries");
    ASSERT_EQ(std::system(("ldd '" + kDrawconv + "' > '" + listing + "' 2>&1").c_str()), 0);
    const std::string libraries = slurp(listing);
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    for (const char* library : {"libCoin", "libGL", "libOpenGL", "libX11", "libxcb", "libSoQt", "libQt5"})
        EXPECT_EQ(libraries.find(library), std::string::npos) << library << "\n" << libraries;
}

TEST(DrawconvProgram, AnUnreadableDrawingIsReportedWithItsCodeAndWritesNothing)
{
    TempDir folder;
    std::ofstream(folder.file("garbage.dxf")) << "this is no drawing\n";
    std::ofstream(folder.file("real.dwg")) << smallDrawing();  // a DXF named as a DWG
    for (const char* name : {"garbage.dxf", "real.dwg"}) {
        const ProgramRun run = runDrawconv(folder.path(), {name, "out.iv"});
        EXPECT_EQ(run.exitCode, 0);
        // A DWG drawing is read by the DWG bridge: its code is libredwg's status (or -1), and
        // without the bridge the message names the installation script.
        const std::string code = name[0] == 'g' ? "2" : "";
        const size_t at = run.out.find("\n\nThe Error Code: " + code);
        ASSERT_NE(at, std::string::npos) << run.out;
        EXPECT_NE(run.out.find("\n\nDrawconv is not able to open " + std::string(name) + " file. ", at), std::string::npos)
            << run.out;
        EXPECT_FALSE(fs::exists(folder.file("out.iv"))) << name << ": not translated even when the second read succeeds";
    }
}

TEST(DrawconvProgram, TheLogFormWritesTheHeaderAndTheLinesIntoTheLogFileAndTheSceneReadsBack)
{
    TempDir folder;
    std::ofstream(folder.file("site.DXF")) << smallDrawing();
    const ProgramRun run = runDrawconv(folder.path(), {"/L", "site.DXF", "scene.iv"});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.logs.size(), 1u);
    EXPECT_TRUE(std::regex_match(fs::path(run.logs[0]).filename().string(),
                                 std::regex("DrawconvLog_Date_\\d\\d_\\d\\d_\\d{4}_Time_\\d\\d_\\d\\d__\\d\\d\\.txt")));
    const std::string log = slurp(run.logs[0]);
    EXPECT_EQ(log.rfind("\n\n\t\t\tDrawconv Translator Log File\n\t\t\t--------------------------\n\nVersion : "
                        "TranslatorVersion_1_6\n\n\n\nInput Dxf File Name : site.DXF\n\nOutput IV File Name : scene.iv\n\n"
                        "\n\nReading from the DXF file \"site.DXF\n Started...",
                        0),
              0u)
        << log;
    EXPECT_NE(run.out.find("\t\t\t--------------------------\n"), std::string::npos) << "26 dashes on the console too";
    EXPECT_NE(run.out.find("\n\tPrinting the Header with input and output file names..."), std::string::npos);
    EXPECT_TRUE(std::regex_search(log, std::regex("Date \\d\\d-\\d\\d-\\d{4} Time \\d\\d:\\d\\d:\\d\\d\t\tPROCESSING CIRCLE SUCCESS...\n")));
    EXPECT_EQ(log.find("The Lines Count"), std::string::npos) << "the count goes to the console only";
    EXPECT_NE(run.out.find("\n\n\tThe Lines Count: 1"), std::string::npos);
    for (const char* text : {"\n-----------------------------\t\t-------------------------------------\nDate and Time\t\t\t\tMessage\n",
                             "\n\tTranslating Drawconv Started...", "\nWriting to the iv file...", "\n\tTranslating Drawconv Ended..."})
        EXPECT_NE(log.find(text), std::string::npos) << text;

    ::setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
    SoDB::init();
    std::string problem;
    SoSeparator* scene = readCheckedSceneFile(folder.file("scene.iv"), &problem);
    ASSERT_NE(scene, nullptr) << problem;
    scene->ref();
    EXPECT_EQ(scene->getNumChildren(), 2) << "layers 0 and Walls";
    scene->unref();
    EXPECT_EQ(slurp(folder.file("scene.iv")).rfind("#Inventor V2.1 ascii\n\nDEF TranslatorVersion_1_6 Separator {\n", 0), 0u);
}

TEST(DrawconvProgram, AnOutputThatCannotBeCreatedIsReported)
{
    TempDir folder;
    std::ofstream(folder.file("site.dxf")) << smallDrawing();
    const ProgramRun missing = runDrawconv(folder.path(), {"site.dxf", "no/such/folder/out.iv"});
    EXPECT_NE(missing.out.find("\nThe iv file no/such/folder/out.iv could not be created.\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder.file("no")));
}

// Drawings that went wrong from outside, translated and read back by the checked scene reader: a
// hatch whose arc edge starts at 1e20 degrees (drawconv never ended: adding turns to the end angle
// never passed the start), and multiline texts that end in a backslash (the scene written was
// once refused by the program).
TEST(DrawconvProgram, DrawingsThatWentWrongEndWithASceneTheProgramReads)
{
    ::setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
    SoDB::init();
    TempDir folder;
    for (const char* name : {"drawconv-hatch-arc-angle-1e20-hang.dxf", "mtext-backslash-unreadable-scene.dxf"}) {
        SCOPED_TRACE(name);
        fs::copy_file(std::string(VELDRA_TEST_DATA) + "/" + name, folder.file(name));
        const ProgramRun run = runDrawconv(folder.path(), {name, "out.iv"});
        ASSERT_EQ(run.exitCode, 0) << run.out;
        std::string problem;
        SoSeparator* scene = readCheckedSceneFile(folder.file("out.iv"), &problem);
        ASSERT_NE(scene, nullptr) << problem;
        scene->ref();
        EXPECT_GT(scene->getNumChildren(), 0);
        scene->unref();
        fs::remove(folder.file("out.iv"));
    }
}

// A block of one line inserted a thousand times a thousand: a translation of many seconds.
const char* const kLongDrawing =
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB1\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB1\n10\n0\n20\n0\n30\n0\n70\n1000\n71\n1000\n44\n2\n45\n2\n"
    "0\nENDSEC\n0\nEOF\n";

// True once the translation has begun to write its scene (its temporary file is there).
bool writingScene(const std::string& folder)
{
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("out.iv.tmp", 0) == 0)
            return true;
    return false;
}

// Told to stop while it translates (the program's Cancel, a terminal's interrupt, timeout),
// drawconv ends there and then: the signal ends it, and no scene is put in place. Before, only a
// DWG bridge heard it, and the translation went on to its end.
TEST(DrawconvProgram, ASignalToStopEndsALongTranslationAtOnce)
{
    TempDir folder;
    std::ofstream(folder.file("long.dxf")) << kLongDrawing;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        platform::ChildProcess child;
        ASSERT_TRUE(child.start("/bin/sh", {"sh", "-c", "exec \"$0\" \"$@\" > /dev/null", kDrawconv, "long.dxf", "out.iv"},
                                {}, {}, folder.path()));
        ASSERT_TRUE(waitUntil([&] { return writingScene(folder.path()) || child.hasExited(); }, 120));
        ASSERT_FALSE(child.hasExited()) << "the translation ended before it was told to stop";
        ::kill(child.pid(), signal);
        ASSERT_TRUE(child.waitForExit(120000));
        EXPECT_EQ(child.exitCode(), 128 + signal) << "ended by the signal, not at the translation's end";
        EXPECT_FALSE(fs::exists(folder.file("out.iv")));
        EXPECT_FALSE(writingScene(folder.path())) << "the unfinished scene is removed";
    }
}

// The program killed (SIGKILL) while drawconv translates: drawconv ends with it instead of running
// on as a child of the first process, and puts no scene in place.
TEST(DrawconvProgram, ATranslationEndsWhenTheProgramThatStartedItIsKilled)
{
    TempDir folder;
    std::ofstream(folder.file("long.dxf")) << kLongDrawing;
    platform::ChildProcess program;
    // The stand-in of the program: a shell that starts drawconv, says its process and waits.
    ASSERT_TRUE(program.start("/bin/sh", {"sh", "-c", "\"$0\" long.dxf out.iv > /dev/null & echo $! > drawconv.pid; wait",
                                          kDrawconv},
                              {}, {}, folder.path()));
    pid_t drawconv = 0;
    ASSERT_TRUE(waitUntil([&] {
        std::ifstream in(folder.file("drawconv.pid"));
        return static_cast<bool>(in >> drawconv) && writingScene(folder.path());
    }, 120));
    ASSERT_GT(drawconv, 0);
    ::kill(program.pid(), SIGKILL);
    ASSERT_TRUE(program.waitForExit(60000));
    EXPECT_TRUE(waitUntil([&] { return processEnded(drawconv); }, 120)) << "drawconv runs on";
    EXPECT_FALSE(fs::exists(folder.file("out.iv"))) << "the translation went on to its end";
    EXPECT_FALSE(writingScene(folder.path())) << "the unfinished scene is removed";
    if (!processEnded(drawconv))
        ::kill(drawconv, SIGKILL);
}

TEST(DrawingHost, TheSupportFileSearchAddsTheDefaultExtensionOfTheKind)
{
    TempDir folder;
    std::ofstream(folder.file("hatch.pat")) << "*pattern";
    std::ofstream(folder.file("hatch")) << "plain";
    translator::ConsoleLog log(std::tmpfile());
    translator::DumpDwgHostApp host(log);
    host.searchFolders = {folder.path()};
    struct Case {
        const char* name;
        int kind;
        const char* found;
    };
    for (const Case& c : {Case {"hatch", 6, "hatch.pat"}, Case {"hatch", 4, "hatch"}, Case {"hatch.pat", 6, "hatch.pat"},
                          Case {"font", 2, nullptr}}) {
        std::string path;
        const translator::HostStatus status = host.findFile(path, c.name, c.kind);
        if (c.found) {
            EXPECT_EQ(status, translator::HostStatus::Ok) << c.name << " " << c.kind;
            EXPECT_EQ(path, folder.file(c.found));
        } else {
            EXPECT_EQ(status, translator::HostStatus::FileNotFound) << c.name;
        }
    }
    EXPECT_EQ(host.getAlternateFontName(), "Path not found for this file.");
    std::ofstream(folder.file("txt.shx")) << "font";
    EXPECT_EQ(host.getAlternateFontName(), folder.file("txt.shx"));
    std::string root;
    EXPECT_EQ(host.getRoamableRootFolder(root), translator::HostStatus::FolderAnswered);
    EXPECT_FALSE(root.empty());
    EXPECT_EQ(host.getRoamableRootFolder(root), translator::HostStatus::Ok);
}

}  // namespace
