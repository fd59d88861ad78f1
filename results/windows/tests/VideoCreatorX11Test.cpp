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
#include "calc/CaVeDataNode.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "environment/CEventSignalsSetupDlg.h"
#include "environment/EnvironmentLayer.h"
#include "foundation/widgets/ControlIds.h"
#include "kits/display/AnnotationKit.h"
#include "kits/runtime/KitHost.h"
#include "model/EnvironmentModel.h"
#include "model/records/SignalTable.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/FormatText.h"
#include "foundation/widgets/CEditGrid.h"
#include "kits/scene/SceneKit.h"
#include "foundation/widgets/tests/GridCellInk.h"
#include "foundation/widgets/tests/x11/X11TestSupport.h"
#include "kits/runtime/GlobalFieldLinks.h"
#include "kits/runtime/SceneWalk.h"
#include "kits/vehicle/VehicleAnimationKit.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "results/PlaybackScene.h"
#include "results/PreviewNode.h"
#include "results/ResultWindowMakers.h"
#include "results/SyncTable.h"
#include "results/VideoRecording.h"
#include "results/windows/CAuditDlg.h"
#include "results/windows/CPlVariableSelectionDlg.h"
#include "results/windows/CPlayBackDlg.h"
#include "results/windows/ReportSceneFrame.h"
#include "results/windows/VideoOptionsDialogs.h"

#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoPath.h>
#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGetMatrixAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/fields/SoSFFloat.h>
#include <QAction>
#include <QCheckBox>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QComboBox>
#include <QTableWidget>
#include <QTimer>
#include <QPushButton>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <QElapsedTimer>
#include <QDir>
#include <QFileDialog>
#include <QRadioButton>
#include <cstring>
#include <map>
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/file.h>
#include <fcntl.h>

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


// Where a played vehicle's kit draws it now: the model its switch shows (its index) and the
// placement of that model, read through the very path that drawing takes.
struct DrawnVehicle {
    int model = -1;
    SbVec3f position;
    bool found = false;
};

DrawnVehicle drawnVehicle(VehicleAnimationKit* kit)
{
    DrawnVehicle drawn;
    const SbBool searching = SoBaseKit::isSearchingChildren();
    SoBaseKit::setSearchingChildren(TRUE);
    // The kit's first switch picks its model.
    const std::vector<SoNode*> switches = nodesOfType(kit, SoSwitch::getClassTypeId());
    if (!switches.empty())
        drawn.model = static_cast<SoSwitch*>(switches.front())->whichChild.getValue();
    // Not searching every child: only the model the switch shows is looked into.
    SoSearchAction findPlace;
    findPlace.setType(SoTranslation::getClassTypeId());
    findPlace.setInterest(SoSearchAction::FIRST);
    findPlace.setSearchingAll(FALSE);
    findPlace.apply(kit);
    if (SoPath* path = findPlace.getPath()) {
        SoGetMatrixAction matrix {SbViewportRegion()};
        matrix.apply(path);
        const SbMatrix& m = matrix.getMatrix();
        drawn.position.setValue(m[3][0], m[3][1], m[3][2]);
        drawn.found = true;
    }
    SoBaseKit::setSearchingChildren(searching);
    return drawn;
}

// The position an event's own results give its vehicle at playback time t, through the event's
// time window, between output steps as the kit's engine interpolates them.
SbVec3f ownPosition(CalcNode& event, int32_t vehicleId, float t)
{
    const CaVeDataNode* vehicle = event.vehicleData.findVehicle(vehicleId);
    if (!vehicle || vehicle->outputTrack.count() == 0)
        return SbVec3f(NAN, NAN, NAN);
    float local = std::max(t - event.report.timeOffset(), event.report.beginTime());
    if (event.report.endTime() > 0.0f)
        local = std::min(local, event.report.endTime());
    const auto& track = vehicle->outputTrack;
    auto at = [&track](int32_t i) {
        const float* k = track.stepAt(i)->kinematic;
        return SbVec3f(k[0], k[1], k[2]);
    };
    if (local <= track.stepAt(0)->time)
        return at(0);
    for (int32_t i = 1; i < track.count(); ++i)
        if (track.stepAt(i)->time >= local) {
            const float t0 = track.stepAt(i - 1)->time, t1 = track.stepAt(i)->time;
            const float h = t1 > t0 ? (local - t0) / (t1 - t0) : 0.0f;
            return at(i - 1) + (at(i) - at(i - 1)) * h;
        }
    return at(track.count() - 1);
}

// The second event's own results are the first's moved sideways, so that a kit showing one
// event's motion over the other's stretch is caught.
const SbVec3f kSecondEventOffset(300.0f, 80.0f, 0.0f);

class VideoCreatorX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user.connected());
        installEnvironmentDialogs();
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
        for (int32_t v = 0; v < second->vehicleData.count(); ++v) {
            CaVeDataNode* vehicle = second->vehicleData.vehicleAt(v);
            for (int32_t i = 0; i < vehicle->outputTrack.count(); ++i)
                for (int k = 0; k < 3; ++k)
                    vehicle->outputTrack.stepAt(i)->kinematic[k] += kSecondEventOffset[k];
        }
        events()->addEvent(second);
        // Its key results belong to it, as the program's copy of an event makes them.
        second->fineTuneKeyResults();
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
    // The object units the method's description gave with the run (the second event has them by
    // its copy): every vehicle and human of the event is in one of them, each human a unit of
    // its own.
    void expectObjectUnitsFromTheRun()
    {
        for (CalcNode* e : {first, second}) {
            const int objects = e->vehicleData.count() + e->humanData.count();
            ASSERT_GT(objects, 0);
            int inUnits = 0;
            for (int32_t i = 0; i < e->vehicleData.count(); ++i)
                inUnits += e->header.findObject(e->vehicleData.dataAt(i)->id()).first >= 0 ? 1 : 0;
            for (int32_t i = 0; i < e->humanData.count(); ++i) {
                const auto [entry, position] = e->header.findObject(e->humanData.dataAt(i)->id());
                EXPECT_GE(entry, 0) << e->getName() << " human " << i;
                EXPECT_EQ(position, -1) << e->getName() << " human " << i;
                inUnits += entry >= 0 ? 1 : 0;
            }
            EXPECT_EQ(inUnits, objects) << e->getName() << ": " << e->getNumEventObjects() << " units";
        }
    }
    // The same for the video set-up dialog; one its keys fail to close is rejected 30 s later, so
    // the test ends and says so instead of waiting for ever.
    static void whenVideoSetup(std::function<void(CVideoOptionsDlg*)> action)
    {
        apptest::whenModal<CVideoOptionsDlg>([action](CVideoOptionsDlg* dialog) {
            QPointer<CVideoOptionsDlg> open(dialog);
            QTimer::singleShot(30000, [open] {
                if (open && open->isVisible())
                    open->reject();
            });
            action(dialog);
        });
    }
    // Replaces the text of a line edit by typing: End, BackSpaces, the text.
    void retype(QLineEdit* edit, const std::string& text)
    {
        click(edit, edit->rect().center());
        user.typeKey(edit, 0xff57);  // End
        for (int i = 0; i < edit->text().size() + 2; ++i)
            user.typeKey(edit, 0xff08);  // BackSpace
        for (char c : text)
            user.typeKey(edit, uint32_t(static_cast<unsigned char>(c)));
        user.sync();
        ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return edit->text().toStdString() == text; }, 10000))
            << edit->text().toStdString();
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    running->frame()->refreshCommandStates();
    EXPECT_FALSE(running->frame()->action(cmd::FileVideo)->isEnabled());

    // Both trajectory windows are listed and ticked.
    CSyncTableGrid* grid = window->grid();
    ASSERT_EQ(window->rows().size(), 2u);
    EXPECT_EQ(grid->textMatrix(2, 2).toStdString(), "Impact");
    for (int r : {1, 2}) {
        EXPECT_TRUE(grid->rowCheckBox(r)->isChecked()) << r;
        EXPECT_EQ(grid->rowFlag(r), 1) << r;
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

    // Each column's cells sit alike as the grid paints them, whether the window wrote them, they
    // were typed or put back after a refusal: the names on the left, the shifts on the right. (A
    // rendering: at scale 1.5 the window reaches past the test screen's right edge.)
    ASSERT_FALSE(grid->isEditing());
    const QImage pixels = grid->viewport()->grab().toImage();
    for (int c : {2, 3}) {
        std::vector<std::pair<int, QRect>> cells;
        for (int r : {1, 2})
            cells.emplace_back(r, grid->visualItemRect(grid->item(r, c)));
        EXPECT_EQ(columnInkDifference(pixels, cells, c == 3), "") << "column " << c;
    }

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

    // The scene stands in the case's environment, under its sky colour.
    ASSERT_NE(node.environment(), nullptr);
    const float* skyColour = node.environment()->info().sky.skyColor;
    const SbColor background = window->sceneFrame()->viewer()->getBackgroundColor();
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(background[k], skyColour[k]);
    const QColor sky = QColor::fromRgbF(skyColour[0], skyColour[1], skyColour[2]);

    // Pictures before, at and after the hand-over; the recorder's frame at 640 x 360.
    // "at" is the applied hand-over itself, where the second event takes the car at its start.
    const float handOver = float(uses[1].start);
    const std::pair<const char*, float> moments[] = {
        {"before", 0.5f * handOver}, {"at", handOver}, {"after", handOver + 0.5f * end}};
    for (const auto& [name, t] : moments) {
        setSceneTime(t);
        keepPicture(window, name);
        const QImage frame = window->renderFrame(640, 360);
        if (!frame.isNull()) {
            EXPECT_EQ(frame.size(), QSize(640, 360));
            frame.save(QString::fromStdString(videoCreatorPicture(std::string("frame-") + name)));
            // The environment's ground, seen from above, fills the frame around the cars.
            int skyPixels = 0;
            for (int y = 0; y < frame.height(); ++y)
                for (int x = 0; x < frame.width(); ++x) {
                    const QColor c = frame.pixelColor(x, y);
                    if (std::abs(c.red() - sky.red()) < 8 && std::abs(c.green() - sky.green()) < 8
                        && std::abs(c.blue() - sky.blue()) < 8)
                        ++skyPixels;
                }
            EXPECT_LT(skyPixels, frame.width() * frame.height() / 10) << name;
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

TEST_F(VideoCreatorX11, EachStretchMovesTheSharedCarAsItsOwnEventDoes)
{
    const float end = first->getEndTime();
    ASSERT_GT(end, 1.0f);
    command(cmd::FileVideo);
    CPlayBackDlg* window = CPlayBackDlg::current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    window->activateWindow();
    const float shift = 0.5f * end;
    typeIntoCell(window->grid(), 2, 3, formatText("%.4f", shift));
    click(window->applyButton(), window->applyButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return second->report.timeOffset() > 0.0f; }, 10000));
    const float handOver = second->report.timeOffset();

    PlaybackNode& node = window->playbackNode();
    ASSERT_NE(node.playbackScene(), nullptr);
    ASSERT_EQ(node.playbackScene()->vaks().size(), size_t(first->vehicleData.count()));
    auto eventOf = [&](int32_t id) { return id == first->id() ? first : id == second->id() ? second : nullptr; };

    // Each car at each moment: the model of the event that drives it then (at the hand-over
    // itself the kit already shows the event taking over), placed where that event's own
    // results put it.
    auto checkAt = [&](float t, const char* moment, bool handOverMoment = false) {
        setSceneTime(t);
        ASSERT_NE(node.syncTable(), nullptr);
        ASSERT_NE(node.playbackScene(), nullptr);
        for (const PlaybackVak& vak : node.playbackScene()->vaks()) {
            ASSERT_EQ(vak.drivers.size(), 2u) << vak.name;
            EventObject driver = node.syncTable()->driverAt(vak.drivers.front(), t);
            if (handOverMoment)
                driver = vak.drivers.back();
            CalcNode* event = eventOf(driver.eventId);
            ASSERT_NE(event, nullptr) << moment;
            const DrawnVehicle drawn = drawnVehicle(vak.kit);
            ASSERT_TRUE(drawn.found) << vak.name << " " << moment;
            EXPECT_EQ(drawn.model, event == first ? 0 : 1) << vak.name << " " << moment;
            const SbVec3f own = ownPosition(*event, driver.objectId, t);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(drawn.position[k], own[k], 0.05f)
                    << vak.name << " " << moment << " t " << t << " axis " << k << " event " << event->getName();
        }
    };
    const float firstStretch[] = {0.0f, 0.2f * handOver, 0.5f * handOver, 0.9f * handOver, handOver - 0.001f};
    for (float t : firstStretch)
        checkAt(t, "first stretch");
    checkAt(handOver, "hand-over", true);
    for (float f : {0.01f, 0.3f, 0.7f, 1.0f, 1.5f})
        checkAt(handOver + f * end, "second stretch");

    // The car moves while its first event drives it, and while its second does.
    const VehicleAnimationKit* car = node.playbackScene()->vaks().front().kit;
    auto drawnAt = [&](float t) {
        setSceneTime(t);
        return drawnVehicle(const_cast<VehicleAnimationKit*>(car)).position;
    };
    EXPECT_GT((drawnAt(firstStretch[3]) - drawnAt(firstStretch[1])).length(), 1.0f);
    EXPECT_GT((drawnAt(handOver + 0.7f * end) - drawnAt(handOver + 0.3f * end)).length(), 1.0f);

    // Played from the toolbar: wherever the time stops, each car is where its driver puts it.
    setSceneTime(0.0f);
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return running->frame()->action(cmd::PlayPlay)->isEnabled(); }));
    command(cmd::PlayPlay);
    ASSERT_TRUE(apptest::waitFor([&] { return view().currentTime() > 0.2f * handOver; }, 60000));
    command(cmd::PlayPause);
    QApplication::processEvents();
    const auto* time = static_cast<SoSFFloat*>(SoDB::getGlobalField("time"));
    ASSERT_NE(time, nullptr);
    EXPECT_GT(time->getValue(), 0.0f);
    checkAt(time->getValue(), "played");
}

// Traffic Signals opens the event signal set-up on the window's own start record (disabled while
// the environment has no active signal): OK stores the start and the lamps of the playback run
// on it, Cancel leaves it. Key Results chooses variables for each vehicle and human of the ticked
// events, offered once each; OK keeps them in the case's playback variable lists.
TEST_F(VideoCreatorX11, KeyResultsAndTrafficSignalsStoreWhatTheirDialogsChoose)
{
    EnvironmentModel* environment = view().environmentModel();
    ASSERT_NE(environment, nullptr);
    TrafficSignalTable& signalTable = environment->info().signals;
    for (int i = 0; i < signalTable.count(); ++i)
        signalTable.timing(i).active = 0;
    expectObjectUnitsFromTheRun();
    command(cmd::FileVideo);
    CPlayBackDlg* window = CPlayBackDlg::current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    PlaybackNode& node = window->playbackNode();
    EXPECT_FALSE(window->trafficSignalsButton()->isEnabled()) << "no active signal";
    EXPECT_TRUE(window->keyResultsButton()->isEnabled());

    // A signal made active: Apply enables the button.
    const int firstNew = signalTable.count();
    signalTable.addSignals(1);
    ASSERT_EQ(signalTable.countActive(), 1);
    const float cycle = signalTable.signal(firstNew).cycleLength();
    ASSERT_GT(cycle, 12.3f);
    window->activateWindow();
    click(window->applyButton(), window->applyButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return window->trafficSignalsButton()->isEnabled(); }));
    keepPicture(window, "buttons");

    // Cancel after typing keeps the record; OK stores the start typed and the first active signal.
    running->document()->setModified(0);
    bool cancelled = false;
    apptest::whenModal<CEventSignalsSetupDlg>([&](CEventSignalsSetupDlg* dialog) {
        retype(findControl<QLineEdit>(dialog, CEventSignalsSetupDlg::IDC_START), "4.00");
        QPushButton* cancel = nullptr;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text().remove('&').toLower().contains(QStringLiteral("cancel")))
                cancel = b;
        ASSERT_TRUE(cancel);
        click(cancel, cancel->rect().center());
        cancelled = true;
    });
    click(window->trafficSignalsButton(), window->trafficSignalsButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return cancelled && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_EQ(node.signal.id, -1);
    EXPECT_EQ(node.signal.startTime, 0.0f);
    EXPECT_EQ(running->document()->modified(), 0);

    bool accepted = false;
    apptest::whenModal<CEventSignalsSetupDlg>([&](CEventSignalsSetupDlg* dialog) {
        retype(findControl<QLineEdit>(dialog, CEventSignalsSetupDlg::IDC_START), "12.30");
        apptest::windowPicture(dialog).save(QString::fromStdString(videoCreatorPicture("signals")));
        QWidget* ok = findControl<QWidget>(dialog, kIdOk);
        click(ok, ok->rect().center());
        accepted = true;
    });
    click(window->trafficSignalsButton(), window->trafficSignalsButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return accepted && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_NEAR(node.signal.startTime, 12.3f, 1e-4);
    EXPECT_EQ(node.signal.id, 0) << "the first active signal";
    EXPECT_EQ(running->document()->modified(), 1);
    // The playback's lamps take the window's start.
    float start = 0.0f;
    EXPECT_EQ(kitHost().openPlaybackScene(), node.sceneKit());
    EXPECT_TRUE(kitHost().signalStartTime(KitHost::PlaybackSignals, kitHost().openPlaybackId(), start));
    EXPECT_NEAR(start, 12.3f, 1e-4);

    // Key Results: the shared car is offered once; a variable chosen with a click is kept.
    PlaybackManager& results = *manager();
    bool chose = false;
    int32_t chosenObject = 0;
    std::vector<int32_t> offered;
    apptest::whenModal<CPlVariableSelectionDlg>([&](CPlVariableSelectionDlg* dialog) {
        offered = dialog->objectIds();
        auto* variables = findControl<QListWidget>(dialog, CPlVariableSelectionDlg::IDC_VARIABLES);
        auto* groups = findControl<QListWidget>(dialog, CPlVariableSelectionDlg::IDC_GROUPS);
        ASSERT_GT(groups->count(), 0);
        click(groups->viewport(), groups->visualItemRect(groups->item(0)).center());
        ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return variables->count() > 0; }));
        click(variables->viewport(), variables->visualItemRect(variables->item(0)).center());
        ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return variables->item(0)->isSelected(); }));
        chosenObject = dialog->currentObject;
        apptest::windowPicture(dialog).save(QString::fromStdString(videoCreatorPicture("key-results")));
        QWidget* ok = findControl<QWidget>(dialog, kIdOk);
        click(ok, ok->rect().center());
        chose = true;
    });
    running->document()->setModified(0);
    click(window->keyResultsButton(), window->keyResultsButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return chose && !QApplication::activeModalWidget(); }, 20000));
    const int objectsInEvent = first->vehicleData.count() + first->humanData.count();
    EXPECT_EQ(int(offered.size()), objectsInEvent) << "each object of the two events once";
    PlaybackVarListMgr& lists = results.varLists();
    EXPECT_EQ(lists.eventCount(), 2);
    const int32_t slot = lists.vehicleSlot(chosenObject);
    ASSERT_GE(slot, 0) << "object " << chosenObject << " of " << lists.vehicleCount() << " vehicles, "
                       << lists.humanCount() << " humans; first listed " << (lists.vehicleCount() ? lists.vehicleId(0) : 0)
                       << ", objects in the event " << first->getNumEventObjects();
    EXPECT_EQ(lists.vehicleList(slot).count(), 1);
    EXPECT_EQ(lists.index().size(), 1u);
    EXPECT_EQ(running->document()->modified(), 1);

    // A second variable chosen and Cancel: the lists keep the one chosen before.
    bool keptOut = false;
    apptest::whenModal<CPlVariableSelectionDlg>([&](CPlVariableSelectionDlg* dialog) {
        auto* variables = findControl<QListWidget>(dialog, CPlVariableSelectionDlg::IDC_VARIABLES);
        ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return variables->count() > 1; }));
        EXPECT_TRUE(variables->item(0)->isSelected()) << "the lists' choice is shown";
        click(variables->viewport(), variables->visualItemRect(variables->item(1)).center());
        ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return variables->item(1)->isSelected(); }));
        dialog->activateWindow();
        user.typeKey(dialog, XServerInput::kKeyEscape);
        user.sync();
        keptOut = true;
    });
    click(window->keyResultsButton(), window->keyResultsButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return keptOut && !QApplication::activeModalWidget(); }, 20000));
    EXPECT_EQ(lists.vehicleList(slot).count(), 1);
    EXPECT_EQ(lists.index().size(), 1u);

    // Unticking the second row and applying leaves only the first event in the lists.
    QCheckBox* box = window->grid()->rowCheckBox(2);
    click(box, box->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [window] { return window->grid()->rowFlag(2) == 0; }));
    click(window->applyButton(), window->applyButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return lists.eventCount() == 1; }));
    EXPECT_EQ(lists.eventId(0), first->id());
    EXPECT_EQ(lists.vehicleList(lists.vehicleSlot(chosenObject)).count(), 1) << "the car is still played";
    running->document()->setModified(0);
    window->closeWindow();
}

// Made narrow, the trajectory table scrolls across with clicks on its bar until the last time
// column shows; each event's name starts at the left edge of its column, as the heading does.
TEST_F(VideoCreatorX11, TheNarrowTableScrollsAcrossAndNamesStandUnderTheirHeading)
{
    command(cmd::FileVideo);
    CPlayBackDlg* window = CPlayBackDlg::current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    CSyncTableGrid* grid = window->grid();
    // As narrow as its controls let it be (at the larger scale the screen makes it so already).
    window->resize(std::max(window->minimumSizeHint().width(), 600), window->height());
    pumpUntil(pumpVideoCreator, [&] { return window->width() <= std::max(window->minimumSizeHint().width(), 600); });
    QScrollBar* across = grid->horizontalScrollBar();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return across->isVisible() && across->maximum() > 0; }))
        << "the table fits in " << grid->viewport()->width();
    keepPicture(window, "narrow-table");
    const auto teShows = [&] {
        const QRect te = grid->visualRect(grid->model()->index(1, 5));
        return te.right() <= grid->viewport()->width() && te.left() >= 0;
    };
    EXPECT_FALSE(teShows());
    // Clicks on the bar's right end (its arrow) move the table across.
    const int startValue = across->value();
    for (int i = 0; i < 60 && !teShows(); ++i) {
        click(across, QPoint(across->width() - across->height() / 2, across->height() / 2));
        pumpVideoCreator();
    }
    EXPECT_GT(across->value(), startValue);
    EXPECT_TRUE(teShows()) << across->value() << " of " << across->maximum();
    keepPicture(window, "narrow-table-scrolled");

    // The names and their heading both start at the left.
    for (int r = 1; r <= int(window->rows().size()); ++r)
        EXPECT_TRUE(grid->item(r, 2)->textAlignment() & Qt::AlignLeft) << r;
    ASSERT_NE(grid->horizontalHeaderItem(2), nullptr);
    EXPECT_TRUE(grid->horizontalHeaderItem(2)->textAlignment() & Qt::AlignLeft);
    running->document()->setModified(0);
    window->closeWindow();
}

namespace {

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// A case saved with its Video Creator open comes back with the window: the same rows with the
// same Dt, Ts and Te (every listed row ticked, as the window opens), the same cameras, the
// playback's signal start; saved again it gives the same bytes.
TEST_F(VideoCreatorX11, ASavedAndReopenedCaseRestoresTheRowsAndCameras)
{
    const float end = first->getEndTime();
    expectObjectUnitsFromTheRun();
    command(cmd::FileVideo);
    CPlayBackDlg* window = CPlayBackDlg::current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    CSyncTableGrid* grid = window->grid();
    window->activateWindow();
    const float shift = 0.25f * end;
    typeIntoCell(grid, 2, 3, formatText("%.4f", shift));
    typeIntoCell(grid, 1, 5, formatText("%.4f", 0.75f * end));

    // A named camera beside the free one, and the viewer's camera moved.
    PlaybackNode& node = window->playbackNode();
    CameraSetup& cameras = *node.getCameraSetup();
    CameraEntry overhead;
    overhead.setDefaults("Overhead");
    overhead.position[2] = -2500.0f;
    cameras.camera(cameras.count()) = overhead;
    cameras.setCount(cameras.count() + 1);
    node.signal.id = 0;
    node.signal.startTime = 4.5f;
    click(window->applyButton(), window->applyButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return second->report.timeOffset() > 0.0f; }, 10000));
    // The destination: the video file, chosen in its list with the keyboard.
    QComboBox* destination = window->destinationList();
    click(destination, destination->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return QApplication::activePopupWidget() != nullptr; }));
    user.typeKey(QApplication::activePopupWidget(), 0xff54);
    user.typeKey(QApplication::activePopupWidget(), XServerInput::kKeyReturn);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return window->videoDestination() == 1; }));
    keepPicture(window, "before-saving");
    // A variable of the first vehicle for the on-screen box.
    PlaybackVarListMgr& lists = manager()->varLists();
    lists.Init();
    ASSERT_GT(lists.vehicleCount(), 0);
    const int32_t boxed = lists.vehicleId(0);
    ASSERT_TRUE(lists.vehicleList(0).addVariable(first, first->vehicleData.findVehicle(boxed), {0, 1}));
    lists.rebuildIndex();

    std::vector<std::vector<std::string>> cells;
    for (int r = 1; r <= int(window->rows().size()); ++r) {
        cells.emplace_back();
        for (int c = 2; c <= 5; ++c)
            cells.back().push_back(grid->textMatrix(r, c).trimmed().toStdString());
    }
    ASSERT_EQ(cells.size(), 2u);
    const CameraSetup savedCameras = cameras;
    // The case keeps the window's place in the screen's own pixels, whatever the scale (at 1.5,
    // a window 640 pixels of the program's wide is kept as 960), and opens it at that size on
    // the screen again.
    const double ratio = window->screen()->devicePixelRatio();
    EXPECT_EQ(node.width, std::lround(window->geometry().width() * ratio));
    EXPECT_EQ(node.height, std::lround(window->geometry().height() * ratio));
    const QRect place = window->geometry();

    const std::string path = environment.file("video.qel");
    ASSERT_TRUE(running->document()->saveCaseTo(path, "Video")) << messages.lastText();
    running->document()->setModified(0);  // as File > Save leaves it
    ASSERT_TRUE(running->document()->openDocumentFile(path)) << messages.lastText();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return CPlayBackDlg::current() && CPlayBackDlg::current() != window; }));
    CPlayBackDlg* reopened = CPlayBackDlg::current();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(reopened, 30000));
    EXPECT_EQ(reopened->geometry(), place);
    ASSERT_EQ(reopened->rows().size(), 2u);
    for (int r = 1; r <= 2; ++r) {
        for (int c = 2; c <= 5; ++c)
            EXPECT_EQ(reopened->grid()->textMatrix(r, c).trimmed().toStdString(), cells[size_t(r - 1)][size_t(c - 2)])
                << r << "," << c;
        EXPECT_TRUE(reopened->grid()->rowCheckBox(r)->isChecked()) << r;
    }
    const CameraSetup& restored = *reopened->playbackNode().getCameraSetup();
    ASSERT_EQ(restored.count(), savedCameras.count());
    EXPECT_EQ(restored.current(), savedCameras.current());
    for (int i = 0; i < restored.count(); ++i) {
        EXPECT_STREQ(restored.camera(i).name, savedCameras.camera(i).name) << i;
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(restored.camera(i).position[k], savedCameras.camera(i).position[k]) << i;
            EXPECT_FLOAT_EQ(restored.camera(i).orientation[k], savedCameras.camera(i).orientation[k]) << i;
        }
    }
    EXPECT_FLOAT_EQ(reopened->playbackNode().signal.startTime, 4.5f);
    EXPECT_EQ(reopened->playbackNode().signal.id, 0);
    // It records to the video file again, as it was saved.
    EXPECT_EQ(reopened->videoDestination(), 1);
    EXPECT_EQ(view().playback().videoCase(), 1);
    // The events play on the times of the table again.
    CalcManager* reread = events();
    ASSERT_EQ(reread->count(), 2);
    EXPECT_NEAR(reread->eventAt(1)->report.timeOffset(), shift, 1e-4);
    EXPECT_NEAR(reread->eventAt(0)->report.endTime(), 0.75f * end, 1e-4);
    keepPicture(reopened, "reopened");
    PlaybackVarListMgr& boxLists = manager()->varLists();
    EXPECT_EQ(boxLists.eventCount(), 2);
    ASSERT_GE(boxLists.vehicleSlot(boxed), 0);
    ASSERT_EQ(boxLists.vehicleList(boxLists.vehicleSlot(boxed)).count(), 1);
    EXPECT_EQ(boxLists.vehicleList(boxLists.vehicleSlot(boxed)).at(0).identity, (VariableIdentity {0, 1}));

    // Saved again: the same bytes.
    const std::string again = environment.file("video-again.qel");
    ASSERT_TRUE(running->document()->saveCaseTo(again, "Video")) << messages.lastText();
    const std::string before = fileBytes(path);
    const std::string after = fileBytes(again);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.size(), after.size());
    EXPECT_TRUE(before == after) << "the two saves differ";
    for (const std::string& text : messages.texts())
        ADD_FAILURE() << text;
    running->document()->setModified(0);
}

// The texts of the key-results box: its caption column, then its value column.
std::pair<std::vector<std::string>, std::vector<std::string>> boxTexts(AnnotationKit* box)
{
    const SbBool searching = SoBaseKit::isSearchingChildren();
    SoBaseKit::setSearchingChildren(TRUE);
    const std::vector<SoNode*> texts = nodesOfType(box, SoText2::getClassTypeId());
    SoBaseKit::setSearchingChildren(searching);
    std::pair<std::vector<std::string>, std::vector<std::string>> out;
    if (texts.size() < 2)
        return out;
    const auto read = [](SoNode* node, std::vector<std::string>& column) {
        const SoMFString& strings = static_cast<SoText2*>(node)->string;
        for (int i = 0; i < strings.getNum(); ++i)
            column.push_back(strings[i].getString());
    };
    read(texts[texts.size() - 2], out.first);
    read(texts.back(), out.second);
    return out;
}

// A variable chosen with Key Results shows in the box on the scene while Show Key Results is on:
// the time and the chosen variable of the shared car, both following the playback time, the
// variable as the event that drives the car then gives it. The box sits after the camera kit and
// goes with the window.
TEST_F(VideoCreatorX11, KeyResultsBoxShowsTheChosenVariableAsTheTimeRuns)
{
    command(cmd::FileVideo);
    CPlayBackDlg* window = CPlayBackDlg::current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    window->activateWindow();
    PlaybackNode& node = window->playbackNode();
    const float end = first->getEndTime();
    const float shift = 0.5f * end;
    typeIntoCell(window->grid(), 2, 3, formatText("%.4f", shift));

    bool chose = false;
    apptest::whenModal<CPlVariableSelectionDlg>([&](CPlVariableSelectionDlg* dialog) {
        auto* variables = findControl<QListWidget>(dialog, CPlVariableSelectionDlg::IDC_VARIABLES);
        auto* groups = findControl<QListWidget>(dialog, CPlVariableSelectionDlg::IDC_GROUPS);
        ASSERT_GT(groups->count(), 0);
        click(groups->viewport(), groups->visualItemRect(groups->item(0)).center());
        ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return variables->count() > 0; }));
        click(variables->viewport(), variables->visualItemRect(variables->item(0)).center());
        ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return variables->item(0)->isSelected(); }));
        QWidget* ok = findControl<QWidget>(dialog, kIdOk);
        click(ok, ok->rect().center());
        chose = true;
    });
    click(window->keyResultsButton(), window->keyResultsButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return chose && !QApplication::activeModalWidget(); }, 20000));
    click(window->applyButton(), window->applyButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return second->report.timeOffset() > 0.0f; }, 10000));

    AnnotationKit* box = window->keyResultsBox();
    ASSERT_NE(box, nullptr);
    SoSeparator* scene = node.sceneSeparator();
    ASSERT_GE(scene->findChild(node.getCameraKit()), 0);
    EXPECT_EQ(scene->findChild(box), scene->findChild(node.getCameraKit()) + 1);
    PlaybackVarListMgr& lists = manager()->varLists();
    ASSERT_EQ(lists.getDisplayItemCount(), 2) << "the time and the chosen variable";

    // Options > Show Key Results, as the view has it.
    if (view().keyResultsShown() == 0)
        command(cmd::ShowKeyResults);
    ASSERT_TRUE(kitHost().keyResultsShown());

    // Before the hand-over the first event drives the car, after it the second.
    struct Moment {
        float t;
        CalcNode* driver;
        const char* name;
    };
    const Moment moments[] = {{0.25f * shift, first, "key-results-box-first"},
                              {shift + 0.25f * end, second, "key-results-box-second"}};
    const int32_t car = lists.getObjectOfVariable(0);
    ASSERT_GT(car, 0);
    std::vector<std::string> shown, captionsShown;
    for (const Moment& m : moments) {
        setSceneTime(m.t);
        // The box follows the time from its sensor, when the scene's queue runs.
        std::string timeCaption, timeText;
        lists.formatItem(m.t, 0, timeCaption, timeText);
        ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] {
            return box->isShown() && !boxTexts(box).second.empty() && boxTexts(box).second[0] == timeText;
        })) << m.t;
        const auto [captions, values] = boxTexts(box);
        ASSERT_EQ(captions.size(), 2u) << m.t;
        ASSERT_EQ(values.size(), 2u) << m.t;
        for (int line = 0; line < 2; ++line) {
            std::string caption = "?", value = "?";
            lists.formatItem(m.t, line, caption, value);
            EXPECT_EQ(captions[size_t(line)], caption) << m.t << " line " << line;
            EXPECT_EQ(values[size_t(line)], value) << m.t << " line " << line;
            EXPECT_NE(value, "?") << m.t << " line " << line;
        }
        EXPECT_NEAR(std::strtof(values[0].c_str(), nullptr), m.t, 0.01f) << values[0];
        // The first variable of the first group is the car's X position, in the label's unit,
        // from the track of the event driving the car then.
        const PlVariableElement* variable = lists.getVariable(0);
        ASSERT_NE(variable, nullptr);
        ASSERT_NE(variable->label, nullptr) << "bound to its track";
        const float x = variable->label->convert(ownPosition(*m.driver, car, m.t)[0], 1);
        EXPECT_NEAR(std::strtof(values[1].c_str(), nullptr), x, 0.02f + 1e-3f * std::abs(x)) << values[1] << " " << m.t;
        EXPECT_NE(captions[1].find(variable->label->unitName().value_or("?")), std::string::npos) << captions[1];
        shown.push_back(values[1]);
        captionsShown.push_back(captions[1]);
        keepPicture(window, m.name);
    }
    EXPECT_NE(shown[0], shown[1]) << "the value follows the time";
    EXPECT_EQ(captionsShown[0], captionsShown[1]) << "one caption whichever event drives the car";

    // A frame for the writer drawn right after the time moved, before the event loop ran: the box
    // shows that frame's time, not the one before.
    {
        const float t = 0.5f * shift;
        std::string caption, timeText;
        lists.formatItem(t, 0, caption, timeText);
        ASSERT_NE(boxTexts(box).second.at(0), timeText);
        setSceneTime(t);
        view().video()->writer().recorder().setCompressOptions(CompressionOptions {});
        window->renderFrameToWriter(view().video()->writer(), 320, 240);
        EXPECT_EQ(boxTexts(box).second.at(0), timeText) << "the box of the frame";
    }

    // The box is drawn in front of the scene: the viewer's picture differs where it sits from the
    // same view with the option off. The option goes off and on while the time stands still.
    const QImage with = window->sceneFrame()->picture();
    // A recorded frame of the same view, drawn at the picture's size.
    const QImage recorded = window->renderFrame(with.width(), with.height()).convertToFormat(QImage::Format_RGB32);
    with.save(QString::fromStdString(videoCreatorPicture("key-results-box-on-screen")));
    recorded.save(QString::fromStdString(videoCreatorPicture("key-results-box-recorded")));
    command(cmd::ShowKeyResults);
    ASSERT_FALSE(kitHost().keyResultsShown());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return !box->isShown(); }));
    command(cmd::ShowKeyResults);
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return box->isShown(); }));
    command(cmd::ShowKeyResults);
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return !box->isShown(); }));
    QApplication::processEvents();
    const QImage without = window->sceneFrame()->picture();
    ASSERT_EQ(with.size(), without.size());
    int changed = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            changed += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 500) << "the box shows on the picture";
    // The box looks the same in a recording as on the screen: where it changes the picture,
    // the recorded frame has the screen's colours.
    ASSERT_EQ(recorded.size(), with.size());
    int boxPixels = 0, sameColour = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++boxPixels;
            const QRgb a = with.pixel(x, y), b = recorded.pixel(x, y);
            sameColour += std::abs(qGray(a) - qGray(b)) <= 40 ? 1 : 0;
        }
    EXPECT_GT(sameColour, boxPixels * 9 / 10) << sameColour << " of " << boxPixels << " pixels of the box alike";

    // Recorded frames are drawn from the same scene; closing takes the box out of it.
    EXPECT_FALSE(window->renderFrame(320, 240).isNull());
    running->document()->setModified(0);
    box->ref();
    window->closeWindow();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [] { return CPlayBackDlg::current() == nullptr; }));
    EXPECT_EQ(box->getRefCount(), 1) << "nothing but the test holds it";
    setSceneTime(1.0f);
    box->unref();
}

// Key Results offers every vehicle of the played events, then every human, each once, in the
// order of the events given.
TEST_F(VideoCreatorX11, KeyResultsOffersTheObjectsOfEveryPlayedEventOnce)
{
    ASSERT_GE(first->vehicleData.count(), 2);
    const int32_t a = first->vehicleData.dataAt(0)->id();
    const int32_t b = first->vehicleData.dataAt(1)->id();
    auto eventOf = [this](const char* name, int32_t vehicle) {
        auto* e = new CalcNode(events());
        std::snprintf(e->eventName, sizeof e->eventName, "%s", name);
        e->vehicleData.add(e->vehicleData.createNode(), vehicle);
        events()->addEvent(e);
        return e;
    };
    CalcNode* onlyA = eventOf("Only A", a);
    CalcNode* onlyB = eventOf("Only B", b);
    std::vector<int32_t> both;
    for (int32_t i = 0; i < first->vehicleData.count(); ++i)
        both.push_back(first->vehicleData.dataAt(i)->id());
    for (int32_t i = 0; i < first->humanData.count(); ++i)
        both.push_back(first->humanData.dataAt(i)->id());
    struct Case {
        std::vector<CalcNode*> played;
        std::vector<int32_t> offered;
    };
    const Case cases[] = {
        {{onlyB, onlyA}, {b, a}},
        {{onlyA}, {a}},
        {{onlyA, first}, both},
        {{first, second}, both},
    };
    for (const Case& c : cases) {
        CPlVariableSelectionDlg dialog(CPlVariableSelectionDlg::Mode::Playback, c.played.front(), nullptr);
        for (CalcNode* e : c.played)
            dialog.addEventId(e->id());
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        dialog.exec();
        EXPECT_EQ(dialog.objectIds(), c.offered) << c.played.front()->getName() << " first of " << c.played.size();
    }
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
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

    // The movies folder is missing, as on a fresh build: the recording makes it, and nothing is
    // said.
    messages.clear();
    EXPECT_FALSE(std::filesystem::exists(movies));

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
    whenVideoSetup([&](CVideoOptionsDlg* dialog) {
        asked = true;
        apptest::windowPicture(dialog).save(QString::fromStdString(videoCreatorPicture("video-setup")));
        auto* size = dialog->control<QComboBox>(CVideoOptionsDlg::IDC_SIZE);
        size->setFocus(Qt::OtherFocusReason);
        // Each Down waited for until the box has taken it: keys sent ahead of a loaded program
        // would all arrive and go past the size.
        while (size->currentIndex() < 3) {
            const int was = size->currentIndex();
            user.typeKey(size, 0xff54);
            user.sync();
            if (!pumpUntil([] { QApplication::processEvents(); }, [&] { return size->currentIndex() != was; }))
                break;
        }
        user.typeKey(dialog, XServerInput::kKeyReturn);
        user.sync();
    });
    click(window->videoSetupButton(), window->videoSetupButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return asked && !QApplication::activeModalWidget(); }, 30000));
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
    whenVideoSetup([&](CVideoOptionsDlg* dialog) {
        asked = true;
        EXPECT_TRUE(dialog->control<QRadioButton>(CVideoOptionsDlg::IDC_MPEG)->isChecked());
        user.typeKey(dialog, XServerInput::kKeyReturn);
        user.sync();
    });
    click(window->videoSetupButton(), window->videoSetupButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return asked && !QApplication::activeModalWidget(); }, 30000));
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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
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

namespace {

// A fresh build in a root folder the user may not write (no movies folder in it): what killed
// recordings left in the user's movies folder goes at the start, whatever its age; the part file
// of a recording still under way (another program's, held locked) stays.
class VideoCreatorReadOnlyRootX11 : public VideoCreatorX11 {
protected:
    void SetUp() override
    {
        userMovies = environment.home.path() + "/.local/share/veldra/SupportFiles/Images/Movies/";
        std::filesystem::create_directories(userMovies);
        for (const auto& [name, minutes] : {std::pair<const char*, int> {"Default.avi.part-Ab12Cd", 2},
                                            {"Default.avi.part-Ef34Gh", 90}}) {
            std::ofstream(userMovies + name) << "unfinished";
            std::filesystem::last_write_time(userMovies + name, std::filesystem::file_time_type::clock::now() -
                                                                     std::chrono::minutes(minutes));
        }
        liveRecording = ::open((userMovies + "Default.avi.part-Ef34Gh").c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(liveRecording, 0);
        ASSERT_EQ(::flock(liveRecording, LOCK_EX | LOCK_NB), 0);
        std::filesystem::permissions(environment.dataRoot(), std::filesystem::perms::owner_write |
                                                                 std::filesystem::perms::group_write |
                                                                 std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
        VideoCreatorX11::SetUp();
    }
    void TearDown() override
    {
        VideoCreatorX11::TearDown();
        if (liveRecording >= 0)
            ::close(liveRecording);
        std::filesystem::permissions(environment.dataRoot(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }
    std::string userMovies;
    int liveRecording = -1;
};

}  // namespace

// The window's own Play records to the user's movies folder and its own Pause stops there; Video
// Setup's New names another file, and the next recording goes to it.
TEST_F(VideoCreatorReadOnlyRootX11, RecordingsGoToTheUsersFolderUnderTheNameVideoSetupGives)
{
    EXPECT_FALSE(std::filesystem::exists(userMovies + "Default.avi.part-Ab12Cd")) << "removed at the start";
    EXPECT_TRUE(std::filesystem::exists(userMovies + "Default.avi.part-Ef34Gh")) << "one held by its recording stays";
    Configuration* settings = theConfiguration();
    ASSERT_NE(settings, nullptr);
    settings->videoFormat = 0;
    settings->videoCompressorIndex = 0;
    settings->videoFrameRate = 30.0f;
    view().video()->writer().recorder().setCompressOptions(CompressionOptions {});
    command(cmd::FileVideo);
    CPlayBackDlg* window = CPlayBackDlg::current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    window->activateWindow();
    QComboBox* destination = window->destinationList();
    click(destination, destination->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return QApplication::activePopupWidget() != nullptr; }));
    user.typeKey(QApplication::activePopupWidget(), 0xff54);
    user.typeKey(QApplication::activePopupWidget(), XServerInput::kKeyReturn);
    user.sync();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return window->videoDestination() == 1; }));

    // Play and Pause of the window: enabled as the main window's are.
    QPushButton* play = window->playButton();
    QPushButton* pause = window->pauseButton();
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return play->isEnabled(); }));
    keepPicture(window, "own-play");
    messages.clear();
    click(play, play->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackState().recordingActive == 1; }, 10000));
    EXPECT_TRUE(pause->isEnabled());
    EXPECT_FALSE(play->isEnabled());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().currentTime() > 0.2f; }, 30000));
    click(pause, pause->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackState().direction == 0; }, 10000));
    EXPECT_EQ(view().playbackState().recordingActive, 0);
    EXPECT_TRUE(play->isEnabled());
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_TRUE(std::filesystem::exists(userMovies + "Default.avi"));
    EXPECT_FALSE(std::filesystem::exists(environment.dataRoot() + "SupportFiles/Images/Movies"));
    EXPECT_EQ(view().video()->writer().recorder().framesWritten(), int64_t(std::ceil(view().currentTime() * 30.0f - 1e-3f)) + 1)
        << "the first frame once, then one a step";

    // Video Setup ...: New asks for the name of the next recordings.
    bool named = false;
    QTimer poll;
    poll.setInterval(50);
    int step = 0;
    QElapsedTimer since;
    since.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (since.elapsed() > 30000) {
            // Something did not answer: the dialogs are closed so that the test ends and says so.
            if (auto* open = qobject_cast<QDialog*>(modal))
                open->reject();
            return;
        }
        if (modal && modal->isVisible() && !modal->isActiveWindow()) {
            modal->activateWindow();  // no window manager: the program gives the focus itself
            return;
        }
        if (auto* dialog = qobject_cast<CVideoOptionsDlg*>(modal); dialog && dialog->isVisible()) {
            if (step == 0) {
                step = 1;
                QWidget* fresh = dialog->control(CVideoOptionsDlg::IDC_NEW);
                user.click(fresh, fresh->rect().center());
                user.sync();
            } else if (step == 3) {
                step = 4;
                EXPECT_EQ(dialog->control<QLineEdit>(CVideoOptionsDlg::IDC_FILE_NAME)->text().toStdString(), "crash.avi");
                apptest::windowPicture(dialog).save(QString::fromStdString(videoCreatorPicture("video-setup-new")));
                user.typeKey(dialog, XServerInput::kKeyReturn);
                user.sync();
                named = true;
            }
            return;
        }
        auto* files = qobject_cast<QFileDialog*>(modal);
        auto* name = files ? files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name || !files->isVisible() || !files->isActiveWindow())
            return;
        if (step == 1) {
            step = 2;
            EXPECT_EQ(QDir(files->directory()).absolutePath().toStdString() + "/", userMovies);
            name->setFocus(Qt::OtherFocusReason);
            name->clear();
            for (char c : std::string("crash"))
                user.typeKey(name, uint32_t(static_cast<unsigned char>(c)));
            user.sync();
        } else if (step == 2 && name->text() == QStringLiteral("crash")) {
            step = 3;
            user.typeKey(name, XServerInput::kKeyReturn);
            user.sync();
        }
    });
    poll.start();
    click(window->videoSetupButton(), window->videoSetupButton()->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return named && !QApplication::activeModalWidget(); }, 60000))
        << "step " << step;
    poll.stop();
    EXPECT_EQ(view().playback().recordingFile, userMovies + "crash.avi");

    // After the Pause the window's Play goes on; at the end it starts again from the start.
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return play->isEnabled(); }));
    command(cmd::PlayEnd);
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackButton(4) == 0 && play->isEnabled(); }));
    click(play, play->rect().center());
    ASSERT_TRUE(pumpUntil(pumpVideoCreator, [&] { return view().playbackState().recordingActive == 1; }, 10000));
    ASSERT_TRUE(pumpUntil(pumpVideoCreator,
                          [&] { return view().playbackState().recordingActive == 0 && view().playbackState().direction == 0; },
                          120000));
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    EXPECT_TRUE(std::filesystem::exists(userMovies + "crash.avi"));
    EXPECT_EQ(view().video()->writer().recorder().framesWritten(), int64_t(std::ceil(view().currentTime() * 30.0f - 1e-3f)) + 1)
        << "from the start to the end";
    EXPECT_EQ(window->recordedVideoPath(), userMovies + "crash.avi");
    keepPicture(window, "recorded-named");
    window->closeWindow();
}
