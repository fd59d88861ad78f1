#pragma once
// The process-wide source of timer ids. Every repeating timer of the views (auto-save,
// playback steps, video replay) is started here, so ids never collide: the first is 1000, each
// further timer takes the next number. A timer fires its callback with its id on the GUI
// thread until it is killed or its owner object is destroyed.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>

class TimerMgr {
public:
    static constexpr int kFirstId = 1000;

    // The process's one instance, made on first use.
    static TimerMgr& instance();

    TimerMgr() = default;
    ~TimerMgr();
    TimerMgr(const TimerMgr&) = delete;
    TimerMgr& operator=(const TimerMgr&) = delete;

    // Takes the next id and starts a repeating timer of that period, owned by owner (none: by
    // this manager). Returns the id.
    int setTimer(QObject* owner, int milliseconds, std::function<void(int id)> onTimer = {});
    // Stops and forgets the timer; nothing for an unknown id.
    void killTimer(int id);
    bool isActive(int id) const;
    // The period of a running timer; 0 when there is none of that id.
    int interval(int id) const;
    // Fires the timer's callback as if it expired (tests drive timers without waiting).
    void fire(int id);

    int nextId() const { return nextId_; }

private:
    struct Entry {
        QPointer<QTimer> timer;
        bool owned = false;
        std::function<void(int)> callback;
    };
    int nextId_ = kFirstId;
    std::map<int, Entry> timers_;
};
