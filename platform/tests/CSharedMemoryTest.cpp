#include "platform/CSharedMemory.h"
#include "platform/SharedControlBlock.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kSize = 32769;
constexpr int32_t kBlock = 32768;
constexpr int32_t kHandshakeMs = 20000;  // generous: a loaded machine may start a peer slowly

using Clock = std::chrono::steady_clock;

// Both ends in this process: the creator makes the memory, the second end joins through the
// descriptor, the creator opens.
struct OpenPair {
    CSharedMemory a, b;
    bool open()
    {
        return a.Create(kSize) == 1 && b.Join(a.descriptor(), kSize, kHandshakeMs) == 1 &&
               a.Open(0, kHandshakeMs) == 1;
    }
};

// Waits for a forked child and gives its exit code (-1 when it did not end normally).
int reap(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The entries of /dev/shm whose names start so.
int namedObjects(const char* prefix)
{
    int count = 0;
    if (DIR* dir = opendir("/dev/shm")) {
        while (dirent* entry = readdir(dir))
            count += std::strncmp(entry->d_name, prefix, std::strlen(prefix)) == 0;
        closedir(dir);
    }
    return count;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

TEST(CSharedMemory, CreateJoinAndOpenRefuseWhatTheyCannotUse)
{
    for (int32_t size : {0, -5, CSharedMemory::kMaxSize + 1}) {
        CSharedMemory channel;
        EXPECT_EQ(channel.Create(size), 0) << size;
        EXPECT_EQ(channel.descriptor(), -1);
        EXPECT_FALSE(channel.isOpen());
    }
    CSharedMemory creator;
    EXPECT_EQ(creator.Open(0, 10), 0) << "nothing created";
    ASSERT_EQ(creator.Create(kSize), 1);
    EXPECT_EQ(creator.Create(kSize), 0) << "created already";

    // Not the memory of a channel, or not of this size.
    int devNull = ::open("/dev/null", O_RDWR);
    int unsealed = int(syscall(SYS_memfd_create, "plain", MFD_CLOEXEC));
    ASSERT_EQ(ftruncate(unsealed, 1 << 20), 0);
    for (int fd : {-1, devNull, unsealed}) {
        CSharedMemory joiner;
        EXPECT_EQ(joiner.Join(fd, kSize, 10), 0) << fd;
    }
    CSharedMemory otherSize;
    EXPECT_EQ(otherSize.Join(creator.descriptor(), kSize + 100, 10), 0);
    ::close(devNull);
    ::close(unsealed);

    // A second end may join once; a third cannot.
    CSharedMemory second, third;
    ASSERT_EQ(second.Join(creator.descriptor(), kSize, kHandshakeMs), 1);
    EXPECT_EQ(third.Join(creator.descriptor(), kSize, 10), 0);
    ASSERT_EQ(creator.Open(0, kHandshakeMs), 1);
    EXPECT_EQ(creator.descriptor(), -1) << "the descriptor goes once the peer has joined";
    EXPECT_EQ(creator.side(), 0);
    EXPECT_EQ(second.side(), 1);
    EXPECT_EQ(creator.Open(0, 10), 0) << "open already";
    EXPECT_EQ(creator.Create(kSize), 0) << "open already";
}

// The memory has no name another process could open, and no end can resize it.
TEST(CSharedMemory, MemoryIsNamelessAndSealed)
{
    const int before = namedObjects("QELComm");
    CSharedMemory a, b;
    ASSERT_EQ(a.Create(kSize), 1);
    const int fd = a.descriptor();
    EXPECT_EQ(ftruncate(fd, 0), -1);
    EXPECT_EQ(errno, EPERM);
    EXPECT_EQ(ftruncate(fd, 1 << 24), -1);
    EXPECT_EQ(errno, EPERM);
    EXPECT_EQ(fcntl(fd, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC) << "it reaches only the process it is handed to";
    ASSERT_EQ(b.Join(fd, kSize, kHandshakeMs), 1);
    ASSERT_EQ(a.Open(0, kHandshakeMs), 1);
    EXPECT_EQ(namedObjects("QELComm"), before);
}

TEST(CSharedMemory, BlocksTravelBothWaysAndInOrder)
{
    OpenPair pair;
    ASSERT_TRUE(pair.open());
    std::vector<unsigned char> out(kBlock), in(kBlock);
    int32_t status = -7;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kBlock; ++i)
            out[i] = static_cast<unsigned char>(i * 7 + round);
        ASSERT_EQ(pair.a.Write(out.data(), kBlock, 1000, status), kBlock);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(pair.b.Read(in.data(), kBlock, 1000, status), kBlock);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(in, out);
        ASSERT_EQ(pair.b.Write(out.data(), 100, 1000, status), 100);
        ASSERT_EQ(pair.a.Read(in.data(), 100, 1000, status), 100);
        EXPECT_EQ(0, std::memcmp(in.data(), out.data(), 100));
    }
}

// Blocks streamed through a pair with waits on both sides: every block arrives once, and the
// blocks of each writer in order; around the ring many times, with a reader that falls behind
// (the writers wait for the full ring to drain), and with two writer threads on one end.
TEST(CSharedMemory, StreamsWithBothEndsWaiting)
{
    struct Case {
        int writers;
        int readerPauseEvery;  // the reader sleeps 20 ms after so many blocks (0: never)
    } cases[] = {{1, 0}, {1, 97}, {2, 0}, {2, 61}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.writers) + " writers, pause every " + std::to_string(c.readerPauseEvery));
        OpenPair pair;
        ASSERT_TRUE(pair.open());
        constexpr int kBlocksEach = 1000;
        std::vector<std::thread> writers;
        for (int w = 0; w < c.writers; ++w)
            writers.emplace_back([&pair, w] {
                std::vector<unsigned char> out(kBlock);
                int32_t status = 0;
                for (int i = 0; i < kBlocksEach; ++i) {
                    std::memcpy(out.data(), &w, 4);
                    std::memcpy(out.data() + 4, &i, 4);
                    if (pair.a.Write(out.data(), kBlock, 30000, status) != kBlock)
                        return;
                }
            });
        std::vector<unsigned char> in(kBlock);
        std::vector<int> next(size_t(c.writers), 0);
        int32_t status = 0;
        for (int n = 0; n < kBlocksEach * c.writers; ++n) {
            ASSERT_EQ(pair.b.Read(in.data(), kBlock, 30000, status), kBlock) << n << " status " << status;
            int w = -1, i = -1;
            std::memcpy(&w, in.data(), 4);
            std::memcpy(&i, in.data() + 4, 4);
            ASSERT_TRUE(w >= 0 && w < c.writers) << n;
            ASSERT_EQ(i, next[size_t(w)]) << "writer " << w;
            ++next[size_t(w)];
            if (c.readerPauseEvery && n % c.readerPauseEvery == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (std::thread& t : writers)
            t.join();
        EXPECT_EQ(pair.b.Read(in.data(), kBlock, 30, status), 0) << "nothing more";
        EXPECT_EQ(status, CSharedMemory::StatusTimeout);
    }
}

// A block written from a head and data carries only those bytes; its reader sees the rest of
// the block as zeros, never what an earlier, longer block left in the buffer.
TEST(CSharedMemory, BlocksOfPartsCarryOnlyTheirBytesAndReadZeroPadded)
{
    struct Case {
        int32_t head, data, block, capacity;
    } cases[] = {{8, 0, kBlock, kBlock},      {8, 100, kBlock, kBlock}, {8, kBlock - 8, kBlock, kBlock},
                 {0, 0, 100, 100},            {0, 50, 50, 50},          {8, 1000, kBlock, 300},
                 {8, 1000, kBlock, 0}};
    OpenPair pair;
    ASSERT_TRUE(pair.open());
    int32_t status = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.head) + "+" + std::to_string(c.data) + " in " + std::to_string(c.block));
        // A full block of other bytes first, so the buffer holds stale data.
        std::vector<unsigned char> stale(kBlock, 0xAA), in(kBlock + 16, 0x55);
        ASSERT_EQ(pair.a.Write(stale.data(), kBlock, 1000, status), kBlock);
        ASSERT_EQ(pair.b.Read(in.data(), kBlock, 1000, status), kBlock);

        std::vector<unsigned char> head(size_t(c.head)), data(size_t(c.data));
        for (size_t i = 0; i < head.size(); ++i)
            head[i] = static_cast<unsigned char>(1 + i);
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<unsigned char>(3 + i * 5);
        ASSERT_EQ(pair.a.WriteParts(head.data(), c.head, data.data(), c.data, c.block, 1000, status), c.block);
        ASSERT_EQ(status, CSharedMemory::StatusDone);
        std::fill(in.begin(), in.end(), 0x55);
        int32_t carried = -1;
        ASSERT_EQ(pair.b.ReadBlock(in.data(), c.capacity, carried, 1000, status), c.block);
        EXPECT_EQ(carried, std::min(c.head + c.data, c.capacity));
        std::vector<unsigned char> expected(head);
        expected.insert(expected.end(), data.begin(), data.end());
        expected.resize(size_t(carried));
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), in.begin()));
        EXPECT_EQ(in[size_t(carried)], 0x55) << "nothing beyond what it carries is written";

        // The same block through Read: the carried bytes, then zeros up to the length.
        ASSERT_EQ(pair.a.WriteParts(head.data(), c.head, data.data(), c.data, c.block, 1000, status), c.block);
        std::fill(in.begin(), in.end(), 0x55);
        ASSERT_EQ(pair.b.Read(in.data(), c.block, 1000, status), c.block);
        expected.assign(head.begin(), head.end());
        expected.insert(expected.end(), data.begin(), data.end());
        expected.resize(size_t(c.block), 0);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), in.begin()));
    }
    // Parts longer than their block, or a block longer than the channel, are refused whole.
    std::vector<unsigned char> bytes(kSize + 8, 1);
    EXPECT_EQ(pair.a.WriteParts(bytes.data(), 8, bytes.data(), 100, 100, 100, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusTooLarge);
    EXPECT_EQ(pair.a.WriteParts(bytes.data(), 8, bytes.data(), 0, kSize + 1, 100, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusTooLarge);
    EXPECT_EQ(pair.a.WriteParts(bytes.data(), -1, bytes.data(), 0, 100, 100, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusTooLarge);
    int32_t carried = 0;
    EXPECT_EQ(pair.b.ReadBlock(bytes.data(), kBlock, carried, 30, status), 0) << "nothing was sent";
    EXPECT_EQ(status, CSharedMemory::StatusTimeout);
}

// A block visited where it lies shows the bytes ReadBlock would copy, with its length; a visit
// that declines leaves the block for the next read, and one that throws leaves it too and the
// channel still closes.
TEST(CSharedMemory, BlocksAreVisitedWhereTheyLie)
{
    OpenPair pair;
    ASSERT_TRUE(pair.open());
    int32_t status = 0;
    std::vector<unsigned char> head = {1, 2, 3, 4, 5, 6, 7, 8}, data(1000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7);
    std::vector<unsigned char> expected(head);
    expected.insert(expected.end(), data.begin(), data.end());

    ASSERT_EQ(pair.a.WriteParts(head.data(), 8, data.data(), 1000, kBlock, 1000, status), kBlock);
    std::vector<unsigned char> seen;
    int32_t seenLength = 0;
    auto look = [&](const unsigned char* bytes, int32_t carried, int32_t length) {
        seen.assign(bytes, bytes + carried);
        seenLength = length;
        return true;
    };
    EXPECT_EQ(pair.b.VisitBlock(look, 1000, status), kBlock);
    EXPECT_EQ(status, CSharedMemory::StatusDone);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(seenLength, kBlock);

    // Declined: the same block comes to the next read, whole.
    ASSERT_EQ(pair.a.WriteParts(head.data(), 8, data.data(), 1000, kBlock, 1000, status), kBlock);
    int visits = 0;
    auto decline = [&](const unsigned char*, int32_t, int32_t) {
        ++visits;
        return false;
    };
    EXPECT_EQ(pair.b.VisitBlock(decline, 1000, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusTooLarge);
    EXPECT_EQ(visits, 1);
    std::vector<unsigned char> in(kBlock, 0x55);
    int32_t carried = 0;
    EXPECT_EQ(pair.b.ReadBlock(in.data(), kBlock, carried, 1000, status), kBlock);
    EXPECT_EQ(carried, 1008);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), in.begin()));

    // Thrown out of: the block stays, and closing does not wait for the visit that ended.
    ASSERT_EQ(pair.a.WriteParts(head.data(), 8, data.data(), 1000, kBlock, 1000, status), kBlock);
    auto fail = [](const unsigned char*, int32_t, int32_t) -> bool { throw std::runtime_error("store failed"); };
    EXPECT_THROW(pair.b.VisitBlock(fail, 1000, status), std::runtime_error);
    seen.clear();
    EXPECT_EQ(pair.b.VisitBlock(look, 1000, status), kBlock);
    EXPECT_EQ(seen, expected);
    pair.b.Close();
    EXPECT_FALSE(pair.b.isOpen());
    EXPECT_EQ(pair.b.VisitBlock(look, 30, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusClosed);
}

TEST(CSharedMemory, TimeoutsAndOversizedBlocksCopyNothing)
{
    OpenPair pair;
    ASSERT_TRUE(pair.open());
    std::vector<unsigned char> buf(kSize + 10, 0xAB);
    int32_t status = 0;
    EXPECT_EQ(pair.a.Read(buf.data(), kBlock, 30, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusTimeout);
    EXPECT_EQ(buf[0], 0xAB);

    EXPECT_EQ(pair.a.Write(buf.data(), kSize + 1, 30, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusTooLarge);
    // The peer's ring is still free after the refused write; it takes one block per slot, then
    // is full.
    for (int i = 0; i < CSharedMemory::kSlots; ++i)
        EXPECT_EQ(pair.a.Write(buf.data(), kBlock, 30, status), kBlock) << i;
    EXPECT_EQ(pair.a.Write(buf.data(), kBlock, 30, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusTimeout);
    // A read larger than the channel is refused and leaves the block for a read that fits.
    EXPECT_EQ(pair.b.Read(buf.data(), kSize + 1, 30, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusTooLarge);
    EXPECT_EQ(pair.b.Read(buf.data(), kBlock, 30, status), kBlock);
}

TEST(CSharedMemory, CloseEndsWaitsAndThePeerSeesItGone)
{
    OpenPair pair;
    ASSERT_TRUE(pair.open());
    std::vector<unsigned char> buf(kBlock, 1);
    int32_t status = 0;
    // A block written just before the close is still delivered.
    ASSERT_EQ(pair.a.Write(buf.data(), kBlock, 1000, status), kBlock);
    // A read waiting without limit on this end is ended by its own Close from another thread.
    auto waiting = std::async(std::launch::async, [&] {
        int32_t s = 0;
        int32_t n = pair.a.Read(buf.data(), kBlock, -1, s);
        return std::make_pair(n, s);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pair.a.Close();
    auto [n, s] = waiting.get();
    EXPECT_EQ(n, 0);
    EXPECT_EQ(s, CSharedMemory::StatusClosed);
    pair.a.Close();  // a second Close does nothing

    EXPECT_EQ(pair.a.Read(buf.data(), kBlock, 10, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusClosed);
    EXPECT_EQ(pair.b.Read(buf.data(), kBlock, -1, status), kBlock);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pair.b.Read(buf.data(), kBlock, -1, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusPeerGone);
    EXPECT_EQ(pair.b.Write(buf.data(), kBlock, -1, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusPeerGone);
}

// A creator that gives up (time-out, or its peer never joins) leaves nothing a late peer could
// use, and a created channel that is only closed gives its memory up.
TEST(CSharedMemory, AGivenUpChannelCannotBeJoinedLate)
{
    CSharedMemory creator, late;
    ASSERT_EQ(creator.Create(kSize), 1);
    int kept = ::dup(creator.descriptor());
    EXPECT_EQ(creator.Open(0, 30), 0);
    EXPECT_EQ(late.Join(kept, kSize, 30), 0);
    ::close(kept);

    CSharedMemory unopened;
    ASSERT_EQ(unopened.Create(kSize), 1);
    unopened.Close();
    EXPECT_EQ(unopened.descriptor(), -1);
    EXPECT_EQ(unopened.Create(kSize), 1) << "closed: it may create again";
}

// Two processes: the child inherits the memory as the started method does.
TEST(CSharedMemory, TwoProcessesTalk)
{
    CSharedMemory end;
    ASSERT_EQ(end.Create(kSize), 1);
    const int fd = end.descriptor();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CSharedMemory peer;
        if (peer.Join(fd, kSize, kHandshakeMs) != 1)
            _exit(10);
        std::vector<unsigned char> buf(kBlock);
        int32_t status = 0;
        // Echo one block, then wait until the parent closes.
        if (peer.Read(buf.data(), kBlock, 20000, status) != kBlock)
            _exit(11);
        if (peer.Write(buf.data(), kBlock, 20000, status) != kBlock)
            _exit(12);
        peer.Read(buf.data(), kBlock, 20000, status);
        _exit(status == CSharedMemory::StatusPeerGone ? 0 : 13);
    }
    ASSERT_EQ(end.Open(child, kHandshakeMs), 1);
    std::vector<unsigned char> out(kBlock), in(kBlock);
    for (int i = 0; i < kBlock; ++i)
        out[i] = static_cast<unsigned char>(i % 251);
    int32_t status = 0;
    ASSERT_EQ(end.Write(out.data(), kBlock, 20000, status), kBlock);
    ASSERT_EQ(end.Read(in.data(), kBlock, 20000, status), kBlock);
    EXPECT_EQ(in, out);
    end.Close();
    EXPECT_EQ(reap(child), 0);
}

// A peer that ends before it joins ends the handshake at once, not at the time-out.
TEST(CSharedMemory, HandshakeEndsWhenThePeerProcessEnds)
{
    CSharedMemory end;
    ASSERT_EQ(end.Create(kSize), 1);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    auto started = Clock::now();
    EXPECT_EQ(end.Open(child, 600000), 0);
    EXPECT_LT(secondsSince(started), 60.0);
    reap(child);
}

// A peer killed in the middle of a message, or stopped, or turned hostile never holds this end
// beyond its time-outs, and never crashes it.
TEST(CSharedMemory, PeersThatDieStopOrTurnHostileNeverHoldThisEnd)
{
    enum class Peer { KilledMidMessage, Stopped, Holding, Truncating, Scribbling };
    struct Case {
        const char* what;
        Peer peer;
    } cases[] = {
        {"killed in the middle of a message", Peer::KilledMidMessage},
        {"stopped", Peer::Stopped},
        {"marking every buffer taken", Peer::Holding},
        {"trying to resize the memory", Peer::Truncating},
        {"writing random words over the memory", Peer::Scribbling},
    };
    for (const Case& c : cases) {
        CSharedMemory end;
        ASSERT_EQ(end.Create(kSize), 1);
        const int fd = end.descriptor();
        int ready[2], go[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(go), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CSharedMemory peer;
            char start = 0;
            if (peer.Join(fd, kSize, kHandshakeMs) != 1 || ::read(go[0], &start, 1) != 1)
                _exit(10);
            std::vector<unsigned char> buf(kBlock, 5);
            int32_t status = 0;
            struct stat st {};
            fstat(fd, &st);
            auto* raw = static_cast<unsigned char*>(
                mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
            peer.Write(buf.data(), kBlock, 20000, status);  // the first of two chunks
            char byte = 1;
            switch (c.peer) {
            case Peer::KilledMidMessage:
            case Peer::Stopped:
                break;
            case Peer::Holding:
                // Every word 1: both ends look open, every slot looks claimed by a writer.
                for (size_t i = 0; i < CSharedMemory::kControlBytes; i += 4) {
                    const int32_t one = 1;
                    std::memcpy(raw + i, &one, 4);
                }
                break;
            case Peer::Truncating:
                if (ftruncate(fd, 0) == 0 || ftruncate(fd, 100) == 0)
                    _exit(20);
                break;
            case Peer::Scribbling:
                break;
            }
            if (::write(ready[1], &byte, 1) != 1)
                _exit(11);
            if (c.peer == Peer::Stopped)
                std::raise(SIGSTOP);
            uint32_t x = 88172645u;
            for (;;) {
                if (c.peer == Peer::Scribbling) {
                    for (size_t i = 0; i + 4 <= size_t(st.st_size); i += 4) {
                        x ^= x << 13;
                        x ^= x >> 17;
                        x ^= x << 5;
                        std::memcpy(raw + i, &x, 4);
                    }
                } else {
                    pause();
                }
            }
        }
        // The peer is killed however the case ends.
        struct Reaper {
            pid_t pid;
            ~Reaper()
            {
                ::kill(pid, SIGKILL);
                reap(pid);
            }
        } reaper {child};
        ASSERT_EQ(end.Open(child, kHandshakeMs), 1) << c.what;
        char byte = 1;
        ASSERT_EQ(::write(go[1], &byte, 1), 1);
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << c.what;
        for (int p : {ready[0], ready[1], go[0], go[1]})
            ::close(p);
        if (c.peer == Peer::KilledMidMessage)
            ::kill(child, SIGKILL);  // not reaped yet: a zombie still counts as gone

        std::vector<unsigned char> buf(kBlock);
        int32_t status = 0;
        auto started = Clock::now();
        for (int i = 0; i < 3; ++i) {
            end.Read(buf.data(), kBlock, 200, status);
            end.Write(buf.data(), kBlock, 200, status);
        }
        if (c.peer == Peer::KilledMidMessage) {
            EXPECT_EQ(end.Read(buf.data(), kBlock, -1, status), 0) << c.what;
            EXPECT_EQ(status, CSharedMemory::StatusPeerGone) << c.what;
            EXPECT_EQ(end.Write(buf.data(), kBlock, -1, status), 0) << c.what;
            EXPECT_EQ(status, CSharedMemory::StatusPeerGone) << c.what;
        }
        // A read without limit on another thread ends with this end's Close.
        auto waiting = std::async(std::launch::async, [&] {
            int32_t s = 0;
            std::vector<unsigned char> mine(kBlock);
            while (end.Read(mine.data(), kBlock, -1, s) > 0) {
            }
            return s;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        end.Close();
        const int32_t ended = waiting.get();
        EXPECT_TRUE(ended == CSharedMemory::StatusClosed || ended == CSharedMemory::StatusPeerGone) << c.what;
        // Six waits of 200 ms and the close; far less than this even on a busy machine.
        EXPECT_LT(secondsSince(started), 60.0) << c.what;
        int exitStatus = 0;
        EXPECT_EQ(waitpid(child, &exitStatus, WNOHANG), c.peer == Peer::KilledMidMessage ? child : 0)
            << c.what << ": the peer runs until it is killed";
    }
}

TEST(SharedControlBlock, SharedThroughItsDescriptorAndSealed)
{
    platform::SharedControlBlock owner, other;
    ASSERT_TRUE(owner.create("QELPhySharedObject", 16));
    ASSERT_GE(owner.descriptor(), 0);
    EXPECT_EQ(ftruncate(owner.descriptor(), 0), -1) << "sealed";
    EXPECT_FALSE(other.open(owner.descriptor(), 32)) << "smaller than asked for";
    ASSERT_TRUE(other.open(owner.descriptor(), 16));
    owner.releaseDescriptor();
    EXPECT_EQ(owner.descriptor(), -1);
    EXPECT_EQ(other.word(8), 0);
    owner.setWord(8, 104);
    EXPECT_EQ(other.word(8), 104);
    other.setWord(8, 0);
    EXPECT_EQ(owner.word(8), 0);
    EXPECT_EQ(owner.word(16), 0);  // outside the block
    EXPECT_EQ(owner.word(3), 0);   // not a word offset

    int unsealed = int(syscall(SYS_memfd_create, "plain", MFD_CLOEXEC));
    ASSERT_EQ(ftruncate(unsealed, 16), 0);
    platform::SharedControlBlock refused;
    EXPECT_FALSE(refused.open(unsealed, 16)) << "memory the other side could shrink";
    EXPECT_FALSE(refused.open(-1, 16));
    ::close(unsealed);
}
