#pragma once
// Window tests of the 3-D views: what the X server shows of a view, set against the frame the
// view draws next. A view drawn whole on its first showing shows that frame already; one that
// waited for a resize shows stale pixels (pieces of other windows) or its first frame's corner.
#include "foundation/widgets/tests/x11/X11TestSupport.h"

#include <Inventor/Qt/SoQtRenderArea.h>
#include <QGLWidget>

#include <cstdlib>

// The share of the view's pixels on the screen (in device pixels) that the X server shows as the
// view's next frame draws them. Read what is shown first, then draws the frame.
inline double shownAsDrawnShare(SoQtRenderArea* viewer)
{
    QWidget* area = viewer->getGLWidget();
    const QImage shown = screenPixels(area).convertToFormat(QImage::Format_RGB32);
    viewer->render();
    const QImage drawn = static_cast<QGLWidget*>(area)->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
    if (shown.isNull() || drawn.isNull())
        return 0.0;
    // Only the part on the screen: the X server has nothing of a part beyond its edge.
    const double ratio = area->devicePixelRatioF();
    const QPoint origin = area->mapToGlobal(QPoint(0, 0));
    const QRect onScreen = QRect(origin, area->size()).intersected(area->screen()->geometry()).translated(-origin);
    const QRect pixels(int(onScreen.left() * ratio), int(onScreen.top() * ratio), int(onScreen.width() * ratio),
                       int(onScreen.height() * ratio));
    int same = 0, all = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); y += 2)
        for (int x = pixels.left(); x <= pixels.right(); x += 2) {
            if (!shown.rect().contains(x, y) || !drawn.rect().contains(x, y))
                continue;
            const QRgb a = shown.pixel(x, y), b = drawn.pixel(x, y);
            ++all;
            same += std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24 &&
                            std::abs(qBlue(a) - qBlue(b)) <= 24
                        ? 1
                        : 0;
        }
    return all > 0 ? double(same) / all : 0.0;
}

// Whether the scene's viewport is the drawing area's size in device pixels (at a scale factor a
// viewport of the area's own pixels covers only its lower left part).
inline bool viewportInDevicePixels(SoQtRenderArea* viewer)
{
    QWidget* area = viewer->getGLWidget();
    const double ratio = area->devicePixelRatioF();
    const SbVec2s size = viewer->getViewportRegion().getWindowSize();
    return std::abs(size[0] - area->width() * ratio) <= 1.0 && std::abs(size[1] - area->height() * ratio) <= 1.0;
}
