// Every vehicle of the shipped database drawn as its kit shows it (body, axles, wheels, icons):
// under the X virtual framebuffer, into a frame buffer object. The pictures are written beside
// the test ("vehicle-<name>.png") to be looked at.
#include "foundation/CaseFile.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/vehicle/VehicleKit.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

class VehicleRender : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "model_render_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
        initKitClasses();
        createGlobalFields();
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
    }

    void SetUp() override
    {
        surface_ = std::make_unique<QOffscreenSurface>();
        surface_->create();
        context_ = std::make_unique<QOpenGLContext>();
        ASSERT_TRUE(context_->create()) << "no OpenGL context (run under the X virtual framebuffer)";
        ASSERT_TRUE(context_->makeCurrent(surface_.get()));
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, format);
        ASSERT_TRUE(fbo_->bind());
    }

    void TearDown() override
    {
        fbo_.reset();
        if (context_)
            context_->doneCurrent();
        context_.reset();
        surface_.reset();
    }

    // The kit seen from the front left and above, framed on its body; the vehicle's z points
    // down.
    QImage draw(SoNode* kit, SoNode* frame, const SbVec3f& from = SbVec3f(300, -260, -220),
                const SbVec3f& up = SbVec3f(0, 0, -1))
    {
        auto* root = new SoSeparator;
        root->ref();
        auto* camera = new SoPerspectiveCamera;
        root->addChild(camera);
        auto* light = new SoDirectionalLight;
        light->direction.setValue(-0.3f, 0.4f, 1.0f);
        root->addChild(light);
        root->addChild(kit);
        const SbViewportRegion viewport(kWidth, kHeight);
        camera->position.setValue(from);
        camera->pointAt(SbVec3f(0, 0, 0), up);
        camera->viewAll(frame, viewport, 1.3f);

        QOpenGLFunctions* gl = context_->functions();
        gl->glViewport(0, 0, kWidth, kHeight);
        gl->glClearColor(0.85f, 0.9f, 0.95f, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SoGLRenderAction render(viewport);
        render.setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
        render.apply(root);
        gl->glFinish();
        root->unref();
        return fbo_->toImage();
    }

    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
};

// Pixels of a colour close to the one given.
int pixelsNear(const QImage& image, const QColor& colour, int tolerance)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++n;
        }
    return n;
}

TEST_F(VehicleRender, EveryVehicleOfTheShippedDatabase)
{
    VdbSet set;
    ASSERT_TRUE(set.load(genericDatabasePath()));
    ASSERT_FALSE(set.vehicles.empty());
    for (const VdbVehicleSummary& summary : set.vehicles) {
        const VeDescription& d = summary.info.description;
        const std::string name = std::string(d.Make) + " " + d.Model + " " + d.Style;
        SCOPED_TRACE(name);
        VdbCatalog catalog;
        catalog.merge(set, true);
        catalog.setSelectedType(d.Type);
        catalog.setSelectedMake(d.Make);
        catalog.setSelectedModel(d.Model);
        catalog.setSelectedYear(d.Year);
        catalog.setSelectedStyle(d.Style);
        catalog.setSelectedVehicleDatabase(databaseFileName(summary.databasePath));
        std::unique_ptr<VehicleNode> vehicle = catalog.loadSelectedVehicle();
        ASSERT_NE(vehicle, nullptr);
        vehicle->buildKit();
        ASSERT_NE(vehicle->kit, nullptr);
        // Every vehicle of the database has its generic body and its wheels.
        EXPECT_NE(vehicle->kit->getBodySeparator(false), nullptr);
        EXPECT_EQ(vehicle->kit->axleCount(), std::min(vehicle->info.NumAxles, 3));
        const QImage picture = draw(vehicle->kit, vehicle->kit->getBodySeparator(false));
        std::string file = "vehicle-" + name + ".png";
        for (char& c : file)
            if (c == ' ' || c == '/')
                c = '-';
        picture.save(QString::fromStdString(file));
        // Seen from above (front up) and from the left side, to check where the wheels are.
        SoNode* frame = vehicle->kit->getBodySeparator(false);
        QImage views(kWidth * 2, kHeight, QImage::Format_RGB32);
        QPainter painter(&views);
        painter.drawImage(0, 0, draw(vehicle->kit, frame, SbVec3f(0, 0, -500), SbVec3f(1, 0, 0)));
        painter.drawImage(kWidth, 0, draw(vehicle->kit, frame, SbVec3f(0, -500, 0), SbVec3f(0, 0, -1)));
        painter.end();
        views.save(QString::fromStdString(file.substr(0, file.size() - 4) + "-top-side.png"));
        // The background is not all there is: the body and dark tires are drawn.
        const int background = pixelsNear(picture, QColor(217, 230, 242), 3);
        EXPECT_LT(background, kWidth * kHeight * 9 / 10);
        EXPECT_GT(pixelsNear(picture, QColor(0, 0, 0), 30), 50) << "tires";
    }
}

}  // namespace
