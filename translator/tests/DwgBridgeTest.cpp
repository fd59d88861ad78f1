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

namespace {

namespace fs = std::filesystem;
using Outcome = translator::DwgBridgeRun::Outcome;

TEST(DwgBridge, TheStatusIsADecimalNumberAndItsRangeSaysWhatCameOfTheDrawing)
{
    struct Case {
        const char* text;
        int status;
    };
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
    std::ofstream out(script);
    out << "import fs from 'node:fs';\n";
    if (hang)
        out << "setInterval(() => {}, 1000);\n";
    else {
        if (writeDxf)
            out << "fs.writeFileSync(process.argv[3], '0\\nSECTION\\n2\\nENTITIES\\n0\\nLINE\\n8\\n0\\n10\\n0\\n20\\n0\\n30\\n0\\n11\\n"
                   "100\\n21\\n0\\n31\\n0\\n0\\nENDSEC\\n0\\nEOF\\n');\n";
        out << "fs.writeSync(3, " << '\'' << status << '\'' << ");\n";
    }
    return script;
}

struct Conversion {
    std::string console;
    bool sceneWritten = false;
};

Conversion convert(const std::string& drawing, const std::string& output, const std::string& script)
{
    Conversion result;
    std::FILE* out = std::tmpfile();
    {
        translator::ConsoleLog log(out);
        translator::DumpDwgHostApp host(log);
        translator::convertDrawing(drawing, output, log, host, nullptr, script);
    }
    std::rewind(out);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0)
        result.console.append(buffer, n);
    std::fclose(out);
    result.sceneWritten = fs::exists(output);
    return result;
}

TEST(DwgBridge, DrawconvTranslatesWhatTheBridgeWroteAndReportsWhatItDidNot)
{
    if (translator::findNode().empty())
        GTEST_SKIP() << "no node on PATH";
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
    const std::string savedTemporary = systemTemporary ? systemTemporary : "";
    setenv("TMPDIR", temporary.c_str(), 1);
    struct RestoreTemporary {
        const char* saved;
        ~RestoreTemporary() { saved ? setenv("TMPDIR", saved, 1) : unsetenv("TMPDIR"); }
    } restore {systemTemporary ? savedTemporary.c_str() : nullptr};
    auto privateFolders = [&] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
            n += entry.path().filename().string().rfind("drawconv-dwg-", 0) == 0;
        return n;
    };
    ASSERT_EQ(fs::temp_directory_path(), fs::path(temporary));
    const int before = privateFolders();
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
        fs::remove(output);
        const Conversion result = convert(drawing, output, c.script);
        EXPECT_EQ(result.sceneWritten, c.scene) << c.what << "\n" << result.console;
        EXPECT_NE(result.console.find(c.says), std::string::npos) << c.what << "\n" << result.console;
        if (c.scene) {
            std::string problem;
            SoSeparator* scene = readCheckedSceneFile(output, &problem);
            ASSERT_NE(scene, nullptr) << c.what << ": " << problem;
            scene->ref();
            scene->unref();
        }
    }
    EXPECT_EQ(privateFolders(), before) << "the bridge's private folders are removed";
}

TEST(DwgBridge, ABridgeThatHangsIsEndedAtItsTimeLimitAndNoNodeIsMissing)
{
    if (translator::findNode().empty())
        GTEST_SKIP() << "no node on PATH";
    TempDir folder;
    const std::string drawing = folder.path() + "/site.dwg";
    std::ofstream(drawing) << "AC1015";
    const translator::DwgBridgeRun hung =
        translator::runDwgBridge(drawing, folder.path(), standInBridge(folder.path(), "0", true, true), std::string(), 1500);
    EXPECT_EQ(hung.outcome, Outcome::TimedOut);
    const translator::DwgBridgeRun noNode = translator::runDwgBridge(
        drawing, folder.path(), standInBridge(folder.path(), "0", true), folder.path() + "/no-such-node", 5000);
    EXPECT_EQ(noNode.outcome, Outcome::Missing);
}

}  // namespace
