// The 3-D editor as a user works it in the running program: the sample crossing opened, Ctrl+L in
// Environment mode, objects inserted from the editor toolbar, placed, dragged and picked with
// the mouse in the viewers, deleted with the D key, the manipulators switched, and the editor
// closed; the case saved, opened again and saved once more. Clicks, drags and keys go through
// the X server; pictures of the four viewers are saved to look at.
#include "app/tests/window/HeldMouse.h"
#include "app/AutoSave.h"
#include "app/CommandIds.h"
#include "app/TimerMgr.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "app/tests/window/WindowTestSupport.h"
#include "editor3d/Editor.h"
#include "editor3d/EditorGeometry.h"
#include "editor3d/ObjectFiles.h"
#include "editor3d/dialogs/LightEditorDialog.h"
#include "editor3d/dialogs/ObjectAttributesDialog.h"
#include "editor3d/dialogs/ShapeEditorDialog.h"
#include "editor3d/dialogs/SurfaceEditorDialog.h"
#include "editor3d/dialogs/TextureEditorDialog.h"
#include "editor3d/dialogs/ViewerOptionsDialog.h"
#include "editor3d/viewers/Editor3dLayer.h"
#include "editor3d/viewers/FourView.h"
#include "environment/CEnvironmentMaterialProperties.h"
#include "environment/EnvironmentLayer.h"
#include "foundation/Configuration.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "kits/runtime/SceneWalk.h"
#include "methods/StandInRecordLog.h"
#include "model/records/MessageType.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/PickableTextKit.h"
#include "model/EnvironmentScene.h"
#include "model/records/SignalTable.h"
#include "translator/tests/SitePlan.h"

#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/Qt/viewers/SoQtViewer.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/nodes/SoTextureCoordinatePlane.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QGLWidget>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using editor3d::Editor;
using editor3d::ViewerSlot;

using windowtest::HeldMouse;

// The program's layers of the environment and the 3-D editor, as main() installs them.
class EditorLayersInstalled {
public:
    // Sets up the dialogs of both layers as one scoped object. The fixture holds it as a member
    // declared before the running program, so the dialogs are in place when the first window opens
    // and are taken away after the last program object has gone.
    EditorLayersInstalled()
    {
        installEnvironmentDialogs();
        installEditor3dDialogs();
    }
    ~EditorLayersInstalled()
    {
        // Undone in the reverse order of the constructor: for as long as the 3-D editor's dialogs
        // are installed, the environment's are installed too.
        removeEditor3dDialogs();
        removeEnvironmentDialogs();
    }
};

// The sample is read from the build tree, so the tests need a build that has laid out its
// resources. SetUp copies it into the test's own folder, and the shipped file itself is not
// written to.
std::string samplePath()
{
    return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
}

// Holds what the window tests share: a private folder, recorded messages, the running program, and
// mouse and keys sent through the X server. The usual path is SetUp, which opens a copy of the
// sample, then launch(), which opens the editor and fills the editor pointer, then the test's own
// steps. After an EditorClose or a close() the editor pointer is stale until launch() runs again,
// while fourView(), area() and model() look their objects up at each call.
class Editor3dWindowTest : public ::testing::Test {
protected:
    // A failed ASSERT here stops the set-up, and GoogleTest then skips the test body but still
    // runs TearDown, which is why close() has to cope with a program that was not started.
    void SetUp() override
    {
        ASSERT_TRUE(input.connected());
        const apptest::Bytes shipped = apptest::fileBytes(samplePath());
        ASSERT_FALSE(shipped.empty());
        casePath = environment.file("crossing.qel");
        // The stream is a temporary, destroyed at the end of this statement. That flushes and
        // closes the file, so the copy is complete on disk before open() reads it on the next
        // line.
        std::ofstream(casePath, std::ios::binary).write(shipped.data(), std::streamsize(shipped.size()));
        open(casePath);
    }
    void TearDown() override { close(); }
    // Call close() first when a program is already running. The assignment builds the new
    // RunningApp before it destroys the one held, so without the close two programs would exist
    // side by side in one process for a moment. A failed ASSERT leaves open() alone, not the test
    // that called it.
    void open(const std::string& path)
    {
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string>{path});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
    }
    void close()
    {
        // The guard covers a TearDown that follows a set-up stopped before open(). The modified
        // mark is cleared before the program goes, so changes a test left unsaved do not count as
        // pending work when the window is taken down.
        if (running)
            running->document()->setModified(0);
        running.reset();
    }
    // Hands out waiting events for at most 20 ms and returns sooner when none are left. One call
    // is no proof that an X event has arrived, so steps that depend on a result follow it with
    // waitFor.
    static void pump() { QApplication::processEvents(QEventLoop::AllEvents, 20); }
    // Runs the event loop again and again until the condition holds, and gives false when the time
    // of pumpUntil runs out. The condition is evaluated many times, so what it does on the side,
    // such as rendering or refreshing command states, has to bear repetition.
    bool waitFor(const std::function<bool()>& condition) { return pumpUntil(pump, condition); }
    // Triggers the action in the program without the X server. When the command opens a modal
    // dialog, this call does not return until that dialog has closed, so whatever is to answer the
    // dialog has to be armed beforehand with whenModal.
    void command(int id) { running->frame()->action(id)->trigger(); }
    // The command's button on a toolbar clicked, or its action triggered when no bar shows it.
    void toolbarCommand(int id)
    {
        // The enabled state is brought up to date first. A button still shown disabled from before
        // the last selection would fail the check below although the command is available by now.
        running->frame()->refreshCommandStates();
        QAction* action = running->frame()->action(id);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << id;
        // Takes the first visible toolbar that shows a visible button for the action and clicks
        // the button's middle through the server. A button pushed off a bar that is too narrow is
        // not visible, and then the loop ends without a click and the action is triggered
        // directly.
        for (QToolBar* bar : running->frame()->findChildren<QToolBar*>()) {
            QWidget* button = bar->isVisible() ? bar->widgetForAction(action) : nullptr;
            if (button && button->isVisible()) {
                input.click(button, button->rect().center());
                input.sync();
                // One short round of events, which may end before the command has finished its
                // work. Callers wait for the effect they need, for example the object count going
                // up by one.
                pump();
                return;
            }
        }
        action->trigger();
        pump();
    }
    void save(const std::string& path)
    {
        // The view's Save As question is replaced by an answer: the given path, the title the case
        // already has, and true for accepted. The path is captured by value because the function
        // object stays with the view after save() has returned. It goes with the program, so
        // save() sets it anew each time.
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
        // Looked up at each call, because close() and open() put another document with another
        // model in its place. A reference kept from this function must not outlive the program it
        // came from.
        return *running->document()->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment)->model();
    }
    // Environment mode, then Ctrl+L typed into the main window: the editor and its viewers.
    void launch(int layout = 4)
    {
        // The viewer options' layout, as the user chose it before (a new program shows the
        // perspective viewer alone).
        // (-1: the layout the configuration holds.)
        if (layout >= 0)
            theConfiguration()->editorViewerLayout = layout;
        else
            layout = theConfiguration()->editorViewerLayout;
        // The mode change comes before the key, since Ctrl+L is typed for Environment mode here,
        // and the wait below makes sure the view has arrived in it.
        command(cmd::ModeEnvironment);
        ASSERT_TRUE(waitFor([&] { return running->view()->mode() == Mode::Environment; }));
        // The key goes to the active window: wait until the window manager-less server has made
        // the main window active, else a loaded machine loses the key.
        running->frame()->activateWindow();
        ASSERT_TRUE(waitFor([&] { return running->frame()->isActiveWindow(); }));
        input.typeKey(running->frame(), 'l', XServerInput::kControl);
        input.sync();
        // The three parts are ordered so that each guards the next: the editor exists, its
        // four-viewer widget can be found, and that widget is on the screen. The pointer is tested
        // before it is used because the widget may appear some event rounds after the editor.
        ASSERT_TRUE(waitFor([&] { return Editor::current() != nullptr && fourView() && fourView()->isVisible(); }))
            << "Ctrl+L opens the editor";
        // Fetched afresh at each launch, since a test may close the editor and open it again, and
        // the pointer from the launch before would then point at an editor that is gone.
        editor = Editor::current();
        for (ViewerSlot slot : editor3d::kViewerSlots) {
            // With a single-viewer layout the number is the index of the slot shown: 0 is Top, 1
            // is Front, 3 is Perspective. The other viewers are hidden then and would fail the
            // visibility wait, so they are passed over. With 4 the four viewers are waited for one
            // after another.
            if (layout != 4 && editor3d::slotIndex(slot) != layout)
                continue;
            ASSERT_TRUE(waitFor([&] { return area(slot)->isVisible() && area(slot)->width() > 50; }))
                << editor3d::slotIndex(slot);
            // The viewer drawn at its drawing area's size: a loaded machine lays the viewers out
            // and draws them later, and picks and projections made before would use the
            // viewport of the size before.
            ASSERT_TRUE(waitFor([&] {
                // Rendering inside the condition is what lets the viewport catch up with the
                // widget's size. Without it the comparison on the next line could go on seeing the
                // old size until the wait runs out.
                fourView()->render();
                return viewportFitsArea(slot);
            })) << editor3d::slotIndex(slot);
        }
    }
    // Tells whether picks and projections in a viewer can be trusted to match the screen. Three
    // things have to agree: the viewer widget lies exactly on its rectangle of the layout, its
    // drawing area fits inside that rectangle, and the Inventor viewport has the drawing area's
    // size in device pixels.
    bool viewportFitsArea(ViewerSlot slot) const
    {
        QWidget* drawing = area(slot);
        // The viewer in its place of the layout and its drawing area laid out in it (both are made
        // at the whole window's size).
        const editor3d::ViewerRect place = editor3d::viewerRectangles(
            fourView()->layout(), fourView()->width(), fourView()->height())[editor3d::slotIndex(slot)];
        if (fourView()->viewerWidget(slot)->geometry() != QRect(place.x, place.y, place.width, place.height))
            return false;
        // The drawing area may be smaller than its place, because the viewer can have decoration
        // around it. Being larger means that it still has the size it was made with and has not
        // been laid out yet.
        if (drawing->width() > place.width || drawing->height() > place.height)
            return false;
        const double ratio = drawing->devicePixelRatioF();
        const SbVec2s size = editor->view(slot)->viewportRegion().getWindowSize();
        // Qt measures in logical pixels and the viewport in device pixels, so the size is scaled
        // and rounded before the comparison. At a ratio of 1.5 a width of 401 gives 601.5, which
        // rounds to 602.
        return size[0] == short(std::lround(drawing->width() * ratio)) &&
               size[1] == short(std::lround(drawing->height() * ratio));
    }
    // Null while no editor is open, as the widget is searched for below the view at each call. The
    // helpers that go through it, area() among them, use the result unchecked and so belong after
    // a launch().
    editor3d::FourView* fourView() const { return running->view()->findChild<editor3d::FourView*>(); }
    QWidget* area(ViewerSlot slot) const { return fourView()->drawingArea(slot); }
    int objectCount(ViewerSlot slot) const
    {
        // The children of a root before kFirstObjectChild are not objects of the case and are left
        // out. Tests compare the result with a count taken earlier instead of a fixed number,
        // because the sample brings objects of its own.
        return editor->root(slot)->getNumChildren() - Editor::kFirstObjectChild;
    }
    // The kit of a root's object child.
    PickableShapeKit* kitAt(ViewerSlot slot, int child) const
    {
        // The index counts the root's children directly, so the first object is at
        // kFirstObjectChild and the newest is usually the last child; a new light is the exception
        // and comes in at kFirstObjectChild. A child is either the kit itself or a separator with
        // the kit as its first child, and both forms are resolved here.
        SoNode* node = editor->root(slot)->getChild(child);
        if (!node->isOfType(PickableShapeKit::getClassTypeId()))
            node = static_cast<SoSeparator*>(node)->getChild(0);
        return static_cast<PickableShapeKit*>(node);
    }
    // Where a kit's origin shows in a viewer (the drawing area's own coordinates).
    QPoint pixelOf(ViewerSlot slot, PickableShapeKit* kit) const
    {
        // The editor projects points of the program axes.
        SbVec2s pixel;
        // A point that cannot be projected gives (-1, -1), which lies outside the widget. Callers
        // pass the result straight to a click or a press, so it is meant for objects that the
        // viewer shows.
        if (!editor->projectToScreen(editor->view(slot), kit->getTransform()->translation.getValue(), pixel))
            return QPoint(-1, -1);
        const double ratio = area(slot)->devicePixelRatioF();
        const int height = editor->view(slot)->viewportRegion().getWindowSize()[1];
        // Inventor counts pixels upwards from the bottom edge in device pixels, Qt downwards from
        // the top in logical ones. With a viewport 600 high and a ratio of 2, the pixel (300, 100)
        // becomes (150, 249): 600 - 1 - 100 is 499, halved and cut to a whole number.
        return QPoint(int(pixel[0] / ratio), int((height - 1 - pixel[1]) / ratio));
    }
    // The environment's scene written as text, a line each.
    std::vector<std::string> sceneLines() const
    {
        SoOutput out;
        // The output starts with 64 KiB from malloc and grows through realloc, so the scene's size
        // need not be known beforehand. Memory from new would not do here, because realloc works
        // on malloc's blocks.
        out.setBuffer(std::malloc(1 << 16), 1 << 16, std::realloc);
        SoWriteAction writer(&out);
        writer.apply(model().sceneRoot());
        void* buffer = nullptr;
        size_t size = 0;
        // The address is asked for after writing, since a growing buffer may have been moved by
        // realloc. This is also the pointer that has to be freed at the end, not the one first
        // handed in.
        out.getBuffer(buffer, size);
        std::vector<std::string> lines;
        std::string line;
        for (size_t i = 0; i < size; ++i) {
            const char c = static_cast<const char*>(buffer)[i];
            // A line is stored when its newline is met, so characters after the last newline would
            // not be returned. The newline itself is dropped, which lets callers compare the lines
            // as plain strings.
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        out.resetBuffer();
        std::free(buffer);
        return lines;
    }
    // A pixel of a viewer (the drawing area's own coordinates) over one of the case's own
    // objects, and that object: the middle of the objects, looked for with the viewer's pick.
    PickableShapeKit* objectUnderPixel(ViewerSlot slot, QPoint& at) const
    {
        SoQtViewer* viewer = fourView()->viewer(slot);
        // The pick uses the same viewport region as the editor's view, so the device pixels tried
        // below and the ones the viewer draws are the same. The answer is turned into Qt's
        // coordinates at the end.
        const SbViewportRegion region = editor->view(slot)->viewportRegion();
        const SbVec2s size = region.getWindowSize();
        const double ratio = area(slot)->devicePixelRatioF();
        SoRayPickAction pick(region);
        // From the middle outwards, so that the object lies well inside the viewer.
        for (int ring = 0; ring < 20; ++ring) {
            // Eight directions are tried at a distance that grows by 1/45 of the viewport with
            // each ring. In a viewer 900 pixels wide, ring 3 looks 3 * 900 / 45 = 60 pixels from
            // the middle. Ring 0 is the middle itself, and the last ring, 19, reaches about 42
            // percent of the size, still inside the viewport.
            for (int corner = 0; corner < 8; ++corner) {
                static const int dx[] = {0, 1, 0, -1, 1, 1, -1, -1};
                static const int dy[] = {1, 0, -1, 0, 1, -1, 1, -1};
                const int x = size[0] / 2 + dx[corner] * ring * size[0] / 45;
                const int y = size[1] / 2 + dy[corner] * ring * size[1] / 45;
                pick.setPoint(SbVec2s(short(x), short(y)));
                // The viewer's whole scene graph is picked, not the editor's root alone, because a
                // ray can be made from a pixel only when the traversal meets the camera.
                pick.apply(viewer->getSceneManager()->getSceneGraph());
                const SoPickedPoint* picked = pick.getPickedPoint();
                if (!picked)
                    continue;
                const SoPath* path = picked->getPath();
                // Walks from the deepest node towards the root, so the innermost kit is the first
                // one met. The full path length is needed because an Inventor path stops at a node
                // kit as far as its plain length tells, and the parts inside are left out of it.
                for (int i = fullPathLength(path) - 1; i >= 0; --i) {
                    SoNode* node = path->getNode(i);
                    if (!node->isOfType(PickableShapeKit::getClassTypeId()))
                        continue;
                    auto* kit = static_cast<PickableShapeKit*>(node);
                    // A light, a signal or a group ends the walk up this path, and the next
                    // direction is tried. Tests that want one of the case's plain objects thus do
                    // not get a kit that behaves differently when it is dragged.
                    if (kit->isLight() || kit->isSignal() || kit->isGroup())
                        break;
                    at = QPoint(int(x / ratio), int((size[1] - 1 - y) / ratio));
                    return kit;
                }
            }
        }
        return nullptr;
    }
    int selectedIn(ViewerSlot slot, PickableShapeKit* kit) const
    {
        SoSelection* r = editor->root(slot);
        // Gives 1 when exactly one path is selected in this root and that path ends at the kit. A
        // selection that reached down to a part of the kit has another tail and gives 0. The same
        // kit pointer can be asked for in the four roots, because they share the kits.
        return r->getNumSelected() == 1 && r->getPath(0)->getTail() == kit ? 1 : 0;
    }
    void drag(ViewerSlot slot, QPoint from, QPoint to)
    {
        QWidget* at = area(slot);
        mouse.press(at, from);
        mouse.sync();
        // Each step waits until the editor has taken it (the button held, then the position
        // readout moved): on a loaded machine the moves would otherwise pile up behind the release.
        waitFor([&] { return editor->viewWithButtonHeld() != nullptr; });
        for (int step = 1; step <= 4; ++step) {
            const std::string shown = running->view()->statusText();
            mouse.moveHeld(at, from + (to - from) * step / 4);
            mouse.sync();
            waitFor([&] { return running->view()->statusText() != shown; });
        }
        mouse.release(at, to);
        mouse.sync();
        pump();
    }
    // A press on the object where a viewer shows it, then the mouse moved with the button held to
    // a point in four steps, each waited for until the object followed; the release.
    void dragObject(ViewerSlot slot, PickableShapeKit* kit, QPoint to)
    {
        QWidget* at = area(slot);
        // The press lands on the projected origin of the kit, so the kit has to be drawn there. An
        // object whose origin lies off its shape, as one of the case may, needs a press at a
        // picked pixel instead.
        const QPoint from = pixelOf(slot, kit);
        mouse.press(at, from);
        mouse.sync();
        for (int step = 1; step <= 4; ++step) {
            // The place is read before the move, so that the wait below sees a change made by this
            // very step. The four moves go to a quarter, half, three quarters and the whole of the
            // way. The target has to be far enough off that each of them shifts the object.
            const SbVec3f was = kit->getTransform()->translation.getValue();
            mouse.moveHeld(at, from + (to - from) * step / 4);
            mouse.sync();
            // Checked with EXPECT on purpose: an ASSERT would leave the function with the mouse
            // button still held down, and the input of the steps after it would be taken for a
            // drag.
            EXPECT_TRUE(waitFor([&] { return kit->getTransform()->translation.getValue() != was; })) << step;
        }
        mouse.release(at, to);
        mouse.sync();
        pump();
    }
    // The object dialog of a kind, as the tool controller keeps it (null before it was made).
    editor3d::ShapeEditorDialog* shapeDialog(editor3d::DialogKind kind) const
    {
        // The dynamic_cast gives null both for a dialog that has not been made yet and for one
        // that is not a shape dialog, so callers have a single null to test for. The light,
        // surface and texture editors are reached in other ways.
        auto* made = dynamic_cast<editor3d::ShapeObjectDialog*>(editor->toolController().dialog(kind));
        return made ? made->window() : nullptr;
    }
    // A field's text replaced the way a user does it: a click into it, Ctrl+A, the new text typed.
    void typeInto(QLineEdit* edit, const std::string& text)
    {
        // Keys go to the widget with the focus in the active window. Activation and focus are
        // therefore each waited for before typing, else the first characters could end up in
        // another window.
        edit->window()->activateWindow();
        ASSERT_TRUE(waitFor([&] { return edit->window()->isActiveWindow(); }));
        input.click(edit, edit->rect().center());
        input.sync();
        ASSERT_TRUE(waitFor([&] { return edit->hasFocus(); }));
        // Selecting the old text makes the first typed character replace it. What is typed is not
        // applied by this helper: the numeric and text fields take effect when a test sends
        // Return.
        input.typeKey(edit, 'a', XServerInput::kControl);
        for (char c : text)
            input.typeKey(edit, static_cast<unsigned char>(c));
        input.sync();
        // The whole text has to have arrived before the function returns. A Return sent while
        // characters are still on their way could otherwise apply half a number.
        ASSERT_TRUE(waitFor([&] { return edit->text() == QString::fromStdString(text); })) << edit->text().toStdString();
    }
    // A key typed into the widget that has the focus in a window, and the events handed out.
    void typeKeyInto(QWidget* widget, uint32_t key)
    {
        // One key, one sync and one round of events. The reaction may come later, so a test that
        // relies on it waits afterwards.
        input.typeKey(widget, key);
        input.sync();
        pump();
    }
    QString picture(const std::string& name)
    {
        fourView()->render();
        // Drawing and event handling alternate four times, so that redraws which a render sets off
        // are carried out before the picture is taken. A single pass could catch a viewer half way
        // through a change.
        for (int i = 0; i < 4; ++i) {
            for (ViewerSlot slot : editor3d::kViewerSlots)
                fourView()->viewer(slot)->render();
            pump();
        }
        // The scale factor goes into the file name, so runs at several scales leave their pictures
        // side by side instead of overwriting one another.
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
        const std::string file = apptest::screenshotPath(name + "-scale" + scale.toStdString());
        apptest::windowPicture(running->frame()).save(QString::fromStdString(file));
        return QString::fromStdString(file);
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    EditorLayersInstalled layers;
    // Declared after the folder, the message recorder and the dialog layers. C++ destroys members
    // in reverse order, so a program that still exists at the end goes first, while what it uses
    // is still there.
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput input;
    HeldMouse mouse;
    std::string casePath;
    // Not owned. Filled by launch() and left untouched when the editor closes, so it must not be
    // used between an EditorClose and the next launch().
    Editor* editor = nullptr;
};

}  // namespace

// Follows one box through its whole life with real input: insertion, drag, deselection, selection
// by click, a change of manipulator and deletion. After the steps that add, select or remove an
// object the four roots are looked at separately, because an object that changed in one viewer
// alone is the error this test is there to find.
TEST_F(Editor3dWindowTest, BoxInsertedPlacedDraggedPickedAndDeletedWithMouseAndKeys)
{
    // The wrapper is needed because a failed ASSERT inside launch() returns from launch() alone.
    // Without it the test would go on with a null editor pointer.
    ASSERT_NO_FATAL_FAILURE(launch());
    const int before = objectCount(ViewerSlot::Front);
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(objectCount(slot), before) << "the same objects in every root";
    picture("editor3d-launched");

    // Insert Box: one 120-unit cube in each root, placed at once where its Box Editor says.
    toolbarCommand(cmd::ShapeBox);
    // The count is waited for because the click on the toolbar travels through the X server. The
    // exact value before + 1 also catches an insertion that adds the box twice.
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 1; }));
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(objectCount(slot), before + 1) << "one child, not two; root " << editor3d::slotIndex(slot);
    PickableShapeKit* box = kitAt(ViewerSlot::Perspective, editor->root(ViewerSlot::Perspective)->getNumChildren() - 1);
    ASSERT_TRUE(box->isOfType(PickableCubeKit::getClassTypeId()));
    // 120 units are 10 ft, at the 12 units to a foot that the editor dialogs convert with.
    EXPECT_EQ(static_cast<SoCube*>(box->getShape())->width.getValue(), 120.0f);
    EXPECT_EQ(editor->editMode(), 0) << "the Box Editor's placement ends the creation";
    editor3d::ShapeEditorDialog* boxEditor = shapeDialog(editor3d::DialogKind::Box);
    ASSERT_NE(boxEditor, nullptr);
    EXPECT_TRUE(boxEditor->isVisible());

    // A drag on it carries it along and shows where.
    QWidget* front = area(ViewerSlot::Front);
    // A sixth of the width to the right and an eighth of the height up. The minus sign is there
    // because Qt's y grows downwards. Shares of the viewer's size keep the target inside it at
    // every window size and scale.
    const QPoint to = front->rect().center() + QPoint(front->width() / 6, -front->height() / 8);
    running->view()->setStatusText("");
    dragObject(ViewerSlot::Front, box, to);
    const SbVec3f dragged = box->getTransform()->translation.getValue();
    EXPECT_GT(dragged[0], 100.0f) << "carried to the right of the middle";
    EXPECT_NE(running->view()->statusText().find(", "), std::string::npos)
        << "the position readout: " << running->view()->statusText();
    picture("editor3d-box-dragged");

    // A click beside it lets go of any selection; a click on it selects the kit, not a part of
    // it, in all four roots.
    input.click(front, QPoint(front->width() / 10, front->height() / 10));
    input.sync();
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == nullptr; }));
    const QPoint onBox = pixelOf(ViewerSlot::Front, box);
    // Closes the circle of the drag: the kit's new origin is projected back to the screen and has
    // to land within 4 pixels, x and y distances added, of the place where the button was let go.
    EXPECT_LE((onBox - to).manhattanLength(), 4) << "the box's middle under the mouse";
    input.click(front, onBox);
    input.sync();
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == box; }));
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(selectedIn(slot, box), 1) << "root " << editor3d::slotIndex(slot);
    // The selection is mirrored in the four roots, yet the editor keeps the root of the viewer
    // that was clicked as the current one.
    EXPECT_EQ(editor->currentSelectionRoot(), editor->root(ViewerSlot::Front));

    // Direct to Jack hides the box highlights, back to Direct shows them.
    toolbarCommand(cmd::ManipulatorJack);
    EXPECT_FALSE(fourView()->boxHighlightVisible());
    picture("editor3d-jack");
    toolbarCommand(cmd::ManipulatorDirect);
    EXPECT_TRUE(fourView()->boxHighlightVisible());
    // Switching the manipulators must leave the selection in place, and the deletion below depends
    // on it, because D works on the current object.
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == box; }));

    // D in the viewer deletes it from every root.
    input.typeKey(front, 'd');
    input.sync();
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before; }));
    for (ViewerSlot slot : editor3d::kViewerSlots)
        EXPECT_EQ(objectCount(slot), before) << editor3d::slotIndex(slot);
    EXPECT_EQ(editor->currentObject(), nullptr);

    // A surface left without a face leaves nothing behind.
    toolbarCommand(cmd::ShapeSurface);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 1; }))
        << objectCount(ViewerSlot::Front) << " objects for " << before << ", mode " << editor->editMode();
    // Leaving the creation through the edit command ends the surface that has no face yet. The
    // count has to drop back to where it started, in contrast to the box, which is complete as
    // soon as it has been inserted.
    toolbarCommand(cmd::ShapeEdit);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before; }));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// Carries two objects from the open editor into the saved file: a box placed by dragging and a
// text placed by typing. Their places are remembered as numbers before the editor closes. They are
// then looked for in the model's scene, and again after saving and opening, since the kit pointers
// mean nothing once the program has been closed.
TEST_F(Editor3dWindowTest, ANewBoxAndATextTypedInItsEditorReachTheSavedCase)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const int before = objectCount(ViewerSlot::Perspective);
    QWidget* front = area(ViewerSlot::Front);
    toolbarCommand(cmd::ShapeBox);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 1; }));
    PickableShapeKit* box = kitAt(ViewerSlot::Perspective, editor->root(ViewerSlot::Perspective)->getNumChildren() - 1);
    // Dragged off the middle so that its place differs from where new objects start. The search by
    // place further down would otherwise not be able to tell the box from another object.
    dragObject(ViewerSlot::Front, box, front->rect().center() + QPoint(front->width() / 5, -front->height() / 6));
    const SbVec3f boxPlace = box->getTransform()->translation.getValue();

    // Text: its editor shows; a new text, height and place typed, Enter in the text field applies.
    toolbarCommand(cmd::ShapeText);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 2; }));
    auto* text = static_cast<PickableTextKit*>(
        kitAt(ViewerSlot::Perspective, editor->root(ViewerSlot::Perspective)->getNumChildren() - 1));
    ASSERT_TRUE(text->isOfType(PickableTextKit::getClassTypeId()));
    editor3d::ShapeEditorDialog* textEditor = shapeDialog(editor3d::DialogKind::Text);
    ASSERT_NE(textEditor, nullptr);
    ASSERT_TRUE(waitFor([&] { return textEditor->isVisible(); }));
    EXPECT_EQ(textEditor->textEdit()->text(), "TEXT");
    // The fields X and height are typed but stay without effect until Return is pressed in the
    // text field. That one key applies the three values together, which the checks after it
    // confirm.
    ASSERT_NO_FATAL_FAILURE(typeInto(textEditor->edit(editor3d::ShapeField::X), "-10"));
    ASSERT_NO_FATAL_FAILURE(typeInto(textEditor->edit(editor3d::ShapeField::TextHeight), "4"));
    ASSERT_NO_FATAL_FAILURE(typeInto(textEditor->textEdit(), "Main St"));
    typeKeyInto(textEditor->textEdit(), XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] { return text->getText() == "Main St"; }))
        << text->getText() << " messages: " << messages.lastText() << " current "
        << (editor->toolController().currentKit() == text) << (editor->toolController().currentKit() != nullptr);
    // The dialog takes feet and the scene holds units, 12 to a foot: a height of 4 becomes 48, and
    // an X of -10 becomes -120.
    EXPECT_EQ(text->getTextHeight(), 48.0f) << "4 ft";
    const SbVec3f textPlace = text->getTransform()->translation.getValue();
    EXPECT_EQ(textPlace[0], -120.0f) << "-10 ft";
    EXPECT_TRUE(textEditor->isVisible()) << "Enter keeps the editor open";
    picture("editor3d-box-and-text");
    apptest::windowPicture(textEditor)
        .save(QString::fromStdString(apptest::screenshotPath(
            "editor3d-text-editor-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString())));

    // Closing the editor gives the environment its scene with both.
    command(cmd::EditorClose);
    ASSERT_TRUE(waitFor([&] { return Editor::current() == nullptr && !isEditorOpen(); }));
    auto kitsNear = [](SoNode* scene, const SbVec3f& place) {
        // Counts the kits whose own translation lies within 0.01 units of a place. The search is
        // told to look at nodes that ordinary traversal would skip, such as the hidden children of
        // a switch. Translations of enclosing nodes are not added, so it suits objects that lie
        // directly in the scene.
        SoSearchAction search;
        search.setType(PickableShapeKit::getClassTypeId());
        search.setInterest(SoSearchAction::ALL);
        search.setSearchingAll(TRUE);
        search.apply(scene);
        int found = 0;
        for (int i = 0; i < search.getPaths().getLength(); ++i) {
            auto* kit = static_cast<PickableShapeKit*>(search.getPaths()[i]->getTail());
            if (SoTransform* transform = kit->getTransform())
                found += (transform->translation.getValue() - place).length() < 0.01f;
        }
        return found;
    };
    ASSERT_NE(model().sceneRoot(), nullptr);
    // Exactly one is asked for: 0 would mean that the object was lost when the editor handed back
    // the scene, 2 that it was handed over twice.
    EXPECT_EQ(kitsNear(model().sceneRoot(), boxPlace), 1);
    EXPECT_EQ(kitsNear(model().sceneRoot(), textPlace), 1);

    // Saved, opened again: both where they were; a second save writes the same bytes.
    const std::string first = environment.file("edited.qel");
    save(first);
    ASSERT_FALSE(apptest::fileBytes(first).empty());
    // The program is closed completely before the file is opened again, so what is found next can
    // have come from the file alone and not from a scene still in memory.
    close();
    open(first);
    command(cmd::ModeEnvironment);
    ASSERT_NE(model().sceneRoot(), nullptr);
    EXPECT_EQ(kitsNear(model().sceneRoot(), boxPlace), 1) << "the box where it was put";
    EXPECT_EQ(kitsNear(model().sceneRoot(), textPlace), 1) << "the text where it was put";
    {
        // The place alone does not prove that the typed words survived. This second search goes by
        // type and compares the text and the height of 48 units.
        SoSearchAction search;
        search.setType(PickableTextKit::getClassTypeId());
        search.setInterest(SoSearchAction::ALL);
        search.setSearchingAll(TRUE);
        search.apply(model().sceneRoot());
        int typed = 0;
        for (int i = 0; i < search.getPaths().getLength(); ++i) {
            auto* kit = static_cast<PickableTextKit*>(search.getPaths()[i]->getTail());
            typed += kit->getText() == "Main St" && kit->getTextHeight() == 48.0f;
        }
        EXPECT_EQ(typed, 1) << "the typed text and height";
    }
    const std::string second = environment.file("again.qel");
    save(second);
    // Writing what was just read has to give the same bytes. A difference would show that reading
    // or opening changes something in the case without the user's doing.
    EXPECT_TRUE(apptest::sameBytes(apptest::fileBytes(second), apptest::fileBytes(first)));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// In the layout with the number 3 the Perspective viewer has to fill the whole four-viewer widget.
// The other three exist but are hidden, which is why launch() does not wait for them.
TEST_F(Editor3dWindowTest, TheChosenLayoutShowsOneViewerAtTheWholeSize)
{
    ASSERT_NO_FATAL_FAILURE(launch(3));
    QWidget* perspective = fourView()->viewerWidget(ViewerSlot::Perspective);
    EXPECT_EQ(perspective->geometry(), fourView()->rect());
    for (ViewerSlot slot : {ViewerSlot::Top, ViewerSlot::Front, ViewerSlot::Right})
        EXPECT_FALSE(fourView()->viewerWidget(slot)->isVisible()) << editor3d::slotIndex(slot);
    picture("editor3d-perspective-alone");
}

// Where the editor's objects show in a viewer: the share of the viewport's width and height the
// box around them covers, and whether it lies inside.
struct ShownShare {
    float width = 0, height = 0;
    bool inside = true;
};

// Measures on the screen how the objects fill each viewer, then zooms with the wheel and returns
// with the Home key or the View All button. Most checks compare a camera value with one read
// before the zoom, so they hold for whatever fit the program chose at the opening.
TEST_F(Editor3dWindowTest, TheViewersOpenOnTheSceneTheTopViewerLooksDownAndViewAllAndTheWheelWork)
{
    const QString caption = running->frame()->windowTitle();
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(running->frame()->windowTitle().toStdString(), caption.toStdString()) << "a viewer does not name the main window";
    // Projects the eight corners of the box around the objects and takes the smallest and largest
    // pixel on each axis. The spread divided by the viewport's size is the share covered. That the
    // box lies inside is judged with 2 pixels to spare for rounding.
    auto shown = [&](ViewerSlot slot) {
        const SbBox3f box = editor->objectsBox();
        const SbVec2s size = editor->view(slot)->viewportRegion().getViewportSizePixels();
        ShownShare share;
        // The start values are far beyond any screen and the wrong way round, low above high, so
        // the first corner projected replaces them all.
        int low[2] = {1 << 20, 1 << 20}, high[2] = {-(1 << 20), -(1 << 20)};
        for (int corner = 0; corner < 8; ++corner) {
            const SbVec3f& a = box.getMin();
            const SbVec3f& b = box.getMax();
            // The three bits of the counter choose minimum or maximum for each axis. Corner 5,
            // binary 101, takes the largest x, the smallest y and the largest z.
            const SbVec3f at(corner & 1 ? b[0] : a[0], corner & 2 ? b[1] : a[1], corner & 4 ? b[2] : a[2]);
            SbVec2s pixel;
            // The box is in the viewer's axes while projectToScreen expects the program's axes,
            // hence the conversion. Without it the height of the crossing would be measured along
            // the wrong axis.
            editor->projectToScreen(editor->view(slot), editor3d::viewerToProgram(at), pixel);
            for (int i = 0; i < 2; ++i) {
                low[i] = std::min(low[i], int(pixel[i]));
                high[i] = std::max(high[i], int(pixel[i]));
            }
        }
        share.width = float(high[0] - low[0]) / size[0];
        share.height = float(high[1] - low[1]) / size[1];
        share.inside = low[0] >= -2 && low[1] >= -2 && high[0] <= size[0] + 2 && high[1] <= size[1] + 2;
        return share;
    };
    ASSERT_FALSE(editor->objectsBox().isEmpty()) << "the crossing has objects";

    // Fitted at the opening: the crossing fills each viewer. The Top viewer shows its plan, the
    // Front and Right viewers see the flat crossing edge-on.
    for (ViewerSlot slot : editor3d::kViewerSlots) {
        const ShownShare share = shown(slot);
        EXPECT_TRUE(share.inside) << editor3d::slotIndex(slot);
        EXPECT_GT(std::max(share.width, share.height), 0.6f) << editor3d::slotIndex(slot) << ": not a speck";
    }
    // The plan has to cover more than 0.3 of the viewport in both directions, while the same
    // crossing seen from the front or the right stays below 0.1 in height. Together the four
    // limits show that the Top viewer really looks down.
    EXPECT_GT(shown(ViewerSlot::Top).width, 0.3f);
    EXPECT_GT(shown(ViewerSlot::Top).height, 0.3f) << "the plan: wide and deep";
    EXPECT_LT(shown(ViewerSlot::Front).height, 0.1f) << "edge-on";
    EXPECT_LT(shown(ViewerSlot::Right).height, 0.1f) << "edge-on";
    QPoint at;
    EXPECT_NE(objectUnderPixel(ViewerSlot::Top, at), nullptr) << "the ground under the Top viewer's middle";
    picture("editor3d-viewers-fitted");
    // The screen as the user sees it, with the View All buttons over the viewers.
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(apptest::screenshotPath(
        "editor3d-viewers-fitted-screen-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString())));

    // The wheel zooms at once, with the mouse still editing (no Esc first); Home shows all again.
    auto* top = static_cast<SoOrthographicCamera*>(editor->viewers().camera(ViewerSlot::Top));
    const float fitted = top->height.getValue();
    EXPECT_FALSE(fourView()->viewer(ViewerSlot::Top)->isViewing());
    QWidget* topArea = area(ViewerSlot::Top);
    for (int notch = 1; notch <= 3; ++notch) {
        // Read anew for each notch, so every turn of the wheel has to shrink the height on its
        // own. Waiting notch by notch also keeps the server from collecting several events into
        // one step.
        const float was = top->height.getValue();
        input.wheel(topArea, topArea->rect().center(), true);
        input.sync();
        ASSERT_TRUE(waitFor([&] { return top->height.getValue() < was; })) << notch;
    }
    // Each notch divides the camera's height by 1.2, so three of them divide it by 1.2 * 1.2 * 1.2
    // = 1.728. One notch back leaves two, which is the 1.44 awaited below.
    EXPECT_NEAR(top->height.getValue(), fitted / 1.728f, fitted * 1e-3f) << "five sixths a notch";
    EXPECT_FALSE(fourView()->viewer(ViewerSlot::Top)->isViewing()) << "still editing";
    input.wheel(topArea, topArea->rect().center(), false);
    input.sync();
    ASSERT_TRUE(waitFor([&] { return std::fabs(top->height.getValue() - fitted / 1.44f) < fitted * 1e-3f; }));
    // (A click beside the scene gives the viewer the keys.)
    input.click(topArea, QPoint(4, topArea->height() - 4));
    input.sync();
    // Home is a key of the viewer, so its drawing area must have the focus. The click that gives
    // it lands in the bottom left corner, away from the objects.
    ASSERT_TRUE(waitFor([&] { return topArea->hasFocus(); }));
    input.typeKey(topArea, XServerInput::kKeyHome);
    input.sync();
    ASSERT_TRUE(waitFor([&] { return std::fabs(top->height.getValue() - fitted) < fitted * 1e-3f; }))
        << top->height.getValue() << " for " << fitted;

    // The View All buttons of the four-viewer layout: the Right viewer and the perspective one,
    // zoomed first.
    for (ViewerSlot slot : {ViewerSlot::Right, ViewerSlot::Perspective}) {
        SoCamera* camera = editor->viewers().camera(slot);
        const SbVec3f place = camera->position.getValue();
        const float focal = camera->focalDistance.getValue();
        // One measure of zoom for both kinds of camera: the height for an orthographic one and the
        // focal distance for a perspective one, which has no such height. Both shrink when the
        // wheel zooms in.
        auto height = [camera] {
            return camera->isOfType(SoOrthographicCamera::getClassTypeId())
                       ? static_cast<SoOrthographicCamera*>(camera)->height.getValue()
                       : camera->focalDistance.getValue();
        };
        const float before = height();
        QWidget* drawing = area(slot);
        input.wheel(drawing, drawing->rect().center(), true);
        input.sync();
        ASSERT_TRUE(waitFor([&] { return height() < before; })) << editor3d::slotIndex(slot);
        QToolButton* button = fourView()->viewAllButton(slot);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(waitFor([&] { return button->isVisible(); }));
        EXPECT_EQ(button->text(), "View All");
        const QRect viewerPlace = fourView()->viewerWidget(slot)->geometry();
        // The button is placed over the viewers, so its corner is mapped into the four-viewer
        // widget before it is compared with the viewer's rectangle. Both edges have to lie within
        // 20 pixels of the corner.
        const QRect buttonPlace(button->mapTo(fourView(), QPoint(0, 0)), button->size());
        EXPECT_LE(viewerPlace.right() - buttonPlace.right(), 20) << "in the viewer's top right corner";
        EXPECT_LE(buttonPlace.top() - viewerPlace.top(), 20);
        input.click(button, button->rect().center());
        input.sync();
        // The button has to undo the wheel: the zoom comes back to within a thousandth of the
        // value read before it, and the camera's position comes back as well.
        ASSERT_TRUE(waitFor([&] { return std::fabs(height() - before) < before * 1e-3f; })) << editor3d::slotIndex(slot);
        EXPECT_TRUE(camera->position.getValue().equals(place, focal * 1e-3f)) << editor3d::slotIndex(slot);
    }
    // The box seen from above in the Top viewer: its x across, its y down the picture.
    picture("editor3d-viewers-view-all");

    command(cmd::EditorClose);
    ASSERT_TRUE(waitFor([&] { return Editor::current() == nullptr && !isEditorOpen(); }));
    pump();
    // The viewers must leave the main window's title alone both at the opening and at the closing,
    // so the caption read before the launch is the measure for both.
    EXPECT_EQ(running->frame()->windowTitle().toStdString(), caption.toStdString()) << "the caption after the editor closed";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// A top-level window moved on the screen as a window manager moves it when the user drags its
// title bar: the X server is asked on a connection of its own, and the program learns the new
// place from the server.
void moveAsTheUserDoes(QWidget* window, QPoint to)
{
    // A separate connection makes the request come from outside the program's own, as one from a
    // window manager would. Qt then hears of the move through the server's notification instead of
    // knowing about it beforehand. The place is given in device pixels, so callers scale it.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(connection));
    const uint32_t place[2] = {uint32_t(to.x()), uint32_t(to.y())};
    // The values have to stand in the order of the mask's bits, x before y. The request is merely
    // queued here; the reply asked for on the next lines forces it out and shows that the server
    // has dealt with it.
    xcb_configure_window(connection, xcb_window_t(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    // A round trip: the server has moved the window before the connection goes.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

// Each of the two editors is moved to a corner, hidden by a click on empty ground and brought back
// by selecting its object again. It has to appear where it was left. Both are tried, because each
// kind has a window of its own that has to remember its place.
TEST_F(Editor3dWindowTest, TheBoxAndTextEditorsComeBackWhereTheUserLeftThem)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const int before = objectCount(ViewerSlot::Top);
    toolbarCommand(cmd::ShapeBox);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Top) == before + 1; }));
    PickableShapeKit* box = kitAt(ViewerSlot::Perspective, editor->root(ViewerSlot::Perspective)->getNumChildren() - 1);
    toolbarCommand(cmd::ShapeText);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Top) == before + 2; }));
    PickableShapeKit* text = kitAt(ViewerSlot::Perspective, editor->root(ViewerSlot::Perspective)->getNumChildren() - 1);
    // The text and the box apart from the crossing's middle, where a click picks them.
    text->setPosition(-1200, 600, -24);
    box->setPosition(1200, 600, -60);
    QWidget* plan = area(ViewerSlot::Top);
    // A twelfth of the viewer from its lower left corner, where no object is expected. A click
    // here has to clear the selection and thereby hide the object's editor.
    const QPoint beside(plan->width() / 12, plan->height() - plan->height() / 12);
    // 480 units are 40 ft, which makes the letters large enough in the plan to be hit by a click.
    static_cast<PickableTextKit*>(text)->setTextHeight(480);
    // On the kit: the middle of its box in the Top viewer's scene, for the text on the stem of
    // its first letter.
    auto onKit = [&](PickableShapeKit* kit) {
        // The bounding box is measured along the path from the root to the kit, so the transforms
        // above the kit are included. Measuring the kit alone would leave them out and could give
        // a pixel beside the object.
        SoSearchAction search;
        search.setNode(kit);
        search.apply(editor->root(ViewerSlot::Top));
        SoGetBoundingBoxAction measure(editor->view(ViewerSlot::Top)->viewportRegion());
        if (search.getPath())
            measure.apply(search.getPath());
        const SbBox3f bounds = measure.getBoundingBox();
        SbVec3f at = bounds.getCenter();
        // The middle of a text may fall into a gap of the letters, where a pick goes through. The
        // point therefore moves to 11 percent of the width from the left edge, for a box from 0 to
        // 100 at x = 11.
        if (kit == text)
            at[0] = bounds.getMin()[0] + 0.11f * (bounds.getMax()[0] - bounds.getMin()[0]);
        SbVec2s pixel;
        editor->projectToScreen(editor->view(ViewerSlot::Top), editor3d::viewerToProgram(at), pixel);
        const double ratio = plan->devicePixelRatioF();
        const int height = editor->view(ViewerSlot::Top)->viewportRegion().getWindowSize()[1];
        return QPoint(int(pixel[0] / ratio), int((height - 1 - pixel[1]) / ratio));
    };

    for (auto [kind, kit] : {std::pair{editor3d::DialogKind::Box, box}, std::pair{editor3d::DialogKind::Text, text}}) {
        input.click(plan, onKit(kit));
        input.sync();
        ASSERT_TRUE(waitFor([&] { return editor->currentObject() == kit; })) << int(kind);
        editor3d::ShapeEditorDialog* dialog = shapeDialog(kind);
        ASSERT_NE(dialog, nullptr);
        // Visible to Qt is not enough here: an exposed window is on the server's screen, and the
        // move below is asked of the server directly.
        ASSERT_TRUE(waitFor([&] { return dialog->isVisible() && dialog->windowHandle()->isExposed(); }));
        // Dragged to the screen's bottom right corner, away from the Top viewer.
        const QRect screen = dialog->screen()->geometry();
        // Leaves 12 pixels between the dialog and the screen's edges. On a screen of 1280 by 1024,
        // a dialog of 300 by 400 goes to (967, 611), as QRect's bottom right corner is (1279,
        // 1023).
        const QPoint left = screen.bottomRight() - QPoint(dialog->width() + 12, dialog->height() + 12);
        ASSERT_NO_FATAL_FAILURE(moveAsTheUserDoes(dialog, left * dialog->devicePixelRatioF()));
        ASSERT_TRUE(waitFor([&] { return (dialog->geometry().topLeft() - left).manhattanLength() <= 2; }))
            << int(kind) << ": " << dialog->geometry().x() << ", " << dialog->geometry().y();
        // The place actually reached is recorded, which may be up to 2 pixels off the one asked
        // for. The last check can then demand an exact match.
        const QPoint where = dialog->geometry().topLeft();
        // Another selection and back: the editor where it was left.
        input.click(plan, beside);
        input.sync();
        ASSERT_TRUE(waitFor([&] { return editor->currentObject() == nullptr && !dialog->isVisible(); })) << int(kind);
        input.click(plan, onKit(kit));
        input.sync();
        ASSERT_TRUE(waitFor([&] { return editor->currentObject() == kit && dialog->isVisible(); })) << int(kind);
        // One more round of events before the comparison, so that a late move of the dialog would
        // still be noticed.
        pump();
        EXPECT_EQ(dialog->geometry().topLeft(), where) << int(kind) << ": not centred again";
    }
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(apptest::screenshotPath(
        "editor3d-editor-where-left-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString())));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// With one viewer alone, View All is part of the viewer's own decoration and the separate button
// does not exist. The test calls the viewer's viewAll() directly and compares the camera's height
// with the one at the opening.
TEST_F(Editor3dWindowTest, TheTopViewAloneShowsThePlan)
{
    ASSERT_NO_FATAL_FAILURE(launch(0));
    EXPECT_EQ(fourView()->viewerWidget(ViewerSlot::Top)->geometry(), fourView()->rect());
    EXPECT_EQ(fourView()->viewAllButton(ViewerSlot::Top), nullptr) << "the decoration has its View All";
    QPoint at;
    PickableShapeKit* ground = objectUnderPixel(ViewerSlot::Top, at);
    ASSERT_NE(ground, nullptr) << "the plan of the crossing under the middle";
    // The viewer's own View All (its decoration's button) fits the objects, not the grids, as
    // at the opening.
    auto* top = static_cast<SoOrthographicCamera*>(editor->viewers().camera(ViewerSlot::Top));
    const float opened = top->height.getValue();
    fourView()->viewer(ViewerSlot::Top)->viewAll();
    const float fitted = top->height.getValue();
    EXPECT_NEAR(fitted, opened, opened * 0.05f);
    // An upper bound that separates the two possible fits. Were the grids counted in, the height
    // would be of the order of the grid and fail this check.
    EXPECT_LT(fitted, editor3d::kPlaneCameraDistance / 2) << "the crossing, not the 12,000-unit grid";
    // Changes the zoom by a factor of three first, so that the second viewAll() has something to
    // put right. Without it, a call that did nothing would pass too.
    editor3d::zoomCamera(top, 3.0f);
    fourView()->viewer(ViewerSlot::Top)->viewAll();
    EXPECT_NEAR(top->height.getValue(), fitted, fitted * 1e-3f);
    picture("editor3d-top-alone");
}

// Compares the environment's scene as text before and after a single drag. The first opening and
// closing exists to make the comparison fair: whatever the editor rewrites when it hands back a
// scene is then in both texts, and the difference left is that of the drag.
TEST_F(Editor3dWindowTest, AnObjectOfTheCaseMovedWithTheMouseIsSavedWhereItWasLeftAndNothingElseChanges)
{
    // The environment as the editor gives it back untouched: opened and closed without a change.
    ASSERT_NO_FATAL_FAILURE(launch());
    command(cmd::EditorClose);
    ASSERT_TRUE(waitFor([&] { return Editor::current() == nullptr && !isEditorOpen(); }));
    const std::vector<std::string> before = sceneLines();
    save(environment.file("untouched.qel"));

    // One of the case's own objects clicked in the Top viewer and dragged to the right.
    ASSERT_NO_FATAL_FAILURE(launch());
    QPoint at;
    PickableShapeKit* object = objectUnderPixel(ViewerSlot::Top, at);
    ASSERT_NE(object, nullptr) << "an object of the case in the middle of the Top viewer";
    input.click(area(ViewerSlot::Top), at);
    input.sync();
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() != nullptr; }));
    // The kit found under the pixel and the one the editor selects need not be the same, for
    // example when one lies inside the other. From here on the test follows the selected one.
    object = editor->currentObject();
    const SbVec3f start = object->getTransform()->translation.getValue();
    // Pressed on it and moved with the button held: each step waited for until the object
    // followed it.
    QWidget* plan = area(ViewerSlot::Top);
    // A purely horizontal move by an eighth of the viewer, so the x check below is the one that
    // counts. The steps are written out instead of using dragObject(), which would press on the
    // kit's origin, and a case object need not be drawn there.
    const QPoint to = at + QPoint(plan->width() / 8, 0);
    mouse.press(plan, at);
    mouse.sync();
    // Nothing is moved before the object reports that it is being dragged. A move sent earlier
    // could arrive before the press has been taken and be lost.
    ASSERT_TRUE(waitFor([&] { return object->isDragging(); })) << "the press reached the object";
    for (int step = 1; step <= 4; ++step) {
        const SbVec3f was = object->getTransform()->translation.getValue();
        mouse.moveHeld(plan, at + (to - at) * step / 4);
        mouse.sync();
        EXPECT_TRUE(waitFor([&] { return object->getTransform()->translation.getValue() != was; }))
            << step << ": " << object->getTypeId().getName().getString() << " \"" << object->getLabel()
            << "\" at " << at.x() << ", " << at.y() << " of " << plan->width() << " x " << plan->height();
    }
    mouse.release(plan, to);
    mouse.sync();
    pump();
    const SbVec3f moved = object->getTransform()->translation.getValue();
    EXPECT_GT(moved[0] - start[0], 10.0f) << "carried to the right";
    picture("editor3d-case-object-moved");
    command(cmd::EditorClose);
    ASSERT_TRUE(waitFor([&] { return Editor::current() == nullptr && !isEditorOpen(); }));

    // The environment's scene as it was but for the object's translation (the surface records
    // of a moved surface follow it, so the file's other sections change with it).
    const std::vector<std::string> after = sceneLines();
    // Counts the equal lines from the top, then from the bottom. What remains between the two is
    // the change. The second count is bounded by the lines the first one left over, so no line is
    // counted twice even when the added lines repeat their neighbours.
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    ASSERT_LT(head, after.size()) << "the move reached the environment";
    std::string changed;
    for (size_t i = head; i < after.size() - tail; ++i)
        changed += after[i] + "\n";
    // At most one line may go and at most six may come. Changing an existing translation replaces
    // one line, while a kit that had no transform gets a small node written out for it. With 10
    // lines before, 15 after, 4 equal at the top and 6 at the bottom, none went and 5 came.
    EXPECT_LE(before.size() - head - tail, 1u) << changed;
    EXPECT_LE(after.size() - head - tail, 6u) << changed;
    EXPECT_NE(changed.find("translation"), std::string::npos) << changed;

    const std::string first = environment.file("moved.qel");
    save(first);
    const apptest::Bytes saved = apptest::fileBytes(first);
    ASSERT_FALSE(saved.empty());

    // Opened again: the object where it was left; a second save writes the same bytes.
    close();
    open(first);
    command(cmd::ModeEnvironment);
    ASSERT_NE(model().sceneRoot(), nullptr);
    SoSearchAction search;
    search.setType(PickableShapeKit::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(model().sceneRoot());
    int atMovedPlace = 0;
    for (int i = 0; i < search.getPaths().getLength(); ++i) {
        // Read without making the part: a kit that has none must save as it came.
        auto* kit = static_cast<PickableShapeKit*>(search.getPaths()[i]->getTail());
        // The FALSE asks for the part without creating it, so the result can be null. The usual
        // accessor may add an empty transform to a kit that has none, and the second save would
        // then differ from the first.
        if (auto* transform = static_cast<SoTransform*>(kit->getPart("poObject.transform", FALSE)))
            atMovedPlace += (transform->translation.getValue() - moved).length() < 0.01f;
    }
    EXPECT_EQ(atMovedPlace, 1);
    const std::string second = environment.file("moved-again.qel");
    save(second);
    EXPECT_TRUE(apptest::sameBytes(apptest::fileBytes(second), saved));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// Takes the dialog through four situations: it follows a drag, applies a good value, refuses bad
// ones as a whole, and changes its captions with the mode. In each refusal a second field holds a
// changed value as well, to prove that nothing is applied unless everything can be.
TEST_F(Editor3dWindowTest, TheConeEditorFollowsADragAndAppliesTypedValuesWithEnter)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const int before = objectCount(ViewerSlot::Perspective);
    toolbarCommand(cmd::ShapeCone);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 1; }));
    PickableShapeKit* cone = kitAt(ViewerSlot::Perspective, editor->root(ViewerSlot::Perspective)->getNumChildren() - 1);
    auto* shape = static_cast<SoCone*>(cone->getShape());
    ASSERT_TRUE(shape->isOfType(SoCone::getClassTypeId()));
    editor3d::ShapeEditorDialog* dialog = shapeDialog(editor3d::DialogKind::Cone);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->windowTitle(), "Cone Editor");
    using F = editor3d::ShapeField;
    EXPECT_EQ(dialog->control<QLabel>(3157)->text(), "Coords (ft) - X : ");
    EXPECT_EQ(dialog->control<QLabel>(3180)->text(), "Radius (ft) : ");
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint) << "no close box";

    // A drag of the cone shows in its X field.
    const QString x = dialog->edit(F::X)->text();
    QWidget* front = area(ViewerSlot::Front);
    dragObject(ViewerSlot::Front, cone, front->rect().center() + QPoint(front->width() / 6, 0));
    const float dragged = cone->getTransform()->translation.getValue()[0];
    // The first check shows that the text changed at all, the second that it is the right place in
    // feet. The field shows two decimals, hence the tolerance of 0.01: a cone at 246 units reads
    // 20.50.
    EXPECT_NE(dialog->edit(F::X)->text(), x);
    EXPECT_NEAR(dialog->edit(F::X)->text().toFloat(), dragged / 12, 0.01) << "feet";
    picture("editor3d-cone-editor");
    apptest::windowPicture(dialog).save(QString::fromStdString(apptest::screenshotPath(
        "editor3d-cone-editor-dialog-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString())));

    // A radius typed and Enter: the cone grows; the dialog stays.
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(F::Radius), "5"));
    // Five feet are 60 units. After Enter the dialog writes the value back in its own form, so the
    // typed 5 turning into 5.00 shows that it was applied, even if the cone had a radius of 60
    // before.
    typeKeyInto(dialog->edit(F::Radius), XServerInput::kKeyReturn);
    // (The new cone may have that radius already: the shown text tells that Enter applied.)
    ASSERT_TRUE(waitFor([&] { return shape->bottomRadius.getValue() == 60.0f && dialog->edit(F::Radius)->text() == "5.00"; }))
        << shape->bottomRadius.getValue() << " " << dialog->edit(F::Radius)->text().toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->edit(F::Radius)->text(), "5.00");

    // A pitch out of range, and a length too: the pitch is named, has the focus, and nothing
    // changes, the cone nor the other fields.
    const SbRotation turned = cone->getTransform()->rotation.getValue();
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(F::Length), "99999"));
    // Both fields are out of range, yet one message is expected and it has to name the pitch. The
    // wait, the message count and the focus check together fix which field is reported.
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(F::Pitch), "400"));
    messages.clear();
    typeKeyInto(dialog->edit(F::Pitch), XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("Pitch"), std::string::npos) << messages.lastText();
    EXPECT_TRUE(dialog->edit(F::Pitch)->hasFocus());
    EXPECT_EQ(cone->getTransform()->rotation.getValue(), turned);
    EXPECT_EQ(shape->bottomRadius.getValue(), 60.0f);
    EXPECT_EQ(shape->height.getValue(), 120.0f) << "the length was not applied";
    EXPECT_EQ(dialog->edit(F::Length)->text(), "99999") << "the fields stay as typed";

    // A field that holds no number: named, focused, nothing applied.
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(F::Pitch), "0"));
    // This time the pitch and the length are good, and the radius has no number in it. The length
    // of 5 ft would make the height 60, so the height still being 120 shows that the good fields
    // were held back.
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(F::Length), "5"));
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(F::Radius), "abc"));
    messages.clear();
    typeKeyInto(dialog->edit(F::Radius), XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    EXPECT_TRUE(dialog->edit(F::Radius)->hasFocus());
    EXPECT_EQ(shape->height.getValue(), 120.0f) << "nothing applied";

    // Esc changes nothing and the dialog stays.
    typeKeyInto(dialog->edit(F::Radius), XServerInput::kKeyEscape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(shape->bottomRadius.getValue(), 60.0f);
    EXPECT_EQ(dialog->edit(F::Radius)->text(), "abc");

    // Vehicle mode: the captions change at the next activation.
    theConfiguration()->currentMode = 1;
    // The dialog chooses its captions when it becomes active. It probably has the focus already
    // from the typing above, so the main window is activated in between to make the next
    // activation a real change.
    running->frame()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return running->frame()->isActiveWindow(); }));
    dialog->activateWindow();
    ASSERT_TRUE(waitFor([&] { return dialog->control<QLabel>(3157)->text() == "Coords - X(ft) : "; }))
        << dialog->control<QLabel>(3157)->text().toStdString();
    EXPECT_EQ(dialog->control<QLabel>(3180)->text(), "Radius(ft) : ");
    apptest::windowPicture(dialog).save(QString::fromStdString(apptest::screenshotPath(
        "editor3d-cone-editor-vehicle-scale" + qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString())));
    // The mode in the configuration is put back to 2, so that what runs after this point does not
    // see the value set for the captions.
    theConfiguration()->currentMode = 2;
    messages.clear();
}

// --- The attributes panel, groups, object files, the clipboard and the viewer choice ----------

class EditorPanelWindowTest : public Editor3dWindowTest {
protected:
    editor3d::ObjectAttributesDialog* panel() const
    {
        // Searched for below the main window at each call, so a panel made by a later launch is
        // found without any bookkeeping.
        return running->frame()->findChild<editor3d::ObjectAttributesDialog*>();
    }
    QString scaleName() const { return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")); }
    void savePicture(QWidget* window, const std::string& name)
    {
        apptest::windowPicture(window).save(
            QString::fromStdString(apptest::screenshotPath(name + "-scale" + scaleName().toStdString())));
    }
    // A new box from the toolbar, dragged in the Front viewer by a share of the viewer's size.
    PickableShapeKit* newBox(double right, double up)
    {
        // Makes a box and moves it by shares of the Front viewer, counted from its middle. In a
        // viewer of 500 by 400, newBox(0.1, 0.1) ends 50 pixels right and 40 up, and negative
        // shares go left or down. EXPECT is used because GoogleTest's ASSERT works in functions
        // without a return value.
        const int before = objectCount(ViewerSlot::Front);
        toolbarCommand(cmd::ShapeBox);
        EXPECT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 1; }));
        PickableShapeKit* box =
            kitAt(ViewerSlot::Perspective, editor->root(ViewerSlot::Perspective)->getNumChildren() - 1);
        QWidget* front = area(ViewerSlot::Front);
        dragObject(ViewerSlot::Front, box,
                   front->rect().center() + QPoint(int(front->width() * right), -int(front->height() * up)));
        return box;
    }
    // A click on an object where the Front viewer shows it (with Shift: added to the selection).
    void clickObject(PickableShapeKit* kit, uint16_t modifiers = 0)
    {
        // The click goes to the kit's projected origin, so another object drawn in front of it
        // there would be hit instead. Tests with two boxes therefore drag them to different places
        // first.
        input.click(area(ViewerSlot::Front), pixelOf(ViewerSlot::Front, kit), modifiers);
        input.sync();
        pump();
    }
    void clickButton(QAbstractButton* button)
    {
        // A button that is still disabled would swallow the click without a trace. Waiting here
        // turns that into a failure that names the button. If the click opens a modal dialog, the
        // event round at the end runs it, so its answer has to be armed before.
        ASSERT_TRUE(waitFor([&] { return button->isVisible() && button->isEnabled(); })) << button->text().toStdString();
        input.click(button, button->rect().center());
        input.sync();
        pump();
    }
    // The panel made the active window, then a key typed into the widget.
    void keyInPanel(QWidget* widget, uint32_t key)
    {
        // The focus is set directly and not by a click, since a click on a combo box would open
        // its list and the key would then go to the list.
        panel()->activateWindow();
        ASSERT_TRUE(waitFor([&] { return panel()->isActiveWindow(); }));
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([&] { return widget->hasFocus(); }));
        typeKeyInto(widget, key);
    }
    // Runs the action once a modal window of the type is shown and active.
    template <typename Window>
    void whenModal(std::function<void(Window*)> action)
    {
        // A modal dialog runs an event loop of its own inside the call that opened it, so the
        // test's next line cannot answer it. A timer still fires in that loop, and this one looks
        // every 20 ms for the expected window. Its owner is a member of the fixture, so a timer
        // that found no window goes with the test.
        auto* poll = new QTimer(&timerOwner);
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [this, poll, action] {
            auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
            if (!window || !window->windowHandle() || !window->windowHandle()->isExposed())
                return;
            // An inactive window would not receive typed keys. Activation is requested and the
            // next tick looks again, instead of waiting inside the timer's slot.
            if (!window->isActiveWindow()) {
                window->activateWindow();
                return;
            }
            // Stopped before the action runs, because the action pumps events itself. The timer
            // would otherwise fire again in the middle of it and answer the same dialog twice. The
            // timer is deleted later and not at once, since this very function belongs to its
            // connection.
            poll->stop();
            poll->deleteLater();
            action(window);
        });
        poll->start();
    }
    // The file dialog answered with a path typed into its name field and Enter.
    void answerFileDialog(const std::string& path)
    {
        whenModal<QFileDialog>([this, path](QFileDialog* box) {
            // The name field is found by the object name it has in Qt's own file dialog. The
            // platform's native dialog would have no such child.
            auto* name = box->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            input.typeKey(name, 'a', XServerInput::kControl);
            for (char c : path)
                input.typeKey(name, static_cast<unsigned char>(c));
            input.sync();
            // The path must be complete before Return is sent. The failed check leaves this answer
            // alone, and the dialog would then stay open.
            ASSERT_TRUE(waitFor([&] { return name->text().toStdString() == path; })) << name->text().toStdString();
            input.typeKey(name, XServerInput::kKeyReturn);
            input.sync();
        });
    }
    // A point of the program axes where a kit's origin lies in the world.
    // Where a kit's origin lies in program axes: its own transform (the object separators
    // above it hold none).
    static SbVec3f worldOrigin(PickableShapeKit* kit, SoNode*)
    {
        return kit->getTransform()->translation.getValue();
    }
    // The timers that answer modal windows go with the test.
    QObject timerOwner;
};

// Shows how the panel's fields depend on the type and how values are refused or accepted. Friction
// and water depth are applied together: a value beyond its valid range blocks both, while one that
// is merely unusual gives a warning and is stored.
TEST_F(EditorPanelWindowTest, TheAttributesPanelFollowsTheTypeAndRefusesAFrictionOrDepthOutOfRange)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    editor3d::ObjectAttributesDialog* attributes = panel();
    ASSERT_NE(attributes, nullptr);
    ASSERT_TRUE(waitFor([&] { return attributes->isVisible(); })) << "the panel opens with the editor";
    EXPECT_FALSE(attributes->windowFlags() & Qt::WindowCloseButtonHint) << "no close box";
    PickableShapeKit* box = newBox(0.1, 0.1);
    clickObject(box);
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == box; }));
    auto* type = attributes->control<QComboBox>(editor3d::ObjectAttributesDialog::IDC_TYPE);
    auto* friction = attributes->control<QLineEdit>(editor3d::ObjectAttributesDialog::IDC_FRICTION);
    auto* staticWater = attributes->control<QRadioButton>(editor3d::ObjectAttributesDialog::IDC_STATIC);
    ASSERT_TRUE(waitFor([&] { return type->isEnabled() && friction->isEnabled(); }));
    EXPECT_EQ(attributes->control<QLineEdit>(editor3d::ObjectAttributesDialog::IDC_NAME)->text(), "Box");
    EXPECT_EQ(type->currentText(), "Road");
    EXPECT_FALSE(staticWater->isEnabled());

    // "Other" has no friction; "Water" has the water controls.
    ASSERT_NO_FATAL_FAILURE(keyInPanel(type, XServerInput::kKeyEnd));
    // End goes to the last entry, Other, and one step up from there is Water. Moving with keys
    // makes the panel react as it does to a user, which setting the index in code might not.
    ASSERT_TRUE(waitFor([&] { return type->currentText() == "Other"; })) << type->currentText().toStdString();
    EXPECT_FALSE(friction->isEnabled());
    EXPECT_EQ(box->poSurfaceType.getValue(), PickableShapeKit::EdTypeOther);
    ASSERT_NO_FATAL_FAILURE(keyInPanel(type, 0xff52));  // Up
    ASSERT_TRUE(waitFor([&] { return type->currentText() == "Water"; }));
    EXPECT_TRUE(friction->isEnabled());
    EXPECT_TRUE(staticWater->isEnabled());
    EXPECT_TRUE(attributes->control<QLineEdit>(editor3d::ObjectAttributesDialog::IDC_DEPTH)->isEnabled());

    // A friction factor above its valid range: the error, the focus in its field, and nothing
    // stored (the valid depth typed beside it neither).
    auto* depth = attributes->control<QLineEdit>(editor3d::ObjectAttributesDialog::IDC_DEPTH);
    // The stored values are read before the first refusal and serve as the measure for both of
    // them. The depth of 12 typed next is valid in itself, so its absence afterwards shows that
    // the bad friction held it back.
    const float frictionBefore = box->poFriction.getValue();
    const float depthBefore = box->poWaterDepth.getValue();
    ASSERT_NO_FATAL_FAILURE(typeInto(depth, "12"));
    messages.clear();
    ASSERT_NO_FATAL_FAILURE(typeInto(friction, "5"));
    typeKeyInto(friction, XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("Error : Friction Factor is out of range"), std::string::npos)
        << messages.lastText();
    EXPECT_TRUE(waitFor([&] { return friction->hasFocus(); })) << "the friction field has the focus";
    EXPECT_FLOAT_EQ(box->poFriction.getValue(), frictionBefore) << "refused, not stored";
    EXPECT_FLOAT_EQ(box->poWaterDepth.getValue(), depthBefore);
    EXPECT_EQ(friction->text(), "5") << "the field as typed";
    savePicture(attributes, "editor3d-attributes-water");

    // A water depth above its valid range: the same.
    ASSERT_NO_FATAL_FAILURE(typeInto(friction, "0.7"));
    ASSERT_NO_FATAL_FAILURE(typeInto(depth, "5000"));
    messages.clear();
    typeKeyInto(depth, XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    EXPECT_NE(messages.lastText().find("Error : Water Depth is out of range"), std::string::npos) << messages.lastText();
    EXPECT_TRUE(waitFor([&] { return depth->hasFocus(); })) << "the depth field has the focus";
    EXPECT_FLOAT_EQ(box->poFriction.getValue(), frictionBefore) << "nothing stored";
    EXPECT_FLOAT_EQ(box->poWaterDepth.getValue(), depthBefore);

    // Outside only the usual range: the warning, and the values stored.
    ASSERT_NO_FATAL_FAILURE(typeInto(friction, "1.5"));
    ASSERT_NO_FATAL_FAILURE(typeInto(depth, "12"));
    messages.clear();
    typeKeyInto(depth, XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] { return box->poFriction.getValue() == 1.5f; })) << box->poFriction.getValue();
    EXPECT_NE(messages.lastText().find("Warning : Friction Factor is out of usual range"), std::string::npos)
        << messages.lastText();
    // The depth is typed in inches and stored one to one, unlike the places and sizes of the shape
    // dialogs, which are typed in feet and multiplied by 12.
    EXPECT_NEAR(box->poWaterDepth.getValue(), 12.0f, 1e-4f) << "12 in";
    EXPECT_EQ(friction->text(), "1.50");

    // Esc leaves the panel open.
    typeKeyInto(friction, XServerInput::kKeyEscape);
    EXPECT_TRUE(attributes->isVisible());
    messages.clear();
}

// Checks the grouping by arithmetic: the places of the two boxes are noted, the group is turned by
// a quarter about x, and after UnGroup each box has to stand where that turn and the group's
// translation would put it.
TEST_F(EditorPanelWindowTest, TwoBoxesGroupedTurnTogetherAndUngroupAtTheirWorldPlaces)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    editor3d::ObjectAttributesDialog* attributes = panel();
    ASSERT_NE(attributes, nullptr);
    const int before = objectCount(ViewerSlot::Front);
    PickableShapeKit* first = newBox(-0.15, 0.15);
    PickableShapeKit* second = newBox(0.15, -0.1);
    const SbVec3f firstAt = first->getTransform()->translation.getValue();
    const SbVec3f secondAt = second->getTransform()->translation.getValue();
    // Guards against two boxes at one spot, where the second click would hit the first box.
    // Inventor's equals compares the squared distance with its tolerance; with 1.0 that is one
    // unit.
    ASSERT_FALSE(firstAt.equals(secondAt, 1.0f));

    clickObject(first);
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == first; }));
    clickObject(second, XServerInput::kShift);
    ASSERT_TRUE(waitFor([&] { return editor->root(ViewerSlot::Front)->getNumSelected() == 2; }))
        << editor->root(ViewerSlot::Front)->getNumSelected();
    auto* group = attributes->control<QPushButton>(editor3d::ObjectAttributesDialog::IDC_GROUP);
    ASSERT_NO_FATAL_FAILURE(clickButton(group));
    // The two boxes leave the root and the group enters it, so of the two objects added one
    // remains: before + 2 - 2 + 1.
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 1; }));
    PickableShapeKit* grouped = editor->currentObject();
    ASSERT_NE(grouped, nullptr);
    EXPECT_TRUE(grouped->isGroup());
    EXPECT_EQ(attributes->typeWord(), "Group");

    // The grouped object's editor: Roll 90 and Enter turn the whole group about x.
    editor3d::ShapeEditorDialog* dialog = shapeDialog(editor3d::DialogKind::Group);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->windowTitle(), "Grouped Object Editor");
    using F = editor3d::ShapeField;
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(F::Roll), "90"));
    typeKeyInto(dialog->edit(F::Roll), XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] {
        SbVec3f axis;
        float angle = 0;
        grouped->getTransform()->rotation.getValue().getValue(axis, angle);
        // The angle is read back from the rotation itself, since the field shows 90 from the
        // moment it is typed and would not tell that Enter was taken. An error of a thousandth of
        // a radian is allowed for.
        return std::fabs(angle - float(M_PI / 2)) < 1e-3f;
    }));
    picture("editor3d-group-turned");
    savePicture(dialog, "editor3d-group-editor");
    // Read after the turn and before UnGroup, because the group's own transform is gone once its
    // members stand alone again.
    const SbVec3f groupAt = grouped->getTransform()->translation.getValue();

    // UnGroup: two boxes where the turned group showed them.
    auto* ungroup = attributes->control<QPushButton>(editor3d::ObjectAttributesDialog::IDC_UNGROUP);
    ASSERT_NO_FATAL_FAILURE(clickButton(ungroup));
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 2; }));
    const SbRotation quarter(SbVec3f(1, 0, 0), float(M_PI / 2));
    for (int i = 0; i < 2; ++i) {
        // The two boxes come back behind the objects of the case and in the order they were
        // grouped, first at before + 0 and second at before + 1 among the objects.
        PickableShapeKit* box = kitAt(ViewerSlot::Perspective, Editor::kFirstObjectChild + before + i);
        EXPECT_TRUE(box->isOfType(PickableCubeKit::getClassTypeId()));
        SbVec3f expected;
        // The member's place is turned and the group's translation is then added, in this order. A
        // quarter turn about x takes (10, 20, 30) to (10, -30, 20). The comparison allows a
        // squared distance of 0.5, about 0.7 units.
        quarter.multVec(i == 0 ? firstAt : secondAt, expected);
        expected += groupAt;
        const SbVec3f at = worldOrigin(box, editor->root(ViewerSlot::Perspective));
        EXPECT_TRUE(at.equals(expected, 0.5f)) << i << ": " << at[0] << " " << at[1] << " " << at[2];
    }
    messages.clear();
}

// Covers the two ways to a second copy of an object: the clipboard, which puts it 24 units off in
// x and y, and a file, which brings it in at the origin. The name limit of the file is tried from
// both sides.
TEST_F(EditorPanelWindowTest, AnObjectSavedCopiedPastedAndLoadedFromAFile)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    editor3d::ObjectAttributesDialog* attributes = panel();
    ASSERT_NE(attributes, nullptr);
    const int before = objectCount(ViewerSlot::Front);
    PickableShapeKit* box = newBox(0.1, 0.1);
    clickObject(box);
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == box; }));

    // Ctrl+C, Ctrl+V in the main window: a second box 24 units off.
    const SbVec3f at = box->getTransform()->translation.getValue();
    running->frame()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return running->frame()->isActiveWindow(); }));
    input.typeKey(running->frame(), 'c', XServerInput::kControl);
    input.sync();
    // Paste becomes available once the copy has reached the clipboard. The states are refreshed
    // inside the condition, as the enabled flag alone would not follow by itself.
    ASSERT_TRUE(waitFor([&] {
        running->frame()->refreshCommandStates();
        return running->frame()->action(cmd::EditPaste)->isEnabled();
    }));
    input.typeKey(running->frame(), 'v', XServerInput::kControl);
    input.sync();
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 2; }));
    PickableShapeKit* pasted = editor->currentObject();
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted, box);
    EXPECT_TRUE(pasted->getTransform()->translation.getValue().equals(at + SbVec3f(24, 24, 0), 1e-3f));

    // Save: a name of 31 characters is refused and the dialog comes again; one of 30 is saved.
    const std::string folder = environment.file("objects");
    std::filesystem::create_directories(folder);
    // The limit counts the name with its extension: 27 letters and the four characters of .q3d
    // make 31, which is refused, and 26 letters make 30, which is accepted.
    const std::string tooLong = folder + "/" + std::string(27, 'b') + ".q3d";
    const std::string fine = folder + "/" + std::string(26, 'b') + ".q3d";
    messages.clear();
    // Armed before the button is clicked, because the click does not come back until the file
    // dialog has closed.
    answerFileDialog(tooLong);
    auto* save = attributes->control<QPushButton>(editor3d::ObjectAttributesDialog::IDC_SAVE);
    // The second dialog is answered once the first was refused.
    auto* again = new QTimer(&timerOwner);
    again->setInterval(20);
    // Waits for the refusal message before it arms the second answer. Armed together with the
    // first, it would find the same dialog and type its own path into it.
    QObject::connect(again, &QTimer::timeout, [this, again, fine] {
        if (messages.shown().empty())
            return;
        again->stop();
        again->deleteLater();
        answerFileDialog(fine);
    });
    again->start();
    ASSERT_NO_FATAL_FAILURE(clickButton(save));
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(fine); }));
    EXPECT_FALSE(std::filesystem::exists(tooLong));
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().front().text, languageText("ErNameTooLong"));

    // Load: the saved object comes in again at the origin.
    messages.clear();
    answerFileDialog(fine);
    auto* load = attributes->control<QPushButton>(editor3d::ObjectAttributesDialog::IDC_LOAD);
    ASSERT_NO_FATAL_FAILURE(clickButton(load));
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 3; }));
    // The pasted box and the original both stand elsewhere, so an object at exactly (0, 0, 0) has
    // to be the loaded one.
    EXPECT_EQ(editor->currentObject()->getTransform()->translation.getValue(), SbVec3f(0, 0, 0));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    picture("editor3d-object-loaded");
    savePicture(attributes, "editor3d-attributes-box");
}

// A changed viewer option is stored at once but takes effect with the next launch. The test
// therefore looks twice: at the open editor, which still shows the Top viewer, and at a new one
// started with -1, which makes launch() leave the configuration as the dialog set it.
TEST_F(EditorPanelWindowTest, TheViewerChoiceAppliesAtTheNextLaunch)
{
    ASSERT_NO_FATAL_FAILURE(launch(4));
    // 3-D Edit > Viewer: the fifth entry shown, the second chosen with the keys and OK.
    bool shown = false;
    // The references captured here stay valid because command() below does not return before the
    // dialog has closed. The flag set inside proves that the dialog came up at all.
    whenModal<editor3d::ViewerOptionsDialog>([&](editor3d::ViewerOptionsDialog* dialog) {
        shown = true;
        EXPECT_EQ(dialog->windowTitle(), "3-D Editor Viewer Options");
        QComboBox* list = dialog->list();
        EXPECT_EQ(list->currentIndex(), 4);
        list->setFocus();
        ASSERT_TRUE(waitFor([&] { return list->hasFocus(); }));
        // Home first, then one step down, gives entry 1 wherever the list stood, so the result
        // does not hang on the entry shown at the opening.
        input.typeKey(list, XServerInput::kKeyHome);
        input.typeKey(list, 0xff54);  // Down
        input.sync();
        ASSERT_TRUE(waitFor([&] { return list->currentIndex() == 1; })) << list->currentIndex();
        savePicture(dialog, "editor3d-viewer-options");
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        input.click(ok, ok->rect().center());
        input.sync();
    });
    command(cmd::EditorViewer);
    EXPECT_TRUE(shown);
    EXPECT_EQ(theConfiguration()->editorViewerLayout, 1);
    EXPECT_TRUE(fourView()->viewerWidget(ViewerSlot::Top)->isVisible()) << "the open editor keeps its layout";

    // The next launch shows the Front viewer alone.
    command(cmd::EditorClose);
    ASSERT_TRUE(waitFor([&] { return Editor::current() == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(launch(-1));
    EXPECT_EQ(fourView()->viewerWidget(ViewerSlot::Front)->geometry(), fourView()->rect());
    EXPECT_FALSE(fourView()->viewerWidget(ViewerSlot::Top)->isVisible());
    picture("editor3d-front-alone");
}

// Runs a drawing through the real translator, once with a readable file and once with a line of
// plain words. The second run comes after a successful one, so a result left over from the first
// would show up as an additional object.
TEST_F(EditorPanelWindowTest, ADrawingLoadsThroughTheTranslatorAndAnUnreadableOneLoadsNothing)
{
    std::filesystem::create_symlink(std::string(VELDRA_BUILD_ROOT) + "/resources/drawconv",
                                    environment.dataRoot() + "drawconv");
    ASSERT_NO_FATAL_FAILURE(launch());
    editor3d::ObjectAttributesDialog* attributes = panel();
    ASSERT_NE(attributes, nullptr);
    auto* load = attributes->control<QPushButton>(editor3d::ObjectAttributesDialog::IDC_LOAD);
    const int before = objectCount(ViewerSlot::Front);

    // The site plan: translated, and the scene loaded as one object.
    const std::string drawing = environment.file("site.dxf");
    // The stream is a temporary again, so the drawing is written and closed before the dialog is
    // asked to open it.
    std::ofstream(drawing) << translatortest::sitePlanDrawing();
    messages.clear();
    answerFileDialog(drawing);
    ASSERT_NO_FATAL_FAILURE(clickButton(load));
    // Ends on success or on a message. A translation that fails is then reported with its text
    // right away, instead of running into the time limit.
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 1 || !messages.shown().empty(); }));
    ASSERT_EQ(objectCount(ViewerSlot::Front), before + 1) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    PickableShapeKit* plan = editor->currentObject();
    ASSERT_NE(plan, nullptr);
    // Compares the type for equality, not for descent, so a box or text kit would fail here
    // although it is a PickableShapeKit too.
    EXPECT_EQ(plan->getTypeId(), PickableShapeKit::getClassTypeId()) << "one plain object for the drawing";
    picture("editor3d-drawing-loaded");

    // A drawing the translator cannot read: a message, and nothing loaded (not the plan again).
    const std::string junk = environment.file("junk.dxf");
    std::ofstream(junk) << "this is no drawing\n";
    messages.clear();
    answerFileDialog(junk);
    ASSERT_NO_FATAL_FAILURE(clickButton(load));
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    // The message may be shown before the load has returned. One more round of events gives an
    // unwanted object the time to appear before the count is checked.
    pump();
    EXPECT_EQ(objectCount(ViewerSlot::Front), before + 1);
    messages.clear();
}

// Turns a new light into a spot light and applies typed values to it, then switches it off. The
// kit stays the same while the light node inside it is replaced, so the light is fetched from the
// kit again for each check.
TEST_F(EditorPanelWindowTest, ASpotLightAimedAndDimmedWithTheLightEditor)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    const int before = objectCount(ViewerSlot::Front);
    toolbarCommand(cmd::ShapeLight);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 1; }));
    // New lights are put in front of the other objects, so this one is found at the first object
    // place and not at the end like a box.
    PickableShapeKit* kit = kitAt(ViewerSlot::Perspective, Editor::kFirstObjectChild);
    ASSERT_TRUE(kit->isLight());
    auto* made = dynamic_cast<editor3d::LightObjectDialog*>(editor->toolController().dialog(editor3d::DialogKind::Light));
    ASSERT_NE(made, nullptr);
    editor3d::LightEditorDialog* dialog = made->window();
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->windowTitle(), "Light Editor");
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint) << "no close box";
    using L = editor3d::LightEditorDialog;
    EXPECT_TRUE(dialog->typeRadio(editor3d::LightType::Directional)->isChecked());
    EXPECT_FALSE(dialog->edit(L::Cone)->isEnabled()) << "a directional light has no cone";

    // Spot: the light is replaced by a spot light, and its cone fields open.
    dialog->activateWindow();
    ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); }));
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->typeRadio(editor3d::LightType::Spot)));
    ASSERT_TRUE(waitFor([&] { return kit->getLight() && kit->getLight()->isOfType(SoSpotLight::getClassTypeId()); }));
    EXPECT_TRUE(dialog->edit(L::Cone)->isEnabled());

    // Aimed straight down from 20 ft up, intensity 0.4, Enter.
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(L::Z), "20"));
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(L::Azimuth), "0"));
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(L::Zenith), "90"));
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(L::Intensity), "0.4"));
    // The slider follows while typing, before Enter, in steps of a hundredth: 0.4 gives 40. The
    // light itself keeps its intensity until Enter.
    EXPECT_EQ(dialog->slider(L::Intensity)->value(), 40) << "the typed value moves the slider";
    typeKeyInto(dialog->edit(L::Intensity), XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] { return std::fabs(kit->getLight()->intensity.getValue() - 0.4f) < 1e-5f; }))
        << kit->getLight()->intensity.getValue();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NEAR(kit->getTransform()->translation.getValue()[2], 240.0f, 1e-3f) << "20 ft";
    SbVec3f shines;
    // An Inventor light shines along (0, 0, -1) before its transform is applied. Turning that
    // direction by the kit's rotation shows where the light points now, which for a zenith of 90
    // is straight down.
    kit->getTransform()->rotation.getValue().multVec(SbVec3f(0, 0, -1), shines);
    EXPECT_TRUE(shines.equals(SbVec3f(0, 0, -1), 1e-4f)) << shines[0] << " " << shines[1] << " " << shines[2];
    picture("editor3d-spot-light");
    savePicture(dialog, "editor3d-light-editor");

    // Off: the light goes out and its controls rest.
    ASSERT_TRUE(dialog->onBox()->isChecked());
    ASSERT_TRUE(kit->getLight()->on.getValue());
    dialog->activateWindow();
    ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); }));
    // The box itself clicked (the widget is wider than its box and text).
    QCheckBox* onBox = dialog->onBox();
    // Aims at the indicator: half its width plus 2 pixels from the left edge. With an indicator of
    // 13 pixels that is x = 8, while the middle of the widget could lie in the empty space behind
    // the caption.
    input.click(onBox, QPoint(onBox->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, onBox) / 2 + 2,
                              onBox->height() / 2));
    input.sync();
    pump();
    ASSERT_TRUE(waitFor([&] { return !onBox->isChecked(); })) << "the box unchecked";
    ASSERT_TRUE(waitFor([&] { return !kit->getLight()->on.getValue(); }));
    ASSERT_TRUE(waitFor([&] { return !dialog->edit(L::Intensity)->isEnabled(); }));
    EXPECT_FALSE(dialog->typeRadio(editor3d::LightType::Point)->isEnabled());
    EXPECT_FALSE(dialog->edit(L::Azimuth)->isEnabled());
    savePicture(dialog, "editor3d-light-editor-off");
    messages.clear();
}

// Two lights share one kind of dialog, so values shown for the first could leak into the second.
// The first one gets values unlike the defaults, and the second is then switched off and on and
// must come back with its own.
TEST_F(EditorPanelWindowTest, LightIsOnOffAndOnKeepsEachLightsOwnValues)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    using L = editor3d::LightEditorDialog;
    auto lightDialog = [&] {
        auto* made =
            dynamic_cast<editor3d::LightObjectDialog*>(editor->toolController().dialog(editor3d::DialogKind::Light));
        return made ? made->window() : nullptr;
    };
    // The cast assumes that the kit holds a spot light. It is therefore used after the wait that
    // follows the click on the Spot button.
    auto spot = [](PickableShapeKit* kit) { return static_cast<SoSpotLight*>(kit->getLight()); };
    auto clickOnBox = [&](L* dialog) {
        QCheckBox* onBox = dialog->onBox();
        // The state before the click is remembered and the wait asks for a change, so the same
        // helper serves for switching off and for switching on.
        const bool was = onBox->isChecked();
        dialog->activateWindow();
        ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); }));
        input.click(onBox, QPoint(onBox->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, onBox) / 2 + 2,
                                  onBox->height() / 2));
        input.sync();
        ASSERT_TRUE(waitFor([&] { return onBox->isChecked() != was; }));
    };

    // The first light: a spot light dimmed to 0.3, a 30-degree cone and a drop-off of 0.2, applied.
    const int before = objectCount(ViewerSlot::Front);
    toolbarCommand(cmd::ShapeLight);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 1 && lightDialog(); }));
    PickableShapeKit* first = kitAt(ViewerSlot::Perspective, Editor::kFirstObjectChild);
    L* dialog = lightDialog();
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
    dialog->activateWindow();
    ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); }));
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->typeRadio(editor3d::LightType::Spot)));
    ASSERT_TRUE(waitFor([&] { return first->getLight()->isOfType(SoSpotLight::getClassTypeId()); }));
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(L::Intensity), "0.3"));
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(L::DropOff), "0.2"));
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(L::Cone), "30"));
    typeKeyInto(dialog->edit(L::Cone), XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] { return std::fabs(first->getLight()->intensity.getValue() - 0.3f) < 1e-5f; }));
    ASSERT_NEAR(spot(first)->cutOffAngle.getValue(), float(M_PI / 6), 1e-4f);

    // The second light, a spot light of its own defaults: switched off and on, it keeps them.
    toolbarCommand(cmd::ShapeLight);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 2; }));
    // The same child index as for the first light: each new light takes this place and pushes the
    // earlier one back. The next line makes sure that it really is another kit.
    PickableShapeKit* second = kitAt(ViewerSlot::Perspective, Editor::kFirstObjectChild);
    ASSERT_NE(second, first);
    dialog = lightDialog();
    ASSERT_TRUE(waitFor([&] { return dialog->isVisible(); }));
    dialog->activateWindow();
    ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); }));
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->typeRadio(editor3d::LightType::Spot)));
    ASSERT_TRUE(waitFor([&] { return second->getLight()->isOfType(SoSpotLight::getClassTypeId()); }));
    // The values of the second light are read before it is switched off. They are compared one by
    // one after it is on again, and the first light's 0.3 is checked at the end as well.
    const float intensity = second->getLight()->intensity.getValue();
    const float dropOff = spot(second)->dropOffRate.getValue();
    const float cutOff = spot(second)->cutOffAngle.getValue();
    EXPECT_FLOAT_EQ(intensity, 0.75f);
    ASSERT_NO_FATAL_FAILURE(clickOnBox(dialog));
    ASSERT_TRUE(waitFor([&] { return !second->getLight()->on.getValue(); }));
    ASSERT_NO_FATAL_FAILURE(clickOnBox(dialog));
    ASSERT_TRUE(waitFor([&] { return second->getLight()->on.getValue(); }));
    EXPECT_FLOAT_EQ(second->getLight()->intensity.getValue(), intensity) << "not the first light's 0.3";
    EXPECT_FLOAT_EQ(spot(second)->dropOffRate.getValue(), dropOff);
    EXPECT_FLOAT_EQ(spot(second)->cutOffAngle.getValue(), cutOff);
    EXPECT_EQ(dialog->edit(L::Intensity)->text(), "0.75");
    EXPECT_GE(dialog->slider(L::Intensity)->width(), 80) << "the slider has room at every scale";
    EXPECT_FLOAT_EQ(first->getLight()->intensity.getValue(), 0.3f) << "the first light as it was applied";
    savePicture(dialog, "editor3d-light-editor-second");
    messages.clear();
}

TEST_F(EditorPanelWindowTest, TheAutoSaveHoldsWhatTheOpenEditorMade)
{
    // What the case holds of each kind the editor makes.
    struct Kinds {
        int groups = 0, texts = 0, lights = 0, surfaces = 0;
    };
    auto kindsIn = [](SoNode* scene) {
        Kinds kinds;
        SoSearchAction search;
        search.setType(PickableShapeKit::getClassTypeId());
        search.setInterest(SoSearchAction::ALL);
        search.setSearchingAll(TRUE);
        search.apply(scene);
        for (int i = 0; i < search.getPaths().getLength(); ++i) {
            auto* kit = static_cast<PickableShapeKit*>(search.getPaths()[i]->getTail());
            // The yes or no answers are added as 1 or 0. One kit may count under more than one
            // heading; a surface counts when it has faces, so an unfinished one is not taken for a
            // success.
            kinds.groups += kit->isGroup();
            kinds.texts += kit->isOfType(PickableTextKit::getClassTypeId());
            kinds.lights += kit->isLight();
            kinds.surfaces +=
                kit->isOfType(PickableSurfaceKit::getClassTypeId()) && static_cast<PickableSurfaceKit*>(kit)->hasFaces();
        }
        return kinds;
    };
    command(cmd::ModeEnvironment);
    ASSERT_NE(model().sceneRoot(), nullptr);
    // (The lights stand among the gathered objects, out of the scene root, while it is shown.)
    const Kinds before = kindsIn(model().sceneRootWithLights());
    // The view's clock is replaced by a fixed time, so the run does not depend on when it takes
    // place. A std::tm counts years from 1900 and months from 0.
    running->view()->localClock = [] {
        std::tm t {};
        t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 13, t.tm_min = 5, t.tm_sec = 9;
        return t;
    };
    ASSERT_NO_FATAL_FAILURE(launch());
    editor3d::ObjectAttributesDialog* attributes = panel();
    ASSERT_NE(attributes, nullptr);

    // Two boxes grouped, a text, a light and a surface with a face, made in the open editor.
    PickableShapeKit* first = newBox(-0.15, 0.15);
    PickableShapeKit* second = newBox(0.15, -0.1);
    clickObject(first);
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == first; }));
    clickObject(second, XServerInput::kShift);
    ASSERT_TRUE(waitFor([&] { return editor->root(ViewerSlot::Front)->getNumSelected() == 2; }));
    ASSERT_NO_FATAL_FAILURE(clickButton(attributes->control<QPushButton>(editor3d::ObjectAttributesDialog::IDC_GROUP)));
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() && editor->currentObject()->isGroup(); }));
    // Taken after the grouping, which has changed the count. The text and the light are then
    // measured from here as one and two objects more.
    int objects = objectCount(ViewerSlot::Top);
    toolbarCommand(cmd::ShapeText);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Top) == objects + 1; }));
    toolbarCommand(cmd::ShapeLight);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Top) == objects + 2; }));
    toolbarCommand(cmd::ShapeSurface);
    auto* surfaceDialog =
        dynamic_cast<editor3d::SurfaceObjectDialog*>(editor->toolController().dialog(editor3d::DialogKind::Surface));
    ASSERT_NE(surfaceDialog, nullptr);
    editor3d::SurfaceEditorDialog* surface = surfaceDialog->window();
    ASSERT_TRUE(waitFor([&] { return surface->isVisible(); }));
    // Three corners of a triangle with its right angle at the second. Each row is typed as X and Y
    // with the same Z, and the Return in the Z field hands the corner over. Three are the fewest
    // that make a face.
    const char* typed[3][2] = {{"-40", "-40"}, {"-20", "-40"}, {"-20", "-20"}};
    for (const auto& point : typed) {
        ASSERT_NO_FATAL_FAILURE(typeInto(surface->edit(editor3d::SurfaceEditorDialog::X), point[0]));
        ASSERT_NO_FATAL_FAILURE(typeInto(surface->edit(editor3d::SurfaceEditorDialog::Y), point[1]));
        ASSERT_NO_FATAL_FAILURE(typeInto(surface->edit(editor3d::SurfaceEditorDialog::Z), "-1"));
        typeKeyInto(surface->edit(editor3d::SurfaceEditorDialog::Z), XServerInput::kKeyReturn);
    }
    ASSERT_NO_FATAL_FAILURE(clickButton(surface->endButton()));
    // The End button going dead is the sign that the surface is finished. A surface still in the
    // making would have no face to be counted in the recovered case.
    ASSERT_TRUE(waitFor([&] { return !surface->endButton()->isEnabled(); }));

    // The auto-save falls due; the next tool of the editor runs it, and it holds all of them.
    const std::string temp = folderPath(DP_TEMP);
    ASSERT_TRUE(findAutoSaveFiles(temp).empty());
    // The timer is fired by hand instead of waiting for its interval. It merely marks the
    // auto-save as due; the file is written when the editor's next tool runs, which is why the
    // flag is checked first and the folder afterwards.
    TimerMgr::instance().fire(running->view()->autoSaveTimerId());
    ASSERT_EQ(running->document()->autoSaveDue, 1);
    toolbarCommand(cmd::ShapeBox);
    ASSERT_TRUE(waitFor([&] { return !findAutoSaveFiles(temp).empty(); })) << "a due auto-save runs in the editor";
    EXPECT_EQ(running->document()->autoSaveDue, 0);
    EXPECT_TRUE(isEditorOpen()) << "the editor goes on";
    const std::string recovered = environment.file("recovered.qel");
    // Copied out of the temporary folder while the program is still running, so the check does not
    // depend on what closing the program does to that folder.
    std::filesystem::copy_file(findAutoSaveFiles(temp).front(), recovered);

    close();
    open(recovered);
    command(cmd::ModeEnvironment);
    ASSERT_NE(model().sceneRoot(), nullptr);
    const Kinds after = kindsIn(model().sceneRootWithLights());
    // Each kind is compared with the count taken before the editor opened, as the sample may hold
    // such objects already. The lights are counted through the scene root that includes them, the
    // same way as before.
    EXPECT_EQ(after.groups, before.groups + 1);
    EXPECT_EQ(after.texts, before.texts + 1);
    EXPECT_EQ(after.lights, before.lights + 1);
    EXPECT_EQ(after.surfaces, before.surfaces + 1);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// A signal head is tied to an entry of the signal table, so copying the head alone would leave two
// heads on one signal. The test follows the table and the objects side by side.
TEST_F(EditorPanelWindowTest, ASignalCopiedAndPastedWithTheKeysAddsASignalOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    // A reference into the open case's model, so the counts below are current at each look. It
    // would dangle after a close(), which this test does not do before TearDown.
    TrafficSignalTable& table = model().info().signals;
    const int signals = table.count();
    const int before = objectCount(ViewerSlot::Front);
    toolbarCommand(cmd::ShapeSignal);
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 1 && table.count() == signals + 1; }))
        << table.count();
    PickableShapeKit* head = editor->currentObject();
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(head->isSignal());
    // The newest signal is the last one in the table. Its name is kept as the base for the name
    // the pasted signal should have.
    const std::string name = table.signal(table.count() - 1).name;
    const SbVec3f at = head->getTransform()->translation.getValue();

    // Ctrl+C, Ctrl+V in the main window: a second head with a signal of its own in the table.
    running->frame()->activateWindow();
    ASSERT_TRUE(waitFor([&] { return running->frame()->isActiveWindow(); }));
    input.typeKey(running->frame(), 'c', XServerInput::kControl);
    input.sync();
    ASSERT_TRUE(waitFor([&] {
        running->frame()->refreshCommandStates();
        return running->frame()->action(cmd::EditPaste)->isEnabled();
    }));
    input.typeKey(running->frame(), 'v', XServerInput::kControl);
    input.sync();
    ASSERT_TRUE(waitFor([&] { return objectCount(ViewerSlot::Front) == before + 2; }));
    ASSERT_EQ(table.count(), signals + 2) << "the pasted head's signal joins the table";
    PickableShapeKit* pasted = editor->currentObject();
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted, head);
    EXPECT_TRUE(pasted->isSignal());
    // The pasted head needs an id of its own, and this id has to be that of the new last table
    // entry. The two checks together rule out both a shared signal and a head that points nowhere.
    EXPECT_NE(pasted->getSignalId(), head->getSignalId());
    EXPECT_EQ(pasted->getSignalId(), table.signal(table.count() - 1).id);
    EXPECT_EQ(std::string(table.signal(table.count() - 1).name), editor3d::pastedSignalName("Copy of ", name));
    EXPECT_TRUE(pasted->getTransform()->translation.getValue().equals(at + SbVec3f(24, 24, 0), 1e-3f));
    picture("editor3d-signal-pasted");
    messages.clear();
}

// The Edit button of the panel opens a dialog of the environment layer, which is one reason why
// the fixture installs both sets of dialogs. The name typed there has to arrive in the object's
// surface record and in the panel's own field.
TEST_F(EditorPanelWindowTest, MaterialEditOpensTheTerrainMaterialAndStoresItOnTheObject)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    editor3d::ObjectAttributesDialog* attributes = panel();
    ASSERT_NE(attributes, nullptr);
    PickableShapeKit* box = newBox(0.1, 0.1);
    clickObject(box);
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == box; }));
    auto* edit = attributes->control<QPushButton>(editor3d::ObjectAttributesDialog::IDC_MATERIAL_EDIT);
    ASSERT_NE(edit, nullptr);

    // The terrain material dialog: a new name typed, OK.
    bool shown = false;
    // Set up before the button is clicked, as the dialog is modal. The code inside types a name,
    // waits until it is complete and clicks OK, which lets the click on the button return.
    whenModal<CEnvironmentMaterialProperties>([&](CEnvironmentMaterialProperties* dialog) {
        shown = true;
        auto* name = dialog->control<QLineEdit>(CEnvironmentMaterialProperties::IDC_NAME);
        ASSERT_NE(name, nullptr);
        input.click(name, name->rect().center());
        input.sync();
        ASSERT_TRUE(waitFor([&] { return name->hasFocus(); }));
        input.typeKey(name, 'a', XServerInput::kControl);
        for (char c : std::string("Packed gravel"))
            input.typeKey(name, static_cast<unsigned char>(c));
        input.sync();
        ASSERT_TRUE(waitFor([&] { return name->text() == "Packed gravel"; })) << name->text().toStdString();
        savePicture(dialog, "editor3d-terrain-material");
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        input.click(ok, ok->rect().center());
        input.sync();
    });
    ASSERT_NO_FATAL_FAILURE(clickButton(edit));
    // Tests the flag as well as the record, so the test cannot pass on a name the box already had
    // without the dialog having been shown.
    ASSERT_TRUE(waitFor([&] { return shown && std::string(box->surfaceRecord().name) == "Packed gravel"; }))
        << box->surfaceRecord().name;
    EXPECT_EQ(attributes->control<QLineEdit>(editor3d::ObjectAttributesDialog::IDC_MATERIAL)->text(), "Packed gravel");
    savePicture(attributes, "editor3d-attributes-material");
    messages.clear();
}

// Follows one number from the panel through the scene, the file and the run of a calculation. It
// uses 0.87 so that the value can be recognised: it is looked for exactly, first as a float on the
// kits and in the end as bytes in the messages.
TEST_F(EditorPanelWindowTest, AFrictionFromThePanelIsSavedTwiceAlikeAndReachesTheStandIn)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    editor3d::ObjectAttributesDialog* attributes = panel();
    ASSERT_NE(attributes, nullptr);
    PickableShapeKit* box = newBox(0.1, 0.1);
    clickObject(box);
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == box; }));
    auto* friction = attributes->control<QLineEdit>(editor3d::ObjectAttributesDialog::IDC_FRICTION);
    ASSERT_TRUE(waitFor([&] { return friction->isEnabled(); }));
    ASSERT_NO_FATAL_FAILURE(typeInto(friction, "0.87"));
    typeKeyInto(friction, XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] { return box->poFriction.getValue() == 0.87f; })) << box->poFriction.getValue();
    // The editor hands its scene to the environment when it closes. The save below is done after
    // that and so writes the scene with the new friction.
    command(cmd::EditorClose);
    ASSERT_TRUE(waitFor([&] { return Editor::current() == nullptr; }));

    // Saved, opened again and saved once more: the same bytes, the friction kept.
    const std::string first = environment.file("friction.qel");
    save(first);
    ASSERT_FALSE(apptest::fileBytes(first).empty());
    close();
    open(first);
    command(cmd::ModeEnvironment);
    ASSERT_NE(model().sceneRoot(), nullptr);
    SoSearchAction search;
    search.setType(PickableShapeKit::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(model().sceneRoot());
    int kept = 0;
    for (int i = 0; i < search.getPaths().getLength(); ++i)
        kept += static_cast<PickableShapeKit*>(search.getPaths()[i]->getTail())->poFriction.getValue() == 0.87f;
    EXPECT_EQ(kept, 1);
    const std::string second = environment.file("friction-again.qel");
    save(second);
    EXPECT_TRUE(apptest::sameBytes(apptest::fileBytes(second), apptest::fileBytes(first)));

    // The case's event run by the stand-in method: the box's road patches carry the friction.
    const std::string record = environment.file("standin-record.txt");
    PhysicsProcess* process = running->view()->physicsProcess();
    ASSERT_NE(process, nullptr);
    process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
    process->setExtraEnvironment({"VELDRA_STANDIN_STEP_DELAY_MS=5", "VELDRA_STANDIN_RECORD=" + record});
    CalcNode* event = running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events)->getCurrentNode();
    ASSERT_NE(event, nullptr);
    command(cmd::ModeEvent);
    ASSERT_TRUE(waitFor([&] { return running->view()->mode() == Mode::Event; }));
    command(cmd::PlayPlay);
    // Given a limit of its own, as a whole calculation takes longer than a window's reaction. It
    // waits for the event to be calculated and for the process to be disconnected, so the record
    // is complete when it is read.
    ASSERT_TRUE(pumpUntil(pump, [&] { return event->calculated == 1 && !process->IsConnected(); }, 120000))
        << messages.lastText();
    const auto received = standin::lastPass(standin::readRecordLog(record));
    const auto polys = standin::messagesOfType(received, int(MessageType::ENVIRON_POLYS));
    ASSERT_FALSE(polys.empty()) << "the surface patches were sent";
    const float value = 0.87f;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    EXPECT_TRUE(std::any_of(polys.begin(), polys.end(), [&](const std::vector<unsigned char>& m) {
        // Searches each message for the four bytes of the float as they lie in memory. The test
        // thus needs no knowledge of the message's layout, and the byte order matches because both
        // sides run on the same machine.
        return std::search(m.begin(), m.end(), bytes, bytes + sizeof value) != m.end();
    })) << polys.size() << " patch messages, none with the friction";
    messages.clear();
}

// --- The texture editor ---------------------------------------------------------------------------

class TextureEditorWindowTest : public EditorPanelWindowTest {
protected:
    void SetUp() override
    {
        // The shipped pictures in the data root's texture folder.
        const std::string folder = environment.dataRoot() + "SupportFiles/Images/Environments/EnvTextures";
        // The folder is filled before the base class starts the program, so the pictures are there
        // from the moment the texture editor can first look for them. The copies also let a test
        // remove one without touching the build tree.
        std::filesystem::create_directories(folder);
        std::filesystem::copy(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Images/Environments/EnvTextures",
                              folder, std::filesystem::copy_options::recursive);
        EditorPanelWindowTest::SetUp();
    }
    // The texture editor the last Material Texture made.
    editor3d::TextureEditorDialog* textureEditor() const
    {
        // Each Material Texture makes a new dialog, and an earlier one that was hidden may still
        // be a child of the main window. The visible one is therefore the one wanted, and null
        // means that none is open.
        for (auto* dialog : running->frame()->findChildren<editor3d::TextureEditorDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    editor3d::TextureEditorDialog* openTextureEditor()
    {
        toolbarCommand(cmd::EditorMaterialTexture);
        // EXPECT again, because the function returns a value. The dialog may be null after a
        // failure, so the activation below is guarded and callers test the result.
        EXPECT_TRUE(waitFor([&] { return textureEditor() != nullptr; }));
        editor3d::TextureEditorDialog* dialog = textureEditor();
        if (dialog) {
            dialog->activateWindow();
            EXPECT_TRUE(waitFor([&] { return dialog->isActiveWindow(); }));
        }
        return dialog;
    }
    static std::string fileOf(PickableShapeKit* kit)
    {
        // Asks for the texture part without creating it. An empty string stands for both a kit
        // without that part and a texture without a file name, so tests can treat the two as no
        // picture.
        auto* texture = static_cast<SoTexture2*>(kit->getPart("poObject.appearance.texture2", FALSE));
        return texture ? texture->filename.getValue().getString() : std::string();
    }
    // The preview drawn as it is now, then the dialog's picture.
    void texturePicture(editor3d::TextureEditorDialog* dialog, const std::string& name)
    {
        // The preview may be missing, so the pointer is tested. Three rounds of drawing and events
        // let it settle on the state that the picture is to show.
        if (SoQtViewer* preview = dialog->previewViewer())
            for (int i = 0; i < 3; ++i) {
                preview->render();
                pump();
            }
        savePicture(dialog, name);
    }
    // The perspective viewer aimed at the objects.
    void lookAt(std::initializer_list<PickableShapeKit*> kits)
    {
        // A temporary group puts the kits under one node for viewAll(). It is referenced first,
        // since an Inventor node with no reference can be deleted by the action applied to it.
        // Releasing it at the end leaves the kits alive, as the scene holds them too.
        auto* group = new SoGroup;
        group->ref();
        for (PickableShapeKit* kit : kits)
            group->addChild(kit);
        SoQtViewer* perspective = fourView()->viewer(ViewerSlot::Perspective);
        perspective->getCamera()->viewAll(group, perspective->getViewportRegion(), 2.0f);
        group->unref();
    }
    // A row of the list clicked where it shows.
    void clickRow(QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // A row outside the visible part of the list has no place to click, so it is scrolled into
        // view before its rectangle is asked for.
        list->scrollToItem(found.front());
        input.click(list->viewport(), list->visualItemRect(found.front()).center());
        input.sync();
        ASSERT_TRUE(waitFor([&] { return list->currentItem() == found.front(); })) << text.toStdString();
    }
};

// The preview drawn now, the cube told from the background: the share of the picture it covers
// and the share of it that is brick red (red well above green).
struct PreviewCube {
    // Both are shares from 0 to 1, and both stay 0 when there is no preview or no picture of it,
    // which the tests read as not drawn yet.
    double covered = 0, brick = 0;
};
// Judges the preview by its pixels, since the scene's fields alone would not show that the texture
// reached the screen. It draws the preview, reads the frame buffer back and sorts every second
// pixel of every second row into background, cube and red cube.
PreviewCube previewCube(editor3d::TextureEditorDialog* dialog)
{
    PreviewCube cube;
    QWidget* area = dialog->previewViewer() ? dialog->previewViewer()->getGLWidget() : nullptr;
    if (!area)
        return cube;
    dialog->previewViewer()->render();
    const QImage frame = static_cast<QGLWidget*>(area)->grabFrameBuffer();
    if (frame.isNull())
        return cube;
    // The top right pixel is taken as the background, so the cube must not reach into that corner.
    const QColor background = frame.pixelColor(frame.width() - 1, 0);
    int object = 0, red = 0;
    for (int y = 0; y < frame.height(); y += 2)
        for (int x = 0; x < frame.width(); x += 2) {
            const QColor c = frame.pixelColor(x, y);
            // A pixel counts as background while its three colour differences add up to less than
            // 30, which leaves room for slight shading. Brick is told by red lying more than 40
            // above green.
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                    std::abs(c.blue() - background.blue()) < 30)
                continue;
            ++object;
            red += c.red() > c.green() + 40;
        }
    // Rounds up because the loops start at 0: a row of 5 pixels is sampled at 0, 2 and 4, which is
    // 3 samples. A zero count is caught before the division, and so is a picture without a cube.
    const int samples = ((frame.width() + 1) / 2) * ((frame.height() + 1) / 2);
    cube.covered = samples ? double(object) / samples : 0;
    cube.brick = object ? double(red) / object : 0;
    return cube;
}

// Opens the texture editor three times: to lay brick on one box, on a box without a texture, and
// on the bricked box again. The middle step comes directly after brick was shown, so a preview
// that kept the last picture would be caught.
TEST_F(TextureEditorWindowTest, ThePreviewOpensOnTheSelectionsTexture)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    PickableShapeKit* plain = newBox(-0.15, 0.15);
    PickableShapeKit* bricked = newBox(0.15, -0.1);

    // Brick on one box; Esc hides the editor.
    clickObject(bricked);
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == bricked; }));
    editor3d::TextureEditorDialog* dialog = openTextureEditor();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickRow(dialog->list(), QStringLiteral("brick.png")));
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->acceptButton()));
    ASSERT_TRUE(waitFor([&] { return !fileOf(bricked).empty(); }));
    dialog->activateWindow();
    ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); }));
    // The list gets the focus before Esc is typed, so the key reaches the dialog through one of
    // its widgets and not through the main window.
    dialog->list()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return dialog->list()->hasFocus(); }));
    typeKeyInto(dialog->list(), XServerInput::kKeyEscape);
    ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); }));

    // The box without a texture: its editor opens on none, not the brick last shown.
    clickObject(plain);
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == plain; }));
    dialog = openTextureEditor();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->list()->currentRow(), -1);
    EXPECT_STREQ(dialog->editing().texture()->filename.getValue().getString(), "");
    // Asks for a cube on at least 2 percent of the picture as well as for little red. An empty
    // preview has no red either and would otherwise pass. The answer is kept in a variable, so the
    // picture is saved even when the check fails.
    const bool plainShown = waitFor([&] {
        const PreviewCube cube = previewCube(dialog);
        return cube.covered > 0.02 && cube.brick < 0.05;
    });
    texturePicture(dialog, "editor3d-texture-preview-none");
    ASSERT_TRUE(plainShown) << previewCube(dialog).covered << " covered, " << previewCube(dialog).brick << " brick";
    dialog->activateWindow();
    ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); }));
    dialog->list()->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return dialog->list()->hasFocus(); }));
    typeKeyInto(dialog->list(), XServerInput::kKeyEscape);
    ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); }));

    // The brick box: the preview opens on its brick.
    clickObject(bricked);
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == bricked; }));
    dialog = openTextureEditor();
    ASSERT_NE(dialog, nullptr);
    // The opposite of the plain box: more than 30 percent of the cube has to look brick red. The
    // limit is well below one, as mortar and shaded sides of the cube do not count as red.
    const bool brickShown = waitFor([&] {
        const PreviewCube cube = previewCube(dialog);
        return cube.covered > 0.02 && cube.brick > 0.3;
    });
    texturePicture(dialog, "editor3d-texture-preview-brick");
    ASSERT_TRUE(brickShown) << previewCube(dialog).covered << " covered, " << previewCube(dialog).brick << " brick";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

// Walks through the texture editor's rules: choosing changes the dialog's working copy, Accept
// lays it on the selected objects, and Enter or Esc hides the dialog without applying. After each
// choice the boxes are checked to be as they were, and after each Accept to have changed both.
TEST_F(TextureEditorWindowTest, BrickOnTwoBoxesAcceptedRemovedWithNoneAndSavedTwiceAlike)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    PickableShapeKit* first = newBox(-0.15, 0.15);
    PickableShapeKit* second = newBox(0.15, -0.1);
    clickObject(first);
    ASSERT_TRUE(waitFor([&] { return editor->currentObject() == first; }));
    clickObject(second, XServerInput::kShift);
    ASSERT_TRUE(waitFor([&] { return editor->root(ViewerSlot::Front)->getNumSelected() == 2; }));

    // 3-D Edit > Material Texture: the pictures of the texture folder, nothing chosen yet.
    editor3d::TextureEditorDialog* dialog = openTextureEditor();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Texture Editor");
    EXPECT_EQ(dialog->list()->count(), 4);
    EXPECT_EQ(dialog->list()->currentRow(), -1);
    // The editor works on the whole selection. The Shift click above made it two objects, and
    // Accept has to reach both.
    EXPECT_EQ(dialog->editing().objectCount(), 2);
    EXPECT_EQ(dialog->edit(editor3d::TextureField::RepeatX)->text(), "1.00");
    EXPECT_EQ(dialog->caption(editor3d::TextureField::RepeatX)->text(), "Repeat X :");
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();

    // Brick chosen: the preview shows it, the boxes not yet; Accept lays it on both.
    ASSERT_NO_FATAL_FAILURE(clickRow(dialog->list(), QStringLiteral("brick.png")));
    const std::string brick = dialog->textureFolder() + "brick.png";
    EXPECT_EQ(std::string(dialog->editing().texture()->filename.getValue().getString()), brick);
    EXPECT_EQ(fileOf(first), "");
    // The X-Y plane over the largest extent of the two boxes: one copy over 120 units.
    QComboBox* mapping = dialog->mappingList();
    // The mapping is chosen with two Down keys from the first entry, which leads to entry 2. The
    // fields then change their meaning from repeats to a scale in units.
    mapping->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return mapping->hasFocus(); }));
    typeKeyInto(mapping, 0xff54);  // Down
    typeKeyInto(mapping, 0xff54);
    ASSERT_TRUE(waitFor([&] { return mapping->currentIndex() == 2; })) << mapping->currentIndex();
    ASSERT_TRUE(waitFor([&] { return dialog->edit(editor3d::TextureField::RepeatX)->text() == "120.00"; }))
        << dialog->edit(editor3d::TextureField::RepeatX)->text().toStdString();
    EXPECT_EQ(dialog->caption(editor3d::TextureField::RepeatX)->text(), "Scale X :");
    // The field shows how many units one copy spans, and the transform holds the inverse: 120
    // units for a copy give a factor of 1/120.
    EXPECT_NEAR(dialog->editing().transform()->scaleFactor.getValue()[0], 1.0f / 120, 1e-6f);
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->acceptButton()));
    ASSERT_TRUE(waitFor([&] { return fileOf(first) == brick && fileOf(second) == brick; }))
        << fileOf(first) << " | " << fileOf(second);
    // Compares the node pointers, not their contents: both boxes have to hold the very same
    // mapping node.
    EXPECT_EQ(first->getPart("poTexFunc", FALSE), second->getPart("poTexFunc", FALSE)) << "one shared mapping";
    ASSERT_NE(first->getPart("poTexFunc", FALSE), nullptr);
    EXPECT_TRUE(first->getPart("poTexFunc", FALSE)->isOfType(SoTextureCoordinatePlane::getClassTypeId()));
    EXPECT_TRUE(dialog->isVisible()) << "Accept leaves the editor open";
    lookAt({first, second});
    picture("editor3d-texture-brick");
    texturePicture(dialog, "editor3d-texture-editor");

    // Rotate 400: the warning, and the preview turned all the same; the boxes keep theirs.
    messages.clear();
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(editor3d::TextureField::Rotate), "400"));
    // No Enter is sent here: the warning comes while typing, since the fields of this dialog act
    // on the preview at once.
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.lastText(), languageText("ErRotate"));
    // The typed 400 degrees are kept as they are, about 6.98 radians, and not brought back into
    // one turn. The slider cannot follow beyond its end of 360.
    EXPECT_NEAR(dialog->editing().transform()->rotation.getValue(), 400 * M_PI / 180, 1e-4);
    EXPECT_EQ(dialog->slider(editor3d::TextureField::Rotate)->value(), 360) << "the slider at its end";
    auto* firstTransform = static_cast<SoTexture2Transform*>(first->getPart("poObject.texture2Transform", FALSE));
    ASSERT_NE(firstTransform, nullptr);
    EXPECT_EQ(firstTransform->rotation.getValue(), 0.0f);
    texturePicture(dialog, "editor3d-texture-editor-turned");

    // A picture of the list that is no longer a regular file (a folder now): refused with the
    // message, the working picture stays brick.
    const std::string grass = dialog->textureFolder() + "grass.png";
    std::filesystem::remove(grass);
    // A folder with the picture's name stands in its place, so the list still shows the entry
    // while the file can no longer be read as a picture.
    std::filesystem::create_directory(grass);
    messages.clear();
    ASSERT_NO_FATAL_FAILURE(clickRow(dialog->list(), QStringLiteral("grass.png")));
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.lastText(), languageText("ErNoTexFiles") + grass);
    EXPECT_EQ(std::string(dialog->editing().texture()->filename.getValue().getString()), brick);

    // Enter hides the editor and applies nothing.
    messages.clear();
    QLineEdit* rotate = dialog->edit(editor3d::TextureField::Rotate);
    input.click(rotate, rotate->rect().center());
    input.sync();
    ASSERT_TRUE(waitFor([&] { return rotate->hasFocus(); }));
    // The turn of 400 degrees is still in the dialog's working copy at this point. The rotation of
    // the first box staying 0 afterwards shows that Enter threw it away.
    typeKeyInto(rotate, XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(firstTransform->rotation.getValue(), 0.0f);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();

    // A second Material Texture: a new editor that shows the boxes' brick; None and Accept take
    // the picture off both.
    dialog = openTextureEditor();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->list()->currentItem(), nullptr);
    EXPECT_EQ(dialog->list()->currentItem()->text(), "brick.png");
    // The new dialog has to find its settings on the objects themselves: the picture, the mapping
    // entry and the span of 120 units were last set in a dialog that is hidden by now.
    EXPECT_EQ(dialog->mappingList()->currentIndex(), 2);
    EXPECT_EQ(dialog->edit(editor3d::TextureField::RepeatY)->text(), "120.00");
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->noneButton()));
    EXPECT_EQ(fileOf(first), brick) << "nothing changes before Accept";
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->acceptButton()));
    ASSERT_TRUE(waitFor([&] { return fileOf(first).empty() && fileOf(second).empty(); }));
    picture("editor3d-texture-none");

    // The Translate X slider moved with the keys to 25: the field shows 0.25, the texture moves a
    // quarter across and turns about the point that came to the middle.
    QSlider* translate = dialog->slider(editor3d::TextureField::TranslateX);
    translate->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return translate->hasFocus(); }));
    // Starting from 0 makes the 25 key steps end at 25, and a step is a hundredth of the picture's
    // width. The wait below compares the slider's value, since the keys arrive one after another.
    ASSERT_EQ(translate->value(), 0);
    for (int step = 0; step < 25; ++step)
        input.typeKey(translate, XServerInput::kKeyRight);
    input.sync();
    ASSERT_TRUE(waitFor([&] { return translate->value() == 25; })) << translate->value();
    EXPECT_EQ(dialog->edit(editor3d::TextureField::TranslateX)->text(), "0.25");
    EXPECT_FLOAT_EQ(dialog->editing().transform()->translation.getValue()[0], 0.25f);
    // The centre of rotation moves along with the translation. Were it left at 0, a later turn
    // would swing the shifted picture about a point off the middle.
    EXPECT_FLOAT_EQ(dialog->editing().transform()->center.getValue()[0], 0.25f);

    // Brick again, kept through a save and an open; the second save writes the same bytes.
    ASSERT_NO_FATAL_FAILURE(clickRow(dialog->list(), QStringLiteral("brick.png")));
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->acceptButton()));
    ASSERT_TRUE(waitFor([&] { return fileOf(first) == brick && fileOf(second) == brick; }));
    dialog->activateWindow();
    ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); }));
    typeKeyInto(dialog->list(), XServerInput::kKeyEscape);
    ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); })) << "Esc hides it too";
    // The editor is closed before saving, so that the scene with the brick on both boxes is the
    // one written to the file.
    command(cmd::EditorClose);
    ASSERT_TRUE(waitFor([&] { return Editor::current() == nullptr; }));
    const std::string saved = environment.file("textured.qel");
    save(saved);
    ASSERT_FALSE(apptest::fileBytes(saved).empty());
    close();
    open(saved);
    command(cmd::ModeEnvironment);
    ASSERT_NE(model().sceneRoot(), nullptr);
    SoSearchAction search;
    search.setType(PickableShapeKit::getClassTypeId());
    search.setInterest(SoSearchAction::ALL);
    search.setSearchingAll(TRUE);
    search.apply(model().sceneRoot());
    int bricks = 0;
    for (int i = 0; i < search.getPaths().getLength(); ++i)
        bricks += fileOf(static_cast<PickableShapeKit*>(search.getPaths()[i]->getTail())) == brick;
    // Exactly two kits carry the picture after opening, the two boxes. The full path is compared,
    // so the file name has to come back from the case unchanged.
    EXPECT_EQ(bricks, 2);
    const std::string again = environment.file("textured-again.qel");
    save(again);
    EXPECT_TRUE(apptest::sameBytes(apptest::fileBytes(again), apptest::fileBytes(saved)));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}
