// The playback buttons and timers on a clock of the test's own: the state after each action, the
// time moving with the ticks, recording and replay through the Video Creator, and the calculation
// control of event mode against a scripted link.
#include "app/tests/PlaybackFakes.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

using namespace playtest;

namespace {

using Buttons = std::array<int, 6>;

Buttons buttonsOf(const PlaybackState& state)
{
    return {state.buttons[0], state.buttons[1], state.buttons[2], state.buttons[3], state.buttons[4], state.buttons[5]};
}

struct Rig {
    PlaybackState state;
    FakeHost host {state};
    FakeTimers timers;
    FakeCreator creator;
    FakeWriter writer;
    FakePlayer player;
    PlaybackController controller {state, host, timers};

    explicit Rig(Mode mode = Mode::Playback)
    {
        host.mode = mode;
        state.maxTime = 2.0f;
    }
    void withCreator(int source, int destination, const std::string& movies = std::string())
    {
        creator.source = source;
        creator.destination = destination;
        creator.path = "/videos/it's \"recorded\".avi";
        VideoServices video;
        video.creator = &creator;
        video.writer = &writer;
        video.player = &player;
        video.externalPlayer = [this](const std::string& path) {
            launched.push_back(path);
            return true;
        };
        controller.setVideo(video);
        controller.moviesFolder = movies;
    }
    std::vector<std::string> launched;
};

}  // namespace

// The state table: each action from a given start, the six button states, the direction and the
// timers running afterwards.
TEST(PlaybackController, StateAfterEachAction)
{
    struct Case {
        const char* name;
        std::function<void(Rig&)> arrange;
        std::function<void(Rig&)> act;
        Buttons buttons;
        int direction;
        std::set<int> timers;
    };
    auto play = [](Rig& r) { r.controller.play(); };
    auto finishForward = [](Rig& r) {
        r.controller.play();
        r.timers.advance(3000);
    };
    const std::vector<Case> cases = {
        {"Play (playback, scene)", {}, play, {0, 0, 0, 1, 0, 0}, 2, {100}},
        {"Reverse (playback)", {}, [](Rig& r) { r.controller.reverse(); }, {0, 0, 0, 1, 0, 0}, 1, {100}},
        {"Pause keeps the step timer", play, [](Rig& r) { r.controller.pause(); }, {1, 1, 1, 0, 1, 1}, 0, {100}},
        {"Rewind", play, [](Rig& r) { r.controller.rewind(); }, {1, 0, 0, 0, 1, 1}, 0, {100}},
        {"End", play, [](Rig& r) { r.controller.end(); }, {1, 1, 1, 0, 0, 0}, 0, {100}},
        {"forward end (timer 100)", {}, finishForward, {1, 1, 1, 0, 0, 0}, 0, {}},
        {"backward end (timer 100)",
         [](Rig& r) { r.state.currentTime = 0.5f; },
         [](Rig& r) {
             r.controller.reverse();
             r.timers.advance(3000);
         },
         {1, 0, 0, 0, 1, 1}, 0, {}},
        {"Reset (playback)", play, [](Rig& r) { r.controller.reset(); }, {1, 0, 0, 0, 1, 1}, 0, {}},
        {"Play (video replay)", [](Rig& r) { r.withCreator(1, 0); }, play, {1, 0, 0, 1, 0, 0}, 2, {200}},
        {"forward end of a replay (timer 200)",
         [](Rig& r) { r.withCreator(1, 0); },
         [](Rig& r) {
             r.controller.play();
             r.player.pos = r.player.len;
             r.timers.advance(100);
         },
         {1, 1, 1, 0, 0, 0}, 2, {}},
        {"Reverse (video replay)",
         [](Rig& r) {
             r.withCreator(1, 0);
             r.controller.play();
         },
         [](Rig& r) { r.controller.reverse(); }, {0, 0, 0, 1, 0, 0}, 1, {300}},
        {"backward end of a replay (timer 300)",
         [](Rig& r) {
             r.withCreator(1, 0);
             r.controller.play();
             r.player.pos = 5;
         },
         [](Rig& r) {
             r.controller.reverse();
             r.timers.advance(200);
         },
         {1, 0, 0, 0, 1, 1}, 1, {}},
        {"Pause (video replay) kills both replay timers",
         [](Rig& r) {
             r.withCreator(1, 0);
             r.controller.play();
         },
         [](Rig& r) { r.controller.pause(); }, {1, 1, 1, 0, 1, 1}, 2, {}},
        {"Reset (video replay)",
         [](Rig& r) {
             r.withCreator(1, 0);
             r.controller.play();
         },
         [](Rig& r) { r.controller.reset(); }, {1, 0, 0, 0, 1, 1}, 2, {200}},
        {"Play (outside player) changes nothing",
         [](Rig& r) {
             r.withCreator(1, 1);
             r.controller.setButtons(1, 0, 0, 0, 1, 1);
         },
         play, {1, 0, 0, 0, 1, 1}, 0, {}},
        {"Reset (event mode)",
         [](Rig& r) {
             r.host.mode = Mode::Event;
             r.host.endTime = 2.0f;
             r.controller.play();
         },
         [](Rig& r) { r.controller.reset(); }, {0, 0, 0, 0, 1, 0}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.arrange)
            c.arrange(rig);
        c.act(rig);
        EXPECT_EQ(buttonsOf(rig.state), c.buttons);
        EXPECT_EQ(rig.state.direction, c.direction);
        EXPECT_EQ(rig.timers.running(), c.timers);
    }
}

TEST(PlaybackController, TimerPeriodsAndInvalidDirection)
{
    Rig rig;
    rig.controller.play();
    EXPECT_EQ(rig.timers.period(100), 100);
    rig.withCreator(1, 0);
    rig.controller.play();
    EXPECT_EQ(rig.timers.period(200), 100);
    rig.controller.reverse();
    EXPECT_EQ(rig.timers.period(300), 20);
    rig.controller.setDirection(3);
    EXPECT_EQ(rig.state.direction, 0);
    ASSERT_EQ(rig.host.messages.size(), 1u);
    EXPECT_EQ(rig.host.messages[0], "Unreachable Code reached!");
}

// Pause then Play continues from the paused time; Rewind in between starts again at 0. After
// Pause the ticks of the running timer change neither the time nor the display.
TEST(PlaybackController, PauseAndPlayContinueFromThePausedTime)
{
    Rig rig;
    rig.controller.play();
    rig.timers.advance(500);
    EXPECT_EQ(rig.host.shownTimes.size(), 5u);
    EXPECT_NEAR(rig.state.currentTime, 0.5f, 1e-5f);
    rig.controller.pause();
    const size_t shown = rig.host.shownTimes.size();
    rig.timers.advance(1000);
    EXPECT_EQ(rig.host.shownTimes.size(), shown) << "ticks while paused show nothing";
    EXPECT_NEAR(rig.state.currentTime, 0.5f, 1e-5f);
    rig.controller.play();
    EXPECT_NEAR(rig.state.currentTime, 0.5f, 1e-5f) << "continued, not restarted";
    rig.timers.advance(100);
    EXPECT_NEAR(rig.host.shownTimes.back(), 0.5f, 1e-5f);

    rig.controller.pause();
    rig.controller.rewind();
    rig.controller.play();
    EXPECT_EQ(rig.state.currentTime, 0.0f);
    rig.timers.advance(3000);
    EXPECT_NEAR(rig.state.currentTime, 2.0f, 0.11f);
    EXPECT_EQ(buttonsOf(rig.state), (Buttons {1, 1, 1, 0, 0, 0}));
    // A step that does not divide the time: the playback that went on after a Pause still ends
    // showing the end, not the last step before it.
    rig.host.displayStep = 0.0333f;
    rig.host.sliderMaxTime = 2.9281f;
    rig.controller.rewind();
    rig.controller.play();
    rig.timers.advance(200);
    rig.controller.pause();
    rig.controller.play();
    rig.timers.advance(20000);
    EXPECT_EQ(rig.state.direction, 0);
    EXPECT_EQ(rig.state.currentTime, 2.9281f);
    EXPECT_EQ(rig.host.shownTimes.back(), 2.9281f);
}

// Event mode: the replay of the results, paused and played on, ends at the event's end.
TEST(PlaybackController, AnEventReplayEndsAtTheEventsEnd)
{
    Rig rig(Mode::Event);
    rig.host.endTime = 2.9281f;
    rig.host.displayStep = 0.0333f;
    rig.controller.play();
    rig.timers.advance(300);
    rig.controller.pause();
    rig.controller.play();
    rig.timers.advance(20000);
    EXPECT_EQ(rig.state.direction, 0);
    ASSERT_FALSE(rig.host.shownTimes.empty());
    EXPECT_EQ(rig.host.shownTimes.back(), 2.9281f);
    EXPECT_EQ(buttonsOf(rig.state), (Buttons {1, 1, 1, 0, 0, 0}));
}

// With a Video Creator the maximum time is taken again when a paused playback goes on: before,
// it stayed 0 and the first tick ended the playback.
TEST(PlaybackController, VideoCreatorPlaybackGoesOnAfterPause)
{
    Rig rig;
    rig.withCreator(0, 0);
    rig.controller.play();
    EXPECT_EQ(rig.creator.prepared, 1);
    rig.timers.advance(300);
    rig.controller.pause();
    rig.controller.play();
    EXPECT_NEAR(rig.state.maxTime, 2.0f, 1e-6f);
    rig.timers.advance(100);
    EXPECT_EQ(rig.state.direction, 2) << "still playing after the first tick";
    EXPECT_TRUE(rig.timers.isRunning(100));
}

// A recording: the writer opened on Default.avi at 30 frames per second, a frame per tick, closed
// and published at the forward end; Pause closes it and converts it when MPEG is asked for.
TEST(PlaybackController, RecordingWritesAFramePerTickAndPublishesTheFile)
{
    TempDir movies;
    Rig rig;
    rig.withCreator(0, 1, movies.path());
    std::ofstream(movies.file("Default.avi")) << "old";
    rig.controller.frameWidth = 1280;
    rig.controller.frameHeight = 720;
    rig.controller.play();
    ASSERT_EQ(rig.writer.opened.size(), 1u);
    EXPECT_EQ(rig.writer.opened[0], movies.path() + "/Default.avi");
    EXPECT_TRUE(std::filesystem::exists(movies.file("Default.avi"))) << "the writer replaces it when closed whole";
    EXPECT_EQ(rig.writer.fps, 30);
    EXPECT_EQ(rig.writer.width, 1280);
    EXPECT_EQ(rig.writer.height, 720);
    EXPECT_EQ(rig.writer.frames, 1) << "the first frame at Play";
    EXPECT_EQ(rig.state.recordingActive, 1);
    std::ofstream(movies.file("Default.avi")) << "frames";
    rig.timers.advance(500);
    EXPECT_EQ(rig.writer.frames, 6);
    rig.timers.advance(3000);
    EXPECT_EQ(rig.writer.closes, 1);
    EXPECT_EQ(rig.state.recordingActive, 0);
    EXPECT_EQ(rig.creator.released, 1);
    ASSERT_EQ(rig.creator.sources.size(), 2u);
    EXPECT_EQ(rig.creator.sources[1], "AVI");
    EXPECT_EQ(rig.creator.path, movies.file("Default.avi"));

    Rig paused;
    paused.withCreator(0, 1, movies.path());
    paused.writer.mpeg = true;
    paused.controller.play();
    paused.controller.pause();
    EXPECT_EQ(paused.writer.closes, 1);
    EXPECT_EQ(paused.writer.conversions, 1);
    EXPECT_EQ(paused.state.recordingPaused, 1);
    EXPECT_FALSE(paused.timers.isRunning(100)) << "a Pause that closes a recording stops the timer";

    Rig failing;
    failing.withCreator(0, 1, movies.path());
    failing.writer.openResult = 0;
    failing.controller.play();
    failing.timers.advance(300);
    EXPECT_EQ(failing.writer.frames, 0) << "nothing is written to a file that did not open";
    EXPECT_EQ(failing.state.direction, 2) << "playback goes on";

    // A frame that cannot be written ends the recording there: no more frames, the playback paused,
    // the recording closed without a conversion of what the writer dropped.
    Rig broken;
    broken.withCreator(0, 1, movies.path());
    broken.writer.failAtFrame = 3;
    broken.controller.play();
    broken.timers.advance(1000);
    EXPECT_EQ(broken.writer.frames, 3);
    EXPECT_EQ(broken.state.direction, 0);
    EXPECT_EQ(broken.state.recordingActive, 0);
    EXPECT_FALSE(broken.timers.isRunning(100));
    EXPECT_EQ(buttonsOf(broken.state), (Buttons {1, 1, 1, 0, 1, 1}));

    Rig brokenAtOnce;
    brokenAtOnce.withCreator(0, 1, movies.path());
    brokenAtOnce.writer.failAtFrame = 1;
    brokenAtOnce.controller.play();
    brokenAtOnce.timers.advance(1000);
    EXPECT_EQ(brokenAtOnce.writer.frames, 1);
    EXPECT_EQ(brokenAtOnce.state.recordingActive, 0);
    EXPECT_FALSE(brokenAtOnce.timers.isRunning(100));

    // An MPEG recording removes the MPEG file of the last one (it is made again), never the AVI.
    Rig mpeg;
    mpeg.withCreator(0, 1, movies.path());
    mpeg.writer.mpeg = true;
    std::ofstream(movies.file("Default.mp4")) << "old";
    mpeg.controller.play();
    EXPECT_FALSE(std::filesystem::exists(movies.file("Default.mp4")));
    EXPECT_TRUE(std::filesystem::exists(movies.file("Default.avi")));
}

// The frames of a recording: the scene at the start, then one step on each, each time shown once,
// the last one at the end of the playback even when the step does not divide it.
TEST(PlaybackController, ARecordingHoldsEachTimeOnceFromTheStartToTheEnd)
{
    TempDir movies;
    Rig rig;
    rig.withCreator(0, 1, movies.path());
    rig.creator.sceneTime = [&rig] { return rig.host.shownTimes.empty() ? -1.0f : rig.host.shownTimes.back(); };
    rig.host.displayStep = 1.0f / 30.0f;
    rig.host.sliderMaxTime = 1.01f;
    rig.state.currentTime = 0.7f;  // where an earlier playback was left
    rig.controller.play();
    rig.timers.advance(10000);
    EXPECT_EQ(rig.state.recordingActive, 0);
    const std::vector<float>& at = rig.creator.renderedAt;
    ASSERT_EQ(at.size(), 32u) << "0 to 30/30 s, and the end";
    EXPECT_EQ(rig.writer.frames, 32);
    EXPECT_EQ(at.front(), 0.0f);
    for (size_t i = 1; i + 1 < at.size(); ++i)
        EXPECT_NEAR(at[i], float(i) / 30.0f, 1e-5f) << "frame " << i;
    EXPECT_EQ(at.back(), 1.01f) << "the final state";
}

// The replay of a recorded video: started once, resumed after a pause, stepped back frame by
// frame, rewound; the outside player gets the path as it stands.
TEST(PlaybackController, VideoReplayAndTheOutsidePlayer)
{
    Rig rig;
    rig.withCreator(1, 0);
    rig.controller.play();
    EXPECT_EQ(rig.player.played, rig.creator.path);
    EXPECT_EQ(rig.creator.viewerHidden, 1);
    rig.player.pos = 40;
    rig.controller.pause();
    rig.controller.play();
    EXPECT_EQ(rig.player.calls, (std::vector<std::string> {"play", "pause", "resume"}));
    rig.controller.reverse();
    rig.timers.advance(60);
    EXPECT_EQ(rig.player.pos, 37);
    rig.controller.rewind();
    EXPECT_EQ(rig.player.pos, 0);
    EXPECT_EQ(buttonsOf(rig.state), (Buttons {1, 0, 0, 0, 1, 1}));
    rig.controller.end();
    EXPECT_EQ(rig.player.pos, rig.player.len - 1);

    Rig outside;
    outside.withCreator(1, 1);
    outside.controller.play();
    ASSERT_EQ(outside.launched.size(), 1u);
    EXPECT_EQ(outside.launched[0], outside.creator.path);
    EXPECT_TRUE(outside.timers.running().empty());
}

TEST(PlaybackController, ClipshowGetsTheVideoAsOneArgument)
{
    const std::string path = "/tmp/a \"b\" ; rm -rf x.avi";
    EXPECT_EQ(clipshowArguments(path), (std::vector<std::string> {"Video Creator", path, "800", "600", "16"}));
}

// Event mode: existing results are replayed without starting the method; the time is kept inside
// the event's results.
TEST(PlaybackController, EventResultsAreReplayedWithoutAMethod)
{
    Rig rig(Mode::Event);
    rig.host.endTime = 1.0f;
    rig.controller.play();
    EXPECT_EQ(rig.host.scenesInstalled, 1);
    EXPECT_TRUE(rig.timers.isRunning(100));
    rig.timers.advance(2000);
    EXPECT_TRUE(rig.host.calls.empty()) << "no method started";
    EXPECT_NEAR(rig.state.currentTime, 1.0f, 1e-5f);
    EXPECT_EQ(buttonsOf(rig.state), (Buttons {1, 1, 1, 0, 0, 0}));
    rig.controller.setCurrentTime(5.0f);
    EXPECT_EQ(rig.state.currentTime, 1.0f) << "clamped to the end of the results";
    rig.controller.setCurrentTime(-1.0f);
    EXPECT_EQ(rig.state.currentTime, 0.0f);

    // Play at the end: nothing more to show or compute.
    rig.state.currentTime = 1.0f;
    rig.controller.play();
    EXPECT_TRUE(rig.host.calls.empty());
    EXPECT_FALSE(rig.timers.isRunning(100));
    EXPECT_EQ(buttonsOf(rig.state), (Buttons {1, 1, 1, 0, 0, 0}));
}

// A calculation: Pause inside the run asks for a pause, the acknowledgement enables Reset, Rewind
// and Reverse; Rewind and Play replay what was computed and then continue the method; the end of
// the run leaves the buttons of the end.
TEST(PlaybackController, PauseReplayAndContinueDuringARun)
{
    Rig rig(Mode::Event);
    std::vector<Buttons> seen;
    rig.host.onWait = [&] {
        rig.host.paused = true;
        rig.controller.onCalculationStopped();
    };
    rig.host.onRun = [&] {
        seen.push_back(buttonsOf(rig.state));
        rig.host.endTime = 0.5f;  // steps arrived
        rig.controller.showCurrentSimulationTime();
        rig.controller.pause();
        seen.push_back(buttonsOf(rig.state));
        rig.controller.rewind();
        rig.controller.play();
        rig.timers.advance(1000);
        rig.host.endTime = 1.5f;
        return true;
    };
    rig.controller.play();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Buttons {0, 0, 0, 1, 0, 0})) << "while running only Pause";
    EXPECT_EQ(seen[1], (Buttons {1, 1, 1, 0, 0, 0})) << "after the acknowledgement";
    EXPECT_EQ(rig.host.controlWords, (std::vector<int32_t> {104, 0}));
    EXPECT_EQ(rig.host.calls, (std::vector<std::string> {"start", "verify", "run", "wait", "continue", "stop"}));
    EXPECT_EQ(buttonsOf(rig.state), (Buttons {1, 1, 1, 0, 0, 0}));
    EXPECT_NEAR(rig.state.currentTime, 1.5f, 1e-6f);

    // A method whose description's first word is set offers no Rewind or Reverse when it stops.
    Rig first(Mode::Event);
    first.host.firstWord = 1;
    first.controller.onCalculationStopped();
    EXPECT_EQ(buttonsOf(first.state), (Buttons {1, 0, 0, 0, 0, 0}));
}

TEST(PlaybackController, ResetDuringARunAbortsAndLeavesOnlyPlay)
{
    Rig rig(Mode::Event);
    rig.state.simControlsSaved = true;
    rig.host.onRun = [&] {
        rig.host.endTime = 0.5f;
        rig.controller.reset();
        return true;
    };
    rig.controller.play();
    EXPECT_EQ(rig.host.controlWords, (std::vector<int32_t> {150, 0}));
    EXPECT_EQ(rig.host.calls,
              (std::vector<std::string> {"start", "verify", "run", "wait", "abort", "reset data, controls restored"}));
    EXPECT_EQ(buttonsOf(rig.state), (Buttons {0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(rig.state.currentTime, 0.0f);
    EXPECT_FALSE(rig.state.simControlsSaved);
    EXPECT_EQ(rig.state.freshRun, 1);
}

TEST(PlaybackController, AFailedStartOrRunLeavesPlay)
{
    struct Case {
        const char* name;
        bool start, verify, run;
        Buttons buttons;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"method not started", false, true, true, {0, 0, 0, 0, 1, 0}, {}},
        {"data refused", true, false, true, {0, 0, 0, 0, 1, 0}, {}},
        {"run failed, nothing came", true, true, false, {0, 0, 0, 0, 1, 0}, {"ErEventPlayStartMsg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(Mode::Event);
        rig.host.startSucceeds = c.start;
        rig.host.verifySucceeds = c.verify;
        rig.host.onRun = [&] { return c.run; };
        rig.controller.play();
        EXPECT_EQ(buttonsOf(rig.state), c.buttons);
        EXPECT_EQ(rig.host.messages, c.messages);
        EXPECT_FALSE(rig.host.connected) << "the process is stopped";
        EXPECT_EQ(rig.state.currentTime, 0.0f);
    }
}
