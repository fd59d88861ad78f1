/*
 * Starts the outside programs that turn a drawing into a scene file and text sources into library
 * files, waits for them and judges the result. ConverterLaunch hands each run to a ProgramRunner
 * and then looks at whether it started, was cancelled, ended with status 0 and left its output.
 * createDatabase stages the libraries through buildLibraries and buildLibraryKind, then swaps the
 * folders in by renaming and loads the catalog. convertDrawing works in a locked scratch folder,
 * and removeStaleScratchFolders tries that same lock to tell a folder in use from one left behind.
 */
#include "app/commands/ConverterLaunch.h"
#include "app/AppHelpers.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/ProgressWnd.h"
#include "model/VdbCatalog.h"
#include "platform/ChildProcess.h"
#include "platform/PathMapping.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QProcess>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string lower(std::string text)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char gives for bytes of non-ASCII names.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Callers take the last name of the result as a path, and that is empty after a slash:
// "/data/vbin/" gives "", "/data/vbin" gives "vbin". A lone "/" is kept.
std::string withoutTrailingSlash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The sources of a kind in a folder, in name order.
std::vector<fs::path> sourcesOf(const std::string& folder, const std::string& extension)
{
    std::vector<fs::path> sources;
    std::error_code error;
    // A folder that can't be opened sets the error code instead of throwing, so the list comes
    // back empty and buildLibraryKind then has nothing to convert and answers true.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && lower(entry.path().extension().string()) == lower(extension))
            sources.push_back(entry.path());
    }
    // Directory iteration has no defined order; sorting makes the build order, and so the first
    // failure reported, the same on each run.
    std::sort(sources.begin(), sources.end());
    return sources;
}

// Ties a source extension to the folder its libraries live in and the extension they get. Only the
// last name of that folder is used while staging.
struct LibraryKind {
    const char* sourceExtension;
    int folderId;
    const char* outputExtension;
};
const LibraryKind kLibraryKinds[] = {{".deg", DP_HBIN, ".hbin"}, {".veh", DP_VBIN, ".vbin"}, {".tir", DP_TBIN, ".tbin"}};

// drawconv's scratch folders in the temporary folder ("veldra-drawconv-XXXXXX"), each holding the
// lock file its conversion keeps locked while it runs.
constexpr const char* kScratchPrefix = "veldra-drawconv-";
// convertDrawing and removeStaleScratchFolders must agree on this name, as the lock on this file
// is how they tell each other a folder is in use.
constexpr const char* kScratchLock = ".in-use";
// A folder without its lock file is taken as left behind only after this long: a conversion makes
// its lock file a moment after its folder.
constexpr auto kScratchSetUpTime = std::chrono::minutes(1);

// mkdtemp replaces the six X's with letters and digits, so a match has 16 + 6 = 22 characters:
// "veldra-drawconv-a1B2c3" passes, "veldra-drawconv-old" does not. The strict test keeps the
// removal away from other folders that merely share the prefix.
bool isScratchName(const std::string& name)
{
    const std::string prefix = kScratchPrefix;
    return name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + long(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

int removeStaleScratchFolders(const std::string& temporaryFolder)
{
    int removed = 0;
    std::error_code error;
    // The error-code forms of opening and increment end the walk on a failure instead of throwing;
    // what was removed up to then is still counted.
    for (fs::directory_iterator it(temporaryFolder, error), end; !error && it != end; it.increment(error)) {
        const fs::path folder = it->path();
        struct stat st {};
        // lstat does not follow links, so a symbolic link with a matching name is skipped rather
        // than its target emptied. Folders of other users are skipped too.
        if (!isScratchName(folder.filename().string()) || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        const std::string lock = (folder / kScratchLock).string();
        // O_NOFOLLOW refuses a link in the lock's place, and O_NONBLOCK keeps the open from
        // hanging should the name belong to a pipe.
        const int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        bool stale = false;
        if (fd >= 0) {
            // A conversion under way holds it; a killed one's lock went with it.
            stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        } else {
            // Without a lock file that opens, the folder's age decides: one changed 20 seconds ago
            // may belong to a conversion just setting up and stays, one changed three minutes ago
            // goes.
            std::error_code timeError;
            const auto changed = fs::last_write_time(folder, timeError);
            stale = !timeError && fs::file_time_type::clock::now() - changed > kScratchSetUpTime;
        }
        std::error_code gone;
        if (stale && fs::remove_all(folder, gone) > 0 && !gone)
            ++removed;
        // Closed only after the removal, so the lock obtained above is held while the folder is
        // being deleted.
        if (fd >= 0)
            ::close(fd);
    }
    return removed;
}

// Blocks the caller until the program ends or is cancelled. A program that can't be started gives
// the default result: started false and exit code -1.
ProgramRun ProgressProgramRunner::run(const std::string& program, const std::vector<std::string>& args,
                                      const std::string& workingFolder, const std::string& title,
                                      const std::vector<std::string>& environment)
{
    ProgramRun result;
    platform::ChildProcess child;
    // Cancel ends the program with everything it started (drawconv's DWG bridge).
    child.setOwnProcessGroup(true);
    if (!child.start(program, args, environment, {}, workingFolder))
        return result;
    result.started = true;
    // A program that ends within a moment is waited for without the progress window, which
    // would only flash and grey the main window for nothing. The moment is counted over this
    // runner's runs, so a series of short programs gets the window (and its Cancel) too. The
    // windows are repainted meanwhile; the user's input waits until the program has ended.
    if (quietWaitLeftMs_ > 0) {
        // The quiet time is one budget for the runner's life. With 400 ms, a first program ending
        // after 150 ms leaves 250 ms; a second that takes longer gets the window after those 250
        // ms, and later runs get it at once.
        QElapsedTimer waited;
        waited.start();
        const int quiet = quietWaitLeftMs_;
        bool ended = false;
        for (;;) {
            const int left = quiet - static_cast<int>(waited.elapsed());
            if (left <= 0)
                break;
            // Waits in slices of at most 20 ms so that the windows can repaint in between; the
            // wait returns early when the program ends.
            if ((ended = child.waitForExit(std::min(left, 20))))
                break;
            if (QCoreApplication::instance())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers |
                                                QEventLoop::ExcludeSocketNotifiers);
        }
        quietWaitLeftMs_ = std::max(0, quiet - static_cast<int>(waited.elapsed()));
        if (ended) {
            result.exitCode = child.exitCode();
            return result;
        }
    }
    ProgressWnd progress;
    bool cancelled = false;
    // If the window can't be opened, the loop below still waits for the program, only without a
    // Cancel button.
    if (progress.begin(title.c_str(), true, true, parent_)) {
        progress.setProgress(0, 100, 1);
        if (auto* cancel = findControl<QPushButton>(progress.window(), ProgressWnd::IDC_CANCEL))
            QObject::connect(cancel, &QPushButton::clicked, [&cancelled] { cancelled = true; });
    }
    int position = 0;
    while (child.exitCode() == platform::ChildProcess::kStillActive) {
        // The button's handler only sets the flag; the kill happens here, on the next turn of the
        // loop. The exit code stays -1, so callers must look at cancelled.
        if (cancelled) {
            child.kill();
            result.cancelled = true;
            return result;
        }
        // The bar shows activity, not progress: it runs 2, 4 up to 100, then (100 + 2) % 101 = 1,
        // 3 up to 99, then 0 and over again.
        position = (position + 2) % 101;
        progress.setPos(position);
        progress.pumpMessages();
        child.waitForExit(50);
    }
    result.exitCode = child.exitCode();
    return result;
}

// strtol skips leading blanks and stops at the first non-digit, so a first line "  27 errors"
// gives 27. "0", "-3", "abc" and numbers from 1000000 up give the fallback; the upper bound also
// catches values too large for a long.
int libraryListingCode(const std::string& listing, int fallback)
{
    std::ifstream in(listing);
    std::string first;
    if (!std::getline(in, first))
        return fallback;
    char* end = nullptr;
    const long code = std::strtol(first.c_str(), &end, 10);
    return end != first.c_str() && code > 0 && code < 1000000 ? static_cast<int>(code) : fallback;
}

// Goes by the name alone, so "Site.DWG" counts whether or not the file exists.
bool isDrawingFile(const std::string& path)
{
    const std::string extension = lower(fs::path(path).extension().string());
    return extension == ".dxf" || extension == ".dwg";
}

// Keeps a reference to the runner, which must outlive this object. The paths and the listing
// opener are public defaults that a caller may replace before a run.
ConverterLaunch::ConverterLaunch(ProgramRunner& runner) : runner_(runner)
{
    drawingTranslator = platform::programFileName(folderOrEmpty(DP_DXFCONVERTER) + "drawconv.exe");
    // The builder ships with the program (the database folder may be the user's copy).
    libraryBuilder = platform::programFileName(thePathMgr().shippedPath(DP_DB) + "txtpack.exe");
    openListing = [](const std::string& path) { QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(path)}); };
}

bool ConverterLaunch::convertDrawing(const std::string& drawing, const std::string& output)
{
    std::error_code error;
    fs::remove(output, error);
    // drawconv keeps its temporary files in a folder of this run's own, removed after it
    // whatever became of the run (a cancelled drawconv leaves its files behind).
    std::string scratch = (fs::temp_directory_path(error) / (std::string(kScratchPrefix) + "XXXXXX")).string();
    // mkdtemp writes the final name into the string itself. Without a scratch folder the
    // conversion still runs, just with no TMPDIR of its own.
    if (error || !::mkdtemp(scratch.data()))
        scratch.clear();
    // Locked while the conversion runs: a program started later leaves the folder alone then,
    // and removes it when a killed program left it behind.
    const int inUse = scratch.empty() ? -1
                                      : ::open((fs::path(scratch) / kScratchLock).c_str(),
                                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (inUse >= 0)
        ::flock(inUse, LOCK_EX);
    // Cleans up on every way out of the function. The folder goes before the lock is released, so
    // another program's clean-up doesn't take it for a stale one meanwhile. It refers to the
    // scratch string, which must be declared earlier to outlive it.
    struct RemoveScratch {
        const std::string& folder;
        int lock;
        ~RemoveScratch()
        {
            std::error_code ignored;
            if (!folder.empty())
                fs::remove_all(folder, ignored);
            if (lock >= 0)
                ::close(lock);
        }
    } removeScratch {scratch, inUse};
    std::vector<std::string> environment;
    if (!scratch.empty())
        environment.push_back("TMPDIR=" + scratch);
    const ProgramRun run = runner_.run(drawingTranslator, {"drawconv", drawing, output}, std::string(),
                                       "Converting the drawing", environment);
    if (!run.started) {
        showMessageKey("ErCannotExecute");
        return false;
    }
    // A cancelled run gets the same message as a failed one, and any partial output is deleted so
    // it can't be mistaken for a scene file.
    if (run.cancelled || run.exitCode != 0 || !fs::is_regular_file(output, error)) {
        fs::remove(output, error);
        showMessage(formatText(languageText("ErDrawingNotConverted"), drawing));
        return false;
    }
    return true;
}

// Converts the sources one at a time and stops at the first that fails. Unlike convertDrawing, a
// cancelled run ends it without a message.
bool ConverterLaunch::buildLibraryKind(const std::string& sourceFolder, const std::string& sourceExtension,
                                       const std::string& outputFolder, const std::string& outputExtension)
{
    std::error_code error;
    fs::create_directories(outputFolder, error);
    for (const fs::path& source : sourcesOf(sourceFolder, sourceExtension)) {
        // For ".veh", a source "cars.veh" becomes "cars.vbin" in the output folder, with its
        // listing beside it as "cars.vbin.LST".
        const std::string output = (fs::path(outputFolder) / source.stem()).string() + outputExtension;
        const std::string listing = output + ".LST";
        fs::remove(output, error);
        fs::remove(listing, error);
        const ProgramRun run = runner_.run(libraryBuilder, {"txtpack", source.string(), output}, sourceFolder,
                                           "Building the database libraries");
        if (!run.started) {
            showMessageKey("ErCannotExecute");
            return false;
        }
        if (run.cancelled)
            return false;
        if (run.exitCode == 0 && fs::is_regular_file(output, error))
            continue;
        // The listing's code wins over the exit code: status 3 with "27" in the listing's first
        // line looks up "ErPhys27", without a usable listing "ErPhys3". A key without a resource
        // entry is shown as it is.
        const std::string key = formatText("ErPhys%d", libraryListingCode(listing, run.exitCode));
        const ResourceNode* entry = theResources() ? theResources()->findNode(key) : nullptr;
        if (entry)
            showMessage(entry->text + "   " + source.string());
        else
            showMessage(formatText("Unspecified error encountered in DB creation.  Error=%s", key));
        if (openListing && fs::is_regular_file(listing, error))
            openListing(listing);
        return false;
    }
    return true;
}

bool ConverterLaunch::buildLibraries(const std::string& sourceFolder, const std::string& stagingFolder)
{
    for (const LibraryKind& kind : kLibraryKinds) {
        // createDatabase derives the staged folder's name from the same last path part; the two
        // must stay alike, or the swap won't find what was built here.
        const std::string folderName = fs::path(withoutTrailingSlash(folderOrEmpty(kind.folderId))).filename().string();
        if (!buildLibraryKind(sourceFolder, kind.sourceExtension, (fs::path(stagingFolder) / folderName).string(),
                              kind.outputExtension))
            return false;
    }
    return true;
}

bool ConverterLaunch::createDatabase()
{
    const std::string database = folderOrEmpty(DP_DB);
    if (database.empty())
        return false;
    // The staging path begins with the database path, which keeps it near the library folders:
    // rename can't move a folder to another file system.
    std::string pattern = database + ".build-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        showMessage(formatText(languageText("ErDBNotBuilt"), database + "ESNDB.db"));
        return false;
    }
    const std::string staging = pattern;
    std::error_code error;
    const bool built = buildLibraries(withoutTrailingSlash(folderOrEmpty(DP_DBSOURCE)), staging);
    if (built) {
        // Every kind was built: the new libraries take the old ones' places.
        for (const LibraryKind& kind : kLibraryKinds) {
            const fs::path target = withoutTrailingSlash(folderOrEmpty(kind.folderId));
            const fs::path staged = fs::path(staging) / target.filename();
            const fs::path old = target.string() + ".old";
            // A leftover ".old" folder must go first, since a folder can't be renamed onto one
            // that has contents.
            fs::remove_all(old, error);
            // On a first build there is no target yet, and the staged folder simply moves in.
            if (fs::exists(target, error))
                fs::rename(target, old, error);
            fs::rename(staged, target, error);
            if (error) {
                // The staged folder didn't move in, so this kind's previous folder gets its name
                // back before the message is shown.
                fs::rename(old, target, error);
                showMessage(formatText(languageText("ErDBNotBuilt"), database + "ESNDB.db"));
                fs::remove_all(staging, error);
                return false;
            }
            fs::remove_all(old, error);
        }
    }
    fs::remove_all(staging, error);
    if (!built)
        return false;
    return loadDatabaseCatalog(1, database + "ESNDB.db");
}
