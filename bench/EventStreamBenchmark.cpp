// An event calculated by the stand-in method: five vehicles stream their output steps to the
// event over the channel, as a run does (receive thread, process lock, the event's parsing and
// storing, the run loop's refreshes).
//
//   veldra_event_stream_bench [steps] [memory steps]     (defaults 10000 and 20000)
//
// 1. Memory (first, in a fresh process): a run of [memory steps] rounds; the growth of the
//    resident size over the run, at its peak and at its end, beside the payload bytes of the
//    stored steps. Goal: the peak at most twice the payload.
// 2. Speed: a run of [steps] rounds. In the same run, between the same two processes, the
//    stand-in first writes the same output messages (8-byte head and payload each) to a named
//    pipe that this program reads whole; then the run goes over the channel. Reported: steps
//    stored per second and the time from the first step stored to the last, beside the pipe's
//    steps carried per second and its first-to-last time.
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/PhysicsLinkUi.h"
#include "calc/PhysicsProcess.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "kits/scene/KitClasses.h"
#include "model/EnvironmentHolder.h"
#include "model/HumanManager.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/SoDB.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kVehicles = 5;
constexpr int32_t kFirstVehicleId = 0x5645101;
constexpr int32_t kStepPayload = 5912;
const std::string kMethods = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods/";

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
int64_t statusBytes(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::atoll(line.c_str() + key.size()) * 1024;
    return -1;
}

// Starts a new peak: the resident high-water mark becomes the current resident size.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The event, timing its stored vehicle steps on the receive thread.
class TimedEvent : public CalcNode {
public:
    using CalcNode::CalcNode;
    void storeMessage(int32_t type, const char* payload, int32_t length) override
    {
        CalcNode::storeMessage(type, payload, length);
        if (type != int32_t(MessageType::VEH_OUTPUTTRACK))
            return;
        const auto now = Clock::now();
        if (stored == 0)
            first = now;
        last = now;
        ++stored;
    }
    int64_t stored = 0;
    Clock::time_point first, last;
};

class QuietUi : public PlainPhysicsLinkUi {
public:
    void postMessage(const std::string& text) override { std::fprintf(stderr, "method: %s\n", text.c_str()); }
    void showMessageNow(const std::string& text) override { std::fprintf(stderr, "link: %s\n", text.c_str()); }
};

// A case with five vehicles side by side, each sliding straight ahead.
struct BenchCase {
    CaseFile file;
    TimedEvent* event = nullptr;

    BenchCase()
    {
        auto* vehicles = file.sectionAs<VehicleManager>(CaseSection::Vehicles);
        auto* events = file.sectionAs<CalcManager>(CaseSection::Events);
        event = new TimedEvent(events);
        events->addEvent(event);
        std::strcpy(event->calcMethodName, "TALVEC");
        event->setCalcMethodDefaults();
        event->info.simControls.outputInterval = 0.001f;
        event->info.numVehicles = kVehicles;
        for (int i = 0; i < kVehicles; ++i) {
            const int32_t id = kFirstVehicleId + i;
            auto* v = new VehicleNode(false);
            std::snprintf(v->info.name, sizeof v->info.name, "Vehicle %d", i + 1);
            vehicles->addNode(v, id);
            event->info.vehicleIds[i] = id;
            auto node = std::make_unique<CaVeDataNode>();
            CaVeDataNode& data = *node;
            event->vehicleData.add(std::move(node), id);
            data.takeCaseVehicle("bench");
            PosVel& p = data.records.positions[0];
            p.isUsed = 1;
            p.yPos = 200.0f * float(i);
            p.uVel = 400.0f + 50.0f * float(i);
            p.totalVel = p.uVel;
        }
        event->InitVehicleNodeCopies();
    }
};

// Reads the named pipe to its end: messages of an 8-byte head and their payload.
struct PipeReader {
    std::string path;
    std::thread thread;
    std::atomic<bool> done {false};
    int64_t steps = 0;
    int64_t bytes = 0;
    Clock::time_point first, last;

    explicit PipeReader(std::string p) : path(std::move(p))
    {
        thread = std::thread([this] { read(); });
    }
    void read()
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            done = true;
            return;
        }
        std::vector<char> buffer(1 << 16);
        auto readAll = [&](char* to, size_t n) {
            while (n > 0) {
                const ssize_t got = ::read(fd, to, n);
                if (got <= 0)
                    return false;
                to += got;
                n -= size_t(got);
            }
            return true;
        };
        char head[8];
        while (readAll(head, 8)) {
            int32_t type = 0, total = 0;
            std::memcpy(&type, head, 4);
            std::memcpy(&total, head + 4, 4);
            if (total < 8 || size_t(total - 8) > buffer.size() || !readAll(buffer.data(), size_t(total - 8)))
                break;
            bytes += total;
            if (type == int32_t(MessageType::VEH_OUTPUTTRACK)) {
                last = Clock::now();
                if (steps++ == 0)
                    first = last;
            }
        }
        ::close(fd);
        done = true;
    }
    void finish()
    {
        if (!done) {
            // No writer came: open the other end ourselves so that the open above returns.
            const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        thread.join();
    }
};

bool runEvent(BenchCase& c, int steps, const std::string& pipe)
{
    QuietUi ui;
    PhysicsProcess process(&ui);
    process.setMethodsFolder(kMethods);
    std::vector<std::string> environment = {"VELDRA_STANDIN_STEPS=" + std::to_string(steps)};
    if (!pipe.empty())
        environment.push_back("VELDRA_STANDIN_PIPE=" + pipe);
    process.setExtraEnvironment(environment);
    c.event->setLinkUi(&ui);
    const bool ok = process.Start(c.event) && process.SendAndVerify() && process.Run();
    if (process.IsConnected())
        process.Stop();
    c.event->setLinkUi(nullptr);
    return ok;
}

int memoryRun(int steps)
{
    BenchCase c;
    const int64_t before = statusBytes("VmRSS");
    resetPeak();
    if (!runEvent(c, steps, "")) {
        std::fprintf(stderr, "The memory run failed.\n");
        return 1;
    }
    const int64_t peak = statusBytes("VmHWM") - before;
    const int64_t held = statusBytes("VmRSS") - before;
    const double payload = double(c.event->stored) * kStepPayload;
    const double ratio = payload > 0 ? double(peak) / payload : 0;
    std::printf("Memory: %d vehicles x %d steps = %lld steps stored, payload %.1f MiB\n", kVehicles, steps,
                static_cast<long long>(c.event->stored), payload / 1048576.0);
    std::printf("  resident growth: peak %.1f MiB (%.2f x payload), at the end %.1f MiB (%.2f x payload); goal "
                "peak <= 2 x payload: %s\n",
                double(peak) / 1048576.0, ratio, double(held) / 1048576.0, payload > 0 ? double(held) / payload : 0,
                ratio <= 2.0 ? "met" : "MISSED");
    return ratio <= 2.0 ? 0 : 1;
}

int speedRun(int steps)
{
    char folder[] = "/tmp/veldra-stream-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string pipe = std::string(folder) + "/steps";
    if (mkfifo(pipe.c_str(), 0600) != 0)
        return 1;
    BenchCase c;
    PipeReader reader(pipe);
    const auto started = Clock::now();
    const bool ok = runEvent(c, steps, pipe);
    const double whole = seconds(Clock::now() - started);
    reader.finish();
    ::unlink(pipe.c_str());
    ::rmdir(folder);
    if (!ok || c.event->stored == 0 || reader.steps == 0) {
        std::fprintf(stderr, "The speed run failed.\n");
        return 1;
    }
    const double channelTime = seconds(c.event->last - c.event->first);
    const double pipeTime = seconds(reader.last - reader.first);
    const double channelRate = double(c.event->stored - 1) / channelTime;
    const double pipeRate = double(reader.steps - 1) / pipeTime;
    std::printf("Speed: %d vehicles x %d steps (%d-byte steps)\n", kVehicles, steps, kStepPayload);
    std::printf("  channel, stored in the event: %lld steps, first to last stored %.3f s, %.0f steps/s (%.0f MiB/s)\n",
                static_cast<long long>(c.event->stored), channelTime, channelRate,
                channelRate * kStepPayload / 1048576.0);
    std::printf("  plain pipe, same bytes read:  %lld steps, first to last read   %.3f s, %.0f steps/s (%.0f MiB/s)\n",
                static_cast<long long>(reader.steps), pipeTime, pipeRate, pipeRate * kStepPayload / 1048576.0);
    std::printf("  channel / pipe: %.2f;  whole run (start, data, pipe, channel, stop) %.3f s\n", channelRate / pipeRate,
                whole);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int steps = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int memorySteps = argc > 2 ? std::atoi(argv[2]) : 20000;
    SoDB::init();
    initKitClasses();
    registerVehicleSection();
    registerHumanSection();
    registerEnvironmentSection();
    registerEventSection();
    MessageRecorder quiet;
    const int memory = memoryRun(memorySteps);
    const int speed = speedRun(steps);
    return memory != 0 || speed != 0 ? 1 : 0;
}
