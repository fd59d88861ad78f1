#pragma once
// The viewers of the 3-D editor: the plane viewers and the perspective examiner viewer, drawn as
// every embedded view of the program is (foundation/viewer/EmbeddedViewer: in device pixels at
// any scale, a frame drawn at a new size drawn once more after the buffer swap, the mouse in
// device pixels), with what the four-view component needs of them beyond that.
#include "foundation/viewer/EmbeddedViewer.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/Qt/viewers/SoQtPlaneViewer.h>

class QWidget;
class SoNode;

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
class DevicePixelViewer : public EmbeddedViewer<Viewer>, public ViewerExtras {
public:
    DevicePixelViewer(QWidget* parent, const char* name)
        : EmbeddedViewer<Viewer>(parent, name, TRUE, SoQtFullViewer::BUILD_ALL, SoQtViewer::BROWSER)
    {
    }

    void addOverlayScene(SoNode* scene) override { this->addSuperimposition(scene); }
    void removeOverlayScene(SoNode* scene) override { this->removeSuperimposition(scene); }
};

using EditorPlaneViewer = DevicePixelViewer<SoQtPlaneViewer>;
using EditorExaminerViewer = DevicePixelViewer<SoQtExaminerViewer>;

}  // namespace editor3d
