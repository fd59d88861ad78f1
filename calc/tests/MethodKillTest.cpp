// A calculation method killed at random moments, many times over, while the program answers
// every step and while it only reads: the receive thread always ends, Stop always returns, and
// the user sees one message each time. The kills run on a few links at once to keep the test
// short; the delays come from a fixed seed, so every run kills at the same moments.
#include "LinkTestSupport.h"

#include "foundation/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

using namespace link_test;

namespace {

constexpr int kKillsPerMode = 300;
constexpr int kWorkers = 4;
// Up to here after the start, the kill lands anywhere from the verification to the running
// output steps.
constexpr int kLatestKillUs = 40000;
// A hang detector, not a speed goal: the channel looks at the peer every few tens of
// milliseconds (bench/MethodKillStress measures the times against the one-second goal).
constexpr int kBoundMs = 15000;

}  // namespace

TEST(MethodKilledAtRandom, ReceiveThreadEndsAndStopReturnsWithOneMessage)
{
    MessageRecorder boxes;
    for (bool answerSteps : {true, false}) {
        std::vector<std::pair<int, KillOutcome>> outcomes(kKillsPerMode);
        std::vector<std::thread> workers;
        for (int w = 0; w < kWorkers; ++w) {
            workers.emplace_back([&, w] {
                std::mt19937 random(1234u + unsigned(w) + (answerSteps ? 100u : 0u));
                std::uniform_int_distribution<int> delay(0, kLatestKillUs);
                for (int i = w; i < kKillsPerMode; i += kWorkers) {
                    const int us = delay(random);
                    outcomes[size_t(i)] = {us, killDuringRun(answerSteps, us, kBoundMs)};
                }
            });
        }
        for (std::thread& worker : workers)
            worker.join();

        const std::vector<std::string> one {"Error transmitting data to physics:  Physics disconnected."};
        double slowestEnd = 0, slowestStop = 0;
        for (const auto& [us, o] : outcomes) {
            const std::string what = std::string(answerSteps ? "answering" : "reading") + ", killed after " +
                                     std::to_string(us) + " us";
            ASSERT_TRUE(o.started) << what;
            EXPECT_TRUE(o.ended) << what;
            EXPECT_LT(o.endSeconds, kBoundMs / 1000.0) << what;
            EXPECT_TRUE(o.stopped) << what;
            EXPECT_LT(o.stopSeconds, kBoundMs / 1000.0) << what;
            EXPECT_EQ(o.exitCode, 128 + SIGKILL) << what;
            EXPECT_TRUE(o.gone) << what;
            EXPECT_EQ(o.messages, one) << what;
            slowestEnd = std::max(slowestEnd, o.endSeconds);
            slowestStop = std::max(slowestStop, o.stopSeconds);
        }
        RecordProperty(answerSteps ? "slowest_end_answering_s" : "slowest_end_reading_s", std::to_string(slowestEnd));
        RecordProperty(answerSteps ? "slowest_stop_answering_s" : "slowest_stop_reading_s", std::to_string(slowestStop));
    }
    EXPECT_TRUE(boxes.texts().empty());
}
