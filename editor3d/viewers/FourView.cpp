#include "editor3d/viewers/FourView.h"

#include "editor3d/Editor.h"
#include "editor3d/viewers/EditorViewer.h"
#include "foundation/Configuration.h"
#include "foundation/Resources.h"

#include <Inventor/actions/SoBoxHighlightRenderAction.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace editor3d {

namespace {

bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return true;
    default: return false;
    }
}

// The viewer's title in its top left corner, drawn over the scene.
SoSeparator* titleScene(const std::string& title, double pixelRatio)
{
    auto* scene = new SoSeparator;
    auto* camera = new SoOrthographicCamera;
    camera->viewportMapping = SoCamera::LEAVE_ALONE;
    camera->position.setValue(0, 0, 5);
    camera->height = 2;
    camera->nearDistance = 1;
    camera->farDistance = 10;
    scene->addChild(camera);
    auto* pick = new SoPickStyle;
    pick->style = SoPickStyle::UNPICKABLE;
    scene->addChild(pick);
    auto* model = new SoLightModel;
    model->model = SoLightModel::BASE_COLOR;
    scene->addChild(model);
    auto* colour = new SoBaseColor;
    colour->rgb.setValue(0.85f, 0.85f, 0.85f);
    scene->addChild(colour);
    auto* font = new SoFont;
    font->size = static_cast<float>(13.0 * pixelRatio);
    scene->addChild(font);
    auto* at = new SoTranslation;
    at->translation.setValue(-0.97f, 0.88f, 0);
    scene->addChild(at);
    auto* text = new SoText2;
    text->string = title.c_str();
    scene->addChild(text);
    return scene;
}

// A viewer of the editor: its View All (the decoration's button and the popup's entry as well)
// shows the editor's objects rather than the grids.
template <class Base>
class FourViewViewer : public Base {
public:
    FourViewViewer(QWidget* parent, const char* name, FourView& view, ViewerSlot slot)
        : Base(parent, name), view_(view), slot_(slot)
    {
    }
    void viewAll() override { view_.viewAll(slot_); }

private:
    FourView& view_;
    ViewerSlot slot_;
};

// One notch of the wheel away from the user shows five sixths of what was shown.
constexpr float kWheelZoomIn = 1.0f / 1.2f;

}  // namespace

FourView::FourView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FourView"));
    if (const Configuration* settings = theConfiguration())
        layout_ = layoutFromSetting(settings->editorViewerLayout);
    setGeometry(parent ? parent->rect() : QRect(0, 0, 400, 300));
    const bool decorated = layout_ != ViewerLayout::AllFour;
    for (ViewerSlot slot : kViewerSlots) {
        const int i = slotIndex(slot);
        const std::string title = languageText(viewerTitleKey(slot));
        SoQtViewer* made = nullptr;
        if (slot == ViewerSlot::Perspective) {
            auto* examiner = new FourViewViewer<EditorExaminerViewer>(this, title.c_str(), *this, slot);
            examiner->setAnimationEnabled(FALSE);
            examiner->setDecoration(decorated);
            made = examiner;
            extras_[i] = examiner;
        } else {
            auto* plane = new FourViewViewer<EditorPlaneViewer>(this, title.c_str(), *this, slot);
            plane->setCameraType(SoOrthographicCamera::getClassTypeId());
            plane->setDecoration(decorated);
            made = plane;
            extras_[i] = plane;
        }
        // No setTitle: on a viewer built into another window it would name that window (the
        // main window) after the viewer. The title is drawn over the picture.
        made->getWidget()->setObjectName(QString::fromStdString(title));
        viewers_[i] = made;
        // Each viewer its own box-highlight action.
        highlights_[i] = new SoBoxHighlightRenderAction;
        highlights_[i]->setVisible(TRUE);
        made->setGLRenderAction(highlights_[i]);
        made->setViewing(FALSE);
        records_[i] = EventRecord{this, slot};
        made->setEventCallback(viewerEventCB, &records_[i]);
        made->getWidget()->installEventFilter(this);
        // After the viewer's own filter, so that this one sees the wheel and Home first.
        made->getGLWidget()->installEventFilter(this);
        // Without the decoration (the four-viewer layout) a button of its own shows everything.
        if (!decorated) {
            auto* button = new QToolButton(made->getWidget());
            button->setObjectName(QStringLiteral("ViewAll"));
            button->setText(QString::fromStdString(languageText("3dEdViewAll")));
            button->setToolTip(QString::fromStdString(languageText("3dEdViewAllTip")));
            button->setFocusPolicy(Qt::NoFocus);
            button->setAutoRaise(false);
            // A window of its own, so that it stands above the viewer's drawing window.
            button->setAttribute(Qt::WA_NativeWindow);
            connect(button, &QToolButton::clicked, this, [this, slot] { viewAll(slot); });
            viewAllButtons_[i] = button;
        }
    }
    if (parent)
        parent->installEventFilter(this);
    layoutViewers();
}

FourView::~FourView()
{
    detachEditor();
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    for (int i = 0; i < kViewerCount; ++i) {
        if (!viewers_[i])
            continue;
        viewers_[i]->setEventCallback(nullptr, nullptr);
        viewers_[i]->setSceneGraph(nullptr);
        if (titles_[i]) {
            extras_[i]->removeOverlayScene(titles_[i]);
            titles_[i]->unref();
        }
        delete extras_[i];
        delete highlights_[i];
    }
}

QWidget* FourView::viewerWidget(ViewerSlot slot) const
{
    SoQtViewer* made = viewer(slot);
    return made ? made->getWidget() : nullptr;
}

QWidget* FourView::drawingArea(ViewerSlot slot) const
{
    SoQtViewer* made = viewer(slot);
    return made ? made->getGLWidget() : nullptr;
}

void FourView::layoutViewers()
{
    QWidget* parent = parentWidget();
    const QRect client = parent ? parent->rect() : rect();
    if (geometry() != client)
        setGeometry(client);
    const auto rects = viewerRectangles(layout_, client.width(), client.height());
    for (ViewerSlot slot : kViewerSlots) {
        QWidget* widget = viewerWidget(slot);
        if (!widget)
            continue;
        const ViewerRect& r = rects[slotIndex(slot)];
        placed_[slotIndex(slot)] = QRect(r.x, r.y, r.width, r.height);
        widget->setGeometry(placed_[slotIndex(slot)]);
        widget->setVisible(r.shown);
        placeViewAllButton(slot);
    }
}

QToolButton* FourView::viewAllButton(ViewerSlot slot) const
{
    return viewAllButtons_[slotIndex(slot)];
}

void FourView::placeViewAllButton(ViewerSlot slot)
{
    QToolButton* button = viewAllButtons_[slotIndex(slot)];
    if (!button)
        return;
    button->adjustSize();
    const QRect& place = placed_[slotIndex(slot)];
    button->move(std::max(0, place.width() - button->width() - 6), 6);
    button->show();
    button->raise();
}

float FourView::aspectOf(ViewerSlot slot) const
{
    // The drawing area once it is laid out in its place (until then it keeps the size it was
    // made with), else the place itself.
    QWidget* area = drawingArea(slot);
    const QSize place = placed_[slotIndex(slot)].size();
    QSize size = area ? area->size() : QSize();
    if (size.width() < 10 || size.height() < 10 || size.width() > place.width() || size.height() > place.height())
        size = place;
    return size.width() > 0 && size.height() > 0 ? float(size.width()) / float(size.height()) : 1.0f;
}

void FourView::viewAll(ViewerSlot slot)
{
    SoCamera* shown = camera(slot);
    if (!shown || !editor_)
        return;
    const SbBox3f box = editor_->objectsBox();
    if (slot == ViewerSlot::Perspective)
        fitPerspectiveCamera(shown, box, aspectOf(slot));
    else
        fitPlaneCamera(shown, slot, box, aspectOf(slot));
    viewer(slot)->scheduleRedraw();
}

void FourView::viewAllViewers()
{
    for (ViewerSlot slot : kViewerSlots)
        viewAll(slot);
}

void FourView::zoom(ViewerSlot slot, float factor)
{
    zoomCamera(camera(slot), factor);
    if (SoQtViewer* made = viewer(slot))
        made->scheduleRedraw();
}

bool FourView::eventFilter(QObject* watched, QEvent* event)
{
    for (ViewerSlot slot : kViewerSlots) {
        if (watched != drawingArea(slot))
            continue;
        // Home shows everything; the wheel zooms while the mouse edits the scene as it does while
        // viewing (where the viewer zooms itself).
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Home || key->modifiers() != Qt::NoModifier)
                break;
            if (event->type() == QEvent::KeyPress)
                viewAll(slot);
            return true;
        }
        if (event->type() == QEvent::Wheel && !viewer(slot)->isViewing()) {
            const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
            if (notches != 0)
                zoom(slot, std::pow(kWheelZoomIn, float(notches)));
            return true;
        }
        break;
    }
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        layoutViewers();
    // The viewer toolkit gives a viewer's widget its own idea of the size when it is shown: the
    // layout's place is given back.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        for (ViewerSlot slot : kViewerSlots) {
            QWidget* widget = viewerWidget(slot);
            const QRect& place = placed_[slotIndex(slot)];
            if (watched == widget && !place.isEmpty() && widget->geometry() != place)
                QTimer::singleShot(0, this, [this, slot] {
                    if (QWidget* w = viewerWidget(slot); w && w->geometry() != placed_[slotIndex(slot)])
                        w->setGeometry(placed_[slotIndex(slot)]);
                });
            if (watched == widget && event->type() == QEvent::Resize)
                placeViewAllButton(slot);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FourView::attachEditor(Editor* editor)
{
    editor_ = editor;
    if (!editor)
        return;
    for (ViewerSlot slot : kViewerSlots) {
        SoQtViewer* made = viewer(slot);
        made->setSceneGraph(editor->root(slot));
        static_cast<SoQtRenderArea*>(made)->redrawOnSelectionChange(editor->root(slot));
    }
    aimCameras();
    showTitles();
    if (SoNode* overlay = editor->overlayScene()) {
        overlay_ = overlay;
        overlay_->ref();
        extras_[slotIndex(ViewerSlot::Perspective)]->addOverlayScene(overlay_);
        if (SoCamera* perspective = camera(ViewerSlot::Perspective)) {
            cameraSensor_ = new SoFieldSensor(cameraTurnedCB, this);
            cameraSensor_->attach(&perspective->orientation);
            editor->turnOverlay(perspective->orientation.getValue());
        }
    }
    render();
}

void FourView::detachEditor()
{
    if (cameraSensor_) {
        cameraSensor_->detach();
        delete cameraSensor_;
        cameraSensor_ = nullptr;
    }
    if (overlay_) {
        extras_[slotIndex(ViewerSlot::Perspective)]->removeOverlayScene(overlay_);
        overlay_->unref();
        overlay_ = nullptr;
    }
    for (SoQtViewer* made : viewers_)
        if (made)
            made->setSceneGraph(nullptr);
    editor_ = nullptr;
}

void FourView::showTitles()
{
    for (ViewerSlot slot : kViewerSlots) {
        const int i = slotIndex(slot);
        if (titles_[i])
            continue;
        QWidget* area = drawingArea(slot);
        titles_[i] = titleScene(languageText(viewerTitleKey(slot)), area ? area->devicePixelRatioF() : 1.0);
        titles_[i]->ref();
        extras_[i]->addOverlayScene(titles_[i]);
    }
}

void FourView::aimCameras()
{
    // The cameras as the editor opens on an empty scene; a scene with objects is fitted once
    // they are in (viewAllViewers).
    for (ViewerSlot slot : {ViewerSlot::Top, ViewerSlot::Front, ViewerSlot::Right})
        aimPlaneCamera(camera(slot), slot);
    aimPerspectiveCamera(camera(ViewerSlot::Perspective));
}

void FourView::setBackground(const float rgb[3])
{
    for (SoQtViewer* made : viewers_)
        made->setBackgroundColor(SbColor(rgb[0], rgb[1], rgb[2]));
}

SoCamera* FourView::camera(ViewerSlot slot) const
{
    SoQtViewer* made = viewer(slot);
    return made ? made->getCamera() : nullptr;
}

SbViewportRegion FourView::viewportRegion(ViewerSlot slot) const
{
    SoQtViewer* made = viewer(slot);
    return made ? made->getViewportRegion() : SbViewportRegion(100, 100);
}

void FourView::setBoxHighlightVisible(bool visible)
{
    highlightVisible_ = visible;
    for (SoBoxHighlightRenderAction* action : highlights_)
        action->setVisible(visible ? TRUE : FALSE);
    render();
}

void FourView::render()
{
    for (SoQtViewer* made : viewers_)
        if (made)
            made->scheduleRedraw();
}

SbBool FourView::viewerEventCB(void* data, QEvent* event)
{
    auto* record = static_cast<EventRecord*>(data);
    Editor* editor = record->view->editor_;
    if (editor && event && isInputEvent(event->type())) {
        editor->viewerEvent(record->slot);
        if (event->type() == QEvent::MouseMove && editor->watchesMouseMoves())
            editor->mouseMoved(record->slot);
    }
    // The viewer goes on with the event.
    return FALSE;
}

void FourView::cameraTurnedCB(void* data, SoSensor*)
{
    auto* view = static_cast<FourView*>(data);
    if (view->editor_)
        if (SoCamera* perspective = view->camera(ViewerSlot::Perspective))
            view->editor_->turnOverlay(perspective->orientation.getValue());
}

}  // namespace editor3d
