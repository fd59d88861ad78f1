// Pictures of the environment: the sky dome around the eye (the same sky from any position, the
// OpenGL matrix stacks left as they were, also with other actions and a transparent pass in
// between), and an environment with its background image, the image tool's markers, the origin
// sphere, the sky and a surface being drawn.
#include "OffscreenView.h"

#include "kits/display/AxisKit.h"
#include "kits/display/SkyDomeKit.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/scene/EnvironmentKit.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/MarkersKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/tests/FakeEditor.h"

#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/fields/SoSFInt32.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoTexture2.h>

#include <QColor>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class EnvironmentPictures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        initKitClasses();
        createGlobalFields();
    }
};

std::string screenshotFolder()
{
    const std::string folder = std::string(VELDRA_BUILD_ROOT) + "/screenshots";
    QDir().mkpath(QString::fromStdString(folder));
    return folder;
}

// A sky: blue deepening upwards with white clouds, and optionally a translucent band.
std::string writeSkyImage(const std::string& name, bool withAlpha)
{
    QImage sky(256, 256, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < sky.height(); ++y)
        for (int x = 0; x < sky.width(); ++x) {
            const float r = std::hypot(x - 128.0f, y - 128.0f) / 181.0f;
            sky.setPixelColor(x, y, QColor::fromRgbF(0.25 + 0.45 * r, 0.45 + 0.4 * r, 0.95, withAlpha ? 0.5 : 1.0));
        }
    QPainter painter(&sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    for (int i = 0; i < 14; ++i)
        painter.drawEllipse(QPointF(20 + (i * 53) % 220, 30 + (i * 37) % 200), 18 + (i % 4) * 6, 8 + (i % 3) * 3);
    painter.end();
    const std::string path = screenshotFolder() + "/" + name;
    sky.save(QString::fromStdString(path));
    return path;
}

// An aerial photo of a crossroads: grass, two grey roads with white centre lines, a few roofs.
std::string writeAerialImage(const std::string& name)
{
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(QColor(70, 120, 55));
    QPainter painter(&photo);
    painter.fillRect(0, 42, 200, 16, QColor(95, 95, 100));
    painter.fillRect(92, 0, 16, 100, QColor(95, 95, 100));
    painter.setPen(QPen(QColor(240, 240, 240), 1, Qt::DashLine));
    painter.drawLine(0, 50, 200, 50);
    painter.drawLine(100, 0, 100, 100);
    painter.fillRect(20, 10, 25, 18, QColor(160, 60, 50));
    painter.fillRect(140, 70, 30, 20, QColor(150, 140, 130));
    painter.end();
    const std::string path = screenshotFolder() + "/" + name;
    photo.save(QString::fromStdString(path));
    return path;
}

// A camera at the eye, looking at the target with the scene's -z up.
SoPerspectiveCamera* cameraAt(const SbVec3f& eye, const SbVec3f& target)
{
    auto* camera = new SoPerspectiveCamera;
    camera->position = eye;
    camera->pointAt(target, SbVec3f(0, 0, -1));
    camera->nearDistance = 1;
    camera->farDistance = 5000;
    camera->heightAngle = 0.9f;
    return camera;
}

TEST_F(EnvironmentPictures, TheSkySurroundsTheEyeAndLeavesTheMatrixStacksAsTheyWere)
{
    OffscreenView view(400, 300);
    ASSERT_TRUE(view.ready()) << "no OpenGL context (run under the X virtual framebuffer)";
    auto* root = new SoSeparator;
    root->ref();
    auto* camera = cameraAt(SbVec3f(0, 0, 0), SbVec3f(0, 100, -60));
    root->addChild(camera);
    auto* dome = new SkyDomeKit;
    dome->setTextureFile(writeSkyImage("sky-texture.png", false).c_str());
    root->addChild(dome);

    const int modelView = view.matrixStackDepth();
    const int projection = view.matrixStackDepth(GL_PROJECTION_STACK_DEPTH);
    const QImage here = view.drawAsIs(root);
    OffscreenView::keep(here, "sky-dome");
    EXPECT_EQ(view.matrixStackDepth(), modelView);
    EXPECT_EQ(view.matrixStackDepth(GL_PROJECTION_STACK_DEPTH), projection);
    // Sky everywhere: blue, and clouds somewhere (white under the default grey base colour).
    EXPECT_LT(OffscreenView::pixelsNear(here, QColor(38, 38, 51), 8), 400 * 300 / 50) << "the background shows";
    EXPECT_GT(OffscreenView::pixelsNear(here, QColor(204, 204, 204), 20), 50);

    // Actions without a context in between do not touch the stacks.
    SoRayPickAction pick(SbViewportRegion(400, 300));
    pick.setPoint(SbVec2s(200, 150));
    pick.apply(root);
    SoGetBoundingBoxAction box(SbViewportRegion(400, 300));
    box.apply(root);
    SoCallbackAction callbacks;
    callbacks.apply(root);
    EXPECT_EQ(view.matrixStackDepth(), modelView);

    // Far away with the same view direction: the same sky (the eye's translation is removed),
    // also when the second drawing could come from a render cache.
    camera->position = SbVec3f(700, -300, -400);
    const QImage there = view.drawAsIs(root);
    OffscreenView::keep(there, "sky-dome-moved");
    EXPECT_EQ(view.matrixStackDepth(), modelView);
    int differing = 0;
    for (int y = 0; y < here.height(); ++y)
        for (int x = 0; x < here.width(); ++x) {
            const QColor a = here.pixelColor(x, y), b = there.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 12)
                ++differing;
        }
    EXPECT_LT(differing, here.width() * here.height() / 100);
    root->unref();
}

TEST_F(EnvironmentPictures, ATranslucentSkyInATransparentPassKeepsTheStackBalanced)
{
    OffscreenView view(200, 200);
    ASSERT_TRUE(view.ready());
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(cameraAt(SbVec3f(0, 0, 0), SbVec3f(0, 100, -60)));
    auto* dome = new SkyDomeKit;
    dome->setTextureFile(writeSkyImage("sky-texture-translucent.png", true).c_str());
    root->addChild(dome);
    auto* cube = new SoCube;
    root->addChild(cube);
    const int modelView = view.matrixStackDepth();
    for (auto transparency : {SoGLRenderAction::SORTED_OBJECT_BLEND, SoGLRenderAction::DELAYED_BLEND,
                              SoGLRenderAction::BLEND, SoGLRenderAction::SORTED_LAYERS_BLEND}) {
        view.drawAsIs(root, SbColor(0.15f, 0.15f, 0.2f), transparency);
        EXPECT_EQ(view.matrixStackDepth(), modelView) << transparency;
    }
    root->unref();
}

TEST_F(EnvironmentPictures, AnEnvironmentWithItsImageSkyAndASurfaceBeingDrawn)
{
    OffscreenView view(800, 600);
    ASSERT_TRUE(view.ready());
    auto* root = new SoSeparator;
    root->ref();
    auto* camera = cameraAt(SbVec3f(-60, -620, -420), SbVec3f(-40, 60, 0));
    root->addChild(camera);
    auto* sun = new SoDirectionalLight;
    sun->direction.setValue(0.3f, 0.4f, 1.0f);
    root->addChild(sun);

    auto* environment = new EnvironmentKit;
    root->addChild(environment);
    auto* dome = new SkyDomeKit;
    dome->setTextureFile(writeSkyImage("sky-texture.png", false).c_str());
    dome->setTextureRotation(0.3f);
    environment->setPart("ekSkyDome", dome);
    auto* axis = new AxisKit;
    axis->setAxisLengths(120, 120, 120);
    axis->setAxisThickness(2);
    environment->setPart("ekAxis", axis);
    globalIntField("axisSwitch")->setValue(0);

    // The background image: an aerial photo of 200 x 100 pixels, 800 wide on the ground.
    auto* image = new PickableSurfaceKit;
    auto* corners = static_cast<SoCoordinate3*>(image->getPart("poObject.coordinate3", TRUE));
    corners->point.setNum(4);
    const int32_t face[] = {0, 1, 2, 3, -1};
    static_cast<SoIndexedFaceSet*>(image->getPart("poObject.shape", TRUE))->coordIndex.setValues(0, 5, face);
    auto* texture = static_cast<SoTexture2*>(image->getPart("poObject.appearance.texture2", TRUE));
    texture->filename.setValue(writeAerialImage("aerial-photo.png").c_str());
    // A photo shows as it is, whatever the light (its corners face down, away from the sun).
    texture->model = SoTexture2::DECAL;
    auto* goods = static_cast<SoSeparator*>(environment->getPart("ekTheGoods", TRUE));
    goods->addChild(image);
    ASSERT_FLOAT_EQ(environment->getImageAspect(), 0.5f) << "the image's size comes from the file";
    environment->applyImagePlacement(800, 0.15f, 40, -20);
    environment->setToolMode(EnvironmentKit::ScaleMode);
    ImageMarkerPair pair;
    pair.first.setValue(-150, 40);
    pair.second.setValue(120, 60);
    environment->setMarkerPoints(pair);
    environment->markers()->setMarkerRadius(9);

    // A surface being drawn: five typed vertices, its face open, the markers on its vertices.
    auto* drawn = new PickableSurfaceKit;
    static_cast<SoMaterial*>(drawn->getPart("poObject.appearance.material", TRUE))
        ->diffuseColor.setValue(0.95f, 0.55f, 0.1f);
    goods->addChild(drawn);
    FakeEditor editor;
    FakeToolControl tools;
    FakeEditorView editorView(EditorView::PerspectiveView, root, camera, SbViewportRegion(800, 600));
    drawn->setEditorContext(&editor, nullptr, &tools);
    drawn->resetEditState();
    drawn->attachEditing(&editorView, root);
    // Clockwise seen from above (-z): the face looks up, to the sun.
    const SbVec3f outline[] = {{-330, 90, -3}, {-200, 120, -3}, {-120, 30, -3}, {-180, -90, -3}, {-320, -40, -3}};
    for (const SbVec3f& at : outline)
        drawn->addOrMoveVertex(at, drawn->vertexCount());
    ASSERT_EQ(drawn->indexCount(), 5);
    ASSERT_NE(drawn->getPart("poManipSep", FALSE), nullptr);

    const QImage picture = view.drawAsIs(root);
    OffscreenView::keep(picture, "environment-image-sky-surface");
    // The sky's blue above, the grass of the photo, the drawn surface's orange, its magenta
    // first marker and red others, the green scale marker.
    EXPECT_GT(OffscreenView::pixelsNear(picture, QColor(70, 120, 55), 30), 10000) << "grass";
    EXPECT_GT(OffscreenView::pixelsNear(picture, QColor(204, 204, 204), 20), 100) << "clouds";
    EXPECT_GT(OffscreenView::pixelsNear(picture, QColor(255, 0, 255), 40), 20) << "first vertex marker";
    EXPECT_GT(OffscreenView::pixelsNear(picture, QColor(255, 0, 0), 40), 40) << "vertex markers";
    EXPECT_LT(OffscreenView::pixelsNear(picture, QColor(38, 38, 51), 8), 800 * 600 / 100) << "the background shows";
    globalIntField("axisSwitch")->setValue(-1);
    drawn->removeVertexManips();
    root->unref();
}

}  // namespace
