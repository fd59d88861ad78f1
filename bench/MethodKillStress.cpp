// The stand-in calculation method killed with SIGKILL at random moments, 300 times while the
// program answers every output step and 300 times while it only reads (or as many as the first
// argument says). Every kill must end the receive thread and let Stop return within one second,
// with one message to the user. Prints the slowest and the 99th-percentile times of each mode and
// ends with status 1 when any kill missed the goal.
//   veldra_method_kill_stress [kills per mode] [links at once]
#include "calc/tests/LinkTestSupport.h"

#include "foundation/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

using namespace link_test;

int main(int argc, char** argv)
{
    const int kills = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    const int links = argc > 2 ? std::max(1, std::atoi(argv[2])) : 4;
    constexpr double kGoalSeconds = 1.0;
    constexpr int kLatestKillUs = 40000;
    MessageRecorder boxes;
    int missed = 0;
    for (bool answerSteps : {true, false}) {
        std::vector<KillOutcome> outcomes(size_t(kills), KillOutcome {});
        std::vector<std::thread> workers;
        for (int w = 0; w < links; ++w) {
            workers.emplace_back([&, w] {
                std::mt19937 random(987u + unsigned(w) + (answerSteps ? 100u : 0u));
                std::uniform_int_distribution<int> delay(0, kLatestKillUs);
                for (int i = w; i < kills; i += links)
                    outcomes[size_t(i)] = killDuringRun(answerSteps, delay(random), 30000);
            });
        }
        for (std::thread& worker : workers)
            worker.join();
        std::vector<double> ends, stops;
        int wrong = 0;
        const std::vector<std::string> one {"Error transmitting data to physics:  Physics disconnected."};
        for (const KillOutcome& o : outcomes) {
            ends.push_back(o.endSeconds);
            stops.push_back(o.stopSeconds);
            const bool good = o.started && o.ended && o.stopped && o.gone && o.messages == one &&
                              o.endSeconds < kGoalSeconds && o.stopSeconds < kGoalSeconds;
            wrong += good ? 0 : 1;
        }
        std::sort(ends.begin(), ends.end());
        std::sort(stops.begin(), stops.end());
        const size_t p99 = std::min(ends.size() - 1, ends.size() * 99 / 100);
        std::printf("%-10s %d kills: receive thread ended after the kill: p99 %.3f s, slowest %.3f s; "
                    "Stop: p99 %.3f s, slowest %.3f s; missed the goal or the one message: %d\n",
                    answerSteps ? "answering" : "reading", kills, ends[p99], ends.back(), stops[p99], stops.back(),
                    wrong);
        missed += wrong;
    }
    if (!boxes.texts().empty())
        std::printf("message boxes shown: %zu\n", boxes.texts().size());
    return missed == 0 && boxes.texts().empty() ? 0 : 1;
}
