// The report windows of the sample case after a real run of its event by the stand-in method, on
// the X server with keys, clicks and the wheel sent through it (the suite runs at QT_SCALE_FACTOR
// 1 and 1.5): a text report scrolled, resized, renamed and closed; the momentum diagram built
// up vector by vector, the damage profile and the site drawing; a text report and a momentum
// diagram printed to PDF without a printer; a trajectory window made with Mode > Add > New,
// played from the toolbar and closed; the key results following the playback time.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/ResultWindows.h"
#include "app/commands/ReportCommands.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/PlVariableList.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/ControlIds.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "results/MomentumDiagram.h"
#include "results/PlaybackManager.h"
#include "results/PreviewNode.h"
#include "results/ResultWindowMakers.h"
#include "results/ReportScroll.h"
#include "results/windows/CCommReportsDlg.h"
#include "results/windows/CCommSceneReportsDlg.h"
#include "results/windows/CKeyResultsDlg.h"
#include "results/windows/CPreviewWindowDialog.h"
#include "results/windows/CTrajectoryReportDlg.h"
#include "results/windows/ReportSceneFrame.h"
#include "results/windows/ReportTextView.h"

#include "kits/runtime/TransformIntervalEngine.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleHierarchyKit.h"
#include "kits/vehicle/VehicleKit.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t kReportDown = 0xff54;
constexpr uint32_t kReportPageUp = 0xff55;
constexpr uint32_t kReportPageDown = 0xff56;

void pumpEvents()
{
    QApplication::processEvents();
}

std::string scaleText()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString();
}

std::string picturePath(const std::string& name)
{
    return apptest::screenshotPath("reports-" + name + "-scale" + scaleText());
}

void keepPicture(QWidget* window, const std::string& name)
{
    // The 3-D areas drawn afresh first: their frame buffers are read back.
    for (ReportSceneFrame* frame : window->findChildren<ReportSceneFrame*>())
        frame->viewer()->render();
    QApplication::processEvents();
    apptest::windowPicture(window).save(QString::fromStdString(picturePath(name)));
}

// The PDF's pages as pictures (pdftoppm), for a person to look at; the number of pages made.
int pdfPages(const std::string& pdf, const std::string& name)
{
    const std::string prefix = apptest::screenshotPath("reports-" + name + "-scale" + scaleText() + "-page");
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                               QString::fromStdString(pdf), QString::fromStdString(prefix)});
    process.waitForFinished(60000);
    int pages = 0;
    const std::filesystem::path folder = std::filesystem::path(prefix).parent_path();
    const std::string stem = std::filesystem::path(prefix).filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(stem, 0) == 0)
            ++pages;
    return pages;
}

std::string pdfText(const std::string& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
    process.waitForFinished(60000);
    return process.readAllStandardOutput().toStdString();
}

// The share of the picture's pixels that are not white.
double inkShare(const QImage& picture)
{
    if (picture.isNull())
        return 0;
    int64_t ink = 0, all = 0;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            ++all;
            const QColor c(picture.pixel(x, y));
            if (c.red() < 200 || c.green() < 200 || c.blue() < 200)
                ++ink;
        }
    return all ? double(ink) / double(all) : 0;
}

class ReportWindowsX11 : public ::testing::Test {
protected:
    static std::string samplePath()
    {
        return std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
    }
    void SetUp() override
    {
        ASSERT_TRUE(user.connected());
        std::filesystem::copy_file(samplePath(), environment.file("Crossing.qel"));
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {environment.file("Crossing.qel")});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        PhysicsProcess* process = view().physicsProcess();
        process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
        command(cmd::ModeEvent);
        event = events()->getCurrentNode();
        ASSERT_NE(event, nullptr);
        command(cmd::PlayPlay);
        ASSERT_TRUE(apptest::waitFor([&] { return event->calculated == 1 && !process->IsConnected(); }, 120000));
        ASSERT_NE(event->momentumDamage(), nullptr);
        ASSERT_NE(event->damageProfile(), nullptr);
        command(cmd::ModePlayback);
        ASSERT_EQ(view().mode(), Mode::Playback);
    }
    void TearDown() override
    {
        if (running && running->view()) {
            if (PhysicsProcess* process = running->view()->physicsProcess(); process && process->IsConnected())
                process->Stop();
            running->document()->setModified(0);
        }
        running.reset();
    }

    CVELDRAView& view() const { return *running->view(); }
    CalcManager* events() const
    {
        return running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events);
    }
    void command(int id) { running->frame()->action(id)->trigger(); }
    template <typename Window>
    Window* only(ResultList list) const
    {
        const auto& open = view().resultWindows.list(list);
        return open.size() == 1 ? dynamic_cast<Window*>(open[0]) : nullptr;
    }
    void click(QWidget* widget)
    {
        user.click(widget, widget->rect().center());
        user.sync();
    }
    void key(QWidget* widget, uint32_t keysym)
    {
        user.typeKey(widget, keysym);
        user.sync();
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    XServerInput user;
    std::unique_ptr<apptest::RunningApp> running;
    CalcNode* event = nullptr;
};

}  // namespace

TEST_F(ReportWindowsX11, TextReportScrollsWithKeysAndTheWheelIsResizedRenamedAndClosed)
{
    view().reportCommands().openReport(8, "Messages");
    auto* window = only<CCommReportsDlg>(ResultList::TextReport);
    ASSERT_NE(window, nullptr);
    const std::string title = languageText("Messages") + " : " + event->getName();
    EXPECT_EQ(window->windowTitle().toStdString(), title);
    EXPECT_EQ(view().resultWindowTitles.all(), std::vector<std::string> {title});
    ReportTextView* text = window->textView();
    EXPECT_NE(text->text().indexOf(QStringLiteral("Stand-in method")), -1) << text->text().toStdString();
    EXPECT_EQ(text->lineCount(), text->text().count(QLatin1Char('\n')) + 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    keepPicture(window, "text-opened");

    // Small: both bars are needed.
    window->resize(240, 80);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return text->verticalScrollBar()->isEnabled(); }));
    EXPECT_TRUE(text->horizontalScrollBar()->isEnabled());
    const int textHeight = text->textSize().height();
    const int page = text->viewport()->height();
    ASSERT_GT(textHeight, page);

    click(text->viewport());
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return text->hasFocus(); }));
    key(text, kReportDown);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return text->scrollPosition().y() != 0; }));
    EXPECT_EQ(text->scrollPosition().y(), std::min(kReportLineStep, textHeight - page));
    key(text, XServerInput::kKeyEnd);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return text->scrollPosition().y() == textHeight - page; }));
    EXPECT_EQ(text->verticalScrollBar()->value(), textHeight - page) << "the bar follows the text";
    key(text, kReportPageUp);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return text->scrollPosition().y() == std::max(0, textHeight - 2 * page); }));
    key(text, XServerInput::kKeyHome);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return text->scrollPosition().y() == 0; }));

    // The wheel: one notch towards the user is the system's lines, in 60-pixel steps.
    const ReportWheelSteps notch = reportWheelSteps(QApplication::wheelScrollLines(), -120);
    user.wheel(text->viewport(), text->viewport()->rect().center(), false);
    user.sync();
    const int wanted = notch.pages ? std::min(page, textHeight - page)
                                   : std::min(notch.steps * kReportLineStep, textHeight - page);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return text->scrollPosition().y() == wanted; }));
    user.wheel(text->viewport(), text->viewport()->rect().center(), true);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return text->scrollPosition().y() == 0; }));
    key(text, XServerInput::kKeyRight);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return text->scrollPosition().x() > 0; }));
    keepPicture(window, "text-small-scrolled");

    // A larger font: the text is measured again, so its end can still be reached.
    const QSize before = text->textSize();
    command(cmd::FontSize16);
    EXPECT_GT(text->textSize().height(), before.height());
    EXPECT_GT(text->textSize().width(), before.width());
    key(text, XServerInput::kKeyEnd);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] {
        return text->scrollPosition().y() == text->textSize().height() - text->viewport()->height();
    }));
    command(cmd::FontSize10);

    // Large: the bars stand, disabled, at 0.
    const QSize whole = text->textSize();
    window->resize(whole.width() + 120, whole.height() + 120);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !text->verticalScrollBar()->isEnabled(); }));
    EXPECT_FALSE(text->horizontalScrollBar()->isEnabled());
    EXPECT_TRUE(text->verticalScrollBar()->isVisible());
    EXPECT_TRUE(text->horizontalScrollBar()->isVisible());
    EXPECT_EQ(text->scrollPosition(), QPoint(0, 0));
    key(text, kReportPageDown);
    pumpEvents();
    EXPECT_EQ(text->scrollPosition(), QPoint(0, 0)) << "a text that fits does not scroll";
    keepPicture(window, "text-large");

    // The event renamed: the next activation retitles the window.
    std::snprintf(event->eventName, sizeof event->eventName, "%s", "Renamed");
    requestResultWindowTitleRenewal(view().resultWindows);
    window->activate();
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return window->windowTitle().endsWith(QStringLiteral("-Renamed")); }));
    EXPECT_EQ(view().resultWindowTitles.all(), std::vector<std::string> {window->windowTitle().toStdString()});

    // Escape closes it: its list, its title and its node go.
    PlaybackManager* manager = view().playbackManager();
    ASSERT_EQ(manager->count(), 1);
    QPointer<QWidget> alive(window);
    key(text, XServerInput::kKeyEscape);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return alive.isNull(); }));
    EXPECT_TRUE(view().resultWindows.list(ResultList::TextReport).empty());
    EXPECT_TRUE(view().resultWindowTitles.all().empty());
    EXPECT_EQ(manager->count(), 0);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(ReportWindowsX11, GraphicReportsShowTheDiagramsAndPrintToPdf)
{
    // The momentum diagram of the damage, built up with Next one vector at a time.
    view().reportCommands().openReport(9, "MomDiagramDamage");
    auto* momentum = only<CCommSceneReportsDlg>(ResultList::SceneReport);
    ASSERT_NE(momentum, nullptr);
    ASSERT_NE(momentum->diagram(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(momentum, 30000));
    EXPECT_EQ(momentum->vectorsShown(), 6);
    // The diagram as the X server shows it on the first showing, with no redraw asked for: its
    // whole area drawn (the background in the corners, never stale pieces of other windows),
    // the diagram in the middle of the device pixels at any scale.
    {
        SoQtRenderArea* viewer = momentum->sceneFrame()->viewer();
        const SbColor back = viewer->getBackgroundColor();
        const QColor background = QColor::fromRgbF(back[0], back[1], back[2]);
        ShownPicture shown;
        EXPECT_TRUE(pumpUntil(pumpEvents, [&] {
            shown = shownPicture(viewer->getGLWidget(), background);
            const QPointF middle = shown.drawnMiddle();
            return shown.cornersAreBackground && std::abs(middle.x() - 0.5) < 0.15 && std::abs(middle.y() - 0.5) < 0.15;
        }, 20000)) << "drawn " << shown.drawn.left() << "," << shown.drawn.top() << " to " << shown.drawn.right() << ","
                   << shown.drawn.bottom() << " of " << shown.image.width() << "x" << shown.image.height();
        EXPECT_NEAR(shown.image.width(), viewer->getGLWidget()->width() * viewer->getGLWidget()->devicePixelRatioF(), 1.0);
        shown.image.save(QString::fromStdString(picturePath("momentum-first-shown")));
    }
    for (int expected = 1; expected <= 6; ++expected) {
        click(momentum->nextButton());
        ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return momentum->vectorsShown() == expected; }));
        pumpEvents();
        keepPicture(momentum, "momentum-" + std::to_string(expected) + "-vectors");
    }
    click(momentum->nextButton());
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return momentum->vectorsShown() == 1; })) << "6 wraps to 1";
    click(momentum->previousButton());
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return momentum->vectorsShown() == 6; })) << "1 wraps to 6";
    // Resizing keeps both buttons at the bottom edge.
    momentum->resize(700, 500);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return momentum->width() == 700; }));
    pumpEvents();
    for (QPushButton* button : {momentum->nextButton(), momentum->previousButton()})
        EXPECT_NEAR(button->geometry().bottom(), momentum->rect().bottom(), 4);
    const QImage printed = momentum->printPicture();
    ASSERT_FALSE(printed.isNull());
    EXPECT_GT(inkShare(printed), 0.002) << "the diagram is drawn on white";
    printed.save(QString::fromStdString(picturePath("momentum-print-picture")));

    // Printing without a printer: the momentum diagram and a text report to PDF.
    ReportCommands& reports = view().reportCommands();
    const std::string momentumPdf = environment.file("momentum.pdf");
    reports.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(momentumPdf));
        return true;
    };
    momentum->activate();
    view().currentResultWindow = momentum;
    EXPECT_TRUE(reports.OnFilePrint());
    EXPECT_EQ(pdfPages(momentumPdf, "momentum-pdf"), 1);

    view().reportCommands().openReport(8, "Messages");
    auto* text = only<CCommReportsDlg>(ResultList::TextReport);
    ASSERT_NE(text, nullptr);
    const std::string textPdf = environment.file("messages.pdf");
    reports.choosePrinter = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(textPdf));
        return true;
    };
    view().currentResultWindow = text;
    EXPECT_TRUE(reports.OnFilePrint());
    EXPECT_NE(pdfText(textPdf).find("Stand-in method"), std::string::npos);
    EXPECT_GE(pdfPages(textPdf, "messages-pdf"), 1);

    // The damage profile of a reconstruction (the method's header says it describes positions).
    event->header.setWord(0, 1);
    view().reportCommands().openReport(2, "DamageProfiles");
    CCommSceneReportsDlg* profile = nullptr;
    for (PrintableResultWindow* window : view().resultWindows.list(ResultList::SceneReport))
        if (window->kind() == 2)
            profile = dynamic_cast<CCommSceneReportsDlg*>(window);
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(profile, 30000));
    EXPECT_EQ(profile->nextButton(), nullptr);
    EXPECT_GT(profile->root()->getNumChildren(), 3) << "camera, diagram, complexity, light model";
    EXPECT_GT(inkShare(profile->printPicture()), 0.002);
    keepPicture(profile, "damage-profile");
    event->header.setWord(0, 0);

    // The site drawing: the event's scene through its camera.
    view().reportCommands().openReport(14, "SiteDrawing");
    CCommSceneReportsDlg* site = nullptr;
    for (PrintableResultWindow* window : view().resultWindows.list(ResultList::SceneReport))
        if (window->kind() == 14)
            site = dynamic_cast<CCommSceneReportsDlg*>(window);
    ASSERT_NE(site, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(site, 30000));
    pumpEvents();
    keepPicture(site, "site-drawing");

    // Entering Playback mode again refreshes them; all close with the close box.
    command(cmd::ModeEvent);
    command(cmd::ModePlayback);
    ASSERT_NE(momentum->diagram(), nullptr);
    for (PrintableResultWindow* window : view().resultWindows.all()) {
        QPointer<QWidget> alive(window->widget());
        user.requestClose(window->widget());
        user.sync();
        ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return alive.isNull(); }));
    }
    EXPECT_TRUE(view().resultWindows.empty());
    EXPECT_EQ(view().playbackManager()->count(), 0);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

namespace {

// A Video Creator as far as the trajectory windows see it: open in its list.
class OpenVideoCreator : public PrintableResultWindow {
public:
    int kind() const override { return 18; }
    CalcNode* reportEvent() const override { return nullptr; }
};

}  // namespace

TEST_F(ReportWindowsX11, TrajectoryWindowFromAddNewPlaysFromTheToolbarAndCloses)
{
    // Mode > Add > New: the trajectory simulation of the event, chosen with the arrow keys.
    bool driven = false;
    QTimer::singleShot(0, [&] {
        if (!pumpUntil(pumpEvents, [] { return qobject_cast<CPreviewWindowDialog*>(QApplication::activeModalWidget()); }))
            return;
        auto* dialog = qobject_cast<CPreviewWindowDialog*>(QApplication::activeModalWidget());
        auto* types = findControl<QComboBox>(dialog, CPreviewWindowDialog::IDC_REPORT_TYPE);
        auto* ok = findControl<QPushButton>(dialog, kIdOk);
        const QString wanted = QString::fromStdString(languageText("TrajectorySimulation"));
        // Whatever goes wrong, the dialog is left with Cancel so that the test goes on.
        if (!types || !ok || !pumpUntil(pumpEvents, [&] { return types->findText(wanted) >= 0; }, 10000)) {
            dialog->reject();
            return;
        }
        types->setFocus();
        pumpUntil(pumpEvents, [&] { return types->hasFocus(); }, 5000);
        for (int i = 0; i < types->count() && types->currentText() != wanted; ++i) {
            const QString before = types->currentText();
            user.typeKey(types, types->findText(wanted) > types->currentIndex() ? kReportDown : 0xff52);
            user.sync();
            pumpUntil(pumpEvents, [&] { return types->currentText() != before; }, 5000);
        }
        if (types->currentText() != wanted) {
            dialog->reject();
            return;
        }
        click(ok);
        driven = true;
    });
    view().onCommand(cmd::AddNewObject);
    ASSERT_TRUE(driven);
    auto* window = only<CTrajectoryReportDlg>(ResultList::Trajectory);
    ASSERT_NE(window, nullptr) << view().resultWindows.list(ResultList::Trajectory).size() << " "
                               << view().resultWindows.all().size();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    EXPECT_EQ(window->ownSceneKit()->numChildren() > 0, true);
    // The window shows the event's own vehicle kits and leaves them the motion the event's scene
    // loaded: one pose key per output step.
    for (int32_t i = 0; i < event->vehicleData.count(); ++i) {
        CaVeDataNode* vehicle = event->vehicleData.vehicleAt(i);
        VehicleKit* kit = vehicle->getVehicleKit(0);
        if (!kit || !vehicle->hasOutput())
            continue;
        ASSERT_NE(kit->hierarchy()->engine(), nullptr) << i;
        EXPECT_EQ(kit->hierarchy()->engine()->keyTimes.size(), size_t(vehicle->outputTrack.count())) << i;
    }
    QSlider* slider = running->frame()->toolBar()->timeSlider();
    EXPECT_TRUE(slider->isEnabled());
    keepPicture(window, "trajectory-opened");

    // Escape switches viewing and selecting and leaves the window open.
    const bool viewing = window->sceneFrame()->viewer()->isViewing();
    window->activateWindow();
    key(window, XServerInput::kKeyEscape);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return window->sceneFrame()->viewer()->isViewing() != viewing; }));
    EXPECT_TRUE(window->isVisible());

    // Play from the toolbar: the time runs to the event's end.
    QWidget* play = running->frame()->toolBar()->widgetForAction(running->frame()->action(cmd::PlayPlay));
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return running->frame()->action(cmd::PlayPlay)->isEnabled(); }));
    click(play);
    ASSERT_TRUE(apptest::waitFor([&] { return view().currentTime() > 0.5f * event->getEndTime(); }, 60000));
    keepPicture(window, "trajectory-playing");
    ASSERT_TRUE(apptest::waitFor([&] { return view().currentTime() >= event->getEndTime() - 1e-3f; }, 60000));
    keepPicture(window, "trajectory-end");

    // While a Video Creator is open the window stays.
    OpenVideoCreator creator;
    view().resultWindows.add(ResultList::VideoCreator, &creator);
    user.requestClose(window);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.lastText(), languageText("ErWindowDeletion"));
    EXPECT_EQ(view().resultWindows.list(ResultList::Trajectory).size(), 1u);
    view().resultWindows.remove(&creator);
    messages.clear();

    // Closing the last one: the slider and the six buttons go off.
    QPointer<QWidget> alive(window);
    user.requestClose(window);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return alive.isNull(); }));
    EXPECT_FALSE(slider->isEnabled());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(view().playbackButton(i), 0) << i;
    EXPECT_EQ(view().playbackManager()->count(), 0);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(ReportWindowsX11, KeyResultsFollowThePlaybackTime)
{
    std::vector<CKeyResultsDlg*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* keys = qobject_cast<CKeyResultsDlg*>(widget))
            windows.push_back(keys);
    ASSERT_FALSE(windows.empty()) << "the run opened the vehicles' key results";
    CKeyResultsDlg* keys = windows.front();
    // The key results chosen: the vehicle's x and speed.
    CaVeDataNode* vehicle = event->vehicleData.vehicleAt(0);
    ASSERT_TRUE(vehicle->variableList()->addVariable(event, vehicle, VariableIdentity {0, 0}));
    ASSERT_TRUE(vehicle->variableList()->addVariable(event, vehicle, VariableIdentity {0, 8}));
    vehicle->openKeyResultsWindow(0.0f, event, false);
    keys = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<CKeyResultsDlg*>(widget); found && found->objectName() == QStringLiteral("KeyResults%1").arg(vehicle->id()))
            keys = found;
    ASSERT_NE(keys, nullptr);
    keys->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(keys, 30000));
    QTableWidget* table = keys->table();
    ASSERT_GE(table->rowCount(), 11);
    EXPECT_EQ(table->item(0, 0)->text().toStdString(), languageText("KeyResultsVariableHeading"));
    keepPicture(keys, "key-results-start");

    auto values = [table] {
        std::vector<std::string> column;
        for (int r = 0; r < table->rowCount(); ++r)
            column.push_back(table->item(r, 1) ? table->item(r, 1)->text().toStdString() : std::string());
        return column;
    };
    const auto atStart = values();
    events()->updateKeyResults(0.5f * event->getEndTime());
    pumpEvents();
    keepPicture(keys, "key-results-middle");
    // Header, the kinematics group row, x and speed, then empty rows.
    EXPECT_EQ(table->item(1, 0)->text().toStdString(), "(" + languageText("KinematicOut") + ")");
    EXPECT_EQ(table->item(1, 0)->foreground().color(), QColor(0, 0, 255));
    ASSERT_NE(table->item(2, 0), nullptr);
    ASSERT_NE(table->item(3, 0), nullptr);
    EXPECT_FALSE(table->item(3, 1)->text().trimmed().isEmpty());
    EXPECT_NE(values(), atStart) << "the values follow the time";
    // The Result cell shows the variable's value at the window's time in display units, written
    // with the variable's format.
    const Configuration* settings = theConfiguration();
    if (!settings || settings->totalMassDimensions != 1) {
        const PlVariableElement& x = vehicle->variableList()->at(0);
        const CaVeOutputTrackNode* step = vehicle->outputTrack.findStepAtTime(keys->time());
        ASSERT_NE(step, nullptr);
        const float value = x.valueInStep(*step);
        const std::string format = "%" + (x.displayFormat() ? *x.displayFormat() : std::string("f"));
        EXPECT_EQ(table->item(2, 1)->text().toStdString(),
                  formatText(format, x.label ? x.label->convert(value, 1) : value));
        EXPECT_EQ(table->item(2, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    }
    // The close box hides it (Show Key Results off); it is never destroyed by the user.
    user.requestClose(keys);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !keys->isVisible(); }));
    EXPECT_EQ(view().displaySwitches().showKeyResults, 0);
    // In Event mode Options > Show Key Results turns the event's windows over: the hidden one
    // shows again, and hides the next time.
    command(cmd::ModeEvent);
    ASSERT_EQ(view().mode(), Mode::Event);
    pumpEvents();
    ASSERT_FALSE(keys->isVisible());
    command(cmd::ShowKeyResults);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return keys->isVisible(); }));
    command(cmd::ShowKeyResults);
    ASSERT_TRUE(pumpUntil(pumpEvents, [&] { return !keys->isVisible(); }));
}

// Playback mode: Show Key Results shows the key results of the vehicles the trajectory window
// plays, each with the kinematics the method records, side by side inside the main view: neither
// on top of the other nor over the toolbar and its time fields. Off again, they go.
TEST_F(ReportWindowsX11, ShowKeyResultsInPlaybackShowsTheTrajectoryWindowsVehiclesSideBySide)
{
    auto node = std::make_unique<PreviewNode>(view().playbackManager(), 15, event->id());
    PreviewNode* made = node.get();
    view().playbackManager()->addResultNode(std::move(node));
    ResultWindowRequest request;
    request.node = made;
    request.event = event;
    request.place = ResultWindowPlace {ResultList::Trajectory, 15};
    request.title = "Trajectory-" + event->getName();
    ASSERT_TRUE(resultWindowMakers().make(request));
    view().refreshResultWindowCounts();
    ASSERT_GE(event->vehicleData.count(), 2);

    auto keyWindows = [this] {
        std::vector<CKeyResultsDlg*> found;
        for (int32_t i = 0; i < event->vehicleData.count(); ++i)
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* keys = qobject_cast<CKeyResultsDlg*>(widget);
                    keys && keys->objectName() == QStringLiteral("KeyResults%1").arg(event->vehicleData.vehicleAt(i)->id()))
                    found.push_back(keys);
        return found;
    };
    // The option on (turned off first when it is on).
    if (view().displaySwitches().showKeyResults)
        command(cmd::ShowKeyResults);
    for (CKeyResultsDlg* keys : keyWindows())
        ASSERT_FALSE(keys->isVisible());
    command(cmd::ShowKeyResults);
    ASSERT_EQ(view().displaySwitches().showKeyResults, 1);
    std::vector<CKeyResultsDlg*> windows = keyWindows();
    ASSERT_EQ(int(windows.size()), event->vehicleData.count());
    for (CKeyResultsDlg* keys : windows)
        ASSERT_TRUE(QTest::qWaitForWindowExposed(keys, 30000));
    events()->updateKeyResults(0.5f * event->getEndTime());
    pumpEvents();

    const QRect toolbar(running->frame()->toolBar()->mapToGlobal(QPoint(0, 0)), running->frame()->toolBar()->size());
    for (size_t i = 0; i < windows.size(); ++i) {
        CKeyResultsDlg* keys = windows[i];
        QTableWidget* table = keys->table();
        // The kinematics group and its variables with values.
        ASSERT_GE(table->rowCount(), 4) << i;
        ASSERT_NE(table->item(1, 0), nullptr);
        EXPECT_EQ(table->item(1, 0)->text().toStdString(), "(" + languageText("KinematicOut") + ")") << i;
        ASSERT_NE(table->item(2, 1), nullptr);
        EXPECT_FALSE(table->item(2, 1)->text().trimmed().isEmpty()) << i;
        EXPECT_FALSE(keys->frameGeometry().intersects(toolbar)) << "window " << i << " over the toolbar";
        for (size_t j = i + 1; j < windows.size(); ++j)
            EXPECT_FALSE(keys->frameGeometry().intersects(windows[j]->frameGeometry())) << i << " and " << j;
        keepPicture(keys, "key-results-playback-" + std::to_string(i));
    }
    // The screen as the user sees it: the main window with the key results over its view.
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(picturePath("key-results-on-screen")));
    command(cmd::ShowKeyResults);
    for (CKeyResultsDlg* keys : windows)
        EXPECT_TRUE(pumpUntil(pumpEvents, [&] { return !keys->isVisible(); }));
}
