// Traffic signals in the running program as a user works them: the Signal tool places a signal
// and opens its editor, the editor's Apply places it, Set-up > Signals chooses where in the
// cycle the event starts (the lamps of the event's scene then follow the signal's timing from
// that moment), and the case saved and read back keeps its bytes.
#include "app/CMainFrame.h"
#include "app/CommandIds.h"
#include "app/GlobalFieldAccess.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "environment/CEventSignalsSetupDlg.h"
#include "environment/CSignalLightPropertiesDlg.h"
#include "environment/CTrafficSignalEditorDlg.h"
#include "environment/EnvironmentLayer.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/viewer/tests/ShownFrame.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/scene/SceneKit.h"
#include "kits/scene/SignalLightKit.h"
#include "model/EnvironmentModel.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace {

constexpr uint32_t kSignalsEndKey = 0xff57;
constexpr uint32_t kSignalsBackSpaceKey = 0xff08;

class TrafficSignalsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installEnvironmentDialogs();
        running = std::make_unique<apptest::RunningApp>(
            std::vector<std::string>{std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel"});
        ASSERT_TRUE(running->started);
        ASSERT_TRUE(input.connected());
        running->placeForPictures();
        folder = "/tmp/sigapp" + std::to_string(getpid());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        running.reset();
        std::filesystem::remove_all(folder);
    }
    void command(int id) { running->frame()->action(id)->trigger(); }
    static void pump() { QApplication::processEvents(QEventLoop::AllEvents, 20); }
    void click(QWidget* widget)
    {
        input.click(widget, widget->rect().center());
        input.sync();
        pump();
    }
    void retype(QLineEdit* edit, const std::string& text)
    {
        click(edit);
        input.typeKey(edit, kSignalsEndKey);
        for (int i = 0; i < edit->text().size() + 2; ++i)
            input.typeKey(edit, kSignalsBackSpaceKey);
        for (char c : text)
            input.typeKey(edit, static_cast<unsigned char>(c));
        input.sync();
        ASSERT_TRUE(apptest::waitFor([&] {
            pump();
            return edit->text().toStdString() == text;
        }, 10000)) << edit->text().toStdString();
    }
    template <typename T>
    T* topLevel()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
                return found;
        return nullptr;
    }
    EnvironmentModel* environment() const { return running->view()->environmentModel(); }

    apptest::AppEnvironment appEnvironment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput input;
    std::string folder;
};

}  // namespace

TEST_F(TrafficSignalsWindowTest, ASignalPlacedTimedForTheEventAndSaved)
{
    command(cmd::ModeEnvironment);
    ASSERT_NE(environment(), nullptr);
    TrafficSignalTable& table = environment()->info().signals;
    const int before = table.count();
    running->settledPicture("traffic-signal-before");

    // The Signal tool, clicked on its toolbar (or run as its command where no bar shows it).
    QAction* signalTool = running->frame()->action(cmd::ShapeSignal);
    ASSERT_TRUE(signalTool->isEnabled()) << "the Signal tool without a 3-D editor";
    QWidget* button = nullptr;
    for (QToolBar* bar : running->frame()->findChildren<QToolBar*>())
        if (QWidget* w = bar->widgetForAction(signalTool); w && w->isVisible())
            button = w;
    if (button)
        click(button);
    else
        signalTool->trigger();
    ASSERT_TRUE(apptest::waitFor([&] { return topLevel<CTrafficSignalEditorDlg>() != nullptr; }, 20000));
    ASSERT_EQ(table.count(), before + 1);
    CTrafficSignalEditorDlg* editor = topLevel<CTrafficSignalEditorDlg>();
    TrafficSignal& placed = table.signal(table.count() - 1);
    EXPECT_EQ(editor->stored(), &placed);
    editor->activateWindow();
    ASSERT_TRUE(apptest::waitFor([&] { return editor->isActiveWindow(); }, 10000));
    const ResourceNode* coord = theResources()->findNode("EnvSignalCoord");
    ASSERT_NE(coord, nullptr);
    retype(findControl<QLineEdit>(editor, CTrafficSignalEditorDlg::IDC_X), "10.00");
    click(findControl<QPushButton>(editor, CTrafficSignalEditorDlg::IDC_APPLY));
    ASSERT_TRUE(apptest::waitFor([&] { return std::fabs(placed.position[0] - coord->convert(10, 0)) < 0.01f; }, 10000))
        << messages.lastText();
    running->settledPicture("traffic-signal-in-view");
    editor->hide();

    // Set-up > Signals in Event mode: the event starts 12.3 s into the first signal's cycle.
    command(cmd::ModeEvent);
    CalcNode* event = running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events)->getCurrentNode();
    ASSERT_NE(event, nullptr);
    ASSERT_TRUE(running->frame()->action(cmd::SetupSignals)->isEnabled());
    apptest::whenModal<CEventSignalsSetupDlg>([this](CEventSignalsSetupDlg* dialog) {
        retype(findControl<QLineEdit>(dialog, CEventSignalsSetupDlg::IDC_START), "12.30");
        click(findControl<QWidget>(dialog, kIdOk));
    });
    running->document()->setModified(0);
    command(cmd::SetupSignals);
    ASSERT_FALSE(event->signals.empty());
    EXPECT_NEAR(event->signals.front().startTime, 12.3f, 1e-4);
    EXPECT_NE(event->signals.front().id, -1);
    EXPECT_EQ(running->document()->modified(), 1);

    // The lamps of the event's scene: the signal's state at the scene time plus 12.3 s.
    const std::vector<SoNode*> lamps =
        running->view()->eventSceneKit() ? nodesOfType(running->view()->eventSceneKit(), SignalLightKit::getClassTypeId())
                                         : std::vector<SoNode*>();
    EXPECT_GE(lamps.size(), 3u) << "the placed signal's lamps in the event's scene";
    for (float t : {2.0f, 20.0f, 45.0f}) {
        setGlobalFloat("time", t);
        for (SoNode* node : lamps) {
            auto* lamp = static_cast<SignalLightKit*>(node);
            const int expected = signalStateToChild(table.stateAt(lamp->getName().getString(), t + 12.3f));
            EXPECT_EQ(lamp->shownChild(), expected) << lamp->getName().getString() << " at " << t;
        }
    }

    // Saved, read back and saved again: the same bytes, the signal and the start kept.
    const std::string path = folder + "/signals.qel";
    ASSERT_TRUE(running->document()->saveCaseTo(path, "Signals"));
    ASSERT_TRUE(running->document()->openDocumentFile(path));
    ASSERT_TRUE(running->document()->saveCaseTo(path, "Signals"));
    std::ifstream a(path, std::ios::binary);
    const std::string bytesA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    a.close();
    ASSERT_TRUE(running->document()->openDocumentFile(path));
    EXPECT_EQ(environment()->info().signals.count(), before + 1);
    EXPECT_NEAR(environment()->info().signals.signal(before).position[0], coord->convert(10, 0), 0.01f);
    CalcNode* reopened =
        running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events)->getCurrentNode();
    ASSERT_NE(reopened, nullptr);
    ASSERT_FALSE(reopened->signals.empty());
    EXPECT_NEAR(reopened->signals.front().startTime, 12.3f, 1e-4);
    ASSERT_TRUE(running->document()->saveCaseTo(path, "Signals"));
    std::ifstream b(path, std::ios::binary);
    const std::string bytesB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(bytesA == bytesB) << "sizes " << bytesA.size() << " and " << bytesB.size();
}

// The editor and its light panel are tool windows of Environment mode that the user closes: the
// preview shows the signal as soon as the editor is on the screen; Escape away from the preview
// closes the editor with its panel, the window manager's close request closes either, and
// leaving Environment mode closes both.
TEST_F(TrafficSignalsWindowTest, TheEditorAndItsPanelCloseAndStayInEnvironmentMode)
{
    command(cmd::ModeEnvironment);
    ASSERT_NE(environment(), nullptr);
    auto openEditor = [&] {
        command(cmd::ShapeSignal);
        EXPECT_TRUE(apptest::waitFor([&] { return topLevel<CTrafficSignalEditorDlg>() != nullptr; }, 20000));
        return topLevel<CTrafficSignalEditorDlg>();
    };
    auto panelShown = [&] { return topLevel<CSignalLightPropertiesDlg>() != nullptr; };
    CTrafficSignalEditorDlg* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(panelShown());
    EXPECT_TRUE(editor->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(topLevel<CSignalLightPropertiesDlg>()->windowFlags() & Qt::WindowCloseButtonHint);

    // The preview as the X server shows it, with no repaint asked for: the preview's background
    // and the signal, never the black of an undrawn area.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor, 30000));
    QWidget* preview = editor->viewer()->getGLWidget();
    auto previewDrawn = [&] {
        const QImage shown = screenPixels(preview);
        if (shown.isNull())
            return false;
        int black = 0, all = 0;
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4, ++all)
                black += (shown.pixel(x, y) & 0xffffff) == 0 ? 1 : 0;
        return all > 0 && black * 10 < all;
    };
    EXPECT_TRUE(apptest::waitFor([&] { return previewDrawn(); }, 20000)) << "the preview draws without a repaint";
    saveScreenshot(editor, QStringLiteral("signal-editor-opened-scale") +
                               qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")));
    // The preview's picture covers its whole area at any scale: the signal, viewed whole, in
    // the middle of the device pixels the X server shows, the background in the corners.
    const SbColor back = editor->viewer()->getBackgroundColor();
    const QColor background = QColor::fromRgbF(back[0], back[1], back[2]);
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral(VELDRA_BUILD_ROOT "/screenshots/signal-editor-screen-scale") + scale + QStringLiteral(".png"));
    editor->raise();
    ShownPicture picture;
    EXPECT_TRUE(apptest::waitFor([&] {
        picture = shownPicture(preview, background);
        const QPointF middle = picture.drawnMiddle();
        return picture.cornersAreBackground && std::abs(middle.x() - 0.5) < 0.1 && std::abs(middle.y() - 0.5) < 0.1;
    }, 20000)) << "drawn " << picture.drawn.left() << "," << picture.drawn.top() << " to " << picture.drawn.right() << ","
               << picture.drawn.bottom() << " of " << picture.image.width() << "x" << picture.image.height();
    EXPECT_NEAR(picture.image.width(), preview->width() * preview->devicePixelRatioF(), 1.0);
    EXPECT_TRUE(viewportInDevicePixels(editor->viewer()));
    picture.image.save(QStringLiteral(VELDRA_BUILD_ROOT "/screenshots/signal-preview-scale") + scale + QStringLiteral(".png"));
    // The editor and its panel lie whole on the screen, the panel beside the editor.
    const QRect screen = editor->screen()->availableGeometry();
    CSignalLightPropertiesDlg* panel = topLevel<CSignalLightPropertiesDlg>();
    EXPECT_TRUE(screen.contains(panel->frameGeometry())) << panel->frameGeometry().x() << "," << panel->frameGeometry().y()
                                                         << " " << panel->frameGeometry().width() << "x"
                                                         << panel->frameGeometry().height();
    if (editor->frameGeometry().width() + panel->frameGeometry().width() + 8 <= screen.width()) {
        EXPECT_FALSE(panel->frameGeometry().intersects(editor->frameGeometry()));
    }

    // Escape in a field closes the editor and its panel.
    auto* name = findControl<QLineEdit>(editor, CTrafficSignalEditorDlg::IDC_NAME);
    click(name);
    ASSERT_TRUE(apptest::waitFor([&] { return name->hasFocus(); }, 10000));
    input.typeKey(name, XServerInput::kKeyEscape);
    input.sync();
    EXPECT_TRUE(apptest::waitFor([&] { return !editor->isVisible() && !panelShown(); }, 10000));

    // The window manager's close request: the panel alone, then the editor.
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(apptest::waitFor(panelShown, 10000));
    input.requestClose(topLevel<CSignalLightPropertiesDlg>());
    input.sync();
    EXPECT_TRUE(apptest::waitFor([&] { return !panelShown(); }, 10000));
    EXPECT_TRUE(editor->isVisible());
    input.requestClose(editor);
    input.sync();
    EXPECT_TRUE(apptest::waitFor([&] { return !editor->isVisible(); }, 10000));

    // Another mode closes both.
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    command(cmd::ModeEvent);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(panelShown());
    running->document()->setModified(0);
}
