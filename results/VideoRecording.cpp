/*
 * Records rendered frames into an AVI file and, when MPEG output is wanted, makes an MP4 file of
 * the same pictures. VideoRecorder takes its options before open, then setRenderedFrame and
 * addFrame per picture, then close. For full frames it also passes shared frame buffers to
 * MpegWhileRecording, whose worker thread encodes them during the recording;
 * takeMpegWhileRecording hands that object on after close. finishRecordingMpeg completes it or,
 * without one, converts the closed AVI file. The other functions handle the stored compression
 * block, file names, sizes and speeds.
 */
#include "results/VideoRecording.h"

#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr uint32_t fourCc(char a, char b, char c, char d)
{
    // The first letter goes into the lowest byte, so writeWordLe puts the four letters down in
    // reading order.
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

uint32_t readWordLe(const uint8_t* p)
{
    // Put together byte by byte, so neither the machine's byte order nor the alignment of p
    // matters.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void writeWordLe(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Whether a file can be made in the folder of path (the folder exists and is writable).
bool recordingFolderWritable(const std::string& path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent part and lands in the current folder.
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    // The overload with an error code does not throw; a folder that cannot be queried counts as
    // missing.
    if (!std::filesystem::is_directory(folder, ec))
        return false;
    return ::access(folder.c_str(), W_OK) == 0;
}

}  // namespace

// ---- compression block

CompressionOptions CompressionOptions::fromBytes(const uint8_t* bytes)
{
    // Reads up to byte 43, so the block must hold at least 44 bytes. Values are taken as stored;
    // effectiveQuality and effectiveKeyFrameInterval deal with those out of range.
    CompressionOptions o;
    o.streamType = readWordLe(bytes);
    o.handler = readWordLe(bytes + 4);
    o.keyFrameEvery = readWordLe(bytes + 8);
    o.quality = readWordLe(bytes + 12);
    o.bytesPerSecond = readWordLe(bytes + 16);
    o.flags = readWordLe(bytes + 20);
    // Words 6 to 9 are the format and parameter references of a running compressor: dropped.
    o.interleaveEvery = readWordLe(bytes + 40);
    return o;
}

void CompressionOptions::toBytes(uint8_t* bytes) const
{
    // Clears words 6 to 9 as well, which are not written below, so no old references stay in the
    // block.
    std::memset(bytes, 0, kBytes);
    writeWordLe(bytes, streamType);
    writeWordLe(bytes + 4, handler);
    writeWordLe(bytes + 8, keyFrameEvery);
    writeWordLe(bytes + 12, quality);
    writeWordLe(bytes + 16, bytesPerSecond);
    writeWordLe(bytes + 20, flags);
    writeWordLe(bytes + 40, interleaveEvery);
}

uint32_t handlerForCodec(video::Codec codec)
{
    switch (codec) {
    case video::Codec::FullFrames: return fourCc('D', 'I', 'B', ' ');
    case video::Codec::Mpeg4Part2: return fourCc('F', 'M', 'P', '4');
    case video::Codec::MotionJpeg: return fourCc('M', 'J', 'P', 'G');
    case video::Codec::H264: return fourCc('H', '2', '6', '4');
    }
    return 0;
}

CompressionOptions CompressionOptions::forCodec(video::Codec codec, int keyFrameEvery, int quality)
{
    CompressionOptions o;
    o.streamType = kStreamType;
    o.handler = handlerForCodec(codec);
    o.keyFrameEvery = uint32_t(std::clamp(keyFrameEvery, 0, 300));
    o.quality = uint32_t(std::clamp(quality, 0, 10000));
    // A negative interval was clamped to 0 above and gets no key frame flag here, so the two
    // fields agree.
    o.flags = kFlagValid | (keyFrameEvery > 0 ? kFlagKeyFrames : 0);
    return o;
}

video::Codec CompressionOptions::codec() const
{
    for (video::Codec c : {video::Codec::Mpeg4Part2, video::Codec::MotionJpeg, video::Codec::H264})
        if (handler == handlerForCodec(c))
            return c;
    // An unknown handler, 0 included, means uncompressed full frames.
    return video::Codec::FullFrames;
}

int CompressionOptions::effectiveQuality() const
{
    if (quality > 10000)  // -1 (the compressor's default) or damage
        return kDefaultQuality;
    // Zero counts as unset only when no handler is named; with a handler it is a chosen quality
    // and stays.
    if (quality == 0 && handler == 0)
        return kDefaultQuality;
    return int(quality);
}

int CompressionOptions::effectiveKeyFrameInterval() const
{
    // The field is unsigned, so a stored -1 is far above 300 and becomes 0 as well.
    return keyFrameEvery > 300 ? 0 : int(keyFrameEvery);
}

// ---- recording rules

std::string stripExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return path;
    return path.substr(0, dot);
}

std::string recordingTarget(const std::string& moviesFolder, const std::string& namedFile,
                            const std::string& extension)
{
    if (!namedFile.empty()) {
        const size_t slash = namedFile.rfind('/');
        const size_t dot = namedFile.rfind('.');
        // A point counts only inside the file name and not as its first character. "/m/run.avi"
        // loses ".avi", while "/m.d/run" and "/m/.avi" keep their whole name and get the extension
        // added.
        const bool ownExtension = dot != std::string::npos && dot > 0 && (slash == std::string::npos || dot > slash + 1);
        return (ownExtension ? namedFile.substr(0, dot) : namedFile) + extension;
    }
    std::string folder = moviesFolder;
    // An empty folder gets no slash, which would turn the relative name into one in the root
    // folder.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + "Default" + extension;
}

void getVideoFrameSize(int index, int& width, int& height)
{
    switch (index) {
    case 1: width = 720; height = 480; return;
    case 2: width = 852; height = 480; return;
    case 3: width = 1280; height = 720; return;
    case 4:
    case 5: width = 1920; height = 1080; return;
    default: width = 640; height = 480; return;
    }
}

int getVideoSizeIndex(int width, int height)
{
    // Sizes 4 and 5 have the same pixels, so this pair is settled first as 5 and the loop stops
    // before 4.
    if (width == 1920 && height == 1080)
        return 5;
    for (int i = 0; i < 4; ++i) {
        int w = 0, h = 0;
        getVideoFrameSize(i, w, h);
        if (w == width && h == height)
            return i;
    }
    return -1;
}

const std::vector<std::string>& videoSizeKeys()
{
    // The order is that of the indices in getVideoFrameSize; a new size has to be added at the
    // same place in both.
    static const std::vector<std::string> keys = {"VideoSizeDefault", "VideoSizeDVD",   "VideoSize480p",
                                                  "VideoSize720i",    "VideoSize1080i", "VideoSize1080p"};
    return keys;
}

std::string videoSpeedLabel(int speed, const std::string& framesLabel, const std::string& realTime,
                            const std::string& slowMotion)
{
    std::string text = std::to_string(speed) + " " + framesLabel + " (";
    const double factor = double(speed) / 30.0;
    // Speed 30 gives a factor of 1 and the real time text. Speed 60 gives " 2.0", padded to four
    // characters, followed by the slow motion text.
    if (factor > 0.99 && factor < 1.01) {
        text += realTime;
    } else {
        char number[32];
        std::snprintf(number, sizeof number, "%4.1f", factor);
        text += number + slowMotion;
    }
    return text + ")";
}

float recordingSpeed(float stored)
{
    // NaN, infinity and values below 1 become 30, so recordingTimeStep cannot divide by zero and
    // its step is at most one second.
    return std::isfinite(stored) && stored >= 1.0f ? stored : 30.0f;
}

float recordingTimeStep(float storedSpeed)
{
    return 1.0f / recordingSpeed(storedSpeed);
}

// ---- recorder

void configureVideoRecorder(VideoRecorder& recorder, const Configuration& configuration)
{
    // Belongs before open, which reads both settings to choose the codec and to decide on the MPEG
    // file. A format other than 1 counts as AVI.
    recorder.setCompressOptions(CompressionOptions::fromBytes(configuration.aviCompressionOptions));
    recorder.setAviFormat(configuration.videoFormat != 1);
}

bool VideoRecorder::open(const std::string& path, int width, int height, int framesPerSecond)
{
    // A recording still open is finished and its file kept, not thrown away.
    if (encoder_.isOpen())
        close();
    // An MPEG file of an earlier recording that nobody took is not made.
    mpeg_.reset();
    mpegClosed_ = false;
    path_ = path;
    error_.clear();
    frames_ = 0;
    // Both this test and the codec test return before the encoder is opened, with the reason left
    // in error_.
    if (!recordingFolderWritable(path)) {
        error_ = formatText("Unable to open %s for writing.  Permission was denied, or the parent directory does "
                            "not exist.\nAvi file will not be written.",
                            path.c_str());
        return false;
    }
    codec_ = options_.codec();
    if (!video::encoderAvailable(codec_)) {
        error_ = languageText("ErCompression") + "\n" + video::codecName(codec_);
        return false;
    }
    video::EncoderSettings settings;
    settings.container = video::Container::Avi;
    settings.codec = codec_;
    settings.width = width;
    settings.height = height;
    settings.framesPerSecond = framesPerSecond >= 1 ? framesPerSecond : 30;
    settings.keyFrameInterval = options_.effectiveKeyFrameInterval();
    settings.quality = options_.effectiveQuality();
    if (!encoder_.open(path, settings)) {
        error_ = encoder_.error();
        return false;
    }
    // Forgets the last recording's picture; otherwise an addFrame without a rendered frame would
    // write it instead of a black one.
    frameWidth_ = frameHeight_ = 0;
    frame_.reset();
    frameQueued_ = false;
    // MPEG output of full frames: the MPEG file is encoded from the same frames while they are
    // recorded (the AVI file holds them exactly, so its conversion would give the same file).
    if (!aviFormat_ && codec_ == video::Codec::FullFrames) {
        mpeg_ = std::make_unique<MpegWhileRecording>();
        // The size comes from the opened encoder and not from the arguments, because addFrame
        // compares the frames with that same size.
        if (!mpeg_->start(mpegPathFor(path), encoder_.width(), encoder_.height(), settings.framesPerSecond))
            mpeg_.reset();  // converted afterwards, as any other recording
    }
    return true;
}

void VideoRecorder::writableFrame()
{
    // A frame queued for the MPEG file is not written over: the next one goes into a buffer the
    // MPEG file's worker is done with (a new one once that worker has been let go, since the
    // MPEG file may still be finished elsewhere).
    if (frame_ && !frameQueued_)
        return;
    // The old buffer is only let go here; the queue or the worker may still hold it.
    frame_ = mpeg_ ? mpeg_->takeBuffer() : std::make_shared<std::vector<uint8_t>>();
    frameQueued_ = false;
}

void VideoRecorder::setRenderedFrame(const uint8_t* rgb, int width, int height, int bytesPerLine)
{
    // A refused picture leaves the previous one in place, and the next addFrame writes that again.
    if (!rgb || width <= 0 || height <= 0 || bytesPerLine < width * 3)
        return;
    writableFrame();
    std::vector<uint8_t>& frame = *frame_;
    frame.resize(size_t(width) * size_t(height) * 3);
    // Copied line by line to drop padding: with a width of 3 and 12 bytes per line, 9 bytes are
    // taken and 3 skipped.
    for (int y = 0; y < height; ++y)
        std::memcpy(&frame[size_t(y) * size_t(width) * 3], rgb + size_t(y) * size_t(bytesPerLine), size_t(width) * 3);
    frameWidth_ = width;
    frameHeight_ = height;
}

bool VideoRecorder::addFrame()
{
    if (!encoder_.isOpen())
        return false;
    // The frame stays after it is written, so calling again without a new picture repeats the last
    // one.
    if (!frame_ || frame_->empty()) {
        // Nothing was rendered (the render area could not draw): a black frame keeps the timing.
        writableFrame();
        frameWidth_ = encoder_.width();
        frameHeight_ = encoder_.height();
        frame_->assign(size_t(frameWidth_) * size_t(frameHeight_) * 3, 0);
    }
    if (!encoder_.addFrame(frame_->data(), frameWidth_, frameHeight_, frameWidth_ * 3)) {
        error_ = encoder_.error();
        // A failed write gives up the whole recording, the MPEG file included, and leaves no
        // half-written AVI file to convert.
        encoder_.abandon();
        mpeg_.reset();
        return false;
    }
    ++frames_;
    if (mpeg_) {
        // A frame of another size is scaled into the AVI file: the MPEG file is then converted
        // from that file, as before.
        const bool sameSize = frameWidth_ == encoder_.width() && frameHeight_ == encoder_.height();
        // From here the worker may be reading the buffer, and the flag makes writableFrame fetch
        // another one. If add refuses, only the MPEG file is dropped and the AVI recording goes
        // on.
        if (sameSize && mpeg_->add(frame_, frameWidth_, frameHeight_))
            frameQueued_ = true;
        else
            mpeg_.reset();
    }
    return true;
}

bool VideoRecorder::close()
{
    // Nothing open counts as success, so close can be called twice.
    if (!encoder_.isOpen())
        return true;
    if (!encoder_.close()) {
        error_ = encoder_.error();
        mpeg_.reset();
        return false;
    }
    // Set only once the AVI file has closed properly; until then takeMpegWhileRecording gives
    // nothing.
    mpegClosed_ = mpeg_ != nullptr;
    return true;
}

void VideoRecorder::abandon()
{
    encoder_.abandon();
    mpeg_.reset();
    mpegClosed_ = false;
}

std::unique_ptr<MpegWhileRecording> VideoRecorder::takeMpegWhileRecording()
{
    if (!mpegClosed_)
        return nullptr;
    // The object can be taken once. Its worker may still be encoding, so the new owner has to call
    // finish to get a complete file.
    mpegClosed_ = false;
    return std::move(mpeg_);
}

// ---- the MPEG file encoded while recording

MpegWhileRecording::~MpegWhileRecording()
{
    // Destroying a std::thread that is still joinable ends the program, so the worker must be
    // stopped and joined first.
    abandon();
}

bool MpegWhileRecording::start(const std::string& mpegPath, int width, int height, int framesPerSecond)
{
    // The settings the conversion of the finished AVI file takes.
    video::EncoderSettings settings;
    settings.container = video::Container::Mp4;
    settings.codec = video::mp4Codec();
    // Clearing the lowest bit makes the size even: 853 becomes 852. width_ and height_ keep the
    // full size, since that is how the frames arrive.
    settings.width = width & ~1;
    settings.height = height & ~1;
    settings.framesPerSecond = std::max(1, framesPerSecond);
    if (!encoder_.open(mpegPath, settings)) {
        error_ = encoder_.error();
        return false;
    }
    path_ = mpegPath;
    width_ = width;
    height_ = height;
    // Started last, because the worker reads the encoder and the size without the lock. If the
    // encoder did not open there is no thread, and add and finish return false.
    worker_ = std::thread([this] { run(); });
    return true;
}

bool MpegWhileRecording::add(const FrameBuffer& frame, int width, int height)
{
    // The size must be exact: run passes the bytes to the encoder by width_ and height_ and does
    // not look at the buffer's length.
    if (!worker_.joinable() || !frame || width != width_ || height != height_ ||
        frame->size() != size_t(width) * size_t(height) * 3)
        return false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // A full queue holds the caller back until the worker catches up, which bounds the memory
        // used. Testing failed_ as well keeps it from waiting for a worker that has given up.
        changed_.wait(lock, [this] { return failed_ || frames_.size() < kQueued; });
        if (failed_)
            return false;
        // Queued again (the same frame given twice): no longer a spare.
        spare_.erase(std::remove(spare_.begin(), spare_.end(), frame), spare_.end());
        // The queue shares the buffer and does not copy it, so the caller must leave its contents
        // alone from here on.
        frames_.push_back(frame);
        ++added_;
    }
    // One condition serves both a caller waiting for room and a worker waiting for frames, so
    // everyone is woken and tests again.
    changed_.notify_all();
    return true;
}

MpegWhileRecording::FrameBuffer MpegWhileRecording::takeBuffer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!spare_.empty()) {
            // The buffer still has its old size and picture; setRenderedFrame and addFrame set
            // both anew.
            FrameBuffer buffer = std::move(spare_.back());
            spare_.pop_back();
            return buffer;
        }
    }
    return std::make_shared<std::vector<uint8_t>>();
}

void MpegWhileRecording::run()
{
    for (;;) {
        FrameBuffer frame;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return abandoning_ || ending_ || !frames_.empty(); });
            // Tested before the queue, so abandoning leaves waiting frames unwritten, whereas
            // ending first empties the queue.
            if (abandoning_)
                break;
            if (frames_.empty())
                break;  // ending, every frame written
            frame = std::move(frames_.front());
            frames_.pop_front();
        }
        // Encoding runs without the lock, so add and takeBuffer need not wait for it. The frame is
        // out of the queue and not yet a spare, so it cannot be handed out for writing. Reading
        // failed_ here needs no lock, as this thread is the one that sets it.
        const bool written = !failed_ && encoder_.addFrame(frame->data(), width_, height_, width_ * 3);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!written && !failed_) {
                // The encoder dropped its file; the frames still queued are dropped too.
                failed_ = true;
                error_ = encoder_.error();
                frames_.clear();
            }
            // A buffer queued again stays out of the spares until its last turn is done.
            if (std::find(frames_.begin(), frames_.end(), frame) == frames_.end() &&
                std::find(spare_.begin(), spare_.end(), frame) == spare_.end())
                spare_.push_back(std::move(frame));
        }
        // Lets an add that waits for room go on, or return false after a failure.
        changed_.notify_all();
    }
}

bool MpegWhileRecording::finish(std::string& message)
{
    // There is no worker if start failed or if finish or abandon already ran, so a second finish
    // is refused.
    if (!worker_.joinable()) {
        message = error_;
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock; otherwise the worker could test its condition just before and then
        // sleep through the notification.
        ending_ = true;
    }
    changed_.notify_all();
    // After the join the queue is written out or has failed, and failed_, error_, added_ and the
    // encoder can be used without the lock.
    worker_.join();
    if (failed_) {
        message = error_;
        return false;
    }
    // Without this test a recording without pictures would end as an MP4 file with nothing in it.
    if (added_ == 0) {
        message = "The recording for " + path_ + " holds no frames.";
        encoder_.abandon();
        return false;
    }
    if (!encoder_.close()) {
        message = encoder_.error();
        return false;
    }
    return true;
}

void MpegWhileRecording::abandon()
{
    if (worker_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            abandoning_ = true;
        }
        changed_.notify_all();
        // The worker finishes the frame in hand before it stops; the encoder may be abandoned only
        // after that, since both threads use it.
        worker_.join();
    }
    // After a successful finish the encoder is closed, so the destructor's call leaves the
    // finished file alone.
    if (encoder_.isOpen())
        encoder_.abandon();
}

std::string VideoRecorder::compressorName() const
{
    if (!encoder_.isOpen())
        return std::string();
    return codec_ == video::Codec::FullFrames ? std::string() : video::codecName(codec_);
}

// ---- conversion and compressor test

std::string mpegPathFor(const std::string& aviPath)
{
    return stripExtension(aviPath) + ".mp4";
}

bool convertRecordingToMpeg(const std::string& aviPath, const std::string& mpegPath, std::string& message)
{
    video::Reader reader;
    if (!reader.open(aviPath)) {
        message = reader.error();
        return false;
    }
    video::EncoderSettings settings;
    settings.container = video::Container::Mp4;
    settings.codec = video::mp4Codec();
    // Even sizes, as in MpegWhileRecording::start, so that both ways to the MPEG file agree.
    settings.width = reader.width() & ~1;
    settings.height = reader.height() & ~1;
    // Rounded and not cut off, so 29.97 becomes 30; a rate that rounds to 0 is raised to 1.
    settings.framesPerSecond = std::max(1, int(std::lround(reader.framesPerSecond())));
    video::Encoder encoder;
    if (!encoder.open(mpegPath, settings)) {
        message = encoder.error();
        return false;
    }
    video::Frame frame;
    // The loop ends at the last frame and at a read error alike; the test after it tells them
    // apart.
    while (reader.readNext(frame)) {
        if (!encoder.addFrame(frame.rgb.data(), frame.width, frame.height, frame.width * 3)) {
            message = encoder.error();
            encoder.abandon();
            return false;
        }
    }
    // A read error matters only if fewer frames came through than the file announces; one reported
    // after the last frame does not spoil the result.
    if (!reader.error().empty() && encoder.framesWritten() < reader.frameCount()) {
        message = reader.error();
        encoder.abandon();
        return false;
    }
    if (encoder.framesWritten() == 0) {
        message = "The recording " + aviPath + " holds no frames to convert.";
        encoder.abandon();
        return false;
    }
    if (!encoder.close()) {
        message = encoder.error();
        return false;
    }
    return true;
}

bool finishRecordingMpeg(std::unique_ptr<MpegWhileRecording> whileRecording, const std::string& aviPath,
                         std::string& message)
{
    // An error from finish is returned as it is, without trying the conversion. The object is
    // destroyed on return in either case.
    if (whileRecording)
        return whileRecording->finish(message);
    return convertRecordingToMpeg(aviPath, mpegPathFor(aviPath), message);
}

bool testCompressor(const CompressionOptions& options, const std::string& folder, float interval,
                    std::string& message)
{
    int rate = 30;
    // Turns seconds per frame into a whole rate: 0.03 gives 33, and 2 would give 0 and is raised
    // to 1. Other intervals keep 30.
    if (std::isfinite(interval) && interval > 0.0f)
        rate = std::max(1, int(1.0f / interval));
    std::string pattern = (std::filesystem::path(folder) / "veldra-compressor-XXXXXX").string();
    // mkstemp writes the unique name over the six X characters, so it needs a writable copy with a
    // terminating zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        message = formatText("Unable to open %s for writing.  Permission was denied, or the parent directory does "
                             "not exist.\nAvi file will not be written.",
                             pattern.c_str());
        return false;
    }
    ::close(fd);
    const std::string reserved(name.data());
    // mkstemp wants the X characters at the end of the name, so the extension comes after. The
    // reserved file stays until the end to keep the name taken.
    const std::string path = reserved + ".avi";
    bool ok = false;
    {
        // The inner block destroys the recorder before its file is removed.
        VideoRecorder recorder;
        recorder.setCompressOptions(options);
        // No picture is set, so addFrame writes one black frame, enough to take the compressor
        // through opening, encoding and closing. The first step that fails supplies the message.
        if (recorder.open(path, 640, 480, rate) && recorder.addFrame() && recorder.close())
            ok = true;
        else
            message = recorder.error();
    }
    std::error_code ec;
    // With an error code, removing a file that was never made neither throws nor changes the
    // result.
    std::filesystem::remove(path, ec);
    std::filesystem::remove(reserved, ec);
    return ok;
}
