#include "translator/TranslationDriver.h"

#include "platform/AtomicFile.h"
#include "platform/drawing/DxfReader.h"
#include "translator/DumpDwgHostApp.h"
#include "translator/DwgBridge.h"
#include "translator/SceneTextWriter.h"
#include "translator/SurfaceModeller.h"


#include <cstdlib>
#include <csignal>
#include <pthread.h>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <unistd.h>

namespace translator {

namespace fs = std::filesystem;

bool hasExtension(const std::string& path, const char* extension)
{
    const size_t n = std::strlen(extension);
    // The extension of the file's name (after the last folder separator).
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.size() > n && strcasecmp(name.c_str() + name.size() - n, extension) == 0;
}

bool hasDrawingExtension(const std::string& path)
{
    return hasExtension(path, ".dxf") || hasExtension(path, ".dwg");
}

double drawingUnitInInches(const drawing::Header& header)
{
    constexpr double kInch = 0.0254;  // metres
    // Metres per unit of $INSUNITS 0 to 24 (0: none given).
    static const double kMetres[25] = {
        0.0,       0.0254,   0.3048, 1609.344, 0.001, 0.01,  1.0,     1000.0, 2.54e-8, 2.54e-5,
        0.9144,    1e-10,    1e-9,   1e-6,     0.1,   10.0,  100.0,   1e9,    1.495978707e11,
        9.4607304725808e15,  3.0856775814913673e16,   1200.0 / 3937.0,  0.0254000508,
        3600.0 / 3937.0,     6336000.0 / 3937.0,
    };
    double metres = header.insertionUnits > 0 && header.insertionUnits < 25 ? kMetres[header.insertionUnits] : 0.0;
    if (metres == 0.0)
        metres = header.measurement == 0 ? 0.3048 : 1.0;
    return metres / kInch;
}

namespace {

// Layer roots into the output file through the scene writer, each scaled from drawing units to
// the program's length unit.
class FileLayerOutput : public LayerOutput {
public:
    FileLayerOutput(platform::AtomicFile& file, double unitInInches)
        : file_(file), writer_([this](const char* data, size_t size) { return file_.write(data, size); }),
          unit_(static_cast<float>(unitInInches))
    {
        writer_.header();
    }
    void write(const scene::Separator& layerRoot) override
    {
        // The layer's root with the scale to the program's unit first, written as one separator.
        writer_.text(layerRoot.getName().empty() ? "Separator {\n" : ("DEF " + layerRoot.getName() + " Separator {\n").c_str());
        scene::Scale scale;
        scale.scaleFactor.setValue(unit_, unit_, unit_);
        writer_.node(scale, 1);
        for (int i = 0; i < layerRoot.getNumChildren(); ++i) {
            writer_.node(*layerRoot.getChild(i), 1);
            writer_.flushIfLarge();
        }
        writer_.text("}\n");
    }
    bool finish() { return writer_.finish(); }

private:
    platform::AtomicFile& file_;
    SceneTextWriter writer_;
    float unit_;
};

// The scene's temporary file named for the signal handler while it is written.
char g_scenePart[4096];

// Names the temporary file to the handler from the moment it exists until it is gone: made before
// the file (so it is cleared after the file has been put in place or removed), and named while the
// stop signals wait, so that a signal between the file's making and its naming cannot leave it.
class ScenePart {
public:
    ScenePart()
    {
        sigset_t stops;
        sigemptyset(&stops);
        for (int signal : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&stops, signal);
        pthread_sigmask(SIG_BLOCK, &stops, &previous_);
    }
    ~ScenePart() { g_scenePart[0] = '\0'; }
    ScenePart(const ScenePart&) = delete;
    ScenePart& operator=(const ScenePart&) = delete;
    // The file's name given, the signals are let through again.
    void name(const std::string& path)
    {
        if (path.size() < sizeof g_scenePart)
            std::memcpy(g_scenePart, path.c_str(), path.size() + 1);
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    sigset_t previous_;
};

// A private folder for the DWG bridge's DXF, removed with what it holds.
class PrivateFolder {
public:
    PrivateFolder()
    {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "drawconv-dwg-XXXXXX").string();
        if (error)
            pattern = "/tmp/drawconv-dwg-XXXXXX";
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~PrivateFolder()
    {
        std::error_code error;
        if (!path_.empty())
            fs::remove_all(path_, error);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Reads a DWG drawing through the bridge. Damage libredwg recovered from is told like the DXF
// reader's; a failure gives the read failure's messages with libredwg's status (-1: none came
// back), and names the installation script when node or the bridge is missing.
drawing::ReadReport readDwg(const std::string& input, drawing::Drawing& drawing, ConsoleLog& log, DumpDwgHostApp& host,
                            const std::string& bridgeScript)
{
    drawing::ReadReport report;
    report.status = drawing::ReadStatus::DwgNotAvailable;
    PrivateFolder folder;
    if (folder.path().empty())
        return report;
    const DwgBridgeRun run = runDwgBridge(input, folder.path(), bridgeScript);
    auto fail = [&](int code, const char* why) {
        log.print("\n\nThe Error Code: %d", code);
        log.print("\n\nDrawconv is not able to open %s file. %s\n", input.c_str(), why);
        log.log("\n\nThe Error Code: %d", code);
        log.log("\n\nDrawconv is not able to open %s file. %s\n", input.c_str(), why);
        return report;
    };
    switch (run.outcome) {
    case DwgBridgeRun::Outcome::Missing:
        return fail(run.status, "DWG drawings are read through node and the DWG bridge: install them with "
                                "scripts/install-deps.");
    case DwgBridgeRun::Outcome::TimedOut:
        return fail(run.status, "Reading the drawing took too long.");
    case DwgBridgeRun::Outcome::Unreadable:
        return fail(run.status, "Please check the format of the file.");
    case DwgBridgeRun::Outcome::Cancelled:
        return fail(run.status, "The translation was cancelled.");
    case DwgBridgeRun::Outcome::TooLarge:
        reportTooLarge(log, input);
        return report;
    case DwgBridgeRun::Outcome::Failed:
        return fail(run.status, "Please check the format of the file.");
    case DwgBridgeRun::Outcome::Damaged:
        if (!host.corruptDrawingFound())
            return fail(run.status, "Please check the format of the file.");
        break;
    case DwgBridgeRun::Outcome::Converted:
        break;
    }
    report = drawing::readDxfFile(run.dxfPath, drawing, &host);
    if (report.status != drawing::ReadStatus::Ok)
        return fail(static_cast<int>(report.status), "Please check the format of the file.");
    return report;
}

}  // namespace

void reportTooLarge(ConsoleLog& log, const std::string& input)
{
    log.print("\n\nDrawconv is not able to open %s file. The drawing needs more memory than there is.\n", input.c_str());
    log.log("\n\nDrawconv is not able to open %s file. The drawing needs more memory than there is.\n", input.c_str());
}

namespace {

void reportOpenFailure(ConsoleLog& log, const std::string& input)
{
    log.print("\nDrawconv is not able to open %s file. Please check the format of the file.\n", input.c_str());
    log.print("File must have .dwg or .dxf extension\n");
    log.log("\nDrawconv is not able to open %s file. Please check the format of the file.\n", input.c_str());
    log.log("File must have .dwg or .dxf extension\n");
}

}  // namespace

bool translateDrawing(const drawing::Drawing& drawing, ConsoleLog& log, LayerOutput& output,
                      const std::string& drawingFolder, const SurfaceModeller* modeller, size_t maxScenePoints)
{
    Translation t(drawing, log);
    t.workspace.logEnabled = log.logEnabled;
    t.drawingFolder = drawingFolder;
    t.modeller = modeller;
    t.maxScenePoints = maxScenePoints;
    const WalkResult result = translateLayers(t, output);
    if (result == WalkResult::TooManyInsertedEntities) {
        log.print("\nThe drawing's block references ask for more than %zu entities: it was not translated.\n",
                  Translation::kMaxInsertedEntities);
        log.log("\nThe drawing's block references ask for more than %zu entities: it was not translated.\n",
                Translation::kMaxInsertedEntities);
    } else if (result == WalkResult::TooManyPoints) {
        log.print("\nThe drawing asks for more than %zu points: it was not translated.\n", maxScenePoints);
        log.log("\nThe drawing asks for more than %zu points: it was not translated.\n", maxScenePoints);
    }
    const bool complete = result == WalkResult::Done;
    // What regions and solids held that is not drawn here.
    const ModelerTally& m = t.modeler;
    if (m.binaryBodies + m.unreadableBodies + m.curvedFaces + m.curvedEdges > 0) {
        const char* format =
            "\n\tRegions and solids: %d in binary form and %d unreadable not drawn; %d curved faces and %d curved "
            "edges left out\n";
        log.print(format, m.binaryBodies, m.unreadableBodies, m.curvedFaces, m.curvedEdges);
        log.log(format, m.binaryBodies, m.unreadableBodies, m.curvedFaces, m.curvedEdges);
    }
    return complete;
}

const char* scenePartFile()
{
    return g_scenePart;
}

void convertDrawing(const std::string& input, const std::string& output, ConsoleLog& log, DumpDwgHostApp& host,
                    const SurfaceModeller* modeller, const std::string& bridgeScript)
{
    drawing::Drawing drawing;
    if (!hasDrawingExtension(input)) {
        reportOpenFailure(log, input);
        return;
    }
    drawing::ReadReport report;
    if (hasExtension(input, ".dwg")) {
        // The bridge has said why when it failed.
        report = readDwg(input, drawing, log, host, bridgeScript.empty() ? bridgeScriptBeside(programPath()) : bridgeScript);
        if (report.status != drawing::ReadStatus::Ok)
            return;
    } else {
        report = drawing::readDxfFile(input, drawing, &host);
    }
    if (report.status == drawing::ReadStatus::TooLarge) {
        reportTooLarge(log, input);
        return;
    }
    if (report.status != drawing::ReadStatus::Ok) {
        // The second attempt reads the file as DXF whatever its name says; its status is the
        // one reported, and the drawing is not translated either way.
        drawing::Drawing second;
        const drawing::ReadReport again = drawing::readDxfFile(input, second, &host);
        log.print("\n\nThe Error Code: %d", static_cast<int>(again.status));
        log.print("\n\nDrawconv is not able to open %s file. Please check the format of the file.\n", input.c_str());
        log.log("\n\nThe Error Code: %d", static_cast<int>(again.status));
        log.log("\n\nDrawconv is not able to open %s file. Please check the format of the file.\n", input.c_str());
        return;
    }

    const std::string shortRule(29, '-');
    const std::string longRule(37, '-');
    log.print("\n%s\t\t%s\n", shortRule.c_str(), longRule.c_str());
    log.print("%s\t\t\t\t%s\n", "Date and Time", "Message");
    log.print("%s\t\t%s\n", shortRule.c_str(), longRule.c_str());
    log.log("\n%s\t\t%s\n", shortRule.c_str(), longRule.c_str());
    log.log("%s\t\t\t\t%s\n", "Date and Time", "Message");
    log.log("%s\t\t%s\n", shortRule.c_str(), longRule.c_str());

    log.print("\n\t%s", "Translating Drawconv Started...");
    log.log("\n\t%s", "Translating Drawconv Started...");
    platform::removeStaleTemporaryFiles(output);
    ScenePart part;
    platform::AtomicFile file(output);
    part.name(file.temporaryPath());
    // The scene is made again from the drawing whenever needed: no wait for the disk.
    file.setFlushToDisk(false);
    bool written = false;
    if (!file.isOpen()) {
        log.print("\nThe iv file %s could not be created.\n", output.c_str());
        log.log("\nThe iv file %s could not be created.\n", output.c_str());
    } else {
        FileLayerOutput layers(file, drawingUnitInInches(drawing.header));
        std::error_code error;
        const std::string folder = fs::absolute(fs::path(input), error).parent_path().string();
        const bool complete = translateDrawing(drawing, log, layers, folder, modeller);
        if (!complete) {
            file.discard();  // translateDrawing has said why
        } else if (!layers.finish() || !file.commit()) {
            log.print("\nThe iv file %s could not be written.\n", output.c_str());
            log.log("\nThe iv file %s could not be written.\n", output.c_str());
            file.discard();
        } else {
            written = true;
        }
    }
    (void)written;
    log.print("\n\t%s", "Translating Drawconv Ended...");
    log.log("\n\t%s", "Translating Drawconv Ended...");
}

}  // namespace translator
