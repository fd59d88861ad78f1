// The converter programs and their parts: OBJ reading, scene text, and the programs run on
// real files with their output read back as a scene.
#include "methods/converters/InventorTextWriter.h"
#include "methods/converters/ObjReader.h"
#include "platform/tests/ProcessState.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/SoPrimitiveVertex.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

std::string converter(const char* name)
{
    return std::string(VELDRA_BUILD_ROOT) + "/resources/" + name;
}

// Runs a fixed command line of the test's own and returns its standard output.
std::string runCommand(const std::string& command, int* status)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int rc = ::pclose(pipe);
    if (status)
        *status = rc;
    return output;
}

SoSeparator* readScene(const std::string& text)
{
    ::setenv("COIN_NO_SOTYPE_DYNLOAD", "1", 1);
    SoDB::init();
    SoInput in;
    in.setBuffer(text.data(), text.size());
    SoSeparator* root = SoDB::readAll(&in);
    if (root)
        root->ref();
    return root;
}

struct Counts {
    int triangles = 0;
    int segments = 0;
};

Counts countPrimitives(SoNode* root)
{
    Counts counts;
    SoCallbackAction action;
    action.addTriangleCallback(SoShape::getClassTypeId(),
                               [](void* data, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*,
                                  const SoPrimitiveVertex*) { ++static_cast<Counts*>(data)->triangles; },
                               &counts);
    action.addLineSegmentCallback(SoShape::getClassTypeId(),
                                  [](void* data, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*) {
                                      ++static_cast<Counts*>(data)->segments;
                                  },
                                  &counts);
    action.apply(root);
    return counts;
}

// Whether the process runs one of the converters (Sketchpipe, Facetpipe) and sleeps, waiting.
bool waitsAsConverter(pid_t pid)
{
    char exe[4096];
    const ssize_t n = ::readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), exe, sizeof exe - 1);
    if (n <= 0)
        return false;
    const std::string program(exe, static_cast<size_t>(n));
    if (program.find("/Sketchpipe") == std::string::npos && program.find("/Facetpipe") == std::string::npos &&
        program.find("/txtpack") == std::string::npos)
        return false;
    return processState(pid) == 'S';
}

// The program's stand-in, a shell, starts a converter on a pipe that never ends (a writer that
// writes nothing holds it open), says the converter's process and waits; then it is killed with
// SIGKILL. Whether the converter ended with it.
bool converterEndsWithItsStarter(const std::string& conversion)
{
    char folder[] = "/tmp/veldra-converter-XXXXXX";
    if (!::mkdtemp(folder))
        return false;
    const std::string dir = folder;
    if (::mkfifo((dir + "/in").c_str(), 0600) != 0)
        return false;
    const std::string script =
        "cd '" + dir + "' && exec sh -c '" + conversion + " > /dev/null 2>&1 & echo $! > converter.pid; wait'";
    const std::string pipe = dir + "/in";
    const pid_t starter = ::fork();
    if (starter == 0) {
        ::execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The writer that holds the pipe open and writes nothing.
    const pid_t holder = ::fork();
    if (holder == 0) {
        if (::open(pipe.c_str(), O_WRONLY) >= 0)
            ::pause();
        ::_exit(0);
    }
    pid_t converter = 0;
    const bool started = waitUntil([&] {
        std::ifstream in(dir + "/converter.pid");
        return static_cast<bool>(in >> converter) && converter > 0;
    }, 60);
    // The converter itself (not the shell it is started from) waiting on the pipe: past the start
    // of its main.
    const bool reading = started && waitUntil([&] { return waitsAsConverter(converter); }, 60);
    ::kill(starter, SIGKILL);
    ::waitpid(starter, nullptr, 0);
    const bool ended = reading && waitUntil([&] { return processEnded(converter); }, 60);
    if (started && !processEnded(converter))
        ::kill(converter, SIGKILL);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    std::remove((dir + "/in").c_str());
    std::remove((dir + "/converter.pid").c_str());
    ::rmdir(dir.c_str());
    return ended;
}

}  // namespace

TEST(ObjReader, ReadsGroupsIndicesAndSkipsBadElements)
{
    std::istringstream in(
        "# comment\n"
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "o first\n"
        "f 1 2 3\n"
        "f 1/1/1 3//3 4/2\n"
        "g second one\r\n"
        "f -4 -3 -2\n"
        "f 1 2 99\n"      // names no vertex
        "f 1 2\n"         // too few corners
        "f 0 1 2\n"       // 0 is no index
        "l 1 2\n");
    ObjReadResult r = readObj(in);
    ASSERT_EQ(r.groups.size(), 2u);
    EXPECT_EQ(r.groups[0].name, "first");
    EXPECT_EQ(r.groups[0].points.size(), 4u);
    EXPECT_EQ(r.groups[0].faces, (std::vector<std::vector<int>>{{0, 1, 2}, {0, 2, 3}}));
    EXPECT_EQ(r.groups[1].name, "second one");
    // The second group keeps only the vertices it uses, renumbered in first-use order.
    EXPECT_EQ(r.groups[1].points.size(), 3u);
    EXPECT_EQ(r.groups[1].faces, (std::vector<std::vector<int>>{{0, 1, 2}}));
    EXPECT_EQ(r.groups[1].lines, (std::vector<std::vector<int>>{{0, 1}}));
    EXPECT_EQ(r.skippedElements, 3);
}

TEST(InventorTextWriter, NamesAreSafeForTheSceneReader)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"ROAD-1", "ROAD_1"}, {"0", "_0"}, {"a b$c", "a_b_c"}, {"", ""}, {"Zone_2", "Zone_2"}};
    for (const Case& c : cases)
        EXPECT_EQ(sceneSafeName(c.in), c.out) << c.in;
}

TEST(InventorTextWriter, WrittenTextReadsBackAsTheSameShapes)
{
    ConverterGroup g;
    g.name = "7 pad";
    g.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.125}, {0, 1, 0}};
    g.faces = {{0, 1, 2, 3}};
    g.lines = {{0, 2}};
    ConverterGroup empty;
    empty.name = "nothing";
    std::ostringstream out;
    writeInventorText(out, {g, empty});
    SoSeparator* root = readScene(out.str());
    ASSERT_NE(root, nullptr);
    Counts counts = countPrimitives(root);
    EXPECT_EQ(counts.triangles, 2);
    EXPECT_EQ(counts.segments, 1);
    EXPECT_NE(SoNode::getByName("_7_pad"), nullptr);
    EXPECT_EQ(SoNode::getByName("nothing"), nullptr);
    root->unref();
}

TEST(Sketchpipe, ConvertsADrawingByLayer)
{
    int status = -1;
    std::string text = runCommand(converter("Sketchpipe") + " " + VELDRA_TEST_DATA "/site.dxf", &status);
    EXPECT_EQ(status, 0);
    SoSeparator* root = readScene(text);
    ASSERT_NE(root, nullptr);
    SoNode* road = SoNode::getByName("ROAD_1");
    SoNode* markings = SoNode::getByName("MARKINGS");
    ASSERT_NE(road, nullptr);
    ASSERT_NE(markings, nullptr);
    // A quad and a face whose repeated last corner makes it a triangle.
    EXPECT_EQ(countPrimitives(road).triangles, 3);
    // A line, a closed four-sided polyline and a circle of 32 segments; the block's line is not drawn.
    EXPECT_EQ(countPrimitives(markings).segments, 1 + 4 + 32);
    EXPECT_EQ(root->getNumChildren(), 2);
    root->unref();
}

TEST(Sketchpipe, BlocksAreDrawnWhereTheyAreInserted)
{
    int status = -1;
    std::string text = runCommand(converter("Sketchpipe") + " " + VELDRA_TEST_DATA "/blocks.dxf", &status);
    EXPECT_EQ(status, 0);
    SoSeparator* root = readScene(text);
    ASSERT_NE(root, nullptr);
    // A block's layer-0 faces take the insert's layer: two on the road, one on the zone
    // (through a block inserted in a block).
    SoNode* road = SoNode::getByName("ROAD");
    SoNode* zone = SoNode::getByName("ZONE");
    SoNode* edge = SoNode::getByName("EDGE");
    ASSERT_NE(road, nullptr);
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(countPrimitives(road).triangles, 2);
    EXPECT_EQ(countPrimitives(zone).triangles, 1);
    // Three edges of the inserted pads, and a block that inserts itself stops after 16 levels.
    EXPECT_EQ(countPrimitives(edge).segments, 3 + 16);
    // Placed by scale, turn about z and move: the second pad is turned a quarter and doubled.
    std::string expected[] = {"100 0 0,", "110 0 0,", "100 10 0,", "0 100 0,", "-20 100 0,", "50 50 0,", "60 50 0,"};
    for (const std::string& point : expected)
        EXPECT_NE(text.find(point), std::string::npos) << point;
    EXPECT_NE(text.find(" 120 0,"), std::string::npos);
    root->unref();
}

TEST(Sketchpipe, ADrawingThatMultipliesItselfWithoutEndFailsInsteadOfFillingMemory)
{
    // A block inserting itself as a 100 by 100 array would copy itself 10000^16 times.
    const char* pairs[] = {"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "BOMB", "70", "0", "10", "0", "20", "0",
                           "30", "0", "3", "BOMB", "0", "LINE", "8", "EDGE", "10", "0", "20", "0", "30", "0", "11",
                           "1", "21", "0", "31", "0", "0", "INSERT", "8", "0", "2", "BOMB", "10", "0", "20", "0",
                           "30", "0", "70", "100", "71", "100", "44", "1", "45", "1", "0", "ENDBLK", "0", "ENDSEC",
                           "0", "SECTION", "2", "ENTITIES", "0", "INSERT", "8", "EDGE", "2", "BOMB", "10", "0",
                           "20", "0", "30", "0", "0", "ENDSEC", "0", "EOF"};
    std::string path = ::testing::TempDir() + "sketchpipe_bomb.dxf";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    for (const char* line : pairs)
        std::fprintf(file, "%s\n", line);
    std::fclose(file);
    int status = 0;
    std::string text = runCommand("timeout 60 " + converter("Sketchpipe") + " " + path + " 2>/dev/null", &status);
    std::remove(path.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(text.empty());
}

TEST(Sketchpipe, FailsOnAMissingFileOrWrongArguments)
{
    int status = 0;
    runCommand(converter("Sketchpipe") + " /nonexistent/drawing.dxf 2>/dev/null", &status);
    EXPECT_NE(status, 0);
    runCommand(converter("Sketchpipe") + " 2>/dev/null", &status);
    EXPECT_NE(status, 0);
}

// Damaged drawings end with an error status and a message, never with an abort, and never with
// coordinates the program cannot read.
TEST(Sketchpipe, DamagedDrawingsFailWithAMessage)
{
    struct Case {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"a comment the drawing library cannot cut", "999\ndxflib\n", "cannot read"},
        {"a circle at 1e308",
         "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\nROAD\n10\n1e308\n20\n0\n30\n0\n40\n1e308\n0\nENDSEC\n0\nEOF\n",
         "beyond the range"},
        {"a line beyond single precision",
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nROAD\n10\n0\n20\n0\n30\n0\n11\n1e39\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n",
         "beyond the range"},
    };
    for (const Case& c : cases) {
        std::string path = ::testing::TempDir() + "sketchpipe_damaged.dxf";
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
        std::fclose(file);
        int status = 0;
        std::string said = runCommand(converter("Sketchpipe") + " " + path + " 2>&1 >/dev/null", &status);
        std::remove(path.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 1) << c.what;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    }
}

TEST(Facetpipe, VerticesBeyondTheSceneRangeAreUnreadable)
{
    std::istringstream in("v 0 0 0\nv 1e308 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 1 3 4\n");
    ObjReadResult result = readObj(in);
    EXPECT_EQ(result.skippedElements, 1);
    EXPECT_TRUE(groupsHaveSceneCoordinates(result.groups));
}

TEST(Facetpipe, ConvertsAMeshOnStandardInput)
{
    int status = -1;
    std::string text =
        runCommand(converter("Facetpipe") + " < " VELDRA_TEST_DATA "/pad.obj 2>/dev/null", &status);
    EXPECT_EQ(status, 0);
    SoSeparator* root = readScene(text);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(countPrimitives(root).triangles, 4);
    EXPECT_NE(SoNode::getByName("pad"), nullptr);
    root->unref();
}

// The program killed while a converter reads a drawing, mesh or library source that never ends:
// the converter ends with it instead of running on as a child of the first process.
TEST(Converters, EndWhenTheProgramThatStartedThemIsKilled)
{
    EXPECT_TRUE(converterEndsWithItsStarter(converter("Sketchpipe") + " in")) << "Sketchpipe runs on";
    EXPECT_TRUE(converterEndsWithItsStarter(converter("Facetpipe") + " < in")) << "Facetpipe runs on";
    EXPECT_TRUE(converterEndsWithItsStarter(converter("SupportFiles/DB/txtpack") + " in out.lib")) << "txtpack runs on";
}
