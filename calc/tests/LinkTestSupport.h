#pragma once
// What the tests of the process link share: the stand-in methods of the build tree, a recording
// link window, a small event with two vehicles (one larger than a chunk) and a human, and short
// time-outs. Header-only, so that the link's stress program in bench/ uses it too.
#include "calc/PhysicsEvent.h"
#include "calc/PhysicsLinkUi.h"
#include "calc/PhysicsProcess.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace link_test {

inline const std::string kMethodsFolder = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods/";

// Generous bounds: the machine running the tests may be slow and busy.
constexpr int kSignalWaitMs = 30000;

class RecordingUi : public PhysicsLinkUi {
public:
    void postMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        messages_.push_back(text);
    }
    void postDamageStudioRefresh(int32_t eventId) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        refreshed_.push_back(eventId);
    }
    std::vector<std::string> messages() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return messages_;
    }
    std::vector<int32_t> refreshed() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return refreshed_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> messages_;
    std::vector<int32_t> refreshed_;
};

// An event with two vehicles (one larger than a chunk) and a human.
class FakeEvent : public PhysicsEvent {
public:
    std::string method = "TALVEC";
    int passesNeeded = 1;  // accepted verifications before the event needs no second pass
    int tiresAtWheel = 2;

    int32_t eventId() const override { return 0x43410005; }
    std::string methodName() const override { return method; }
    bool sendEventRecords(PhysicsProcess& p) override
    {
        std::vector<char> info(2276, 1);
        return p.Send(MessageType::CALC_INFO, info.data(), int32_t(info.size()));
    }
    std::vector<int32_t> vehicleIds() const override { return {0x56450000, 0x56450001}; }
    bool sendVehicle(PhysicsProcess& p, int32_t id) override
    {
        std::vector<char> record(id == 0x56450000 ? 40000 : 100, 2);
        return p.SendOpcode(PhysicsOpcode::VEHICLE) &&
               p.Send(MessageType::VEHICLE_INFO, record.data(), int32_t(record.size())) &&
               p.SendOpcode(PhysicsOpcode::CALCVEH) && p.Send(MessageType::CALCVEH_ID, &id, 4);
    }
    std::vector<int32_t> humanIds() const override { return {0x48550000}; }
    bool sendHuman(PhysicsProcess& p, int32_t id) override
    {
        return p.SendOpcode(PhysicsOpcode::HUMAN) && p.Send(MessageType::HUMAN_INFO, &id, 4) &&
               p.SendOpcode(PhysicsOpcode::CALCHUM) && p.Send(MessageType::CALCHUM_DATA, &id, 4);
    }
    bool sendEnvironment(PhysicsProcess& p) override
    {
        std::vector<char> env(32761, 3);
        return p.Send(MessageType::ENVIRON_PHYS_DATA, env.data(), int32_t(env.size()));
    }
    bool sendCalcSettings(PhysicsProcess& p) override { return ::sendCalcSettings(p); }
    bool prepareBodyMeshes() override { return ++passes >= passesNeeded; }
    bool clearTableModes() override { return false; }
    void clearEventData() override {}
    void storeMessage(int32_t type, const char* payload, int32_t length) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        stored.push_back({type, std::vector<char>(payload, payload + length)});
    }
    bool vehiclePlace(int slot, int, int, std::string& name, int& tires) const override
    {
        if (slot != 1)
            return false;
        name = "Truck";
        tires = tiresAtWheel;
        return true;
    }

    struct Stored {
        int32_t type;
        std::vector<char> payload;
    };
    std::vector<Stored> storedOfType(int32_t type)
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Stored> out;
        for (const Stored& s : stored)
            if (s.type == type)
                out.push_back(s);
        return out;
    }

    int passes = 0;
    std::mutex mutex;
    std::vector<Stored> stored;
};

inline PhysicsProcess::Timeouts shortTimeouts()
{
    PhysicsProcess::Timeouts t;
    t.handshakeMs = 20000;
    t.sendMs = 20000;
    t.verifyMs = 60000;
    t.stopWriteMs = 2000;
    t.stopAnswerMs = 20000;
    t.exitPollMs = 100;
    t.exitPolls = 300;  // a method that answered STOP may be slow to end on a busy machine
    t.restartDelayMs = 10;
    return t;
}

inline bool processGone(int pid)
{
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// One connection to the stand-in, killed with SIGKILL at a moment after it started: the delay in
// microseconds. With answerSteps the program answers every output step with STEP, as its run loop
// does; otherwise it only reads.
struct KillOutcome {
    bool started = false;
    bool ended = false;        // the receive thread ended
    double endSeconds = 0;     // from the kill until the end of the receive thread was seen
    bool stopped = false;      // Stop returned true
    double stopSeconds = 0;    // how long Stop took
    int exitCode = 0;
    bool gone = false;         // no such process any more
    std::vector<std::string> messages;
};

inline KillOutcome killDuringRun(bool answerSteps, int delayUs, int boundMs)
{
    using Clock = std::chrono::steady_clock;
    KillOutcome outcome;
    RecordingUi ui;
    FakeEvent event;
    PhysicsProcess process(&ui);
    process.setMethodsFolder(kMethodsFolder);
    process.setTimeouts(shortTimeouts());
    process.setExtraEnvironment({"VELDRA_STANDIN_STEPS=100000000"});
    if (!process.Start(&event))
        return outcome;
    outcome.started = true;
    const int pid = process.processId();
    std::atomic<int64_t> killedAt {0};
    std::thread killer([&] {
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(pid, SIGKILL);
        killedAt.store(Clock::now().time_since_epoch().count());
    });
    if (process.SendAndVerify() && process.SendOpcode(PhysicsOpcode::RUN)) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(boundMs);
        while (!process.signals().receiveEnded() && Clock::now() < deadline) {
            if (process.signals().waitAny(answerSteps ? 1u << 3 : 0u, 50) == 3) {
                process.signals().reset(3);
                process.SendOpcode(PhysicsOpcode::STEP);
            }
        }
    }
    killer.join();
    process.signals().waitAny(0, boundMs);
    outcome.ended = process.signals().receiveEnded();
    const auto seen = Clock::now();
    outcome.endSeconds =
        std::chrono::duration<double>(seen - Clock::time_point(Clock::duration(killedAt.load()))).count();
    outcome.stopped = process.Stop();
    outcome.stopSeconds = std::chrono::duration<double>(Clock::now() - seen).count();
    outcome.exitCode = process.lastExitCode();
    outcome.gone = processGone(pid);
    outcome.messages = ui.messages();
    return outcome;
}

}  // namespace link_test
