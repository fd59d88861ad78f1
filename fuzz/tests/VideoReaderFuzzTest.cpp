// Damaged recordings: truncated videos and videos with flipped bytes or overwritten words are
// opened and played through the reader without a crash; what it cannot play it names, and every
// frame it gives has the pixels its size says.
#include "FuzzSupport.h"

#include "platform/tests/TempDir.h"
#include "platform/video/VideoFile.h"

#include <gtest/gtest.h>

namespace {

using namespace fuzz;

Bytes recordedVideo(const std::string& path, video::Container container, video::Codec codec)
{
    video::EncoderSettings settings;
    settings.container = container;
    settings.codec = codec;
    settings.width = 32;
    settings.height = 24;
    settings.keyFrameInterval = 4;
    video::Encoder encoder;
    if (!encoder.open(path, settings))
        return {};
    std::vector<uint8_t> rgb(32 * 24 * 3);
    for (int n = 0; n < 8; ++n) {
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = uint8_t(i * 7 + n * 31);
        if (!encoder.addFrame(rgb.data(), 32, 24, 32 * 3))
            return {};
    }
    return encoder.close() ? fileBytes(path) : Bytes();
}

TEST(VideoReaderFuzzTest, DamagedAndTruncatedVideos)
{
    TempDir temp;
    struct Kind {
        const char* name;
        video::Container container;
        video::Codec codec;
    } kinds[] = {
        {"full.avi", video::Container::Avi, video::Codec::FullFrames},
        {"mpeg4.avi", video::Container::Avi, video::Codec::Mpeg4Part2},
        {"movie.mp4", video::Container::Mp4, video::mp4Codec()},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const Bytes good = recordedVideo(temp.file(std::string("good-") + kind.name), kind.container, kind.codec);
        ASSERT_FALSE(good.empty());
        MutationPlan plan;
        plan.seed = 44;
        plan.truncations = 60;
        plan.flips = 80;
        plan.words = 80;
        const std::string path = temp.file(kind.name);
        forEachMutant(good, plan, [&](const Mutant& m) {
            SCOPED_TRACE(m.what);
            writeBytes(path, m.bytes);
            video::Reader reader;
            if (!reader.open(path)) {
                EXPECT_FALSE(reader.error().empty());
                return;
            }
            EXPECT_GT(reader.frameCount(), 0);
            video::Frame frame;
            for (int n = 0; n < 64 && reader.readNext(frame); ++n)
                ASSERT_EQ(frame.rgb.size(), size_t(frame.width) * size_t(frame.height) * 3);
            if (reader.readFrame(reader.frameCount() / 2, frame))
                ASSERT_EQ(frame.rgb.size(), size_t(frame.width) * size_t(frame.height) * 3);
            reader.readFrame(0, frame);
        });
    }
}

}  // namespace
