// The results part of an analyst's road, walked with the mouse and the keyboard on the X server
// (the suite runs at QT_SCALE_FACTOR 1 and 1.5): the sample case's event run from the toolbar,
// Reports > Results from the menu, Playback mode, the variable output window printed from the File
// menu under its own name, the Video Creator recording with its own Play, the case saved through
// Save As and opened again. The screen is kept as a picture after each step.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/CFileSaveAs.h"
#include "app/commands/ReportCommands.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "results/windows/CCommReportsDlg.h"
#include "results/windows/CPlVariableSelectionDlg.h"
#include "results/windows/CPreviewWindowDialog.h"
#include "results/windows/CPlayBackDlg.h"
#include "results/windows/CVariableOutputReportDlg.h"
#include "results/windows/ReportSceneFrame.h"
#include "results/windows/ReportTextView.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <QScreen>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Handed to pumpUntil as its pump: one round of pending Qt events, so that clicks and keys sent
// through the X server can take effect between two checks of a condition.
void pumpRoad()
{
    QApplication::processEvents();
}

// Falls back to "1" when the variable is unset. It goes into each picture's name, so the runs at 1
// and 1.5 do not overwrite each other's pictures.
std::string roadScale()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

// Grabs the whole screen instead of one widget, so open dialogs and other windows are in the
// picture too. At scale 1.5 the name "run-ended" gives "road-run-ended-scale1.5".
void keepScreen(const std::string& name)
{
    // Pending paints go out first, otherwise the picture could show the state before the last
    // step.
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(apptest::screenshotPath("road-" + name + "-scale" + roadScale())));
}

// The helpers send real X input and return without waiting for the command's result; the test
// polls for that with pumpUntil or waitFor. An ASSERT or FAIL inside a helper ends only the
// helper, and the test body goes on after it.
class ResultsRoadX11 : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs, perhaps with no app made.
    void SetUp() override
    {
        ASSERT_TRUE(user.connected());
        // The test works on a copy in its own environment, so saving cannot change the sample.
        std::filesystem::copy_file(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel",
                                   environment.file("Crossing.qel"));
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {environment.file("Crossing.qel")});
        ASSERT_TRUE(running->started);
        // The window as large as the screen lets it be at this scale.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        running->frame()->setGeometry(screen.adjusted(10, 10, -10, -10));
        apptest::waitFor([&] { return running->frame()->isVisible(); });
        // Must be set before the run is started, as the calculation method is looked for in the
        // build tree.
        running->view()->physicsProcess()->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) +
                                                            "/resources/SupportFiles/CalcMethods");
    }
    void TearDown() override
    {
        // The checks cover a SetUp that stopped early. The modified flag is cleared before the app
        // goes, so that no unsaved change is left to ask about.
        if (running && running->view())
            running->document()->setModified(0);
        running.reset();
    }

    CVELDRAView& view() const { return *running->view(); }
    CalcManager* events() const
    {
        // Looked up on each call, so the result belongs to the case now open. A pointer kept from
        // before another case is opened must not be used after it.
        return running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events);
    }
    void click(QWidget* widget, QPoint at)
    {
        // The point is in the widget's own coordinates. The sync only concerns the X connection;
        // the widget reacts when Qt events are next processed.
        user.click(widget, at);
        user.sync();
    }
    // The toolbar button of a command.
    void toolButton(int command)
    {
        QAction* action = running->frame()->action(command);
        ASSERT_NE(action, nullptr);
        // Several toolbars may be searched; the first visible button of the action is clicked. A
        // hidden one is passed over because a click could not reach it.
        for (QToolBar* bar : running->frame()->findChildren<QToolBar*>())
            if (QWidget* button = bar->widgetForAction(action); button && button->isVisible()) {
                // A click on a disabled button would be lost without a trace, so the wait comes
                // first.
                ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return button->isEnabled(); }, 10000)) << action->text().toStdString();
                click(button, button->rect().center());
                return;
            }
        FAIL() << "no toolbar button for " << action->text().toStdString();
    }
    // A menu of the menu bar opened with a click on its title, then the command's item clicked.
    void menuItem(const QString& title, int command)
    {
        QMenuBar* bar = running->frame()->menuBar();
        QAction* menuAction = nullptr;
        // Titles are compared without the mnemonic mark, so "&Reports" matches "Reports".
        for (QAction* a : bar->actions())
            if (QString(a->text()).remove(QLatin1Char('&')) == title)
                menuAction = a;
        ASSERT_NE(menuAction, nullptr) << title.toStdString();
        click(bar, bar->actionGeometry(menuAction).center());
        QMenu* menu = menuAction->menu();
        // The item's place is asked for only once the menu is up, as the click needs it on the
        // screen.
        ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return menu->isVisible(); }, 10000)) << title.toStdString();
        QAction* item = running->frame()->action(command);
        ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return item->isEnabled(); }, 10000)) << item->text().toStdString();
        click(menu, menu->actionGeometry(item).center());
        // The open menu would take the next click, so it must be gone first. A command with a
        // modal dialog may run it inside this pumping, so its whenModal handler has to be set
        // before menuItem is called.
        ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return !menu->isVisible(); }, 10000));
    }

    // The environment is declared first and so destroyed last, after the app that uses its files.
    apptest::AppEnvironment environment;
    MessageRecorder messages;
    XServerInput user;
    std::unique_ptr<apptest::RunningApp> running;
};

}  // namespace

// The steps depend on their order: the run gives the reports and windows their data, and the video
// destination chosen later is expected again in the case that is saved and reopened.
TEST_F(ResultsRoadX11, ARunItsReportsPrintVideoAndTheCaseSavedAndOpenedAgain)
{
    // A run from the toolbar in Event mode.
    toolButton(cmd::ModeEvent);
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return view().mode() == Mode::Event; }, 10000));
    CalcNode* event = events()->getCurrentNode();
    ASSERT_NE(event, nullptr);
    toolButton(cmd::PlayPlay);
    // The calculated flag alone is not enough: the process must also have disconnected and the
    // playback button be off before the time is compared with the event's end.
    ASSERT_TRUE(apptest::waitFor(
        [&] { return event->calculated == 1 && !view().physicsProcess()->IsConnected() && view().playbackButton(4) == 0; },
        120000));
    // The run ends showing its end.
    EXPECT_EQ(view().currentTime(), event->getEndTime());
    keepScreen("run-ended");

    // Reports > Results: a row per vehicle, by its name, no filler.
    menuItem(QStringLiteral("Reports"), cmd::ReportResults);
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return !view().resultWindows.list(ResultList::TextReport).empty(); }, 10000));
    // The list holds the common base type; back() takes the last window added, and the cast gives
    // null if it is of another kind.
    auto* results = dynamic_cast<CCommReportsDlg*>(view().resultWindows.list(ResultList::TextReport).back());
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(results, 30000));
    const std::string text = results->findChild<ReportTextView*>()->text().toStdString();
    EXPECT_EQ(text.find("etaonr"), std::string::npos) << text;
    EXPECT_NE(text.find("Time to rest"), std::string::npos) << text;
    for (int32_t i = 0; i < event->vehicleData.count(); ++i)
        EXPECT_NE(text.find(event->vehicleData.vehicleAt(i)->getName()), std::string::npos) << text;
    keepScreen("results-report");

    // Playback mode; the variable output window; Ctrl+P prints it under its own name.
    toolButton(cmd::ModePlayback);
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return view().mode() == Mode::Playback; }, 10000));
    menuItem(QStringLiteral("Reports"), cmd::ReportVariableOutput);
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return !view().resultWindows.list(ResultList::VariableOutput).empty(); }, 10000));
    auto* output = dynamic_cast<CVariableOutputReportDlg*>(view().resultWindows.list(ResultList::VariableOutput).back());
    ASSERT_NE(output, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(output, 30000));
    // Select ...: the first four variables of each vehicle, clicked in the list.
    bool chosen = false;
    // The handler is set before the Select button is clicked. An ASSERT that fails in it leaves
    // only the handler, chosen stays false, and the wait for the nine columns then fails.
    apptest::whenModal<CPlVariableSelectionDlg>([&](CPlVariableSelectionDlg* selection) {
        auto* objects = findControl<QComboBox>(selection, CPlVariableSelectionDlg::IDC_OBJECT);
        auto* variables = findControl<QListWidget>(selection, CPlVariableSelectionDlg::IDC_VARIABLES);
        ASSERT_TRUE(objects && variables);
        for (int object = 0; object < std::min(2, objects->count()); ++object) {
            // The first object is already selected when the dialog opens. For the second, one Down
            // moves the index from 0 to 1.
            if (object > 0) {
                objects->setFocus();
                ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return objects->hasFocus(); }));
                user.typeKey(objects, 0xff54);  // Down
                user.sync();
                ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return objects->currentIndex() == object; }));
            }
            ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return variables->count() >= 4; }));
            for (int row = 0; row < 4; ++row) {
                // A row outside the visible part has no place to click, so it is scrolled in and
                // the events processed before its rectangle is read. That rectangle is in viewport
                // coordinates, hence the click on the viewport.
                variables->scrollToItem(variables->item(row));
                pumpRoad();
                click(variables->viewport(), variables->visualItemRect(variables->item(row)).center());
            }
            // The choices add up over the objects: 4 after the first, 8 after the second.
            ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return selection->windowList.count() == 4 * (object + 1); }));
        }
        keepScreen("variable-selection");
        chosen = true;
        click(findControl<QPushButton>(selection, kIdOk), findControl<QPushButton>(selection, kIdOk)->rect().center());
    });
    click(findControl<QPushButton>(output, CVariableOutputReportDlg::IDC_SELECT),
          findControl<QPushButton>(output, CVariableOutputReportDlg::IDC_SELECT)->rect().center());
    // Nine columns are the two objects' 4 variables each, 8 in all, and one more column. With a
    // single object there would be only 5, so the case needs two.
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return chosen && output->table().columnCount() == 9; }, 20000));
    output->activateWindow();
    // Printing acts on the current result window, so the activation must have reached the view
    // before the menu is used.
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return view().currentResultWindow == output; }, 10000));
    keepScreen("variable-output");
    const std::string pdf = environment.file("printed.pdf");
    std::string offeredName;
    // Stands in for the printer dialog: it notes the title offered at that moment, sends the
    // output to a PDF file, and returns true to let the printing go on.
    view().reportCommands().choosePrinter = [&](QPrinter& printer) {
        offeredName = view().reportCommands().printedWindowTitle;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    menuItem(QStringLiteral("File"), cmd::FilePrint);
    // The file can exist while still empty, so its size is checked as well.
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0; },
                          20000));
    EXPECT_EQ(offeredName, output->name());
    std::string printed = apptest::screenshotPath("road-printed-scale" + roadScale());
    printed.resize(printed.size() - 4);  // pdftoppm adds the page number and ".png"
    // Only page 1 is drawn. The exit code is not looked at, so without pdftoppm just the picture
    // is lost.
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                                    QStringLiteral("-l"), QStringLiteral("1"), QString::fromStdString(pdf),
                                                    QString::fromStdString(printed)});

    // Add > New (the toolbar's plus): the event's trajectory simulation, chosen with the arrow keys.
    apptest::whenModal<CPreviewWindowDialog>([&](CPreviewWindowDialog* dialog) {
        auto* types = findControl<QComboBox>(dialog, CPreviewWindowDialog::IDC_REPORT_TYPE);
        ASSERT_NE(types, nullptr);
        const QString wanted = QString::fromStdString(languageText("TrajectorySimulation"));
        ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return types->findText(wanted) >= 0; }, 10000));
        types->setFocus();
        ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return types->hasFocus(); }, 5000));
        // Each pass picks Down or Up from where the wanted entry lies: from index 1 to 3 it is
        // Down twice. The count bounds the passes, so a list that does not react cannot hang the
        // test.
        for (int i = 0; i < types->count() && types->currentText() != wanted; ++i) {
            const QString before = types->currentText();
            user.typeKey(types, types->findText(wanted) > types->currentIndex() ? 0xff54 : 0xff52);
            user.sync();
            // A timeout is not a failure here, since the next pass tries again; the check after
            // the loop decides.
            pumpUntil(pumpRoad, [&] { return types->currentText() != before; }, 5000);
        }
        ASSERT_EQ(types->currentText(), wanted);
        keepScreen("add-new-trajectory");
        click(findControl<QPushButton>(dialog, kIdOk), findControl<QPushButton>(dialog, kIdOk)->rect().center());
    });
    toolButton(cmd::AddNewObject);
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return !view().resultWindows.list(ResultList::Trajectory).empty(); }, 20000));
    keepScreen("trajectory-window");

    // The Video Creator, recording with its own Play to the default file (made where the user
    // may write).
    menuItem(QStringLiteral("File"), cmd::FileVideo);
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return CPlayBackDlg::current() != nullptr; }, 10000));
    CPlayBackDlg* creator = CPlayBackDlg::current();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(creator, 30000));
    creator->activateWindow();
    QComboBox* destination = creator->destinationList();
    click(destination, destination->rect().center());
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return QApplication::activePopupWidget() != nullptr; }));
    // The open popup takes the keys, not the combo box. One Down leads from entry 0 to entry 1,
    // the destination awaited below.
    user.typeKey(QApplication::activePopupWidget(), 0xff54);
    user.typeKey(QApplication::activePopupWidget(), XServerInput::kKeyReturn);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return creator->videoDestination() == 1; }));
    // Messages from earlier steps are dropped, so the check after the recording sees only its own.
    messages.clear();
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return creator->playButton()->isEnabled(); }, 10000));
    click(creator->playButton(), creator->playButton()->rect().center());
    // The start is awaited first: recordingActive is 0 before recording too, so waiting for the
    // end alone could succeed at once.
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return view().playbackState().recordingActive == 1; }, 10000));
    ASSERT_TRUE(pumpUntil(pumpRoad,
                          [&] { return view().playbackState().recordingActive == 0 && view().playbackState().direction == 0; },
                          180000));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_TRUE(std::filesystem::exists(creator->recordedVideoPath())) << creator->recordedVideoPath();
    keepScreen("video-recorded");

    // File > Save As ...: the name typed, Enter; then the case opened again.
    const std::string saved = environment.file("Walked.qel");
    apptest::whenModal<CFileSaveAs>([&](CFileSaveAs* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->clear();
        // For plain ASCII the X keysym equals the character code, 'W' being 0x57, so the path must
        // be ASCII. The cast to unsigned char keeps a negative char from widening into a huge
        // number.
        for (char c : saved)
            user.typeKey(name, uint32_t(static_cast<unsigned char>(c)));
        user.sync();
        // The typed keys arrive one by one; Enter sent before the last of them would save under a
        // cut-off name.
        ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return name->text().toStdString() == saved; }, 10000));
        user.typeKey(name, XServerInput::kKeyReturn);
        user.sync();
    });
    menuItem(QStringLiteral("File"), cmd::FileSaveAs);
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return std::filesystem::exists(saved); }, 30000)) << messages.lastText();
    ASSERT_TRUE(running->document()->openDocumentFile(saved)) << messages.lastText();
    // Opening the case replaces the Video Creator. The old pointer may be dangling by now, so only
    // its address is compared.
    ASSERT_TRUE(pumpUntil(pumpRoad, [&] { return CPlayBackDlg::current() && CPlayBackDlg::current() != creator; }, 20000));
    EXPECT_EQ(CPlayBackDlg::current()->videoDestination(), 1) << "the destination kept with the case";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(CPlayBackDlg::current(), 30000));
    // The reopened window draws its scene (the picture is taken once the viewer shows more than
    // black).
    CPlayBackDlg* reopened = CPlayBackDlg::current();
    // Declared outside the wait, so the last picture tried is saved even when the wait fails.
    QImage picture;
    EXPECT_TRUE(pumpUntil(
        pumpRoad,
        [&] {
            reopened->sceneFrame()->viewer()->render();
            pumpRoad();
            picture = apptest::windowPicture(reopened);
            QWidget* area = reopened->sceneFrame()->viewer()->getGLWidget();
            // The mapped point is in logical pixels and the picture in device pixels: at 1.5 a
            // centre of (200, 150) becomes (300, 225). The bounds check below comes before the
            // pixel is read.
            const QPoint centre = area->mapTo(reopened, area->rect().center()) * reopened->devicePixelRatioF();
            return picture.rect().contains(centre) && QColor(picture.pixel(centre)) != QColor(Qt::black);
        },
        10000));
    picture.save(QString::fromStdString(apptest::screenshotPath("road-reopened-scale" + roadScale())));
    // Each message recorded since the clearing before the video becomes a failure of its own, so
    // all of them are listed.
    for (const std::string& said : messages.texts())
        ADD_FAILURE() << said;
}
