// Every human of the shipped database drawn as its figure shows it, the figure built on first
// request after the human was read: under the X virtual framebuffer, into a frame buffer object.
// The pictures are kept under the build folder's "screenshots" ("human-<name>.png": from the
// front and from the left side) to be looked at.
#include "kits/display/tests/render/OffscreenView.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/KitClasses.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr int kSize = 320;

TEST(HumanRender, EveryHumanOfTheShippedDatabaseBuiltOnFirstRequest)
{
    OffscreenView view(kSize, kSize);
    ASSERT_TRUE(view.ready()) << "no OpenGL context (run under the X virtual framebuffer)";
    initKitClasses();
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();

    VdbSet set;
    ASSERT_TRUE(set.load(genericDatabasePath()));
    ASSERT_FALSE(set.humans.empty());
    VdbCatalog catalog;
    catalog.merge(set, true);
    for (const VdbHumanSummary& summary : catalog.humans()) {
        const std::string name = summary.info.name;
        SCOPED_TRACE(name);
        std::unique_ptr<HumanNode> human = catalog.loadHumanByFlags(summary.keyBits);
        ASSERT_NE(human, nullptr);
        EXPECT_FALSE(human->hasSceneParts()) << "reading builds no figure";
        HumanKit* figure = human->humanKit();
        ASSERT_NE(figure, nullptr);
        EXPECT_TRUE(human->hasSceneParts());

        // The human's z points down, x forward.
        const SbColor sky(0.85f, 0.9f, 0.95f);
        const QImage views[2] = {view.draw(figure, SbVec3f(1, 0, 0), SbVec3f(0, 0, -1), true, sky),
                                 view.draw(figure, SbVec3f(0, -1, 0), SbVec3f(0, 0, -1), true, sky)};
        QImage picture(kSize * 2, kSize, QImage::Format_RGB32);
        QPainter painter(&picture);
        for (int i = 0; i < 2; ++i)
            painter.drawImage(kSize * i, 0, views[i]);
        painter.end();
        std::string file = "human-" + name;
        for (char& c : file)
            if (c == ' ' || c == '/')
                c = '-';
        OffscreenView::keep(picture, file);
        // More than the sky: the figure's ellipsoids cover part of each view.
        for (const QImage& image : views) {
            const int sky = OffscreenView::pixelsNear(image, QColor(217, 230, 242), 3);
            EXPECT_GT(kSize * kSize - sky, kSize * kSize / 50);
        }
    }
}

}  // namespace
