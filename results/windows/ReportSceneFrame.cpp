#include "results/windows/ReportSceneFrame.h"

#include "foundation/viewer/EmbeddedViewer.h"

#include "kits/display/BitmapKit.h"
#include "kits/display/CameraKit.h"
#include "kits/scene/SceneKit.h"
#include "kits/runtime/KitHost.h"
#include "model/EnvironmentModel.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/Qt/viewers/SoQtPlaneViewer.h>
#include <Inventor/SoOffscreenRenderer.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoGroup.h>
#include <QGLWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The windows' viewers are the program's embedded viewers: the whole area drawn on the first
// showing and at any scale.
using ReportPlaneViewer = EmbeddedViewer<SoQtPlaneViewer>;
using ReportExaminerViewer = EmbeddedViewer<SoQtExaminerViewer>;

}  // namespace

ReportSceneFrame::ReportSceneFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportScene"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* host = new QWidget(this);
    host->setObjectName(QStringLiteral("ReportSceneViewer"));
    layout->addWidget(host);
    // The windows look at their scenes the way the main view does.
    plane_ = kitHost().usesPlaneViewer();
    if (plane_) {
        viewer_ = new ReportPlaneViewer(host, nullptr, TRUE, SoQtFullViewer::BUILD_ALL, SoQtViewer::BROWSER);
    } else {
        auto* examiner = new ReportExaminerViewer(host, nullptr, TRUE, SoQtFullViewer::BUILD_ALL, SoQtViewer::BROWSER);
        examiner->setAnimationEnabled(FALSE);
        viewer_ = examiner;
    }
    viewer_->setAutoClipping(TRUE);
    auto* hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->addWidget(viewer_->getWidget());
}

ReportSceneFrame::~ReportSceneFrame()
{
    viewer_->setSceneGraph(nullptr);
    // The viewers are deleted as what they are (the common base hides its destructor).
    if (plane_)
        delete static_cast<ReportPlaneViewer*>(viewer_);
    else
        delete static_cast<ReportExaminerViewer*>(viewer_);
}

void ReportSceneFrame::setScene(SoNode* root)
{
    viewer_->setSceneGraph(nullptr);
    viewer_->setSceneGraph(root);
    if (!root || !root->isOfType(SoGroup::getClassTypeId()))
        return;
    // A camera kit's camera is inside the kit, where the viewer does not look.
    auto* group = static_cast<SoGroup*>(root);
    for (int i = 0; i < group->getNumChildren(); ++i) {
        SoNode* child = group->getChild(i);
        if (child->isOfType(CameraKit::getClassTypeId())) {
            auto* camera = static_cast<SoCamera*>(static_cast<CameraKit*>(child)->getPart("ckCamera", TRUE));
            if (camera && viewer_->getCamera() != camera)
                viewer_->setCamera(camera);
            break;
        }
    }
}

void ReportSceneFrame::setBackground(float red, float green, float blue)
{
    viewer_->setBackgroundColor(SbColor(red, green, blue));
}

void ReportSceneFrame::showEnvironmentBackground(SceneKit& kit, EnvironmentModel* environment)
{
    if (environment) {
        const float* sky = environment->info().sky.skyColor;
        setBackground(sky[0], sky[1], sky[2]);
    } else {
        setBackground(0.07f, 0.54f, 0.84f);
    }
    kit.removeBackgroundImage();
    if (environment && environment->hasBackgroundImage()) {
        const std::string image = environment->backgroundImagePath();
        auto* bitmap = new BitmapKit(image.c_str(), viewer_);
        bitmap->ref();
        kit.setBackgroundImage(bitmap, image.c_str());
        bitmap->unref();
    }
}

void ReportSceneFrame::viewAll()
{
    viewer_->viewAll();
}

void ReportSceneFrame::setAutoRedraw(bool on)
{
    viewer_->setAutoRedraw(on ? TRUE : FALSE);
}

void ReportSceneFrame::render()
{
    viewer_->render();
}

SoCamera* ReportSceneFrame::camera() const
{
    return viewer_->getCamera();
}

QImage ReportSceneFrame::windowPicture() const
{
    // Where no offscreen context can be had (a software X server) the viewer draws once on white
    // in its own window, and that frame is read back.
    auto* area = qobject_cast<QGLWidget*>(viewer_->getGLWidget());
    if (!area || !area->isVisible())
        return QImage();
    const SbColor background = viewer_->getBackgroundColor();
    viewer_->setBackgroundColor(SbColor(1.0f, 1.0f, 1.0f));
    viewer_->render();
    QImage frame = area->grabFrameBuffer();
    viewer_->setBackgroundColor(background);
    viewer_->scheduleRedraw();
    return frame.convertToFormat(QImage::Format_RGB32);
}

QImage ReportSceneFrame::picture() const
{
    SoSceneManager* manager = viewer_->getSceneManager();
    SoNode* scene = manager ? manager->getSceneGraph() : nullptr;
    const SbViewportRegion region = viewer_->getViewportRegion();
    const SbVec2s size = region.getWindowSize();
    if (!scene || size[0] <= 0 || size[1] <= 0)
        return QImage();
    SoOffscreenRenderer renderer(region);
    renderer.setComponents(SoOffscreenRenderer::RGB);
    renderer.setBackgroundColor(SbColor(1.0f, 1.0f, 1.0f));
    if (!renderer.render(scene))
        return windowPicture();
    const unsigned char* pixels = renderer.getBuffer();
    QImage image(size[0], size[1], QImage::Format_RGB888);
    const int row = size[0] * 3;
    // The renderer's rows run from the bottom up.
    for (int y = 0; y < size[1]; ++y)
        memcpy(image.scanLine(size[1] - 1 - y), pixels + size_t(y) * size_t(row), size_t(row));
    return image.convertToFormat(QImage::Format_RGB32);
}
