// The modeless windows of the dialog layers go with their case: the traffic signal editor with
// its light panel and the image tool (Environment mode) and the position/velocity window (Event
// mode), open over the sample case, close when File > New or File > Open replaces it; the
// position window, kept by its layer for the view, is hidden and lets go of the old scene's kits.
// The signal editor keeps its signal's id, not the record: after the table moved its records it
// writes the signal it shows, and once the signal is gone it writes nothing and says so.
#include "app/CMainFrame.h"
#include "app/CVELDRADoc.h"
#include "app/CVELDRAView.h"
#include "app/CommandIds.h"
#include "app/api/DialogRegistry.h"
#include "app/api/dialogs/EnvironmentDialogs.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "environment/CImageToolDlg.h"
#include "environment/CSignalLightPropertiesDlg.h"
#include "environment/CTrafficSignalEditorDlg.h"
#include "environment/EnvironmentLayer.h"
#include "events/setup/CPositionVelocityDlg.h"
#include "events/setup/PlacingLayer.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "model/EnvironmentModel.h"

#include <QAction>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr uint32_t kCaseBoundEndKey = 0xff57;
constexpr uint32_t kCaseBoundBackSpaceKey = 0xff08;

class CaseBoundWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        installEnvironmentDialogs();
        installPlacingDialogs();
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {samplePath()});
        ASSERT_TRUE(running->started);
        ASSERT_TRUE(input.connected());
        running->placeForPictures();
    }
    void TearDown() override
    {
        if (running && running->document())
            running->document()->setModified(0);
        running.reset();
        removePlacingDialogs();
        removeEnvironmentDialogs();
    }
    static std::string samplePath()
    {
        return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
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
        input.typeKey(edit, kCaseBoundEndKey);
        for (int i = 0; i < edit->text().size() + 2; ++i)
            input.typeKey(edit, kCaseBoundBackSpaceKey);
        for (char c : text)
            input.typeKey(edit, static_cast<unsigned char>(c));
        input.sync();
        ASSERT_TRUE(apptest::waitFor([&] {
            pump();
            return edit->text().toStdString() == text;
        }, 10000)) << edit->text().toStdString();
    }
    template <typename T>
    static T* shownTopLevel()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<T*>(widget); found && found->isVisible())
                return found;
        return nullptr;
    }
    // The whole screen: the main window, once its view has drawn, with the tool windows beside it.
    void screenPicture(const std::string& name)
    {
        running->settledPicture(name + "-window");
        if (CTrafficSignalEditorDlg* editor = shownTopLevel<CTrafficSignalEditorDlg>())
            editor->viewer()->render();
        pump();
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(apptest::screenshotPath(name)));
    }
    EnvironmentModel* environment() const { return running->view()->environmentModel(); }
    // The Signal tool without a 3-D editor: a new signal and its editor on it.
    CTrafficSignalEditorDlg* placeSignal()
    {
        command(cmd::ModeEnvironment);
        if (!environment())
            return nullptr;
        const QAction* tool = running->frame()->action(cmd::ShapeSignal);
        if (!tool->isEnabled())
            return nullptr;
        command(cmd::ShapeSignal);
        apptest::waitFor([] { return shownTopLevel<CTrafficSignalEditorDlg>() != nullptr; }, 20000);
        return shownTopLevel<CTrafficSignalEditorDlg>();
    }

    apptest::AppEnvironment appEnvironment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    XServerInput input;
};

}  // namespace

TEST_F(CaseBoundWindowsTest, ANewCaseClosesTheSignalEditorTheImageToolAndThePositionWindow)
{
    // Environment mode: the signal editor with its light panel, and the image tool.
    QPointer<CTrafficSignalEditorDlg> editor = placeSignal();
    ASSERT_FALSE(editor.isNull()) << "the Signal tool opened no editor";
    ASSERT_TRUE(apptest::waitFor([] { return shownTopLevel<CSignalLightPropertiesDlg>() != nullptr; }));
    QPointer<CSignalLightPropertiesDlg> panel = shownTopLevel<CSignalLightPropertiesDlg>();
    running->view()->dialogs().ask(&ImageToolDialog::imageTool, running->frame());
    ASSERT_TRUE(apptest::waitFor([] { return shownTopLevel<CImageToolDlg>() != nullptr; }));
    QPointer<CImageToolDlg> tool = shownTopLevel<CImageToolDlg>();
    screenPicture("case-bound-environment");

    // Event mode: the first vehicle of the sample's event placed through Set-up > Position/Velocity.
    command(cmd::ModeEvent);
    CalcNode* event = running->view()->currentEvent();
    ASSERT_NE(event, nullptr);
    ASSERT_GT(event->vehicleData.count(), 0);
    running->view()->setSelectedObject(event->vehicleData.vehicleAt(0)->id(), false);
    command(cmd::SetupPositionVelocity);
    auto positionWindow = [this] {
        return dynamic_cast<CPositionVelocityDlg*>(running->view()->positionVelocityWindow);
    };
    ASSERT_TRUE(apptest::waitFor([&] { return positionWindow() && positionWindow()->isVisible(); }));
    QPointer<CPositionVelocityDlg> position = positionWindow();
    EXPECT_NE(position->shownVehicleKit(), nullptr) << "the shown vehicle carries the draggers";
    screenPicture("case-bound-event");

    // File > New: the windows of the old case close; nothing they held is used after it went.
    running->document()->setModified(0);
    command(cmd::FileNew);
    pump();
    EXPECT_TRUE(editor.isNull()) << "the signal editor outlived its case";
    EXPECT_TRUE(panel.isNull()) << "the light panel outlived its case";
    EXPECT_TRUE(tool.isNull()) << "the image tool outlived its case";
    ASSERT_FALSE(position.isNull()) << "the view's position window is kept for the next case";
    EXPECT_FALSE(position->isVisible());
    EXPECT_EQ(position->shownVehicleKit(), nullptr) << "the old scene's kit is let go";
    EXPECT_EQ(running->view()->positionVelocityWindow, position.data());
    screenPicture("case-bound-new-case");

    // The sample again through File > Open: the windows open once more, and go with it again.
    ASSERT_TRUE(running->document()->openDocumentFile(samplePath()));
    editor = placeSignal();
    ASSERT_FALSE(editor.isNull());
    running->document()->setModified(0);
    ASSERT_TRUE(running->document()->openDocumentFile(samplePath()));
    EXPECT_TRUE(editor.isNull()) << "an opened case closes the signal editor too";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(CaseBoundWindowsTest, TheSignalEditorWritesItsSignalByIdAfterTheTableMovedAndNothingOnceItIsGone)
{
    CTrafficSignalEditorDlg* editor = placeSignal();
    ASSERT_NE(editor, nullptr);
    TrafficSignalTable& table = environment()->info().signals;
    const int32_t id = editor->storedId();
    ASSERT_NE(table.findById(id), nullptr);
    // Enough new signals that the table's records move (as another Signal tool use or the
    // environment dialog's OK moves them).
    table.addSignals(64);
    const ResourceNode* coord = theResources()->findNode("EnvSignalCoord");
    ASSERT_NE(coord, nullptr);
    editor->activateWindow();
    ASSERT_TRUE(apptest::waitFor([&] { return editor->isActiveWindow(); }, 10000));
    retype(findControl<QLineEdit>(editor, CTrafficSignalEditorDlg::IDC_X), "12.00");
    click(findControl<QPushButton>(editor, CTrafficSignalEditorDlg::IDC_APPLY));
    ASSERT_TRUE(apptest::waitFor([&] {
        const TrafficSignal* signal = table.findById(id);
        return signal && std::fabs(signal->position[0] - coord->convert(12, 0)) < 0.01f;
    }, 10000)) << messages.lastText();
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();

    // The signal gone from the table: Apply writes nothing and says why.
    table.removeSignal(id);
    const int count = table.count();
    retype(findControl<QLineEdit>(editor, CTrafficSignalEditorDlg::IDC_X), "20.00");
    click(findControl<QPushButton>(editor, CTrafficSignalEditorDlg::IDC_APPLY));
    ASSERT_TRUE(apptest::waitFor([&] { return !messages.shown().empty(); }, 10000));
    EXPECT_EQ(messages.lastText(), languageText("ErSignalGone"));
    EXPECT_EQ(table.count(), count);
    EXPECT_EQ(table.findById(id), nullptr);
}
