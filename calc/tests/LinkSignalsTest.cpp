// The link's signals: a set wakes the loop once per change, however often the receive thread sets
// a signal that is set already; a signal taken by a wait wakes it again the next time it is set.
#include "calc/LinkSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(LinkSignals, SettingASetSignalAgainTellsNobody)
{
    LinkSignals signals;
    std::atomic<int> told {0};
    signals.setChangeListener([&] { ++told; });
    signals.set(7);
    EXPECT_EQ(told.load(), 1);
    for (int i = 0; i < 100; ++i)
        signals.set(7);
    EXPECT_EQ(told.load(), 1);
    EXPECT_TRUE(signals.isSet(7));

    // Another signal, and the same one after a wait took it (7 resets itself), are changes.
    signals.set(3);
    EXPECT_EQ(told.load(), 2);
    EXPECT_EQ(signals.waitAny(1u << 7, 0), 7);
    EXPECT_FALSE(signals.isSet(7));
    signals.set(7);
    EXPECT_EQ(told.load(), 3);
    // A reset signal set again is a change too; the end of the receive thread always is.
    signals.reset(3);
    signals.set(3);
    EXPECT_EQ(told.load(), 4);
    signals.setReceiveEnded(true);
    EXPECT_EQ(told.load(), 5);
    signals.setChangeListener(nullptr);
}

TEST(LinkSignals, AWaiterIsWokenByEverySetAfterItTookTheSignal)
{
    LinkSignals signals;
    std::atomic<int> taken {0};
    std::thread waiter([&] {
        for (int i = 0; i < 3; ++i)
            if (signals.waitAny(1u << 7, -1) == 7)
                ++taken;
    });
    for (int i = 0; i < 3; ++i) {
        signals.set(7);
        // The next set only after the waiter took this one (else the two are one change).
        while (taken.load() <= i)
            std::this_thread::yield();
    }
    waiter.join();
    EXPECT_EQ(taken.load(), 3);
}

// The step signal comes once per output round of a run. A waiter that took it and waits again
// is woken by the next set even when that comes at once after the last wake (which wakes no
// waiter: the waiter looks again at the end of the wake interval), and the change listener hears
// of every change.
TEST(LinkSignals, AStepSignalSetSoonAfterTheLastStillEndsTheWait)
{
    LinkSignals signals;
    std::atomic<int> told {0};
    signals.setChangeListener([&] { ++told; });
    std::atomic<int> taken {0};
    std::thread waiter([&] {
        for (int i = 0; i < 20; ++i)
            if (signals.waitAny(1u << 3, -1) == 3) {
                signals.reset(3);
                ++taken;
            }
    });
    for (int i = 0; i < 20; ++i) {
        signals.set(3);
        while (taken.load() <= i)
            std::this_thread::yield();
    }
    waiter.join();
    EXPECT_EQ(taken.load(), 20);
    EXPECT_EQ(told.load(), 20);
    // Another signal set within the interval wakes its waiter at once, as every signal but 3 does.
    signals.set(3);
    std::thread other([&] { EXPECT_EQ(signals.waitAny(1u << 5, -1), 5); });
    signals.set(5);
    other.join();
    signals.setChangeListener(nullptr);
}

}  // namespace
