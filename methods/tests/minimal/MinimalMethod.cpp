// A minimal calculation method, written from methods/README.md alone: plain POSIX and Linux calls,
// no header of the program. It joins the channel, sends an empty header, accepts every event
// (sending its header again first, with each of the event's vehicles and humans a unit alone),
// runs MINIMAL_STEPS output rounds (5 unless set) of one 16-byte step each, pauses when the
// control block asks, and answers STOP. The program's tests run whole calculations against it.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <linux/futex.h>
#include <mutex>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// Section 3 of the page: sizes and offsets.
constexpr size_t kMemoryBytes = 1051648;
constexpr uint32_t kMagic = 0x51454C44;
constexpr int32_t kChannelSize = 32769;
constexpr int kSlots = 16;
constexpr size_t kSideOffset[2] = {16, 288};
constexpr size_t kRingOffset[2] = {1024, 526336};
constexpr size_t kSlotBytes = 32832;
constexpr int32_t kBlock = 32768;

// Section 5: types and opcodes.
constexpr int32_t kOpcode = 1, kCalcHeader = 2, kVerifySuccess = 10, kVehicleStep = 88;
constexpr int32_t kHumanInfo = 12, kCalcVehicleId = 50, kBeginData = 1;
constexpr int32_t kRun = 2, kStep = 3, kPaused = 5, kEndData = 100, kOutputStep = 101,
                  kFinished = 102, kStop = 150;
// Section 6: the control block's request word.
constexpr int32_t kPauseRequest = 104, kStopRequest = 150;

unsigned char* g_memory = nullptr;
int32_t* g_control = nullptr;
std::atomic<bool> g_closing {false};

int32_t* word(size_t offset)
{
    return reinterpret_cast<int32_t*>(g_memory + offset);
}
int32_t* sideWord(int side, size_t at)
{
    return word(kSideOffset[side] + at);
}
int32_t* slotWord(int side, int slot, size_t at)
{
    return word(kSideOffset[side] + 16 + 16 * size_t(slot) + at);
}
unsigned char* slotBytes(int side, int slot)
{
    return g_memory + kRingOffset[side] + kSlotBytes * size_t(slot);
}

int32_t load(int32_t* w)
{
    return __atomic_load_n(w, __ATOMIC_ACQUIRE);
}
void store(int32_t* w, int32_t v)
{
    __atomic_store_n(w, v, __ATOMIC_RELEASE);
}

void wake(int32_t* w, int32_t* waiters)
{
    if (load(waiters) != 0)
        syscall(SYS_futex, w, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

// The program's end is open and its process lives, and this end is not closing.
bool programThere()
{
    const int pid = load(sideWord(0, 4));
    return !g_closing && load(sideWord(0, 0)) == 1 && !(pid > 0 && kill(pid, 0) != 0 && errno == ESRCH);
}

// Waits until the word holds something other than `seen`, 50 ms at a time; false once the
// program is gone.
bool waitWhile(int32_t* w, int32_t* waiters, int32_t seen)
{
    while (load(w) == seen) {
        if (!programThere())
            return false;
        __atomic_add_fetch(waiters, 1, __ATOMIC_SEQ_CST);
        if (__atomic_load_n(w, __ATOMIC_SEQ_CST) == seen) {
            timespec ts {0, 50 * 1000000L};
            syscall(SYS_futex, w, FUTEX_WAIT, seen, &ts, nullptr, 0);
        }
        __atomic_sub_fetch(waiters, 1, __ATOMIC_SEQ_CST);
    }
    return true;
}

uint32_t g_written = 0;  // only the main thread writes
uint32_t g_read = 0;     // only the reader thread reads

// Section 4, writing: one block into side 0's ring.
bool writeBlock(const void* bytes, int32_t carried)
{
    const int s = int(g_written % kSlots);
    int32_t* state = slotWord(0, s, 0);
    for (;;) {
        int32_t seen = load(state);
        if (seen != 0) {
            if (!waitWhile(state, slotWord(0, s, 12), seen))
                return false;
            continue;
        }
        if (__atomic_compare_exchange_n(state, &seen, 1, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
            break;
    }
    std::memcpy(slotBytes(0, s), bytes, size_t(carried));
    store(slotWord(0, s, 4), kBlock);
    store(slotWord(0, s, 8), carried);
    store(state, 2);
    wake(state, slotWord(0, s, 12));
    ++g_written;
    return true;
}

// Section 4, reading: the next block of side 1's ring, zero-padded to its length.
bool readBlock(std::vector<unsigned char>& block)
{
    const int s = int(g_read % kSlots);
    int32_t* state = slotWord(1, s, 0);
    // The value waited on is the one looked at: loading it again could see the block arrive and
    // then wait for the full slot to change, which only this reader does.
    for (int32_t seen; (seen = load(state)) != 2;)
        if (!waitWhile(state, slotWord(1, s, 12), seen))
            return false;
    int32_t length = load(slotWord(1, s, 4));
    length = length < 0 ? 0 : length > kChannelSize ? kChannelSize : length;
    int32_t carried = load(slotWord(1, s, 8));
    carried = carried < 0 ? 0 : carried > length ? length : carried;
    block.assign(size_t(length), 0);
    std::memcpy(block.data(), slotBytes(1, s), size_t(carried));
    store(state, 0);
    wake(state, slotWord(1, s, 12));
    ++g_read;
    return true;
}

// Section 5: a message in blocks, only its bytes copied.
bool sendMessage(int32_t type, const void* payload, int32_t length)
{
    std::vector<unsigned char> block(static_cast<size_t>(kBlock), 0);
    const int32_t total = length + 8;
    std::memcpy(block.data(), &type, 4);
    std::memcpy(block.data() + 4, &total, 4);
    const auto* bytes = static_cast<const unsigned char*>(payload);
    int32_t first = length < kBlock - 8 ? length : kBlock - 8;
    if (first > 0)
        std::memcpy(block.data() + 8, bytes, size_t(first));
    if (!writeBlock(block.data(), 8 + first))
        return false;
    for (int32_t done = first; done < length;) {
        const int32_t part = length - done < kBlock ? length - done : kBlock;
        if (!writeBlock(bytes + done, part))
            return false;
        done += part;
    }
    return true;
}

bool sendOpcode(int32_t opcode)
{
    return sendMessage(kOpcode, &opcode, 4);
}

// The opcodes the reader thread passes on to the main thread.
std::mutex g_mutex;
std::condition_variable g_changed;
std::deque<int32_t> g_opcodes;
bool g_readerEnded = false;
// The ids of the event's vehicles and humans (each message's first int32), in the order sent.
std::vector<int32_t> g_vehicles, g_humans;

void post(int32_t opcode)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_opcodes.push_back(opcode);
    g_changed.notify_all();
}

void readerThread()
{
    std::vector<unsigned char> block;
    while (readBlock(block)) {
        int32_t type = 0, total = 0;
        std::memcpy(&type, block.data(), 4);
        std::memcpy(&total, block.data() + 4, 4);
        if (total < 8 || total > 64 * 1024 * 1024)
            break;
        // The payload's further blocks: this method uses only opcodes.
        int32_t opcode = 0;
        if (type == kOpcode && total >= 12)
            std::memcpy(&opcode, block.data() + 8, 4);
        if ((type == kCalcVehicleId || type == kHumanInfo) && total >= 12 && block.size() >= 12) {
            int32_t id = 0;
            std::memcpy(&id, block.data() + 8, 4);
            std::lock_guard<std::mutex> lock(g_mutex);
            (type == kHumanInfo ? g_humans : g_vehicles).push_back(id);
        }
        if (type == kOpcode && opcode == kBeginData) {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_vehicles.clear();
            g_humans.clear();
        }
        for (int64_t left = int64_t(total) - kBlock; left > 0; left -= kBlock)
            if (!readBlock(block))
                break;
        if (type == kOpcode)
            post(opcode);
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_readerEnded = true;
    g_changed.notify_all();
}

// The next opcode from the program, or 0 when the channel ended; with a time-out, -1 when none
// came in time.
int32_t nextOpcode(int timeoutMs = -1)
{
    std::unique_lock<std::mutex> lock(g_mutex);
    auto ready = [] { return !g_opcodes.empty() || g_readerEnded; };
    if (timeoutMs < 0)
        g_changed.wait(lock, ready);
    else if (!g_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
        return -1;
    if (g_opcodes.empty())
        return 0;
    const int32_t opcode = g_opcodes.front();
    g_opcodes.pop_front();
    return opcode;
}

int32_t request()
{
    return g_control ? __atomic_load_n(g_control + 2, __ATOMIC_SEQ_CST) : 0;
}

// The run: false when it was stopped (STOP came and was answered, or the channel ended).
bool run(int steps, bool& stopAnswered)
{
    for (int step = 0; step < steps; ++step) {
        // A STOP that came meanwhile ends the run.
        const int32_t pending = nextOpcode(0);
        if (pending == kStop || pending == 0) {
            stopAnswered = pending == kStop && sendOpcode(kStop);
            return false;
        }
        if (request() == kStopRequest)
            break;
        if (request() == kPauseRequest) {
            __atomic_store_n(g_control + 2, 0, __ATOMIC_SEQ_CST);
            sendOpcode(kPaused);
            int32_t next;
            while ((next = nextOpcode()) != kStep && next != kStop && next != 0) {
            }
            if (next != kStep) {
                stopAnswered = next == kStop && sendOpcode(kStop);
                return false;
            }
        }
        unsigned char record[16] = {};
        const float time = 0.01f * float(step);
        std::memcpy(record + 4, &step, 4);
        std::memcpy(record + 8, &time, 4);
        if (!sendMessage(kVehicleStep, record, sizeof record) || !sendOpcode(kOutputStep))
            return false;
    }
    return sendOpcode(kFinished);
}

}  // namespace

int main(int argc, char** argv)
{
    const char* channelFd = std::getenv("VELDRA_CHANNEL_FD");
    if (!channelFd) {
        std::fprintf(stderr, "%s: a calculation method is started by VELDRA.\n", argc > 0 ? argv[0] : "method");
        return 2;
    }
    const int fd = std::atoi(channelFd);
    struct stat st {};
    const int seals = fcntl(fd, F_GET_SEALS);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) != kMemoryBytes || seals < 0 ||
        (seals & (F_SEAL_SHRINK | F_SEAL_GROW)) != (F_SEAL_SHRINK | F_SEAL_GROW))
        return 3;
    void* memory = mmap(nullptr, kMemoryBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED)
        return 3;
    g_memory = static_cast<unsigned char*>(memory);
    if (const char* controlFd = std::getenv("VELDRA_CONTROL_FD")) {
        void* control = mmap(nullptr, 16, PROT_READ | PROT_WRITE, MAP_SHARED, std::atoi(controlFd), 0);
        if (control != MAP_FAILED)
            g_control = static_cast<int32_t*>(control);
    }

    // Joining: the magic, the sizes, the program's end open, side 1 claimed, the program woken.
    for (int i = 0; i < 5000 && __atomic_load_n(reinterpret_cast<uint32_t*>(g_memory), __ATOMIC_ACQUIRE) != kMagic;
         ++i)
        usleep(1000);
    int32_t free = 0;
    if (__atomic_load_n(reinterpret_cast<uint32_t*>(g_memory), __ATOMIC_ACQUIRE) != kMagic ||
        load(word(4)) != kChannelSize || load(word(8)) != kSlots || load(sideWord(0, 0)) != 1 ||
        !__atomic_compare_exchange_n(sideWord(1, 0), &free, 1, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
        return 4;
    store(sideWord(1, 4), int32_t(getpid()));
    syscall(SYS_futex, sideWord(1, 0), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);

    std::thread reader(readerThread);
    const char* stepsText = std::getenv("MINIMAL_STEPS");
    const int steps = stepsText ? std::atoi(stepsText) : 5;
    int exitCode = 1;
    std::vector<unsigned char> header(3796, 0);
    if (sendMessage(kCalcHeader, header.data(), int32_t(header.size()))) {
        for (;;) {
            const int32_t opcode = nextOpcode();
            if (opcode == 0)
                break;  // the channel ended without STOP
            if (opcode == kEndData) {
                // Section 6: the header again, with the object units: each vehicle and then each
                // human an entry of its own (members ended at once by -1, carried by nothing).
                std::vector<unsigned char> units(header);
                {
                    std::lock_guard<std::mutex> lock(g_mutex);
                    std::vector<int32_t> heads(g_vehicles);
                    heads.insert(heads.end(), g_humans.begin(), g_humans.end());
                    const int32_t count = heads.size() < 40 ? int32_t(heads.size()) : 40;
                    std::memcpy(units.data() + 428, &count, 4);
                    for (int32_t e = 0; e < count; ++e) {
                        unsigned char* entry = units.data() + 432 + 84 * e;
                        std::memcpy(entry, &heads[size_t(e)], 4);
                        const int32_t end = -1;
                        for (int m = 0; m < 19; ++m)
                            std::memcpy(entry + 4 + 4 * m, &end, 4);
                    }
                }
                sendMessage(kCalcHeader, units.data(), int32_t(units.size()));
                sendMessage(kVerifySuccess, nullptr, 0);
            } else if (opcode == kRun) {
                bool stopAnswered = false;
                if (!run(steps, stopAnswered) && stopAnswered) {
                    exitCode = 0;
                    break;
                }
            } else if (opcode == kStop) {
                exitCode = sendOpcode(kStop) ? 0 : 1;
                break;
            }
        }
    }
    // Closing: this end's open word 0, every sleeper woken.
    g_closing = true;
    store(sideWord(1, 0), 0);
    syscall(SYS_futex, sideWord(1, 0), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
    for (int side = 0; side < 2; ++side)
        for (int s = 0; s < kSlots; ++s)
            syscall(SYS_futex, slotWord(side, s, 0), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
    reader.join();
    return exitCode;
}
