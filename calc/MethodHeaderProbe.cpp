/*
 * Runs a method's program just long enough to take the first block it sends over a shared memory
 * channel, and keeps the header found there by folder and name. An ask enters its entry as Asking
 * and leaves the work to a new thread, which later turns the entry into Answered or NoAnswer;
 * answer and asking just look the entry up. Entries, threads and listener share one mutex, which
 * is not held while a program runs or the listener is called. The closing flag reaches the waits
 * through keepGoing.
 */
#include "calc/MethodHeaderProbe.h"

#include "calc/PhysicsProcess.h"
#include "calc/PhysicsProtocol.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "platform/CSharedMemory.h"
#include "platform/ChildProcess.h"
#include "platform/SharedControlBlock.h"

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

using namespace physics_protocol;

namespace {

using Clock = std::chrono::steady_clock;

// Each wait is cut into slices this long, between which the probe looks whether it is to stop.
constexpr int32_t kSliceMs = 50;
// How long a method that has lost its channel is given to end before it is killed.
constexpr int32_t kEndMs = 2000;

// The check for a regular file is needed besides access, because a directory one may search passes
// X_OK as well.
bool executableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

MethodHeaderProbe::~MethodHeaderProbe()
{
    // Raised before anything is joined, so that running asks give up at their next look at
    // keepGoing and later calls of ask start nothing.
    closing_.store(true);
    std::vector<std::thread> threads;
    {
        // The threads are taken out under the lock but joined without it: an ask locks the same
        // mutex to store its result, so joining while holding it would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        threads.swap(threads_);
    }
    for (std::thread& t : threads)
        if (t.joinable())
            t.join();
}

void MethodHeaderProbe::setAnswerListener(AnswerListener listener)
{
    std::lock_guard<std::mutex> lock(mutex_);
    listener_ = std::move(listener);
}

void MethodHeaderProbe::ask(const std::string& name, const Settings& settings)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // An entry in any state blocks a new ask, so a method that gave no answer is not started again
    // either.
    if (closing_.load() || name.empty() || entries_.count(keyOf(settings.methodsFolder, name)))
        return;
    // Entered as Asking before the thread starts, so asking() is already true when this call
    // returns.
    entries_[keyOf(settings.methodsFolder, name)] = Entry();
    // Name and settings are captured by value because the thread outlives the call. A finished
    // thread stays in the list until the destructor joins it.
    threads_.emplace_back([this, name, settings] {
        CALC_HEADER header;
        const bool answered = askMethod(name, settings, header, [this] { return !closing_.load(); });
        AnswerListener listener;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            Entry& entry = entries_[keyOf(settings.methodsFolder, name)];
            entry.state = answered ? State::Answered : State::NoAnswer;
            entry.header = header;
            listener = listener_;
        }
        // The listener hears of answers alone; a failed ask shows just in the entry's state. The
        // copy taken under the lock lets the listener call answer() without a deadlock.
        if (answered && listener && !closing_.load())
            listener();
    });
}

bool MethodHeaderProbe::answer(const std::string& folder, const std::string& name, CALC_HEADER& header) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(keyOf(folder, name));
    if (it == entries_.end() || it->second.state != State::Answered)
        return false;
    header = it->second.header;
    return true;
}

bool MethodHeaderProbe::asking(const std::string& folder, const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(keyOf(folder, name));
    return it != entries_.end() && it->second.state == State::Asking;
}

bool MethodHeaderProbe::headerOfFirstBlock(const void* data, int32_t length, int32_t carried,
                                           CALC_HEADER& header)
{
    // The method's first message is its header; anything else is no answer. Nothing the block
    // says is trusted beyond what it carried.
    const auto* block = static_cast<const unsigned char*>(data);
    if (!block || length < kHeaderSize || carried < kHeaderSize || carried > length || length > kChunkSize)
        return false;
    const int32_t type = readInt32(block);
    const int32_t total = readInt32(block + 4);
    // The message may be longer than the record, but the whole record image must lie within the
    // bytes carried; otherwise zeros from the uncarried rest would be read as header fields.
    if (type != int32_t(MessageType::CALC_HEADER) || total < kHeaderSize + CALC_HEADER::kImageSize ||
        carried < kHeaderSize + CALC_HEADER::kImageSize)
        return false;
    return header.fromImage(block + kHeaderSize, size_t(CALC_HEADER::kImageSize));
}

bool MethodHeaderProbe::askMethod(const std::string& name, const Settings& settings, CALC_HEADER& header,
                                  const std::function<bool()>& keepGoing)
{
    // Only a plain name of a program in the methods folder runs, as for a calculation.
    const std::string path = PhysicsProcess::methodProgramPath(settings.methodsFolder, name);
    if (!PhysicsProcess::isPlainMethodName(name) || !executableFile(path))
        return false;
    CSharedMemory channel;
    platform::SharedControlBlock control;
    platform::ChildProcess process;
    std::vector<std::string> environment = settings.extraEnvironment;
    // The numbers 0 and 1 are positions in the descriptor list given to start below: channel
    // first, control block second. Both places must change together, or the method opens the wrong
    // memory.
    environment.push_back(std::string(kChannelDescriptorVariable) + "=" +
                          std::to_string(platform::ChildProcess::handedOverDescriptor(0)));
    environment.push_back(std::string(kControlDescriptorVariable) + "=" +
                          std::to_string(platform::ChildProcess::handedOverDescriptor(1)));
    // The order matters: the program is started last, when both memories it is handed exist.
    if (channel.Create(kChannelSize) != 1 || !control.create(kControlLabel, kControlBlockSize) ||
        !process.start(path, {path}, environment, {channel.descriptor(), control.descriptor()})) {
        channel.Close();
        return false;
    }
    control.releaseDescriptor();

    bool answered = false;
    const bool joined = channel.Open(process.pid(), settings.handshakeMs, keepGoing) == 1;
    if (joined) {
        std::vector<unsigned char> block(size_t(kChunkSize), 0);
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(settings.answerMs);
        // Each pass waits one slice at most, so a stop is noticed soon; with the default 15000 ms
        // that makes about 300 empty reads before giving up.
        while (keepGoing() && Clock::now() < deadline) {
            int32_t status = 0, carried = 0;
            const int32_t n = channel.ReadBlock(block.data(), kChunkSize, carried, kSliceMs, status);
            if (status == CSharedMemory::StatusTimeout)
                continue;
            if (status == CSharedMemory::StatusDone)
                answered = headerOfFirstBlock(block.data(), n, carried, header);
            // One block decides: a first block that is no header, or a status other than a
            // timeout, ends the wait without a second read.
            break;
        }
    }
    // Without its channel a method that joined ends by itself; one that does not, or never
    // joined, is ended.
    channel.Close();
    const Clock::time_point endBy = Clock::now() + std::chrono::milliseconds(kEndMs);
    // The waiting happens in the condition, in slices of 50 ms up to 2000 ms in total. A method
    // that never joined skips it and goes straight to the kill.
    while (joined && process.held() && !process.waitForExit(kSliceMs) && keepGoing() && Clock::now() < endBy) {
    }
    process.kill();
    control.close();
    if (!answered)
        logDebugLine(formatText("Calculation method %s gave no header when asked", name));
    return answered;
}
