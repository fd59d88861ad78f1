#pragma once
// What playback needs besides the view's own state: the view's timers by their fixed logical ids
// (100 the playback step, 200 the forward video-replay watch, 300 the backward replay step), and
// the video services of the results subsystem (the Video Creator window, the video writer, the
// in-view replay player and the outside player). The view installs the real ones; tests install
// fakes with a clock of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The view's playback timers. Each repeats with its period until killed; a tick reaches the
// handler given to setHandler with the timer's logical id.
class PlaybackTimers {
public:
    static constexpr int kStep = 100;
    static constexpr int kReplayWatch = 200;
    static constexpr int kReplayBack = 300;

    virtual ~PlaybackTimers() = default;
    virtual void setHandler(std::function<void(int id)> handler) = 0;
    // Starts (or restarts) the timer of that id with the period.
    virtual void start(int id, int milliseconds) = 0;
    virtual void kill(int id) = 0;
    virtual bool isRunning(int id) const = 0;
    // While suspended, running timers keep their state but deliver no tick (a nested wait for a
    // calculation method is on the stack); ticks that fell due are not made up afterwards.
    virtual void suspend(bool suspended) = 0;
    virtual bool suspended() const = 0;
};

// The video writer of the main frame (the results subsystem builds the real one).
class VideoWriter {
public:
    virtual ~VideoWriter() = default;
    // Non-zero when the file could be opened (an old file of that name is replaced).
    virtual int open(const std::string& path, int width, int height, int framesPerSecond, int option) = 0;
    // Keeps the frame the Video Creator just rendered for it: RGB24 rows, top row first, each
    // bytesPerLine long. The writer copies what it needs before returning.
    virtual void setRenderedFrame(const uint8_t* rgb, int width, int height, int bytesPerLine) = 0;
    // Writes the frame last rendered for it.
    virtual void addFrame() = 0;
    // True once a frame could not be written: the writer said why and dropped the unfinished file
    // (an older recording of that name stays); the recording must stop.
    virtual bool frameFailed() const { return false; }
    virtual void close() = 0;
    // Converts the file just closed to MPEG (in the background; the result is reported once).
    virtual void convertToMpeg() = 0;
    // ".avi", or ".mp4" when the writer is set to MPEG.
    virtual std::string extension() const = 0;
    // Whether the configuration asks for MPEG output.
    virtual bool mpegOutput() const = 0;
};

// The replay of a recorded video inside the view.
class VideoReplayPlayer {
public:
    virtual ~VideoReplayPlayer() = default;
    virtual bool hasWindow() const = 0;
    virtual void destroyWindow() = 0;
    // Starts playing the file from its start.
    virtual void play(const std::string& path) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Seeks to the start and pauses.
    virtual void rewind() = 0;
    // -1 moves back by a hundredth of the length (at least one frame), never before the start;
    // any other value shows that frame (the End command passes length() - 1).
    virtual void step(int frames) = 0;
    // Position and length in frames; at the end of a forward replay the position equals the length.
    virtual int position() const = 0;
    virtual int length() const = 0;
    // Opens the file stopped at its first frame; false, after a message naming the file, when it
    // cannot be played.
    virtual bool open(const std::string& /*path*/) { return false; }
    virtual void close() { destroyWindow(); }
    virtual void stop() { pause(); }
    // The open video's own size; 0 and 0 when nothing is open.
    virtual void videoSize(int& width, int& height) const { width = height = 0; }
};

// An open Video Creator window, as playback reads and drives it.
class VideoCreatorWindow {
public:
    virtual ~VideoCreatorWindow() = default;
    // 0 the window's own 3-D scene, 1 the recorded video file.
    virtual int videoSource() const = 0;
    // 0 the screen, 1 a video file.
    virtual int videoDestination() const = 0;
    virtual std::string recordedVideoPath() const = 0;
    virtual void setRecordedVideoPath(const std::string& path) = 0;
    virtual int sourceCount() const = 0;
    virtual void addSource(const std::string& text) = 0;
    // Rebuilds the window's camera, scene and variable lists before a playback.
    virtual void prepareScene() = 0;
    // Hides the window's own 3-D viewer (a recorded video is shown instead).
    virtual void hideViewer() = 0;
    // Renders the window's render area offscreen at the frame size for the writer.
    virtual void renderFrameToWriter(VideoWriter& writer, int width, int height) = 0;
    // Empties and releases the scene root of a recording and the renderer made for it.
    virtual void releaseRecordingRoot() = 0;
    // The size a recording is made at (the configured recording size); left as given by default.
    virtual void recordingFrameSize(int& /*width*/, int& /*height*/) const {}
    // The six playback buttons changed (the window's own Play and Pause follow them).
    virtual void playbackButtonsChanged() {}
};

// Starts the outside video player on a recorded video; false when it could not be started.
using ExternalPlayerLauncher = std::function<bool(const std::string& videoPath)>;

struct VideoServices {
    VideoCreatorWindow* creator = nullptr;  // the open Video Creator window, or none
    VideoWriter* writer = nullptr;           // none: nothing is recorded
    VideoReplayPlayer* player = nullptr;     // none: nothing is replayed in the view
    ExternalPlayerLauncher externalPlayer;
};

// The argument list the outside player is started with for a recorded video (no shell reads it).
std::vector<std::string> clipshowArguments(const std::string& videoPath);
// Starts "clipshow" of the folder with that argument list; false when it cannot be started.
bool launchClipshow(const std::string& folder, const std::string& videoPath);
