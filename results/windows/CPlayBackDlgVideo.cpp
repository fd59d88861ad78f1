// The Video Creator's input / output group: what the window shows (its live scene or a recorded
// video replayed in its place), where the playback goes (the window, or a recording into the
// default video file), the video dialog, and the settings a recording is made with.
#include "results/windows/CPlayBackDlg.h"

#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "results/VideoRecording.h"
#include "results/windows/QtText.h"
#include "results/windows/ReportSceneFrame.h"
#include "results/windows/ResultWindowHost.h"
#include "results/windows/VideoOptionsDialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstring>
#include <filesystem>

namespace {

// Looks the text up by key and uses the fallback both when no resources are loaded and when the
// key yields an empty text, so a label never comes out blank as long as the fallback has text.
QString recordingText(const char* key, const char* fallback)
{
    const std::string text = theResources() ? theResources()->getText(key) : std::string();
    return qtText(text.empty() ? std::string(fallback) : text);
}

// The recording size's text by its index (any index outside 1-5 is the default size).
const char* recordingSizeKey(int index)
{
    switch (index) {
    case 1: return "VideoSizeDVD";
    case 2: return "VideoSize480p";
    case 3: return "VideoSize720i";
    case 4: return "VideoSize1080i";
    case 5: return "VideoSize1080p";
    default: return "VideoSizeDefault";
    }
}

// Cuts after the last slash of either kind, so "movies/a\b.avi" gives "b.avi". A path without a
// separator comes back whole, and one ending in a separator gives an empty name.
std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Appends its rows to the caller's grid from row line downwards. The name field, both lists and
// the scene frame must exist already: the replay area is created beside the frame, and the closing
// calls read the lists and the name.
void CPlayBackDlg::buildVideoControls(QGridLayout* layout, int line)
{
    QWidget* group = layout->parentWidget();
    videoSetup_ = new QPushButton(recordingText("PlayBkVideoSetupButton", "Video Setup ..."), group);
    setControlId(videoSetup_, IDC_VIDEO_SETUP);
    videoSetup_->setAutoDefault(false);
    layout->addWidget(videoSetup_, line++, 1, Qt::AlignLeft);
    layout->addWidget(new QLabel(recordingText("PlayBkWindowRecInfo", "Recording Information") + QStringLiteral(" :"), group),
                      line++, 0, 1, 2);
    const char* const keys[4] = {"VideoFormat", "VideoCompressor", "VideoRecordingSize", "VideoSpeed"};
    for (int i = 0; i < 4; ++i) {
        // The key doubles as the fallback caption. Trimming before the colon is added makes the
        // four captions end alike, whatever spaces the resource text carries.
        layout->addWidget(new QLabel(recordingText(keys[i], keys[i]).trimmed() + QStringLiteral(" : "), group), line, 0);
        recordingInfo_[i] = new QLabel(group);
        // The number in the object name is the index that recordingInfo() takes: 0 format, 1
        // compressor, 2 size, 3 speed.
        recordingInfo_[i]->setObjectName(QStringLiteral("RecordingInfo%1").arg(i));
        layout->addWidget(recordingInfo_[i], line++, 1);
    }
    // After the loop, line is the first unused row; giving it the stretch keeps the rows above
    // packed together when the group grows.
    layout->setRowStretch(line, 1);

    // The replayed video takes the viewer's place in the frame.
    replayFrame_ = new QWidget(frame_->parentWidget());
    replayFrame_->setObjectName(QStringLiteral("VideoReplayFrame"));
    replayFrame_->setAttribute(Qt::WA_StyledBackground);
    replayFrame_->setStyleSheet(QStringLiteral("background: black"));
    replayFrame_->hide();

    // The handlers ignore the index the signal carries and ask the lists themselves, which is why
    // other methods can also call them directly.
    connect(source_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { onSourceChange(); });
    connect(destination_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { onDestinationChange(); });
    connect(videoSetup_, &QPushButton::clicked, this, [this] { onVideoSetup(); });
    fillSourceList();
    showRecordingInfo();
}

// Although const, this has a side effect: the recorder is switched to the configured format first,
// because its extension is asked for right after. Every format except 1 is passed as AVI, single
// frames (2) included. Without a recorder the extension is ".avi".
std::string CPlayBackDlg::defaultVideoPath() const
{
    const VideoCreatorServices services = host().videoCreatorServices();
    if (services.recorder) {
        if (const Configuration* settings = theConfiguration())
            services.recorder->setAviFormat(settings->videoFormat != 1);
    }
    return recordingTarget(services.moviesFolder, services.recordingFile ? *services.recordingFile : std::string(),
                           services.recorder ? services.recorder->extension() : std::string(".avi"));
}

void CPlayBackDlg::recordingFrameSize(int& width, int& height) const
{
    const Configuration* settings = theConfiguration();
    // Despite its name, videoCompressorIndex holds the recording size: showRecordingInfo() picks
    // the size text with the same value. Index 0 stands in when there is no configuration.
    getVideoFrameSize(settings ? settings->videoCompressorIndex : 0, width, height);
}

// Rebuilds the list and always ends on entry 0, the live scene, so a caller that wants the file
// entry kept must select it again. The second entry exists only when there is a file to offer;
// otherwise recordedVideoPath_ keeps its old value.
void CPlayBackDlg::fillSourceList()
{
    const VideoCreatorServices services = host().videoCreatorServices();
    // Clearing and refilling change the current index. Unblocked, that would run onSourceChange(),
    // which itself reaches this method through onDestinationChange().
    const QSignalBlocker block(source_);
    source_->clear();
    source_->addItem(name_->text());
    const std::string current = services.currentVideoFile ? *services.currentVideoFile : std::string();
    // With an error code, the file test below reports a failure as "no such file" instead of
    // throwing.
    std::error_code ec;
    if (!current.empty()) {
        // A current video file is listed without checking that it exists; a failure shows only
        // when onSourceChange() tries to open it.
        source_->addItem(qtText(fileNameOf(current)));
        recordedVideoPath_ = current;
    } else if (const std::string recorded = defaultVideoPath(); std::filesystem::is_regular_file(recorded, ec)) {
        source_->addItem(recordingText("VideoDefaultFile", "Default video file"));
        recordedVideoPath_ = recorded;
    }
    source_->setCurrentIndex(0);
}

// Switches between the live scene and the replayed file. Both branches rebuild the destination
// list with signals blocked, call onDestinationChange() by hand, and then swap the viewer and the
// replay area. It also runs when the selection has not changed, after the video dialog.
void CPlayBackDlg::onSourceChange()
{
    const VideoCreatorServices services = host().videoCreatorServices();
    // Replay timers stop first, before the player or the widgets they serve are touched.
    if (services.stopReplayTimers)
        services.stopReplayTimers();
    const bool live = videoSource() == 0;
    if (services.enableTimeSlider)
        services.enableTimeSlider(live);
    if (videoDestination() == 0) {
        if (!live && services.playbackButton) {
            // The states are given back when the source returns to the live scene.
            for (int i = 0; i < 6; ++i)
                savedButtons_[i] = services.playbackButton(i);
            buttonsSaved_ = true;
        } else if (live && services.goToStart) {
            services.goToStart();
        }
        if (services.setPlaybackButtons)
            services.setPlaybackButtons(0, 0, 0, 0, 1, 1);
    }
    if (live) {
        restoreSavedButtons();
        if (services.player)
            services.player->stop();
        {
            // The destination list again offers the recording, keeping its choice.
            const QSignalBlocker block(destination_);
            // Read before clear(), which loses the selection. Only a previous choice of 1, the
            // recording, is kept; coming from a file, whose list has one entry, the result is 0.
            const int chosen = destination_->currentIndex();
            destination_->clear();
            destination_->addItem(name_->text());
            destination_->addItem(recordingText("VideoDefaultFile", "Default video file"));
            destination_->setCurrentIndex(chosen == 1 ? 1 : 0);
        }
        // The blocker above swallowed the list's signal, so the new destination has to be applied
        // explicitly.
        onDestinationChange();
        if (services.player)
            services.player->close();
        replayFrame_->hide();
        frame_->show();
    } else {
        {
            // While a file is replayed, the window is the only destination, so a replay cannot
            // itself be recorded.
            const QSignalBlocker block(destination_);
            destination_->clear();
            destination_->addItem(name_->text());
            destination_->setCurrentIndex(0);
        }
        onDestinationChange();
        if (services.player) {
            // The player's old window goes before the replay area is handed over and the next file
            // is opened.
            if (services.player->hasWindow())
                services.player->destroyWindow();
            if (services.setReplayFrame)
                services.setReplayFrame(replayFrame_);
            fitViewer();
            // The widgets are swapped only once the file is open; if opening fails, whatever was
            // visible stays visible.
            if (services.player->open(recordedVideoPath_)) {
                replayFrame_->show();
                replayFrame_->raise();
                frame_->hide();
                services.player->rewind();
            }
        }
    }
    fitViewer();
    showRecordingInfo();
}

void CPlayBackDlg::onDestinationChange()
{
    // The node gets the destination before the buttons and the time slider are updated.
    playbackNode().destination = videoDestination();
    const VideoCreatorServices services = host().videoCreatorServices();
    if (videoDestination() == 0) {
        if (services.setPlaybackButtons)
            services.setPlaybackButtons(0, 0, 0, 0, 1, 1);
    } else {
        // A recording goes to the default file: the current video file is forgotten.
        if (services.setPlaybackButtons)
            services.setPlaybackButtons(1, 1, 1, 1, 1, 1);
        // This empties the string the services share, so the refill below falls through to the
        // default recording, if that file exists.
        if (services.currentVideoFile)
            services.currentVideoFile->clear();
        const int source = source_->currentIndex();
        fillSourceList();
        // The refill went back to entry 0. The earlier index returns only if it still exists: with
        // index 1 and a single remaining entry, 1 < 1 fails and the live scene stays selected.
        if (source > 0 && source < source_->count()) {
            const QSignalBlocker block(source_);
            source_->setCurrentIndex(source);
        }
    }
    // The time step follows the destination: a recording steps by its frames.
    if (services.updateTimeSlider)
        services.updateTimeSlider();
    fitViewer();
}

QString CPlayBackDlg::recordingInfo(int index) const
{
    // An index outside 0 to 3, or a label not built yet, gives an empty text.
    return index >= 0 && index < 4 && recordingInfo_[index] ? recordingInfo_[index]->text() : QString();
}

void CPlayBackDlg::showRecordingInfo()
{
    // The first label stands for all four: before buildVideoControls() has run there is nothing to
    // fill.
    if (!recordingInfo_[0])
        return;
    Configuration* settings = theConfiguration();
    const int format = settings ? settings->videoFormat : 0;
    const bool fileSource = videoSource() == 1;
    const QString unknown = recordingText("VideoSpeedUnknown", "Unknown");
    recordingInfo_[0]->setText(recordingText(format == 1   ? "VideoFormatMPEG"
                                             : format == 2 ? "VideoFormatFrames"
                                                           : "VideoFormatAVI",
                                             format == 1 ? "MPEG" : format == 2 ? "Single Frames" : "AVI"));
    if (fileSource) {
        recordingInfo_[1]->setText(unknown);
    } else {
        // The name sits in a fixed-size field; strnlen stops at its end, so a name that fills it
        // without a terminator is not read beyond it.
        const std::string name = settings ? std::string(settings->m_AviCompressionName,
                                                        strnlen(settings->m_AviCompressionName,
                                                                sizeof settings->m_AviCompressionName))
                                          : std::string();
        recordingInfo_[1]->setText(name.empty() ? recordingText("VideoComprLblFullFrame", "Full Frames(Uncompressed)")
                                                : qtText(name));
    }
    int sizeIndex = settings ? settings->videoCompressorIndex : 0;
    const VideoCreatorServices services = host().videoCreatorServices();
    if (fileSource && services.player && settings) {
        // A replayed video of another size makes its size the recording size, when it is one.
        int videoWidth = 0, videoHeight = 0, width = 0, height = 0;
        services.player->videoSize(videoWidth, videoHeight);
        getVideoFrameSize(sizeIndex, width, height);
        if (videoWidth > 0 && (videoWidth != width || videoHeight != height)) {
            // A negative result means the video's dimensions match no recording size; the setting
            // then stays as it was.
            const int matching = getVideoSizeIndex(videoWidth, videoHeight);
            if (matching >= 0) {
                // This changes the shared configuration, not just the label, so
                // recordingFrameSize() returns the new size from now on.
                settings->videoCompressorIndex = matching;
                sizeIndex = matching;
            }
        }
    }
    recordingInfo_[2]->setText(recordingText(recordingSizeKey(sizeIndex), "640 x 480"));
    if (fileSource) {
        recordingInfo_[3]->setText(unknown);
    } else {
        const int speed = int(recordingSpeed(settings ? settings->videoFrameRate : 30.0f));
        recordingInfo_[3]->setText(qtText(videoSpeedLabel(speed, languageText("VideoSpeedLbl"),
                                                          languageText("VideoSpeedRealTime"),
                                                          languageText("VideoSpeedSloMo"))));
    }
}

void CPlayBackDlg::onVideoSetup()
{
    const VideoCreatorServices services = host().videoCreatorServices();
    VideoOptionsContext context;
    context.configuration = theConfiguration();
    context.writer = services.recorder;
    context.moviesFolder = services.moviesFolder;
    context.currentVideoFile = services.currentVideoFile;
    context.recordingFile = services.recordingFile;
    // Only a positive interval replaces the one the context starts with.
    if (services.playbackInterval > 0.0f)
        context.playbackInterval = services.playbackInterval;
    context.applyVideoFile = [this] {
        // A new current video file (or none) becomes the source list's second entry.
        const bool fromFile = videoSource() == 1;
        fillSourceList();
        // fillSourceList() has just selected the live scene, hence the choice remembered before
        // it. Entry 0 remains if no file is left to list.
        if (fromFile) {
            const QSignalBlocker block(source_);
            source_->setCurrentIndex(source_->count() > 1 ? 1 : 0);
        }
    };
    context.fitFrame = [this](int, int) { fitViewer(); };
    CVideoOptionsDlg dialog(context, videoSource() == 0, this);
    // Cancelling skips the steps below, but a source list already refilled through applyVideoFile
    // stays refilled.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (services.recorder && context.configuration)
        services.recorder->setAviFormat(context.configuration->videoFormat != 1);
    // Called directly because the list may show the same index while the file behind it has
    // changed.
    onSourceChange();
    showRecordingInfo();
}

void CPlayBackDlg::restoreSavedButtons()
{
    // The flag makes the restore happen once per save, so onSourceChange() and releaseVideo() can
    // both call this without checking.
    if (!buttonsSaved_)
        return;
    buttonsSaved_ = false;
    const VideoCreatorServices services = host().videoCreatorServices();
    if (services.setPlaybackButtons)
        services.setPlaybackButtons(savedButtons_[0], savedButtons_[1], savedButtons_[2], savedButtons_[3],
                                    savedButtons_[4], savedButtons_[5]);
}

// The player is closed before its frame is withdrawn, and the null frame leaves the services
// without a pointer to a widget that goes with the window.
void CPlayBackDlg::releaseVideo()
{
    restoreSavedButtons();
    const VideoCreatorServices services = host().videoCreatorServices();
    if (services.stopReplayTimers)
        services.stopReplayTimers();
    if (services.player)
        services.player->close();
    if (services.setReplayFrame)
        services.setReplayFrame(nullptr);
}
