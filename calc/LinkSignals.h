#pragma once
// The eight signals through which the receive thread of the process link tells the main
// thread what happened, plus the end of the receive thread itself. Signals 0, 1 and 7 reset
// themselves when a wait takes them; the others stay set until reset.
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
    static constexpr uint32_t kAutomatic = (1u << 0) | (1u << 1) | (1u << 7);
    void changed();

    mutable std::mutex mutex_;
    std::condition_variable cond_;
    uint32_t set_ = 0;
    bool ended_ = false;
    std::function<void()> listener_;
};
