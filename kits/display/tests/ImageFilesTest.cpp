// Pictures read for the scene graph: the layout of the pixels handed over, the formats left to
// the scene graph's own readers, and damaged or missing files.
#include "kits/display/ImageBackground.h"
#include "kits/display/ImageFiles.h"
#include "foundation/SceneValidation.h"
#include "kits/scene/KitClasses.h"
#include "platform/tests/TempDir.h"

#include <QColor>
#include <QImage>

#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class ImageFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initKitClasses(); }
    std::string file(const char* name) { return temp.path() + "/" + name; }
    TempDir temp;
};

// A 3 x 2 picture: top row red, green, blue; bottom row white, black, half-grey.
QImage picture(QImage::Format format, int alpha = 255)
{
    QImage image(3, 2, format);
    const QColor colours[2][3] = {{QColor(255, 0, 0, alpha), QColor(0, 255, 0, alpha), QColor(0, 0, 255, alpha)},
                                  {QColor(255, 255, 255, alpha), QColor(0, 0, 0, alpha), QColor(128, 128, 128, alpha)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixelColor(x, y, colours[y][x]);
    return image;
}

// An SGI image of the 3 x 2 picture above (rows bottom to top, as the format keeps them): RGB,
// or grey and alpha (zsize 2), verbatim or run-length encoded, one or two bytes a value.
std::string sgiPicture(int channels, bool encoded, int bytesPerValue = 1)
{
    const int width = 3, height = 2;
    // [channel][row from the bottom][x]
    const int rgb[3][2][3] = {{{255, 0, 128}, {255, 0, 0}}, {{255, 0, 128}, {0, 255, 0}}, {{255, 0, 128}, {0, 0, 255}}};
    const int alpha[2][3] = {{10, 20, 30}, {40, 50, 60}};
    auto value = [&](int c, int y, int x) { return channels == 2 ? (c == 0 ? rgb[0][y][x] : alpha[y][x]) : rgb[c][y][x]; };
    std::string bytes(512, '\0');
    auto put16 = [&](size_t at, int v) { bytes[at] = char(v >> 8), bytes[at + 1] = char(v & 0xff); };
    auto put32 = [](std::string& to, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            to[at + i] = char(v >> (24 - 8 * i));
    };
    put16(0, 474);
    bytes[2] = encoded ? 1 : 0;
    bytes[3] = char(bytesPerValue);
    put16(4, 3);
    put16(6, width);
    put16(8, height);
    put16(10, channels);
    auto write = [&](std::string& to, int v) {
        if (bytesPerValue == 2)
            to += char(v), to += char(0x5a);  // the high byte is the value
        else
            to += char(v);
    };
    if (!encoded) {
        for (int c = 0; c < channels; ++c)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    write(bytes, value(c, y, x));
        return bytes;
    }
    // Each row as one literal packet of its values and the closing packet (a packet's head is a
    // value of the file's width, its count in the low bits).
    auto head = [&](std::string& to, int v) {
        if (bytesPerValue == 2)
            to += char(0);
        to += char(v);
    };
    bytes.resize(512 + size_t(channels * height) * 8, '\0');
    for (int c = 0; c < channels; ++c)
        for (int y = 0; y < height; ++y) {
            std::string row;
            head(row, 0x80 | width);
            for (int x = 0; x < width; ++x)
                write(row, value(c, y, x));
            head(row, 0);
            const size_t index = size_t(c * height + y);
            put32(bytes, 512 + index * 4, uint32_t(bytes.size()));
            put32(bytes, 512 + size_t(channels * height) * 4 + index * 4, uint32_t(row.size()));
            bytes += row;
        }
    return bytes;
}

TEST_F(ImageFiles, PixelsBottomRowFirst)
{
    ASSERT_TRUE(picture(QImage::Format_RGB32).save(QString::fromStdString(file("colour.png"))));
    ASSERT_TRUE(picture(QImage::Format_ARGB32, 100).save(QString::fromStdString(file("clear.png"))));
    QImage grey(2, 1, QImage::Format_Grayscale8);
    grey.setPixelColor(0, 0, QColor(10, 10, 10));
    grey.setPixelColor(1, 0, QColor(200, 200, 200));
    ASSERT_TRUE(grey.save(QString::fromStdString(file("grey.png"))));
    ASSERT_TRUE(picture(QImage::Format_RGB32).save(QString::fromStdString(file("colour.bmp"))));

    const struct {
        const char* name;
        int width, height, components;
        std::vector<int> firstBytes;
    } cases[] = {
        {"colour.png", 3, 2, 3, {255, 255, 255, 0, 0, 0, 128, 128, 128, 255, 0, 0}},
        {"colour.bmp", 3, 2, 3, {255, 255, 255, 0, 0, 0, 128, 128, 128, 255, 0, 0}},
        {"clear.png", 3, 2, 4, {255, 255, 255, 100, 0, 0, 0, 100}},
        {"grey.png", 2, 1, 1, {10, 200}},
    };
    for (const auto& c : cases) {
        SbImage image;
        ASSERT_EQ(readImageFile(file(c.name).c_str(), image), ImageFileRead::Read) << c.name;
        SbVec2s size;
        int components = 0;
        const unsigned char* bytes = image.getValue(size, components);
        ASSERT_NE(bytes, nullptr) << c.name;
        EXPECT_EQ(size, SbVec2s(static_cast<short>(c.width), static_cast<short>(c.height))) << c.name;
        EXPECT_EQ(components, c.components) << c.name;
        for (size_t i = 0; i < c.firstBytes.size(); ++i)
            EXPECT_EQ(bytes[i], c.firstBytes[i]) << c.name << " byte " << i;
    }
}

TEST_F(ImageFiles, FilesThatGiveNoPicture)
{
    ASSERT_TRUE(picture(QImage::Format_RGB32).save(QString::fromStdString(file("whole.png"))));
    std::ifstream in(file("whole.png"), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Cut inside the header: the plug-in library would never return from it.
    for (size_t cut : {size_t(41), size_t(20), whole.size() - 5})
        std::ofstream(file(("cut" + std::to_string(cut) + ".png").c_str()), std::ios::binary) << whole.substr(0, cut);
    std::ofstream(file("text.rgb"), std::ios::binary) << "no picture in here";

    const struct {
        std::string name;
        ImageFileRead result;
    } cases[] = {
        {file("cut41.png"), ImageFileRead::Unreadable},
        {file("cut20.png"), ImageFileRead::Unreadable},
        {file(("cut" + std::to_string(whole.size() - 5) + ".png").c_str()), ImageFileRead::Unreadable},
        {file("missing.png"), ImageFileRead::Unreadable},
        {"", ImageFileRead::Unreadable},
        {file("text.rgb"), ImageFileRead::UnknownFormat},
    };
    for (const auto& c : cases) {
        SbImage image;
        EXPECT_EQ(readImageFile(c.name.c_str(), image), c.result) << c.name;
        SbVec2s size;
        int components = 0;
        EXPECT_EQ(image.getValue(size, components), nullptr) << c.name;
    }
    SbImage none;
    EXPECT_EQ(readImageFile(nullptr, none), ImageFileRead::Unreadable);

    // Through the scene graph's own reading, as a node naming the file does it.
    for (const char* name : {"cut41.png", "text.rgb", "missing.png"}) {
        auto* node = new ImageBackground;
        node->ref();
        node->filename = file(name).c_str();
        SbVec2s size;
        int components = 0;
        EXPECT_EQ(node->image().getValue(size, components), nullptr) << name;
        node->unref();
    }
    auto* node = new ImageBackground;
    node->ref();
    node->filename = file("whole.png").c_str();
    SbVec2s size;
    int components = 0;
    EXPECT_NE(node->image().getValue(size, components), nullptr);
    EXPECT_EQ(size, SbVec2s(3, 2));
    node->unref();
}

// A picture Qt does not read never reaches the scene library's image plug-in, whose GIF reader
// crashed on these 13 bytes: the texture that names it keeps an empty image, and the file is
// told as refused, once for each read. A picture of a format Qt does not know at all likewise.
TEST_F(ImageFiles, PicturesQtDoesNotReadAreRefusedAndTold)
{
    std::vector<std::string> told;
    setRefusedPictureSink([&told](const std::string& file) { told.push_back(file); });
    const std::string data = VELDRA_TEST_DATA;
    std::string problem;
    SoSeparator* scene = readCheckedSceneFile(data + "/scene-names-damaged-gif.iv", &problem);
    ASSERT_NE(scene, nullptr) << problem;
    scene->ref();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("texture-damaged.gif"), std::string::npos) << told[0];
    auto* texture = static_cast<SoTexture2*>(scene->getChild(0)->isOfType(SoTexture2::getClassTypeId())
                                                 ? scene->getChild(0)
                                                 : static_cast<SoSeparator*>(scene->getChild(0))->getChild(0));
    ASSERT_TRUE(texture->isOfType(SoTexture2::getClassTypeId()));
    SbVec2s size;
    int components = 0;
    EXPECT_EQ(texture->image.getValue(size, components), nullptr);
    scene->unref();
    EXPECT_NE(pictureRefusedMessage(told).find("texture-damaged.gif"), std::string::npos);

    // A format Qt does not know, and the damaged picture, named by a node later.
    std::ofstream(file("text.rgb"), std::ios::binary) << "no picture in here";
    told.clear();
    for (const std::string& name : {file("text.rgb"), data + "/texture-damaged.gif"}) {
        auto* named = new SoTexture2;
        named->ref();
        named->filename = name.c_str();
        EXPECT_EQ(named->image.getValue(size, components), nullptr) << name;
        named->unref();
    }
    EXPECT_EQ(told.size(), 2u);
    setRefusedPictureSink(nullptr);
}

// SGI images, which Qt does not read, come from our own reader with the same layout: rows bottom
// to top, RGB or grey and alpha, verbatim or encoded, two-byte values by their high byte. Damaged
// ones (cut short, a run past its row, a row table pointing outside the file, a colour map) give
// no picture.
TEST_F(ImageFiles, SgiImagesReadAndDamagedOnesRefused)
{
    const struct {
        const char* name;
        std::string bytes;
        int components;
        std::vector<int> firstBytes;
    } pictures[] = {
        {"verbatim.rgb", sgiPicture(3, false), 3, {255, 255, 255, 0, 0, 0, 128, 128, 128, 255, 0, 0}},
        {"encoded.rgb", sgiPicture(3, true), 3, {255, 255, 255, 0, 0, 0, 128, 128, 128, 255, 0, 0}},
        {"wide.rgb", sgiPicture(3, true, 2), 3, {255, 255, 255, 0, 0, 0, 128, 128, 128, 255, 0, 0}},
        {"greyalpha.sgi", sgiPicture(2, false), 2, {255, 10, 0, 20, 128, 30, 255, 40}},
    };
    for (const auto& c : pictures) {
        std::ofstream(file(c.name), std::ios::binary) << c.bytes;
        SbImage image;
        ASSERT_EQ(readImageFile(file(c.name).c_str(), image), ImageFileRead::Read) << c.name;
        SbVec2s size;
        int components = 0;
        const unsigned char* bytes = image.getValue(size, components);
        ASSERT_NE(bytes, nullptr) << c.name;
        EXPECT_EQ(size, SbVec2s(3, 2)) << c.name;
        EXPECT_EQ(components, c.components) << c.name;
        for (size_t i = 0; i < c.firstBytes.size(); ++i)
            EXPECT_EQ(bytes[i], c.firstBytes[i]) << c.name << " byte " << i;
    }

    const std::string encoded = sgiPicture(3, true);
    std::string runPastRow = encoded;
    runPastRow[512 + 48] = char(0x80 | 5);  // the first row's packet counts 5 values of 3
    std::string outside = encoded;
    outside[512 + 3] = char(0xf0);  // the first row's offset past the file's end
    std::string mapped = sgiPicture(3, false);
    mapped[107] = 1;  // a colour-map file
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"cut-header.rgb", encoded.substr(0, 300)},
        {"cut-rows.rgb", encoded.substr(0, encoded.size() - 4)},
        {"cut-verbatim.rgb", sgiPicture(3, false).substr(0, 520)},
        {"run-past-row.rgb", runPastRow},
        {"row-outside.rgb", outside},
        {"colour-map.rgb", mapped},
    };
    for (const auto& c : damaged) {
        std::ofstream(file(c.name), std::ios::binary) << c.bytes;
        SbImage image;
        EXPECT_EQ(readImageFile(file(c.name).c_str(), image), ImageFileRead::Unreadable) << c.name;
        SbVec2s size;
        int components = 0;
        EXPECT_EQ(image.getValue(size, components), nullptr) << c.name;
    }
}

} // namespace
