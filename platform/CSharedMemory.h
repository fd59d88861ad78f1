#pragma once
// A two-ended, fixed-size message channel between two processes of one user.
//
// Both ends map one shared object: a control block (a process-shared robust mutex, one
// condition variable and a few state words per side) followed by the inbound buffer of each
// side. A transfer copies one block into the peer's inbound buffer and marks it written; the
// peer takes it and marks its buffer free again. No framing is added: the reader must know
// how many bytes to take.
//
// The first end to open creates the object exclusively with owner-only access and becomes
// side 0; the second joins as side 1. Each end retries until the handshake time-out, so the
// two processes may start in either order. Once both ends are open the object's name is
// removed, so no third process can join or take a side. Waits look in short slices whether the
// peer process still lives, so a peer that dies is noticed within a bounded time.
#include <atomic>
#include <condition_variable>
#include <cstdint>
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

    // Opens this end of the channel of that name (a plain name: no '/', shorter than 250
    // characters) and size in bytes, the same at both ends. Waits at most the time-out (ms) for
    // the other end. 1 on success, 0 on failure (nothing is left behind).
    int Open(const std::string& name, int32_t size, int32_t handshakeTimeoutMs);

    // Waits for a block in this side's inbound buffer and copies length bytes of it.
    // Time-out -1: no limit. Result: the length, or 0 with the status telling why.
    int32_t Read(void* buffer, int32_t length, int32_t timeoutMs, int32_t& status);

    // Waits until the peer's inbound buffer is free, copies length bytes into it and signals the
    // peer. Time-out -1: no limit. Result: the length, or 0 with the status telling why.
    int32_t Write(const void* buffer, int32_t length, int32_t timeoutMs, int32_t& status);

    // Closes this end; the peer's waits then report StatusPeerGone. Any thread may call it;
    // it returns once no other thread of this process is inside Read or Write of this channel.
    void Close();

    bool isOpen() const { return !closed_.load(); }
    // 0 or 1 while open.
    int side() const { return side_; }
    int32_t size() const { return size_; }

    // A fresh channel name for one run: the base and a random token.
    static std::string uniqueName(const std::string& base);
    // How long one slice of a wait lasts before the peer's process is looked at again.
    static constexpr int kLivenessSliceMs = 20;

private:
    struct Control;

    bool beginTransfer();
    void endTransfer();
    bool peerGone();
    bool waitSlice(int64_t deadlineNs);
    bool spinFor(const int32_t* word);
    void wakeWaiters(bool anyWaiting);
    // How long a transfer waits without sleeping before it blocks.
    static constexpr int64_t kSpinNs = 30000;
    void unmap();

    std::atomic<bool> closed_ {true};
    int side_ = 0;
    int peer_ = 1;
    int32_t size_ = 0;
    unsigned char* base_ = nullptr;
    size_t mappedBytes_ = 0;
    Control* control_ = nullptr;
    int peerPidFd_ = -1;
    int peerPid_ = 0;

    // Threads of this process inside Read or Write; Close waits for them before unmapping.
    std::mutex usersMutex_;
    std::condition_variable usersDone_;
    int users_ = 0;
    std::mutex closeMutex_;
};
