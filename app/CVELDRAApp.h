#pragma once
// The application: brings the system up in a fixed order (profile, folder table, language
// resources, user settings, scene-graph classes and global fields, the main window with a new
// or the named case, the data folders, the offer to recover an auto-saved case) and takes it
// down again. The caller makes the QApplication first and runs its event loop.
#include "app/CVELDRADoc.h"

#include <memory>
#include <string>
#include <vector>

class AppServices;
class CMainFrame;
class CVELDRAView;
class MessageSink;
class Resources;

class CVELDRAApp {
public:
    struct Options {
        // Messages go to the standard error stream and take their default answer, and the
        // program ends once its main window has been shown (for scripted start-up checks).
        bool unattended = false;
        // Installs the program's message boxes (tests keep a recorder of their own instead).
        bool installMessageSink = true;
    };

    CVELDRAApp();
    explicit CVELDRAApp(const Options& options);
    ~CVELDRAApp();
    CVELDRAApp(const CVELDRAApp&) = delete;
    CVELDRAApp& operator=(const CVELDRAApp&) = delete;

    // Start-up with the program's arguments (after the program name). True when the main
    // window and a case exist; false when the program must end with exitCode().
    bool initInstance(const std::vector<std::string>& arguments);
    // Shut-down after the event loop ended; returns the program's exit status.
    int exitInstance(int loopStatus);
    int exitCode() const { return exitCode_; }

    // File > Open (the application's command).
    void OnFileOpen();

    CVELDRADoc* document() const { return document_.get(); }
    CMainFrame* frame() const { return frame_; }
    CVELDRAView* view() const { return view_; }
    ApplicationFlags& flags() { return flags_; }
    const std::string& profilePath() const { return profilePath_; }

    // The start-up folders of the folder table, created when missing (each by its own path,
    // only the last level, failures ignored).
    static void createStartUpFolders();
    // Removes what killed recordings left unfinished in the recording folders an hour ago or
    // earlier.
    static void removeStaleRecordingParts();
    // The scratch folders of conversions that a killed program left in the temporary folder.
    static void removeStaleScratchFolders();
    // Puts the environment-images and then the vehicle-images folders at the front of the
    // scene-graph file search list.
    static void addImageFoldersToSearchList();
    // Registers the scene-graph classes and creates the global fields; once per process.
    static void initSceneGraph();

    // Offers to recover an auto-saved case and, on yes, opens it under its recovered name and
    // asks for a name at once.
    void recoverAutoSavedCase();

private:
    bool processShellCommand(const std::string& casePath);
    void openNamedCase(const std::string& casePath);

    Options options_;
    int exitCode_ = 0;
    std::string profilePath_;
    ApplicationFlags flags_;
    std::unique_ptr<MessageSink> sink_;
    MessageSink* previousSink_ = nullptr;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<CVELDRADoc> document_;
    // What the core asks of the shell (the case's gravity, the status pane), answered by the
    // document and the view while they live.
    std::unique_ptr<AppServices> services_;
    AppServices* previousServices_ = nullptr;
    CMainFrame* frame_ = nullptr;
    CVELDRAView* view_ = nullptr;
};

// The process's application, null outside initInstance..destruction.
CVELDRAApp* theApp();
