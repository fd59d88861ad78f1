// The check of image files in front of the scene library's image reader: PNG files cut short,
// with a damaged chunk or an impossible size are taken as empty images and never reach the
// reader (which would loop for ever on them); everything else goes on to it.
#include "kits/runtime/ImageFileGuard.h"
#include "kits/runtime/tests/FakeKitHost.h"

#include <Inventor/SbImage.h>
#include <Inventor/SoDB.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void putBigEndian(Bytes& out, uint32_t v)
{
    for (int shift : {24, 16, 8, 0})
        out.push_back(static_cast<unsigned char>(v >> shift));
}

void chunk(Bytes& out, const char* type, const Bytes& data)
{
    putBigEndian(out, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBigEndian(out, static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), typed.data(), static_cast<uInt>(typed.size()))));
}

// A PNG of the size in RGB, every pixel the same blue.
Bytes pngImage(uint32_t width, uint32_t height)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk(out, "IHDR", header);
    Bytes raw;
    for (uint32_t y = 0; y < height && y < 64; ++y) {
        raw.push_back(0);
        for (uint32_t x = 0; x < width; ++x)
            raw.insert(raw.end(), {40, 90, 230});
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

std::string writeFile(const std::string& name, const Bytes& bytes)
{
    const std::string path = std::string(VELDRA_BUILD_ROOT) + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(ImageFileGuard, DamagedPngFilesAreRecognised)
{
    const Bytes good = pngImage(4, 3);
    EXPECT_TRUE(pngFileIntact(writeFile("guard-good.png", good)));
    // Cut short anywhere after the signature.
    for (size_t n = 8; n < good.size(); ++n)
        EXPECT_FALSE(pngFileIntact(writeFile("guard-cut.png", Bytes(good.begin(), good.begin() + static_cast<long>(n)))))
            << n;
    // Any changed byte after the signature breaks a length or a checksum.
    for (size_t at = 8; at < good.size(); ++at) {
        Bytes bad = good;
        bad[at] ^= 0x20;
        EXPECT_FALSE(pngFileIntact(writeFile("guard-flip.png", bad))) << at;
    }
    struct Case {
        const char* name;
        Bytes bytes;
        bool intact;
    } cases[] = {
        {"too wide", pngImage(20000, 1), false},
        {"no rows", pngImage(4, 0), false},
        {"largest side", pngImage(16384, 1), true},
        {"not a PNG", Bytes{'B', 'M', 1, 2, 3}, true},
        {"empty", Bytes{}, true},
        {"only the signature", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pngFileIntact(writeFile("guard-case.png", c.bytes)), c.intact) << c.name;
    EXPECT_TRUE(pngFileIntact(std::string(VELDRA_BUILD_ROOT) + "/no such image.png"));
    for (const char* name : {"guard-good.png", "guard-cut.png", "guard-flip.png", "guard-case.png"})
        std::remove((std::string(VELDRA_BUILD_ROOT) + "/" + name).c_str());
}

TEST(ImageFileGuard, TheReaderGetsOnlyIntactFiles)
{
    FakeKitHost host;
    SoDB::init();
    installImageFileGuard();
    installImageFileGuard();
    const Bytes good = pngImage(4, 3);
    SbImage image;
    ASSERT_TRUE(image.readFile(writeFile("guard-read.png", good).c_str()));
    SbVec2s size;
    int components = 0;
    image.getValue(size, components);
    EXPECT_EQ(size, SbVec2s(4, 3));
    EXPECT_TRUE(host.diagnostics.empty());
    // Cut inside the image data: the reader would never come back from this one.
    SbImage cut;
    cut.readFile(writeFile("guard-read.png", Bytes(good.begin(), good.begin() + 45)).c_str());
    cut.getValue(size, components);
    EXPECT_EQ(size, SbVec2s(0, 0));
    ASSERT_EQ(host.diagnostics.size(), 1u);
    EXPECT_NE(host.diagnostics[0].find("is damaged"), std::string::npos);
    std::remove((std::string(VELDRA_BUILD_ROOT) + "/guard-read.png").c_str());
}

}  // namespace
