#include "platform/CSharedMemory.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr uint32_t kReadyMagic = 0x51454c43;  // set last by the creating end
constexpr int32_t kMaxChannelSize = 1 << 28;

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

// True while a process with that id exists and has not ended (a zombie counts as ended).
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

}  // namespace

struct CSharedMemory::Control {
    std::atomic<uint32_t> ready;
    int32_t channelSize;
    pthread_mutex_t mutex;  // robust: a process that dies holding it does not block the other
    pthread_cond_t cond;    // broadcast on every change of the words below
    int32_t waiters;        // threads waiting on the condition
    struct Side {
        int32_t open;     // 1 while that end is open
        int32_t pid;      // its process
        int32_t written;  // 1: a block waits in its inbound buffer
        int32_t free;     // 1: its inbound buffer may take a block
    } sides[2];
};

namespace {

// The control block's slot at the start of the object; the two buffer regions follow it.
constexpr size_t controlBytes()
{
    return 256;
}

size_t regionBytes(int32_t size)
{
    return roundUp(size_t(size) + 4, 64);
}

// Locks the control mutex; a mutex left by a dead process is taken over.
void lockControl(pthread_mutex_t* mutex)
{
    if (pthread_mutex_lock(mutex) == EOWNERDEAD)
        pthread_mutex_consistent(mutex);
}

}  // namespace

static_assert(sizeof(std::atomic<uint32_t>) == 4, "the ready word is shared between processes");

CSharedMemory::CSharedMemory() = default;

CSharedMemory::~CSharedMemory()
{
    Close();
}

std::string CSharedMemory::uniqueName(const std::string& base)
{
    unsigned char bytes[12] = {};
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            // No random source: fall back to the process id and the clock, still per run.
            uint64_t mix = uint64_t(monotonicNs()) ^ (uint64_t(getpid()) << 40);
            std::memcpy(bytes, &mix, sizeof mix);
            break;
        }
        got += size_t(n);
    }
    std::string name = base + ".";
    static const char hex[] = "0123456789abcdef";
    for (unsigned char b : bytes) {
        name += hex[b >> 4];
        name += hex[b & 15];
    }
    return name;
}

int CSharedMemory::Open(const std::string& name, int32_t size, int32_t handshakeTimeoutMs)
{
    static_assert(sizeof(Control) <= 256, "control block fits its slot");
    std::lock_guard<std::mutex> closeLock(closeMutex_);
    if (!closed_.load())
        return 0;
    if (name.empty() || name.size() >= 250 || name.find('/') != std::string::npos || size <= 0 ||
        size > kMaxChannelSize)
        return 0;
    const std::string path = "/" + name;
    const size_t total = controlBytes() + 2 * regionBytes(size);
    const int64_t deadline = deadlineAfter(handshakeTimeoutMs < 0 ? 0 : handshakeTimeoutMs);

    for (;;) {
        int fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            // First end: build the object, then wait for the second.
            void* p = MAP_FAILED;
            if (fchmod(fd, 0600) == 0 && ftruncate(fd, off_t(total)) == 0)
                p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            ::close(fd);
            if (p == MAP_FAILED) {
                shm_unlink(path.c_str());
                return 0;
            }
            auto* base = static_cast<unsigned char*>(p);
            auto* control = reinterpret_cast<Control*>(base);
            pthread_mutexattr_t ma;
            pthread_mutexattr_init(&ma);
            pthread_mutexattr_setpshared(&ma, PTHREAD_PROCESS_SHARED);
            pthread_mutexattr_setrobust(&ma, PTHREAD_MUTEX_ROBUST);
            pthread_mutex_init(&control->mutex, &ma);
            pthread_mutexattr_destroy(&ma);
            pthread_condattr_t ca;
            pthread_condattr_init(&ca);
            pthread_condattr_setpshared(&ca, PTHREAD_PROCESS_SHARED);
            pthread_condattr_setclock(&ca, CLOCK_MONOTONIC);
            pthread_cond_init(&control->cond, &ca);
            pthread_condattr_destroy(&ca);
            control->channelSize = size;
            int32_t header = size;  // the channel-size word in front of side 0's buffer
            std::memcpy(base + controlBytes(), &header, 4);
            control->sides[0] = {1, int32_t(getpid()), 0, 1};
            control->sides[1] = {0, 0, 0, 1};
            control->ready.store(kReadyMagic, std::memory_order_release);

            base_ = base;
            mappedBytes_ = total;
            control_ = control;
            lockControl(&control->mutex);
            while (!control->sides[1].open && monotonicNs() < deadline)
                waitSlice(deadline);
            bool joined = control->sides[1].open != 0;
            int peerPid = control->sides[1].pid;
            if (!joined)
                control->sides[0].open = 0;
            pthread_mutex_unlock(&control->mutex);
            shm_unlink(path.c_str());  // both ends open (or given up): nobody else may join
            if (!joined) {
                unmap();
                return 0;
            }
            side_ = 0;
            peer_ = 1;
            peerPid_ = peerPid;
            break;
        }
        if (errno != EEXIST)
            return 0;

        // Second end: join the object the first one made.
        fd = shm_open(path.c_str(), O_RDWR, 0);
        if (fd < 0) {
            if (errno != ENOENT || monotonicNs() >= deadline)
                return 0;
            sleepMs(1);
            continue;
        }
        struct stat st {};
        if (fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
            ::close(fd);
            return 0;
        }
        if (size_t(st.st_size) < controlBytes()) {  // still being sized by its creator
            ::close(fd);
            if (monotonicNs() >= deadline)
                return 0;
            sleepMs(1);
            continue;
        }
        void* head = mmap(nullptr, controlBytes(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (head == MAP_FAILED) {
            ::close(fd);
            return 0;
        }
        auto* control = reinterpret_cast<Control*>(head);
        while (control->ready.load(std::memory_order_acquire) != kReadyMagic && monotonicNs() < deadline)
            sleepMs(1);
        bool usable = control->ready.load(std::memory_order_acquire) == kReadyMagic &&
                      control->channelSize == size && size_t(st.st_size) == total;
        munmap(head, controlBytes());
        if (!usable) {
            ::close(fd);
            return 0;
        }
        void* p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ::close(fd);
        if (p == MAP_FAILED)
            return 0;
        base_ = static_cast<unsigned char*>(p);
        mappedBytes_ = total;
        control_ = reinterpret_cast<Control*>(base_);
        lockControl(&control_->mutex);
        bool creatorWaits = control_->sides[0].open != 0;
        bool sideFree = control_->sides[1].open == 0;
        if (creatorWaits && sideFree) {
            control_->sides[1] = {1, int32_t(getpid()), 0, 1};
            peerPid_ = control_->sides[0].pid;
            pthread_cond_broadcast(&control_->cond);
        }
        pthread_mutex_unlock(&control_->mutex);
        if (!sideFree) {  // both sides taken
            unmap();
            return 0;
        }
        if (!creatorWaits) {  // its creator gave up; a new one may come
            unmap();
            if (monotonicNs() >= deadline)
                return 0;
            sleepMs(1);
            continue;
        }
        shm_unlink(path.c_str());
        side_ = 1;
        peer_ = 0;
        break;
    }

    size_ = size;
    peerPidFd_ = int(syscall(SYS_pidfd_open, peerPid_, 0));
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

bool CSharedMemory::peerGone()
{
    if (!control_->sides[peer_].open)
        return true;
    if (peerPidFd_ >= 0) {
        pollfd pfd {peerPidFd_, POLLIN, 0};
        return ::poll(&pfd, 1, 0) > 0;
    }
    return !processLives(peerPid_);
}

// One slice of a wait on the control condition (control mutex held). False once the deadline passed.
bool CSharedMemory::waitSlice(int64_t deadlineNs)
{
    int64_t now = monotonicNs();
    if (now >= deadlineNs)
        return false;
    int64_t until = std::min<int64_t>(deadlineNs, now + int64_t(kLivenessSliceMs) * 1000000);
    timespec ts {time_t(until / 1000000000), long(until % 1000000000)};
    ++control_->waiters;
    if (pthread_cond_timedwait(&control_->cond, &control_->mutex, &ts) == EOWNERDEAD)
        pthread_mutex_consistent(&control_->mutex);
    --control_->waiters;
    return true;
}

// Waits briefly without sleeping for a word of the control block to become non-zero: a peer on
// another processor usually answers within microseconds, far sooner than a sleep and wake-up.
bool CSharedMemory::spinFor(const int32_t* word)
{
    static const bool multiProcessor = sysconf(_SC_NPROCESSORS_ONLN) > 1;
    if (!multiProcessor)
        return false;
    const int64_t until = monotonicNs() + kSpinNs;
    for (int i = 1;; ++i) {
        if (__atomic_load_n(word, __ATOMIC_ACQUIRE))
            return true;
        if (closed_.load(std::memory_order_relaxed))
            return false;
        cpuRelax();
        if (i % 64 == 0 && monotonicNs() >= until)
            return false;
    }
}

// Wakes the waiters of the control condition, after the control mutex was released.
void CSharedMemory::wakeWaiters(bool anyWaiting)
{
    if (anyWaiting)
        pthread_cond_broadcast(&control_->cond);
}

int32_t CSharedMemory::Read(void* buffer, int32_t length, int32_t timeoutMs, int32_t& status)
{
    status = StatusDone;
    if (!beginTransfer()) {
        status = StatusClosed;
        return 0;
    }
    const int64_t deadline = deadlineAfter(timeoutMs);
    int32_t result = 0;
    Control::Side& mine = control_->sides[side_];
    spinFor(&mine.written);
    lockControl(&control_->mutex);
    bool take = false;
    for (;;) {
        if (mine.written) {
            if (length < 0 || length > control_->channelSize) {
                status = StatusTooLarge;  // the block stays for a read that fits
                break;
            }
            take = true;
            break;
        }
        if (closed_.load()) {
            status = StatusClosed;
            break;
        }
        if (peerGone()) {
            status = StatusPeerGone;
            break;
        }
        if (!waitSlice(deadline)) {
            status = StatusTimeout;
            break;
        }
    }
    pthread_mutex_unlock(&control_->mutex);
    if (take) {
        // The block is ours until the buffer is marked free; the writer does not touch it.
        std::memcpy(buffer, base_ + controlBytes() + size_t(side_) * regionBytes(size_) + 4, size_t(length));
        lockControl(&control_->mutex);
        mine.written = 0;
        __atomic_store_n(&mine.free, 1, __ATOMIC_RELEASE);
        bool anyWaiting = control_->waiters > 0;
        pthread_mutex_unlock(&control_->mutex);
        wakeWaiters(anyWaiting);
        result = length;
    }
    endTransfer();
    return result;
}

int32_t CSharedMemory::Write(const void* buffer, int32_t length, int32_t timeoutMs, int32_t& status)
{
    status = StatusDone;
    if (!beginTransfer()) {
        status = StatusClosed;
        return 0;
    }
    const int64_t deadline = deadlineAfter(timeoutMs);
    int32_t result = 0;
    Control::Side& theirs = control_->sides[peer_];
    spinFor(&theirs.free);
    lockControl(&control_->mutex);
    bool put = false;
    for (;;) {
        if (closed_.load()) {
            status = StatusClosed;
            break;
        }
        if (peerGone()) {  // a lost peer takes priority over free space
            status = StatusPeerGone;
            break;
        }
        if (theirs.free) {
            if (length < 0 || length > control_->channelSize) {
                status = StatusTooLarge;  // the buffer stays free
                break;
            }
            theirs.free = 0;  // ours until marked written; no other writer can take it
            put = true;
            break;
        }
        if (!waitSlice(deadline)) {
            status = StatusTimeout;
            break;
        }
    }
    pthread_mutex_unlock(&control_->mutex);
    if (put) {
        std::memcpy(base_ + controlBytes() + size_t(peer_) * regionBytes(size_) + 4, buffer, size_t(length));
        lockControl(&control_->mutex);
        __atomic_store_n(&theirs.written, 1, __ATOMIC_RELEASE);
        bool anyWaiting = control_->waiters > 0;
        pthread_mutex_unlock(&control_->mutex);
        wakeWaiters(anyWaiting);
        result = length;
    }
    endTransfer();
    return result;
}

void CSharedMemory::Close()
{
    std::lock_guard<std::mutex> closeLock(closeMutex_);
    {
        std::lock_guard<std::mutex> users(usersMutex_);
        if (closed_.load())
            return;
        closed_.store(true);
    }
    lockControl(&control_->mutex);
    control_->sides[side_].open = 0;
    pthread_cond_broadcast(&control_->cond);
    pthread_mutex_unlock(&control_->mutex);
    {
        std::unique_lock<std::mutex> users(usersMutex_);
        usersDone_.wait(users, [this] { return users_ == 0; });
    }
    unmap();
}

void CSharedMemory::unmap()
{
    if (base_)
        munmap(base_, mappedBytes_);
    base_ = nullptr;
    control_ = nullptr;
    mappedBytes_ = 0;
    if (peerPidFd_ >= 0)
        ::close(peerPidFd_);
    peerPidFd_ = -1;
    peerPid_ = 0;
}
