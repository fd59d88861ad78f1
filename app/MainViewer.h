#pragma once
// The examiner viewer of the main view. It draws once more after every frame drawn at a new
// size: some OpenGL drivers (Mesa's software rasteriser under X among them) size the back buffer
// when the context is first made current, while the widget still has its initial size, and take
// the window's real size only at the first buffer swap. The first frame then shows the old
// size's corner of the picture and black elsewhere, and nothing else would ask for a redraw.
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <QObject>

class MainViewer : public SoQtExaminerViewer {
public:
    MainViewer(QWidget* parent, const char* name);

protected:
    void actualRedraw() override;

private:
    SbVec2s drawnSize_ {0, 0};
    // Context of the queued second frame: it is dropped with the viewer.
    QObject queue_;
};
