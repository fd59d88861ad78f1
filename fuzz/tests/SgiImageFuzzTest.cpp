// Damaged SGI images (the texture format Qt does not read, read by our own reader): mutants of a
// run-length encoded and of a verbatim picture, cut, flipped and overwritten in the header, the
// row tables and the runs. Nothing may crash or read outside the file; a picture read has the
// pixels its size says.
#include "FuzzSupport.h"

#include "kits/display/SgiImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void sgiPut16(fuzz::Bytes& to, size_t at, int v)
{
    to[at] = char(v >> 8);
    to[at + 1] = char(v);
}

void sgiPut32(fuzz::Bytes& to, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        to[at + size_t(i)] = char(v >> (24 - 8 * i));
}

// A 19 x 13 RGB picture of bands (runs to repeat) and gradients (values to copy).
fuzz::Bytes sgiFuzzPicture(bool encoded)
{
    const int width = 19, height = 13, channels = 3;
    auto value = [](int c, int y, int x) { return uint8_t(x < 8 ? 40 * c + y : x * 13 + y * 7 + c); };
    fuzz::Bytes bytes(512, 0);
    sgiPut16(bytes, 0, 474);
    bytes[2] = encoded ? 1 : 0;
    bytes[3] = 1;
    sgiPut16(bytes, 4, 3);
    sgiPut16(bytes, 6, width);
    sgiPut16(bytes, 8, height);
    sgiPut16(bytes, 10, channels);
    if (!encoded) {
        for (int c = 0; c < channels; ++c)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    bytes.push_back(char(value(c, y, x)));
        return bytes;
    }
    const size_t rows = size_t(height * channels);
    bytes.resize(512 + rows * 8, 0);
    for (int c = 0; c < channels; ++c)
        for (int y = 0; y < height; ++y) {
            fuzz::Bytes row = {char(8), char(value(c, y, 0)), char(0x80 | (width - 8))};
            for (int x = 8; x < width; ++x)
                row.push_back(char(value(c, y, x)));
            row.push_back(0);
            const size_t index = size_t(c * height + y);
            sgiPut32(bytes, 512 + index * 4, uint32_t(bytes.size()));
            sgiPut32(bytes, 512 + rows * 4 + index * 4, uint32_t(row.size()));
            bytes.insert(bytes.end(), row.begin(), row.end());
        }
    return bytes;
}

TEST(SgiImageFuzz, DamagedPicturesGiveAPictureOrARefusal)
{
    for (bool encoded : {true, false}) {
        const fuzz::Bytes good = sgiFuzzPicture(encoded);
        sgiimage::Picture whole;
        ASSERT_TRUE(sgiimage::readSgiImage(reinterpret_cast<const uint8_t*>(good.data()), good.size(), 32767, 1 << 26,
                                           whole))
            << encoded;
        ASSERT_EQ(whole.width, 19);
        ASSERT_EQ(whole.components, 3);
        fuzz::MutationPlan plan;
        plan.seed = encoded ? 474 : 475;
        plan.hotSpots = {2, 3, 4, 6, 8, 10, 104, 512, 516, 668, 672, 824};
        int read = 0, refused = 0;
        fuzz::forEachMutant(good, plan, [&](const fuzz::Mutant& m) {
            sgiimage::Picture picture;
            if (!sgiimage::readSgiImage(reinterpret_cast<const uint8_t*>(m.bytes.data()), m.bytes.size(), 4096, 1 << 22,
                                        picture)) {
                ++refused;
                return;
            }
            ++read;
            EXPECT_GE(picture.components, 1) << m.what;
            EXPECT_LE(picture.components, 4) << m.what;
            EXPECT_EQ(picture.pixels.size(), size_t(picture.width) * size_t(picture.height) * size_t(picture.components))
                << m.what;
        });
        EXPECT_GT(read, 0) << encoded;
        EXPECT_GT(refused, 0) << encoded;
    }
}

}  // namespace
