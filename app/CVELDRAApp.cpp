#include "app/CVELDRAApp.h"
#include "app/AppHelpers.h"

#include "app/AppProfile.h"
#include "app/AutoSave.h"
#include "app/CMainFrame.h"
#include "app/CVELDRAView.h"
#include "platform/GraphicsLibraries.h"
#include "app/ProcessAge.h"
#include "app/commands/ConverterLaunch.h"
#include "app/CommandIds.h"
#include "calc/CalcManager.h"
#include "foundation/AppServices.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/SceneValidation.h"
#include "foundation/widgets/ProgressWnd.h"
#include "foundation/widgets/WorkProgressWindow.h"
#include "foundation/widgets/QtMessageSink.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "model/EnvironmentHolder.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/VehicleManager.h"
#include "results/PlaybackManager.h"
#include "platform/Files.h"
#include "platform/video/VideoFile.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/SoInput.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace {

CVELDRAApp* g_app = nullptr;

// Messages of a run without a user: written to the standard error stream, answered with the
// box's default.
class StandardErrorSink : public MessageSink {
public:
    MsgAnswer show(const std::string& text, MsgButtons buttons, MsgIcon, const std::string&) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
        return defaultAnswer(buttons);
    }
};

// The core's questions answered by the open case and the main window: every value shown "in g"
// and every weight from a mass uses the gravity of the case's environment.
class CaseAppServices : public AppServices {
public:
    CaseAppServices(const CVELDRADoc& document, DocumentHost& host) : document_(document), host_(host) {}
    float getGravity() const override { return document_.getGravity(); }
    void setStatusText(const std::string& text) override { host_.setStatusText(text); }
    bool hasMainWindow() const override { return host_.hasMainWindow(); }

private:
    const CVELDRADoc& document_;
    DocumentHost& host_;
};

// Pictures a scene names that the program does not read: one message for those refused during
// the work at hand, shown once the event loop runs again (a refusal is told from inside a scene
// read, on whatever thread read it).
void installRefusedPictureNotice()
{
    static std::mutex lock;
    static std::vector<std::string> pending;
    setRefusedPictureSink([](const std::string& file) {
        bool first = false;
        {
            std::lock_guard<std::mutex> guard(lock);
            first = pending.empty();
            if (std::find(pending.begin(), pending.end(), file) == pending.end())
                pending.push_back(file);
        }
        QCoreApplication* application = QCoreApplication::instance();
        if (!first || !application)
            return;
        QMetaObject::invokeMethod(
            application,
            [] {
                std::vector<std::string> files;
                {
                    std::lock_guard<std::mutex> guard(lock);
                    files.swap(pending);
                }
                if (!files.empty())
                    showMessage(pictureRefusedMessage(files), MsgButtons::Ok, MsgIcon::Warning);
            },
            Qt::QueuedConnection);
    });
}

std::string withoutTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

}  // namespace

CVELDRAApp* theApp()
{
    return g_app;
}

CVELDRAApp::CVELDRAApp() : CVELDRAApp(Options()) {}

CVELDRAApp::CVELDRAApp(const Options& options) : options_(options)
{
    g_app = this;
}

CVELDRAApp::~CVELDRAApp()
{
    // The frame (and the view in it) go first: the view's clean-up still uses the document.
    if (services_)
        setAppServices(previousServices_);
    services_.reset();
    delete frame_;
    frame_ = nullptr;
    view_ = nullptr;
    setMainWindow(nullptr);
    document_.reset();
    if (resources_ && theResources() == resources_.get())
        setTheResources(nullptr);
    resources_.reset();
    if (sink_)
        setMessageSink(previousSink_);
    setRefusedPictureSink(nullptr);
    installWorkProgressWindows(false);
    if (g_app == this)
        g_app = nullptr;
}

void CVELDRAApp::initSceneGraph()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The window binding of the scene graph for the GUI thread; our own event loop runs it.
    SoQt::init(static_cast<QWidget*>(nullptr));
    // Every class of ours, parents first, then the global fields the kits connect to.
    initKitClasses();
    createGlobalFields();
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    registerEnvironmentSection();
    registerEventSection();
    registerPlaybackSection();
}

void CVELDRAApp::createStartUpFolders()
{
    for (int id : {DP_TEMP, DP_COLPULSE, DP_POSPULSE, DP_VELPULSE, DP_ACCPULSE, DP_IMPPULSE, DP_WHEELSIMAGES,
                   DP_CALCMETHODSSUPPORT, DP_EXPORT, DP_EXPORTFORMATS, DP_EXPORTOUTPUT}) {
        std::string folder = withoutTrailingSeparator(folderOrEmpty(id));
        if (!folder.empty())
            platform::makeDirectory(folder);
    }
    // A read-only data root: the folders written instead lie in the user's data folder.
    if (!thePathMgr().dataRootWritable())
        for (int id : {DP_TEMP, DP_CASE, DP_DB, DP_VBIN, DP_TBIN, DP_HBIN, DP_MOVIES, DP_EXPORTOUTPUT}) {
            std::string folder = withoutTrailingSeparator(folderOrEmpty(id));
            if (!folder.empty())
                platform::makeDirectories(folder);
        }
}

void CVELDRAApp::removeStaleScratchFolders()
{
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (!error)
        ::removeStaleScratchFolders(temporary.string());
}

void CVELDRAApp::removeStaleRecordingParts()
{
    const std::string movies = folderOrEmpty(DP_MOVIES);
    const std::string recordings = recordingFolder(false);
    if (!movies.empty())
        video::removeStalePartFiles(movies, std::string());
    if (!recordings.empty() && recordings != movies)
        video::removeStalePartFiles(recordings, std::string());
}

void CVELDRAApp::addImageFoldersToSearchList()
{
    // Each goes to the front: the vehicle images end up searched first.
    for (int id : {DP_ENVIRONIMAGES, DP_VEHICLESIMAGES}) {
        std::string folder = withoutTrailingSeparator(folderOrEmpty(id));
        if (!folder.empty())
            SoInput::addDirectoryFirst(folder.c_str());
    }
}

bool CVELDRAApp::initInstance(const std::vector<std::string>& arguments)
{
    if (options_.unattended)
        sink_ = std::make_unique<StandardErrorSink>();
    else if (options_.installMessageSink)
        sink_ = std::make_unique<QtMessageSink>(nullptr);
    if (sink_)
        previousSink_ = setMessageSink(sink_.get());
    // Long work on the GUI thread (a body mesh tessellated, a large scene read) shows its
    // progress in the program's progress window.
    installWorkProgressWindows();
    installRefusedPictureNotice();

    profilePath_ = applicationProfilePath();
    initFolderTable();

    resources_ = std::make_unique<Resources>();
    if (resources_->startUp() != kStartUpOk) {
        exitCode_ = kStartUpFailed;
        return false;
    }
    setTheResources(resources_.get());
    if (Configuration* configuration = theConfiguration())
        loadConfigurationOrDefaults(*configuration, Resources::configFilePath());

    std::string casePath;
    for (const std::string& argument : arguments) {
        if (!argument.empty() && argument[0] != '-') {
            casePath = argument;
            break;
        }
    }

    initSceneGraph();
    if (!processShellCommand(casePath)) {
        exitCode_ = 1;
        return false;
    }
    setMainWindow(frame_);
    // The program ends with its main window, whatever other window is still open. Only the event
    // loop of the program is ended (a close outside it, as in a test, leaves the loops alone).
    QObject::connect(frame_, &CMainFrame::closeAccepted, frame_, [] {
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::quit();
    });
    if (auto* qtSink = dynamic_cast<QtMessageSink*>(sink_.get()))
        qtSink->setParentWindow(frame_);
    frame_->restorePlacement();
    frame_->repaint();
    openNamedCase(casePath);
    // Once the viewer has drawn, its driver libraries are loaded.
    QTimer::singleShot(0, [] { holdGraphicsLibraries(); });

    createStartUpFolders();
    removeStaleRecordingParts();
    removeStaleScratchFolders();
    addImageFoldersToSearchList();
    // Nobody can name a recovered case in an unattended run: the auto-save files stay.
    if (!options_.unattended)
        recoverAutoSavedCase();
    document_->refreshTitle();

    if (options_.unattended) {
        // Once the window has been shown and painted, report how long the process took to get
        // there and close as the user would.
        QTimer::singleShot(0, frame_, [this] {
            holdGraphicsLibraries();
            std::printf("VELDRA: main window shown after %lld ms\n", static_cast<long long>(processAgeMs()));
            std::fflush(stdout);
            frame_->close();
        });
    }
    return true;
}

bool CVELDRAApp::processShellCommand(const std::string& casePath)
{
    document_ = std::make_unique<CVELDRADoc>(nullptr, &flags_);
    frame_ = new CMainFrame(profilePath_);
    view_ = new CVELDRAView(document_.get(), frame_);
    services_ = std::make_unique<CaseAppServices>(*document_, *view_);
    previousServices_ = setAppServices(services_.get());
    frame_->setCentralWidget(view_);
    frame_->openRecentFile = [this](const std::string& path) { document_->openDocumentFile(path); };
    view_->registerCommand(cmd::FileOpen, [this] { OnFileOpen(); });

    if (!casePath.empty()) {
        std::ifstream probe(casePath, std::ios::binary);
        if (!probe) {
            // The framework's check: a case named on the command line that is no file ends the
            // program.
            document_->onOpenDocument(casePath);
            return false;
        }
    }
    // The case named on the command line is opened once the main window stands where it will
    // be (openNamedCase): the windows a case brings along (key results, the event objects) are
    // placed beside the view.
    document_->onNewDocument();
    view_->onInitialUpdate();
    return true;
}

void CVELDRAApp::openNamedCase(const std::string& casePath)
{
    if (casePath.empty())
        return;
    if (document_->onOpenDocument(casePath)) {
        document_->pathName = casePath;
        frame_->addRecentFile(casePath);
    }
}

void CVELDRAApp::recoverAutoSavedCase()
{
    std::string path;
    if (!view_->findRecoveryFile(path) || path.empty())
        return;
    // Opened as the framework opens a case, but not put in the recent-file list: the auto-save
    // file goes away once the case has a name.
    if (document_->saveModified())
        document_->onOpenDocument(path);
    document_->caseFile().setPath(recoveredCaseName(path));
    document_->recoveredCaseFolder = autoSavedCaseFolder(path);
    flags_.recoveredCase = 1;
    document_->setModified(1);
    document_->afterRecovery();
}

int CVELDRAApp::exitInstance(int loopStatus)
{
    if (frame_)
        frame_->writeSettingsFile();
    return loopStatus;
}

void CVELDRAApp::OnFileOpen()
{
    if (document_)
        document_->onFileOpen();
}
