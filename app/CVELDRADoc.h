#pragma once
// The case document: one open case at a time. It owns the case container (humans, vehicles,
// tires, environment, events, result windows) and carries out New, Open, Save, Save As and the
// save question. Every save writes a temporary file beside the case, checks it, and only then
// puts it in the case file's place, so a failed save leaves the old file whole and the case
// still marked modified. While the document exists it also holds the database catalogue and the
// location list. The windows are reached through DocumentHost; the document itself shows only
// message boxes (through the core's message seam).
#include "app/DocumentHost.h"
#include "foundation/CaseFile.h"
#include "model/LocationDatabase.h"

#include <cstdint>
#include <memory>
#include <string>

// The application's two flags that the document's commands read and write.
struct ApplicationFlags {
    // Set by File > Open just before its dialog; the save question that the open then asks
    // takes it as already answered.
    int openInProgress = 0;
    // A case recovered from an auto-save file at start-up: Save acts as Save As until one
    // completes.
    int recoveredCase = 0;
};

class CVELDRADoc {
public:
    struct Options {
        // Build the database catalogue, check "user.DB" and read the location list (the program
        // does; most tests do not need them).
        bool withDatabases = true;
    };

    explicit CVELDRADoc(DocumentHost* host = nullptr, ApplicationFlags* flags = nullptr);
    CVELDRADoc(DocumentHost* host, ApplicationFlags* flags, const Options& options);
    ~CVELDRADoc();
    CVELDRADoc(const CVELDRADoc&) = delete;
    CVELDRADoc& operator=(const CVELDRADoc&) = delete;

    void setHost(DocumentHost* host) { host_ = host ? host : &defaultHost_; }
    DocumentHost& host() const { return *host_; }
    ApplicationFlags& flags() const { return *flags_; }

    CaseFile& caseFile() { return *caseFile_; }
    const CaseFile& caseFile() const { return *caseFile_; }
    CMyArr& locations() { return locations_; }

    // ---- The framework's part
    // Before a case replaces the current one: the result windows close.
    void deleteContents();
    bool onNewDocument();
    // Reads the case at path. False when the file cannot be opened (the current case stays), and
    // when its content cannot be read (an empty untitled case is left, so that nothing is saved
    // over the file).
    bool onOpenDocument(const std::string& path);
    // The save question; false keeps the current case (and the program running).
    bool saveModified();
    // File > New: the save question, then a new case.
    bool fileNew();
    // The framework's open of a chosen path: the save question, then the case; on success the
    // path becomes the document's and goes to the recent-file list.
    bool openDocumentFile(const std::string& path);

    // ---- Commands
    void onFileSave();
    // Save As with its dialog; true when the case was saved.
    bool saveCaseAs();
    // File > Open (the application's command).
    void onFileOpen();
    // Start-up after a recovery: Save As for a recovered case, else the save question.
    void afterRecovery();

    // ---- Services
    // Writes the case with the title to path through a checked temporary file. On success the
    // path and the title are the case's and autoSaveDue is 0; otherwise "ErWriteFileMsg" has
    // been shown and the case file, path and title are unchanged.
    bool saveCaseTo(const std::string& path, const std::string& title);
    void refreshTitle();
    // The environment's gravitational constant; 1.0 without an environment.
    float getGravity() const;
    // 1 when a file (or, with modeChange, a mode) operation may go on; 0 after the refusal's
    // message while a calculation runs. A calculation waiting between steps is aborted.
    int checkNoRunningCalculation(bool modeChange);
    void setModified(int modified) { modified_ = modified; }
    int modified() const { return modified_; }
    // Raised each time New or Open has replaced the case (after the new content is in place,
    // whether or not the open could read it). Whoever must know that the case was replaced waits
    // on this number: the new case's objects may sit at the addresses of the freed ones.
    uint64_t caseGeneration() const { return caseGeneration_; }

    // ---- State
    std::string pathName;  // the case as last opened or saved by a dialog
    // The folder a recovered case came from (set at its recovery; empty when unknown): its Save As
    // opens there.
    std::string recoveredCaseFolder;
    int autoSaveDue = 0;
    std::string userName;
    std::string companyName;
    std::string userId;

    // The longest file name a case may have.
    static constexpr size_t kMaxFileNameLength = 30;

private:
    void construct(const Options& options);
    bool fileNameTooLong(const std::string& path) const;
    void rememberCaseFolder(const std::string& path);
    bool runSaveAsFor(const std::string& proposedName, const std::string& initialFolder, SaveAsChoice& choice);

    DocumentHost defaultHost_;
    DocumentHost* host_;
    ApplicationFlags defaultFlags_;
    ApplicationFlags* flags_;
    std::unique_ptr<CaseFile> caseFile_;
    CMyArr locations_;
    bool withDatabases_ = true;
    int modified_ = 0;
    uint64_t caseGeneration_ = 0;
};

// The checks of a complete temporary case file of writtenLength bytes: 0 when it is whole,
// -13 when its size differs, -12 when it cannot be opened, -11 when the section table cannot be
// read or does not begin with 999, -1 .. -5 for a missing humans, vehicles, tires, environment
// or events section, -6 for a missing result-window section.
int32_t checkSavedCaseFile(const std::string& path, int64_t writtenLength);

// The file name of a path (the text after its last separator) and its folder with a separator.
std::string fileNameOf(const std::string& path);
std::string folderOf(const std::string& path);
