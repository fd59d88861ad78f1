#pragma once
// The view's video parts: the main frame's video writer (set from the settings), the replay of a
// recorded video inside the Video Creator window, and the current video file. Installed into the
// playback controller, and handed to the Video Creator window through the results host.
#include "app/CVideoWndPlay.h"
#include "app/VideoFileWriter.h"
#include "results/windows/ResultWindowHost.h"

#include <string>

class CVELDRAView;

class ViewVideo {
public:
    explicit ViewVideo(CVELDRAView& view);

    // The writer and the replay join the playback controller's video services.
    void install();
    VideoCreatorServices services();
    VideoFileWriter& writer() { return writer_; }
    CVideoWndPlay& player() { return player_; }
    std::string& currentVideoFile() { return currentVideoFile_; }

private:
    // A finished MPEG conversion is offered as the Video Creator's recorded source.
    void onConversionFinished(bool ok, const QString& mpegPath);

    CVELDRAView& view_;
    VideoFileWriter writer_;
    CVideoWndPlay player_;
    std::string currentVideoFile_;
};
