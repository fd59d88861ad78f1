/*
 * Keeps an Inventor render area matched to its holder and to the screen's device pixels, and lets
 * Tab leave it. Before a frame and after a resize the area is fitted and the viewport set; after
 * the frame its size is compared with the last one drawn. For input, beginEvent keeps the Qt mouse
 * position and placeMouse writes it into the scene event before endEvent clears the flag, so the
 * three must run in that order.
 */
#include "foundation/viewer/EmbeddedViewer.h"

#include <Inventor/SoSceneManager.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/events/SoLocation2Event.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace {

// Moves the focus on from the drawing area for Tab and Backtab.
class FocusChainKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift+Tab that arrives as Key_Tab sets both flags; backward is tested first below, so it
        // wins.
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool backward = key->key() == Qt::Key_Backtab ||
                              (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        auto* area = qobject_cast<QWidget*>(watched);
        if (!area || !(forward || backward))
            return false;
        QWidget* next = area;
        // The focus chain is a ring, so the walk ends at the area itself when the window has no
        // other visible, enabled Tab stop.
        do {
            next = backward ? next->previousInFocusChain() : next->nextInFocusChain();
        } while (next != area && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
                                   next->window() == area->window()));
        if (next != area)
            next->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        // Consumed even when the focus had nowhere to go, so the viewer does not see the key.
        return true;
    }
};

}  // namespace

double EmbeddedViewerSupport::pixelRatio() const
{
    QWidget* area = viewer_.getGLWidget();
    return area ? area->devicePixelRatioF() : 1.0;
}

void EmbeddedViewerSupport::fitToDevicePixels()
{
    QWidget* area = viewer_.getGLWidget();
    QWidget* holder = area ? area->parentWidget() : nullptr;
    if (!holder)
        return;
    const QRect room = holder->contentsRect();
    if (room.width() <= 0 || room.height() <= 0)
        return;
    // The viewer's toolkit sizes the area in device pixels on some screens: it takes the room
    // its holder gives it, in the holder's pixels.
    if (area->geometry() != room)
        area->setGeometry(room);
    // Rounded to the nearest pixel: a room 401 wide at ratio 1.5 gives 601.5, so 602.
    const double ratio = area->devicePixelRatioF();
    const SbVec2s device(static_cast<short>(std::lround(room.width() * ratio)),
                         static_cast<short>(std::lround(room.height() * ratio)));
    if (viewer_.getViewportRegion().getWindowSize() != device)
        viewer_.getSceneManager()->setViewportRegion(SbViewportRegion(device));
}

void EmbeddedViewerSupport::frameDrawn()
{
    const SbVec2s size = viewer_.getViewportRegion().getWindowSize();
    if (size == drawnSize_)
        return;
    // Stored before the extra frame is queued: that frame finds the same size and returns above,
    // so redraws do not go on without end.
    drawnSize_ = size;
    // Queued rather than scheduled from inside the frame, so it comes after the buffer swap.
    SoQtRenderArea* viewer = &viewer_;
    QTimer::singleShot(0, &queue_, [viewer] { viewer->scheduleRedraw(); });
}

void EmbeddedViewerSupport::beginEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        mousePosition_ = static_cast<QMouseEvent*>(event)->pos();
        translatingMouse_ = true;
        break;
    case QEvent::Wheel:
        mousePosition_ = static_cast<QWheelEvent*>(event)->position().toPoint();
        translatingMouse_ = true;
        break;
    default:
        translatingMouse_ = false;
        break;
    }
}

void EmbeddedViewerSupport::placeMouse(const SoEvent* event) const
{
    // The position of a mouse event in device pixels from the bottom left of the viewport, as
    // the scene is drawn.
    if (!translatingMouse_ || !(event->isOfType(SoLocation2Event::getClassTypeId()) ||
                                event->isOfType(SoMouseButtonEvent::getClassTypeId())))
        return;
    const double ratio = pixelRatio();
    const SbVec2s window = viewer_.getViewportRegion().getWindowSize();
    const int x = static_cast<int>(std::floor(mousePosition_.x() * ratio));
    // Qt counts y down from the top, Inventor up from the bottom: in a viewport 600 high at ratio
    // 1.5, y 10 becomes 15, then 600 - 1 - 15 = 584.
    const int y = window[1] - 1 - static_cast<int>(std::floor(mousePosition_.y() * ratio));
    const_cast<SoEvent*>(event)->setPosition(SbVec2s(static_cast<short>(x), static_cast<short>(y)));
}

void EmbeddedViewerSupport::widgetChanged(QWidget* widget)
{
    // The widget owns its filter, which is deleted with it.
    if (widget && !widget->findChild<FocusChainKeys*>(QString(), Qt::FindDirectChildrenOnly))
        widget->installEventFilter(new FocusChainKeys(widget));
}
