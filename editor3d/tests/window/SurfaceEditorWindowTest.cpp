// The surface editor as a user works it in the running program: Surface from the editor
// toolbar, a face drawn with clicks and a drag in the Top viewer, E to close it, Edit to leave
// the drawing, Add and a click to give it a fourth vertex, End; the vertex mode picks a vertex with a click and moves it to points typed in the
// global and the local space; the face mode turns the face over. The edited case is saved,
// opened again and saved once more, and its event is run by the stand-in method, which receives
// the drawn surface among the environment's patches. Clicks, drags and keys go through the X
// server; pictures of the viewers and of the dialog are saved to look at.
#include "app/tests/window/HeldMouse.h"
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "editor3d/Editor.h"
#include "editor3d/EditorGeometry.h"
#include "editor3d/dialogs/SurfaceEditorDialog.h"
#include "editor3d/viewers/Editor3dLayer.h"
#include "editor3d/viewers/FourView.h"
#include "environment/EnvironmentLayer.h"
#include "events/methods/tests/window/EventWindowSupport.h"
#include "foundation/Configuration.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "kits/scene/Coordinate3Manip.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "methods/StandInRecordLog.h"
#include "model/EnvironmentScene.h"
#include "model/records/EnRecords.h"
#include "model/records/MessageType.h"

#include <Inventor/Qt/viewers/SoQtViewer.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoTransform.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGLWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

namespace surfaceeditorwindow {

using editor3d::Editor;
using editor3d::SurfaceEditorDialog;
using editor3d::SurfacePickMode;
using editor3d::ViewerSlot;
using Indices = std::vector<int>;

using windowtest::HeldMouse;

class SurfaceLayersInstalled {
public:
    SurfaceLayersInstalled()
    {
        installEnvironmentDialogs();
        installEditor3dDialogs();
    }
    ~SurfaceLayersInstalled()
    {
        removeEditor3dDialogs();
        removeEnvironmentDialogs();
    }
};

class SurfaceEditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input.connected());
        const apptest::Bytes shipped =
            apptest::fileBytes(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel");
        ASSERT_FALSE(shipped.empty());
        const std::string path = environment.file("crossing.qel");
        std::ofstream(path, std::ios::binary).write(shipped.data(), std::streamsize(shipped.size()));
        open(path);
    }
    void TearDown() override { close(); }
    void open(const std::string& path)
    {
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string>{path});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
    }
    void close()
    {
        if (running)
            running->document()->setModified(0);
        running.reset();
    }
    static void pump() { QApplication::processEvents(QEventLoop::AllEvents, 20); }
    bool waitFor(const std::function<bool()>& condition) { return pumpUntil(pump, condition); }
    void command(int id) { running->frame()->action(id)->trigger(); }
    // The command's button on a toolbar clicked.
    void toolbarCommand(int id)
    {
        running->frame()->refreshCommandStates();
        QAction* action = running->frame()->action(id);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << id;
        for (QToolBar* bar : running->frame()->findChildren<QToolBar*>()) {
            QWidget* button = bar->isVisible() ? bar->widgetForAction(action) : nullptr;
            if (button && button->isVisible()) {
                input.click(button, button->rect().center());
                input.sync();
                pump();
                return;
            }
        }
        action->trigger();
        pump();
    }
    void save(const std::string& path)
    {
        running->view()->saveAsDialog = [path, this](const std::string&, const std::string&, const std::string&,
                                                     SaveAsChoice& choice) {
            choice.path = path;
            choice.caseTitle = running->document()->caseFile().title();
            return true;
        };
        command(cmd::FileSaveAs);
    }
    EnvironmentModel& model() const
    {
        return *running->document()->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment)->model();
    }
    // Environment mode, Ctrl+L typed into the main window: the editor with its four viewers.
    void launch()
    {
        theConfiguration()->editorViewerLayout = 4;
        command(cmd::ModeEnvironment);
        ASSERT_TRUE(waitFor([&] { return running->view()->mode() == Mode::Environment; }));
        ASSERT_TRUE(eventwindow::activated(running->frame()));
        input.typeKey(running->frame(), 'l', XServerInput::kControl);
        input.sync();
        ASSERT_TRUE(waitFor([&] { return Editor::current() != nullptr && fourView() && fourView()->isVisible(); }));
        editor = Editor::current();
        for (ViewerSlot slot : editor3d::kViewerSlots)
            ASSERT_TRUE(waitFor([&] {
                // The viewer in its quarter and its drawing area laid out in it (both are made at
                // the whole window's size).
                const editor3d::ViewerRect place = editor3d::viewerRectangles(
                    fourView()->layout(), fourView()->width(), fourView()->height())[editor3d::slotIndex(slot)];
                return area(slot)->isVisible() && area(slot)->width() > 50 &&
                       fourView()->viewerWidget(slot)->geometry() == QRect(place.x, place.y, place.width, place.height) &&
                       area(slot)->width() <= place.width && area(slot)->height() <= place.height;
            }));
    }
    // The Top viewer opens on the crossing's ground: the wheel turned towards the user shows more
    // around it, so that the faces drawn lie beside the ground rather than on it.
    void zoomOutOfTheGround()
    {
        auto* camera = static_cast<SoOrthographicCamera*>(editor->viewers().camera(ViewerSlot::Top));
        QWidget* plan = area(ViewerSlot::Top);
        for (int notch = 0; notch < 6; ++notch) {
            const float was = camera->height.getValue();
            input.wheel(plan, plan->rect().center(), false);
            input.sync();
            ASSERT_TRUE(waitFor([&] { return camera->height.getValue() > was; })) << notch;
        }
    }
    editor3d::FourView* fourView() const { return running->view()->findChild<editor3d::FourView*>(); }
    QWidget* area(ViewerSlot slot) const { return fourView()->drawingArea(slot); }
    // Where a program point shows in a viewer (the drawing area's own coordinates).
    QPoint pixelOf(ViewerSlot slot, const SbVec3f& program) const
    {
        SbVec2s pixel;
        if (!editor->projectToScreen(editor->view(slot), program, pixel))
            return QPoint(-1, -1);
        const double ratio = area(slot)->devicePixelRatioF();
        const int height = editor->view(slot)->viewportRegion().getWindowSize()[1];
        return QPoint(int(pixel[0] / ratio), int((height - 1 - pixel[1]) / ratio));
    }
    SurfaceEditorDialog* dialog() const
    {
        auto* made =
            dynamic_cast<editor3d::SurfaceObjectDialog*>(editor->toolController().dialog(editor3d::DialogKind::Surface));
        return made ? made->window() : nullptr;
    }
    void clickButton(QAbstractButton* button)
    {
        ASSERT_TRUE(waitFor([&] { return button->isVisible() && button->isEnabled(); })) << button->text().toStdString();
        ASSERT_TRUE(eventwindow::activated(button->window()));
        input.click(button, button->rect().center());
        input.sync();
        pump();
    }
    // A radio button's own circle clicked (the widget may be wider than its circle and text).
    void clickRadio(QRadioButton* radio)
    {
        ASSERT_TRUE(waitFor([&] { return radio->isVisible() && radio->isEnabled(); })) << radio->text().toStdString();
        ASSERT_TRUE(eventwindow::activated(radio->window()));
        const int indicator = radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio);
        input.click(radio, QPoint(indicator / 2 + 2, radio->height() / 2));
        input.sync();
        ASSERT_TRUE(waitFor([&] { return radio->isChecked(); })) << radio->text().toStdString();
    }
    // A field's text replaced the way a user does it: a click into it, Ctrl+A, the new text typed.
    void typeInto(QLineEdit* edit, const std::string& text)
    {
        ASSERT_TRUE(eventwindow::activated(edit->window()));
        input.click(edit, edit->rect().center());
        input.sync();
        ASSERT_TRUE(waitFor([&] { return edit->hasFocus(); }));
        input.typeKey(edit, 'a', XServerInput::kControl);
        for (char c : text)
            input.typeKey(edit, static_cast<unsigned char>(c));
        input.sync();
        ASSERT_TRUE(waitFor([&] { return edit->text() == QString::fromStdString(text); })) << edit->text().toStdString();
    }
    // The three position fields typed and Enter pressed in the last.
    void typePoint(const char* x, const char* y, const char* z)
    {
        SurfaceEditorDialog* d = dialog();
        ASSERT_NO_FATAL_FAILURE(typeInto(d->edit(SurfaceEditorDialog::X), x));
        ASSERT_NO_FATAL_FAILURE(typeInto(d->edit(SurfaceEditorDialog::Y), y));
        ASSERT_NO_FATAL_FAILURE(typeInto(d->edit(SurfaceEditorDialog::Z), z));
        input.typeKey(d->edit(SurfaceEditorDialog::Z), XServerInput::kKeyReturn);
        input.sync();
        pump();
    }
    // The transform space chosen in its list with clicks.
    void chooseSpace(int index)
    {
        QComboBox* space = dialog()->transformSpace();
        ASSERT_TRUE(eventwindow::activated(space->window()));
        input.click(space, space->rect().center());
        input.sync();
        QAbstractItemView* list = space->view();
        ASSERT_TRUE(waitFor([&] { return list->isVisible() && !list->visualRect(list->model()->index(index, 0)).isEmpty(); }));
        input.click(list->viewport(), list->visualRect(list->model()->index(index, 0)).center());
        input.sync();
        ASSERT_TRUE(waitFor([&] { return space->currentIndex() == index && !list->isVisible(); }));
    }
    void picture(const std::string& name)
    {
        fourView()->render();
        for (int i = 0; i < 4; ++i) {
            for (ViewerSlot slot : editor3d::kViewerSlots)
                fourView()->viewer(slot)->render();
            pump();
        }
        apptest::windowPicture(running->frame()).save(QString::fromStdString(apptest::screenshotPath(name + "-scale" + scale())));
    }
    void dialogPicture(const std::string& name)
    {
        apptest::windowPicture(dialog()).save(QString::fromStdString(apptest::screenshotPath(name + "-scale" + scale())));
    }
    static std::string scale() { return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString(); }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    SurfaceLayersInstalled layers;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput input;
    HeldMouse mouse;
    Editor* editor = nullptr;
};

Indices indicesOf(PickableSurfaceKit* kit)
{
    auto* faces = static_cast<SoIndexedFaceSet*>(kit->getPart("poObject.shape", FALSE));
    Indices all;
    for (int i = 0; faces && i < faces->coordIndex.getNum(); ++i)
        all.push_back(faces->coordIndex[i]);
    return all;
}

SoMFVec3f& pointsOf(PickableSurfaceKit* kit)
{
    return static_cast<SoCoordinate3*>(kit->getPart("poObject.coordinate3", FALSE))->point;
}

// A point of the surface's own coordinates in program axes.
SbVec3f programPoint(PickableSurfaceKit* kit, const SbVec3f& object)
{
    return editor3d::viewerToProgram(kit->objectPointToWorld(object));
}

// Every drawn surface of a scene.
std::vector<PickableSurfaceKit*> surfacesIn(SoNode* scene)
{
    SoSearchAction search;
    search.setType(PickableSurfaceKit::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(scene);
    std::vector<PickableSurfaceKit*> found;
    for (int i = 0; i < search.getPaths().getLength(); ++i)
        found.push_back(static_cast<PickableSurfaceKit*>(search.getPaths()[i]->getTail()));
    return found;
}


TEST_F(SurfaceEditorWindowTest, AFaceDrawnClosedWithEGrownWithAddItsVertexMovedByTypedPointsAndTurnedOver)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(zoomOutOfTheGround());
    const int before = editor->root(ViewerSlot::Top)->getNumChildren();
    toolbarCommand(cmd::ShapeSurface);
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->isVisible(); })) << "Surface shows the surface editor";
    SurfaceEditorDialog* d = dialog();
    EXPECT_EQ(d->windowTitle(), "Surface Editor");
    EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint) << "no close box";
    EXPECT_TRUE(d->pickRadio(SurfacePickMode::Vertex)->isChecked());
    EXPECT_FALSE(d->pickRadio(SurfacePickMode::Object)->isEnabled());
    EXPECT_FALSE(d->endButton()->isEnabled());
    ASSERT_EQ(editor->editMode(), 4);
    PickableSurfaceKit* kit = editor->toolController().currentSurfaceKit();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(editor->root(ViewerSlot::Top)->getNumChildren(), before + 1);

    // Three vertices in the Top viewer: two clicks, then a press dragged to its place.
    QWidget* plan = area(ViewerSlot::Top);
    const QPoint middle = plan->rect().center();
    const QPoint corners[3] = {middle + QPoint(-plan->width() / 6, plan->height() / 6),
                               middle + QPoint(plan->width() / 6, plan->height() / 6),
                               middle + QPoint(plan->width() / 6, -plan->height() / 6)};
    for (int i = 0; i < 2; ++i) {
        input.click(plan, corners[i]);
        input.sync();
        ASSERT_TRUE(waitFor([&] { return kit->vertexCount() == i + 1; })) << i;
    }
    EXPECT_FALSE(d->endButton()->isEnabled()) << "two vertices make no face";
    const QPoint dragFrom = corners[2] + QPoint(-plan->width() / 10, 0);
    mouse.press(plan, dragFrom);
    mouse.sync();
    ASSERT_TRUE(waitFor([&] { return kit->vertexCount() == 3; }));
    const SbVec3f pressedAt = pointsOf(kit)[2];
    for (int step = 1; step <= 3; ++step) {
        const SbVec3f was = pointsOf(kit)[2];
        mouse.moveHeld(plan, dragFrom + (corners[2] - dragFrom) * step / 3);
        mouse.sync();
        EXPECT_TRUE(waitFor([&] { return pointsOf(kit)[2] != was; })) << step;
    }
    mouse.release(plan, corners[2]);
    mouse.sync();
    EXPECT_GT(pointsOf(kit)[2][0] - pressedAt[0], 1.0f) << "the drag carried the third vertex to the right";
    EXPECT_EQ(kit->vertexCount(), 3) << "a drag adds no vertex";
    ASSERT_TRUE(waitFor([&] { return d->endButton()->isEnabled(); })) << "End from the third vertex";
    EXPECT_EQ(indicesOf(kit), Indices({0, 1, 2, -1}));
    EXPECT_EQ(kit->indexCount(), 3) << "open: the -1 is not counted yet";

    // E closes the face.
    input.typeKey(plan, 'e');
    input.sync();
    ASSERT_TRUE(waitFor([&] { return kit->indexCount() == 4; })) << "E closes the face";
    EXPECT_FALSE(d->endButton()->isEnabled()) << "nothing left to close";
    EXPECT_EQ(indicesOf(kit), Indices({0, 1, 2, -1}));
    picture("editor3d-surface-drawn");
    dialogPicture("editor3d-surface-editor-drawing");

    // Edit: drawing ends, the surface is selected, its editor in the object mode.
    toolbarCommand(cmd::ShapeEdit);
    ASSERT_TRUE(waitFor([&] { return editor->editMode() == 0 && d->pickRadio(SurfacePickMode::Object)->isChecked(); }));
    EXPECT_TRUE(d->pickRadio(SurfacePickMode::Face)->isEnabled());
    EXPECT_TRUE(d->addButton()->isEnabled());
    EXPECT_FALSE(d->reverseButton()->isEnabled());
    EXPECT_TRUE(d->edit(SurfaceEditorDialog::Yaw)->isEnabled());
    ASSERT_EQ(editor->toolController().currentSurfaceKit(), kit);
    // The face lies flat: no field shows a zero with a minus sign.
    for (int f = 0; f < SurfaceEditorDialog::FieldCount; ++f) {
        const QString text = d->edit(SurfaceEditorDialog::Field(f))->text();
        EXPECT_FALSE(text.startsWith('-') && text.toDouble() == 0.0) << f << " " << text.toStdString();
    }

    // Add: the face opens again; a click adds its fourth vertex; End closes it.
    ASSERT_NO_FATAL_FAILURE(clickButton(d->addButton()));
    ASSERT_TRUE(waitFor([&] { return editor->editMode() == 7 && kit->indexCount() == 3; }));
    EXPECT_FALSE(d->addButton()->isEnabled());
    const QPoint fourth = middle + QPoint(-plan->width() / 6, -plan->height() / 6);
    input.click(plan, fourth);
    input.sync();
    ASSERT_TRUE(waitFor([&] { return kit->vertexCount() == 4; }));
    EXPECT_EQ(indicesOf(kit), Indices({0, 1, 2, 3, -1}));
    ASSERT_NO_FATAL_FAILURE(clickButton(d->endButton()));
    ASSERT_TRUE(waitFor([&] { return kit->indexCount() == 5 && editor->editMode() == 0; }));
    EXPECT_EQ(indicesOf(kit), Indices({0, 1, 2, 3, -1}));
    EXPECT_TRUE(d->addButton()->isEnabled()) << "back in the select mode, more may be added";
    EXPECT_FALSE(d->endButton()->isEnabled());

    // Vertex mode: a click on the second vertex picks it; its place shows in the fields.
    ASSERT_NO_FATAL_FAILURE(clickRadio(d->pickRadio(SurfacePickMode::Vertex)));
    ASSERT_TRUE(waitFor([&] { return kit->editMode() == PickableSurfaceKit::VertexEditing; }))
        << kit->editMode() << " checked " << d->pickRadio(SurfacePickMode::Vertex)->isChecked() << " current "
        << (editor->toolController().currentSurfaceKit() == kit) << " drawing " << kit->drawingFaces();
    EXPECT_FALSE(d->edit(SurfaceEditorDialog::Yaw)->isEnabled());
    EXPECT_FALSE(d->addButton()->isEnabled());
    const SbVec3f second = programPoint(kit, pointsOf(kit)[1]);
    const SbVec3f centre = (programPoint(kit, pointsOf(kit)[0]) + second + programPoint(kit, pointsOf(kit)[2])) / 3.0f;
    // Just inside the face (the pick must hit it), nearest the second vertex.
    input.click(plan, pixelOf(ViewerSlot::Top, second + (centre - second) * 0.15f));
    input.sync();
    ASSERT_TRUE(waitFor([&] { return kit->vertexManip() && kit->vertexManip()->editIndex.getValue() == 1; }));
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f", second[0] / 12.0f);
    EXPECT_TRUE(waitFor([&] { return d->edit(SurfaceEditorDialog::X)->text() == shown; }))
        << d->edit(SurfaceEditorDialog::X)->text().toStdString() << " for " << shown << " ft";

    // Global: the vertex moves to the typed point of the program axes (ft shown, inches kept; z
    // points down, so -2 ft is above the ground).
    ASSERT_NO_FATAL_FAILURE(typePoint("30", "10", "-2"));
    ASSERT_TRUE(waitFor([&] { return programPoint(kit, pointsOf(kit)[1]).equals(SbVec3f(360, 120, -24), 0.01f); }))
        << programPoint(kit, pointsOf(kit)[1])[0] << " " << programPoint(kit, pointsOf(kit)[1])[1];
    EXPECT_EQ(pointsOf(kit).getNum(), 4) << "moved, not added";
    EXPECT_EQ(indicesOf(kit), Indices({0, 1, 2, 3, -1}));

    // Local: the surface turned and moved first; the typed point is the vertex's own coordinates.
    kit->getTransform()->translation.setValue(24, 0, 0);
    kit->getTransform()->rotation.setValue(SbVec3f(0, 0, 1), float(M_PI / 2));
    ASSERT_NO_FATAL_FAILURE(chooseSpace(1));
    EXPECT_FALSE(d->globalFrame());
    ASSERT_NO_FATAL_FAILURE(typePoint("20", "-10", "-3"));
    ASSERT_TRUE(waitFor([&] { return pointsOf(kit)[1].equals(SbVec3f(240, -120, -36), 0.01f); }))
        << pointsOf(kit)[1][0] << " " << pointsOf(kit)[1][1] << " " << pointsOf(kit)[1][2];
    EXPECT_EQ(pointsOf(kit).getNum(), 4);
    dialogPicture("editor3d-surface-editor-vertex");
    // Back to the global space and the surface where it was.
    ASSERT_NO_FATAL_FAILURE(chooseSpace(0));
    kit->getTransform()->translation.setValue(0, 0, 0);
    kit->getTransform()->rotation.setValue(SbRotation::identity());

    // Face mode: a click on the face shows its arrow; Rev Nrml turns the face over.
    ASSERT_NO_FATAL_FAILURE(clickRadio(d->pickRadio(SurfacePickMode::Face)));
    ASSERT_TRUE(waitFor([&] { return kit->editMode() == PickableSurfaceKit::FacePicking; }));
    EXPECT_FALSE(d->edit(SurfaceEditorDialog::X)->isEnabled());
    EXPECT_FALSE(d->addButton()->isEnabled());
    EXPECT_FALSE(d->endButton()->isEnabled());
    // Inside the face: near the fourth vertex, towards the middle of the diagonal from the first
    // to the third (the second vertex moved in, but not that far).
    const SbVec3f diagonal = (programPoint(kit, pointsOf(kit)[0]) + programPoint(kit, pointsOf(kit)[2])) / 2.0f;
    const SbVec3f inside = programPoint(kit, pointsOf(kit)[3]) + (diagonal - programPoint(kit, pointsOf(kit)[3])) * 0.3f;
    input.click(plan, pixelOf(ViewerSlot::Top, inside));
    input.sync();
    ASSERT_TRUE(waitFor([&] { return kit->pickedFace() == 0 && kit->getPart("poArrowSep", FALSE) != nullptr; }))
        << "mode " << kit->editMode() << " face " << kit->pickedFace() << " arrow "
        << (kit->getPart("poArrowSep", FALSE) != nullptr) << " radio " << d->pickRadio(SurfacePickMode::Face)->isChecked()
        << " at " << inside[0] << "," << inside[1] << "," << inside[2] << " pixel " << pixelOf(ViewerSlot::Top, inside).x()
        << "," << pixelOf(ViewerSlot::Top, inside).y() << " selected " << editor->root(ViewerSlot::Top)->getNumSelected();
    ASSERT_NO_FATAL_FAILURE(clickButton(d->reverseButton()));
    ASSERT_TRUE(waitFor([&] { return indicesOf(kit) == Indices({3, 2, 1, 0, -1}); }));
    // Apply in the face mode changes nothing.
    const SbVec3f kept = pointsOf(kit)[0];
    input.typeKey(d->reverseButton(), XServerInput::kKeyReturn);
    input.sync();
    pump();
    EXPECT_EQ(pointsOf(kit)[0], kept);
    picture("editor3d-surface-face-turned");
    // Turned over, the Top viewer sees the face from behind: lit all the same, not black.
    {
        QImage frame = static_cast<QGLWidget*>(area(ViewerSlot::Top))->grabFrameBuffer();
        const double ratio = area(ViewerSlot::Top)->devicePixelRatioF();
        const SbVec3f first = programPoint(kit, pointsOf(kit)[0]), third = programPoint(kit, pointsOf(kit)[2]),
                      fourth = programPoint(kit, pointsOf(kit)[3]);
        const SbVec3f middle = (first + third + fourth) / 3.0f;
        int lit = 0;
        for (const SbVec3f& corner : {first, third, fourth}) {
            const QPoint at = pixelOf(ViewerSlot::Top, middle + (corner - middle) * 0.5f) * ratio;
            const QColor colour = frame.pixelColor(at);
            lit += std::max({colour.red(), colour.green(), colour.blue()}) > 80;
        }
        EXPECT_EQ(lit, 3) << "the face seen from behind is lit";
    }
    dialogPicture("editor3d-surface-editor-face");
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(SurfaceEditorWindowTest, AfterALightAndASurfaceLeftWithoutAFaceAddGrowsTheFaceDrawn)
{
    // One face drawn; the Light tool; the Surface tool over the selected light; a click on an
    // empty place; the Surface tool again; Add. The surface left without a face is dropped on
    // the way, and nothing may still point at it.
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(zoomOutOfTheGround());
    const int before = editor->root(ViewerSlot::Top)->getNumChildren();
    toolbarCommand(cmd::ShapeSurface);
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->isVisible(); }));
    PickableSurfaceKit* drawn = editor->toolController().currentSurfaceKit();
    ASSERT_NE(drawn, nullptr);
    drawn->ref();
    QWidget* plan = area(ViewerSlot::Top);
    const QPoint middle = plan->rect().center();
    const QPoint corners[3] = {middle + QPoint(-plan->width() / 6, plan->height() / 6),
                               middle + QPoint(plan->width() / 6, plan->height() / 6),
                               middle + QPoint(plan->width() / 6, -plan->height() / 6)};
    for (int i = 0; i < 3; ++i) {
        input.click(plan, corners[i]);
        input.sync();
        ASSERT_TRUE(waitFor([&] { return drawn->vertexCount() == i + 1; })) << i;
    }
    input.typeKey(plan, 'e');
    input.sync();
    ASSERT_TRUE(waitFor([&] { return drawn->indexCount() == 4; }));

    toolbarCommand(cmd::ShapeLight);
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() && editor->currentObject()->isLight(); }));
    toolbarCommand(cmd::ShapeSurface);
    EXPECT_TRUE(waitFor([&] { return dialog()->isVisible(); })) << "the Surface tool over a selection shows its editor";
    EXPECT_EQ(editor->editMode(), 4);
    picture("editor3d-surface-over-light");

    // A click on an empty place of the Top viewer (its top left corner).
    input.click(plan, QPoint(plan->width() / 12, plan->height() / 12));
    input.sync();
    pump();
    toolbarCommand(cmd::ShapeSurface);
    ASSERT_TRUE(waitFor([&] { return dialog()->isVisible() && editor->editMode() == 4; }));
    // The surface of the first Surface tool's second start was dropped (it got no face): the
    // drawn one and the one now being made are the only surfaces in the roots.
    EXPECT_EQ(surfacesIn(editor->root(ViewerSlot::Top)).size(), 2u);
    EXPECT_EQ(editor->root(ViewerSlot::Top)->getNumChildren(), before + 3) << "the face, the light, the new surface";

    // Add: enabled only for a surface still in the scene; pressed, it grows the face drawn.
    PickableSurfaceKit* current = editor->toolController().currentSurfaceKit();
    if (current) {
        const auto inScene = surfacesIn(editor->root(ViewerSlot::Top));
        EXPECT_NE(std::find(inScene.begin(), inScene.end(), current), inScene.end())
            << "the current surface is in the scene";
    }
    if (dialog()->addButton()->isEnabled())
        ASSERT_NO_FATAL_FAILURE(clickButton(dialog()->addButton()));
    pump();
    // The drawn face is reopened from its own selection: select it, Add, one more click, End.
    toolbarCommand(cmd::ShapeEdit);
    ASSERT_TRUE(waitFor([&] { return editor->editMode() == 0; }));
    // Near its second corner, beyond the case's own ground (which lies in the same plane).
    const SbVec3f centre = (programPoint(drawn, pointsOf(drawn)[0]) + programPoint(drawn, pointsOf(drawn)[1]) +
                            programPoint(drawn, pointsOf(drawn)[2])) / 3.0f;
    const SbVec3f corner = programPoint(drawn, pointsOf(drawn)[1]);
    input.click(plan, pixelOf(ViewerSlot::Top, centre + (corner - centre) * 0.8f));
    input.sync();
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == drawn; }));
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog()->addButton()));
    ASSERT_TRUE(waitFor([&] { return editor->editMode() == 7 && drawn->indexCount() == 3; }));
    input.click(plan, middle + QPoint(-plan->width() / 6, -plan->height() / 6));
    input.sync();
    ASSERT_TRUE(waitFor([&] { return drawn->vertexCount() == 4; }));
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog()->endButton()));
    ASSERT_TRUE(waitFor([&] { return drawn->indexCount() == 5; }));
    EXPECT_EQ(indicesOf(drawn), Indices({0, 1, 2, 3, -1}));
    picture("editor3d-surface-grown-after-light");
    drawn->unref();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(SurfaceEditorWindowTest, ADrawnSurfaceIsSavedReopenedAndSentToTheMethodAsPatches)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    toolbarCommand(cmd::ShapeSurface);
    ASSERT_TRUE(waitFor([&] { return dialog() && dialog()->isVisible(); }));
    PickableSurfaceKit* kit = editor->toolController().currentSurfaceKit();
    ASSERT_NE(kit, nullptr);
    // Three vertices typed (ft) and Enter each: one vertex per Apply.
    // (z points down: 1 ft above the ground and its road.)
    const char* typed[3][3] = {{"-20", "-20", "-1"}, {"20", "-20", "-1"}, {"20", "20", "-1"}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(typePoint(typed[i][0], typed[i][1], typed[i][2]));
        ASSERT_TRUE(waitFor([&] { return kit->vertexCount() == i + 1; })) << i;
    }
    ASSERT_TRUE(waitFor([&] { return dialog()->endButton()->isEnabled(); }));
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog()->endButton()));
    ASSERT_TRUE(waitFor([&] { return kit->indexCount() == 4; }));
    EXPECT_FALSE(dialog()->endButton()->isEnabled()) << "End rests once the face is closed";
    toolbarCommand(cmd::ShapeEdit);
    ASSERT_TRUE(waitFor([&] { return editor->editMode() == 0; }));
    const std::vector<SbVec3f> drawn = {programPoint(kit, pointsOf(kit)[0]), programPoint(kit, pointsOf(kit)[1]),
                                        programPoint(kit, pointsOf(kit)[2])};
    EXPECT_TRUE(drawn[1].equals(SbVec3f(240, -240, -12), 0.01f)) << drawn[1][0] << " " << drawn[1][1];
    // Drawn anticlockwise seen from above, the face looks down (z points down): it is turned over
    // with the face mode's Rev Nrml so that it faces up, as a road surface must.
    SurfaceEditorDialog* d = dialog();
    ASSERT_NO_FATAL_FAILURE(clickRadio(d->pickRadio(SurfacePickMode::Face)));
    ASSERT_TRUE(waitFor([&] { return kit->editMode() == PickableSurfaceKit::FacePicking; }));
    input.click(area(ViewerSlot::Top), pixelOf(ViewerSlot::Top, (drawn[0] + drawn[1] + drawn[2]) / 3.0f));
    input.sync();
    ASSERT_TRUE(waitFor([&] { return kit->pickedFace() == 0; }));
    ASSERT_NO_FATAL_FAILURE(clickButton(d->reverseButton()));
    ASSERT_TRUE(waitFor([&] { return indicesOf(kit) == Indices({2, 1, 0, -1}); }));
    const int surfaceType = kit->poSurfaceType.getValue();
    command(cmd::EditorClose);
    ASSERT_TRUE(waitFor([&] { return Editor::current() == nullptr && !isEditorOpen(); }));

    // Saved, opened again: the surface with its points and face; a second save writes the same bytes.
    const std::string first = environment.file("surface.qel");
    save(first);
    ASSERT_FALSE(apptest::fileBytes(first).empty());
    close();
    open(first);
    command(cmd::ModeEnvironment);
    ASSERT_NE(model().sceneRoot(), nullptr);
    int found = 0;
    for (PickableSurfaceKit* surface : surfacesIn(model().sceneRoot())) {
        auto* points = static_cast<SoCoordinate3*>(surface->getPart("poObject.coordinate3", FALSE));
        if (!points || points->point.getNum() != 3 || indicesOf(surface) != Indices({2, 1, 0, -1}))
            continue;
        found += points->point[1].equals(SbVec3f(240, -240, -12), 0.01f) && surface->poSurfaceType.getValue() == surfaceType;
    }
    EXPECT_EQ(found, 1) << "the drawn surface came back";
    const std::string second = environment.file("surface-again.qel");
    save(second);
    EXPECT_TRUE(apptest::sameBytes(apptest::fileBytes(second), apptest::fileBytes(first)));

    // The case's event run by the stand-in: the environment's patches hold the drawn triangle.
    auto* events = running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events);
    ASSERT_NE(events, nullptr);
    CalcNode* event = events->getCurrentNode();
    ASSERT_NE(event, nullptr);
    command(cmd::ModeEvent);
    ASSERT_TRUE(waitFor([&] { return running->view()->mode() == Mode::Event; }));
    const std::string log = environment.file("standin-record.log");
    PhysicsProcess* process = running->view()->physicsProcess();
    process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + log});
    event->info.simControls.maxTime = 0.2f;
    command(cmd::PlayPlay);
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    const auto received = standin::lastPass(standin::readRecordLog(log));
    const auto polys = standin::messagesOfType(received, int(MessageType::ENVIRON_POLYS));
    ASSERT_EQ(polys.size(), 1u);
    const std::vector<unsigned char>& bytes = polys[0];
    ASSERT_EQ(bytes.size() % sizeof(EnSurfacePatch), 0u);
    int triangles = 0;
    for (size_t at = 0; at < bytes.size(); at += sizeof(EnSurfacePatch)) {
        EnSurfacePatch patch;
        std::memcpy(&patch, bytes.data() + at, sizeof patch);
        int matched = 0;
        for (const SbVec3f& corner : drawn)
            for (int c = 0; c < 3; ++c)
                matched += SbVec3f(patch.corners[c][0], patch.corners[c][1], patch.corners[c][2]).equals(corner, 0.01f);
        triangles += matched == 3 && patch.surfaceType == surfaceType;
    }
    EXPECT_EQ(triangles, 1) << "the drawn triangle among " << bytes.size() / sizeof(EnSurfacePatch) << " patches";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

}  // namespace surfaceeditorwindow
