// A calculation method that stays alive but stops answering (it stops its own process) while the
// running application waits on it: during the send of a new event, before its verdict, in a run,
// and when it is asked to stop. Throughout the wait the window repaints and answers: a probe
// measures how long a timer, a posted message, a repaint and a click through the X server wait to
// be handled. The box that offers to end the method comes up; "Wait" puts it off, "End the
// method" (clicked through the X server) ends the method, and the command returns at once.
#include "app/CMainToolBar.h"
#include "app/CommandIds.h"
#include "app/AppProfile.h"
#include "app/MethodWaits.h"
#include "app/tests/RecordingDialogs.h"
#include "app/tests/window/WindowTestSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsProcess.h"
#include "foundation/widgets/tests/x11/XServerInput.h"
#include "platform/ProfileFile.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

namespace {

// How long the window may leave a timer, a posted message, a repaint or a click waiting before the
// test fails. A frozen window left them 20 s and more; the window that waits on a method leaves
// them about as long as an idle one does (a frame of the 3-D view drawn by the software renderer
// of the test's X server): the bound only catches a frozen window on a busy machine, it is no
// speed goal.
constexpr qint64 kFrozenMs = 2000;
// The settings the test runs with: the offer comes after 1.5 s without progress.
constexpr int kOfferAfterMs = 1500;

// Measures, while it runs, how long the window leaves things waiting: its own timer's ticks, a
// message posted at each tick, a repaint of the status bar asked for at every fourth tick, and a
// click on the status bar's message area through the X server every tenth tick (seen by the
// window as a press, or a double click, on the status bar or a pane of it).
class ResponsivenessProbe : public QObject {
public:
    explicit ResponsivenessProbe(QWidget* painted) : painted_(painted)
    {
        qApp->installEventFilter(this);
        tick_.setInterval(kTickMs);
        connect(&tick_, &QTimer::timeout, this, [this] { onTick(); });
    }
    ~ResponsivenessProbe() override { qApp->removeEventFilter(this); }

    void start()
    {
        clock_.start();
        lastTick_ = clock_.elapsed();
        tick_.start();
        running_ = true;
    }
    void stop()
    {
        running_ = false;
        tick_.stop();
    }
    // While the test itself holds the window (a picture), nothing is measured.
    void pause()
    {
        tick_.stop();
        running_ = false;
        postedAt_ = repaintAskedAt_ = clickSentAt_ = -1;
    }
    void resume()
    {
        lastTick_ = clock_.elapsed();
        running_ = true;
        tick_.start();
    }

    qint64 timerLateMs = 0;
    qint64 postedWaitMs = 0;
    qint64 repaintWaitMs = 0;
    qint64 clickWaitMs = 0;
    int ticks = 0;
    int repaints = 0;
    int clicks = 0;

    qint64 worst() const { return std::max({timerLateMs, postedWaitMs, repaintWaitMs, clickWaitMs}); }
    std::string summary() const
    {
        char text[200];
        std::snprintf(text, sizeof text,
                      "%d ticks; longest waits: timer %lld ms, posted message %lld ms, repaint %lld ms (%d), "
                      "click %lld ms (%d)",
                      ticks, timerLateMs, postedWaitMs, repaintWaitMs, repaints, clickWaitMs, clicks);
        return text;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool onPainted = widget && painted_ && (widget == painted_ || painted_->isAncestorOf(widget));
        if (onPainted && running_) {
            if (event->type() == QEvent::Paint && widget == painted_ && repaintAskedAt_ >= 0) {
                repaintWaitMs = std::max(repaintWaitMs, clock_.elapsed() - repaintAskedAt_);
                repaintAskedAt_ = -1;
                ++repaints;
            } else if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) &&
                       clickSentAt_ >= 0) {
                // Clicks at one spot come quickly one after the other: the second of a pair is a
                // double click.
                clickWaitMs = std::max(clickWaitMs, clock_.elapsed() - clickSentAt_);
                clickSentAt_ = -1;
                ++clicks;
            }
        }
        return QObject::eventFilter(watched, event);
    }
    void customEvent(QEvent*) override
    {
        if (running_ && postedAt_ >= 0)
            postedWaitMs = std::max(postedWaitMs, clock_.elapsed() - postedAt_);
        postedAt_ = -1;
    }

private:
    static constexpr int kTickMs = 20;

    void onTick()
    {
        const qint64 now = clock_.elapsed();
        timerLateMs = std::max(timerLateMs, now - lastTick_ - kTickMs);
        lastTick_ = now;
        ++ticks;
        if (postedAt_ < 0) {
            postedAt_ = now;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        }
        // A repaint or a click not yet handled counts as waiting until it is.
        if (repaintAskedAt_ >= 0)
            repaintWaitMs = std::max(repaintWaitMs, now - repaintAskedAt_);
        if (clickSentAt_ >= 0)
            clickWaitMs = std::max(clickWaitMs, now - clickSentAt_);
        if (ticks % 4 == 0 && repaintAskedAt_ < 0) {
            repaintAskedAt_ = now;
            painted_->update();
        }
        // A modal box (the offer) rightly keeps clicks from the window beneath: none is sent
        // meanwhile, and one on its way is not counted.
        if (QApplication::activeModalWidget()) {
            clickSentAt_ = -1;
            return;
        }
        if (ticks % 10 == 0 && clickSentAt_ < 0 && user_.connected()) {
            clickSentAt_ = now;
            user_.click(painted_, QPoint(30, painted_->height() / 2));
            user_.sync();
        }
    }

    QPointer<QWidget> painted_;
    QTimer tick_;
    QElapsedTimer clock_;
    XServerInput user_;
    bool running_ = false;
    qint64 lastTick_ = 0;
    qint64 postedAt_ = -1;
    qint64 repaintAskedAt_ = -1;
    qint64 clickSentAt_ = -1;
};

// Kills the method should the window never get to end it (a frozen window): the command then
// returns and the test fails instead of hanging.
class Watchdog {
public:
    explicit Watchdog(int boundSeconds)
        : thread_([this, boundSeconds] {
              for (int i = 0; i < boundSeconds * 10 && !done_.load(); ++i)
                  std::this_thread::sleep_for(std::chrono::milliseconds(100));
              if (!done_.load() && pid_.load() > 0) {
                  fired_.store(true);
                  ::kill(pid_.load(), SIGKILL);
              }
          })
    {
    }
    ~Watchdog()
    {
        done_.store(true);
        thread_.join();
    }
    void watch(int pid) { pid_.store(pid); }
    bool fired() const { return fired_.load(); }

private:
    std::atomic<bool> done_ {false};
    std::atomic<bool> fired_ {false};
    std::atomic<int> pid_ {0};
    std::thread thread_;
};

class StuckMethodWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings file the program reads its waits from: a short time before the offer.
        platform::writeProfileString(applicationProfilePath(), "Calculation Method Waits", "OfferToEndAfterMs",
                                     std::to_string(kOfferAfterMs));
        running = std::make_unique<apptest::RunningApp>();
        ASSERT_TRUE(running->started);
        running->placeForPictures();
        auto fake = std::make_unique<RecordingDialogs>();
        dialogs = fake.get();
        running->view()->replaceDialogs(std::move(fake));
        CVELDRADoc& document = *running->document();
        apptest::setEnvironmentGeometry(document, std::string(VELDRA_TEST_DATA) + "/crossing.iv", "Elm Street crossing");
        VehicleNode* vehicle = apptest::addDatabaseVehicle(document, 0, "Blue car");
        ASSERT_NE(vehicle, nullptr);
        vehicleId = vehicle->id();
        process()->setMethodsFolder(std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods");
        ASSERT_EQ(process()->timeouts().offerEndMs, kOfferAfterMs) << "the wait settings come from the settings file";
        // The new event of Add New: the stand-in simulation with the car.
        dialogs->onEventInfo = [this](CalcNode& e) {
            std::strcpy(e.calcMethodName, "TALVEC");
            std::snprintf(e.eventName, sizeof e.eventName, "Stuck method");
            e.setCalcMethodDefaults();
            e.info.numVehicles = 1;
            e.info.vehicleIds[0] = vehicleId;
            return true;
        };
        command(cmd::ModeEnvironment);
        command(cmd::ModeEvent);
    }
    void TearDown() override
    {
        if (PhysicsProcess* link = running ? process() : nullptr; link && link->IsConnected())
            link->Stop();
        if (running)
            running->document()->setModified(0);
        running.reset();
    }

    PhysicsProcess* process() const { return running->view()->physicsProcess(); }
    MethodWaits& waits() const { return running->view()->methodWaits(); }
    CalcManager& events() const
    {
        return *running->document()->caseFile().sectionAs<CalcManager>(CaseSection::Events);
    }
    void command(int id) { running->frame()->action(id)->trigger(); }

    // Runs the command while the method is stuck. Once a wait on the method is on the stack the
    // probe measures; at the offer the test answers "Wait" (when asked to) and then "End the
    // method", both by clicks through the X server, and takes a picture of the first offer.
    struct Outcome {
        bool offered = false;
        int offers = 0;
        double secondsToOffer = 0;    // from the start of the wait to the first offer
        double secondsAfterWait = 0;  // from "Wait" to the next offer
        double returnedAfter = -1;    // from the click on "End the method" to the command's return
        std::string probe;
        qint64 worstWaitMs = 0;
        int probeTicks = 0;
        bool watchdogFired = false;
    };
    Outcome runStuck(int commandId, bool answerWaitFirst, const std::string& picture)
    {
        Outcome outcome;
        ResponsivenessProbe probe(running->frame()->statusBar());
        Watchdog watchdog(90);
        XServerInput user;
        QElapsedTimer clock;
        clock.start();
        qint64 waitBegan = -1, waitAnsweredAt = -1, endClickedAt = -1;
        bool answeredWait = false;
        int offersAtWait = 0;
        const int offersBefore = waits().offersShown();
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (process()->processId() > 0)
                watchdog.watch(process()->processId());
            if (waitBegan < 0 && waits().depth() > 0) {
                waitBegan = clock.elapsed();
                probe.start();
            }
            QMessageBox* offer = waits().offer();
            if (!offer || !offer->isVisible() || endClickedAt >= 0)
                return;
            // After "Wait", only the next offer counts.
            if (answeredWait && waits().offersShown() <= offersAtWait)
                return;
            if (!outcome.offered) {
                outcome.offered = true;
                outcome.secondsToOffer = (clock.elapsed() - waitBegan) / 1000.0;
                if (!picture.empty()) {
                    probe.pause();
                    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
                    const std::string name = picture + (scale.isEmpty() ? "" : "-scale" + scale.toStdString());
                    running->settledPicture(name);
                    offer->grab().save(QString::fromStdString(apptest::screenshotPath(name + "-offer")));
                    probe.resume();
                }
            }
            if (answerWaitFirst && !answeredWait) {
                answeredWait = true;
                offersAtWait = waits().offersShown();
                waitAnsweredAt = clock.elapsed();
                user.click(waits().waitButton(), waits().waitButton()->rect().center());
                user.sync();
                return;
            }
            if (answeredWait && outcome.secondsAfterWait == 0)
                outcome.secondsAfterWait = (clock.elapsed() - waitAnsweredAt) / 1000.0;
            endClickedAt = clock.elapsed();
            user.click(waits().endButton(), waits().endButton()->rect().center());
            user.sync();
        });
        driver.start(30);
        command(commandId);
        const qint64 returned = clock.elapsed();
        driver.stop();
        probe.stop();
        outcome.offers = waits().offersShown() - offersBefore;
        if (endClickedAt >= 0)
            outcome.returnedAfter = (returned - endClickedAt) / 1000.0;
        outcome.probe = probe.summary();
        outcome.worstWaitMs = probe.worst();
        outcome.probeTicks = probe.ticks;
        outcome.watchdogFired = watchdog.fired();
        std::printf("%s: offer after %.2f s%s; command returned %.3f s after the click on \"End the method\"; %s\n",
                    picture.c_str(), outcome.secondsToOffer,
                    answeredWait ? (", again " + std::to_string(outcome.secondsAfterWait) + " s after \"Wait\"").c_str()
                                 : "",
                    outcome.returnedAfter, outcome.probe.c_str());
        return outcome;
    }

    // The same measures on the window while nothing waits, for comparison (the software renderer
    // of the test's X server draws the 3-D view slowly).
    void printIdleBaseline()
    {
        ResponsivenessProbe probe(running->frame()->statusBar());
        probe.start();
        apptest::waitFor([] { return false; }, 1000);
        probe.stop();
        std::printf("the window while nothing waits: %s\n", probe.summary().c_str());
    }

    void expectAnsweredThroughout(const Outcome& o)
    {
        EXPECT_FALSE(o.watchdogFired) << "the window never ended the method";
        EXPECT_TRUE(o.offered);
        EXPECT_GE(o.secondsToOffer, kOfferAfterMs / 1000.0 * 0.9);
        EXPECT_GT(o.probeTicks, 20) << "the probe ran during the wait";
        EXPECT_LT(o.worstWaitMs, kFrozenMs) << o.probe;
        EXPECT_GE(o.returnedAfter, 0.0);
        EXPECT_LT(o.returnedAfter, 10.0) << "bounded only to catch a hang";
    }

    apptest::AppEnvironment environment;
    MessageRecorder messages;
    std::unique_ptr<apptest::RunningApp> running;
    RecordingDialogs* dialogs = nullptr;
    int32_t vehicleId = 0;
};

}  // namespace

TEST_F(StuckMethodWindowTest, AMethodStoppedDuringTheSendOfANewEventIsEndedAndTheEventNotAdded)
{
    printIdleBaseline();
    process()->setExtraEnvironment({"VELDRA_STANDIN_HOSTILE=stop"});
    const Outcome o = runStuck(cmd::AddNewObject, false, "stuck-method-send");
    expectAnsweredThroughout(o);
    EXPECT_EQ(o.offers, 1);
    // The method did not verify the event: it is not added.
    EXPECT_EQ(events().count(), 0);
    EXPECT_EQ(running->frame()->toolBar()->objectCombo()->count(), 0);
    EXPECT_FALSE(process()->IsConnected());
    EXPECT_TRUE(process()->endedByUser());
    EXPECT_EQ(waits().depth(), 0);
    EXPECT_EQ(waits().offer(), nullptr);
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // The window takes commands again.
    command(cmd::ModeVehicle);
    EXPECT_EQ(running->view()->mode(), Mode::Vehicle);
}

TEST_F(StuckMethodWindowTest, AMethodStoppedBeforeItsVerdictIsWaitedForOnceMoreThenEnded)
{
    process()->setExtraEnvironment({"VELDRA_STANDIN_STOP_AT=verify"});
    const Outcome o = runStuck(cmd::AddNewObject, true, "stuck-method-verdict");
    expectAnsweredThroughout(o);
    EXPECT_EQ(o.offers, 2) << "offered again after \"Wait\"";
    // After "Wait" the offer comes when twice the time has passed without progress.
    EXPECT_GE(o.secondsAfterWait, kOfferAfterMs / 1000.0 * 0.9);
    EXPECT_EQ(events().count(), 0);
    EXPECT_FALSE(process()->IsConnected());
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}

TEST_F(StuckMethodWindowTest, AMethodStoppedInARunIsEndedAndTheEventStaysNotCalculated)
{
    auto* e = new CalcNode(&events());
    events().addEvent(e);
    std::strcpy(e->calcMethodName, "TALVEC");
    std::snprintf(e->eventName, sizeof e->eventName, "Stuck in the run");
    e->setCalcMethodDefaults();
    e->header.setWord(CALC_HEADER::isSimulation, 1);
    e->info.simControls.outputInterval = 0.05f;
    e->info.simControls.maxTime = 10.0f;
    e->info.numVehicles = 1;
    e->info.vehicleIds[0] = vehicleId;
    e->vehicleData.add(e->vehicleData.createNode(), vehicleId);
    CaVeDataNode& v = *e->vehicleData.findVehicle(vehicleId);
    v.takeCaseVehicle("stuck method test");
    v.recomputeTireTerrain();
    PosVel& p = v.records.positions[0];
    p.isUsed = 1;
    p.uVel = 500.0f;
    p.totalVel = 500.0f;
    e->InitVehicleNodeCopies();
    events().setCurrentId(e->id());
    command(cmd::ModeVehicle);
    command(cmd::ModeEvent);
    process()->setExtraEnvironment({"VELDRA_STANDIN_STOP_AT=run", "VELDRA_STANDIN_STEP_DELAY_MS=20"});
    const Outcome o = runStuck(cmd::PlayPlay, false, "stuck-method-run");
    expectAnsweredThroughout(o);
    EXPECT_FALSE(process()->IsConnected());
    EXPECT_TRUE(process()->endedByUser());
    EXPECT_EQ(e->calculated, 0);
    EXPECT_EQ(e->needsRecalc, 1);
    EXPECT_GT(e->getEndTime(), 0.0f) << "the steps that arrived stay";
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
    // Play is there again for a new calculation; the window takes commands.
    command(cmd::ModeVehicle);
    EXPECT_EQ(running->view()->mode(), Mode::Vehicle);
}

TEST_F(StuckMethodWindowTest, AMethodStoppedWhenAskedToStopIsEndedAndTheVerifiedEventStays)
{
    process()->setExtraEnvironment({"VELDRA_STANDIN_STOP_AT=stop"});
    const Outcome o = runStuck(cmd::AddNewObject, false, "stuck-method-stop");
    expectAnsweredThroughout(o);
    // The method verified the event before it got stuck: the event is added, not calculated.
    ASSERT_EQ(events().count(), 1);
    CalcNode* added = events().eventAt(0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->calculated, 0);
    EXPECT_EQ(running->frame()->toolBar()->objectCombo()->count(), 1);
    EXPECT_FALSE(process()->IsConnected());
    EXPECT_TRUE(messages.shown().empty()) << messages.lastText();
}
