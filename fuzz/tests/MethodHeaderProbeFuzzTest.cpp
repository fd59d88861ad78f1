// The first block a method sends when the program asks it for its header: mutated blocks
// (cut short, bytes flipped, words set to extreme values) are taken or refused whole, never read
// beyond what they carried, and a header taken keeps its object units within the record.
#include "FuzzSupport.h"

#include "calc/MethodHeaderProbe.h"
#include "calc/PhysicsProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using namespace fuzz;
using namespace physics_protocol;

Bytes goodFirstBlock()
{
    CALC_HEADER header;
    for (int offset : {4, 92, 120, 132, 248, 256, 272})
        header.setWord(offset, 1);
    std::snprintf(header.methodText1, sizeof header.methodText1, "%s", "TALVEC");
    const std::vector<char> image = header.image();
    Bytes block(size_t(kHeaderSize) + image.size());
    writeInt32(block.data(), int32_t(MessageType::CALC_HEADER));
    writeInt32(block.data() + 4, int32_t(block.size()));
    std::memcpy(block.data() + kHeaderSize, image.data(), image.size());
    return block;
}

}  // namespace

TEST(MethodHeaderProbeFuzz, FirstBlocksAreTakenWholeOrRefused)
{
    const Bytes good = goodFirstBlock();
    CALC_HEADER taken;
    ASSERT_TRUE(MethodHeaderProbe::headerOfFirstBlock(good.data(), kChunkSize, int32_t(good.size()), taken));
    EXPECT_EQ(taken.word(CALC_HEADER::acceptsGear), 1);

    MutationPlan plan;
    plan.seed = 91;
    plan.hotSpots = {0, 4, kHeaderSize + 428};  // type, total length, object-unit count
    size_t refused = 0, accepted = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        // The channel's block is always whole; what the method wrote is what it carried.
        Bytes block(size_t(kChunkSize), 0);
        if (!m.bytes.empty())
            std::memcpy(block.data(), m.bytes.data(), std::min(m.bytes.size(), block.size()));
        CALC_HEADER header;
        const int32_t carried = int32_t(std::min(m.bytes.size(), block.size()));
        for (int32_t length : {kChunkSize, carried, int32_t(3)}) {
            if (!MethodHeaderProbe::headerOfFirstBlock(block.data(), length, carried, header)) {
                ++refused;
                continue;
            }
            ++accepted;
            EXPECT_GE(header.numObjectEntries, 0) << m.what;
            EXPECT_LE(header.numObjectEntries, CALC_HEADER::kMaxObjectEntries) << m.what;
            EXPECT_EQ(std::memcmp(&header, block.data() + kHeaderSize, sizeof header), 0) << m.what;
        }
    });
    EXPECT_GT(refused, 0u);
    EXPECT_GT(accepted, 0u);
    // A null block, a negative length or a carried count beyond the block are refused.
    EXPECT_FALSE(MethodHeaderProbe::headerOfFirstBlock(nullptr, kChunkSize, int32_t(good.size()), taken));
    EXPECT_FALSE(MethodHeaderProbe::headerOfFirstBlock(good.data(), -5, int32_t(good.size()), taken));
    EXPECT_FALSE(MethodHeaderProbe::headerOfFirstBlock(good.data(), int32_t(good.size()), kChunkSize, taken));
}
