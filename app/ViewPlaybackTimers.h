#pragma once
// The view's playback timers as window timers: each logical id (100, 200, 300) runs as a timer
// of TimerMgr owned by the view, so its ids never collide with the auto-save timer's.
#include "app/PlaybackServices.h"

#include <map>

class QObject;

class ViewPlaybackTimers : public PlaybackTimers {
public:
    explicit ViewPlaybackTimers(QObject* owner) : owner_(owner) {}
    ~ViewPlaybackTimers() override;

    void setHandler(std::function<void(int id)> handler) override { handler_ = std::move(handler); }
    void start(int id, int milliseconds) override;
    void kill(int id) override;
    bool isRunning(int id) const override;
    void suspend(bool suspended) override { suspended_ = suspended; }
    bool suspended() const override { return suspended_; }
    // The TimerMgr id of a running logical timer (0 when it is not running).
    int managerId(int id) const;

private:
    QObject* owner_;
    std::function<void(int)> handler_;
    std::map<int, int> running_;
    bool suspended_ = false;
};
