#include "app/ViewVideo.h"

#include "app/CMainFrame.h"
#include "app/CMainToolBar.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "foundation/Configuration.h"
#include "results/VideoRecording.h"

#include <QSlider>

#include <filesystem>

ViewVideo::ViewVideo(CVELDRAView& view) : view_(view)
{
    QObject::connect(&writer_, &VideoFileWriter::conversionFinished, &writer_,
                     [this](bool ok, const QString& path) { onConversionFinished(ok, path); });
}

void ViewVideo::install()
{
    if (const Configuration* settings = theConfiguration())
        configureVideoRecorder(writer_.recorder(), *settings);
    VideoServices services = view_.playback().video();
    services.writer = &writer_;
    services.player = &player_;
    view_.setVideoServices(services);
}

VideoCreatorServices ViewVideo::services()
{
    VideoCreatorServices s;
    s.recorder = &writer_.recorder();
    s.player = &player_;
    s.currentVideoFile = &currentVideoFile_;
    s.recordingFile = &view_.playback().recordingFile;
    s.moviesFolder = view_.playback().moviesFolder;
    if (CVELDRADoc* document = view_.document())
        s.playbackInterval = document->caseFile().timing().frameInterval;
    s.setReplayFrame = [this](QWidget* frame) { player_.setFrameWidget(frame); };
    s.setPlaybackButtons = [this](int reset, int rewind, int reverse, int pause, int play, int end) {
        view_.setPlaybackButtons(reset, rewind, reverse, pause, play, end);
    };
    s.playbackButton = [this](int index) { return view_.playbackButton(index); };
    s.goToStart = [this] {
        view_.goToTime(0.0f);
        view_.showTime(false);
    };
    s.stopReplayTimers = [this] {
        view_.playbackTimers().kill(PlaybackTimers::kReplayWatch);
        view_.playbackTimers().kill(PlaybackTimers::kReplayBack);
    };
    s.enableTimeSlider = [this](bool on) {
        if (CMainFrame* frame = view_.frame(); frame && frame->toolBar())
            frame->toolBar()->timeSlider()->setEnabled(on);
    };
    s.updateTimeSlider = [this] { view_.updateTimeSlider(); };
    // As the toolbar's buttons allow them; Play at the end of the playback starts it again from
    // the start (the window covers the toolbar's Rewind).
    s.play = [this] {
        if (view_.playbackButton(4) != 1 && view_.playbackButton(1) == 1)
            view_.onCommand(cmd::PlayRewind);
        if (view_.playbackButton(4) == 1)
            view_.onCommand(cmd::PlayPlay);
    };
    s.pause = [this] {
        if (view_.playbackButton(3) == 1)
            view_.onCommand(cmd::PlayPause);
    };
    return s;
}

void ViewVideo::onConversionFinished(bool ok, const QString& mpegPath)
{
    VideoCreatorWindow* creator = view_.playback().video().creator;
    if (!ok || !creator || creator->sourceCount() != 1 || !currentVideoFile_.empty())
        return;
    std::error_code ec;
    if (!std::filesystem::exists(mpegPath.toStdString(), ec))
        return;
    creator->addSource("MPEG");
    creator->setRecordedVideoPath(mpegPath.toStdString());
}
