// The Video Creator on the X server (QT_SCALE_FACTOR 1 and 1.5), driven with keys and clicks: the
// sample case's event run by the stand-in method and copied into a second event that shares its
// car, both shown in trajectory windows; File > Video Creator lists and ticks both, Dt is typed
// (a negative one refused), Apply hands the car over from one event to the other, Play runs the
// time, Escape switches viewing and never closes, and closing asks and gives every event its own
// times back. With the default video file as destination Play records the playback, and the
// recording is replayed in the window with Play, Pause, Reverse and End.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/ViewVideo.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CEditGrid.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/vehicle/VehicleAnimationKit.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "results/PlaybackScene.h"
#include "results/PreviewNode.h"
#include "results/ResultWindowMakers.h"
#include "results/SyncTable.h"
#include "results/VideoRecording.h"
#include "results/windows/CAuditDlg.h"
#include "results/windows/CPlayBackDlg.h"
#include "results/windows/ReportSceneFrame.h"
#include "results/windows/VideoOptionsDialogs.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoDB.h>
#include <Inventor/fields/SoSFFloat.h>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QTableWidget>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <gtest/gtest.h>

namespace {

void pumpVideoCreator()
{
    QApplication::processEvents();
}

std::string videoCreatorPicture(const std::string& name)
{
    return apptest::screenshotPath("video-creator-" + name + "-scale" +
                                   qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toStdString());
}

void setSceneTime(float t)
{
    if (auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time")))
        time->setValue(t);
}

class VideoCreatorX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user.connected());
        const std::string sample = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/Samples/Crossing.qel";
        std::filesystem::copy_file(sample, environment.file("Crossing.qel"));
        running = std::make_unique<apptest::RunningApp>(std::vector<std::string> {environment.file("Crossing.qel")});
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        PhysicsProcess* process = view().physicsProcess();
        process->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
        command(cmd::ModeEvent);
        first = events()->getCurrentNode();
        ASSERT_NE(first, nullptr);
        command(cmd::PlayPlay);
        ASSERT_TRUE(apptest::waitFor([&] { return first->calculated == 1 && !process->IsConnected(); }, 120000));
        // The second event: a copy of the first with its results, so it holds the same car.
        second = new CalcNode(events());
        second->copyFrom(*first, true);
        std::snprintf(second->eventName, sizeof second->eventName, "%s", "Impact");
        events()->addEvent(second);
        command(cmd::ModePlayback);
        ASSERT_EQ(view().mode(), Mode::Playback);
        for (CalcNode* e : {first, second}) {
            auto node = std::make_unique<PreviewNode>(manager(), 15, e->id());
            PreviewNode* made = node.get();
            manager()->addResultNode(std::move(node));
            ResultWindowRequest request;
            request.node = made;
            request.event = e;
            request.place = ResultWindowPlace {ResultList::Trajectory, 15};
            request.title = "Trajectory-" + e->getName();
            ASSERT_TRUE(resultWindowMakers().make(request));
        }
        view().refreshResultWindowCounts();
    }
    void TearDown() override
    {
        if (running && running->view())
            running->document()->setModified(0);
        running.reset();
    }

    CVELDRAView& view() const { return *running->view(); }
    CalcManager* events() const { return running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events); }
    PlaybackManager* manager() const { return view().playbackManager(); }
    void command(int id) { running->frame()->action(id)->trigger(); }
    void click(QWidget* widget, QPoint at)
    {
        user.click(widget, at);
        user.sync();
    }
    // Types a value into a cell of the table and ends with Enter.
    void typeIntoCell(CEditGrid* grid, int row, int column, const std::string& text)
    {
        grid->scrollToItem(grid->item(row, column));
        const QRect cell = grid->visualRect(grid->model()->index(row, column));
        click(grid->viewport(), cell.center());
        pumpUntil(pumpVideoCreator, [&] { return grid->row() == row && grid->col() == column; }, 5000);
        if (!grid->hasFocus())
            grid->setFocus(Qt::MouseFocusReason);
        pumpUntil(pumpVideoCreator, [&] { return grid->hasFocus(); }, 5000);
        // The first key opens the cell's editor on its text: emptied, then the value.
        user.typeKey(grid, '0');
        user.sync();
        auto* editor = grid->findChild<CEditWnd*>();
        ASSERT_TRUE(editor);
        ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return editor->isVisible() && editor->hasFocus(); }));
        for (int i = 0; i < 10; ++i)
            user.typeKey(editor, 0xff08);  // BackSpace
        for (char c : text)
            user.typeKey(editor, uint32_t(static_cast<unsigned char>(c)));
        user.sync();
        ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return editor->text().toStdString() == text; }))
            << editor->text().toStdString();
        user.typeKey(QApplication::focusWidget(), XServerInput::kKeyReturn);
        user.sync();
        ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return !editor->isVisible(); }, 10000));
    }
    void keepPicture(CPlayBackDlg* window, const std::string& name)
    {
        window->sceneFrame()->viewer()->render();
        QApplication::processEvents();
        apptest::windowPicture(window).save(QString::fromStdString(videoCreatorPicture(name)));
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    XServerInput user;
    std::unique_ptr<apptest::RunningApp> running;
    CalcNode* first = nullptr;
    CalcNode* second = nullptr;
};

}  // namespace

TEST_F(VideoCreatorX11, TwoEventsShareACarThatIsHandedOverAtTheTypedShift)
{
    const float end = first->getEndTime();
    ASSERT_GT(end, 1.0f);
    running->frame()->refreshCommandStates();
    ASSERT_TRUE(running->frame()->action(cmd::FileVideo)->isEnabled());
    command(cmd::FileVideo);
    CPlayBackDlg* window = CPlayBackDlg::current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    running->frame()->refreshCommandStates();
    EXPECT_FALSE(running->frame()->action(cmd::FileVideo)->isEnabled());

    // Both trajectory windows are listed and ticked.
    CEditGrid* grid = window->grid();
    ASSERT_EQ(window->rows().size(), 2u);
    EXPECT_EQ(grid->textMatrix(2, 2).toStdString(), "Impact");
    for (int r : {1, 2}) {
        EXPECT_TRUE(grid->rowCheckBox(r)->isChecked()) << r;
        EXPECT_EQ(CEditGrid::rowFlag(r), 1) << r;
    }

    // A negative shift is refused; the second event starts a little before the first one ends.
    window->activateWindow();
    typeIntoCell(grid, 1, 3, "-1");
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return !messages.shown().empty(); }, 10000))
        << grid->textMatrix(1, 3).toStdString() << " at " << grid->row() << "," << grid->col() << " editing "
        << grid->isEditing() << " active " << (QApplication::activeWindow() == window);
    EXPECT_EQ(messages.lastText(), languageText("ErNegativeValue"));
    EXPECT_EQ(grid->textMatrix(1, 3).trimmed().toStdString(), "0.0000");
    messages.clear();
    const float shift = 0.5f * end;
    typeIntoCell(grid, 2, 3, formatText("%.4f", shift));
    EXPECT_NEAR(grid->textMatrix(2, 4).toDouble(), shift, 1e-3);
    EXPECT_NEAR(grid->textMatrix(2, 5).toDouble(), shift + end, 1e-3);

    // Apply: one vehicle kit for the shared car, handing over at the second event's start.
    click(window->applyButton(), window->applyButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return second->report.timeOffset() > 0.0f; }, 10000));
    EXPECT_NEAR(second->report.timeOffset(), shift, 1e-3);
    EXPECT_TRUE(window->auditButton()->isEnabled());
    PlaybackNode& node = window->playbackNode();
    ASSERT_NE(node.syncTable(), nullptr);
    ASSERT_NE(node.playbackScene(), nullptr);
    const SyncTable& table = *node.syncTable();
    EXPECT_EQ(table.eventCount(), 2);
    const std::vector<EventObject> objects = table.allObjects();
    ASSERT_FALSE(objects.empty());
    const EventObject car = objects.front();
    const auto uses = table.uses(car);
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0].eventId, first->id());
    EXPECT_EQ(uses[1].eventId, second->id());
    EXPECT_NEAR(uses[1].start, shift, 1e-3);
    const auto& vaks = node.playbackScene()->vaks();
    ASSERT_FALSE(vaks.empty());
    EXPECT_EQ(vaks[0].kit->modelCount(), 2);
    EXPECT_EQ(table.driverAt(car, shift - 0.1).eventId, first->id());
    EXPECT_EQ(table.driverAt(car, shift + 0.1).eventId, second->id());

    // The audit trail lists the car's two uses and the other vehicle's; printed without a printer
    // into a PDF, whose page is turned into a picture.
    const std::string pdf = environment.file("audit.pdf");
    CAuditDlg::choosePrinter = [&pdf](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    std::vector<AuditRow> audited;
    bool printed = false;
    // A timer polls the modal dialog and never waits itself: print with a click, then Enter.
    int step = 0;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* audit = qobject_cast<CAuditDlg*>(QApplication::activeModalWidget());
        if (!audit)
            return;
        if (step == 0) {
            audited = audit->rows();
            EXPECT_FALSE(window->auditButton()->isEnabled());
            apptest::windowPicture(audit).save(QString::fromStdString(videoCreatorPicture("audit")));
            user.click(audit->printButton(), audit->printButton()->rect().center());
            user.sync();
            step = 1;
        } else if (step == 1 && std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0) {
            printed = true;
            user.typeKey(audit, XServerInput::kKeyReturn);
            user.sync();
            step = 2;
        }
    });
    poll.start();
    click(window->auditButton(), window->auditButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return printed && !QApplication::activeModalWidget(); }, 60000));
    poll.stop();
    EXPECT_TRUE(window->auditButton()->isEnabled());
    ASSERT_GE(audited.size(), 3u);
    EXPECT_EQ(audited[0].preview, "Preview #1");
    EXPECT_EQ(audited.back().preview, "Preview #2");
    {
        QProcess pages;
        pages.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                 QString::fromStdString(pdf),
                                                 QString::fromStdString(videoCreatorPicture("audit-page"))});
        pages.waitForFinished(60000);
    }

    // Pictures before, at and after the hand-over; the recorder's frame at 640 x 360.
    const std::pair<const char*, float> moments[] = {{"before", 0.5f * shift}, {"at", shift}, {"after", shift + 0.5f * end}};
    for (const auto& [name, t] : moments) {
        setSceneTime(t);
        keepPicture(window, name);
        const QImage frame = window->renderFrame(640, 360);
        if (!frame.isNull()) {
            EXPECT_EQ(frame.size(), QSize(640, 360));
            frame.save(QString::fromStdString(videoCreatorPicture(std::string("frame-") + name)));
        }
    }

    // Play from the toolbar: the time runs on.
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return running->frame()->action(cmd::PlayPlay)->isEnabled(); }));
    command(cmd::PlayPlay);
    ASSERT_TRUE(apptest::waitFor([&] { return view().currentTime() > 0.1f; }, 60000));
    command(cmd::PlayPause);

    // Escape switches viewing and selecting; the window stays.
    const bool viewing = window->sceneFrame()->viewer()->isViewing();
    window->activateWindow();
    user.typeKey(window, XServerInput::kKeyEscape);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return window->sceneFrame()->viewer()->isViewing() != viewing; }));
    EXPECT_TRUE(window->isVisible());

    // Closing asks: No keeps the window and the times, Yes gives every event its own times.
    messages.clear();
    messages.answerNext(MsgAnswer::No);
    user.requestClose(window);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return !messages.shown().empty(); }));
    EXPECT_EQ(messages.lastText(), languageText("OnCloseVideoCreatorMsg"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_NEAR(second->report.timeOffset(), shift, 1e-3);
    QPointer<QWidget> alive(window);
    messages.answerNext(MsgAnswer::Yes);
    user.requestClose(window);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return alive.isNull(); }));
    for (CalcNode* e : {first, second}) {
        EXPECT_EQ(e->report.timeOffset(), 0.0f);
        EXPECT_EQ(e->report.beginTime(), 0.0f);
        EXPECT_EQ(e->report.endTime(), e->getEndTime());
    }
    EXPECT_EQ(CPlayBackDlg::current(), nullptr);
    EXPECT_EQ(manager()->videoCreatorNode(), nullptr);
    running->frame()->refreshCommandStates();
    EXPECT_TRUE(running->frame()->action(cmd::FileVideo)->isEnabled());
}

namespace {

// ffprobe's view of a recording's video stream and container (key=value lines).
std::map<std::string, std::string> probeRecording(const std::string& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=codec_name,width,height,nb_read_frames:format=format_name,duration"),
                 QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1"), QString::fromStdString(path)});
    probe.waitForFinished(60000);
    std::map<std::string, std::string> out;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const int equals = line.indexOf('=');
        if (equals > 0)
            out[line.left(equals).trimmed().toStdString()] = line.mid(equals + 1).trimmed().toStdString();
    }
    return out;
}

// The mean difference of two pictures of one size, per colour channel (0-255).
double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB888);
    const QImage y = b.convertToFormat(QImage::Format_RGB888);
    if (x.size() != y.size() || x.isNull())
        return 255.0;
    double sum = 0.0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            sum += std::abs(int(p[i]) - int(q[i]));
    }
    return sum / (double(x.width()) * x.height() * 3);
}

}  // namespace

TEST_F(VideoCreatorX11, PlayRecordsTheDefaultVideoWhichIsReplayedInTheWindow)
{
    Configuration* settings = theConfiguration();
    ASSERT_NE(settings, nullptr);
    settings->videoFormat = 0;
    settings->videoCompressorIndex = 0;
    settings->videoFrameRate = 30.0f;
    std::memset(settings->aviCompressionOptions, 0, sizeof settings->aviCompressionOptions);
    std::memset(settings->m_AviCompressionName, 0, sizeof settings->m_AviCompressionName);
    ASSERT_NE(view().video(), nullptr);
    view().video()->writer().recorder().setCompressOptions(CompressionOptions {});
    const std::string movies = view().playback().moviesFolder;
    ASSERT_FALSE(movies.empty());
    std::filesystem::remove_all(movies);

    command(cmd::FileVideo);
    CPlayBackDlg* window = CPlayBackDlg::current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    // No recording yet: the source is the window alone; the settings a recording is made with.
    EXPECT_EQ(window->sourceList()->count(), 1);
    EXPECT_EQ(window->recordingInfo(0).toStdString(), "AVI");
    EXPECT_EQ(window->recordingInfo(1).toStdString(), "Full Frames(Uncompressed)");
    EXPECT_EQ(window->recordingInfo(2).toStdString(), languageText("VideoSizeDefault"));
    EXPECT_EQ(window->recordingInfo(3).toStdString(), "30 frames/s (real time)");

    // The second event takes the shared car over half-way through the first one.
    const float shift = 0.5f * first->getEndTime();
    typeIntoCell(window->grid(), 2, 3, formatText("%.4f", shift));
    click(window->applyButton(), window->applyButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return second->report.timeOffset() > 0.0f; }, 10000));

    // The destination becomes the default video file, chosen in its list with the keyboard.
    QComboBox* destination = window->destinationList();
    click(destination, destination->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return QApplication::activePopupWidget() != nullptr; }));
    user.typeKey(QApplication::activePopupWidget(), 0xff54);
    user.typeKey(QApplication::activePopupWidget(), XServerInput::kKeyReturn);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return window->videoDestination() == 1; }));
    EXPECT_EQ(view().playback().videoCase(), 1);
    for (int b = 0; b < 6; ++b)
        EXPECT_EQ(view().playbackButton(b), 1) << b;
    EXPECT_NEAR(view().playbackState().timeStep, 1.0f / 30.0f, 1e-6f);
    keepPicture(window, "record-destination");
    // The step is one frame of the whole recording speed; damaged speeds are taken as 30 or 300.
    for (auto [stored, step] : {std::pair<float, float> {45.6f, 1.0f / 45.0f}, {0.0f, 1.0f / 30.0f},
                                {-3.0f, 1.0f / 30.0f}, {1e12f, 1.0f / 300.0f}, {30.0f, 1.0f / 30.0f}}) {
        settings->videoFrameRate = stored;
        view().updateTimeSlider();
        EXPECT_NEAR(view().playbackState().timeStep, step, 1e-7f) << stored;
    }

    QWidget* play = running->frame()->toolBar()->widgetForAction(running->frame()->action(cmd::PlayPlay));
    QWidget* pause = running->frame()->toolBar()->widgetForAction(running->frame()->action(cmd::PlayPause));
    QWidget* rewind = running->frame()->toolBar()->widgetForAction(running->frame()->action(cmd::PlayRewind));
    ASSERT_TRUE(play && pause && rewind);

    // Without the movies folder the recording cannot be opened: said once, the playback goes on,
    // nothing is written.
    messages.clear();
    click(play, play->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return !messages.shown().empty(); }, 10000));
    EXPECT_NE(messages.lastText().find("Unable to open"), std::string::npos) << messages.lastText();
    EXPECT_NE(messages.lastText().find("parent directory does not exist"), std::string::npos);
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().currentTime() > 0.1f; }, 10000));
    click(pause, pause->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackState().direction == 0; }));
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(movies));
    EXPECT_EQ(window->sourceList()->count(), 1);
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackButton(1) == 1; }));
    click(rewind, rewind->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().currentTime() == 0.0f; }));
    messages.clear();
    std::filesystem::create_directories(movies);

    // Play records the playback: one frame per thirtieth of a second of the time line, and the
    // first one when it starts.
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackButton(4) == 1; }));
    click(play, play->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackState().recordingActive == 1; }, 10000));
    ASSERT_TRUE(pumpUntil(pumpVideoCreator,
                          [&] { return view().playbackState().recordingActive == 0 && view().playbackState().direction == 0; },
                          120000));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    const std::string recording = movies + (movies.back() == '/' ? "" : "/") + "Default.avi";
    ASSERT_TRUE(std::filesystem::exists(recording));
    const int64_t frames = view().video()->writer().recorder().framesWritten();
    const float played = view().playbackState().maxTime;
    ASSERT_GT(played, 0.5f);
    EXPECT_GE(frames, int64_t(played * 30.0f));
    EXPECT_LE(frames, int64_t(played * 30.0f) + 3);
    const auto probe = probeRecording(recording);
    EXPECT_EQ(probe.count("format_name") ? probe.at("format_name") : std::string(), "avi");
    EXPECT_EQ(probe.count("codec_name") ? probe.at("codec_name") : std::string(), "rawvideo");
    EXPECT_EQ(probe.count("width") ? probe.at("width") : std::string(), "640");
    EXPECT_EQ(probe.count("height") ? probe.at("height") : std::string(), "480");
    EXPECT_EQ(probe.count("nb_read_frames") ? std::atoll(probe.at("nb_read_frames").c_str()) : -1, frames);
    EXPECT_NEAR(probe.count("duration") ? std::atof(probe.at("duration").c_str()) : -1.0, double(frames) / 30.0, 0.04);

    // The recording is offered as the source; chosen with the keyboard, it replaces the viewer.
    QComboBox* source = window->sourceList();
    ASSERT_EQ(source->count(), 2);
    EXPECT_EQ(window->recordedVideoPath(), recording);
    click(source, source->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return QApplication::activePopupWidget() != nullptr; }));
    user.typeKey(QApplication::activePopupWidget(), 0xff54);
    user.typeKey(QApplication::activePopupWidget(), XServerInput::kKeyReturn);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return window->videoSource() == 1; }));
    CVideoWndPlay& player = view().video()->player();
    ASSERT_TRUE(player.isOpen());
    EXPECT_EQ(player.length(), int(frames));
    EXPECT_TRUE(window->replayFrame()->isVisible());
    EXPECT_FALSE(window->sceneFrame()->isVisible());
    EXPECT_EQ(destination->count(), 1);
    EXPECT_EQ(window->recordingInfo(3).toStdString(), languageText("VideoSpeedUnknown"));
    // Replayed full frames are the pictures the window renders.
    setSceneTime(0.0f);
    const QImage startPicture = window->renderFrame(640, 480);
    ASSERT_FALSE(player.currentImage().isNull());
    EXPECT_LT(meanDifference(player.currentImage(), startPicture), 1.0);

    auto toolButton = [&](int id) {
        return running->frame()->toolBar()->widgetForAction(running->frame()->action(id));
    };
    auto replayPicture = [&](const std::string& name) {
        QApplication::processEvents();
        apptest::windowPicture(window).save(QString::fromStdString(videoCreatorPicture(name)));
    };
    // Play, then Pause on the way.
    click(toolButton(cmd::PlayPlay), toolButton(cmd::PlayPlay)->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return player.position() >= int(frames) / 2; }, 30000));
    click(toolButton(cmd::PlayPause), toolButton(cmd::PlayPause)->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return !player.running(); }));
    const int paused = player.position();
    EXPECT_GT(paused, 0);
    EXPECT_LT(paused, int(frames));
    replayPicture("replay-paused");
    // Play again runs to the end: the position reaches the length.
    click(toolButton(cmd::PlayPlay), toolButton(cmd::PlayPlay)->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return player.position() == player.length(); }, 30000));
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackButton(2) == 1; }));
    // Reverse steps back to the start.
    click(toolButton(cmd::PlayReverse), toolButton(cmd::PlayReverse)->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return player.position() == 0; }, 30000));
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackButton(5) == 1; }));
    replayPicture("replay-start");
    EXPECT_LT(meanDifference(player.currentImage(), startPicture), 1.0);
    // End shows the last frame.
    click(toolButton(cmd::PlayEnd), toolButton(cmd::PlayEnd)->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return player.position() == player.length() - 1; }));
    replayPicture("replay-end");
    // The car handed over to the second event has moved on.
    EXPECT_GT(meanDifference(player.currentImage(), startPicture), 0.5);
    setSceneTime(float(frames - 1) / 30.0f);
    EXPECT_LT(meanDifference(player.currentImage(), window->renderFrame(640, 480)), 1.0);

    // Back to the live scene: the viewer returns, the replay is closed.
    click(source, source->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return QApplication::activePopupWidget() != nullptr; }));
    user.typeKey(QApplication::activePopupWidget(), 0xff52);
    user.typeKey(QApplication::activePopupWidget(), XServerInput::kKeyReturn);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return window->videoSource() == 0; }));
    EXPECT_FALSE(player.isOpen());
    EXPECT_TRUE(window->sceneFrame()->isVisible());
    EXPECT_EQ(destination->count(), 2);

    click(destination, destination->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return QApplication::activePopupWidget() != nullptr; }));
    user.typeKey(QApplication::activePopupWidget(), 0xff54);
    user.typeKey(QApplication::activePopupWidget(), XServerInput::kKeyReturn);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return window->videoDestination() == 1; }));

    // Video Setup ...: the 720p size chosen with the keyboard; the recording information shows it
    // and the viewer takes its shape while the playback goes to the file.
    bool asked = false;
    QElapsedTimer askedClock;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CVideoOptionsDlg*>(QApplication::activeModalWidget());
        if (dialog && asked && askedClock.elapsed() > 30000)
            dialog->reject();  // the keys did not close it: the test ends and says so
        if (!dialog || asked || !dialog->isVisible())
            return;
        askedClock.start();
        asked = true;
        apptest::windowPicture(dialog).save(QString::fromStdString(videoCreatorPicture("video-setup")));
        auto* size = dialog->control<QComboBox>(CVideoOptionsDlg::IDC_SIZE);
        size->setFocus(Qt::OtherFocusReason);
        while (size->currentIndex() < 3) {
            user.typeKey(size, 0xff54);
            user.sync();
            QApplication::processEvents();
        }
        user.typeKey(dialog, XServerInput::kKeyReturn);
        user.sync();
    });
    poll.start();
    click(window->videoSetupButton(), window->videoSetupButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return asked && !QApplication::activeModalWidget(); }, 30000));
    poll.stop();
    EXPECT_EQ(settings->videoCompressorIndex, 3);
    EXPECT_EQ(window->recordingInfo(2).toStdString(), languageText("VideoSize720i"));
    EXPECT_LE(std::abs(window->sceneFrame()->width() * 9 - window->sceneFrame()->height() * 16), 16)
        << window->sceneFrame()->width() << " x " << window->sceneFrame()->height();
    keepPicture(window, "video-setup-720p");

    // A stored MPEG type: the dialog keeps it, Play records and the recording is converted to
    // H.264 in MP4 in the background; the converted file is then offered as the source.
    settings->videoCompressorIndex = 0;
    settings->videoFormat = 1;
    asked = false;
    QObject::disconnect(&poll, nullptr, nullptr, nullptr);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CVideoOptionsDlg*>(QApplication::activeModalWidget());
        if (dialog && asked && askedClock.elapsed() > 30000)
            dialog->reject();  // the keys did not close it: the test ends and says so
        if (!dialog || asked || !dialog->isVisible())
            return;
        askedClock.start();
        asked = true;
        EXPECT_TRUE(dialog->control<QRadioButton>(CVideoOptionsDlg::IDC_MPEG)->isChecked());
        user.typeKey(dialog, XServerInput::kKeyReturn);
        user.sync();
    });
    poll.start();
    click(window->videoSetupButton(), window->videoSetupButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return asked && !QApplication::activeModalWidget(); }, 30000));
    poll.stop();
    EXPECT_EQ(settings->videoFormat, 1);
    EXPECT_EQ(window->recordingInfo(0).toStdString(), "MPEG");
    EXPECT_FALSE(view().video()->writer().recorder().isAviFormat());
    ASSERT_EQ(window->sourceList()->count(), 1);
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackButton(4) == 1; }));
    click(play, play->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackState().recordingActive == 1; }, 10000));
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return window->sourceList()->count() == 2; }, 180000));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    const std::string converted = stripExtension(recording) + ".mp4";
    EXPECT_EQ(window->recordedVideoPath(), converted);
    const int64_t recorded = view().video()->writer().recorder().framesWritten();
    const auto mpeg = probeRecording(converted);
    EXPECT_NE((mpeg.count("format_name") ? mpeg.at("format_name") : std::string()).find("mp4"), std::string::npos);
    EXPECT_EQ(mpeg.count("codec_name") ? mpeg.at("codec_name") : std::string(), "h264");
    EXPECT_EQ(mpeg.count("width") ? mpeg.at("width") : std::string(), "640");
    EXPECT_EQ(mpeg.count("nb_read_frames") ? std::atoll(mpeg.at("nb_read_frames").c_str()) : -1, recorded);
    EXPECT_NEAR(mpeg.count("duration") ? std::atof(mpeg.at("duration").c_str()) : -1.0, double(recorded) / 30.0, 0.04);
    settings->videoFormat = 0;
    window->closeWindow();
}

TEST_F(VideoCreatorX11, AVideoFileTheReplayCannotPlayIsNamedAndTheSceneStays)
{
    // A file that only looks like a recording in the movies folder, opened through Video Setup ...
    // and its file dialog.
    std::string movies = view().playback().moviesFolder;
    ASSERT_FALSE(movies.empty());
    std::filesystem::create_directories(movies);
    if (movies.back() != '/')
        movies += '/';
    const std::string damaged = movies + "damaged.avi";
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "RIFF\x10\x00\x00\x00" "AVI LIST" << std::string(200, '\x7f');
    }
    command(cmd::FileVideo);
    CPlayBackDlg* window = CPlayBackDlg::current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();

    int step = 0;
    qint64 typedAt = 0;
    QElapsedTimer since;
    since.start();
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (since.elapsed() > 30000) {
            // Something did not answer: the dialogs are closed so that the test ends and says so.
            if (auto* open = qobject_cast<QDialog*>(modal)) {
                apptest::windowPicture(open).save(QString::fromStdString(videoCreatorPicture("stuck-dialog")));
                open->reject();
            }
            return;
        }
        if (auto* dialog = qobject_cast<CVideoOptionsDlg*>(modal); dialog && dialog->isVisible()) {
            if (step == 0) {
                step = 1;
                QWidget* open = dialog->control(CVideoOptionsDlg::IDC_OPEN);
                user.click(open, open->rect().center());
                user.sync();
            } else if (step == 3) {
                step = 4;
                EXPECT_EQ(dialog->filePath(), damaged);
                user.typeKey(dialog, XServerInput::kKeyReturn);
                user.sync();
            }
            return;
        }
        auto* files = qobject_cast<QFileDialog*>(modal);
        auto* name = files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || !files->isVisible() || !files->isActiveWindow())
            return;
        if (step == 1) {
            // The name typed into the dialog's name box, once the dialog has the keyboard.
            step = 2;
            typedAt = since.elapsed();
            name->setFocus(Qt::OtherFocusReason);
            name->clear();
            for (char c : std::string("damaged.avi"))
                user.typeKey(name, uint32_t(static_cast<unsigned char>(c)));
            user.sync();
        } else if (step == 2 && name->text() == QStringLiteral("damaged.avi")) {
            step = 3;
            user.typeKey(name, XServerInput::kKeyReturn);
            user.sync();
        } else if (step == 2 && since.elapsed() - typedAt > 3000) {
            step = 1;  // keys lost while the dialog settled: typed again
        }
    });
    poll.start();
    click(window->videoSetupButton(), window->videoSetupButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return step == 4 && !QApplication::activeModalWidget(); }, 60000))
        << "step " << step;
    poll.stop();
    ASSERT_EQ(window->sourceList()->count(), 2);
    EXPECT_EQ(window->sourceList()->itemText(1).toStdString(), "damaged.avi");
    EXPECT_EQ(window->recordedVideoPath(), damaged);

    // Chosen as the source, the file is named in a message; the live scene stays on view.
    messages.clear();
    QComboBox* source = window->sourceList();
    click(source, source->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return QApplication::activePopupWidget() != nullptr; }));
    user.typeKey(QApplication::activePopupWidget(), 0xff54);
    user.typeKey(QApplication::activePopupWidget(), XServerInput::kKeyReturn);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return !messages.shown().empty(); }, 10000));
    EXPECT_NE(messages.lastText().find(damaged), std::string::npos) << messages.lastText();
    EXPECT_FALSE(view().video()->player().isOpen());
    EXPECT_TRUE(window->sceneFrame()->isVisible());
    EXPECT_FALSE(window->replayFrame()->isVisible());
    keepPicture(window, "damaged-source");
    window->closeWindow();
}
