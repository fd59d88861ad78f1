#include "app/ViewPlaybackTimers.h"

#include "app/TimerMgr.h"

ViewPlaybackTimers::~ViewPlaybackTimers()
{
    for (const auto& [id, managed] : running_)
        TimerMgr::instance().killTimer(managed);
}

void ViewPlaybackTimers::start(int id, int milliseconds)
{
    kill(id);
    running_[id] = TimerMgr::instance().setTimer(owner_, milliseconds, [this, id](int) {
        if (!suspended_ && handler_)
            handler_(id);
    });
}

void ViewPlaybackTimers::kill(int id)
{
    auto it = running_.find(id);
    if (it == running_.end())
        return;
    TimerMgr::instance().killTimer(it->second);
    running_.erase(it);
}

bool ViewPlaybackTimers::isRunning(int id) const
{
    return running_.count(id) != 0;
}

int ViewPlaybackTimers::managerId(int id) const
{
    auto it = running_.find(id);
    return it == running_.end() ? 0 : it->second;
}
