// A stand-in calculation method. It is installed under every method name the program knows
// and behaves as a method does on the channel, with fixed results:
//   at connect it sends its method header (capability words chosen by its name);
//   between BEGIN_DATA and END_DATA it takes the program's data, skipping each message by its
//   framing, then answers the verification;
//   on RUN it sends output steps, each followed by OUTPUT_STEP, then FINISHED;
//   it pauses (PAUSED, then waits for STEP) and stops when asked through the control block
//   or the channel, answers STOP with STOP and ends. It keeps reading while it sends.
// Tests change its behaviour through the environment:
//   VELDRA_STANDIN_VERIFY_ERROR=<code>  refuse the data, reporting that error code first
//   VELDRA_STANDIN_DIE=verify|run       end abruptly before the verdict / in the middle of a run
//   VELDRA_STANDIN_IGNORE_STOP=1        never answer STOP
//   VELDRA_STANDIN_STEPS=<n>            output steps of a run (default 5)
//   VELDRA_STANDIN_STEP_DELAY_MS=<ms>   pause between steps (default 0)
//   VELDRA_STANDIN_RECORD=<path>        append one line per received message ("type length")
//   VELDRA_STANDIN_SEND_LENGTH=<total>  after the header, send a message claiming that total length
//   VELDRA_STANDIN_CUT_MESSAGE=1        after the header, send the first chunk of a longer message and end
//   VELDRA_STANDIN_HOSTILE=<how>        after the header, turn against the program:
//       truncate  try to shrink and grow the shared memory of the channel and the control block,
//                 then go on as usual
//       hold      set every word of the channel's control block to 1 (both buffers look taken by
//                 a writer) and stay alive doing nothing
//       stop      stop its own process (SIGSTOP)
//       scribble  keep writing random words over the whole channel memory and the control block
//                 while going on as usual
#include "calc/PhysicsProtocol.h"
#include "platform/CSharedMemory.h"
#include "platform/SharedControlBlock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

using namespace physics_protocol;

namespace {

int envInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::string envText(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string baseName(const char* path)
{
    std::string p = path ? path : "";
    size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

void dieAbruptly()
{
    std::raise(SIGKILL);
}

// The header a method sends when it starts: 91 capability words, two texts, object units.
std::vector<unsigned char> methodHeader(const std::string& name)
{
    std::vector<unsigned char> header(3796, 0);
    auto word = [&](int offset, int32_t value) { writeInt32(header.data() + offset, value); };
    // Reconstruction methods work on the key positions; simulations on all eight.
    const bool reconstruction = name == "MORDEX" || name == "BRUNIK" || name == "KENFAL" || name == "VUSK";
    const bool threeD = name == "TALVEC4" || name == "SOLPAR" || name == "HOLVAN" || name == "GRIMEL" || name == "QOJ";
    word(4, reconstruction ? 0 : 1);  // isSimulation
    word(8, threeD ? 1 : 0);          // isThreeDimensional
    for (int position = 0; position < 8; ++position) {
        bool calculated = !reconstruction || position == 3 || position == 4 || position == 7;
        word(12 + 4 * position, calculated ? 1 : 0);
    }
    if (!reconstruction) {
        for (int offset : {92, 96, 100, 104, 108, 112, 116, 124, 128, 228, 232, 236, 240})
            word(offset, 1);  // throttle, brakes, wheel data, steering, accelerometers, belts, bags, contacts
    }
    word(248, 1);  // hasCalcOptions
    std::snprintf(reinterpret_cast<char*>(header.data() + 364), 31, "%s", name.c_str());
    std::snprintf(reinterpret_cast<char*>(header.data() + 395), 31, "%s", "Stand-in method");
    return header;
}

// The whole memory behind a descriptor, mapped a second time, for the hostile behaviours.
struct RawMemory {
    unsigned char* bytes = nullptr;
    size_t size = 0;

    explicit RawMemory(int fd)
    {
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= 0)
            return;
        void* p = mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            bytes = static_cast<unsigned char*>(p);
            size = size_t(st.st_size);
        }
    }
};

[[noreturn]] void stayAlive()
{
    for (;;)
        pause();
}

class Method {
public:
    Method(CSharedMemory& channel, platform::SharedControlBlock& control, std::string name, int channelFd,
           int controlFd)
        : channel_(channel), control_(control), name_(std::move(name)), channelFd_(channelFd), controlFd_(controlFd)
    {
        verifyError_ = envInt("VELDRA_STANDIN_VERIFY_ERROR", 0);
        die_ = envText("VELDRA_STANDIN_DIE");
        ignoreStop_ = envInt("VELDRA_STANDIN_IGNORE_STOP", 0) != 0;
        steps_ = envInt("VELDRA_STANDIN_STEPS", 5);
        stepDelayMs_ = envInt("VELDRA_STANDIN_STEP_DELAY_MS", 0);
        std::string record = envText("VELDRA_STANDIN_RECORD");
        if (!record.empty())
            record_ = std::fopen(record.c_str(), "a");
    }
    ~Method()
    {
        if (record_)
            std::fclose(record_);
    }

    int run()
    {
        std::vector<unsigned char> header = methodHeader(name_);
        if (!send(int32_t(MessageType::CALC_HEADER), header.data(), int32_t(header.size())))
            return 4;
        if (const char* total = std::getenv("VELDRA_STANDIN_SEND_LENGTH")) {
            std::vector<unsigned char> chunk(kChunkSize, 0);
            writeInt32(chunk.data(), int32_t(MessageType::RPT_MESSAGES));
            writeInt32(chunk.data() + 4, int32_t(std::strtol(total, nullptr, 10)));
            int32_t status = 0;
            channel_.Write(chunk.data(), kChunkSize, -1, status);
        }
        if (envInt("VELDRA_STANDIN_CUT_MESSAGE", 0) != 0) {
            std::vector<unsigned char> chunk(kChunkSize, 0x11);
            writeInt32(chunk.data(), int32_t(MessageType::RPT_MESSAGES));
            writeInt32(chunk.data() + 4, kHeaderSize + 40000);
            int32_t status = 0;
            channel_.Write(chunk.data(), kChunkSize, -1, status);
            dieAbruptly();
        }
        beHostile();
        std::thread reader(&Method::readLoop, this);
        int code = work();
        channel_.Close();  // ends the reader's wait
        reader.join();
        return code;
    }

private:
    enum class Command { None, Run, Stop, Gone };

    void beHostile()
    {
        const std::string how = envText("VELDRA_STANDIN_HOSTILE");
        if (how == "truncate") {
            for (int fd : {channelFd_, controlFd_}) {
                if (ftruncate(fd, 0) == 0 || ftruncate(fd, 4096) == 0 || ftruncate(fd, 1 << 20) == 0)
                    std::fprintf(stderr, "stand-in: the shared memory changed its size\n");
            }
        } else if (how == "hold") {
            // Every word of the control block 1: both ends look open, both buffers look claimed.
            RawMemory memory(channelFd_);
            for (size_t i = 0; memory.bytes && i + 4 <= std::min<size_t>(256, memory.size); i += 4) {
                const int32_t one = 1;
                std::memcpy(memory.bytes + i, &one, 4);
            }
            stayAlive();
        } else if (how == "stop") {
            std::raise(SIGSTOP);
        } else if (how == "scribble") {
            std::thread([this] {
                RawMemory channel(channelFd_), control(controlFd_);
                uint32_t x = 2463534242u;
                for (;;) {
                    for (RawMemory* memory : {&channel, &control}) {
                        for (size_t i = 0; memory->bytes && i + 4 <= memory->size; i += 4 * (1 + x % 61)) {
                            x ^= x << 13;
                            x ^= x >> 17;
                            x ^= x << 5;
                            std::memcpy(memory->bytes + i, &x, 4);
                        }
                    }
                    std::this_thread::yield();
                }
            }).detach();
        }
    }

    bool send(int32_t type, const void* data, int32_t length)
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        return sendFramed(type, data, length, [&](const unsigned char* chunk) {
            int32_t status = 0;
            channel_.Write(chunk, kChunkSize, -1, status);
            return status == CSharedMemory::StatusDone;
        });
    }

    bool sendOpcode(PhysicsOpcode opcode)
    {
        int32_t word = int32_t(opcode);
        return send(int32_t(MessageType::OPCODE), &word, 4);
    }

    // Reads whole messages; data are skipped by their framing alone.
    bool readMessage(int32_t& type, std::vector<unsigned char>& payload)
    {
        std::vector<unsigned char> chunk(kChunkSize);
        int32_t status = 0;
        if (channel_.Read(chunk.data(), kChunkSize, -1, status) != kChunkSize)
            return false;
        type = readInt32(chunk.data());
        int32_t total = readInt32(chunk.data() + 4);
        if (total < kHeaderSize || total > kMaxReceivedLength)
            return false;
        int32_t length = total - kHeaderSize;
        payload.assign(size_t(length), 0);
        int32_t have = std::min(length, kFirstChunkPayload);
        if (have > 0)
            std::memcpy(payload.data(), chunk.data() + kHeaderSize, size_t(have));
        while (have < length) {
            if (channel_.Read(chunk.data(), kChunkSize, -1, status) != kChunkSize)
                return false;
            int32_t part = std::min(length - have, kChunkSize);
            std::memcpy(payload.data() + have, chunk.data(), size_t(part));
            have += part;
        }
        return true;
    }

    void post(Command command)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (command == Command::Stop)
            stopRequested_ = true;
        else if (command == Command::Gone)
            gone_ = true;
        else
            pending_ = command;
        cond_.notify_all();
    }

    void readLoop()
    {
        int32_t type = 0;
        std::vector<unsigned char> payload;
        while (readMessage(type, payload)) {
            if (record_) {
                std::fprintf(record_, "%d %zu\n", type, payload.size());
                std::fflush(record_);
            }
            if (type != int32_t(MessageType::OPCODE) || payload.size() < 4)
                continue;
            switch (readInt32(payload.data())) {
            case int32_t(PhysicsOpcode::END_DATA):
                verify();
                break;
            case int32_t(PhysicsOpcode::RUN):
                post(Command::Run);
                break;
            case int32_t(PhysicsOpcode::STEP): {
                std::lock_guard<std::mutex> lock(mutex_);
                stepReceived_ = true;
                cond_.notify_all();
                break;
            }
            case int32_t(PhysicsOpcode::STOP):
                if (!ignoreStop_)
                    post(Command::Stop);
                break;
            default:
                break;
            }
        }
        post(Command::Gone);
    }

    void verify()
    {
        if (die_ == "verify")
            dieAbruptly();
        if (verifyError_ != 0) {
            send(int32_t(MessageType::ERROR_MSG), &verifyError_, 4);
            send(int32_t(MessageType::VERIFY_ERROR), nullptr, 0);
        } else {
            send(int32_t(MessageType::VERIFY_SUCCESS), nullptr, 0);
        }
    }

    int32_t request() const { return control_.word(kRequestWordOffset); }

    // Waits for STEP after a pause; false when a stop came instead.
    bool waitForStep()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stepReceived_ && !stopRequested_ && !gone_ && request() != kRequestStop)
            cond_.wait_for(lock, std::chrono::milliseconds(10));
        bool resumed = stepReceived_;
        stepReceived_ = false;
        return resumed && !stopRequested_ && !gone_;
    }

    bool stopping()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopRequested_ || gone_ || request() == kRequestStop;
    }

    void calculate()
    {
        for (int step = 0; step < steps_; ++step) {
            if (stopping())
                return;
            if (request() == kRequestPause) {
                control_.setWord(kRequestWordOffset, kRequestNone);  // the request is answered
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    stepReceived_ = false;
                }
                sendOpcode(PhysicsOpcode::PAUSED);
                if (!waitForStep())
                    return;
            }
            if (die_ == "run" && step == steps_ / 2)
                dieAbruptly();
            // A fixed output step: object slot, step number, time.
            unsigned char record[16] = {};
            writeInt32(record, 0);
            writeInt32(record + 4, step);
            float time = 0.01f * float(step);
            std::memcpy(record + 8, &time, 4);
            if (!send(int32_t(MessageType::VEH_OUTPUTTRACK), record, sizeof record) ||
                !sendOpcode(PhysicsOpcode::OUTPUT_STEP))
                return;
            if (stepDelayMs_ > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(stepDelayMs_));
        }
        sendOpcode(PhysicsOpcode::FINISHED);
    }

    int work()
    {
        for (;;) {
            Command command = Command::None;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                cond_.wait(lock, [&] { return pending_ != Command::None || stopRequested_ || gone_; });
                if (gone_)
                    return 1;
                if (stopRequested_) {
                    command = Command::Stop;
                } else {
                    command = pending_;
                    pending_ = Command::None;
                }
            }
            if (command == Command::Run) {
                calculate();
                continue;
            }
            if (command == Command::Stop) {
                sendOpcode(PhysicsOpcode::STOP);
                return 0;
            }
        }
    }

    CSharedMemory& channel_;
    platform::SharedControlBlock& control_;
    std::string name_;
    int channelFd_ = -1;
    int controlFd_ = -1;
    int32_t verifyError_ = 0;
    std::string die_;
    bool ignoreStop_ = false;
    int steps_ = 5;
    int stepDelayMs_ = 0;
    std::FILE* record_ = nullptr;

    std::mutex sendMutex_;
    std::mutex mutex_;
    std::condition_variable cond_;
    Command pending_ = Command::None;
    bool stopRequested_ = false;
    bool stepReceived_ = false;
    bool gone_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string name = baseName(argc > 0 ? argv[0] : "");
    const int channelFd = envInt(kChannelDescriptorVariable, -1);
    if (channelFd < 0) {
        std::fprintf(stderr, "%s: a calculation method is started by the program, not by hand.\n", name.c_str());
        return 2;
    }
    const int controlFd = envInt(kControlDescriptorVariable, -1);
    platform::SharedControlBlock control;
    if (controlFd >= 0)
        control.open(controlFd, kControlBlockSize);
    CSharedMemory channel;
    if (channel.Join(channelFd, kChannelSize, envInt("VELDRA_STANDIN_HANDSHAKE_MS", 15000)) != 1)
        return 3;
    Method method(channel, control, name, channelFd, controlFd);
    return method.run();
}
