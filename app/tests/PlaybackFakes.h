#pragma once
// Fakes of what playback drives: timers on a clock of the test's own, a view host that records
// what it is asked, the video services and a calculation link whose answers the test scripts.
#include "app/PlaybackController.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace playtest {

// Timers that fire only when the test moves the clock.
class FakeTimers : public PlaybackTimers {
public:
    void setHandler(std::function<void(int)> handler) override { handler_ = std::move(handler); }
    void start(int id, int ms) override
    {
        timers_[id] = Entry {ms, now_ + ms};
        ++starts[id];
    }
    void kill(int id) override { timers_.erase(id); }
    bool isRunning(int id) const override { return timers_.count(id) != 0; }
    void suspend(bool s) override { suspended_ = s; }
    bool suspended() const override { return suspended_; }
    int period(int id) const { return timers_.count(id) ? timers_.at(id).period : 0; }

    std::set<int> running() const
    {
        std::set<int> ids;
        for (const auto& [id, entry] : timers_)
            ids.insert(id);
        return ids;
    }
    // Moves the clock; every timer due on the way fires (in time order) unless suspended.
    void advance(int ms)
    {
        const long target = now_ + ms;
        for (;;) {
            int next = -1;
            long due = target + 1;
            for (const auto& [id, entry] : timers_)
                if (entry.due < due) {
                    due = entry.due;
                    next = id;
                }
            if (next < 0)
                break;
            now_ = due;
            timers_[next].due = due + timers_[next].period;
            if (!suspended_ && handler_)
                handler_(next);
        }
        now_ = target;
    }
    long now() const { return now_; }
    std::map<int, int> starts;

private:
    struct Entry {
        int period;
        long due;
    };
    std::function<void(int)> handler_;
    std::map<int, Entry> timers_;
    long now_ = 0;
    bool suspended_ = false;
};

class FakeWriter : public VideoWriter {
public:
    int open(const std::string& path, int w, int h, int fps, int option) override
    {
        opened.push_back(path);
        width = w;
        height = h;
        this->fps = fps;
        this->option = option;
        return openResult;
    }
    void setRenderedFrame(const uint8_t*, int, int, int) override {}
    void addFrame() override
    {
        ++frames;
        if (failAtFrame > 0 && frames >= failAtFrame)
            failed = true;
    }
    bool frameFailed() const override { return failed; }
    void close() override { ++closes; }
    void convertToMpeg() override { ++conversions; }
    std::string extension() const override { return mpeg ? ".mp4" : ".avi"; }
    bool mpegOutput() const override { return mpeg; }

    int openResult = 1;
    bool mpeg = false;
    std::vector<std::string> opened;
    int width = 0, height = 0, fps = 0, option = -1;
    int frames = 0, closes = 0, conversions = 0;
    int failAtFrame = 0;  // the frame whose write fails (0: none)
    bool failed = false;
};

class FakePlayer : public VideoReplayPlayer {
public:
    bool hasWindow() const override { return window; }
    void destroyWindow() override
    {
        window = false;
        calls.push_back("destroy");
    }
    void play(const std::string& path) override
    {
        window = true;
        played = path;
        pos = 0;
        calls.push_back("play");
    }
    void pause() override { calls.push_back("pause"); }
    void resume() override { calls.push_back("resume"); }
    void rewind() override
    {
        pos = 0;
        calls.push_back("rewind");
    }
    void step(int frames) override
    {
        pos = std::clamp(pos + frames, 0, len);
        calls.push_back("step " + std::to_string(frames));
    }
    int position() const override { return pos; }
    int length() const override { return len; }

    bool window = false;
    std::string played;
    int pos = 0;
    int len = 90;
    std::vector<std::string> calls;
};

class FakeCreator : public VideoCreatorWindow {
public:
    int videoSource() const override { return source; }
    int videoDestination() const override { return destination; }
    std::string recordedVideoPath() const override { return path; }
    void setRecordedVideoPath(const std::string& p) override { path = p; }
    int sourceCount() const override { return int(sources.size()); }
    void addSource(const std::string& text) override { sources.push_back(text); }
    void prepareScene() override { ++prepared; }
    void hideViewer() override { ++viewerHidden; }
    void renderFrameToWriter(VideoWriter&, int, int) override
    {
        ++rendered;
        if (sceneTime)
            renderedAt.push_back(sceneTime());
    }
    void releaseRecordingRoot() override { ++released; }

    int source = 0, destination = 0;
    std::string path;
    std::vector<std::string> sources {"Scene"};
    int prepared = 0, viewerHidden = 0, rendered = 0, released = 0;
    // The time the scene shows, asked at each frame rendered.
    std::function<float()> sceneTime;
    std::vector<float> renderedAt;
};

// The view: a current event with an end time, and a calculation link the test scripts.
class FakeHost : public PlaybackHost {
public:
    explicit FakeHost(PlaybackState& state) : state_(state) {}

    Mode viewMode() const override { return mode; }
    bool currentEventEndTime(float& end) const override
    {
        end = endTime;
        return hasEvent;
    }
    void showTime() override { shownTimes.push_back(state_.currentTime); }
    void refreshTimeStep() override { state_.timeStep = state_.outputInterval = displayStep; }
    void updateTimeSlider() override
    {
        refreshTimeStep();
        state_.maxTime = sliderMaxTime;
        ++sliderUpdates;
    }
    void rewritePlaybackTimeFields() override {}
    void refreshEventTimeFields() override {}
    void enableTimeControlsForMode() override {}
    void pushButtonStates() override { ++buttonPushes; }
    void showUnreachable() override { messages.push_back("Unreachable Code reached!"); }
    void storeCamera() override { ++cameraStores; }
    void reinstallSelectionRoot() override {}
    void showMessageKey(const char* key) override { messages.push_back(key); }
    void markModified() override { modified = true; }
    void logLine(const std::string& text) override { log.push_back(text); }

    int32_t selectedEventId() const override { return hasEvent ? 7 : 0; }
    bool eventExists(int32_t id) const override { return hasEvent && id == 7; }
    bool preparePlayedEvent(int32_t) override
    {
        ++prepared;
        return true;
    }
    void installEventScene(int32_t) override { ++scenesInstalled; }
    int32_t methodFirstWord(int32_t) const override { return firstWord; }
    bool isSimulation(int32_t) const override { return true; }
    bool eventHasResults(int32_t) const override { return endTime > 0.0f; }
    float eventEndTime(int32_t) const override { return endTime; }
    void resetEventData(int32_t, bool restore) override
    {
        endTime = 0.0f;
        calls.push_back(restore ? "reset data, controls restored" : "reset data");
    }
    void updateKitsFromResults(int32_t) override {}
    void validateKeyResults(int32_t) override {}

    bool linkConnected() const override { return connected; }
    bool linkWaiting() const override { return waiting; }
    bool linkPaused() const override { return paused; }
    void setControlWord(int32_t word) override { controlWords.push_back(word); }
    void waitForPhysics() override
    {
        calls.push_back("wait");
        if (onWait)
            onWait();
    }
    bool continueCalculation() override
    {
        calls.push_back("continue");
        paused = false;
        return true;
    }
    void abortCalculation() override
    {
        calls.push_back("abort");
        connected = false;
        paused = false;
    }
    void stopCalculation() override
    {
        calls.push_back("stop");
        connected = false;
    }
    bool startCalculation(int32_t) override
    {
        calls.push_back("start");
        connected = startSucceeds;
        return startSucceeds;
    }
    bool sendAndVerify() override
    {
        calls.push_back("verify");
        return verifySucceeds;
    }
    bool runCalculation() override
    {
        calls.push_back("run");
        if (onRun)
            return onRun();
        return true;
    }

    Mode mode = Mode::Event;
    bool hasEvent = true;
    float endTime = 0.0f;
    float displayStep = 0.1f;
    float sliderMaxTime = 2.0f;
    int32_t firstWord = 0;
    bool connected = false, waiting = false, paused = false;
    bool startSucceeds = true, verifySucceeds = true;
    std::function<void()> onWait;
    std::function<bool()> onRun;

    std::vector<float> shownTimes;
    std::vector<std::string> messages;
    std::vector<std::string> calls;
    std::vector<std::string> log;
    std::vector<int32_t> controlWords;
    int sliderUpdates = 0, buttonPushes = 0, cameraStores = 0, prepared = 0, scenesInstalled = 0;
    bool modified = false;

private:
    PlaybackState& state_;
};

}  // namespace playtest
