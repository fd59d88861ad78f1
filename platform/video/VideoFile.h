#pragma once
// Video files through the FFmpeg libraries (std types only): an encoder that writes rendered frames
// to an AVI or MP4 file, and a reader that decodes a video's frames back, by number.
//
// Frames cross this layer as RGB24 pixels, rows top to bottom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace video {

enum class Container { Avi, Mp4 };

// The compressors a recording can use. Full frames are uncompressed BGR24.
enum class Codec { FullFrames, Mpeg4Part2, MotionJpeg, H264 };

// A short name of the compressor (the same in every language) and whether this machine's
// libraries can encode with it.
const char* codecName(Codec codec);
bool encoderAvailable(Codec codec);
// The compressors an AVI file can take on this machine, full frames first.
std::vector<Codec> aviCodecs();
// H.264 for MP4 when an encoder is found, else MPEG-4 Part 2.
Codec mp4Codec();

struct EncoderSettings {
    Container container = Container::Avi;
    Codec codec = Codec::FullFrames;
    int width = 0;   // even for every codec but full frames (rounded down otherwise)
    int height = 0;
    int framesPerSecond = 30;
    int keyFrameInterval = 0;  // frames between key frames; 0: the encoder's own choice
    int quality = 7500;        // 0 (smallest) to 10000 (best), as the compression options keep it
};

// A plain RGB24 frame.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes, rows top to bottom
};

// The unfinished files a writer killed while writing left beside its target
// ("<target>.part-XXXXXX"): a recording holds a lock on its file while it writes, so a file of
// this user that nobody holds locked is one left behind, whatever its age, and is removed. An
// empty target name takes every such file of the folder. Answers how many went.
int removeStalePartFiles(const std::string& folder, const std::string& targetName);

// Writes a video beside its target ("<name>.part-XXXXXX" in the same folder) and puts it in
// place only when closed whole, so an old file of that name survives every failure. Opening
// removes the stale unfinished files of the same target first.
class Encoder {
public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // False (with error()) when the file cannot be written or the codec is missing.
    bool open(const std::string& path, const EncoderSettings& settings);
    // One frame of the open video; a frame of another size is scaled to the video's. False at the
    // first failure: the video is then abandoned.
    bool addFrame(const uint8_t* rgb, int width, int height, int bytesPerLine);
    // Finishes the file and replaces the target with it. False (with error()) when that fails.
    bool close();
    // Drops the unfinished file; the target stays as it was.
    void abandon();

    bool isOpen() const;
    int64_t framesWritten() const;
    int width() const;
    int height() const;
    const std::string& error() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Decodes a video file. Frame numbers count from 0; seeking goes to the key frame before and
// decodes on.
class Reader {
public:
    Reader();
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // False (with error()) for a file that is missing or holds no video it can decode.
    bool open(const std::string& path);
    void closeFile();
    bool isOpen() const;

    int width() const;
    int height() const;
    double framesPerSecond() const;
    // The number of frames: the container's count, else its duration times the frame rate.
    int64_t frameCount() const;
    const std::string& codecName() const;
    const std::string& error() const;

    // The next frame after the last one read (the first after open); false at the end or when
    // the file's data cannot be decoded.
    bool readNext(Frame& frame);
    // The frame of that number; false outside 0 .. frameCount()-1 or on damaged data.
    bool readFrame(int64_t index, Frame& frame);
    // The number of the frame readNext gives next.
    int64_t nextIndex() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace video
