// Pictures of traffic-signal heads in every layout, of skid marks left behind a moving vehicle,
// and of a scene drawn over its background picture: drawn, kept under screenshots/, and checked
// for the lamps' colours, the marks' reach and the picture's corners.
#include "OffscreenView.h"

#include "kits/scene/AllSkidsNode.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableSignalKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/scene/SignalLightKit.h"
#include "model/records/SignalTable.h"

#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoTranslation.h>

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class SignalAndSkidPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
};

// Lit lenses: bright red, amber and green pixels.
bool litRed(const QColor& c) { return c.red() > 180 && c.green() < 80; }
bool litAmber(const QColor& c) { return c.red() > 180 && c.green() > 140 && c.blue() < 140; }
bool litGreen(const QColor& c) { return c.green() > 180 && c.red() < 80; }

// How many pixels pass the test, and their mean row (-1 without any).
template <typename Test>
int pixelsWhere(const QImage& image, Test test, double* meanRow = nullptr)
{
    double sum = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixelColor(x, y))) {
                sum += y;
                ++count;
            }
    if (meanRow)
        *meanRow = count ? sum / count : -1;
    return count;
}

TEST_F(SignalAndSkidPictures, ASignalHeadInEveryLayout)
{
    QImage sheet(4 * 240, 3 * 240, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    for (int layout = 1; layout <= 12; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        OffscreenView view(240, 240);
        ASSERT_TRUE(view.ready()) << "no OpenGL context (run under the X virtual framebuffer)";
        TrafficSignal signal;
        signal.id = 4;
        signal.setLayout(layout);
        signal.makeLightNames();
        // Arrows, a cross and a bar on some lamps; louvers on the last.
        if (layout == 7) {
            signal.lights[3].primary.shape = 4;
            signal.lights[4].primary.shape = 7;
            signal.lights[5].primary.shape = 1;
        }
        if (layout == 8) {
            signal.lights[0].primary.shape = 9;
            signal.lights[7].primary.shape = 10;
            signal.lights[7].primary.louvers = 1;
        }
        auto* head = new PickableSignalKit;
        head->ref();
        head->buildFromSignal(signal);
        // Every lamp lit in its primary colour.
        for (int n = 0; n < signal.lightCount; ++n)
            head->setLightState(n, 1);
        // Facing the lenses (+x), -z up: -y is on the right.
        const QImage image = view.draw(head, SbVec3f(1, 0, 0), SbVec3f(0, 0, -1));
        OffscreenView::keep(image, "signal-head-layout-" + std::to_string(layout));
        painter.drawImage((layout - 1) % 4 * 240, (layout - 1) / 4 * 240, image);
        EXPECT_GT(pixelsWhere(image, litRed) + pixelsWhere(image, litAmber) + pixelsWhere(image, litGreen), 200);
        if (layout == 3) {
            // Red at the top, amber in the middle, green at the bottom.
            double red = 0, amber = 0, green = 0;
            EXPECT_GT(pixelsWhere(image, litRed, &red), 500);
            EXPECT_GT(pixelsWhere(image, litAmber, &amber), 500);
            EXPECT_GT(pixelsWhere(image, litGreen, &green), 500);
            EXPECT_LT(red, 90);
            EXPECT_NEAR(amber, 120, 15);
            EXPECT_GT(green, 150);
        }
        head->unref();
    }
    painter.end();
    OffscreenView::keep(sheet, "signal-heads-all-layouts");
}

// The front of the dark marks: the rightmost column holding a dark pixel, -1 without any.
int rightmostDark(const QImage& image)
{
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                right = std::max(right, x);
        }
    return right;
}

TEST_F(SignalAndSkidPictures, SkidMarksBehindAMovingVehicle)
{
    // A car braking along +x while turning a little: four tyres, samples every 0.05 s over 2 s.
    auto* skids = new AllSkidsNode;
    const float wheels[4][2] = {{1.3f, -0.8f}, {1.3f, 0.8f}, {-1.3f, -0.8f}, {-1.3f, 0.8f}};
    auto place = [](float t, float& x, float& y, float& heading) {
        x = 20 * t - 4 * t * t;
        y = 0.8f * t * t;
        heading = 0.08f * t * 2;
    };
    for (int i = 0; i <= 40; ++i) {
        const float t = i * 0.05f;
        float x, y, heading;
        place(t, x, y, heading);
        for (int w = 0; w < 4; ++w) {
            const float wx = x + wheels[w][0] * std::cos(heading) - wheels[w][1] * std::sin(heading);
            const float wy = y + wheels[w][0] * std::sin(heading) + wheels[w][1] * std::cos(heading);
            // Opacity fading in over the first half second.
            skids->addSkidPoint(1, w / 2, w % 2, 0, t, SbVec3f(wx, wy, 0), 0.22f, std::min(1.0f, 0.2f + t * 1.6f), 0.32f,
                                0.3f, 0.02f * (w % 2 ? 1 : -1), heading, w < 2 ? 0.05f : 0.0f, 0.1f);
        }
    }
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(skids);
    auto* vehiclePlace = new SoTranslation;
    root->addChild(vehiclePlace);
    auto* vehicleTurn = new SoRotation;
    root->addChild(vehicleTurn);
    auto* colour = new SoBaseColor;
    colour->rgb.setValue(0.1f, 0.3f, 0.9f);
    root->addChild(colour);
    auto* body = new SoCube;
    body->width = 4.2f;
    body->height = 1.8f;
    body->depth = 1.4f;
    root->addChild(body);

    int previousFront = -1;
    for (float t : {0.6f, 1.2f, 2.0f}) {
        OffscreenView view(480, 240);
        ASSERT_TRUE(view.ready()) << "no OpenGL context (run under the X virtual framebuffer)";
        float x, y, heading;
        place(t, x, y, heading);
        vehiclePlace->translation.setValue(x, y, -0.7f);
        vehicleTurn->rotation.setValue(SbVec3f(0, 0, 1), heading);
        skids->time = t;
        // From above (z points down), x to the right; the whole track in view at every time.
        const QImage image = view.draw(root, SbVec3f(0, 0, -1), SbVec3f(0, -1, 0), true, SbColor(0.7f, 0.7f, 0.68f));
        char name[64];
        std::snprintf(name, sizeof name, "skid-marks-at-%.1f", static_cast<double>(t));
        OffscreenView::keep(image, name);
        const int front = rightmostDark(image);
        EXPECT_GT(front, previousFront) << "the marks grow with the time " << t;
        previousFront = front;
        EXPECT_GT(OffscreenView::pixelsNear(image, QColor(25, 76, 230), 60), 100) << "the vehicle";
    }
    // Tyre tracks: dashed lines where the tyres are deflected.
    skids->lineMode = 1;
    OffscreenView view(480, 240);
    const QImage lines = view.draw(root, SbVec3f(0, 0, -1), SbVec3f(0, -1, 0), true, SbColor(0.7f, 0.7f, 0.68f));
    OffscreenView::keep(lines, "skid-marks-tyre-tracks");
    EXPECT_GT(rightmostDark(lines), 0);
    root->unref();
}

TEST_F(SignalAndSkidPictures, AClearSampleLeavesAGap)
{
    // A straight mark from x = 0 to 20, fully dark but for a clear sample at 10.
    auto* skids = new AllSkidsNode;
    skids->ref();
    for (int i = 0; i <= 20; ++i)
        skids->addSkidPoint(1, 0, 0, 0, static_cast<float>(i), SbVec3f(static_cast<float>(i), 0, 0), 2.0f,
                            i == 10 ? 0.0f : 1.0f, 0.32f, 0.3f, 0, 0, 0, 0);
    skids->time = 100;
    OffscreenView view(420, 120);
    ASSERT_TRUE(view.ready()) << "no OpenGL context (run under the X virtual framebuffer)";
    const QImage image = view.draw(skids, SbVec3f(0, 0, -1), SbVec3f(0, -1, 0), true, SbColor(0.7f, 0.7f, 0.68f));
    OffscreenView::keep(image, "skid-marks-with-a-gap");
    // Columns holding dark pixels: dark at both ends, a clear run around the middle.
    std::vector<bool> dark(static_cast<size_t>(image.width()), false);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 60 && c.green() < 60 && c.blue() < 60)
                dark[static_cast<size_t>(x)] = true;
        }
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (dark[static_cast<size_t>(x)]) {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    const int middle = (first + last) / 2;
    const int tenth = (last - first) / 20;
    for (int x = middle - tenth / 2; x <= middle + tenth / 2; ++x)
        EXPECT_FALSE(dark[static_cast<size_t>(x)]) << "column " << x;
    EXPECT_TRUE(dark[static_cast<size_t>(first + 3 * tenth)]);
    EXPECT_TRUE(dark[static_cast<size_t>(last - 3 * tenth)]);
    skids->unref();
}

TEST_F(SignalAndSkidPictures, ASceneOverItsBackgroundPicture)
{
    // A picture with a red left half and a green right half, its top row white.
    QImage picture(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixelColor(x, y, y < 4 ? QColor(255, 255, 255) : x < 32 ? QColor(200, 0, 0) : QColor(0, 200, 0));
    const QString path = QString::fromUtf8(VELDRA_BUILD_ROOT) + "/screenshots/background-source.png";
    QDir().mkpath(QString::fromUtf8(VELDRA_BUILD_ROOT) + "/screenshots");
    ASSERT_TRUE(picture.save(path));

    OffscreenView view(320, 240);
    ASSERT_TRUE(view.ready()) << "no OpenGL context (run under the X virtual framebuffer)";
    auto* scene = new SceneKit;
    scene->ref();
    scene->setBackgroundImage(nullptr, path.toLocal8Bit().constData());
    auto* cubeColour = new SoBaseColor;
    cubeColour->rgb.setValue(0.1f, 0.2f, 0.9f);
    auto* thing = new SoSeparator;
    thing->addChild(cubeColour);
    thing->addChild(new SoCube);
    scene->addChild(thing);
    const QImage image = view.draw(scene, SbVec3f(1, 1, 1));
    OffscreenView::keep(image, "scene-over-background-picture");
    const QColor topLeft = image.pixelColor(5, 5);
    const QColor bottomLeft = image.pixelColor(5, 234);
    const QColor bottomRight = image.pixelColor(314, 234);
    EXPECT_GT(topLeft.red(), 230);
    EXPECT_GT(topLeft.green(), 230);
    EXPECT_GT(bottomLeft.red(), 180);
    EXPECT_LT(bottomLeft.green(), 30);
    EXPECT_GT(bottomRight.green(), 180);
    EXPECT_LT(bottomRight.red(), 30);
    // The cube in front of the picture.
    const QColor centre = image.pixelColor(160, 120);
    EXPECT_GT(centre.blue(), centre.red() + 40);
    scene->unref();
}

} // namespace
