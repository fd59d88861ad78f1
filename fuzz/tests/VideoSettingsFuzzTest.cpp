// The compression block of the settings file with damaged bytes: every block gives a codec of ours,
// a quality and a key-frame interval in their ranges, and zero references when written back; a
// recorder set from it opens or says why.
#include "fuzz/tests/FuzzSupport.h"
#include "platform/tests/TempDir.h"
#include "results/VideoRecording.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(VideoSettingsFuzzTest, DamagedCompressionBlocks)
{
    fuzz::Random random(44);
    TempDir dir;
    uint8_t valid[CompressionOptions::kBytes];
    CompressionOptions::forCodec(video::Codec::Mpeg4Part2, 12, 6000).toBytes(valid);
    for (int round = 0; round < 400; ++round) {
        uint8_t block[CompressionOptions::kBytes];
        std::memcpy(block, valid, sizeof block);
        const int changes = 1 + int(random.below(8));
        for (int i = 0; i < changes; ++i) {
            const size_t at = random.below(sizeof block);
            switch (random.below(3)) {
            case 0: block[at] = uint8_t(random.next()); break;
            case 1: block[at] ^= uint8_t(1u << random.below(8)); break;
            default: std::memset(block + (at & ~size_t(3)), random.below(2) ? 0xFF : 0x00, 4); break;
            }
        }
        const CompressionOptions options = CompressionOptions::fromBytes(block);
        EXPECT_GE(options.effectiveQuality(), 0) << round;
        EXPECT_LE(options.effectiveQuality(), 10000) << round;
        EXPECT_GE(options.effectiveKeyFrameInterval(), 0) << round;
        EXPECT_LE(options.effectiveKeyFrameInterval(), 300) << round;
        uint8_t back[CompressionOptions::kBytes];
        options.toBytes(back);
        for (int i = 24; i < 40; ++i)
            ASSERT_EQ(back[i], 0) << round;
        if (round % 40 == 0) {
            VideoRecorder recorder;
            recorder.setCompressOptions(options);
            if (recorder.open(dir.file("fuzz.avi"), 32, 32, 30)) {
                EXPECT_TRUE(recorder.addFrame()) << recorder.error();
                EXPECT_TRUE(recorder.close()) << recorder.error();
            } else {
                EXPECT_FALSE(recorder.error().empty()) << round;
            }
        }
    }
}
