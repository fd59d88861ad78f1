#pragma once
// The eight signals through which the receive thread of the process link tells the main
// thread what happened, plus the end of the receive thread itself. Signals 0, 1 and 7 reset
// themselves when a wait takes them; the others stay set until reset.
//
// Signal 3 (an output step came) is set once per output round of a run, thousands of times a
// second, and a waiter that takes it at once would cost the receive thread a wake-up of the
// waiting thread at every round. So a set of it wakes the waiters of waitAny at most once per
// kStepWakeEveryMs; a waiter that goes to sleep within such an interval looks again at its end.
// A step is then seen at most that late, and several rounds give one refresh (as they do while
// the waiter is busy). The change listener is told of every change at once, as before.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class LinkSignals {
public:
    static constexpr int kCount = 8;
    // Wait results besides a signal index.
    static constexpr int kReceiveEnded = 8;
    static constexpr int kTimedOut = -1;
    static constexpr int kStepWakeEveryMs = 1;

    void set(int index);
    void reset(int index);
    bool isSet(int index) const;
    // Clears every signal and the ended state (a new connection).
    void clearAll();

    // The receive thread has ended (or is running again).
    void setReceiveEnded(bool ended);
    bool receiveEnded() const;

    // Waits until one of the signals in the mask (bit i: signal i) is set or the receive thread
    // has ended, at most timeoutMs (-1: no limit). Gives the lowest set signal of the mask (an
    // automatic one is reset by this), else kReceiveEnded, else kTimedOut.
    int waitAny(uint32_t mask, int timeoutMs);

    // Called (outside the lock) after every change, to wake a loop that waits elsewhere.
    void setChangeListener(std::function<void()> listener);

private:
    using Clock = std::chrono::steady_clock;
    static constexpr uint32_t kAutomatic = (1u << 0) | (1u << 1) | (1u << 7);
    static constexpr uint32_t kStepSignal = 1u << 3;
    void changed(bool wakeWaiters = true);

    mutable std::mutex mutex_;
    std::condition_variable cond_;
    uint32_t set_ = 0;
    bool ended_ = false;
    // Until then a set of the step signal wakes no waiter (one did at the interval's start).
    Clock::time_point stepWakesResume_ {};
    std::function<void()> listener_;
};
