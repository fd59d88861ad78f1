// The main frame's video writer on real files: failures shown once and the old recording kept,
// the MPEG conversion in the background reported by its signal, one conversion at a time.
#include "app/VideoFileWriter.h"
#include "foundation/MessageBox.h"
#include "platform/tests/TempDir.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

void writeFrames(VideoFileWriter& writer, int count, int width = 64, int height = 48)
{
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int i = 0; i < count; ++i) {
        std::fill(rgb.begin(), rgb.end(), uint8_t(i * 10));
        writer.setRenderedFrame(rgb.data(), width, height, width * 3);
        writer.addFrame();
    }
}

}  // namespace

TEST(VideoFileWriter, AFailedOpenIsShownOnceAndAFailedFrameStopsTheRecording)
{
    TempDir dir;
    MessageRecorder messages;
    VideoFileWriter writer;
    EXPECT_EQ(writer.extension(), ".avi");
    EXPECT_EQ(writer.open(dir.file("missing/Default.avi"), 64, 48, 30, 0), 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("parent directory does not exist"), std::string::npos);

    // A frame of an impossible size fails: the message comes once, later frames are not tried
    // and the old recording stays.
    messages.clear();
    const std::string path = dir.file("Default.avi");
    std::ofstream(path) << "old";
    ASSERT_EQ(writer.open(path, 64, 48, 30, 0), 1);
    writeFrames(writer, 2);
    EXPECT_FALSE(writer.frameFailed());
    const std::vector<uint8_t> huge(size_t(70000) * 3, 0);
    writer.setRenderedFrame(huge.data(), 70000, 1, 70000 * 3);
    writer.addFrame();
    writer.addFrame();
    EXPECT_TRUE(writer.frameFailed());
    EXPECT_EQ(messages.shown().size(), 1u);
    writer.close();
    writer.recorder().setAviFormat(false);
    writer.convertToMpeg();
    EXPECT_FALSE(writer.conversionRunning()) << "nothing converted after a failed recording";
    std::ifstream in(path);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

TEST(VideoFileWriter, ConversionsRunOneAtATimeAndReportByTheirSignal)
{
    TempDir dir;
    MessageRecorder messages;
    VideoFileWriter writer;
    writer.recorder().setAviFormat(false);
    EXPECT_EQ(writer.extension(), ".mp4");
    EXPECT_TRUE(writer.mpegOutput());
    QSignalSpy finished(&writer, &VideoFileWriter::conversionFinished);

    const std::string first = dir.file("First.avi");
    ASSERT_EQ(writer.open(first, 64, 48, 30, 0), 1);
    writeFrames(writer, 20);
    writer.close();
    writer.convertToMpeg();
    EXPECT_TRUE(writer.conversionRunning());
    const std::string second = dir.file("Second.avi");
    ASSERT_EQ(writer.open(second, 64, 48, 30, 0), 1);
    writeFrames(writer, 10);
    writer.close();
    writer.convertToMpeg();  // waits for the first

    for (int i = 0; i < 600 && finished.count() < 2; ++i)
        finished.wait(100);
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished.at(0).at(1).toString().toStdString(), dir.file("First.mp4"));
    EXPECT_EQ(finished.at(1).at(1).toString().toStdString(), dir.file("Second.mp4"));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(finished.at(1).at(0).toBool());
    EXPECT_TRUE(messages.shown().empty());
    video::Reader reader;
    ASSERT_TRUE(reader.open(dir.file("Second.mp4"))) << reader.error();
    EXPECT_EQ(reader.frameCount(), 10);

    // A recording that cannot be converted is reported once, by a message and the signal (a
    // compressed AVI file is converted after the recording).
    writer.recorder().setCompressOptions(CompressionOptions::forCodec(video::Codec::MotionJpeg, 0, 9000));
    ASSERT_EQ(writer.open(dir.file("Third.avi"), 64, 48, 30, 0), 1);
    writeFrames(writer, 3);
    writer.close();
    std::filesystem::remove(dir.file("Third.avi"));
    writer.convertToMpeg();
    for (int i = 0; i < 600 && finished.count() < 3; ++i)
        finished.wait(100);
    ASSERT_EQ(finished.count(), 3);
    EXPECT_FALSE(finished.at(2).at(0).toBool());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("Third.avi"), std::string::npos) << messages.lastText();

    // So is an MPEG file encoded while recording (full frames) that cannot be put in place.
    writer.recorder().setCompressOptions(CompressionOptions());
    std::filesystem::create_directories(dir.file("Fourth.mp4") + "/in the way");
    ASSERT_EQ(writer.open(dir.file("Fourth.avi"), 64, 48, 30, 0), 1);
    writeFrames(writer, 3);
    writer.close();
    writer.convertToMpeg();
    for (int i = 0; i < 600 && finished.count() < 4; ++i)
        finished.wait(100);
    ASSERT_EQ(finished.count(), 4);
    EXPECT_FALSE(finished.at(3).at(0).toBool());
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_NE(messages.lastText().find("Fourth.mp4"), std::string::npos) << messages.lastText();
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("Fourth.mp4")));
}
