// Recordings written through the encoder are what ffprobe and our reader say they are: container,
// codec, size, frame count, duration; the frames read back equal the ones written (full frames)
// or come close (compressed). A failed recording never touches an older file of that name.
#include "platform/AtomicFile.h"
#include "platform/tests/FileBytes.h"
#include "platform/tests/TempDir.h"
#include "platform/video/VideoFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A frame that changes with its number: a gradient, a moving bar and the number in the corner.
video::Frame testFrame(int width, int height, int number)
{
    video::Frame frame;
    frame.width = width;
    frame.height = height;
    frame.rgb.resize(size_t(width) * size_t(height) * 3);
    const int bar = (number * 7) % width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &frame.rgb[(size_t(y) * width + x) * 3];
            p[0] = uint8_t(x * 255 / width);
            p[1] = uint8_t(y * 255 / height);
            p[2] = std::abs(x - bar) < 6 ? 255 : uint8_t(number * 3);
        }
    return frame;
}

double psnr(const video::Frame& a, const video::Frame& b)
{
    if (a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 0;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        double d = double(a.rgb[i]) - double(b.rgb[i]);
        sum += d * d;
    }
    double mse = sum / double(a.rgb.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

// ffprobe's view of the video stream: key=value lines of codec_name, width, height, nb_read_frames,
// and the container's format_name and duration.
std::map<std::string, std::string> probe(const std::string& path)
{
    std::map<std::string, std::string> out;
    std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                          "stream=codec_name,width,height,nb_read_frames:format=format_name,duration "
                          "-of default=noprint_wrappers=1 '" + path + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        auto equals = text.find('=');
        if (equals != std::string::npos)
            out[text.substr(0, equals)] = text.substr(equals + 1);
    }
    ::pclose(pipe);
    return out;
}

bool record(const std::string& path, const video::EncoderSettings& settings, int frames, std::string* error = nullptr)
{
    video::Encoder encoder;
    if (!encoder.open(path, settings)) {
        if (error)
            *error = encoder.error();
        return false;
    }
    for (int i = 0; i < frames; ++i) {
        video::Frame frame = testFrame(settings.width, settings.height, i);
        if (!encoder.addFrame(frame.rgb.data(), frame.width, frame.height, frame.width * 3))
            return false;
    }
    bool closed = encoder.close();
    if (error)
        *error = encoder.error();
    return closed;
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(VideoFile, EveryContainerAndCodecIsWhatFfprobeAndTheReaderSee)
{
    struct Case {
        video::Container container;
        video::Codec codec;
        const char* file;
        const char* formatName;  // ffprobe's, as a prefix
        const char* codecName;
        double minimumPsnr;      // 99: identical
    } cases[] = {
        {video::Container::Avi, video::Codec::FullFrames, "full.avi", "avi", "rawvideo", 99},
        {video::Container::Avi, video::Codec::Mpeg4Part2, "mpeg4.avi", "avi", "mpeg4", 28},
        {video::Container::Avi, video::Codec::MotionJpeg, "mjpeg.avi", "avi", "mjpeg", 28},
        {video::Container::Mp4, video::mp4Codec(), "movie.mp4", "mov,mp4", video::mp4Codec() == video::Codec::H264 ? "h264" : "mpeg4", 28},
    };
    TempDir dir;
    const int frames = 45;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(video::encoderAvailable(c.codec));
        video::EncoderSettings settings;
        settings.container = c.container;
        settings.codec = c.codec;
        settings.width = 160;
        settings.height = 120;
        settings.framesPerSecond = 30;
        settings.keyFrameInterval = 15;
        settings.quality = 9000;
        std::string error;
        ASSERT_TRUE(record(dir.file(c.file), settings, frames, &error)) << error;

        auto facts = probe(dir.file(c.file));
        EXPECT_EQ(facts["format_name"].rfind(c.formatName, 0), 0u) << facts["format_name"];
        EXPECT_EQ(facts["codec_name"], c.codecName);
        EXPECT_EQ(facts["width"], "160");
        EXPECT_EQ(facts["height"], "120");
        EXPECT_EQ(facts["nb_read_frames"], std::to_string(frames));
        EXPECT_NEAR(std::atof(facts["duration"].c_str()), frames / 30.0, 0.05);

        video::Reader reader;
        ASSERT_TRUE(reader.open(dir.file(c.file))) << reader.error();
        EXPECT_EQ(reader.width(), 160);
        EXPECT_EQ(reader.height(), 120);
        EXPECT_EQ(reader.frameCount(), frames);
        EXPECT_DOUBLE_EQ(reader.framesPerSecond(), 30.0);
        video::Frame got;
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(reader.readNext(got)) << "frame " << i;
            EXPECT_GE(psnr(got, testFrame(160, 120, i)), c.minimumPsnr) << "frame " << i;
        }
        EXPECT_FALSE(reader.readNext(got));
        // Seeking back and forth lands on the frame asked for.
        for (int index : {frames - 1, 0, 17, 3, 31}) {
            ASSERT_TRUE(reader.readFrame(index, got)) << index;
            EXPECT_GE(psnr(got, testFrame(160, 120, index)), c.minimumPsnr) << index;
            // and the best match of all frames is that one
            double best = 0;
            int bestIndex = -1;
            for (int j = 0; j < frames; ++j) {
                double value = psnr(got, testFrame(160, 120, j));
                if (value > best) {
                    best = value;
                    bestIndex = j;
                }
            }
            EXPECT_EQ(bestIndex, index);
        }
        EXPECT_FALSE(reader.readFrame(frames, got));
        EXPECT_FALSE(reader.readFrame(-1, got));
    }
    // Nothing is left beside the recordings.
    EXPECT_EQ(folderEntries(dir.path()).size(), std::size(cases));
}

TEST(VideoFile, AFailedRecordingLeavesTheOldFileAsItWas)
{
    TempDir dir;
    const std::string path = dir.file("crash.avi");
    {
        std::ofstream old(path, std::ios::binary);
        old << "the older recording";
    }
    video::EncoderSettings settings;
    settings.width = 64;
    settings.height = 48;

    // A recording that is abandoned half-way, one of an impossible size, one into a missing folder.
    {
        video::Encoder encoder;
        ASSERT_TRUE(encoder.open(path, settings)) << encoder.error();
        video::Frame frame = testFrame(64, 48, 0);
        ASSERT_TRUE(encoder.addFrame(frame.rgb.data(), 64, 48, 64 * 3));
        EXPECT_FALSE(encoder.addFrame(frame.rgb.data(), 64, 48, 10)) << "a row shorter than its pixels";
        EXPECT_FALSE(encoder.isOpen());
        EXPECT_FALSE(encoder.error().empty());
        EXPECT_FALSE(encoder.close());
    }
    {
        video::EncoderSettings huge = settings;
        huge.width = 100000;
        video::Encoder encoder;
        EXPECT_FALSE(encoder.open(path, huge));
    }
    {
        video::Encoder encoder;
        EXPECT_FALSE(encoder.open(dir.file("gone/crash.avi"), settings));
        EXPECT_NE(encoder.error().find("cannot be written"), std::string::npos) << encoder.error();
    }
    {
        video::Encoder encoder;  // destroyed while open
        ASSERT_TRUE(encoder.open(path, settings));
    }
    std::vector<char> kept = fileBytes(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the older recording");
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string> {"crash.avi"});

    // A whole recording replaces it.
    ASSERT_TRUE(record(path, settings, 3));
    video::Reader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error();
    EXPECT_EQ(reader.frameCount(), 3);
}

// Killed recordings leave their unfinished files: the next recording to that target removes those
// nobody holds locked, whatever their age (a killed recording left 40 of them in a minute), and
// a sweep of the folder removes every such file; a file a recording under way holds locked
// (however old its last write) and files of other names stay.
TEST(VideoFile, StaleUnfinishedFilesGoAtTheNextRecordingOfTheirTarget)
{
    namespace fs = std::filesystem;
    TempDir dir;
    auto make = [&](const std::string& name, int ageMinutes) {
        std::ofstream(dir.file(name)) << "partial";
        fs::last_write_time(dir.file(name), fs::file_time_type::clock::now() - std::chrono::minutes(ageMinutes));
    };
    make("crash.avi.part-a1B2c3", 61);
    make("crash.avi.part-d4E5f6", 0);
    make("crash.avi.part-m1N2o3", 120);
    make("other.avi.part-g7H8i9", 0);
    make("other.avi.part-p4Q5r6", 120);
    make("xcrash.avi.part-j1K2l3", 120);
    make("crash.avi.part-toolong", 120);
    make("crash.avi.partial", 120);
    // Two recordings under way: their files held locked.
    std::vector<int> live;
    for (const char* name : {"crash.avi.part-m1N2o3", "other.avi.part-p4Q5r6"}) {
        live.push_back(::open(dir.file(name).c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_GE(live.back(), 0);
        ASSERT_EQ(::flock(live.back(), LOCK_EX | LOCK_NB), 0);
    }
    video::EncoderSettings settings;
    settings.width = 64;
    settings.height = 48;
    ASSERT_TRUE(record(dir.file("crash.avi"), settings, 2));
    std::vector<std::string> left = folderEntries(dir.path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> {"crash.avi", "crash.avi.part-m1N2o3", "crash.avi.part-toolong",
                                               "crash.avi.partial", "other.avi.part-g7H8i9", "other.avi.part-p4Q5r6",
                                               "xcrash.avi.part-j1K2l3"}));

    EXPECT_EQ(video::removeStalePartFiles(dir.path(), std::string()), 2);
    left = folderEntries(dir.path());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> {"crash.avi", "crash.avi.part-m1N2o3", "crash.avi.part-toolong",
                                               "crash.avi.partial", "other.avi.part-p4Q5r6"}));
    // Once the recordings end, their files are left behind like any other.
    for (int fd : live)
        ::close(fd);
    EXPECT_EQ(video::removeStalePartFiles(dir.path(), std::string()), 2);
    EXPECT_EQ(video::removeStalePartFiles(dir.file("missing"), std::string()), 0) << "a missing folder";
}

// A recording holds its unfinished file locked while it writes: a sweep meanwhile leaves it.
TEST(VideoFile, AnUnfinishedFileIsHeldLockedWhileItsRecordingLives)
{
    TempDir dir;
    video::EncoderSettings settings;
    settings.width = 64;
    settings.height = 48;
    video::Encoder encoder;
    ASSERT_TRUE(encoder.open(dir.file("live.avi"), settings)) << encoder.error();
    ASSERT_EQ(folderEntries(dir.path()).size(), 1u);
    EXPECT_EQ(video::removeStalePartFiles(dir.path(), std::string()), 0);
    std::vector<uint8_t> rgb(64 * 48 * 3, 128);
    ASSERT_TRUE(encoder.addFrame(rgb.data(), 64, 48, 64 * 3));
    ASSERT_TRUE(encoder.close()) << encoder.error();
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string> {"live.avi"});
}

TEST(VideoFile, FramesOfAnotherSizeAreScaledAndOddSidesOfCompressedVideoRoundedDown)
{
    TempDir dir;
    video::EncoderSettings settings;
    settings.codec = video::Codec::Mpeg4Part2;
    settings.width = 101;
    settings.height = 75;
    video::Encoder encoder;
    ASSERT_TRUE(encoder.open(dir.file("odd.avi"), settings)) << encoder.error();
    EXPECT_EQ(encoder.width(), 100);
    EXPECT_EQ(encoder.height(), 74);
    video::Frame big = testFrame(320, 240, 1);
    ASSERT_TRUE(encoder.addFrame(big.rgb.data(), 320, 240, 320 * 3));
    ASSERT_TRUE(encoder.close()) << encoder.error();
    auto facts = probe(dir.file("odd.avi"));
    EXPECT_EQ(facts["width"], "100");
    EXPECT_EQ(facts["height"], "74");
}

// Full frames go from the given rows straight into the file: rows longer than their pixels, sides
// whose rows the file pads to whole words, frames of another size scaled to the video's, and a file
// of tens of megabytes whose write-out starts while it is recorded; each written over an older file
// of that name.
TEST(VideoFile, FullFramesComeBackExactlyFromPaddedRowsAndOddSides)
{
    struct Case {
        int width, height;              // the video's
        int frameWidth, frameHeight;    // the frames given
        int rowPadding;                 // bytes after each row of the frames given
        int frames;
    } cases[] = {
        {160, 120, 160, 120, 0, 4},
        {161, 121, 161, 121, 0, 4},
        {101, 75, 101, 75, 13, 4},
        {96, 64, 192, 128, 5, 4},
        {97, 63, 40, 30, 0, 4},
        {640, 480, 640, 480, 3, 50},
    };
    TempDir dir;
    const std::string path = dir.file("full.avi");
    {
        std::ofstream old(path, std::ios::binary);
        old << "an older file";
    }
    for (const Case& c : cases) {
        const int frames = c.frames;
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " from " +
                     std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight));
        video::EncoderSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        video::Encoder encoder;
        ASSERT_TRUE(encoder.open(path, settings)) << encoder.error();
        EXPECT_EQ(encoder.width(), c.width);
        EXPECT_EQ(encoder.height(), c.height);
        const int bytesPerLine = c.frameWidth * 3 + c.rowPadding;
        for (int i = 0; i < frames; ++i) {
            video::Frame frame = testFrame(c.frameWidth, c.frameHeight, i);
            std::vector<uint8_t> rows(size_t(bytesPerLine) * size_t(c.frameHeight), 0xAB);
            for (int y = 0; y < c.frameHeight; ++y)
                std::copy_n(&frame.rgb[size_t(y) * size_t(c.frameWidth) * 3], size_t(c.frameWidth) * 3,
                            &rows[size_t(y) * size_t(bytesPerLine)]);
            ASSERT_TRUE(encoder.addFrame(rows.data(), c.frameWidth, c.frameHeight, bytesPerLine));
        }
        ASSERT_TRUE(encoder.close()) << encoder.error();

        auto facts = probe(path);
        EXPECT_EQ(facts["codec_name"], "rawvideo");
        EXPECT_EQ(facts["width"], std::to_string(c.width));
        EXPECT_EQ(facts["height"], std::to_string(c.height));
        EXPECT_EQ(facts["nb_read_frames"], std::to_string(frames));
        video::Reader reader;
        ASSERT_TRUE(reader.open(path)) << reader.error();
        EXPECT_EQ(reader.frameCount(), frames);
        video::Frame got;
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(reader.readNext(got)) << "frame " << i;
            ASSERT_EQ(got.width, c.width);
            ASSERT_EQ(got.height, c.height);
            if (c.frameWidth == c.width && c.frameHeight == c.height)
                EXPECT_EQ(got.rgb, testFrame(c.width, c.height, i).rgb) << "frame " << i;
            else {
                // Scaled: the red and green gradients across and down the frame are kept.
                const video::Frame want = testFrame(c.width, c.height, i);
                double difference = 0;
                for (size_t p = 0; p < got.rgb.size(); p += 3)
                    difference += std::abs(got.rgb[p] - want.rgb[p]) + std::abs(got.rgb[p + 1] - want.rgb[p + 1]);
                EXPECT_LT(difference / double(got.rgb.size() / 3 * 2), 6.0) << "frame " << i;
            }
        }
    }
    EXPECT_EQ(folderEntries(dir.path()).size(), 1u) << "no part file is left beside the video";
}

TEST(VideoFile, TheReaderNamesWhatItCannotPlay)
{
    TempDir dir;
    {
        std::ofstream text(dir.file("notes.avi"));
        text << "not a video at all";
    }
    for (const std::string& path : {dir.file("missing.avi"), dir.file("notes.avi"), dir.path()}) {
        video::Reader reader;
        EXPECT_FALSE(reader.open(path)) << path;
        EXPECT_NE(reader.error().find(path), std::string::npos) << reader.error();
        EXPECT_FALSE(reader.isOpen());
        video::Frame frame;
        EXPECT_FALSE(reader.readNext(frame));
        EXPECT_FALSE(reader.readFrame(0, frame));
    }
}

}  // namespace

TEST(VideoFile, ARecordingIsReadableLikeAPlainlyWrittenFileAndKeepsTheModeOfTheOneItReplaces)
{
    TempDir dir;
    video::EncoderSettings settings;
    settings.width = 32;
    settings.height = 24;
    const std::string fresh = dir.file("fresh.avi");
    ASSERT_TRUE(record(fresh, settings, 2));
    EXPECT_EQ(std::filesystem::status(fresh).permissions(), std::filesystem::perms(platform::newFileMode()));

    const std::string kept = dir.file("kept.avi");
    {
        std::ofstream old(kept, std::ios::binary);
        old << "the older recording";
    }
    std::filesystem::permissions(kept, std::filesystem::perms(0640));
    ASSERT_TRUE(record(kept, settings, 2));
    EXPECT_EQ(std::filesystem::status(kept).permissions(), std::filesystem::perms(0640));
}
