// Damaged photos behind a damage-studio vehicle: mutated PNG, JPEG and BMP files are read by the
// photo backdrop without a crash; a picture read at all is sized to the camera with a finite
// scale, one that cannot be read leaves the backdrop unsized. Damaged damage-studio records give
// their file names bounded, whatever their bytes.
#include "FuzzSupport.h"

#include "calc/records/DamageStudio.h"
#include "damage/DamageStudioRules.h"
#include "damage/kits/DamageStudioKits.h"
#include "damage/kits/DamageStudioPhotoKit.h"
#include "foundation/CBinFile.h"
#include "kits/display/CameraKit.h"
#include "kits/scene/KitClasses.h"
#include "platform/tests/TempDir.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

namespace {

using namespace fuzz;

Bytes photoBytes(const char* format)
{
    QImage picture(31, 19, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 8, y * 13, (x + y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return Bytes(bytes.begin(), bytes.end());
}

TEST(DamageStudioPhotoFuzzTest, DamagedPhotos)
{
    registerDamageStudioKits();
    initKitClasses();
    TempDir temp;
    auto* camera = new CameraKit;
    camera->ref();
    for (const char* format : {"PNG", "JPG", "BMP"}) {
        SCOPED_TRACE(format);
        const Bytes good = photoBytes(format);
        ASSERT_FALSE(good.empty());
        MutationPlan plan;
        plan.seed = 41;
        plan.truncations = 80;
        plan.flips = 150;
        plan.words = 100;
        int mutant = 0;
        forEachMutant(good, plan, [&](const Mutant& m) {
            SCOPED_TRACE(m.what);
            const std::string name = temp.path() + "/photo" + std::to_string(mutant++) + "." + format;
            writeBytes(name, m.bytes);
            auto* photo = new DamageStudioPhotoKit;
            photo->ref();
            photo->setPhoto(name, camera);
            if (photo->hasPicture()) {
                EXPECT_TRUE(std::isfinite(photo->scale()) && photo->scale() > 0);
                EXPECT_GT(photo->halfWidth(), 0);
            } else {
                EXPECT_EQ(photo->scale(), 0);
            }
            photo->unref();
        });
    }
    camera->unref();
}

TEST(DamageStudioPhotoFuzzTest, DamagedRecordsGiveBoundedNames)
{
    DamageStudioRecord record;
    damagestudio::setPhotoFileName(record, 0, "/photos/front.jpg");
    damagestudio::setModelFileName(record, "/models/car.iv");
    CBinFile out;
    out.openMemory();
    ASSERT_EQ(record.ReadWrite(out, kTransferWrite), 1);
    const Bytes good = out.memory();
    MutationPlan plan;
    plan.seed = 42;
    plan.truncations = 20;
    plan.flips = 200;
    plan.words = 100;
    forEachMutant(good, plan, [&](const Mutant& m) {
        DamageStudioRecord read;
        // Fields without a terminator, as a damaged file may leave them.
        std::memset(read.shortTexts, 'x', sizeof read.shortTexts);
        std::memset(read.text, 'y', sizeof read.text);
        CBinFile in;
        in.openMemory(m.bytes);
        try {
            read.ReadWrite(in, kTransferRead);
        } catch (const CFileException&) {
        }
        for (int view = 0; view < damagestudio::kPhotoViews; ++view)
            EXPECT_LE(damagestudio::photoFileName(read, view).size(), 260u) << m.what;
        EXPECT_LE(damagestudio::modelFileName(read).size(), 260u) << m.what;
        EXPECT_LE(damagestudio::currentLayer(read), 4);
        EXPECT_GE(damagestudio::layerBlock(read, 2).transparency, 0.0f);
    });
}

}  // namespace
