// The DWG bridge: the status it hands back and what it means, and runs of stand-in bridge
// scripts under node (a converted drawing, damage, failures, a hang, no node) through drawconv's
// own read of a DWG drawing.
#include "platform/tests/TempDir.h"
#include "translator/ConsoleLog.h"
#include "translator/DumpDwgHostApp.h"
#include "translator/DwgBridge.h"
#include "translator/TranslationDriver.h"

#include "foundation/SceneValidation.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;
using Outcome = translator::DwgBridgeRun::Outcome;

TEST(DwgBridge, TheStatusIsADecimalNumberAndItsRangeSaysWhatCameOfTheDrawing)
{
    struct Case {
        const char* text;
        int status;
    };
    // The parser takes digits and nothing else: a sign, a trailing blank, a line end or a
    // hexadecimal prefix makes the whole text unreadable. 2147483647 is the largest int; one more
    // must give -1 instead of wrapping round. Since -1 stands for unreadable text, it cannot be
    // confused with a status a bridge wrote.
    const Case statuses[] = {{"0", 0}, {"4", 4}, {"127", 127}, {"128", 128}, {"2147483647", 2147483647},
                             {"", -1},  {"-1", -1}, {"12 ", -1}, {"4\n", -1}, {"2147483648", -1}, {"99999999999", -1},
                             {"0x10", -1}};
    for (const Case& c : statuses)
        EXPECT_EQ(translator::parseBridgeStatus(c.text), c.status) << '"' << c.text << '"';
    struct Meaning {
        int status;
        bool written;
        Outcome outcome;
    };
    // The status alone does not decide. With a DXF written, 0 is a clean conversion, 1 to 127 a
    // damaged drawing that still gave something, and 128 upwards or -1 a failure. Without one,
    // even status 0 is a failure. The rows sit on both sides of the limits, 127 and 128.
    const Meaning meanings[] = {
        {0, true, Outcome::Converted}, {1, true, Outcome::Damaged},  {127, true, Outcome::Damaged},
        {128, true, Outcome::Failed},  {255, true, Outcome::Failed}, {-1, true, Outcome::Failed},
        {0, false, Outcome::Failed},   {4, false, Outcome::Failed},
    };
    for (const Meaning& m : meanings)
        EXPECT_EQ(translator::bridgeOutcome(m.status, m.written), m.outcome) << m.status << " " << m.written;
}

// A stand-in bridge: writes a small DXF drawing (unless told not to) and the given status text
// to descriptor 3, or hangs.
std::string standInBridge(const std::string& folder, const std::string& status, bool writeDxf, bool hang = false)
{
    const std::string script = folder + "/bridge-" + std::to_string(std::hash<std::string> {}(status + (writeDxf ? "w" : "") + (hang ? "h" : ""))) + ".mjs";
    // The stream closes when the function returns, so the script is complete on disk before a
    // caller starts node on it.
    std::ofstream out(script);
    out << "import fs from 'node:fs';\n";
    // A running timer keeps node's event loop alive, so the process does not end by itself. A
    // hanging bridge writes neither DXF nor status, whatever the other arguments say.
    if (hang)
        out << "setInterval(() => {}, 1000);\n";
    else {
        // In node, argv[0] is the program and argv[1] the script, so argv[2] is the drawing and
        // argv[3] the path the DXF must go to. The doubled backslashes leave \n for JavaScript to
        // turn into line ends. The drawing is one LINE on layer 0 from (0, 0, 0) to (100, 0, 0).
        if (writeDxf)
            out << "fs.writeFileSync(process.argv[3], '0\\nSECTION\\n2\\nENTITIES\\n0\\nLINE\\n8\\n0\\n10\\n0\\n20\\n0\\n30\\n0\\n11\\n"
                   "100\\n21\\n0\\n31\\n0\\n0\\nENDSEC\\n0\\nEOF\\n');\n";
        // The status goes into a JavaScript string in single quotes, so the text given must hold
        // no quote or backslash of its own.
        out << "fs.writeSync(3, " << '\'' << status << '\'' << ");\n";
    }
    return script;
}

// What a test can see of one conversion: the text it logged and whether a scene file was there
// afterwards.
struct Conversion {
    std::string console;
    bool sceneWritten = false;
};

// Runs drawconv's own conversion in this process with the given bridge script. The log writes to
// an unnamed temporary file, which is read back into the result. The output path must not exist
// beforehand, or a scene left by an earlier run counts as written by this one.
Conversion convert(const std::string& drawing, const std::string& output, const std::string& script)
{
    Conversion result;
    // The inner block ends the host and the log before the stream is read, so neither can write to
    // it any more.
    std::FILE* out = std::tmpfile();
    {
        translator::ConsoleLog log(out);
        translator::DumpDwgHostApp host(log);
        translator::convertDrawing(drawing, output, log, host, nullptr, script);
    }
    // C asks for a repositioning between writing and reading on one stream; this also sets the
    // reading to start at the first byte.
    std::rewind(out);
    char buffer[4096];
    size_t n;
    // Appends the count that was read, not the whole buffer, since the last piece is usually
    // shorter than 4096 bytes.
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
        result.console.append(buffer, n);
    // Closing a tmpfile stream also deletes its file.
    std::fclose(out);
    result.sceneWritten = fs::exists(output);
    return result;
}

TEST(DwgBridge, DrawconvTranslatesWhatTheBridgeWroteAndReportsWhatItDidNot)
{
    if (translator::findNode().empty())
        GTEST_SKIP() << "no node on PATH";
    // Open Inventor must be initialised before nodes are created or scene files read.
    SoDB::init();
    TempDir folder;
    const std::string drawing = folder.path() + "/site.dwg";
    std::ofstream(drawing) << "AC1015 not really";
    struct Case {
        const char* what;
        std::string script;
        bool scene;
        const char* says;
    };
    // The bridge's private folders go to a temporary folder of this test's own: other tests and
    // programs on the machine make and remove such folders in the system's at the same time.
    const std::string temporary = folder.path() + "/temporary";
    fs::create_directory(temporary);
    const char* const systemTemporary = std::getenv("TMPDIR");
    // Copied before TMPDIR is changed, because setenv may invalidate the pointer getenv returned.
    // The pointer itself is still used to tell an unset variable from one set to nothing.
    const std::string savedTemporary = systemTemporary ? systemTemporary : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    // Puts TMPDIR back in its destructor, so it is restored on an early return from a failed
    // ASSERT as well. It is declared after savedTemporary and folder and so destroyed before them:
    // the saved text is still alive, and TMPDIR no longer names the test's folder when that goes.
    struct RestoreTemporary {
        const char* saved;
        ~RestoreTemporary() { saved ? setenv("TMPDIR", saved, 1) : unsetenv("TMPDIR"); }
    } restore {systemTemporary ? savedTemporary.c_str() : nullptr};
    // Counts the entries whose names begin with the bridge's prefix. rfind with position 0 can
    // match only at the start, and the comparison adds 0 or 1.
    auto privateFolders = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
            n += entry.path().filename().string().rfind("drawconv-dwg-", 0) == 0;
        return n;
    };
    // Makes sure the change of TMPDIR took effect; otherwise the counts would be of a folder
    // shared with other programs.
    ASSERT_EQ(fs::temp_directory_path(), fs::path(temporary));
    const int before = privateFolders();
    // Each row gives the script, whether a scene must come out and a text the console must hold.
    // Status 4 still gives a scene, with a warning; 128 gives none although a DXF was written.
    // Words cannot be read as a number and are reported as -1. Status 0 without a DXF fails and
    // reports the 0 it was given.
    const Case cases[] = {
        {"converted", standInBridge(folder.path(), "0", true), true, "Translating Drawconv Started"},
        {"damage recovered", standInBridge(folder.path(), "4", true), true, "Corrupt drawing detected!"},
        {"a critical error", standInBridge(folder.path(), "128", true), false, "The Error Code: 128"},
        {"no status", standInBridge(folder.path(), "", true), false, "The Error Code: -1"},
        {"a status of words", standInBridge(folder.path(), "fine", true), false, "The Error Code: -1"},
        {"no DXF written", standInBridge(folder.path(), "0", false), false, "The Error Code: 0"},
        {"no bridge", folder.path() + "/missing.mjs", false, "scripts/install-deps"},
    };
    for (const Case& c : cases) {
        const std::string output = folder.path() + "/site.iv";
        // All cases share one output path. Without this the scene of the first case would still be
        // there and the failing ones would seem to have written it. Removing a file that is not
        // there is no error.
        fs::remove(output);
        const Conversion result = convert(drawing, output, c.script);
        EXPECT_EQ(result.sceneWritten, c.scene) << c.what << "\n" << result.console;
        EXPECT_NE(result.console.find(c.says), std::string::npos) << c.what << "\n" << result.console;
        // A scene that exists must also be readable, so it is loaded again. Inventor deletes a
        // node when unref brings its count to zero, so ref followed by unref frees a scene nobody
        // else holds.
        if (c.scene) {
            std::string problem;
            SoSeparator* scene = readCheckedSceneFile(output, &problem);
            ASSERT_NE(scene, nullptr) << c.what << ": " << problem;
            scene->ref();
            scene->unref();
        }
    }
    // Compared after all the cases, so the failed runs must have cleaned up as well as the
    // successful ones.
    EXPECT_EQ(privateFolders(), before) << "the bridge's private folders are removed";
}

// The drawing reaches the bridge as the descriptor drawconv opened, so a name that is no UTF-8
// works as any other; the time limit grows with the drawing's size, so a small damaged drawing
// does not keep node busy for the whole of it.
TEST(DwgBridge, TheDrawingReachesTheBridgeWhateverItsNameAndSmallDrawingsGetAShortLimit)
{
    // 5500 bytes get 30 seconds, 3 MiB two minutes and a whole tebibyte no more than five. The
    // 64-bit literal is needed because shifting an int by 40 is undefined. These checks come
    // before the skip, so they also run where there is no node.
    EXPECT_EQ(translator::bridgeTimeLimitMs(5500), 30000);
    EXPECT_EQ(translator::bridgeTimeLimitMs(3 << 20), 120000);
    EXPECT_EQ(translator::bridgeTimeLimitMs(uint64_t {1} << 40), 300000);
    if (translator::findNode().empty())
        GTEST_SKIP() << "no node on PATH";
    SoDB::init();
    TempDir folder;
    const std::string drawing = folder.path() + "/Lageplan \xe4\xff.dwg";  // Latin-1 bytes: no UTF-8
    std::ofstream(drawing) << "AC1015 the drawing's bytes";
    const std::string script = folder.path() + "/bridge-reads.mjs";
    std::ofstream(script) << "import fs from 'node:fs';\n"
                             "const bytes = fs.readFileSync(process.argv[2] === '-' ? 4 : process.argv[2]).toString();\n"
                             "if (bytes === 'AC1015 the drawing\\'s bytes')\n"
                             "  fs.writeFileSync(process.argv[3], '0\\nSECTION\\n2\\nENTITIES\\n0\\nLINE\\n8\\n0\\n10\\n0\\n20\\n0\\n"
                             "30\\n0\\n11\\n1\\n21\\n0\\n31\\n0\\n0\\nENDSEC\\n0\\nEOF\\n');\n"
                             "fs.writeSync(3, '0');\n";
    const std::string output = folder.path() + "/site.iv";
    const Conversion result = convert(drawing, output, script);
    EXPECT_TRUE(result.sceneWritten) << result.console;
}

TEST(DwgBridge, ABridgeThatHangsIsEndedAtItsTimeLimitAndNoNodeIsMissing)
{
    if (translator::findNode().empty())
        GTEST_SKIP() << "no node on PATH";
    TempDir folder;
    const std::string drawing = folder.path() + "/site.dwg";
    std::ofstream(drawing) << "AC1015";
    // The limit of 1500 ms is passed in place of one worked out from the drawing's size, which
    // would be 30 seconds even for a small drawing.
    const translator::DwgBridgeRun hung =
        translator::runDwgBridge(drawing, folder.path(), standInBridge(folder.path(), "0", true, true), std::string(), 1500);
    EXPECT_EQ(hung.outcome, Outcome::TimedOut);
    // The script is there and would succeed, so the node path that does not exist is the one thing
    // wrong. It must be reported as Missing, apart from a bridge that ran and failed.
    const translator::DwgBridgeRun noNode = translator::runDwgBridge(
        drawing, folder.path(), standInBridge(folder.path(), "0", true), folder.path() + "/no-such-node", 5000);
    EXPECT_EQ(noNode.outcome, Outcome::Missing);
}

}  // namespace

namespace {

// Runs a node script; its standard output.
std::string runNodeScript(const std::string& folder, const std::string& script)
{
    // The file names are fixed, so a second call with the same folder replaces the script and the
    // output of the first.
    const std::string path = folder + "/check.mjs";
    std::ofstream(path) << script;
    const std::string out = folder + "/check.out";
    // The single quotes let the paths hold blanks, though not a quote. Error output goes to the
    // same file, so a script that throws shows its message in the comparison that fails. The check
    // of the exit status does not stop the test; the output is returned in either case.
    const std::string command = "'" + translator::findNode() + "' '" + path + "' > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kLayerStates = std::string(VELDRA_BUILD_ROOT) + "/resources/dwgbridge/layerstates.mjs";

// The module's DXF writer marks every layer off (a negative colour): the bridge gives each layer
// the state libredwg decoded, found by the record's handle.
TEST(DwgBridge, EveryLayerGetsTheOnOrOffStateTheDrawingHolds)
{
    if (translator::findNode().empty())
        GTEST_SKIP() << "no node on PATH";
    TempDir folder;
    const std::string script = "import { decodedLayerStates, withLayerStates } from '" + kLayerStates + "';\n" + R"(
// A stand-in of the module: three layer records and a line.
const objects = [
  { type: 51, handle: 0x10n, off: 0, frozen: 0 },
  { type: 51, handle: 0x11n, off: 1, frozen: 0 },
  { type: 51, handle: 0x2An, off: 1, frozen: 1 },
  { type: 19, handle: 0x30n },
];
const module = {
  dwg_get_num_objects: () => objects.length,
  dwg_get_object: (data, i) => i + 1,
  dwg_object_get_fixedtype: (o) => objects[o - 1].type,
  dwg_object_to_object_tio: (o) => o,
  dwg_dynapi_entity_value: (o, field) => ({ success: true, data: objects[o - 1][field] }),
  dwg_obj_get_handle_value: (o) => objects[o - 1].handle,
};
const states = decodedLayerStates(module, 1);
console.log([...states.entries()].map(([h, s]) => `${h}:${s.off ? 'off' : 'on'}${s.frozen ? ',frozen' : ''}`).join(' '));
const dxf = [
  '  0', 'TABLE', '  2', 'LAYER', '  5', '2', ' 70', '     3',
  '  0', 'LAYER', '  5', '10', '100', 'AcDbLayerTableRecord', '  2', '0', ' 70', '     0', ' 62', '    -7', '  6', 'CONTINUOUS',
  '  0', 'LAYER', '  5', '11', '  2', 'Kerb', ' 70', '     0', ' 62', '    -3',
  '  0', 'LAYER', '  5', '2A', '  2', 'Old', ' 70', '     1', ' 62', '     5',
  '  0', 'LAYER', '  5', '99', '  2', 'Unknown', ' 62', '    -4',
  '  0', 'ENDTAB', '  0', 'LINE', '  5', '10', ' 62', '    -1', '  0', 'EOF', ''].join('\r\n');
const fixed = withLayerStates(dxf, states).split('\r\n');
const colours = [];
for (let k = 0; k + 1 < fixed.length; k += 2)
  if (fixed[k].trim() === '62')
    colours.push(fixed[k + 1].trim());
console.log(colours.join(' '));
)";
    // Layer 10 is on, so -7 becomes 7; 11 is off and keeps -3; 2A is off, so 5 becomes -5. Layer
    // 99 is not in the map and keeps -4. The LINE has handle 10 like the first layer and keeps -1,
    // which shows that the handle is looked up for layer records alone.
    const std::string out = runNodeScript(folder.path(), script);
    // On layers positive, off layers negative; a layer the drawing does not name and an entity's
    // colour stay as written.
    EXPECT_EQ(out, "10:on 11:off 2A:off,frozen\n7 -3 -5 -4 -1\n");
}

// libredwg's test drawings (VELDRA_OUTSIDE_DWG names its test/test-data folder): the layers of
// the bridge's DXF have the states of the authoring program's DXF of the same drawing.
TEST(DwgBridge, LayerStatesAgreeWithTheReferenceDxfOfTheOutsideDrawings)
{
    const char* outside = std::getenv("VELDRA_OUTSIDE_DWG");
    if (!outside || translator::findNode().empty())
        GTEST_SKIP() << "VELDRA_OUTSIDE_DWG names no folder of libredwg's test drawings";
    const std::string script = std::string(VELDRA_BUILD_ROOT) + "/resources/dwgbridge/dwg2dxf.mjs";
    // Reads a DXF as pairs of lines, a group code and its value, and returns for each layer name
    // whether the layer is on.
    auto layers = [](const std::string& path) {
        std::map<std::string, bool> on;
        std::ifstream in(path, std::ios::binary);
        std::string code, value;
        bool layer = false;
        std::string name;
        auto trim = [](std::string s) {
            while (!s.empty() && (s.back() == '\r' || s.back() == ' '))
                s.pop_back();
            // For an empty string find_first_not_of gives npos, and substr from there would throw;
            // the smaller of it and the size gives an empty string.
            return s.substr(std::min(s.find_first_not_of(' '), s.size()));
        };
        // Both lines are read in one step, so codes and values cannot get out of step, and an odd
        // last line ends the loop.
        while (std::getline(in, code) && std::getline(in, value)) {
            code = trim(code);
            value = trim(value);
            // Code 0 starts a new record. The table's own head has TABLE after it, so the name
            // LAYER that follows there under code 2 is not taken for a layer.
            if (code == "0") {
                layer = value == "LAYER";
                name.clear();
            } else if (layer && code == "2" && name.empty()) {
                name = value;
            } else if (layer && code == "62" && !name.empty() && !on.count(name)) {
                // The sign of the colour holds the state: negative is off. The first colour after
                // the name counts, and a later record with the same name does not change it.
                on[name] = std::atoi(value.c_str()) >= 0;
            }
        }
        return on;
    };
    // Drawings that are not in the folder are passed over, so without this count the test would
    // succeed with nothing compared.
    int compared = 0;
    for (const char* drawing : {"example_2000", "example_2007", "example_2010", "example_2013", "example_2018"}) {
        const std::string dwg = std::string(outside) + "/" + drawing + ".dwg";
        if (!fs::exists(dwg))
            continue;
        TempDir folder;
        const translator::DwgBridgeRun run = translator::runDwgBridge(dwg, folder.path(), script);
        // A run that ends as Damaged goes on to the comparison.
        ASSERT_NE(run.outcome, Outcome::Failed) << drawing;
        const auto ours = layers(run.dxfPath);
        // Goes by the reference's layers: each must be in the bridge's DXF with the same state.
        // Further layers in the bridge's DXF are not looked at.
        for (const auto& [name, on] : layers(std::string(outside) + "/" + drawing + ".dxf")) {
            ASSERT_TRUE(ours.count(name)) << drawing << ": " << name;
            EXPECT_EQ(ours.at(name), on) << drawing << ": " << name;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
