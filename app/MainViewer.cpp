#include "app/MainViewer.h"

#include <QTimer>

MainViewer::MainViewer(QWidget* parent, const char* name)
    : SoQtExaminerViewer(parent, name, TRUE, SoQtFullViewer::BUILD_ALL, SoQtViewer::BROWSER)
{
}

void MainViewer::actualRedraw()
{
    SoQtExaminerViewer::actualRedraw();
    const SbVec2s size = getViewportRegion().getWindowSize();
    if (size == drawnSize_)
        return;
    drawnSize_ = size;
    // Queued rather than scheduled from inside the frame, so it comes after the buffer swap.
    QTimer::singleShot(0, &queue_, [this] { scheduleRedraw(); });
}
