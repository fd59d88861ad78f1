// The 3-D editor as a user works it in the running program: the sample crossing opened, Ctrl+L in
// Environment mode, objects inserted from the editor toolbar, placed, dragged and picked with
// the mouse in the viewers, deleted with the D key, the manipulators switched, and the editor
// closed; the case saved, opened again and saved once more. Clicks, drags and keys go through
// the X server; pictures of the four viewers are saved to look at.
#include "app/CommandIds.h"
#include "app/tests/window/WindowTestSupport.h"
#include "editor3d/Editor.h"
#include "editor3d/dialogs/LightEditorDialog.h"
#include "editor3d/dialogs/ObjectAttributesDialog.h"
#include "editor3d/dialogs/ShapeEditorDialog.h"
#include "editor3d/dialogs/TextureEditorDialog.h"
#include "editor3d/dialogs/ViewerOptionsDialog.h"
#include "editor3d/viewers/Editor3dLayer.h"
#include "editor3d/viewers/FourView.h"
#include "environment/EnvironmentLayer.h"
#include "foundation/Configuration.h"
#include "foundation/Resources.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PickableSurfaceKit.h"
#include "kits/scene/PickableTextKit.h"
#include "model/EnvironmentScene.h"
#include "translator/tests/SitePlan.h"

#include <Inventor/Qt/SoQtRenderArea.h>
#include <Inventor/Qt/viewers/SoQtViewer.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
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
#include <QToolBar>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using editor3d::Editor;
using editor3d::ViewerSlot;

// Button presses, pointer moves with button 1 held and releases, sent through the X server as
// the mouse sends them, at a point of a widget (its own coordinates).
class MouseDrag {
public:
    MouseDrag()
    {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_)) {
            xcb_disconnect(connection_);
            connection_ = nullptr;
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        root_ = it.data->root;
    }
    ~MouseDrag()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }
    MouseDrag(const MouseDrag&) = delete;
    MouseDrag& operator=(const MouseDrag&) = delete;

    void press(QWidget* widget, QPoint at) { button(widget, at, true); }
    void release(QWidget* widget, QPoint at) { button(widget, at, false); }
    void moveHeld(QWidget* widget, QPoint at)
    {
        if (!connection_)
            return;
        xcb_motion_notify_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_MOTION_NOTIFY;
        fill(event, widget, at);
        event.state = XCB_BUTTON_MASK_1;
        xcb_send_event(connection_, 0, event.event, XCB_EVENT_MASK_BUTTON_MOTION | XCB_EVENT_MASK_POINTER_MOTION,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }
    void sync()
    {
        if (connection_)
            free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }

private:
    template <typename Event>
    void fill(Event& event, QWidget* widget, QPoint at)
    {
        QWidget* top = widget->window();
        const qreal ratio = top->windowHandle() ? top->windowHandle()->devicePixelRatio() : 1.0;
        const QPoint local = widget->mapTo(top, at) * ratio;
        const QPoint global = widget->mapToGlobal(at) * ratio;
        event.time = XCB_CURRENT_TIME;
        event.root = root_;
        event.event = static_cast<xcb_window_t>(top->winId());
        event.child = XCB_NONE;
        event.root_x = static_cast<int16_t>(global.x());
        event.root_y = static_cast<int16_t>(global.y());
        event.event_x = static_cast<int16_t>(local.x());
        event.event_y = static_cast<int16_t>(local.y());
        event.same_screen = 1;
    }
    void button(QWidget* widget, QPoint at, bool down)
    {
        if (!connection_)
            return;
        xcb_button_press_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = static_cast<uint8_t>(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE);
        event.detail = 1;
        fill(event, widget, at);
        event.state = static_cast<uint16_t>(down ? 0 : XCB_BUTTON_MASK_1);
        xcb_send_event(connection_, 0, event.event, down ? XCB_EVENT_MASK_BUTTON_PRESS : XCB_EVENT_MASK_BUTTON_RELEASE,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
};

// The program's layers of the environment and the 3-D editor, as main() installs them.
class EditorLayersInstalled {
public:
    EditorLayersInstalled()
    {
        installEnvironmentDialogs();
        installEditor3dDialogs();
    }
    ~EditorLayersInstalled()
    {
        removeEditor3dDialogs();
        removeEnvironmentDialogs();
    }
};

std::string samplePath()
{
    return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
}

class Editor3dWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(input.connected());
        const apptest::Bytes shipped = apptest::fileBytes(samplePath());
        ASSERT_FALSE(shipped.empty());
        casePath = environment.file("crossing.qel");
        std::ofstream(casePath, std::ios::binary).write(shipped.data(), std::streamsize(shipped.size()));
        open(casePath);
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
    // The command's button on a toolbar clicked, or its action triggered when no bar shows it.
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
        command(cmd::ModeEnvironment);
        ASSERT_TRUE(waitFor([&] { return running->view()->mode() == Mode::Environment; }));
        // The key goes to the active window: wait until the window manager-less server has made
        // the main window active, else a loaded machine loses the key.
        running->frame()->activateWindow();
        ASSERT_TRUE(waitFor([&] { return running->frame()->isActiveWindow(); }));
        input.typeKey(running->frame(), 'l', XServerInput::kControl);
        input.sync();
        ASSERT_TRUE(waitFor([&] { return Editor::current() != nullptr && fourView() && fourView()->isVisible(); }))
            << "Ctrl+L opens the editor";
        editor = Editor::current();
        for (ViewerSlot slot : editor3d::kViewerSlots) {
            if (layout != 4 && editor3d::slotIndex(slot) != layout)
                continue;
            ASSERT_TRUE(waitFor([&] { return area(slot)->isVisible() && area(slot)->width() > 50; }))
                << editor3d::slotIndex(slot);
        }
    }
    editor3d::FourView* fourView() const { return running->view()->findChild<editor3d::FourView*>(); }
    QWidget* area(ViewerSlot slot) const { return fourView()->drawingArea(slot); }
    int objectCount(ViewerSlot slot) const
    {
        return editor->root(slot)->getNumChildren() - Editor::kFirstObjectChild;
    }
    // The kit of a root's object child.
    PickableShapeKit* kitAt(ViewerSlot slot, int child) const
    {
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
        if (!editor->projectToScreen(editor->view(slot), kit->getTransform()->translation.getValue(), pixel))
            return QPoint(-1, -1);
        const double ratio = area(slot)->devicePixelRatioF();
        const int height = editor->view(slot)->viewportRegion().getWindowSize()[1];
        return QPoint(int(pixel[0] / ratio), int((height - 1 - pixel[1]) / ratio));
    }
    // The environment's scene written as text, a line each.
    std::vector<std::string> sceneLines() const
    {
        SoOutput out;
        out.setBuffer(std::malloc(1 << 16), 1 << 16, std::realloc);
        SoWriteAction writer(&out);
        writer.apply(model().sceneRoot());
        void* buffer = nullptr;
        size_t size = 0;
        out.getBuffer(buffer, size);
        std::vector<std::string> lines;
        std::string line;
        for (size_t i = 0; i < size; ++i) {
            const char c = static_cast<const char*>(buffer)[i];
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
        const SbViewportRegion region = editor->view(slot)->viewportRegion();
        const SbVec2s size = region.getWindowSize();
        const double ratio = area(slot)->devicePixelRatioF();
        SoRayPickAction pick(region);
        // From the middle outwards, so that the object lies well inside the viewer.
        for (int ring = 0; ring < 20; ++ring) {
            for (int corner = 0; corner < 8; ++corner) {
                static const int dx[] = {0, 1, 0, -1, 1, 1, -1, -1};
                static const int dy[] = {1, 0, -1, 0, 1, -1, 1, -1};
                const int x = size[0] / 2 + dx[corner] * ring * size[0] / 45;
                const int y = size[1] / 2 + dy[corner] * ring * size[1] / 45;
                pick.setPoint(SbVec2s(short(x), short(y)));
                pick.apply(viewer->getSceneManager()->getSceneGraph());
                const SoPickedPoint* picked = pick.getPickedPoint();
                if (!picked)
                    continue;
                const SoPath* path = picked->getPath();
                for (int i = fullPathLength(path) - 1; i >= 0; --i) {
                    SoNode* node = path->getNode(i);
                    if (!node->isOfType(PickableShapeKit::getClassTypeId()))
                        continue;
                    auto* kit = static_cast<PickableShapeKit*>(node);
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
        const QPoint from = pixelOf(slot, kit);
        mouse.press(at, from);
        mouse.sync();
        for (int step = 1; step <= 4; ++step) {
            const SbVec3f was = kit->getTransform()->translation.getValue();
            mouse.moveHeld(at, from + (to - from) * step / 4);
            mouse.sync();
            EXPECT_TRUE(waitFor([&] { return kit->getTransform()->translation.getValue() != was; })) << step;
        }
        mouse.release(at, to);
        mouse.sync();
        pump();
    }
    // The object dialog of a kind, as the tool controller keeps it (null before it was made).
    editor3d::ShapeEditorDialog* shapeDialog(editor3d::DialogKind kind) const
    {
        auto* made = dynamic_cast<editor3d::ShapeObjectDialog*>(editor->toolController().dialog(kind));
        return made ? made->window() : nullptr;
    }
    // A field's text replaced the way a user does it: a click into it, Ctrl+A, the new text typed.
    void typeInto(QLineEdit* edit, const std::string& text)
    {
        edit->window()->activateWindow();
        ASSERT_TRUE(waitFor([&] { return edit->window()->isActiveWindow(); }));
        input.click(edit, edit->rect().center());
        input.sync();
        ASSERT_TRUE(waitFor([&] { return edit->hasFocus(); }));
        input.typeKey(edit, 'a', XServerInput::kControl);
        for (char c : text)
            input.typeKey(edit, static_cast<unsigned char>(c));
        input.sync();
        ASSERT_TRUE(waitFor([&] { return edit->text() == QString::fromStdString(text); })) << edit->text().toStdString();
    }
    // A key typed into the widget that has the focus in a window, and the events handed out.
    void typeKeyInto(QWidget* widget, uint32_t key)
    {
        input.typeKey(widget, key);
        input.sync();
        pump();
    }
    QString picture(const std::string& name)
    {
        fourView()->render();
        for (int i = 0; i < 4; ++i) {
            for (ViewerSlot slot : editor3d::kViewerSlots)
                fourView()->viewer(slot)->render();
            pump();
        }
        const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
        const std::string file = apptest::screenshotPath(name + "-scale" + scale.toStdString());
        apptest::windowPicture(running->frame()).save(QString::fromStdString(file));
        return QString::fromStdString(file);
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    EditorLayersInstalled layers;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput input;
    MouseDrag mouse;
    std::string casePath;
    Editor* editor = nullptr;
};

// --- The texture editor ---------------------------------------------------------------------------

class TextureEditorWindowTest : public EditorPanelWindowTest {
protected:
    void SetUp() override
    {
        // The shipped pictures in the data root's texture folder.
        const std::string folder = environment.dataRoot() + "SupportFiles/Images/Environments/EnvTextures";
        std::filesystem::create_directories(folder);
        std::filesystem::copy(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Images/Environments/EnvTextures",
                              folder, std::filesystem::copy_options::recursive);
        EditorPanelWindowTest::SetUp();
    }
    // The texture editor the last Material Texture made.
    editor3d::TextureEditorDialog* textureEditor() const
    {
        for (auto* dialog : running->frame()->findChildren<editor3d::TextureEditorDialog*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    editor3d::TextureEditorDialog* openTextureEditor()
    {
        toolbarCommand(cmd::EditorMaterialTexture);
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
        auto* texture = static_cast<SoTexture2*>(kit->getPart("poObject.appearance.texture2", FALSE));
        return texture ? texture->filename.getValue().getString() : std::string();
    }
    // A row of the list clicked where it shows.
    void clickRow(QListWidget* list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->scrollToItem(found.front());
        input.click(list->viewport(), list->visualItemRect(found.front()).center());
        input.sync();
        ASSERT_TRUE(waitFor([&] { return list->currentItem() == found.front(); })) << text.toStdString();
    }
};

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
    mapping->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return mapping->hasFocus(); }));
    typeKeyInto(mapping, 0xff54);  // Down
    typeKeyInto(mapping, 0xff54);
    ASSERT_TRUE(waitFor([&] { return mapping->currentIndex() == 2; })) << mapping->currentIndex();
    ASSERT_TRUE(waitFor([&] { return dialog->edit(editor3d::TextureField::RepeatX)->text() == "120.00"; }))
        << dialog->edit(editor3d::TextureField::RepeatX)->text().toStdString();
    EXPECT_EQ(dialog->caption(editor3d::TextureField::RepeatX)->text(), "Scale X :");
    EXPECT_NEAR(dialog->editing().transform()->scaleFactor.getValue()[0], 1.0f / 120, 1e-6f);
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->acceptButton()));
    ASSERT_TRUE(waitFor([&] { return fileOf(first) == brick && fileOf(second) == brick; }))
        << fileOf(first) << " | " << fileOf(second);
    EXPECT_EQ(first->getPart("poTexFunc", FALSE), second->getPart("poTexFunc", FALSE)) << "one shared mapping";
    ASSERT_NE(first->getPart("poTexFunc", FALSE), nullptr);
    EXPECT_TRUE(first->getPart("poTexFunc", FALSE)->isOfType(SoTextureCoordinatePlane::getClassTypeId()));
    EXPECT_TRUE(dialog->isVisible()) << "Accept leaves the editor open";
    picture("editor3d-texture-brick");
    savePicture(dialog, "editor3d-texture-editor");

    // Rotate 400: the warning, and the preview turned all the same; the boxes keep theirs.
    messages.clear();
    ASSERT_NO_FATAL_FAILURE(typeInto(dialog->edit(editor3d::TextureField::Rotate), "400"));
    ASSERT_TRUE(waitFor([&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.lastText(), languageText("ErRotate"));
    EXPECT_NEAR(dialog->editing().transform()->rotation.getValue(), 400 * M_PI / 180, 1e-4);
    EXPECT_EQ(dialog->slider(editor3d::TextureField::Rotate)->value(), 360) << "the slider at its end";
    auto* firstTransform = static_cast<SoTexture2Transform*>(first->getPart("poObject.texture2Transform", FALSE));
    ASSERT_NE(firstTransform, nullptr);
    EXPECT_EQ(firstTransform->rotation.getValue(), 0.0f);
    savePicture(dialog, "editor3d-texture-editor-turned");

    // Enter hides the editor and applies nothing.
    messages.clear();
    typeKeyInto(dialog->edit(editor3d::TextureField::Rotate), XServerInput::kKeyReturn);
    ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(firstTransform->rotation.getValue(), 0.0f);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();

    // A second Material Texture: a new editor that shows the boxes' brick; None and Accept take
    // the picture off both.
    dialog = openTextureEditor();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->list()->currentItem(), nullptr);
    EXPECT_EQ(dialog->list()->currentItem()->text(), "brick.png");
    EXPECT_EQ(dialog->mappingList()->currentIndex(), 2);
    EXPECT_EQ(dialog->edit(editor3d::TextureField::RepeatY)->text(), "120.00");
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->noneButton()));
    EXPECT_EQ(fileOf(first), brick) << "nothing changes before Accept";
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->acceptButton()));
    ASSERT_TRUE(waitFor([&] { return fileOf(first).empty() && fileOf(second).empty(); }));
    picture("editor3d-texture-none");

    // Brick again, kept through a save and an open; the second save writes the same bytes.
    ASSERT_NO_FATAL_FAILURE(clickRow(dialog->list(), QStringLiteral("brick.png")));
    ASSERT_NO_FATAL_FAILURE(clickButton(dialog->acceptButton()));
    ASSERT_TRUE(waitFor([&] { return fileOf(first) == brick && fileOf(second) == brick; }));
    dialog->activateWindow();
    ASSERT_TRUE(waitFor([&] { return dialog->isActiveWindow(); }));
    typeKeyInto(dialog->list(), XServerInput::kKeyEscape);
    ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); })) << "Esc hides it too";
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
    EXPECT_EQ(bricks, 2);
    const std::string again = environment.file("textured-again.qel");
    save(again);
    EXPECT_TRUE(apptest::sameBytes(apptest::fileBytes(again), apptest::fileBytes(saved)));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

}  // namespace
