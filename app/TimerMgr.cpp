#include "app/TimerMgr.h"

TimerMgr& TimerMgr::instance()
{
    static TimerMgr manager;
    return manager;
}

TimerMgr::~TimerMgr()
{
    for (auto& [id, entry] : timers_)
        if (entry.owned && entry.timer)
            delete entry.timer.data();
}

int TimerMgr::setTimer(QObject* owner, int milliseconds, std::function<void(int)> onTimer)
{
    const int id = nextId_++;
    auto* timer = new QTimer(owner);
    timer->setInterval(milliseconds < 0 ? 0 : milliseconds);
    Entry& entry = timers_[id];
    entry.timer = timer;
    entry.owned = owner == nullptr;
    entry.callback = std::move(onTimer);
    QObject::connect(timer, &QTimer::timeout, [this, id] { fire(id); });
    timer->start();
    return id;
}

void TimerMgr::killTimer(int id)
{
    auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    if (it->second.timer) {
        it->second.timer->stop();
        it->second.timer->deleteLater();
    }
    timers_.erase(it);
}

bool TimerMgr::isActive(int id) const
{
    auto it = timers_.find(id);
    return it != timers_.end() && it->second.timer && it->second.timer->isActive();
}

int TimerMgr::interval(int id) const
{
    auto it = timers_.find(id);
    return it != timers_.end() && it->second.timer ? it->second.timer->interval() : 0;
}

void TimerMgr::fire(int id)
{
    auto it = timers_.find(id);
    if (it == timers_.end() || !it->second.callback)
        return;
    // A copy: the callback may kill its own timer.
    std::function<void(int)> callback = it->second.callback;
    callback(id);
}
