/*
 * Runs the life of the open case: it creates, opens, saves and recovers case files, and reaches
 * the window, view and dialogs only through a DocumentHost. User commands first pass a guard on a
 * running calculation, then may offer to save changes, and only then replace or write the case.
 * Replacing a case closes its result windows, cleans up the view, resets the CaseFile and advances
 * caseGeneration_. The modified_ mark, the shared flags for an open in progress and a recovered
 * case, and autoSaveDue carry state from one command to the next.
 */
#include "app/CVELDRADoc.h"

#include "app/FeatureMgr.h"
#include "app/UserDatabaseVersion.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/VdbCatalog.h"
#include "platform/Environment.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecoveredCaseMark = "Recovered Case - ";

// Counts the messages shown while it is installed and passes them on, so the document knows
// whether a failed load has told the user why.
class CountingSink : public MessageSink {
public:
    // Sinks nest: each one remembers the sink it replaced and puts it back when destroyed, so they
    // must go in reverse order of construction.
    CountingSink() : previous_(setMessageSink(this)) {}
    ~CountingSink() override { setMessageSink(previous_); }
    MsgAnswer show(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& caption) override
    {
        ++count;
        if (previous_)
            return previous_->show(text, buttons, icon, caption);
        // With no earlier sink to pass to, this one steps aside for the call; left installed, it
        // would be handed the same message again without end.
        setMessageSink(nullptr);
        MsgAnswer answer = showMessage(text, buttons, icon, caption);
        setMessageSink(this);
        return answer;
    }
    int count = 0;

private:
    MessageSink* previous_;
};

// Shows the status text for the length of a save and puts the old one back.
class StatusScope {
public:
    StatusScope(DocumentHost& host, const std::string& text) : host_(host), saved_(host.statusText())
    {
        host_.setStatusText(text);
    }
    ~StatusScope() { host_.setStatusText(saved_); }

private:
    DocumentHost& host_;
    std::string saved_;
};

// An unset variable gives an empty string, and a longer value is cut to its first 260 bytes.
std::string environmentText(const char* name)
{
    std::string value = platform::getEnv(name).value_or(std::string());
    return value.substr(0, 260);
}

// The folder the case dialogs start in: the one a case was last saved to or opened from, else
// the cases' folder of the folder table, never the last folder another file dialog showed.
std::string configuredCaseFolder()
{
    const Configuration* configuration = theConfiguration();
    if (configuration && !configuration->caseFolder.empty()) {
        std::error_code error;
        // A remembered folder that has since been removed or unmounted is passed over; the
        // error-code overload keeps the test from throwing.
        if (std::filesystem::is_directory(configuration->caseFolder, error))
            return configuration->caseFolder;
    }
    try {
        // The folder table's cases' folder is made when it is first needed.
        const std::string cases = folderPath(DP_CASE);
        std::error_code error;
        // A failure to create the folder is ignored, so the returned path may not exist.
        std::filesystem::create_directories(cases, error);
        return cases;
    } catch (const std::exception&) {
        return std::string();
    }
}

// An empty result means the folder table has no usable entry, and construct then skips the version
// check.
std::string databaseFolder()
{
    try {
        return folderPath(DP_DB);
    } catch (const std::exception&) {
        return std::string();
    }
}

}  // namespace

// Both separators count, whatever the platform: "/cases/a.x" gives "a.x", a bare name comes back
// whole, and a path ending in a separator gives an empty name.
std::string fileNameOf(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the trailing separator: "/cases/a.x" gives "/cases/", and a bare name gives an empty
// string.
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads a just-written case back from disk, and saveCaseTo hands it to CaseFile as the check of a
// save. Zero means good; each negative code names the first test that failed. A file of 5000 bytes
// where 5008 were written gives -13 before anything is read.
int32_t checkSavedCaseFile(const std::string& path, int64_t writtenLength)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || writtenLength < 0 || static_cast<int64_t>(size) != writtenLength)
        return -13;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return -12;
    CaseSeekTable table;
    in.seekg(CaseFile::kSeekTablePosition);
    in.read(reinterpret_cast<char*>(&table), sizeof table);
    // A file too short to hold the whole table fails the read and gives the same code as a wrong
    // marker.
    if (!in || table.marker != CaseSeekTable::kMarker)
        return -11;
    // An offset below 1 counts as a section that was not written. The tests run in a fixed order,
    // so with both the vehicle and tire offsets at 0 the result is -2.
    if (table.humanOffset < 1)
        return -1;
    if (table.vehicleOffset < 1)
        return -2;
    if (table.tireOffset < 1)
        return -3;
    if (table.environmentOffset < 1)
        return -4;
    if (table.eventOffset < 1)
        return -5;
    return table.playbackOffset > 0 ? 0 : -6;
}

CVELDRADoc::CVELDRADoc(DocumentHost* host, ApplicationFlags* flags) : CVELDRADoc(host, flags, Options()) {}

// A null host or null flags is replaced by the document's own default object, so the methods use
// both pointers without testing them.
CVELDRADoc::CVELDRADoc(DocumentHost* host, ApplicationFlags* flags, const Options& options)
    : host_(host ? host : &defaultHost_), flags_(flags ? flags : &defaultFlags_)
{
    construct(options);
}

void CVELDRADoc::construct(const Options& options)
{
    withDatabases_ = options.withDatabases;
    caseFile_ = std::make_unique<CaseFile>();
    if (withDatabases_) {
        const std::string folder = databaseFolder();
        if (!folder.empty())
            checkUserDatabaseVersion(folder);
        createDatabaseCatalog(0, genericDatabasePath());
        readLocationDatabase(locations_);
    }
    userName = environmentText("QELUSRNAME");
    companyName = environmentText("QELCOMNAME");
    userId = environmentText("QELUSRID");
}

CVELDRADoc::~CVELDRADoc()
{
    // Written back only if construct read the locations; otherwise a table that was never filled
    // from the database would be written over it.
    if (withDatabases_)
        writeLocationDatabase(locations_);
}

// ---- Guard

int CVELDRADoc::checkNoRunningCalculation(bool modeChange)
{
    // Nonzero lets the caller go on. A running calculation refuses with a message, while a waiting
    // one is aborted and does not stand in the way; modeChange only picks the message.
    switch (host_->calculationState()) {
    case CalculationState::Running:
        showMessageKey(modeChange ? "ErShutDownPhysicsBeforeMode" : "ErShutDownPhysicsBeforeFileOps");
        return 0;
    case CalculationState::Waiting:
        host_->abortCalculation();
        return 1;
    case CalculationState::None:
        break;
    }
    return 1;
}

// ---- The framework's part

void CVELDRADoc::deleteContents()
{
    host_->closeResultWindows();
}

// Does not offer to save; fileNew does that first. The path name is left alone here too, and
// fileNew clears it afterwards.
bool CVELDRADoc::onNewDocument()
{
    if (!checkNoRunningCalculation(false))
        return false;
    host_->cleanUpView(false);
    deleteContents();
    caseFile_->reset(false);
    autoSaveDue = 0;
    refreshTitle();
    modified_ = 0;
    ++caseGeneration_;
    host_->updateAllViews();
    return true;
}

// Once the probe has passed, the old case is gone even if the load then fails, so callers must
// have offered to save it. On success the caller sets pathName and the recent-file entry.
bool CVELDRADoc::onOpenDocument(const std::string& path)
{
    if (!checkNoRunningCalculation(false))
        return false;
    // The framework's own check: a file that does not open leaves the current case as it is.
    {
        std::ifstream probe(path, std::ios::binary);
        std::error_code ec;
        // On some platforms a directory opens as a stream without error, hence the separate test.
        if (!probe || fs::is_directory(path, ec)) {
            showMessage(formatText(languageText("ErOpenDocumentFailed"), path));
            return false;
        }
    }
    deleteContents();
    host_->cleanUpView(true);
    caseFile_->reset(false);
    autoSaveDue = 0;
    host_->setLoading(true);
    bool loaded = false;
    {
        // The sink lives only for this block. The general message is shown only when the load
        // failed without showing one of its own, so the user is told once.
        CountingSink sink;
        loaded = caseFile_->load(path, false);
        if (!loaded && sink.count == 0)
            showMessage(formatText(languageText("ErCaseFileNotRead"), path));
    }
    host_->setLoading(false);
    if (!loaded) {
        // Nothing of the file is kept and the case has no path, so no later save goes over it.
        caseFile_->reset(false);
        pathName.clear();
    }
    modified_ = 0;
    ++caseGeneration_;
    host_->updateAllViews();
    return loaded;
}

// True means the caller may discard the case: nothing was changed, it was saved, or the user chose
// not to save. False means cancelled, refused or failed, and the caller must stop.
bool CVELDRADoc::saveModified()
{
    if (!checkNoRunningCalculation(false))
        return false;
    // onFileOpen has already asked about the changes when it sets this flag. It is used up here
    // once, so that the openDocumentFile call it makes does not ask a second time.
    if (flags_->openInProgress == 1) {
        flags_->openInProgress = 0;
        return true;
    }
    host_->applyCurrentCamera();
    if (modified_ != 1)
        return true;

    const MsgAnswer answer = showMessageKey("ErSaveConfirmMsg", MsgButtons::YesNoCancel, MsgIcon::Question);
    if (answer == MsgAnswer::Cancel)
        return false;
    if (answer != MsgAnswer::Yes)
        return true;

    // A recovered case has a name but no folder: it is saved only under a name the user gives.
    if (flags_->recoveredCase)
        return saveCaseAs();
    if (!caseFile_->path().empty()) {
        if (!saveCaseTo(caseFile_->path(), caseFile_->title()))
            return false;
        modified_ = 0;
        return true;
    }
    SaveAsChoice choice;
    if (!runSaveAsFor(std::string(), configuredCaseFolder(), choice))
        return false;
    if (fileNameTooLong(choice.path)) {
        showMessageKey("ErNameTooLong");
        // Nothing has been saved yet and modified_ is still 1, so the whole question is put again.
        return saveModified();
    }
    rememberCaseFolder(choice.path);
    if (!saveCaseTo(choice.path, choice.caseTitle))
        return false;
    pathName = choice.path;
    host_->addRecentFile(pathName);
    modified_ = 0;
    return true;
}

bool CVELDRADoc::fileNew()
{
    if (!saveModified())
        return false;
    if (!onNewDocument())
        return false;
    // Cleared only after the new case exists; a refusal above keeps the current case with its
    // path.
    pathName.clear();
    return true;
}

bool CVELDRADoc::openDocumentFile(const std::string& path)
{
    if (!saveModified())
        return false;
    const bool opened = onOpenDocument(path);
    if (opened) {
        pathName = path;
        host_->addRecentFile(path);
    }
    // Needed after a failure as well, since a failed load leaves an empty case in place of the old
    // one.
    refreshTitle();
    return opened;
}

// ---- Commands

void CVELDRADoc::onFileSave()
{
    if (!checkNoRunningCalculation(false))
        return;
    // A recovered case has a name but no folder: it is saved only under a name the user gives.
    if (flags_->recoveredCase) {
        saveCaseAs();
        return;
    }
    host_->applyCurrentCamera();
    if (caseFile_->path().empty()) {
        if (saveCaseAs()) {
            refreshTitle();
            host_->addRecentFile(pathName);
        }
        return;
    }
    StatusScope status(*host_, languageText("PaneTextCaseSave"));
    const bool saved = saveCaseTo(caseFile_->path(), caseFile_->title());
    refreshTitle();
    // A failed save keeps the case marked as modified, so closing it still asks.
    if (saved)
        modified_ = 0;
}

bool CVELDRADoc::saveCaseAs()
{
    if (!checkNoRunningCalculation(false))
        return false;
    host_->applyCurrentCamera();
    SaveAsChoice choice;
    // A recovered case starts the dialog in the folder recorded at recovery; other cases start in
    // the configured one.
    const bool fromRecovery = flags_->recoveredCase && !recoveredCaseFolder.empty();
    if (!runSaveAsFor(fileNameOf(caseFile_->path()), fromRecovery ? recoveredCaseFolder : configuredCaseFolder(), choice))
        return false;
    if (fileNameTooLong(choice.path)) {
        showMessageKey("ErNameTooLong");
        return saveCaseAs();
    }
    StatusScope status(*host_, languageText("PaneTextCaseSave"));
    rememberCaseFolder(choice.path);
    if (!saveCaseTo(choice.path, choice.caseTitle))
        return false;
    // The auto-save files go only after the new file has been written and checked; removed
    // earlier, a failed save would leave no copy on disk.
    if (flags_->recoveredCase) {
        host_->deleteAutoSaveFiles();
        flags_->recoveredCase = 0;
        recoveredCaseFolder.clear();
    }
    pathName = choice.path;
    refreshTitle();
    host_->addRecentFile(pathName);
    modified_ = 0;
    return true;
}

void CVELDRADoc::onFileOpen()
{
    if (!checkNoRunningCalculation(false))
        return;
    host_->applyCurrentCamera();
    if (modified_ == 1) {
        const MsgAnswer answer = showMessage(languageText("ErSaveConfirmMsg"), MsgButtons::YesNoCancel,
                                             MsgIcon::Question, "QEL");
        if (answer == MsgAnswer::Cancel)
            return;
        if (answer == MsgAnswer::Yes) {
            const std::string& path = caseFile_->path();
            // A recovered case has a non-empty path that is only a name, so an empty-path test is
            // not enough; the mark sends it to the dialog.
            if (!path.empty() && path.find(kRecoveredCaseMark) == std::string::npos) {
                if (!saveCaseTo(path, caseFile_->title()))
                    return;
            } else {
                SaveAsChoice choice;
                if (!runSaveAsFor(std::string(), folderPath(DP_CASE), choice))
                    return;
                if (!saveCaseTo(choice.path, choice.caseTitle))
                    return;
                flags_->recoveredCase = 0;
            }
            modified_ = 0;
        }
    }

    flags_->openInProgress = 1;
    // onOpenDocument advances the number whenever it replaces the case, even when the load fails.
    // If it is 4 here, it is 5 after a replacement and still 4 after a cancel or a file that could
    // not be opened.
    const uint64_t generation = caseGeneration_;
    std::string chosen;
    const bool picked = host_->runOpenDialog(configuredCaseFolder(), chosen);
    if (!picked) {
        flags_->openInProgress = 0;
    } else if (fileNameTooLong(chosen)) {
        flags_->openInProgress = 0;
        showMessageKey("ErNameTooLong");
        // Starts over, including the save question if the user had declined to save. The inner
        // call compares its own generation, so this one returns without doing so.
        onFileOpen();
        return;
    } else {
        rememberCaseFolder(chosen);
        openDocumentFile(chosen);
        // saveModified can return before using up the flag, when a calculation is running; left at
        // 1, it would silence the next save question.
        flags_->openInProgress = 0;
    }
    // The auto-saves hold the case they saved: they go only once another case has replaced it.
    // (A cancelled open keeps the case, modified or not, and what was saved of it.)
    if (caseGeneration_ != generation) {
        host_->deleteAutoSaveFiles();
        autoSaveDue = 0;
    }
}

void CVELDRADoc::afterRecovery()
{
    // A recovered case goes straight to the name dialog without a yes-or-no question, and
    // cancelling it leaves the flag and the auto-save files in place.
    if (flags_->recoveredCase)
        saveCaseAs();
    else
        saveModified();
}

// ---- Services

bool CVELDRADoc::saveCaseTo(const std::string& path, const std::string& title)
{
    host_->setWaitCursor(true);
    // Only a negative code is a failure. Neither modified_ nor pathName is touched here; each
    // caller updates them after success.
    const int32_t code = caseFile_->saveChecked(path, title, checkSavedCaseFile);
    host_->setWaitCursor(false);
    if (code < 0) {
        showMessageKey("ErWriteFileMsg");
        return false;
    }
    autoSaveDue = 0;
    return true;
}

void CVELDRADoc::refreshTitle()
{
    if (!host_->hasMainWindow())
        return;
    std::string caption = std::string(FeatureMgr::kProductName) + " - " + caseFile_->title();
    if (!caseFile_->path().empty())
        caption += " (" + caseFile_->path() + ")";
    host_->setMainWindowTitle(caption);
}

float CVELDRADoc::getGravity() const
{
    auto* holder = caseFile_->sectionAs<EnvironmentHolder>(CaseSection::Environment);
    // Without an environment the factor is 1, so values scaled by it stay as they are.
    if (!holder || !holder->model())
        return 1.0f;
    return holder->model()->info().physical.gravity;
}

bool CVELDRADoc::fileNameTooLong(const std::string& path) const
{
    // Only the last part of the path counts, in bytes, and a name of exactly the limit is
    // accepted.
    return fileNameOf(path).size() > kMaxFileNameLength;
}

void CVELDRADoc::rememberCaseFolder(const std::string& path)
{
    if (Configuration* configuration = theConfiguration())
        configuration->setCaseFolder(folderOf(path).c_str());
}

bool CVELDRADoc::runSaveAsFor(const std::string& proposedName, const std::string& initialFolder, SaveAsChoice& choice)
{
    // A dialog accepted with an empty path counts as cancelled, so callers can rely on choice.path
    // after true.
    return host_->runSaveAsDialog(proposedName, initialFolder, caseFile_->title(), choice) && !choice.path.empty();
}
