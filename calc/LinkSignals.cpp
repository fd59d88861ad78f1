#include "calc/LinkSignals.h"

#include <algorithm>

void LinkSignals::set(int index)
{
    if (index < 0 || index >= kCount)
        return;
    bool wake = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A signal set already changes nothing: no waiter is woken and no loop told again (the
        // receive thread sets "a message came" for every message of a run).
        if (set_ & (1u << index))
            return;
        set_ |= 1u << index;
        if ((1u << index) & kStepSignal) {
            const Clock::time_point now = Clock::now();
            if (now < stepWakesResume_)
                wake = false;  // a waiter asleep looks again when the interval ends
            else
                stepWakesResume_ = now + std::chrono::milliseconds(kStepWakeEveryMs);
        }
    }
    changed(wake);
}

void LinkSignals::reset(int index)
{
    if (index < 0 || index >= kCount)
        return;
    std::lock_guard<std::mutex> lock(mutex_);
    set_ &= ~(1u << index);
}

bool LinkSignals::isSet(int index) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return index >= 0 && index < kCount && (set_ & (1u << index)) != 0;
}

void LinkSignals::clearAll()
{
    std::lock_guard<std::mutex> lock(mutex_);
    set_ = 0;
    ended_ = false;
}

void LinkSignals::setReceiveEnded(bool ended)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ended_ = ended;
    }
    changed();
}

bool LinkSignals::receiveEnded() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

int LinkSignals::waitAny(uint32_t mask, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    auto ready = [&] { return (set_ & mask) != 0 || ended_; };
    const Clock::time_point deadline =
        timeoutMs < 0 ? Clock::time_point::max() : Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ready()) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            break;
        // Within an interval of step wakes a set of the step signal wakes nobody: look again at
        // its end.
        const Clock::time_point until =
            (mask & kStepSignal) && now < stepWakesResume_ ? std::min(deadline, stepWakesResume_) : deadline;
        if (until == Clock::time_point::max())
            cond_.wait(lock);
        else
            cond_.wait_until(lock, until);
    }
    uint32_t hit = set_ & mask;
    if (hit) {
        int index = __builtin_ctz(hit);
        if (kAutomatic & (1u << index))
            set_ &= ~(1u << index);
        return index;
    }
    return ended_ ? kReceiveEnded : kTimedOut;
}

void LinkSignals::setChangeListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = std::move(listener);
}

void LinkSignals::changed(bool wakeWaiters)
{
    std::function<void()> listener;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        listener = listener_;
    }
    if (wakeWaiters)
        cond_.notify_all();
    if (listener)
        listener();
}
