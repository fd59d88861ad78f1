// The recording rules (sizes, speed label, extension stripping, the compression block kept in the
// settings) and the recorder on real files: frames written are read back, a folder that cannot be
// written leaves an old recording in place, the MPEG conversion and the compressor test.
#include "foundation/Configuration.h"
#include "platform/tests/TempDir.h"
#include "results/VideoRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace {

// Red rises across the picture and green down it, so a swapped, shifted or mirrored picture
// differs; blue tells the frames apart. Its value wraps at 256, so frame 13 gives 260 - 256 = 4,
// and it repeats only after 64 frames, more than a test here numbers.
std::vector<uint8_t> recordingTestFrame(int width, int height, int number)
{
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows follow each other without padding, which is why callers pass width * 3 as the
            // row length.
            uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = uint8_t(number * 20);
        }
    return rgb;
}

// Read in binary so that the bytes come back unchanged. A file that cannot be opened gives an
// empty text, which no test here expects.
std::string recordingFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Two videos show the same: the same size, rate and number of frames, and each decoded frame
// within a small mean difference of the other's. (The encoder's bytes may differ between builds
// and libraries; what a user sees may not.)
void expectSameVideo(const std::string& a, const std::string& b, const std::string& what)
{
    // A failed ASSERT leaves this function but not the test that called it.
    video::Reader first, second;
    ASSERT_TRUE(first.open(a)) << what << ": " << first.error();
    ASSERT_TRUE(second.open(b)) << what << ": " << second.error();
    EXPECT_EQ(first.width(), second.width()) << what;
    EXPECT_EQ(first.height(), second.height()) << what;
    EXPECT_DOUBLE_EQ(first.framesPerSecond(), second.framesPerSecond()) << what;
    EXPECT_EQ(first.frameCount(), second.frameCount()) << what;
    video::Frame one, other;
    int64_t frames = 0;
    // The first video sets the pace: a shorter second one fails inside the loop, and a longer one
    // is caught by the extra read after it.
    while (first.readNext(one)) {
        ASSERT_TRUE(second.readNext(other)) << what << ": frame " << frames;
        ASSERT_EQ(one.rgb.size(), other.rgb.size()) << what << ": frame " << frames;
        double difference = 0;
        for (size_t i = 0; i < one.rgb.size(); ++i)
            difference += std::abs(int(one.rgb[i]) - int(other.rgb[i]));
        // The limit is a mean of 2 levels out of 255 over all colour bytes, so single pixels may
        // differ by more.
        EXPECT_LE(difference / double(one.rgb.size()), 2.0) << what << ": frame " << frames;
        ++frames;
    }
    EXPECT_FALSE(second.readNext(other)) << what << ": the second has more frames";
    // The number of frames the file reports is held against the frames that could really be read.
    EXPECT_EQ(frames, first.frameCount()) << what;
}

// ffprobe's view of a recording: codec_name, width, height, nb_read_frames, format_name, duration.
std::map<std::string, std::string> probeRecording(const std::string& path)
{
    // The map stays empty when the pipe cannot be opened. Callers then read empty text for each
    // key, which fails their comparisons.
    std::map<std::string, std::string> out;
    // -count_frames makes ffprobe decode the stream, so nb_read_frames is a real count and not a
    // number taken from the header. Without wrappers the output is plain key=value lines.
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=codec_name,width,height,nb_read_frames:format=format_name,duration "
                                "-of default=noprint_wrappers=1 '" + path + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        // The line break has to go, or the value would never equal the plain text the tests
        // compare it with.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // Cutting at the first equals sign keeps later ones in the value. Lines without one, such
        // as messages from the error output, are passed over.
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            out[text.substr(0, equals)] = text.substr(equals + 1);
    }
    ::pclose(pipe);
    return out;
}

// Peak signal-to-noise ratio in decibels over all colour bytes; higher means closer. A mean
// squared error of 6.5 gives 10 x log10(65025 / 6.5) = 40. Pictures of different size, or empty
// ones, give 0, which fails both limits used below.
double recordingPsnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a.size() != b.size() || a.empty())
        return 0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    const double mse = sum / double(a.size());
    // Equal pictures would divide by zero, so 99 stands for them, well above the limits of 40 and
    // 28.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

TEST(VideoRecordingRules, FrameSizesAndTheirIndex)
{
    struct Case {
        int index, width, height;
    };
    // Indices 4 and 5 both give 1920 x 1080, and 7 and -1, outside the list, give the size of
    // index 0.
    const Case sizes[] = {{0, 640, 480},   {1, 720, 480},   {2, 852, 480},  {3, 1280, 720},
                          {4, 1920, 1080}, {5, 1920, 1080}, {7, 640, 480},  {-1, 640, 480}};
    for (const Case& c : sizes) {
        int w = 0, h = 0;
        getVideoFrameSize(c.index, w, h);
        EXPECT_EQ(w, c.width) << c.index;
        EXPECT_EQ(h, c.height) << c.index;
    }
    struct Inverse {
        int width, height, index;
    };
    // The way back is no exact reverse: 1920 x 1080 gives 5, so index 4 does not come back. Width
    // and height must each match, so 480 x 640 is not taken for 640 x 480.
    const Inverse inverse[] = {{640, 480, 0}, {720, 480, 1}, {852, 480, 2}, {1280, 720, 3}, {1920, 1080, 5},
                               {800, 600, -1}, {480, 640, -1}, {0, 0, -1}};
    for (const Inverse& c : inverse)
        EXPECT_EQ(getVideoSizeIndex(c.width, c.height), c.index) << c.width << "x" << c.height;
    EXPECT_EQ(videoSizeKeys().size(), 6u);
}

TEST(VideoRecordingRules, SpeedLabelAndDamagedSpeeds)
{
    struct Case {
        int speed;
        const char* expected;
    };
    // The factor is the speed divided by 30, four characters wide with one decimal: 60 gives "
    // 2.0", 300 gives "10.0", and 1 gives 0.033, shown as " 0.0". At 30 the text for real time
    // takes its place.
    const Case cases[] = {{30, "30 fps (real time)"},
                          {60, "60 fps ( 2.0 x slower)"},
                          {15, "15 fps ( 0.5 x slower)"},
                          {300, "300 fps (10.0 x slower)"},
                          {1, "1 fps ( 0.0 x slower)"}};
    for (const Case& c : cases)
        EXPECT_EQ(videoSpeedLabel(c.speed, "fps", "real time", " x slower"), c.expected);

    struct Stored {
        float stored, speed;
    };
    // Speeds from 1 up pass unchanged; those below 1, and NaN, fall back to 30.
    const Stored stored[] = {{30.0f, 30.0f}, {1.0f, 1.0f}, {300.0f, 300.0f}, {0.5f, 30.0f},
                             {0.0f, 30.0f},  {-4.0f, 30.0f}, {std::nanf(""), 30.0f}};
    for (const Stored& s : stored) {
        EXPECT_EQ(recordingSpeed(s.stored), s.speed) << s.stored;
        // The step comes from the corrected speed, so a stored 0 gives 1/30 s and not a division
        // by zero.
        EXPECT_FLOAT_EQ(recordingTimeStep(s.stored), 1.0f / s.speed);
    }
}

TEST(VideoRecordingRules, StripExtension)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // The last dot counts, wherever it stands, except in first place, where cutting would leave an
    // empty name. "x.tar.gz" loses ".gz" alone.
    const Case cases[] = {{"/home/a/Movies/Default.avi", "/home/a/Movies/Default"},
                          {"/home/a.b/Movies/Default", "/home/a"},  // no dot in the name: cut at the folder's
                          {"Default", "Default"},
                          {".avi", ".avi"},
                          {"x.tar.gz", "x.tar"},
                          {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(stripExtension(c.path), c.expected) << c.path;
    EXPECT_EQ(mpegPathFor("/m/Default.avi"), "/m/Default.mp4");
}

TEST(CompressionBlock, RoundTripKeepsTheSettingsAndZeroesTheReferences)
{
    for (video::Codec codec :
         {video::Codec::FullFrames, video::Codec::Mpeg4Part2, video::Codec::MotionJpeg, video::Codec::H264}) {
        const CompressionOptions options = CompressionOptions::forCodec(codec, 15, 8000);
        uint8_t bytes[CompressionOptions::kBytes];
        // The fill makes a byte that toBytes does not write show up, above all in bytes 24 to 39,
        // which must be zero.
        std::memset(bytes, 0xAB, sizeof bytes);
        options.toBytes(bytes);
        for (int i = 24; i < 40; ++i)
            EXPECT_EQ(bytes[i], 0) << "reference byte " << i;
        EXPECT_EQ(std::memcmp(bytes, "vidc", 4), 0);
        const CompressionOptions back = CompressionOptions::fromBytes(bytes);
        EXPECT_EQ(back.codec(), codec);
        EXPECT_EQ(back.effectiveKeyFrameInterval(), 15);
        EXPECT_EQ(back.effectiveQuality(), 8000);
        uint8_t again[CompressionOptions::kBytes];
        back.toBytes(again);
        // Reading a block and writing it again gives the same bytes, so loading and saving the
        // settings repeatedly does not change them.
        EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);
    }

    // The all-zero block of new settings is full frames at the default quality; references a stored
    // block carries are dropped, unknown handlers and impossible values fall back.
    uint8_t zero[CompressionOptions::kBytes] = {};
    EXPECT_EQ(CompressionOptions::fromBytes(zero).codec(), video::Codec::FullFrames);
    EXPECT_EQ(CompressionOptions::fromBytes(zero).effectiveQuality(), CompressionOptions::kDefaultQuality);
    uint8_t odd[CompressionOptions::kBytes];
    // Bytes of 0xFF read as -1 in signed numbers, an impossible quality and interval. The handler
    // at offset 4 is then overwritten with one that is not recognised, so each field has to fall
    // back by itself.
    std::memset(odd, 0xFF, sizeof odd);
    std::memcpy(odd + 4, "cvid", 4);
    const CompressionOptions damaged = CompressionOptions::fromBytes(odd);
    EXPECT_EQ(damaged.codec(), video::Codec::FullFrames);
    EXPECT_EQ(damaged.effectiveQuality(), CompressionOptions::kDefaultQuality);
    EXPECT_EQ(damaged.effectiveKeyFrameInterval(), 0);
    uint8_t rewritten[CompressionOptions::kBytes];
    damaged.toBytes(rewritten);
    for (int i = 24; i < 40; ++i)
        EXPECT_EQ(rewritten[i], 0);
}

TEST(CompressionBlock, TheSettingsConfigureTheRecorder)
{
    Configuration config;
    VideoRecorder recorder;
    // A new Configuration gives the AVI format and full frames. The same recorder is configured
    // again below, so the later settings must replace the earlier ones.
    configureVideoRecorder(recorder, config);
    EXPECT_TRUE(recorder.isAviFormat());
    EXPECT_EQ(recorder.compressOptions().codec(), video::Codec::FullFrames);
    CompressionOptions::forCodec(video::Codec::MotionJpeg, 5, 9000).toBytes(config.aviCompressionOptions);
    config.videoFormat = 1;
    configureVideoRecorder(recorder, config);
    EXPECT_FALSE(recorder.isAviFormat());
    EXPECT_EQ(recorder.extension(), ".mp4");
    // The compression settings are carried over in MPEG format too: the format changes the
    // extension and not the codec.
    EXPECT_EQ(recorder.compressOptions().codec(), video::Codec::MotionJpeg);
    EXPECT_EQ(recorder.compressOptions().effectiveQuality(), 9000);
}

TEST(VideoRecorder, FullFramesAreReadBackEqualAndTheOldFileIsReplacedOnlyWhenWhole)
{
    TempDir dir;
    const std::string path = dir.file("Default.avi");
    { std::ofstream(path) << "old recording"; }

    VideoRecorder recorder;
    EXPECT_EQ(recorder.extension(), ".avi");
    ASSERT_TRUE(recorder.open(path, 64, 48, 30)) << recorder.error();
    // Full frames use no compressor, hence the empty name both while recording and after closing.
    EXPECT_EQ(recorder.compressorName(), "");
    for (int i = 0; i < 5; ++i) {
        const auto frame = recordingTestFrame(64, 48, i);
        // Each picture is handed over before addFrame, which writes the one given last.
        recorder.setRenderedFrame(frame.data(), 64, 48, 64 * 3);
        ASSERT_TRUE(recorder.addFrame()) << recorder.error();
    }
    // The frames go elsewhere until close, so a recording cut short does not cost the user the old
    // file.
    EXPECT_EQ(recordingFileText(path), "old recording");  // not yet closed
    ASSERT_TRUE(recorder.close()) << recorder.error();
    EXPECT_EQ(recorder.compressorName(), "");

    video::Reader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error();
    EXPECT_EQ(reader.frameCount(), 5);
    video::Frame frame;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(reader.readNext(frame));
        // Full frames are stored without loss, so the comparison is exact.
        EXPECT_EQ(frame.rgb, recordingTestFrame(64, 48, i)) << "frame " << i;
    }
}

TEST(VideoRecorder, AMissingFolderGivesThePermissionMessageAndAnAbandonedRecordingKeepsTheOldFile)
{
    TempDir dir;
    VideoRecorder recorder;
    const std::string missing = dir.file("no such folder/Default.avi");
    // The failed open creates nothing at the path, and the same recorder can open another one
    // afterwards.
    EXPECT_FALSE(recorder.open(missing, 64, 48, 30));
    EXPECT_EQ(recorder.error(), "Unable to open " + missing +
                                    " for writing.  Permission was denied, or the parent directory does not "
                                    "exist.\nAvi file will not be written.");
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string path = dir.file("Default.avi");
    { std::ofstream(path) << "old recording"; }
    ASSERT_TRUE(recorder.open(path, 64, 48, 30));
    const auto frame = recordingTestFrame(64, 48, 0);
    recorder.setRenderedFrame(frame.data(), 64, 48, 64 * 3);
    ASSERT_TRUE(recorder.addFrame());
    recorder.abandon();
    EXPECT_FALSE(recorder.isOpen());
    // After abandon the recorder is closed, and a further frame is refused.
    EXPECT_FALSE(recorder.addFrame());
    EXPECT_EQ(recordingFileText(path), "old recording");
    // The one entry is the old recording: the file written in the meantime is gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(VideoRecorder, ACompressedRecordingConvertsToMpegBesideIt)
{
    TempDir dir;
    const std::string path = dir.file("Default.avi");
    VideoRecorder recorder;
    // The compression is set before open, since the recorder already names its compressor right
    // after opening.
    recorder.setCompressOptions(CompressionOptions::forCodec(video::Codec::MotionJpeg, 0, 9000));
    ASSERT_TRUE(recorder.open(path, 64, 48, 0)) << recorder.error();  // rate 0 is taken as 30
    EXPECT_EQ(recorder.compressorName(), video::codecName(video::Codec::MotionJpeg));
    for (int i = 0; i < 12; ++i) {
        const auto frame = recordingTestFrame(64, 48, i);
        recorder.setRenderedFrame(frame.data(), 64, 48, 64 * 3);
        ASSERT_TRUE(recorder.addFrame());
    }
    ASSERT_TRUE(recorder.close());

    std::string message;
    ASSERT_TRUE(convertRecordingToMpeg(path, mpegPathFor(path), message)) << message;
    video::Reader reader;
    ASSERT_TRUE(reader.open(mpegPathFor(path))) << reader.error();
    // Count, width and rate are compared but not the pixels, which have been through two encodings
    // by now.
    EXPECT_EQ(reader.frameCount(), 12);
    EXPECT_EQ(reader.width(), 64);
    EXPECT_NEAR(reader.framesPerSecond(), 30.0, 0.01);
    EXPECT_TRUE(std::filesystem::exists(path));  // the AVI stays beside it

    // A damaged recording is refused with a message; an older MPEG file stays.
    { std::ofstream(dir.file("Broken.avi")) << "RIFF not a video at all"; }
    { std::ofstream(dir.file("Broken.mp4")) << "older"; }
    // The refusal has to leave the target alone, which still reads "older" afterwards, and the
    // message has to name the recording that could not be converted.
    EXPECT_FALSE(convertRecordingToMpeg(dir.file("Broken.avi"), dir.file("Broken.mp4"), message));
    EXPECT_NE(message.find("Broken.avi"), std::string::npos) << message;
    EXPECT_EQ(recordingFileText(dir.file("Broken.mp4")), "older");
}

// MPEG output of full frames: the MP4 file is encoded while the frames are recorded, and is the
// file the conversion of the finished AVI file gives (at an odd size too, which the MP4 file
// rounds down); the AVI file holds the frames given.
TEST(VideoRecorder, AnMpegFileEncodedWhileRecordingIsTheConvertedFile)
{
    TempDir dir;
    // At 67 x 45 the MP4 file is 66 x 44, while the AVI file keeps the full size and is compared
    // byte for byte.
    for (const auto& [width, height] : {std::pair {64, 48}, std::pair {67, 45}}) {
        const std::string path = dir.file("Default" + std::to_string(width) + ".avi");
        VideoRecorder recorder;
        recorder.setAviFormat(false);
        ASSERT_TRUE(recorder.open(path, width, height, 25)) << recorder.error();
        for (int i = 0; i < 40; ++i) {
            const auto frame = recordingTestFrame(width, height, i);
            recorder.setRenderedFrame(frame.data(), width, height, width * 3);
            ASSERT_TRUE(recorder.addFrame()) << recorder.error();
        }
        ASSERT_TRUE(recorder.close()) << recorder.error();
        // Ownership passes to the caller here, once the recording is closed. The recorder keeps
        // nothing, so a second call gives null.
        std::unique_ptr<MpegWhileRecording> live = recorder.takeMpegWhileRecording();
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(recorder.takeMpegWhileRecording(), nullptr);  // taken once
        std::string message;
        ASSERT_TRUE(finishRecordingMpeg(std::move(live), path, message)) << message;

        video::Reader avi;
        ASSERT_TRUE(avi.open(path)) << avi.error();
        video::Frame frame;
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(avi.readNext(frame)) << i;
            EXPECT_EQ(frame.rgb, recordingTestFrame(width, height, i)) << i;
        }
        const std::string converted = dir.file("Converted" + std::to_string(width) + ".mp4");
        ASSERT_TRUE(convertRecordingToMpeg(path, converted, message)) << message;
        expectSameVideo(mpegPathFor(path), converted, std::to_string(width) + " wide");
    }
}

// The MPEG file is encoded from the recorder's own frame buffers, never copied: a frame given
// twice (nothing rendered in between), a black frame before the first render, rendered rows with
// padding and frames coming faster than the queue takes them all reach the MPEG file as they reach
// the AVI file, which the conversion shows.
TEST(VideoRecorder, AnMpegFileEncodedFromTheRecordersBuffersHoldsEveryFrameAsGiven)
{
    TempDir dir;
    // A padded row is 64 x 3 + 5 = 197 bytes. If the row length were ignored, the five bytes of
    // 0xEE would shift each following row and slant the picture.
    const int width = 64, height = 48, padded = width * 3 + 5;
    const std::string path = dir.file("Shared.avi");
    VideoRecorder recorder;
    recorder.setAviFormat(false);
    ASSERT_TRUE(recorder.open(path, width, height, 25)) << recorder.error();
    std::vector<std::vector<uint8_t>> given;
    ASSERT_TRUE(recorder.addFrame()) << "a black frame before anything was rendered";
    given.emplace_back(size_t(width) * height * 3, 0);
    for (int i = 0; i < 60; ++i) {
        const auto frame = recordingTestFrame(width, height, i);
        std::vector<uint8_t> rows(size_t(padded) * height, 0xEE);
        for (int y = 0; y < height; ++y)
            std::memcpy(&rows[size_t(y) * padded], &frame[size_t(y) * width * 3], size_t(width) * 3);
        // rows is gone at the end of this pass while frames may still wait in the queue, so the
        // recorder has to take the pixels into a buffer of its own during this call.
        recorder.setRenderedFrame(rows.data(), width, height, padded);
        // Nine of the 60 pictures (3, 10 and so on up to 59) are added three times and 51 once;
        // with the black frame that makes 27 + 51 + 1 = 79 frames.
        const int times = i % 7 == 3 ? 3 : 1;  // now and then the same frame again
        for (int k = 0; k < times; ++k) {
            ASSERT_TRUE(recorder.addFrame()) << recorder.error();
            given.push_back(frame);
        }
    }
    ASSERT_TRUE(recorder.close()) << recorder.error();
    std::string message;
    ASSERT_TRUE(finishRecordingMpeg(recorder.takeMpegWhileRecording(), path, message)) << message;

    video::Reader avi;
    ASSERT_TRUE(avi.open(path)) << avi.error();
    video::Frame frame;
    for (size_t i = 0; i < given.size(); ++i) {
        ASSERT_TRUE(avi.readNext(frame)) << i;
        EXPECT_EQ(frame.rgb, given[i]) << i;
    }
    EXPECT_FALSE(avi.readNext(frame));
    const std::string converted = dir.file("Converted.mp4");
    ASSERT_TRUE(convertRecordingToMpeg(path, converted, message)) << message;
    expectSameVideo(mpegPathFor(path), converted, "from the recorder's buffers");
}

// Abandoning a recording drops its MPEG file under way: an older MPEG file stays and nothing else
// is left. A frame of another size than the recording's is scaled into the AVI file, whose
// conversion then makes the MPEG file.
TEST(VideoRecorder, AnAbandonedRecordingLeavesNoHalfMpegFile)
{
    TempDir dir;
    const std::string path = dir.file("Default.avi");
    { std::ofstream(mpegPathFor(path)) << "older"; }
    VideoRecorder recorder;
    recorder.setAviFormat(false);
    ASSERT_TRUE(recorder.open(path, 64, 48, 30)) << recorder.error();
    for (int i = 0; i < 30; ++i) {
        const auto frame = recordingTestFrame(64, 48, i);
        recorder.setRenderedFrame(frame.data(), 64, 48, 64 * 3);
        ASSERT_TRUE(recorder.addFrame());
    }
    recorder.abandon();
    EXPECT_EQ(recorder.takeMpegWhileRecording(), nullptr);
    EXPECT_EQ(recordingFileText(mpegPathFor(path)), "older");
    // The one entry is the older MPEG file: neither an AVI file nor a half-written MPEG file
    // remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    // Closed whole but never finished: dropped with the recorder.
    {
        // The inner scope ends this recorder's life without anyone taking its MPEG file, which is
        // discarded with it, while the closed AVI file stays.
        VideoRecorder other;
        other.setAviFormat(false);
        ASSERT_TRUE(other.open(path, 64, 48, 30)) << other.error();
        const auto frame = recordingTestFrame(64, 48, 1);
        other.setRenderedFrame(frame.data(), 64, 48, 64 * 3);
        ASSERT_TRUE(other.addFrame());
        ASSERT_TRUE(other.close());
    }
    EXPECT_EQ(recordingFileText(mpegPathFor(path)), "older");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // the AVI file

    ASSERT_TRUE(recorder.open(path, 64, 48, 30)) << recorder.error();
    for (int i = 0; i < 6; ++i) {
        // The fourth picture is 80 wide in a recording of 64. Because of it the MPEG file encoded
        // alongside is given up, and takeMpegWhileRecording gives null even after a successful
        // close.
        const int width = i == 3 ? 80 : 64;
        const auto frame = recordingTestFrame(width, 48, i);
        recorder.setRenderedFrame(frame.data(), width, 48, width * 3);
        ASSERT_TRUE(recorder.addFrame());
    }
    ASSERT_TRUE(recorder.close());
    EXPECT_EQ(recorder.takeMpegWhileRecording(), nullptr);
    std::string message;
    // With null there is no encoded file to finish, so the AVI file at path is converted instead.
    // Its six frames include the scaled one.
    ASSERT_TRUE(finishRecordingMpeg(nullptr, path, message)) << message;
    video::Reader reader;
    ASSERT_TRUE(reader.open(mpegPathFor(path))) << reader.error();
    EXPECT_EQ(reader.frameCount(), 6);
}

TEST(VideoRecorder, TheCompressorTestLeavesNothingBehind)
{
    TempDir dir;
    std::string message;
    // The intervals mean about 30 frames a second, half a frame a second and no usable rate at
    // all; the compressor test must cope with each.
    for (float interval : {0.0333f, 2.0f, 0.0f})
        EXPECT_TRUE(testCompressor(CompressionOptions::forCodec(video::Codec::Mpeg4Part2, 10, 5000), dir.path(),
                                   interval, message))
            << message;
    EXPECT_TRUE(testCompressor(CompressionOptions(), dir.path(), 0.0333f, message)) << message;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
    // A folder that does not exist fails the test, and the message must then hold a text for the
    // user.
    EXPECT_FALSE(testCompressor(CompressionOptions(), dir.file("missing"), 0.0333f, message));
    EXPECT_FALSE(message.empty());
}

// Every compressor of this machine at recording sizes from the size list (852 is no multiple of 8:
// its last columns once came back black), through the recorder as
// a playback writes it, then the MPEG conversion of the stored MPEG type: what ffprobe sees (
// container, codec, size, frames, duration = frames / 30) and the frames read back.
TEST(VideoRecorder, EachCompressorAndSizeAsFfprobeSeesIt)
{
    TempDir dir;
    constexpr int kFrames = 6;
    // at() throws for a codec that is missing here, so a new entry in aviCodecs() needs one in
    // this map too.
    const std::map<video::Codec, std::string> ffprobeCodec = {{video::Codec::FullFrames, "rawvideo"},
                                                             {video::Codec::Mpeg4Part2, "mpeg4"},
                                                             {video::Codec::MotionJpeg, "mjpeg"},
                                                             {video::Codec::H264, "h264"}};
    for (video::Codec codec : video::aviCodecs())
        for (int sizeIndex : {0, 2, 5}) {
            int width = 0, height = 0;
            getVideoFrameSize(sizeIndex, width, height);
            // Each round records to the same path and so replaces the file of the round before.
            const std::string path = dir.file("Default.avi");
            const std::string what = std::string(video::codecName(codec)) + " " + std::to_string(width);
            VideoRecorder recorder;
            recorder.setCompressOptions(CompressionOptions::forCodec(codec, 0, 9000));
            ASSERT_TRUE(recorder.open(path, width, height, 30)) << what << ": " << recorder.error();
            for (int i = 0; i < kFrames; ++i) {
                const auto frame = recordingTestFrame(width, height, i);
                recorder.setRenderedFrame(frame.data(), width, height, width * 3);
                ASSERT_TRUE(recorder.addFrame()) << what;
            }
            ASSERT_TRUE(recorder.close()) << what;
            // Not const, because operator[] adds an empty text for a key ffprobe did not print.
            auto seen = probeRecording(path);
            EXPECT_EQ(seen["format_name"], "avi") << what;
            EXPECT_EQ(seen["codec_name"], ffprobeCodec.at(codec)) << what;
            EXPECT_EQ(seen["width"], std::to_string(width)) << what;
            EXPECT_EQ(seen["height"], std::to_string(height)) << what;
            EXPECT_EQ(seen["nb_read_frames"], std::to_string(kFrames)) << what;
            // Six frames at 30 a second last 0.2 s. One frame is 0.033 s, so the tolerance of 0.02
            // s is too small to hide a missing one.
            EXPECT_NEAR(std::atof(seen["duration"].c_str()), kFrames / 30.0, 0.02) << what;

            video::Reader reader;
            ASSERT_TRUE(reader.open(path)) << what;
            video::Frame frame;
            for (int i = 0; i < kFrames; ++i) {
                ASSERT_TRUE(reader.readNext(frame)) << what;
                const auto rendered = recordingTestFrame(width, height, i);
                // Full frames must match exactly. The other codecs lose detail, and their limit of
                // 40 dB is a mean squared error of about 6.5.
                if (codec == video::Codec::FullFrames)
                    EXPECT_EQ(frame.rgb, rendered) << what << " frame " << i;
                else
                    EXPECT_GT(recordingPsnr(frame.rgb, rendered), 40.0) << what << " frame " << i;
            }
            // The same reader may open the MP4 file below, so it lets go of the AVI file first.
            reader.closeFile();

            // One conversion is enough here. Full frames bring no loss of their own, so what is
            // lost comes from the MPEG encoding alone.
            if (codec == video::Codec::FullFrames && sizeIndex == 0) {
                std::string message;
                ASSERT_TRUE(convertRecordingToMpeg(path, mpegPathFor(path), message)) << message;
                seen = probeRecording(mpegPathFor(path));
                // ffprobe reports a family of containers that share one reader, as in
                // "mov,mp4,m4a", so the text is searched and not compared.
                EXPECT_NE(seen["format_name"].find("mp4"), std::string::npos) << seen["format_name"];
                EXPECT_EQ(seen["codec_name"], ffprobeCodec.at(video::mp4Codec()));
                EXPECT_EQ(seen["width"], "640");
                EXPECT_EQ(seen["nb_read_frames"], std::to_string(kFrames));
                EXPECT_NEAR(std::atof(seen["duration"].c_str()), kFrames / 30.0, 0.02);
                ASSERT_TRUE(reader.open(mpegPathFor(path)));
                for (int i = 0; i < kFrames; ++i) {
                    ASSERT_TRUE(reader.readNext(frame));
                    // The limit is lower than for the AVI files: 28 dB is a mean squared error of
                    // about 103, roughly 10 levels per colour byte.
                    EXPECT_GT(recordingPsnr(frame.rgb, recordingTestFrame(width, height, i)), 28.0) << "mp4 frame " << i;
                }
            }
        }
}
