#pragma once
// The four viewers of the 3-D editor in the main view's window: orthographic plane viewers
// titled "Top View (X-Y)", "Front View (X-Z)" and "Right View (Y-Z)" and a perspective examiner
// viewer, laid out one at a time or as four quarters (the configuration's editorViewerLayout,
// read when the component is made) and laid out again when the window changes size. Each draws
// with a box-highlight render action and with viewing off (the mouse edits the scene; Esc
// switches a viewer to viewing and back; the wheel zooms either way). View All (Home, the
// decoration's button, or in the four-viewer layout a button of its own) fits a viewer to the
// editor's objects; the editor opens with every viewer fitted. The raw events of the viewers go
// to the editor core.
#include "editor3d/EditorGeometry.h"
#include "editor3d/EditorHost.h"

#include <QRect>
#include <QWidget>

#include <array>

class QEvent;
class QToolButton;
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
    // A viewer fitted to the editor's objects (the cameras' first aim without any), or all four.
    void viewAll(ViewerSlot slot);
    void viewAllViewers();
    // A viewer's picture made larger (factor below 1) or smaller about its middle.
    void zoom(ViewerSlot slot, float factor);
    // The View All button of a viewer in the four-viewer layout (null in the others, where the
    // viewer's decoration has one).
    QToolButton* viewAllButton(ViewerSlot slot) const;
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
    void placeViewAllButton(ViewerSlot slot);
    // Width over height of a viewer's drawing area (of its place while it is not laid out yet).
    float aspectOf(ViewerSlot slot) const;

    ViewerLayout layout_ = ViewerLayout::AllFour;
    std::array<SoQtViewer*, kViewerCount> viewers_{};
    std::array<ViewerExtras*, kViewerCount> extras_{};
    std::array<SoBoxHighlightRenderAction*, kViewerCount> highlights_{};
    std::array<SoNode*, kViewerCount> titles_{};
    std::array<QToolButton*, kViewerCount> viewAllButtons_{};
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
