// The damage studio's layers, each side measured in the same run, alternately, its fastest round
// counting; "vs_plain" is ours over the plain side's time.
//   transparency: a layer of a 100k-node vehicle dimmed to 0.5 and given back (the materials
//                 found, changed and restored), beside one plain search for the materials of the
//                 same subgraph (goal: 1.5 x);
//   photo frame:  a frame of a scene with the photo backdrop following the camera, beside the
//                 same scene with a fixed textured quad (goal: 1.1 x).
// Drawing needs OpenGL: run under the X virtual framebuffer, for example
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ./veldra_damage_studio_bench
#include "damage/kits/DamageStudioKits.h"
#include "damage/kits/DamageStudioPhotoKit.h"
#include "damage/kits/DamageStudioViewKit.h"
#include "kits/display/CameraKit.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoTextureCoordinate2.h>
#include <GL/gl.h>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

constexpr int kParts = 25000;  // a separator, a material, a transform and a shape each: 100k nodes
constexpr int kRounds = 9;
constexpr int kFrames = 20;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A vehicle of 100k nodes: every part its own material, every tenth material shared by two parts.
SoSeparator* bigVehicle()
{
    auto* body = new SoSeparator;
    auto* cube = new SoCube;
    SoMaterial* shared = nullptr;
    for (int i = 0; i < kParts; ++i) {
        auto* part = new SoSeparator;
        SoMaterial* material = (i % 10 == 1 && shared) ? shared : new SoMaterial;
        material->transparency = float(i % 5) * 0.1f;
        shared = material;
        part->addChild(material);
        auto* at = new SoTransform;
        at->translation.setValue(float(i % 50), float((i / 50) % 50), float(i / 2500));
        part->addChild(at);
        part->addChild(cube);
        body->addChild(part);
    }
    return body;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    SoQt::init(static_cast<QWidget*>(nullptr));
    registerDamageStudioKits();
    initKitClasses();

    // ---- transparency
    auto* layer = new DamageStudioViewKit;
    layer->ref();
    SoSeparator* vehicle = bigVehicle();
    layer->child()->addChild(vehicle);
    double dim = 1e9, search = 1e9;
    int dimmed = 0, found = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        layer->setTransparency(0.5f);
        dimmed = layer->dimCount();
        layer->setTransparency(0.0f);
        dim = std::min(dim, secondsSince(start));
        start = std::chrono::steady_clock::now();
        {
            // The search with its paths let go, as a use of it ends.
            SoSearchAction plain;
            plain.setType(SoMaterial::getClassTypeId());
            plain.setInterest(SoSearchAction::ALL);
            plain.apply(vehicle);
            found = plain.getPaths().getLength();
        }
        search = std::min(search, secondsSince(start));
    }
    std::printf("transparency on %d nodes: layer %.2f ms (%d materials), plain search %.2f ms (%d paths), "
                "vs_plain %.2f (goal 1.5)\n",
                kParts * 4, dim * 1e3, dimmed, search * 1e3, found, dim / search);
    layer->unref();

    // ---- photo frame
    const std::string photoPath = QDir::tempPath().toStdString() + "/veldra-bench-photo.png";
    {
        QImage photo(1024, 768, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixelColor(x, y, QColor(x % 256, y % 256, 90));
        photo.save(QString::fromStdString(photoPath), "PNG");
    }
    auto* cameraKit = new CameraKit;
    auto* withPhoto = new SoSeparator;
    withPhoto->ref();
    withPhoto->addChild(cameraKit);
    withPhoto->addChild(new SoDirectionalLight);
    auto* photoKit = new DamageStudioPhotoKit;
    photoKit->setPhoto(photoPath, cameraKit);
    withPhoto->addChild(photoKit);
    withPhoto->addChild(new SoCube);

    auto* withQuad = new SoSeparator;
    withQuad->ref();
    auto* camera = new SoPerspectiveCamera;
    camera->position.setValue(0, 0, 20);
    camera->farDistance = 30000;
    withQuad->addChild(camera);
    withQuad->addChild(new SoDirectionalLight);
    auto* quad = new SoSeparator;
    auto* texture = new SoTexture2;
    texture->filename.setValue(photoPath.c_str());
    quad->addChild(texture);
    auto* coords = new SoCoordinate3;
    const SbVec3f corners[4] = {{-5500, -4100, -10000}, {5500, -4100, -10000}, {5500, 4100, -10000}, {-5500, 4100, -10000}};
    coords->point.setValues(0, 4, corners);
    quad->addChild(coords);
    auto* texels = new SoTextureCoordinate2;
    const SbVec2f uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    texels->point.setValues(0, 4, uv);
    quad->addChild(texels);
    quad->addChild(new SoFaceSet);
    withQuad->addChild(quad);
    withQuad->addChild(new SoCube);

    // Two render areas of the same size, drawn in turn; each frame drawn at once.
    auto viewerOf = [](SoNode* scene) {
        auto* viewer = new SoQtRenderArea;
        viewer->setSize(SbVec2s(640, 480));
        viewer->setSceneGraph(scene);
        viewer->show();
        return viewer;
    };
    SoQtRenderArea* photoArea = viewerOf(withPhoto);
    SoQtRenderArea* quadArea = viewerOf(withQuad);
    QApplication::processEvents();
    double photoFrame = 1e9, quadFrame = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
            photoArea->render();
            glFinish();
        }
        photoFrame = std::min(photoFrame, secondsSince(start) / kFrames);
        start = std::chrono::steady_clock::now();
        for (int f = 0; f < kFrames; ++f) {
            quadArea->render();
            glFinish();
        }
        quadFrame = std::min(quadFrame, secondsSince(start) / kFrames);
    }
    photoArea->setSceneGraph(nullptr);
    quadArea->setSceneGraph(nullptr);
    delete photoArea;
    delete quadArea;
    std::printf("frame at 640 x 480: photo backdrop %.3f ms, fixed textured quad %.3f ms, vs_plain %.2f (goal 1.1)\n",
                photoFrame * 1e3, quadFrame * 1e3, photoFrame / quadFrame);
    withPhoto->unref();
    withQuad->unref();
    std::remove(photoPath.c_str());
    return 0;
}
