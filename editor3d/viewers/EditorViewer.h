#pragma once
// The viewers of the 3-D editor: the plane viewers and the perspective examiner viewer, as the
// main view's viewer draws, in device pixels.
//
// On a screen with more than one device pixel per pixel (a scale factor) the scene's viewport is
// the drawing area's size in device pixels and the mouse positions the scene sees are in device
// pixels too, so the picture fills the viewer and a click picks what is under the mouse. A frame
// drawn at a new size is drawn once more after the buffer swap (Mesa's software rasteriser sizes
// its back buffer at the first swap).
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/Qt/viewers/SoQtPlaneViewer.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>

#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace editor3d {

// What the four-view component does with either kind of viewer beyond SoQtViewer's public
// operations: scenes drawn over the picture (titles, the overlay) and deleting the viewer.
class ViewerExtras {
public:
    virtual ~ViewerExtras() = default;
    virtual void addOverlayScene(SoNode* scene) = 0;
    virtual void removeOverlayScene(SoNode* scene) = 0;
};

template <class Viewer>
class DevicePixelViewer : public Viewer, public ViewerExtras {
public:
    DevicePixelViewer(QWidget* parent, const char* name)
        : Viewer(parent, name, TRUE, SoQtFullViewer::BUILD_ALL, SoQtViewer::BROWSER)
    {
    }

    void addOverlayScene(SoNode* scene) override { this->addSuperimposition(scene); }
    void removeOverlayScene(SoNode* scene) override { this->removeSuperimposition(scene); }

    double pixelRatio() const
    {
        QWidget* area = this->getGLWidget();
        return area ? area->devicePixelRatioF() : 1.0;
    }

protected:
    void actualRedraw() override
    {
        fitToDevicePixels();
        Viewer::actualRedraw();
        const SbVec2s size = this->getViewportRegion().getWindowSize();
        if (size == drawnSize_)
            return;
        drawnSize_ = size;
        QTimer::singleShot(0, &queue_, [this] { this->scheduleRedraw(); });
    }

    void sizeChanged(const SbVec2s& size) override
    {
        Viewer::sizeChanged(size);
        fitToDevicePixels();
    }

    void processEvent(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: mousePosition_ = static_cast<QMouseEvent*>(event)->pos(); break;
        case QEvent::Wheel: mousePosition_ = static_cast<QWheelEvent*>(event)->position().toPoint(); break;
        default: Viewer::processEvent(event); return;
        }
        translatingMouse_ = true;
        Viewer::processEvent(event);
        translatingMouse_ = false;
    }

    SbBool processSoEvent(const SoEvent* event) override
    {
        if (translatingMouse_ && (event->isOfType(SoLocation2Event::getClassTypeId()) ||
                                  event->isOfType(SoMouseButtonEvent::getClassTypeId()))) {
            const double ratio = pixelRatio();
            const SbVec2s window = this->getViewportRegion().getWindowSize();
            const int x = static_cast<int>(std::floor(mousePosition_.x() * ratio));
            const int y = window[1] - 1 - static_cast<int>(std::floor(mousePosition_.y() * ratio));
            const_cast<SoEvent*>(event)->setPosition(SbVec2s(static_cast<short>(x), static_cast<short>(y)));
        }
        return Viewer::processSoEvent(event);
    }

private:
    void fitToDevicePixels()
    {
        QWidget* area = this->getGLWidget();
        QWidget* holder = area ? area->parentWidget() : nullptr;
        if (!holder)
            return;
        const QRect room = holder->contentsRect();
        if (room.width() <= 0 || room.height() <= 0)
            return;
        if (area->geometry() != room)
            area->setGeometry(room);
        const double ratio = area->devicePixelRatioF();
        const SbVec2s device(static_cast<short>(std::lround(room.width() * ratio)),
                             static_cast<short>(std::lround(room.height() * ratio)));
        if (this->getViewportRegion().getWindowSize() != device)
            this->getSceneManager()->setViewportRegion(SbViewportRegion(device));
    }

    SbVec2s drawnSize_{0, 0};
    QObject queue_;
    bool translatingMouse_ = false;
    QPoint mousePosition_;
};

using EditorPlaneViewer = DevicePixelViewer<SoQtPlaneViewer>;
using EditorExaminerViewer = DevicePixelViewer<SoQtExaminerViewer>;

}  // namespace editor3d
