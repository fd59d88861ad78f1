#pragma once
// The four viewers of the 3-D editor in the main view's window: orthographic plane viewers
// titled "Top View", "Front View" and "Right View" and a perspective examiner viewer, laid out
// one at a time or as four quarters (the configuration's editorViewerLayout, read when the
// component is made) and laid out again when the window changes size. Each draws with a
// box-highlight render action and with viewing off (the mouse edits the scene; Esc switches a
// viewer to viewing and back). The raw events of the viewers go to the editor core.
#include "editor3d/EditorGeometry.h"
#include "editor3d/EditorHost.h"

#include <QRect>
#include <QWidget>

#include <array>

class QEvent;
class SoBoxHighlightRenderAction;
class SoFieldSensor;
class SoNode;
class SoQtViewer;
class SoSelection;
class SoSensor;

namespace editor3d {

class Editor;
class ViewerExtras;

class FourView : public QWidget, public EditorViewers {
    Q_OBJECT
public:
    // parent: the window the viewers fill (the main view's).
    explicit FourView(QWidget* parent);
    ~FourView() override;

    ViewerLayout layout() const { return layout_; }
    // Places the viewers by the layout in the parent's client area.
    void layoutViewers();
    SoQtViewer* viewer(ViewerSlot slot) const { return viewers_[slotIndex(slot)]; }
    QWidget* viewerWidget(ViewerSlot slot) const;
    // The drawing area of a viewer (the widget that takes its mouse and keys).
    QWidget* drawingArea(ViewerSlot slot) const;

    // Shows the editor's roots and aims the cameras; the overlay of the perspective viewer.
    void attachEditor(Editor* editor);
    void detachEditor();
    void setBackground(const float rgb[3]);

    // EditorViewers
    SoCamera* camera(ViewerSlot slot) const override;
    SbViewportRegion viewportRegion(ViewerSlot slot) const override;
    void setBoxHighlightVisible(bool visible) override;
    void render() override;
    bool boxHighlightVisible() const { return highlightVisible_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static SbBool viewerEventCB(void* data, QEvent* event);
    static void cameraTurnedCB(void* data, SoSensor* sensor);
    void aimCameras();
    void showTitles();

    ViewerLayout layout_ = ViewerLayout::AllFour;
    std::array<SoQtViewer*, kViewerCount> viewers_{};
    std::array<ViewerExtras*, kViewerCount> extras_{};
    std::array<SoBoxHighlightRenderAction*, kViewerCount> highlights_{};
    std::array<SoNode*, kViewerCount> titles_{};
    // Where the layout put each viewer's widget.
    std::array<QRect, kViewerCount> placed_{};
    struct EventRecord {
        FourView* view = nullptr;
        ViewerSlot slot = ViewerSlot::Top;
    };
    std::array<EventRecord, kViewerCount> records_{};
    Editor* editor_ = nullptr;
    SoNode* overlay_ = nullptr;
    SoFieldSensor* cameraSensor_ = nullptr;
    bool highlightVisible_ = true;
};

}  // namespace editor3d
