/*
 * Brings geometry files into the environment scene and writes the scene out again. The extension
 * picks a row of the type table, and the row number decides whether the file is read directly as a
 * scene or passed through an external converter whose output is then read as scene text. Either
 * way the scene is checked before use, and a refusal is logged and then shown or handed to the
 * caller. importGeometry then orients, scales and wraps the result before installing it, while
 * exportScene puts gathered objects back in the root for the duration of the write.
 */
#include "model/EnvironmentGeometry.h"

#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/SceneValidation.h"
#include "kits/scene/PlainGeometry.h"
#include "model/EnvironmentModel.h"
#include "model/EnvironmentScene.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn takes the environment as an argument; converters get this process's own.
extern char** environ;

namespace {

// One known file format; a row with enabled 0 is recognized but refused, and geometry separates
// 3-D formats from images.
struct FileType {
    const char* name;
    int enabled;
    const char* extension;
    int geometry;
};

// The row number is the type number used in the code below: 0, 6 and 7 are read directly, 1 and 2
// go through a converter. Rows must therefore keep their places, and the null row at the end
// matches nothing.
const FileType kFileTypes[18] = {
    {"QELFileType", 1, "q3d", 1},       {"DXFFileType", 1, "dxf", 1},     {"WavefrontFileType", 1, "obj", 1},
    {"AliasFileType", 0, "xxx", 1},     {"SoftImageFileType", 0, "xxx", 1}, {"RenderManFileType", 0, "rib", 1},
    {"InventorFileType", 1, "iv", 1},   {"VRMLFileType", 1, "wrl", 1},    {"RGBFileType", 1, "rgb", 0},
    {"TIFFFileType", 0, "tif", 0},      {"GIFFileType", 0, "gif", 0},     {"MACFileType", 0, "xxx", 0},
    {"PICTFileType", 0, "xxx", 0},      {"PPMFileType", 0, "xxx", 0},     {"XWDFileType", 0, "xxx", 0},
    {"SUNFileType", 0, "xxx", 0},       {"QEL-2DFileType", 0, "xxx", 0},  {nullptr, 0, nullptr, 0},
};

const char* const kVersionMarker = "QEL VERSION 1.0 FILE";

// Looks at every info node, including those under switched-off branches, and needs the whole
// string to equal the marker.
bool hasVersionMarker(SoNode* scene)
{
    SoSearchAction search;
    search.setType(SoInfo::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(scene);
    const SoPathList& paths = search.getPaths();
    for (int i = 0; i < paths.getLength(); ++i)
        if (static_cast<SoInfo*>(paths[i]->getTail())->string.getValue() == kVersionMarker)
            return true;
    return false;
}

// Reads every byte the child writes; the pipe is closed here.
std::string drain(int fd)
{
    std::string text;
    char buffer[65536];
    for (;;) {
        // An interrupted read is retried; end of file or another error ends the loop, and the text
        // read so far is returned.
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    ::close(fd);
    return text;
}

// The last words a converter wrote to its error output: at most one short line of plain text.
std::string converterErrors(int fd)
{
    char buffer[4096];
    // The child shares this file's offset and has moved it by writing, so the read names offset 0
    // explicitly. At most the first 4096 bytes are considered.
    ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
    std::string text(buffer, n > 0 ? static_cast<size_t>(n) : 0);
    // Trailing breaks go first, or the search for the last line would find an empty one:
    // "reading\nbad layer\n" becomes "bad layer".
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    size_t lastLine = text.find_last_of('\n');
    if (lastLine != std::string::npos)
        text.erase(0, lastLine + 1);
    // Without the unsigned cast, bytes from 0x80 up could compare as negative and be blanked,
    // spoiling non-ASCII text.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    if (text.size() > 300)
        text.resize(300);
    return text;
}

// Shown in a box, or handed to the caller when it takes the problem itself.
void showConverterFailure(const std::string& path, const std::string& reason, std::string* problem)
{
    std::string text = languageText("ErConverterFailed");
    // The text comes from the language resources, so its placeholders are checked before
    // formatting; if they do not take two texts, path and reason are simply appended on their own
    // lines.
    std::string shown = formatMatches(text, {format_detail::ArgClass::Text, format_detail::ArgClass::Text})
                            ? formatText(text, path, reason)
                            : text + "\n" + path + "\n" + reason;
    if (problem)
        *problem = shown;
    else
        showMessage(shown, MsgButtons::Ok, MsgIcon::Error);
}

// A scene read from outside that its check refuses is reported, naming the file it came from,
// and not used; what could not be read at all was reported by the read-error handler already.
SoSeparator* refuseWithMessage(const SceneFault& fault, const std::string& path, std::string* taken = nullptr)
{
    const std::string problem = sceneFaultMessage(fault, path);
    logDebugLine(problem);
    // A caller that passes taken receives the text for any kind of fault, while the box appears
    // only for a refused scene. The result is always null, so callers can return it directly.
    if (taken)
        *taken = problem;
    else if (fault.kind == SceneFault::Refused)
        showMessage(problem, MsgButtons::Ok, MsgIcon::Error);
    return nullptr;
}

SoSeparator* readSceneText(const std::string& text, const std::string& path, std::string* taken)
{
    if (text.empty())
        return nullptr;
    SceneErrorHandlerScope errors;
    SceneFault fault;
    SoSeparator* scene = readCheckedScene(text.data(), text.size(), fault);
    if (!scene)
        return refuseWithMessage(fault, path, taken);
    clearReferenceOnlyNames(scene);
    return scene;
}

}  // namespace

int fileTypeFromExtension(const char* name)
{
    if (!name || !*name)
        return -1;
    // Only the last dot counts: "site.v2.OBJ" gives "OBJ", which matches row 2 regardless of case.
    const char* dot = std::strrchr(name, '.');
    const char* extension = dot ? dot + 1 : name;
    // The first matching row decides. The extension "xxx" stops at row 3, which is disabled, and
    // gives -1.
    for (int i = 0; i < 18; ++i)
        if (kFileTypes[i].extension && strcasecmp(kFileTypes[i].extension, extension) == 0)
            return kFileTypes[i].enabled ? i : -1;
    return -1;
}

int fileTypeIsGeometry(int index)
{
    return index >= 0 && index < 18 ? kFileTypes[index].geometry : 0;
}

SoSeparator* readSceneFromConverter(int type, const std::string& path, std::string* problem)
{
    if (type != 1 && type != 2)
        return nullptr;
    std::string program = folderPath(DP_DXFCONVERTER) + (type == 1 ? "Sketchpipe" : "Facetpipe");

    // The OBJ file is opened here and handed over as standard input; the DXF path is one
    // argument. No shell sees either.
    int input = -1;
    if (type == 2) {
        input = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (input < 0)
            return nullptr;
    }
    // Close-on-exec keeps the original pipe ends out of the child, which gets only the copy made
    // on its standard output.
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        if (input >= 0)
            ::close(input);
        return nullptr;
    }
    // What the converter says on failure is kept for the message; a memory file never fills up
    // and blocks it the way a second pipe could.
    int errors = ::memfd_create("converter-errors", MFD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // If the memory file could not be made, the converter keeps this process's error output and a
    // failure is reported with a general reason.
    if (errors >= 0)
        posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    // The array only points into program and path, which outlive the spawn call, and must end with
    // a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    if (type == 1)
        argv.push_back(const_cast<char*>(path.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The error number is the return value itself; errno is not used for it.
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // Closing the parent's write end matters: while it stays open, drain would never see end of
    // file and would wait forever.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (input >= 0)
        ::close(input);
    if (rc != 0) {
        ::close(out[0]);
        if (errors >= 0)
            ::close(errors);
        logDebugLine("Converter " + program + " could not be started");
        showConverterFailure(path, "the converter program could not be started", problem);
        return nullptr;
    }
    // The output is read to its end before waiting, because a converter blocked on a full pipe
    // would never exit.
    std::string text = drain(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Read only after the process has ended, so everything it wrote is there.
    std::string said = errors >= 0 ? converterErrors(errors) : std::string();
    if (errors >= 0)
        ::close(errors);
    // Death by a signal counts as failure like a nonzero exit code, and the output is then
    // discarded even if it looks complete.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        logDebugLine("Converter " + program + " failed: " + said);
        showConverterFailure(path, said.empty() ? std::string("the converter failed") : said, problem);
        return nullptr;
    }
    return readSceneText(text, path, problem);
}

// Loads a geometry file and makes it the environment's scene. Returns false, leaving the current
// scene in place, when the path is null, the type is not readable geometry or the read fails.
bool EnvironmentModel::importGeometry(const char* path, int flip, float scale)
{
    if (!path)
        return false;
    int type = fileTypeFromExtension(path);
    SoSeparator* scene = nullptr;
    if (type == 0 || type == 6 || type == 7) {
        SceneErrorHandlerScope errors;
        SceneFault fault;
        scene = readCheckedSceneFile(path, fault);
        if (!scene)
            refuseWithMessage(fault, path);
        else if (!fault.leftOut.empty())
            showMessage(sceneDraggersLeftOutMessage(path, fault.leftOut), MsgButtons::Ok, MsgIcon::Warning);
        clearReferenceOnlyNames(scene);
    } else if (type == 1 || type == 2) {
        scene = readSceneFromConverter(type, path);
    } else {
        return false;
    }
    if (!scene)
        return false;
    // Searching takes and drops references, so an unreferenced root could be deleted by
    // hasVersionMarker. This reference is released after setScene.
    scene->ref();

    // As the first child, the transform acts on everything after it. The flip is a half turn about
    // x and the scale applies before it: with scale 2, (1, 2, 3) becomes (2, -4, -6).
    if (flip || scale != 1.0f) {
        auto* transform = new SoTransform;
        if (flip)
            transform->rotation.setValue(SbVec3f(1, 0, 0), static_cast<float>(M_PI));
        if (scale != 1.0f)
            transform->scaleFactor.setValue(scale, scale, scale);
        scene->insertChild(transform, 0);
    }
    // A scene carrying the marker is used as it stands; any other is wrapped in pickable kits with
    // the terrain's default surface type. The wrapper holds its own reference, so it can take over
    // the variable and the final unref.
    if (!hasVersionMarker(scene)) {
        auto* converted = new SoSeparator;
        converted->ref();
        wrapSceneInPickableKits(scene, converted, info_.terrain.defaultSurfaceType);
        scene->unref();
        scene = converted;
    }
    setScene(scene, false);
    scene->unref();
    return true;
}

// Returns 0 once written, or -1 when the path is null or the file cannot be opened.
int EnvironmentModel::exportScene(const char* path)
{
    SoOutput out;
    if (!path || !out.openFile(path))
        return -1;
    // The root may not exist until first needed, and shown objects are kept outside it. Both calls
    // must come before the write, or the file would lack those objects; they are gathered again
    // afterwards.
    ensureScene();
    restorePickableObjects();
    SoWriteAction writer(&out);
    writer.apply(sceneRoot_);
    out.closeFile();
    gatherPickableObjects(true);
    return 0;
}
