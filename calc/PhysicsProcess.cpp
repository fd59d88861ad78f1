#include "calc/PhysicsProcess.h"

#include "calc/PhysicsEvent.h"
#include "calc/PhysicsLinkUi.h"
#include "foundation/Configuration.h"
#include "foundation/DebugLog.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "platform/Files.h"
#include "platform/PathMapping.h"
#include "platform/ProfileFile.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace physics_protocol;

namespace {

std::mutex g_activeMutex;
PhysicsProcess* g_activeProcess = nullptr;
std::atomic<int32_t> g_lastProcessError {0};

// Consecutive failed reads after which the receive thread gives up.
constexpr int kMaxFailedReads = 5;
// Slices of the waits that also watch the process and the receive thread.
constexpr int kWatchSliceMs = 50;
using Clock = std::chrono::steady_clock;
using MethodWait = PhysicsLinkUi::MethodWait;

int remainingMs(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : int(left > INT32_MAX ? INT32_MAX : left);
}

Clock::time_point deadlineAfter(int32_t ms)
{
    return Clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
}

// The message of a numeric error code of a method, from the error codes of the language table.
std::string errorCodeText(int32_t code)
{
    if (Resources* table = theResources()) {
        int32_t type = 0;
        return table->errorText(code, type);
    }
    return formatText("Unknown error (%d)", code);
}

PlainPhysicsLinkUi& plainUi()
{
    static PlainPhysicsLinkUi ui;
    return ui;
}

bool isExecutableFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

void PlainPhysicsLinkUi::postMessage(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}


PhysicsProcess::PhysicsProcess(PhysicsLinkUi* ui) : ui_(ui ? ui : &plainUi())
{
    receiveBuffer_.assign(kChunkSize, 0);
    signals_.setChangeListener([this] { ui_->postSignalsChanged(); });
    registerActive(this);
}

PhysicsProcess::~PhysicsProcess()
{
    if (IsConnected())
        Stop();
    closingChannel_.store(true);
    channel_.Close();
    joinReceiveThread();
    process_.kill();
    signals_.setChangeListener(nullptr);
    std::lock_guard<std::mutex> lock(g_activeMutex);
    if (g_activeProcess == this)
        g_activeProcess = nullptr;
}

PhysicsProcess* PhysicsProcess::activeProcess()
{
    std::lock_guard<std::mutex> lock(g_activeMutex);
    return g_activeProcess;
}

void PhysicsProcess::registerActive(PhysicsProcess* process)
{
    std::lock_guard<std::mutex> lock(g_activeMutex);
    g_activeProcess = process;
}

int32_t PhysicsProcess::lastProcessError()
{
    return g_lastProcessError.load();
}

void PhysicsProcess::setLastProcessError(int32_t code)
{
    g_lastProcessError.store(code);
}

std::string PhysicsProcess::methodProgramPath(const std::string& folder, const std::string& name)
{
    const std::string exact = folder + platform::programFileName(name + ".exe");
    if (!isPlainMethodName(name) || isExecutableFile(exact))
        return exact;
    // The methods are listed by their file names in upper case: a program of the folder whose
    // name, without ".exe", is the method's in another case is the method's program.
    auto upper = [](std::string text) {
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return text;
    };
    for (const std::string& file : platform::programsInFolder(folder))
        if (upper(platform::programFileName(file)) == upper(name))
            return folder + file;
    return exact;
}

bool PhysicsProcess::isPlainMethodName(const std::string& name)
{
    if (name.empty() || name.size() > 200 || name == "." || name.find("..") != std::string::npos)
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

void PhysicsProcess::setMethodsFolder(const std::string& folder)
{
    methodsFolder_ = platform::withTrailingSeparator(folder);
}

std::string PhysicsProcess::methodsFolder() const
{
    if (!methodsFolder_.empty())
        return methodsFolder_;
    return folderPath(DP_CALCMETHODS);
}

void PhysicsProcess::postMessage(const std::string& text)
{
    ui_->postMessage(text);
}

bool PhysicsProcess::Start(PhysicsEvent* event)
{
    if (IsConnected())
        Stop();
    if (process_.held()) {
        // A left-over process is given a moment to end by itself.
        waitOnMethod(MethodWait::Stop, timeouts_.restartDelayMs,
                     [this](int32_t ms) { return process_.waitForExit(ms) ? Slice::Done : Slice::Again; });
        process_.kill();
    }
    closingChannel_.store(true);
    channel_.Close();
    joinReceiveThread();
    control_.close();
    disconnected_.store(1);
    abortRequested_.store(false);
    endedByUser_.store(false);
    pausedByUs_.store(false);
    // Taken only once the old receive thread has ended: what the old method still sent while it
    // was being stopped belongs to the old event.
    event_ = event;
    if (!event)
        return false;

    // The case file names the method: only a plain name of a program in the methods folder runs.
    const std::string name = event->methodName();
    const std::string path = methodProgramPath(methodsFolder(), name);
    if (!isPlainMethodName(name) || !isExecutableFile(path)) {
        logDebugLine(formatText("Calculation method '%s' is not a program of %s", name, methodsFolder()));
        showMessageKey("ErCannotExecute", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }

    // The channel and the control block exist before the method: it inherits their memory.
    std::vector<std::string> environment = extraEnvironment_;
    environment.push_back(std::string(kChannelDescriptorVariable) + "=" +
                          std::to_string(platform::ChildProcess::handedOverDescriptor(0)));
    environment.push_back(std::string(kControlDescriptorVariable) + "=" +
                          std::to_string(platform::ChildProcess::handedOverDescriptor(1)));
    if (channel_.Create(kChannelSize) != 1 || !control_.create(kControlLabel, kControlBlockSize) ||
        !process_.start(path, {path}, environment, {channel_.descriptor(), control_.descriptor()})) {
        channel_.Close();
        control_.close();
        showMessageKey("ErCannotExecute", MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    control_.releaseDescriptor();
    lastPid_ = process_.pid();
    logDebugLine(formatText("Started calculation method %s (process %d)", path, lastPid_));
    disconnected_.store(0);
    noteProgress();
    return Connect();
}

bool PhysicsProcess::Connect()
{
    if (!IsConnected())
        return false;
    if (OpenChannel())
        return true;
    disconnected_.store(1);
    process_.kill();
    channel_.Close();
    control_.close();
    // A method the user ended while it joined needs no message.
    if (!endedByUser_.load())
        showMessageKey("ErCannotConnect", MsgButtons::Ok, MsgIcon::Error);
    return false;
}

bool PhysicsProcess::OpenChannel()
{
    signals_.clearAll();
    // The wait for the method's end ends early when the method does; the windows stay alive.
    WaitScope scope(*this, MethodWait::Connect);
    if (channel_.Open(process_.held() ? process_.pid() : 0, timeouts_.handshakeMs, [&] { return scope.between(); }) != 1)
        return false;
    std::fill(receiveBuffer_.begin(), receiveBuffer_.end(), 0);
    closingChannel_.store(false);
    receiver_ = std::thread(&PhysicsProcess::receiveThread, this);
    return true;
}

void PhysicsProcess::noteProgress()
{
    lastProgress_.store(Clock::now().time_since_epoch().count());
}

int64_t PhysicsProcess::idleMs(Clock::time_point since) const
{
    if (pausedByUs_.load())
        return 0;
    const Clock::time_point last {Clock::duration(lastProgress_.load())};
    const Clock::time_point from = std::max(last, since);
    return std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count());
}

void PhysicsProcess::endMethod()
{
    if (endedByUser_.exchange(true))
        return;
    logDebugLine("The calculation method was ended by the user.");
    // The sends give up, the end of the channel is no transmission error, and the waits see the
    // method gone at their next slice.
    abortRequested_.store(true);
    closingChannel_.store(true);
    process_.kill();
}

PhysicsProcess::WaitEnd PhysicsProcess::waitOnMethod(MethodWait what, int32_t timeoutMs,
                                                     const std::function<Slice(int32_t)>& slice)
{
    WaitScope scope(*this, what);
    const Clock::time_point deadline = deadlineAfter(std::max(timeoutMs, 0));
    for (;;) {
        int32_t ms = std::max(1, ui_->waitSliceMs());
        if (timeoutMs >= 0)
            ms = std::min(ms, remainingMs(deadline));
        switch (slice(ms)) {
        case Slice::Done:
            return WaitEnd::Done;
        case Slice::Failed:
            return WaitEnd::Failed;
        case Slice::Again:
            break;
        }
        if (timeoutMs >= 0 && Clock::now() >= deadline)
            return WaitEnd::TimedOut;
        if (!scope.between())
            return WaitEnd::EndedByUser;
    }
}

bool PhysicsProcess::writeChunk(MethodWait what, const void* head, int32_t headLength, const void* data,
                                int32_t dataLength, int32_t timeoutMs, bool giveUpOnAbort)
{
    // A method may be busy for long before it takes the next chunk: the write waits while the
    // method lives and the wait has not been given up (an abort, the UI, the user ending the
    // method, or the bound), looking at each between slices.
    const WaitEnd end = waitOnMethod(what, timeoutMs, [&](int32_t ms) {
        int32_t status = 0;
        // Only the bytes a chunk holds are copied; the channel gives the reader the zeros after them.
        channel_.WriteParts(head, headLength, data, dataLength, kChunkSize, ms, status);
        if (status == CSharedMemory::StatusDone)
            return Slice::Done;
        if (status != CSharedMemory::StatusTimeout || !process_.held() || process_.hasExited())
            return Slice::Failed;
        if (giveUpOnAbort && (abortRequested_.load() || ui_->sendShouldGiveUp()))
            return Slice::Failed;
        return Slice::Again;
    });
    if (end != WaitEnd::Done)
        return false;
    noteProgress();
    return true;
}

bool PhysicsProcess::sendWithin(int32_t type, const void* data, int32_t length, int32_t timeoutMs)
{
    if (length < 0)
        return false;
    return sendFramedParts(type, data, length, [&](const void* head, int32_t headLength, const void* part,
                                                   int32_t partLength) {
        return writeChunk(MethodWait::Stop, head, headLength, part, partLength, timeoutMs, false);
    });
}

bool PhysicsProcess::Send(int32_t type, const void* data, int32_t length)
{
    if (length < 0)
        return false;
    return sendFramedParts(type, data, length, [&](const void* head, int32_t headLength, const void* part,
                                                   int32_t partLength) {
        return writeChunk(MethodWait::Send, head, headLength, part, partLength, timeouts_.sendMs, true);
    });
}

bool PhysicsProcess::SendOpcode(PhysicsOpcode opcode)
{
    int32_t word = int32_t(opcode);
    return Send(MessageType::OPCODE, &word, 4);
}

bool PhysicsProcess::SendDataToProcess()
{
    if (!event_)
        return false;
    if (!SendOpcode(PhysicsOpcode::CALC) || !event_->sendEventRecords(*this))
        return false;
    for (int32_t id : event_->vehicleIds())
        if (!event_->sendVehicle(*this, id))
            return false;
    logDebugLine("Sending humans");
    for (int32_t id : event_->humanIds()) {
        logDebugLine(formatText("Sending human data for %d", id));
        if (!event_->sendHuman(*this, id))
            return false;
    }
    logDebugLine("Sending environment.");
    if (!SendOpcode(PhysicsOpcode::ENVIRON) || !event_->sendEnvironment(*this))
        return false;
    if (!SendOpcode(PhysicsOpcode::CASE) || !event_->sendCalcSettings(*this))
        return false;
    if (!SendOpcode(PhysicsOpcode::END_DATA))
        return false;
    logDebugLine("Done sending CalcData to physics.");
    return true;
}

bool PhysicsProcess::SendAndVerify()
{
    // Each pass sends the data to a freshly started method, until it accepts them and the
    // event needs no second pass, or refuses them.
    for (;;) {
        if (!SendOpcode(PhysicsOpcode::BEGIN_DATA))
            return false;
        if (!SendDataToProcess())
            return false;
        logDebugLine("Finished sending data to physics.");

        // The verdict wait is bounded, and ends when the receive thread ends (the method
        // closed the channel or died) or the user ends the method, without a verdict.
        auto deadline = deadlineAfter(timeouts_.verifyMs);
        bool secondPass = false;
        while (!secondPass) {
            int hit = LinkSignals::kTimedOut;
            const int left = remainingMs(deadline);
            if (left > 0)
                waitOnMethod(MethodWait::Verdict, left, [&](int32_t ms) {
                    hit = signals_.waitAny(0xff, ms);
                    return hit == LinkSignals::kTimedOut ? Slice::Again : Slice::Done;
                });
            switch (hit) {
            case 1:
                if (event_->prepareBodyMeshes() && !event_->clearTableModes())
                    return true;
                Stop();
                if (!Start(event_))
                    return false;
                secondPass = true;
                break;
            case 2:
                signals_.reset(2);
                Stop();
                showProcessError(lastProcessError());
                return false;
            case 5:
            case 6:
                signals_.reset(hit);
                break;
            case 7:
                break;
            default:
                if (hit == LinkSignals::kTimedOut && !endedByUser_.load())
                    logDebugLine("No verdict from the calculation method in time.");
                return false;
            }
        }
    }
}

bool PhysicsProcess::Continue()
{
    registerActive(this);
    ui_->startBusyAnimation();
    waiting_.store(0);
    pausedByUs_.store(false);
    noteProgress();
    return SendOpcode(PhysicsOpcode::STEP);
}

bool PhysicsProcess::Stop()
{
    ui_->stopBusyAnimation();
    if (!IsConnected())
        return false;

    // A method that has already ended, or whose channel is gone, is not asked nor waited for.
    // The waits keep the windows alive, and the user may end a method that does not answer.
    closingChannel_.store(true);
    auto gone = [this] { return signals_.receiveEnded() || !process_.held() || process_.hasExited(); };
    if (!gone()) {
        int32_t stop = int32_t(PhysicsOpcode::STOP);
        sendWithin(int32_t(MessageType::OPCODE), &stop, 4, timeouts_.stopWriteMs);
        waitOnMethod(MethodWait::Stop, timeouts_.stopAnswerMs, [&](int32_t ms) {
            if (!signals_.isSet(6) && !gone())
                signals_.waitAny(1u << 6, std::min(ms, kWatchSliceMs));
            return signals_.isSet(6) || gone() ? Slice::Done : Slice::Again;
        });
    }

    disconnected_.store(1);
    {
        // Under the registration lock: the active process cannot be destroyed meanwhile.
        std::lock_guard<std::mutex> lock(g_activeMutex);
        (g_activeProcess ? g_activeProcess : this)->setFinished(true);
    }
    signals_.reset(6);

    // The method's exit code is looked at every exit-poll interval, a bounded number of times;
    // one that still runs then is terminated.
    if (process_.held() && process_.exitCode() == platform::ChildProcess::kStillActive) {
        const int64_t bound = int64_t(std::max(timeouts_.exitPolls, 0)) * std::max(timeouts_.exitPollMs, 0);
        waitOnMethod(MethodWait::Stop, int32_t(std::min<int64_t>(bound, INT32_MAX)), [this](int32_t ms) {
            return process_.waitForExit(std::min(ms, std::max(timeouts_.exitPollMs, 1))) ? Slice::Done : Slice::Again;
        });
    }
    if (process_.held()) {
        if (process_.exitCode() == platform::ChildProcess::kStillActive) {
            logDebugLine("The calculation method did not end; terminating it.");
            process_.kill();
        } else {
            process_.forget();
        }
    }
    channel_.Close();
    joinReceiveThread();
    control_.close();
    return true;
}

void PhysicsProcess::releaseEvent()
{
    if (IsConnected())
        Stop();
    // The receive thread has ended with Stop: nothing stores into the event any more.
    std::lock_guard<std::recursive_mutex> lock(lock_);
    event_ = nullptr;
}

void PhysicsProcess::joinReceiveThread()
{
    if (receiver_.joinable())
        receiver_.join();
}

void PhysicsProcess::setControlRequest(int32_t request)
{
    control_.setWord(kRequestWordOffset, request);
}

int32_t PhysicsProcess::controlRequest() const
{
    return control_.word(kRequestWordOffset);
}

void PhysicsProcess::reportReadStatus(int32_t status)
{
    // A channel closed by a stop of this program is no transmission error.
    bool quiet = closingChannel_.load();
    switch (status) {
    case CSharedMemory::StatusClosed:
        if (!quiet)
            postMessage("Error transmitting data to physics:  Memory file not opened.");
        break;
    case CSharedMemory::StatusTimeout:
        postMessage("Error transmitting data to physics:  Timeout occured.");
        break;
    case CSharedMemory::StatusPeerGone:
        // During a run its loop tells the user that the method ended (one message, not two).
        if (!quiet && finished())
            postMessage("Error transmitting data to physics:  Physics disconnected.");
        channel_.Close();
        break;
    case CSharedMemory::StatusFailed:
        postMessage("Error transmitting data to physics:  Unknown error.");
        break;
    default:
        break;
    }
}

int32_t PhysicsProcess::ReadFromPhysics(void* buffer, int32_t length, int32_t timeoutMs, int32_t& status)
{
    int32_t n = channel_.Read(buffer, length, timeoutMs, status);
    reportReadStatus(status);
    return n;
}

void PhysicsProcess::receiveThread()
{
    int failures = 0;
    for (;;) {
        int32_t status = 0;
        int32_t carried = 0;
        // An output step that its chunk carries whole is stored from the channel's memory, parsed
        // straight into its track: the one copy of a run's bulk. Any other chunk is copied out,
        // only the bytes it carries (the rest of it is zeros).
        bool storedInPlace = false;
        int handled = 1;
        auto take = [&](const unsigned char* chunk, int32_t chunkCarried, int32_t chunkLength) {
            // The head is read once: the method could still change the chunk.
            unsigned char head[kHeaderSize] = {};
            std::memcpy(head, chunk, size_t(std::min(chunkCarried, kHeaderSize)));
            const int32_t type = readInt32(head);
            const int32_t total = readInt32(head + 4);
            if (chunkLength >= kHeaderSize && total >= kHeaderSize && total <= chunkCarried &&
                (type == int32_t(MessageType::VEH_OUTPUTTRACK) || type == int32_t(MessageType::HUM_OUTPUTTRACK))) {
                noteProgress();
                signals_.set(7);
                handled = HandleMessage(reinterpret_cast<const char*>(chunk) + kHeaderSize, type, total - kHeaderSize);
                storedInPlace = true;
                return true;
            }
            carried = std::min(chunkCarried, kChunkSize);
            std::memcpy(receiveBuffer_.data(), chunk, size_t(carried));
            return true;
        };
        int32_t n = channel_.VisitBlock(take, -1, status);
        reportReadStatus(status);
        if (status != CSharedMemory::StatusDone || n < kHeaderSize) {
            if (status == CSharedMemory::StatusClosed || status == CSharedMemory::StatusPeerGone)
                break;
            if (++failures >= kMaxFailedReads)
                break;
            continue;
        }
        if (storedInPlace) {
            failures = 0;
            if (handled == 0)
                break;
            continue;
        }
        if (carried < kHeaderSize)
            std::memset(receiveBuffer_.data() + carried, 0, size_t(kHeaderSize - carried));
        failures = 0;
        noteProgress();
        signals_.set(7);

        const int32_t type = readInt32(receiveBuffer_.data());
        const int32_t total = readInt32(receiveBuffer_.data() + 4);
        // The peer's length decides an allocation: anything outside the bounds ends the link.
        if (total < kHeaderSize || total > kMaxReceivedLength) {
            postMessage(formatText(languageText("ErChannelBadLength"), total));
            break;
        }
        const int32_t length = total - kHeaderSize;
        std::unique_ptr<char[]> payload(new char[size_t(length) + 1]);
        char* bytes = payload.get();
        int32_t have = std::min(length, n - kHeaderSize);
        const int32_t fromChunk = std::max(0, std::min(have, carried - kHeaderSize));
        if (fromChunk > 0)
            std::memcpy(bytes, receiveBuffer_.data() + kHeaderSize, size_t(fromChunk));
        if (have > fromChunk)
            std::memset(bytes + fromChunk, 0, size_t(have - fromChunk));
        // Continuation chunks straight into the payload; a message cut short keeps zeros where
        // its bytes are missing.
        int32_t last = n;
        bool channelEnded = false;
        while (have < length && last > 0) {
            const int32_t want = std::min(length - have, kChunkSize);
            int32_t got = 0;
            last = channel_.ReadBlock(bytes + have, want, got, -1, status);
            reportReadStatus(status);
            if (status != CSharedMemory::StatusDone) {
                last = 0;
                channelEnded = status == CSharedMemory::StatusClosed || status == CSharedMemory::StatusPeerGone;
                break;
            }
            const int32_t part = std::min(want, last);
            if (part > got)
                std::memset(bytes + have + got, 0, size_t(part - got));
            have += part;
            noteProgress();
        }
        if (have < length)
            std::memset(bytes + have, 0, size_t(length - have));
        // A channel that ended inside the message has been reported; no read follows it.
        if (HandleMessage(bytes, type, length) == 0 || channelEnded)
            break;
    }
    channel_.Close();
    signals_.setReceiveEnded(true);
}

int PhysicsProcess::HandleMessage(const char* payload, int32_t type, int32_t length)
{
    const int32_t word = length >= 4 ? readInt32(payload) : 0;
    switch (type) {
    case int32_t(MessageType::OPCODE):
        switch (word) {
        case int32_t(PhysicsOpcode::RUN):
            signals_.set(0);
            break;
        case int32_t(PhysicsOpcode::PAUSED):
            signals_.set(4);
            break;
        case int32_t(PhysicsOpcode::OUTPUT_STEP):
            if (!waiting_.load())
                signals_.set(3);
            break;
        case int32_t(PhysicsOpcode::FINISHED):
            signals_.set(5);
            break;
        case int32_t(PhysicsOpcode::STOP):
            signals_.set(6);
            return 0;
        case 4: case 6: case 7: case 8: case 9: case 27: case 28: case 29: case 30: case 34:
        case 37: case 38: case 39: case 41: case 42: case 43: case 100: case 103:
            break;
        default:
            postMessage(formatText("Unhandled OPCODE: %d", word));
            break;
        }
        return 1;
    case int32_t(MessageType::VERIFY_SUCCESS):
        signals_.set(1);
        return 1;
    case int32_t(MessageType::VERIFY_ERROR):
        signals_.set(2);
        return 1;
    case int32_t(MessageType::ERROR_MSG):
        if (length >= 4)
            setLastProcessError(word);
        return 1;
    default:
        break;
    }
    if (!event_)
        return 1;
    const bool locked = (type >= 2 && type <= 9) || (type >= 88 && type <= 108);
    if (locked) {
        std::lock_guard<std::recursive_mutex> lock(lock_);
        event_->storeMessage(type, payload, length);
    } else if (type == int32_t(MessageType::RPT_COLLISION_IMPULSE)) {
        event_->storeMessage(type, payload, length);
    } else {
        return 1;  // no handler: dropped
    }
    if (type == int32_t(MessageType::RPT_COLLISION_VEH) || type == int32_t(MessageType::RPT_COLLISION_IMPULSE))
        ui_->postDamageStudioRefresh(event_->eventId());
    return 1;
}

void PhysicsProcess::showProcessError(int32_t code)
{
    if (code < -1000000000) {
        ShowLocatedError(code);
        return;
    }
    showMessage(errorCodeText(code), MsgButtons::Ok, MsgIcon::Error);
    setLastProcessError(0);
}

void PhysicsProcess::ShowLocatedError(int32_t code)
{
    const int64_t x = (-int64_t(code)) % 1000000000;
    const int slot = int(x / 10000000);
    const int axle = int(x / 1000000 % 10);
    const int side = int(x / 100000 % 10);
    const int tire = int(x / 10000 % 10);
    const int error = int(x % 10000);

    std::string text = errorCodeText(-error);
    std::string vehicleName;
    int tires = 0;
    // A slot the event does not have gives the error without its place.
    if (event_ && event_->vehiclePlace(slot, axle, side, vehicleName, tires)) {
        static const char* const axles[] = {"VeAxle1", "VeAxle2", "VeAxle3"};
        static const char* const sides[] = {"VeRightSide", "VeLeftSide"};
        std::string place = vehicleName + ", " + languageText(axle < 3 ? axles[axle] : "VeBadAxle") + ", " +
                            languageText(side < 2 ? sides[side] : "VeNoSide") + " Side";
        if (tire < 9 && tires >= 2)
            place += ", " + languageText(tire == 0 ? "OuterOut" : "InnerOut");
        text += "\n\n" + place;
    }
    showMessage(text, MsgButtons::Ok, MsgIcon::Error);
    setLastProcessError(0);
}

std::array<unsigned char, 12> calcSettingsRecord(const Configuration* configuration)
{
    const UserPrefs defaults;
    const UserPrefs& prefs = configuration ? configuration->userPrefs : defaults;
    std::array<unsigned char, 12> record {};
    writeInt32(record.data(), prefs.diagLevel);
    writeInt32(record.data() + 4, configuration ? configuration->totalMassDimensions : 0);
    std::memcpy(record.data() + 8, &prefs.skidMarkDelta, 4);
    return record;
}

bool sendCalcSettings(PhysicsProcess& process)
{
    std::array<unsigned char, 12> record = calcSettingsRecord(theConfiguration());
    return process.Send(MessageType::CASE_DIAGNOSTIC_LEVEL, record.data(), int32_t(record.size()));
}

PhysicsProcess::Timeouts readLinkTimeouts(const std::string& profilePath)
{
    PhysicsProcess::Timeouts t;
    if (profilePath.empty())
        return t;
    static const char* const kSection = "Calculation Method Waits";
    struct Entry {
        const char* key;
        int32_t* value;
        int32_t lowest;
    };
    const Entry entries[] = {
        {"HandshakeMs", &t.handshakeMs, 0},     {"SendMs", &t.sendMs, -1},
        {"VerifyMs", &t.verifyMs, 0},           {"StopWriteMs", &t.stopWriteMs, 0},
        {"StopAnswerMs", &t.stopAnswerMs, 0},   {"ExitPollMs", &t.exitPollMs, 1},
        {"ExitPolls", &t.exitPolls, 0},         {"RestartDelayMs", &t.restartDelayMs, 0},
        {"OfferToEndAfterMs", &t.offerEndMs, 0},
    };
    for (const Entry& e : entries) {
        const std::string text = platform::getProfileString(profilePath, kSection, e.key, "", 32);
        if (text.empty()) {
            platform::writeProfileString(profilePath, kSection, e.key, std::to_string(*e.value));
            continue;
        }
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (errno == 0 && end && *end == '\0' && value >= e.lowest && value <= INT32_MAX)
            *e.value = int32_t(value);
        else
            logDebugLine(formatText("Setting %s of %s is not a number of milliseconds in range; %d is used", e.key,
                                    kSection, *e.value));
    }
    return t;
}
