#pragma once
// A two-ended, fixed-size message channel between a program and a process it starts.
//
// The program creates the channel's memory as an anonymous memory file sealed against resizing,
// hands its descriptor to the process it starts (inherited, so no name exists in the system
// that another process could open, and nothing stays behind when either end dies), and opens
// its end once that process has joined. The memory holds a small control block (per side: open
// flag, process id, and the state of each slot of its inbound ring) and the inbound ring of each
// side: kSlots buffers of the channel size, used in turn. A transfer copies one block into the
// peer's next slot and marks it full; the peer takes the blocks in the same order and marks each
// slot free again. A writer waits only when every slot of the peer is full, so a stream of short
// messages goes on without a hand-over per message. No framing is added: the reader must know how
// many bytes to take. methods/README.md gives the layout for the authors of method programs.
//
// A waiting end sleeps on the word it waits for (a futex) and is woken by the other end; it spins
// briefly first only while such spins have lately been answered (a peer running on another
// processor), so a busy machine does not lose its processors to spinning.
//
// Nothing the peer does can block or crash this end: there is no lock in the shared memory, each
// wait sleeps on a word of the control block for a short slice at a time and looks between
// slices at its own end, its time-out and whether the peer's process still lives; the peer
// cannot shrink the memory, and no size or offset is ever taken from it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class CSharedMemory {
public:
    // Status of Read and Write.
    enum Status : int32_t {
        StatusDone = 0,
        StatusClosed = 1,    // this end closed the channel (or it was never opened)
        StatusTimeout = 2,
        StatusPeerGone = 3,  // the peer closed its end or its process ended
        StatusTooLarge = 4,  // the block is larger than the channel size
        StatusFailed = -1,
    };

    CSharedMemory();
    virtual ~CSharedMemory();
    CSharedMemory(const CSharedMemory&) = delete;
    CSharedMemory& operator=(const CSharedMemory&) = delete;

    // The creating end (side 0). Makes the memory of a channel of that size in bytes (the same
    // at both ends) for a peer still to be started; its descriptor is then available for the
    // peer to inherit. 1 on success, 0 on failure (a channel open or created already, a size of
    // 0 or less or too large, no memory).
    int Create(int32_t size);
    // The descriptor of the created memory (close-on-exec: it reaches only the process it is
    // handed to), or -1.
    int descriptor() const { return fd_; }
    // Opens the created end once the peer process (its id; 0: any process) has joined, waiting at
    // most the time-out (ms). The descriptor is closed. 1 on success; 0 when the time-out passed
    // or the peer process ended first, and nothing is left behind.
    int Open(int peerPid, int32_t handshakeTimeoutMs);
    // The same, asking keepWaiting between the slices of the wait (at most every
    // kLivenessSliceMs); its false gives the wait up (result 0).
    int Open(int peerPid, int32_t handshakeTimeoutMs, const std::function<bool()>& keepWaiting);

    // The joining end (side 1): joins the channel of that size whose memory descriptor this
    // process inherited, waiting at most the time-out (ms) for the creator. The descriptor stays
    // the caller's. 1 on success, 0 on failure (not such a channel, a size that differs, the
    // creator gone, a second end already joined).
    int Join(int descriptor, int32_t size, int32_t handshakeTimeoutMs);

    // Waits for a block in this side's inbound buffer and copies length bytes of it.
    // Time-out -1: no limit. Result: the length, or 0 with the status telling why.
    int32_t Read(void* buffer, int32_t length, int32_t timeoutMs, int32_t& status);

    // Waits until the peer's inbound buffer is free, copies length bytes into it and signals the
    // peer. Time-out -1: no limit. Result: the length, or 0 with the status telling why.
    int32_t Write(const void* buffer, int32_t length, int32_t timeoutMs, int32_t& status);

    // A block of blockLength bytes whose first bytes are head and then data, and whose rest is
    // zeros: only head and data are copied (a reader sees the zeros without their being copied).
    // Result: the block length, or 0 with the status.
    int32_t WriteParts(const void* head, int32_t headLength, const void* data, int32_t dataLength,
                       int32_t blockLength, int32_t timeoutMs, int32_t& status);
    // Takes the next block: copies at most capacity of the bytes it carries (the rest of the
    // block is zeros, which are not copied) and gives in `carried` the bytes copied. Result: the
    // block's length, or 0 with the status. Read(buffer, length) is this followed by zeros up to
    // length.
    int32_t ReadBlock(void* buffer, int32_t capacity, int32_t& carried, int32_t timeoutMs, int32_t& status);

    // Takes the next block where it lies: visit gets the slot's bytes, the bytes of the block they
    // carry (the rest of its length are zeros the slot does not hold) and the block's length, and
    // the slot is freed once it returns true; false leaves the block for a later read (the result
    // is then 0 with StatusTooLarge). The peer does not write a slot while it is read, but one
    // that misbehaves could: visit reads each value that decides a size or a place once. Close
    // waits until a visit has returned. Result: the block's length, or 0 with the status.
    using BlockVisitor = bool (*)(void* context, const unsigned char* bytes, int32_t carried, int32_t length);
    int32_t VisitBlock(BlockVisitor visit, void* context, int32_t timeoutMs, int32_t& status);
    // The same with a callable taking (bytes, carried, length).
    template <typename Visit>
    int32_t VisitBlock(Visit& visit, int32_t timeoutMs, int32_t& status)
    {
        return VisitBlock(
            [](void* context, const unsigned char* bytes, int32_t carried, int32_t length) {
                return (*static_cast<Visit*>(context))(bytes, carried, length);
            },
            &visit, timeoutMs, status);
    }

    // Closes this end (or gives up a created one); the peer's waits then report StatusPeerGone.
    // Any thread may call it; it returns once no other thread of this process is inside Read or
    // Write of this channel, which takes at most one wait slice.
    void Close();

    bool isOpen() const { return !closed_.load(); }
    // 0 or 1 while open.
    int side() const { return side_; }
    int32_t size() const { return size_; }

    // How long one slice of a wait lasts before this end, the time-out and the peer's process
    // are looked at again.
    static constexpr int kLivenessSliceMs = 20;
    // The largest channel size.
    static constexpr int32_t kMaxSize = 1 << 24;
    // The slots of each side's inbound ring.
    static constexpr int kSlots = 16;
    // The control block's share of the memory, in front of the rings.
    static constexpr size_t kControlBytes = 1024;

private:
    struct Control;

    bool beginTransfer();
    void endTransfer();
    bool peerGone();
    bool waitOn(int32_t* word, int32_t* waiters, int32_t seen, int64_t deadlineNs);
    // Spins lately answered (positive) or not, and waits since the last spin, of one direction:
    // a reader that waits between streams must not keep the writer from spinning in a stream.
    struct SpinRecord {
        std::atomic<int> credit {1};
        std::atomic<unsigned> unspun {0};
    };
    bool spinUntil(const int32_t* word, int32_t wanted, SpinRecord& record);
    void wake(int32_t* word, const int32_t* waiters);
    bool livenessDue();
    unsigned char* slotBuffer(int side, int slot) const;
    bool mapMemory(int fd, size_t bytes);
    void release();

    std::atomic<bool> closed_ {true};
    int side_ = 0;
    int peer_ = 1;
    int32_t size_ = 0;
    int fd_ = -1;  // the created memory, until the peer has it
    unsigned char* base_ = nullptr;
    size_t mappedBytes_ = 0;
    Control* control_ = nullptr;
    int peerPidFd_ = -1;
    int peerPid_ = 0;
    // The next slot of the peer's ring this end writes and of its own ring it reads; each taken
    // by one thread at a time.
    uint32_t writeIndex_ = 0;
    uint32_t readIndex_ = 0;
    std::mutex writeMutex_;
    std::mutex readMutex_;
    SpinRecord readSpins_;
    SpinRecord writeSpins_;
    std::atomic<int64_t> lastLivenessNs_ {0};
    std::atomic<bool> peerLost_ {false};

    // Threads of this process inside Read or Write; Close waits for them before unmapping.
    std::mutex usersMutex_;
    std::condition_variable usersDone_;
    int users_ = 0;
    std::mutex closeMutex_;
};
