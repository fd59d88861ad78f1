// Damaged background pictures: the scene's background node reads the file a scene names; mutated
// PNG, JPEG and BMP files are read through it without a crash, and a picture read at all has a
// size that matches its pixels.
#include "FuzzSupport.h"

#include "kits/display/ImageBackground.h"
#include "kits/scene/KitClasses.h"
#include "platform/tests/TempDir.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace fuzz;

Bytes encoded(const char* format)
{
    QImage picture(23, 17, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 11, y * 15, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return Bytes(bytes.begin(), bytes.end());
}

TEST(BackgroundImageFuzzTest, DamagedPictures)
{
    initKitClasses();
    TempDir temp;
    const std::string path = temp.path() + "/background";
    for (const char* format : {"PNG", "JPG", "BMP"}) {
        SCOPED_TRACE(format);
        const Bytes good = encoded(format);
        ASSERT_FALSE(good.empty());
        MutationPlan plan;
        plan.seed = 24;
        plan.truncations = 120;
        plan.flips = 200;
        plan.words = 150;
        int mutant = 0;
        int readable = 0;
        forEachMutant(good, plan, [&](const Mutant& m) {
            SCOPED_TRACE(m.what);
            // A new name for every mutant: the node reads a file again when its name changes.
            const std::string name = path + std::to_string(mutant++) + "." + format;
            writeBytes(name, m.bytes);
            auto* node = new ImageBackground;
            node->ref();
            node->filename.setValue(name.c_str());
            SbVec2s size;
            int components = 0;
            const unsigned char* pixels = node->image().getValue(size, components);
            if (pixels) {
                ++readable;
                EXPECT_GT(size[0], 0);
                EXPECT_GT(size[1], 0);
                EXPECT_GE(components, 1);
                EXPECT_LE(components, 4);
            }
            node->unref();
        });
        EXPECT_GT(readable, 0);
    }
}

} // namespace
