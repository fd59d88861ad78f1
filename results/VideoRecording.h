#pragma once
// Recording the Video Creator's playback to a video file, without widgets: the compression block
// the settings keep, the recording sizes and speed label, the recorder that writes the frames the
// Video Creator renders, the MPEG conversion of a finished AVI and the compressor test.
#include "platform/video/VideoFile.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The 44-byte compression block of the settings file: eleven little-endian 32-bit words (stream
// type, handler code, key-frame interval, quality, bytes per second, flags, format reference and
// size, parameter reference and size, interleave). The handler code names our codec, the key-frame
// interval and the quality are used; the references are meaningless in a file and always zero.
struct CompressionOptions {
    static constexpr size_t kBytes = 44;
    static constexpr uint32_t kStreamType = 0x63646976;  // "vidc"
    static constexpr uint32_t kFlagKeyFrames = 0x4;
    static constexpr uint32_t kFlagValid = 0x8;
    static constexpr int kDefaultQuality = 7500;

    uint32_t streamType = 0;
    uint32_t handler = 0;  // 0: full frames
    uint32_t keyFrameEvery = 0;
    uint32_t quality = 0;
    uint32_t bytesPerSecond = 0;
    uint32_t flags = 0;
    uint32_t interleaveEvery = 0;

    // Any 44 bytes give a usable block: references dropped, an unknown handler read as full frames
    // when the settings are used.
    static CompressionOptions fromBytes(const uint8_t* bytes);
    void toBytes(uint8_t* bytes) const;

    // The options for a codec, as the compressor choice keeps them.
    static CompressionOptions forCodec(video::Codec codec, int keyFrameEvery, int quality);
    // The codec the handler names; full frames for zero or a handler of no codec of ours.
    video::Codec codec() const;
    // Quality 0 .. 10000; the default for a block that holds none (all zero or -1).
    int effectiveQuality() const;
    // Frames between key frames, 0 (the encoder's choice) .. 300.
    int effectiveKeyFrameInterval() const;
};

// The handler code of a codec: "DIB " for full frames, "FMP4", "MJPG", "H264".
uint32_t handlerForCodec(video::Codec codec);

// The path up to its last "." at an index of 1 or more; the path itself when there is none.
std::string stripExtension(const std::string& path);

// The file a recording of that extension (".avi", ".mp4") goes to: the file the user named for
// recordings with the extension put in place of its own, or "Default" in the movies folder.
std::string recordingTarget(const std::string& moviesFolder, const std::string& namedFile,
                            const std::string& extension);

// Recording sizes by index: 0 640x480, 1 720x480, 2 852x480, 3 1280x720, 4 and 5 1920x1080; any
// other index 640x480.
void getVideoFrameSize(int index, int& width, int& height);
// The index of a recording size (5 for 1920x1080), -1 for another size.
int getVideoSizeIndex(int width, int height);
// The language keys of the size list, in index order.
const std::vector<std::string>& videoSizeKeys();

// "30 fps (real time)": the speed, a blank, the frames label, then either the real-time text or the
// factor s / 30 ("%4.1f") and the slow-motion text, in parentheses.
std::string videoSpeedLabel(int speed, const std::string& framesLabel, const std::string& realTime,
                            const std::string& slowMotion);
// The stored recording speed, or 30 when the stored one is below 1 or no number (damaged settings
// would otherwise make the recording step 1 / 0).
float recordingSpeed(float stored);
// The simulated time between two recorded frames.
float recordingTimeStep(float storedSpeed);

class Configuration;
class VideoRecorder;

// Encodes the MPEG file of a recording on a worker thread while its frames are recorded: the file
// the conversion of the finished AVI file would give, without reading that file back. The frames
// wait in a short queue (adding one waits while it is full). Used only for recordings of full
// frames, whose AVI file holds exactly the frames given.
//
// A frame is queued as the buffer it is in, not copied: the recorder writes its next frame into a
// buffer that takeBuffer gives, one that is neither queued nor being encoded.
class MpegWhileRecording {
public:
    using FrameBuffer = std::shared_ptr<std::vector<uint8_t>>;

    MpegWhileRecording() = default;
    ~MpegWhileRecording();
    MpegWhileRecording(const MpegWhileRecording&) = delete;
    MpegWhileRecording& operator=(const MpegWhileRecording&) = delete;

    // Opens the MPEG file at mpegPath (written beside it until finished) as the conversion opens
    // it, and starts the worker. False when it cannot be opened.
    bool start(const std::string& mpegPath, int width, int height, int framesPerSecond);
    // Queues the frame in its buffer (width x height RGB, rows packed), which is then only read
    // until takeBuffer gives it back; the same buffer may be queued again. False once the encoding
    // has failed (the frame is then dropped).
    bool add(const FrameBuffer& frame, int width, int height);
    // A buffer to write a frame into: one the worker is done with, else a new one.
    FrameBuffer takeBuffer();
    // Ends the frames, waits for the worker and finishes the file. False with a message when the
    // file could not be finished (an older file stays).
    bool finish(std::string& message);
    // Stops the worker and drops the unfinished file; an older file stays.
    void abandon();
    const std::string& path() const { return path_; }

private:
    void run();

    static constexpr size_t kQueued = 16;
    std::string path_;
    video::Encoder encoder_;
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<FrameBuffer> frames_;
    std::vector<FrameBuffer> spare_;  // buffers of frames written, neither queued nor encoded
    int width_ = 0, height_ = 0;
    bool ending_ = false;
    bool abandoning_ = false;
    bool failed_ = false;
    int64_t added_ = 0;
    std::string error_;
};

// Sets the main frame's recorder from the settings at start-up: the compression block, and MPEG
// output when the stored video type is 1.
void configureVideoRecorder(VideoRecorder& recorder, const Configuration& configuration);

// Writes one recording. Frames are kept by setRenderedFrame and written by addFrame; the file is
// written beside its target and replaces it only when closed whole, so an old recording survives
// a failed open, a failed frame or an abandoned recording. Errors are kept as a message for the
// caller to show once.
class VideoRecorder {
public:
    VideoRecorder() = default;
    VideoRecorder(const VideoRecorder&) = delete;
    VideoRecorder& operator=(const VideoRecorder&) = delete;

    void setCompressOptions(const CompressionOptions& options) { options_ = options; }
    const CompressionOptions& compressOptions() const { return options_; }
    // true: the recording ends as an AVI file; false: it is converted to MPEG afterwards.
    void setAviFormat(bool avi) { aviFormat_ = avi; }
    bool isAviFormat() const { return aviFormat_; }
    // ".avi", or ".mp4" when the recording is converted to MPEG.
    std::string extension() const { return aviFormat_ ? ".avi" : ".mp4"; }

    // Opens an AVI recording with the compressor of the options; a rate below 1 is taken as 30.
    // False with error() when the folder cannot be written or the compressor is missing.
    bool open(const std::string& path, int width, int height, int framesPerSecond);
    void setRenderedFrame(const uint8_t* rgb, int width, int height, int bytesPerLine);
    // Writes the frame last rendered. False at the first failure (with error()): the recording is
    // then abandoned and the old file stays.
    bool addFrame();
    // Finishes the file. False with error() when it cannot be put in place.
    bool close();
    // Drops the unfinished recording (and its MPEG file under way); the old files stay.
    void abandon();
    // The MPEG file of the recording closed last as it was encoded while recording, when it was
    // (a recording of full frames in MPEG output, every frame of the recording's size); null when
    // the AVI file is to be converted. The caller finishes it.
    std::unique_ptr<MpegWhileRecording> takeMpegWhileRecording();
    bool isOpen() const { return encoder_.isOpen(); }
    int64_t framesWritten() const { return frames_; }
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }
    // The name of the compressor of the open recording; empty when closed.
    std::string compressorName() const;

private:
    // frame_ made a buffer the next frame may be written into.
    void writableFrame();

    CompressionOptions options_;
    bool aviFormat_ = true;
    video::Encoder encoder_;
    std::string path_;
    std::string error_;
    // The frame last rendered (rows packed); once queued for the MPEG file it is only read, and the
    // next rendered frame goes into another buffer.
    MpegWhileRecording::FrameBuffer frame_;
    bool frameQueued_ = false;
    int frameWidth_ = 0, frameHeight_ = 0;
    int64_t frames_ = 0;
    video::Codec codec_ = video::Codec::FullFrames;
    std::unique_ptr<MpegWhileRecording> mpeg_;
    bool mpegClosed_ = false;  // mpeg_ belongs to a recording closed whole
};

// The MPEG file made from a recording: the path without its extension, then ".mp4".
std::string mpegPathFor(const std::string& aviPath);
// Re-encodes the AVI recording as an MP4 file beside it (H.264, or MPEG-4 Part 2 without an H.264
// encoder); an existing file of that name is replaced only when the new one is whole. False with
// a message naming the file.
bool convertRecordingToMpeg(const std::string& aviPath, const std::string& mpegPath, std::string& message);
// Makes the MPEG file of a recording: finishes the one encoded while recording when there is one,
// else converts the AVI file. The path of the MPEG file is mpegPathFor(aviPath).
bool finishRecordingMpeg(std::unique_ptr<MpegWhileRecording> whileRecording, const std::string& aviPath,
                         std::string& message);

// Loads the compressor of the options by writing one frame at 640x480 to a private, uniquely
// named file in the folder, which is removed again. The rate is 1 / interval, at least 1 frame per
// second (30 for no interval). False with a message when the compressor cannot record.
bool testCompressor(const CompressionOptions& options, const std::string& folder, float interval,
                    std::string& message);
