#include "platform/CSharedMemory.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <linux/futex.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr uint32_t kReadyMagic = 0x51454c44;  // set last by the creating end
constexpr unsigned kSeals = F_SEAL_SHRINK | F_SEAL_GROW;

// The states of a slot.
constexpr int32_t kFree = 0;     // it may take a block
constexpr int32_t kFilling = 1;  // a writer has claimed it and is copying
constexpr int32_t kFull = 2;     // a block waits for its reader

// How long a transfer looks at a word without sleeping before it blocks: a peer on another
// processor usually answers within microseconds, far sooner than a sleep and wake-up. Spins are
// made only while they have lately been answered; one wait in kProbeEvery still spins, to learn
// when they pay again.
constexpr int64_t kSpinNs = 30000;
constexpr int kMaxSpinCredit = 16;
constexpr unsigned kProbeEvery = 32;

size_t roundUp(size_t value, size_t unit)
{
    return (value + unit - 1) / unit * unit;
}

int64_t monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t deadlineAfter(int32_t timeoutMs)
{
    return timeoutMs < 0 ? INT64_MAX : monotonicNs() + int64_t(timeoutMs) * 1000000;
}

// A hint to the processor inside a spin loop.
inline void cpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

void sleepMs(int ms)
{
    timespec ts {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

int32_t load(const int32_t* word)
{
    return __atomic_load_n(word, __ATOMIC_SEQ_CST);
}

void store(int32_t* word, int32_t value)
{
    __atomic_store_n(word, value, __ATOMIC_SEQ_CST);
}

// True while a process with that id exists and has not ended (a zombie counts as ended); for
// systems without process descriptors.
bool processLives(int pid)
{
    if (pid <= 0)
        return false;
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    FILE* file = std::fopen(path, "r");
    if (!file)
        return true;
    char line[512] = {};
    size_t n = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[n] = 0;
    const char* close = std::strrchr(line, ')');
    if (close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X'))
        return false;
    return true;
}

// A descriptor that becomes readable when the process ends; -1 when there is none (then the
// process is looked at through processLives).
int processDescriptor(int pid)
{
    if (pid <= 0)
        return -1;
    return int(syscall(SYS_pidfd_open, pid, 0));
}

bool descriptorSaysEnded(int pidFd)
{
    pollfd pfd {pidFd, POLLIN, 0};
    return ::poll(&pfd, 1, 0) > 0;
}

}  // namespace

// The control block at the start of the memory. Every word is written by one end and read by
// the other; none of them is trusted beyond what this end can check. methods/README.md gives its
// layout to the authors of method programs.
struct CSharedMemory::Control {
    uint32_t magic;
    int32_t channelSize;
    int32_t slotCount;
    int32_t reserved;
    struct Slot {
        int32_t state;    // kFree, kFilling or kFull
        int32_t length;   // the block in the slot: its length,
        int32_t carried;  // and the bytes it carries (the rest are zeros)
        int32_t waiters;  // threads sleeping on the state word
    };
    struct Side {
        int32_t open;     // 1 while that end is open
        int32_t pid;      // its process
        int32_t waiters;  // threads sleeping on the open word
        int32_t reserved;
        Slot slots[kSlots];  // its inbound ring
    } sides[2];
};

namespace {

// The two rings follow the control block, side 0's first; each slot is the channel size rounded
// up to 64 bytes.
size_t slotBytes(int32_t size)
{
    return roundUp(size_t(size), 64);
}

size_t totalBytes(int32_t size)
{
    return CSharedMemory::kControlBytes + 2 * size_t(CSharedMemory::kSlots) * slotBytes(size);
}

}  // namespace

CSharedMemory::CSharedMemory() = default;

CSharedMemory::~CSharedMemory()
{
    Close();
}

unsigned char* CSharedMemory::slotBuffer(int side, int slot) const
{
    return base_ + kControlBytes + (size_t(side) * kSlots + size_t(slot)) * slotBytes(size_);
}

bool CSharedMemory::mapMemory(int fd, size_t bytes)
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED)
        return false;
    base_ = static_cast<unsigned char*>(p);
    mappedBytes_ = bytes;
    control_ = reinterpret_cast<Control*>(base_);
    return true;
}

void CSharedMemory::release()
{
    if (base_)
        munmap(base_, mappedBytes_);
    base_ = nullptr;
    control_ = nullptr;
    mappedBytes_ = 0;
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (peerPidFd_ >= 0)
        ::close(peerPidFd_);
    peerPidFd_ = -1;
    peerPid_ = 0;
    peerLost_.store(false);
    lastLivenessNs_.store(0);
    size_ = 0;
}

int CSharedMemory::Create(int32_t size)
{
    static_assert(sizeof(Control) <= kControlBytes, "the control block fits its slot");
    std::lock_guard<std::mutex> closeLock(closeMutex_);
    if (!closed_.load() || base_ || size <= 0 || size > kMaxSize)
        return 0;
    const size_t total = totalBytes(size);
    int fd = int(syscall(SYS_memfd_create, "QELComm", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (fd < 0)
        return 0;
    // Sealed before anyone else sees it: no end can shrink the memory under the other.
    if (ftruncate(fd, off_t(total)) != 0 || fcntl(fd, F_ADD_SEALS, kSeals | F_SEAL_SEAL) != 0 ||
        !mapMemory(fd, total)) {
        ::close(fd);
        release();
        return 0;
    }
    fd_ = fd;
    size_ = size;
    side_ = 0;
    peer_ = 1;
    control_->channelSize = size;
    control_->slotCount = kSlots;
    control_->sides[0] = {};
    control_->sides[1] = {};
    control_->sides[0].open = 1;
    control_->sides[0].pid = int32_t(getpid());
    writeIndex_ = 0;
    readIndex_ = 0;
    __atomic_store_n(&control_->magic, kReadyMagic, __ATOMIC_RELEASE);
    return 1;
}

int CSharedMemory::Open(int peerPid, int32_t handshakeTimeoutMs)
{
    return Open(peerPid, handshakeTimeoutMs, {});
}

int CSharedMemory::Open(int peerPid, int32_t handshakeTimeoutMs, const std::function<bool()>& keepWaiting)
{
    std::lock_guard<std::mutex> closeLock(closeMutex_);
    if (!closed_.load() || !base_ || side_ != 0)
        return 0;
    // The peer has its own copy of the descriptor by now.
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    peerPid_ = peerPid;
    peerPidFd_ = processDescriptor(peerPid);
    if (peerPid > 0 && peerPidFd_ < 0 && errno == ESRCH) {
        release();
        return 0;
    }
    const int64_t deadline = deadlineAfter(handshakeTimeoutMs < 0 ? 0 : handshakeTimeoutMs);
    int32_t* joined = &control_->sides[1].open;
    for (;;) {
        const int32_t seen = load(joined);
        if (seen == 1)
            break;
        if (peerPid > 0 && (peerPidFd_ >= 0 ? descriptorSaysEnded(peerPidFd_) : !processLives(peerPid)))
            break;
        if (!waitOn(joined, &control_->sides[1].waiters, seen, deadline))
            break;
        if (load(joined) != 1 && keepWaiting && !keepWaiting())
            break;
    }
    if (load(joined) != 1) {
        // Given up: a peer that joins late finds this end gone.
        store(&control_->sides[0].open, 0);
        wake(&control_->sides[0].open, &control_->sides[0].waiters);
        release();
        return 0;
    }
    {
        std::lock_guard<std::mutex> users(usersMutex_);
        closed_.store(false);
    }
    return 1;
}

int CSharedMemory::Join(int descriptor, int32_t size, int32_t handshakeTimeoutMs)
{
    std::lock_guard<std::mutex> closeLock(closeMutex_);
    if (!closed_.load() || base_ || descriptor < 0 || size <= 0 || size > kMaxSize)
        return 0;
    const size_t total = totalBytes(size);
    struct stat st {};
    const int seals = fcntl(descriptor, F_GET_SEALS);
    if (fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) != total || seals < 0 ||
        (unsigned(seals) & kSeals) != kSeals)
        return 0;
    if (!mapMemory(descriptor, total))
        return 0;
    size_ = size;
    const int64_t deadline = deadlineAfter(handshakeTimeoutMs < 0 ? 0 : handshakeTimeoutMs);
    while (__atomic_load_n(&control_->magic, __ATOMIC_ACQUIRE) != kReadyMagic && monotonicNs() < deadline)
        sleepMs(1);
    const int creatorPid = load(&control_->sides[0].pid);
    int32_t free = 0;
    bool ok = __atomic_load_n(&control_->magic, __ATOMIC_ACQUIRE) == kReadyMagic && control_->channelSize == size &&
              load(&control_->slotCount) == kSlots && load(&control_->sides[0].open) == 1 &&
              __atomic_compare_exchange_n(&control_->sides[1].open, &free, 1, false, __ATOMIC_SEQ_CST,
                                          __ATOMIC_SEQ_CST);
    if (!ok) {
        release();
        return 0;
    }
    store(&control_->sides[1].pid, int32_t(getpid()));
    wake(&control_->sides[1].open, &control_->sides[1].waiters);
    side_ = 1;
    peer_ = 0;
    writeIndex_ = 0;
    readIndex_ = 0;
    peerPid_ = creatorPid == int32_t(getpid()) ? 0 : creatorPid;
    peerPidFd_ = processDescriptor(peerPid_);
    {
        std::lock_guard<std::mutex> users(usersMutex_);
        closed_.store(false);
    }
    return 1;
}

bool CSharedMemory::beginTransfer()
{
    std::lock_guard<std::mutex> lock(usersMutex_);
    if (closed_.load())
        return false;
    ++users_;
    return true;
}

void CSharedMemory::endTransfer()
{
    std::lock_guard<std::mutex> lock(usersMutex_);
    if (--users_ == 0)
        usersDone_.notify_all();
}

// The peer closed its end or its process ended; once seen, it stays so.
bool CSharedMemory::peerGone()
{
    if (peerLost_.load())
        return true;
    const bool gone = load(&control_->sides[peer_].open) != 1 ||
                      (peerPidFd_ >= 0 ? descriptorSaysEnded(peerPidFd_) : peerPid_ > 0 && !processLives(peerPid_));
    if (gone)
        peerLost_.store(true);
    return gone;
}

// Sleeps while the word still holds what was seen, for one slice at most. False once the deadline
// has passed. The word's waiter count tells the other end to wake it.
bool CSharedMemory::waitOn(int32_t* word, int32_t* waiters, int32_t seen, int64_t deadlineNs)
{
    const int64_t now = monotonicNs();
    if (now >= deadlineNs)
        return false;
    const int64_t sliceNs = std::min<int64_t>(deadlineNs - now, int64_t(kLivenessSliceMs) * 1000000);
    timespec ts {time_t(sliceNs / 1000000000), long(sliceNs % 1000000000)};
    __atomic_add_fetch(waiters, 1, __ATOMIC_SEQ_CST);
    if (load(word) == seen && !closed_.load())
        syscall(SYS_futex, word, FUTEX_WAIT, seen, &ts, nullptr, 0);
    __atomic_sub_fetch(waiters, 1, __ATOMIC_SEQ_CST);
    return true;
}

// Wakes whoever sleeps on the word (after it was changed).
void CSharedMemory::wake(int32_t* word, const int32_t* waiters)
{
    if (load(waiters) != 0)
        syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

// Whether the peer's process is to be looked at before a sleep: once a slice at most, since a
// wake-up usually comes long before (a look is a system call).
bool CSharedMemory::livenessDue()
{
    const int64_t now = monotonicNs();
    if (now - lastLivenessNs_.load(std::memory_order_relaxed) < int64_t(kLivenessSliceMs) * 1000000)
        return false;
    lastLivenessNs_.store(now, std::memory_order_relaxed);
    return true;
}

// Looks at the word without sleeping for a short while, when spins have lately been answered;
// true once it holds the value wanted. A slot passes through its states within microseconds while
// a peer on another processor copies, far sooner than a sleep and a wake-up; on a busy machine
// the peer is not running, and the spin would only keep it from a processor.
bool CSharedMemory::spinUntil(const int32_t* word, int32_t wanted, SpinRecord& record)
{
    static const bool multiProcessor = sysconf(_SC_NPROCESSORS_ONLN) > 1;
    if (!multiProcessor)
        return false;
    const int credit = record.credit.load(std::memory_order_relaxed);
    if (credit <= 0 && record.unspun.fetch_add(1, std::memory_order_relaxed) % kProbeEvery != 0)
        return false;
    const int64_t until = monotonicNs() + kSpinNs;
    for (int i = 1;; ++i) {
        if (__atomic_load_n(word, __ATOMIC_ACQUIRE) == wanted) {
            record.credit.store(std::min(std::max(credit, 0) + 1, kMaxSpinCredit), std::memory_order_relaxed);
            return true;
        }
        if (closed_.load(std::memory_order_relaxed))
            return false;
        cpuRelax();
        if (i % 64 == 0 && monotonicNs() >= until) {
            record.credit.store(credit > 0 ? credit / 2 - 1 : 0, std::memory_order_relaxed);
            return false;
        }
    }
}

int32_t CSharedMemory::Read(void* buffer, int32_t length, int32_t timeoutMs, int32_t& status)
{
    if (length < 0 || length > size_) {
        status = isOpen() ? StatusTooLarge : StatusClosed;
        return 0;
    }
    int32_t carried = 0;
    if (ReadBlock(buffer, length, carried, timeoutMs, status) == 0 && status != StatusDone)
        return 0;
    // What the block did not carry, and what lies beyond a shorter block, reads as zeros.
    std::memset(static_cast<unsigned char*>(buffer) + carried, 0, size_t(length - carried));
    return length;
}

int32_t CSharedMemory::ReadBlock(void* buffer, int32_t capacity, int32_t& carried, int32_t timeoutMs, int32_t& status)
{
    carried = 0;
    auto copy = [&](const unsigned char* bytes, int32_t blockCarried, int32_t) {
        if (capacity < 0)
            return false;  // the block stays for a read that fits
        carried = std::min(blockCarried, capacity);
        std::memcpy(buffer, bytes, size_t(carried));
        return true;
    };
    return VisitBlock(copy, timeoutMs, status);
}

int32_t CSharedMemory::VisitBlock(BlockVisitor visit, void* context, int32_t timeoutMs, int32_t& status)
{
    status = StatusDone;
    if (!beginTransfer()) {
        status = StatusClosed;
        return 0;
    }
    // Ended however the visit ends (it may throw).
    struct Transfer {
        CSharedMemory& channel;
        ~Transfer() { channel.endTransfer(); }
    } transfer {*this};
    const int64_t deadline = deadlineAfter(timeoutMs);
    int32_t result = 0;
    std::lock_guard<std::mutex> reader(readMutex_);
    const int slot = int(readIndex_ % kSlots);
    Control::Slot& ours = control_->sides[side_].slots[slot];
    int32_t* state = &ours.state;
    for (bool spun = false;;) {
        const int32_t seen = load(state);
        // A block that arrived before this end closed or the peer left is still delivered.
        if (seen == kFull) {
            // The peer's words are kept within this end's channel size.
            const int32_t blockLength = std::clamp(load(&ours.length), 0, size_);
            const int32_t blockCarried = std::clamp(load(&ours.carried), 0, blockLength);
            if (!visit(context, slotBuffer(side_, slot), blockCarried, blockLength)) {
                status = StatusTooLarge;
                break;
            }
            store(state, kFree);
            wake(state, &ours.waiters);
            ++readIndex_;
            result = blockLength;
            break;
        }
        if (closed_.load()) {
            status = StatusClosed;
            break;
        }
        // The peer's open word first; whether its process lives (a system call) only before
        // sleeping, and once a slice at most.
        if (peerLost_.load() || load(&control_->sides[peer_].open) != 1) {
            status = StatusPeerGone;
            break;
        }
        if (!spun && spinUntil(state, kFull, readSpins_)) {
            spun = true;
            continue;
        }
        spun = false;
        if (livenessDue() && peerGone()) {
            status = StatusPeerGone;
            break;
        }
        if (!waitOn(state, &ours.waiters, seen, deadline)) {
            status = StatusTimeout;
            break;
        }
    }
    return result;
}

int32_t CSharedMemory::Write(const void* buffer, int32_t length, int32_t timeoutMs, int32_t& status)
{
    return WriteParts(buffer, length, nullptr, 0, length, timeoutMs, status);
}

int32_t CSharedMemory::WriteParts(const void* head, int32_t headLength, const void* data, int32_t dataLength,
                                  int32_t blockLength, int32_t timeoutMs, int32_t& status)
{
    status = StatusDone;
    if (!beginTransfer()) {
        status = StatusClosed;
        return 0;
    }
    const int64_t deadline = deadlineAfter(timeoutMs);
    int32_t result = 0;
    std::lock_guard<std::mutex> writer(writeMutex_);
    const int slot = int(writeIndex_ % kSlots);
    Control::Slot& theirs = control_->sides[peer_].slots[slot];
    int32_t* state = &theirs.state;
    const int64_t carried = int64_t(headLength) + int64_t(dataLength);
    for (bool spun = false;;) {
        // A closed channel and a peer that is gone take priority over free space; whether the
        // peer's process still lives is looked at once a slice at most (a system call per block
        // would halve the rate of a stream).
        if (closed_.load()) {
            status = StatusClosed;
            break;
        }
        if (peerLost_.load() || load(&control_->sides[peer_].open) != 1 || (livenessDue() && peerGone())) {
            status = StatusPeerGone;
            break;
        }
        int32_t seen = load(state);
        if (seen == kFree) {
            if (blockLength < 0 || blockLength > size_ || headLength < 0 || dataLength < 0 || carried > blockLength) {
                status = StatusTooLarge;  // the buffer stays free
                break;
            }
            // Claimed until marked full: no other writer can take it.
            if (__atomic_compare_exchange_n(state, &seen, kFilling, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST)) {
                unsigned char* to = slotBuffer(peer_, slot);
                if (headLength > 0)
                    std::memcpy(to, head, size_t(headLength));
                if (dataLength > 0)
                    std::memcpy(to + headLength, data, size_t(dataLength));
                store(&theirs.length, blockLength);
                store(&theirs.carried, int32_t(carried));
                store(state, kFull);
                wake(state, &theirs.waiters);
                ++writeIndex_;
                result = blockLength;
                break;
            }
            continue;  // the peer changed the word meanwhile: look again
        }
        if (!spun && spinUntil(state, kFree, writeSpins_)) {
            spun = true;
            continue;
        }
        spun = false;
        // The ring is full: the writer sleeps until half of it is free again (the reader frees
        // the slots in order), so that a stream is handed over in batches, not block by block.
        Control::Slot& later = control_->sides[peer_].slots[(slot + kSlots / 2) % kSlots];
        const int32_t laterSeen = load(&later.state);
        const bool waitForHalf = laterSeen != kFree;
        if (!waitOn(waitForHalf ? &later.state : state, waitForHalf ? &later.waiters : &theirs.waiters,
                    waitForHalf ? laterSeen : seen, deadline)) {
            status = StatusTimeout;
            break;
        }
    }
    endTransfer();
    return result;
}

void CSharedMemory::Close()
{
    std::lock_guard<std::mutex> closeLock(closeMutex_);
    if (closed_.load()) {
        // A created end that never opened gives its memory up.
        if (base_) {
            store(&control_->sides[side_].open, 0);
            release();
        }
        return;
    }
    {
        std::lock_guard<std::mutex> users(usersMutex_);
        closed_.store(true);
    }
    store(&control_->sides[side_].open, 0);
    // Every sleeper of either end looks again at once: the peer sees this end gone, a thread of
    // this process sees the channel closed.
    syscall(SYS_futex, &control_->sides[side_].open, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
    for (Control::Side& side : control_->sides)
        for (Control::Slot& slot : side.slots)
            syscall(SYS_futex, &slot.state, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
    {
        std::unique_lock<std::mutex> users(usersMutex_);
        usersDone_.wait(users, [this] { return users_ == 0; });
    }
    release();
}
