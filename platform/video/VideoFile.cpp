#include "platform/video/VideoFile.h"

#include "platform/AtomicFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace video {

namespace {

// Larger frames than this are refused: no screen records them, and a damaged file that claims
// them must not make us allocate gigabytes.
constexpr int kMaxSide = 16384;

void quietLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

std::string avText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

AVCodecID codecId(Codec codec)
{
    switch (codec) {
    case Codec::FullFrames:
        return AV_CODEC_ID_RAWVIDEO;
    case Codec::Mpeg4Part2:
        return AV_CODEC_ID_MPEG4;
    case Codec::MotionJpeg:
        return AV_CODEC_ID_MJPEG;
    case Codec::H264:
        return AV_CODEC_ID_H264;
    }
    return AV_CODEC_ID_NONE;
}

AVPixelFormat encoderPixels(Codec codec)
{
    switch (codec) {
    case Codec::FullFrames:
        return AV_PIX_FMT_BGR24;
    case Codec::MotionJpeg:
        return AV_PIX_FMT_YUVJ420P;
    default:
        return AV_PIX_FMT_YUV420P;
    }
}

const AVCodec* findEncoder(Codec codec)
{
    quietLibraries();
    return avcodec_find_encoder(codecId(codec));
}

}  // namespace

const char* codecName(Codec codec)
{
    switch (codec) {
    case Codec::FullFrames:
        return "Full Frames (Uncompressed)";
    case Codec::Mpeg4Part2:
        return "MPEG-4 Part 2";
    case Codec::MotionJpeg:
        return "Motion JPEG";
    case Codec::H264:
        return "H.264";
    }
    return "";
}

bool encoderAvailable(Codec codec)
{
    return findEncoder(codec) != nullptr;
}

std::vector<Codec> aviCodecs()
{
    std::vector<Codec> out;
    for (Codec codec : {Codec::FullFrames, Codec::Mpeg4Part2, Codec::MotionJpeg})
        if (encoderAvailable(codec))
            out.push_back(codec);
    return out;
}

Codec mp4Codec()
{
    return encoderAvailable(Codec::H264) ? Codec::H264 : Codec::Mpeg4Part2;
}

// ---------------------------------------------------------------------------------------------
// Encoder

struct Encoder::State {
    EncoderSettings settings;
    std::string target;
    std::string partPath;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    AVBufferPool* framePackets = nullptr;  // full frames: packets the frames are converted into
    int partFd = -1;                       // the part file as made, kept to start its write-out
    bool replacing = false;                // a file of the target's name was there at the open
    int64_t writeOutFrom = 0;              // bytes of the file whose write-out was started
    int64_t frames = 0;
    bool open = false;
    std::string error;

    void release()
    {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_buffer_pool_uninit(&framePackets);
        if (partFd >= 0)
            ::close(partFd);
        partFd = -1;
        writeOutFrom = 0;
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
            format = nullptr;
        }
        stream = nullptr;
        open = false;
    }
    void dropPart()
    {
        if (!partPath.empty())
            std::remove(partPath.c_str());
        partPath.clear();
    }
    bool fail(const std::string& text)
    {
        error = text;
        release();
        dropPart();
        return false;
    }

    // Sends a frame (none: the end) and writes every packet the encoder has ready.
    bool encode(AVFrame* input)
    {
        int result = avcodec_send_frame(codec, input);
        if (result < 0)
            return fail("The video encoder refused a frame: " + avText(result));
        for (;;) {
            result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return fail("The video encoder failed: " + avText(result));
            if (!write())
                return false;
        }
    }

    // Writes `packet` (timed in the codec's time base) to the file.
    bool write()
    {
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        int result = av_interleaved_write_frame(format, packet);
        if (result < 0)
            return fail("The video file could not be written: " + avText(result));
        startWriteOut();
        return true;
    }

    // Full frames make a file of about 3 MB a frame. When it is to replace an older file, the
    // file system (ext4) writes the new one out to the disk before the rename that puts it in
    // place returns; so its write-out is started every few dozen megabytes while recording, and
    // the disk works alongside the encoding rather than all at the end. A new name has no such
    // wait and is left to the system. Only a hint: whether the data reached the file is known
    // from the writes and the close.
    void startWriteOut()
    {
#ifdef __linux__
        constexpr int64_t kEvery = 32 << 20;
        const int64_t written = avio_tell(format->pb);
        if (!replacing || partFd < 0 || written - writeOutFrom < kEvery)
            return;
        ::sync_file_range(partFd, writeOutFrom, written - writeOutFrom, SYNC_FILE_RANGE_WRITE);
        writeOutFrom = written;
#endif
    }

    // Full frames: the frame is converted straight into the packet the file takes (packed rows of
    // blue, green, red, as the raw video encoder would give), sparing a copy of every frame.
    bool writeFullFrame(const uint8_t* rgb, int height, int bytesPerLine)
    {
        const int lineBytes = codec->width * 3;
        const int size = lineBytes * codec->height;
        if (!framePackets)
            framePackets = av_buffer_pool_init(size_t(size) + AV_INPUT_BUFFER_PADDING_SIZE, nullptr);
        AVBufferRef* buffer = framePackets ? av_buffer_pool_get(framePackets) : nullptr;
        if (!buffer)
            return fail("Out of memory for the video frames.");
        av_packet_unref(packet);
        packet->buf = buffer;
        packet->data = buffer->data;
        packet->size = size;
        std::memset(buffer->data + size, 0, AV_INPUT_BUFFER_PADDING_SIZE);
        const uint8_t* sourcePlanes[1] = {rgb};
        const int sourceStrides[1] = {bytesPerLine};
        uint8_t* planes[1] = {buffer->data};
        const int strides[1] = {lineBytes};
        sws_scale(scaler, sourcePlanes, sourceStrides, 0, height, planes, strides);
        packet->pts = packet->dts = frames;
        packet->duration = 1;
        packet->flags |= AV_PKT_FLAG_KEY;
        return write();
    }
};

int removeStalePartFiles(const std::string& folder, const std::string& targetName)
{
    namespace fs = std::filesystem;
    static const std::string kPart = ".part-";
    constexpr size_t kUniqueLetters = 6;  // what mkostemp puts in place of "XXXXXX"
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const size_t part = name.rfind(kPart);
        if (part == std::string::npos || part == 0 || name.size() != part + kPart.size() + kUniqueLetters)
            continue;
        if (!targetName.empty() && name.compare(0, part, targetName) != 0)
            continue;
        const bool letters = std::all_of(name.begin() + long(part + kPart.size()), name.end(),
                                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
        std::error_code fileError;
        if (!letters || !it->is_regular_file(fileError) || it->is_symlink(fileError))
            continue;
        // A plain file of this user that no recording holds locked, still the same file under
        // that name when it goes.
        const std::string path = it->path().string();
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_ino == held.st_ino && named.st_dev == held.st_dev && ::unlink(path.c_str()) == 0)
            ++removed;
        ::close(fd);
    }
    return removed;
}

Encoder::Encoder() : state_(new State) {}

Encoder::~Encoder()
{
    abandon();
}

bool Encoder::open(const std::string& path, const EncoderSettings& requested)
{
    abandon();
    State& s = *state_;
    s.error.clear();
    s.frames = 0;
    EncoderSettings settings = requested;
    if (settings.width <= 0 || settings.height <= 0 || settings.width > kMaxSide || settings.height > kMaxSide)
        return s.fail("The video size is out of range.");
    if (settings.framesPerSecond < 1 || settings.framesPerSecond > 1000)
        return s.fail("The video frame rate is out of range.");
    if (settings.container == Container::Mp4 && settings.codec != Codec::H264 && settings.codec != Codec::Mpeg4Part2)
        return s.fail("An MP4 file takes H.264 or MPEG-4 Part 2 video.");
    if (settings.container == Container::Avi && settings.codec == Codec::H264)
        return s.fail("An AVI file here takes full frames, MPEG-4 Part 2 or Motion JPEG.");
    // The chroma of the compressed formats is kept at half size: their sides must be even.
    if (settings.codec != Codec::FullFrames) {
        settings.width = std::max(2, settings.width & ~1);
        settings.height = std::max(2, settings.height & ~1);
    }
    settings.quality = std::clamp(settings.quality, 0, 10000);
    s.settings = settings;

    const AVCodec* encoder = findEncoder(settings.codec);
    if (!encoder)
        return s.fail(std::string("No encoder for ") + codecName(settings.codec) + " is installed.");

    // The new file is written beside the target and put in its place when whole; what killed
    // recordings to the target left there goes first.
    {
        const std::filesystem::path target(path);
        removeStalePartFiles(target.parent_path().string(), target.filename().string());
    }
    std::string part = path + ".part-XXXXXX";
    std::vector<char> pattern(part.begin(), part.end());
    pattern.push_back('\0');
    // Kept open while recording (see startWriteOut); not handed to programs started meanwhile.
    int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return s.fail("The video file cannot be written: " + std::string(std::strerror(errno)) + ".");
    // Held while the recording lives (the descriptor is closed with it, or with a killed
    // program): a lock nobody holds marks a file left behind.
    ::flock(fd, LOCK_EX);
    platform::giveReplacingFileTheTargetsMode(fd, path);
    s.partFd = fd;
    s.partPath = pattern.data();
    s.replacing = ::access(path.c_str(), F_OK) == 0;
    s.target = path;

    const char* formatName = settings.container == Container::Avi ? "avi" : "mp4";
    int result = avformat_alloc_output_context2(&s.format, nullptr, formatName, s.partPath.c_str());
    if (result < 0 || !s.format)
        return s.fail("The video container cannot be made: " + avText(result));
    s.stream = avformat_new_stream(s.format, nullptr);
    s.codec = avcodec_alloc_context3(encoder);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.stream || !s.codec || !s.frame || !s.packet)
        return s.fail("Out of memory for the video encoder.");

    AVCodecContext& c = *s.codec;
    c.width = settings.width;
    c.height = settings.height;
    c.time_base = AVRational {1, settings.framesPerSecond};
    c.framerate = AVRational {settings.framesPerSecond, 1};
    c.pix_fmt = encoderPixels(settings.codec);
    c.sample_aspect_ratio = AVRational {1, 1};
    if (settings.keyFrameInterval > 0)
        c.gop_size = settings.keyFrameInterval;
    AVDictionary* options = nullptr;
    if (settings.codec == Codec::Mpeg4Part2 || settings.codec == Codec::MotionJpeg) {
        // A fixed quantiser from the quality: 31 (coarsest) at 0 to 2 at 10000.
        int quantiser = 31 - settings.quality * 29 / 10000;
        c.flags |= AV_CODEC_FLAG_QSCALE;
        c.global_quality = FF_QP2LAMBDA * quantiser;
        if (settings.codec == Codec::MotionJpeg) {
            c.qmin = c.qmax = quantiser;
            c.color_range = AVCOL_RANGE_JPEG;
        }
    } else if (settings.codec == Codec::H264) {
        // A constant rate factor from the quality: 35 at 0 to 10 at 10000.
        av_dict_set(&options, "crf", std::to_string(35 - settings.quality * 25 / 10000).c_str(), 0);
        av_dict_set(&options, "preset", "medium", 0);
    }
    if (s.format->oformat->flags & AVFMT_GLOBALHEADER)
        c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    result = avcodec_open2(s.codec, encoder, &options);
    av_dict_free(&options);
    if (result < 0)
        return s.fail(std::string("The ") + codecName(settings.codec) + " encoder cannot start: " + avText(result));
    result = avcodec_parameters_from_context(s.stream->codecpar, s.codec);
    if (result < 0)
        return s.fail("The video stream cannot be set up: " + avText(result));
    s.stream->time_base = c.time_base;
    s.stream->avg_frame_rate = c.framerate;

    // The part file was just made empty and ours alone, so it is not truncated again: on ext4 a
    // truncating open marks the file for a forced flush of all its data when it is closed, which
    // makes closing a long full-frame recording wait for the disk. The flush that keeps a replaced
    // file safe still comes with the rename over it.
    AVDictionary* ioOptions = nullptr;
    av_dict_set(&ioOptions, "truncate", "0", 0);
    result = avio_open2(&s.format->pb, s.partPath.c_str(), AVIO_FLAG_WRITE, nullptr, &ioOptions);
    av_dict_free(&ioOptions);
    if (result < 0)
        return s.fail("The video file cannot be written: " + avText(result));
    result = avformat_write_header(s.format, nullptr);
    if (result < 0)
        return s.fail("The video file's header cannot be written: " + avText(result));

    s.frame->format = c.pix_fmt;
    s.frame->width = c.width;
    s.frame->height = c.height;
    result = av_frame_get_buffer(s.frame, 0);
    if (result < 0)
        return s.fail("Out of memory for the video frames.");
    s.open = true;
    return true;
}

bool Encoder::addFrame(const uint8_t* rgb, int width, int height, int bytesPerLine)
{
    State& s = *state_;
    if (!s.open)
        return false;
    if (!rgb || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || bytesPerLine < width * 3)
        return s.fail("The frame to record is empty or of an impossible size.");
    s.scaler = sws_getCachedContext(s.scaler, width, height, AV_PIX_FMT_RGB24, s.codec->width, s.codec->height,
                                    s.codec->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!s.scaler)
        return s.fail("The frame cannot be converted for the video.");
    if (s.settings.codec == Codec::FullFrames) {
        if (!s.writeFullFrame(rgb, height, bytesPerLine))
            return false;
        ++s.frames;
        return true;
    }
    int result = av_frame_make_writable(s.frame);
    if (result < 0)
        return s.fail("Out of memory for the video frames.");
    const uint8_t* sourcePlanes[1] = {rgb};
    const int sourceStrides[1] = {bytesPerLine};
    sws_scale(s.scaler, sourcePlanes, sourceStrides, 0, height, s.frame->data, s.frame->linesize);
    s.frame->pts = s.frames;
    if (!s.encode(s.frame))
        return false;
    ++s.frames;
    return true;
}

bool Encoder::close()
{
    State& s = *state_;
    if (!s.open)
        return false;
    if (!s.encode(nullptr))
        return false;
    int result = av_write_trailer(s.format);
    if (result < 0)
        return s.fail("The end of the video file could not be written: " + avText(result));
    result = avio_closep(&s.format->pb);
    if (result < 0)
        return s.fail("The video file could not be written: " + avText(result));
    s.release();
    if (std::rename(s.partPath.c_str(), s.target.c_str()) != 0) {
        int code = errno;
        return s.fail("The video file cannot replace '" + s.target + "': " + std::strerror(code) + ".");
    }
    s.partPath.clear();
    return true;
}

void Encoder::abandon()
{
    state_->release();
    state_->dropPart();
}

bool Encoder::isOpen() const
{
    return state_->open;
}

int64_t Encoder::framesWritten() const
{
    return state_->frames;
}

int Encoder::width() const
{
    return state_->codec ? state_->codec->width : state_->settings.width;
}

int Encoder::height() const
{
    return state_->codec ? state_->codec->height : state_->settings.height;
}

const std::string& Encoder::error() const
{
    return state_->error;
}

// ---------------------------------------------------------------------------------------------
// Reader

struct Reader::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int streamIndex = -1;
    double fps = 0;
    double timeBase = 0;    // seconds per stream tick
    int64_t startTicks = 0;
    int64_t count = 0;
    int64_t next = 0;       // the number of the frame readNext gives
    bool flushed = false;   // the decoder has been told the packets ended
    std::string codecName;
    std::string error;

    void release()
    {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        streamIndex = -1;
        count = next = 0;
        fps = 0;
        flushed = false;
    }
    bool fail(const std::string& text)
    {
        error = text;
        release();
        return false;
    }

    int64_t indexOf(const AVFrame& decoded, int64_t fallback) const
    {
        int64_t ticks = decoded.best_effort_timestamp;
        if (ticks == AV_NOPTS_VALUE)
            return fallback;
        return std::llround(double(ticks - startTicks) * timeBase * fps);
    }

    bool convert(Frame& out)
    {
        const int w = codec->width, h = codec->height;
        if (frame->width != w || frame->height != h || frame->format < 0)
            return false;
        // Full chroma interpolation: the fast converter leaves the last columns of a width that is
        // no multiple of 8 (852 pixels) black.
        scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGB24,
                                      SWS_BICUBIC | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
        if (!scaler)
            return false;
        out.width = w;
        out.height = h;
        // Every byte is written below: a frame used again is not cleared first.
        out.rgb.resize(size_t(w) * size_t(h) * 3);
        uint8_t* planes[1] = {out.rgb.data()};
        int strides[1] = {w * 3};
        sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides);
        return true;
    }

    // Decodes the next frame into `frame`; false at the end or after too much damaged data.
    bool decodeNext()
    {
        int damaged = 0;
        for (;;) {
            int result = avcodec_receive_frame(codec, frame);
            if (result == 0)
                return true;
            if (result == AVERROR_EOF)
                return false;
            if (result != AVERROR(EAGAIN) && ++damaged > 64)
                return false;
            if (flushed)
                return false;
            // More data: the next packet of the video stream, or the end.
            for (;;) {
                result = av_read_frame(format, packet);
                if (result < 0) {
                    flushed = true;
                    avcodec_send_packet(codec, nullptr);
                    break;
                }
                if (packet->stream_index != streamIndex) {
                    av_packet_unref(packet);
                    continue;
                }
                result = avcodec_send_packet(codec, packet);
                av_packet_unref(packet);
                if (result < 0 && result != AVERROR(EAGAIN) && ++damaged > 64)
                    return false;
                break;
            }
        }
    }

    bool rewindTo(int64_t ticks)
    {
        avcodec_flush_buffers(codec);
        flushed = false;
        return av_seek_frame(format, streamIndex, ticks, AVSEEK_FLAG_BACKWARD) >= 0;
    }
};

Reader::Reader() : state_(new State) {}

Reader::~Reader()
{
    state_->release();
}

bool Reader::open(const std::string& path)
{
    quietLibraries();
    State& s = *state_;
    s.release();
    s.error.clear();
    int result = avformat_open_input(&s.format, path.c_str(), nullptr, nullptr);
    if (result < 0) {
        s.format = nullptr;
        return s.fail("The video '" + path + "' cannot be opened: " + avText(result));
    }
    result = avformat_find_stream_info(s.format, nullptr);
    if (result < 0)
        return s.fail("The video '" + path + "' cannot be read: " + avText(result));
    const AVCodec* decoder = nullptr;
    s.streamIndex = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s.streamIndex < 0 || !decoder)
        return s.fail("The file '" + path + "' holds no video that can be played.");
    AVStream* stream = s.format->streams[s.streamIndex];
    s.codec = avcodec_alloc_context3(decoder);
    s.frame = av_frame_alloc();
    s.packet = av_packet_alloc();
    if (!s.codec || !s.frame || !s.packet)
        return s.fail("Out of memory for the video decoder.");
    if (avcodec_parameters_to_context(s.codec, stream->codecpar) < 0 || avcodec_open2(s.codec, decoder, nullptr) < 0)
        return s.fail("The video of '" + path + "' cannot be decoded.");
    if (s.codec->width <= 0 || s.codec->height <= 0 || s.codec->width > kMaxSide || s.codec->height > kMaxSide)
        return s.fail("The video of '" + path + "' has an impossible frame size.");
    s.codecName = decoder->name;

    AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                       : stream->r_frame_rate;
    s.fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    if (!(s.fps > 0 && s.fps <= 1000))
        s.fps = 30;
    s.timeBase = stream->time_base.num > 0 && stream->time_base.den > 0 ? av_q2d(stream->time_base) : 1.0 / s.fps;
    s.startTicks = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

    if (stream->nb_frames > 0)
        s.count = stream->nb_frames;
    else if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
        s.count = std::llround(double(stream->duration) * s.timeBase * s.fps);
    else if (s.format->duration > 0 && s.format->duration != AV_NOPTS_VALUE)
        s.count = std::llround(double(s.format->duration) / AV_TIME_BASE * s.fps);
    if (s.count <= 0) {
        // No count in the container: count the video's packets, then start again.
        while (av_read_frame(s.format, s.packet) >= 0) {
            if (s.packet->stream_index == s.streamIndex)
                ++s.count;
            av_packet_unref(s.packet);
        }
        s.rewindTo(s.startTicks);
    }
    if (s.count <= 0)
        return s.fail("The video '" + path + "' holds no frames.");
    s.next = 0;
    return true;
}

void Reader::closeFile()
{
    state_->release();
}

bool Reader::isOpen() const
{
    return state_->codec != nullptr;
}

int Reader::width() const
{
    return state_->codec ? state_->codec->width : 0;
}

int Reader::height() const
{
    return state_->codec ? state_->codec->height : 0;
}

double Reader::framesPerSecond() const
{
    return state_->fps;
}

int64_t Reader::frameCount() const
{
    return state_->count;
}

const std::string& Reader::codecName() const
{
    return state_->codecName;
}

const std::string& Reader::error() const
{
    return state_->error;
}

int64_t Reader::nextIndex() const
{
    return state_->next;
}

bool Reader::readNext(Frame& out)
{
    State& s = *state_;
    if (!s.codec || !s.decodeNext())
        return false;
    int64_t index = s.indexOf(*s.frame, s.next);
    bool ok = s.convert(out);
    av_frame_unref(s.frame);
    if (!ok)
        return false;
    s.next = std::max(index, int64_t(0)) + 1;
    return true;
}

bool Reader::readFrame(int64_t index, Frame& out)
{
    State& s = *state_;
    if (!s.codec || index < 0 || index >= s.count)
        return false;
    if (index != s.next) {
        int64_t ticks = s.startTicks + std::llround(double(index) / s.fps / s.timeBase);
        if (!s.rewindTo(ticks) && !s.rewindTo(s.startTicks))
            return false;
        s.next = 0;
    }
    // Decode on from the key frame until the frame asked for (or the first after it).
    int64_t counter = s.next;
    while (s.decodeNext()) {
        int64_t at = s.indexOf(*s.frame, counter);
        ++counter;
        if (at < index) {
            av_frame_unref(s.frame);
            continue;
        }
        bool ok = s.convert(out);
        av_frame_unref(s.frame);
        if (!ok)
            return false;
        s.next = at + 1;
        return true;
    }
    return false;
}

}  // namespace video
