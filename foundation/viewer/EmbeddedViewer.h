#pragma once
// The 3-D views of the program: the main view, the result windows' scenes and the previews
// inside dialogs are all made as EmbeddedViewer<SoQtExaminerViewer> (or the plane viewer, or a
// bare render area), which adds three things to SoQt's viewer:
//
// - It draws once more after every frame drawn at a new size: some OpenGL drivers (Mesa's
//   software rasteriser under X among them) size the back buffer when the context is first made
//   current, while the widget still has its initial size, and take the window's real size only at
//   the first buffer swap. The first frame then shows the old size's corner of the picture and
//   stale pixels elsewhere (pieces of other windows), and nothing else would ask for a redraw.
// - On a screen with more than one device pixel per pixel (a scale factor, high-DPI screens) the
//   drawing area takes the room its holder gives it, the scene's viewport is that size in device
//   pixels, and the mouse positions the scene sees are in device pixels too, so the picture fills
//   the view and a click picks what is under the mouse.
// - Tab and Backtab pressed in the drawing area move the focus on, as in every other widget; the
//   drawing area takes every other key for the scene.
//
// EmbeddedViewerSupport does the work on any render area; the template only routes SoQt's
// virtual functions through it.
#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/SbVec2s.h>
#include <QObject>
#include <QPoint>

#include <utility>

class QEvent;
class QWidget;
class SoEvent;

class EmbeddedViewerSupport {
public:
    explicit EmbeddedViewerSupport(SoQtRenderArea& viewer) : viewer_(viewer) {}

    // Device pixels per pixel of the drawing area.
    double pixelRatio() const;
    // The drawing area in the room its holder gives it, the scene's viewport in device pixels.
    void fitToDevicePixels();
    // After a frame: at a new size one more frame is queued, to come after the buffer swap.
    void frameDrawn();
    // Around SoQt's translation of a window event: the position of a mouse event is kept, so
    // that the scene event made from it gets it in device pixels.
    void beginEvent(QEvent* event);
    void endEvent() { translatingMouse_ = false; }
    void placeMouse(const SoEvent* event) const;
    // The drawing area (new or made again) gets the Tab keys' filter.
    void widgetChanged(QWidget* widget);

private:
    SoQtRenderArea& viewer_;
    SbVec2s drawnSize_ {0, 0};
    // Context of the queued second frame: it goes with the viewer.
    QObject queue_;
    bool translatingMouse_ = false;
    QPoint mousePosition_;
};

template <class Viewer>
class EmbeddedViewer : public Viewer {
public:
    // The arguments of the SoQt viewer's own constructor.
    template <class... Args>
    explicit EmbeddedViewer(Args&&... args) : Viewer(std::forward<Args>(args)...), support_(*this)
    {
        support_.widgetChanged(this->getGLWidget());
    }

    double pixelRatio() const { return support_.pixelRatio(); }

protected:
    void actualRedraw() override
    {
        support_.fitToDevicePixels();
        Viewer::actualRedraw();
        support_.frameDrawn();
    }
    void sizeChanged(const SbVec2s& size) override
    {
        // The viewer lays out its panels and sizes its drawing area; then the area and the
        // scene's viewport are fitted to the room the panels leave.
        Viewer::sizeChanged(size);
        support_.fitToDevicePixels();
    }
    void processEvent(QEvent* event) override
    {
        support_.beginEvent(event);
        Viewer::processEvent(event);
        support_.endEvent();
    }
    SbBool processSoEvent(const SoEvent* event) override
    {
        support_.placeMouse(event);
        return Viewer::processSoEvent(event);
    }
    void widgetChanged(QWidget* widget) override
    {
        Viewer::widgetChanged(widget);
        support_.widgetChanged(widget);
    }

private:
    EmbeddedViewerSupport support_;
};
