#include "platform/CSharedMemory.h"
#include "platform/SharedControlBlock.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kSize = 32769;
constexpr int32_t kBlock = 32768;
constexpr int32_t kHandshakeMs = 10000;  // generous: a loaded machine may start a peer slowly

bool shmNameExists(const std::string& name)
{
    struct stat st {};
    return ::stat(("/dev/shm/" + name).c_str(), &st) == 0;
}

// Opens both ends in this process; the first on a thread, since it waits for the second.
struct OpenPair {
    CSharedMemory a, b;
    std::string name = CSharedMemory::uniqueName("VeldraTest");
    bool open()
    {
        auto first = std::async(std::launch::async, [this] { return a.Open(name, kSize, kHandshakeMs); });
        // Let the first end create the object, so the sides are known.
        for (int i = 0; i < 5000 && !shmNameExists(name); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        int second = b.Open(name, kSize, kHandshakeMs);
        return first.get() == 1 && second == 1;
    }
};

// Waits for a forked child and gives its exit code (-1 when it did not end normally).
int reap(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(CSharedMemory, OpenRefusesBadArguments)
{
    struct Case {
        std::string name;
        int32_t size;
    } cases[] = {
        {"", kSize},
        {std::string(250, 'n'), kSize},
        {"Veldra/Slash", kSize},
        {"VeldraOk", 0},
        {"VeldraOk", -5},
    };
    for (const Case& c : cases) {
        CSharedMemory channel;
        EXPECT_EQ(channel.Open(c.name, c.size, 10), 0) << c.name.size() << " " << c.size;
        EXPECT_FALSE(channel.isOpen());
    }
    // Nothing is left behind by a refused or timed-out open.
    std::string name = CSharedMemory::uniqueName("VeldraTest");
    CSharedMemory lonely;
    EXPECT_EQ(lonely.Open(name, kSize, 50), 0);
    EXPECT_FALSE(shmNameExists(name));
}

TEST(CSharedMemory, UniqueNamesDiffer)
{
    std::string a = CSharedMemory::uniqueName("QELComm");
    std::string b = CSharedMemory::uniqueName("QELComm");
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("QELComm.", 0), 0u);
}

TEST(CSharedMemory, ObjectIsOwnerOnlyAndItsNameGoesWhenBothEndsAreOpen)
{
    OpenPair pair;
    auto first = std::async(std::launch::async, [&] { return pair.a.Open(pair.name, kSize, kHandshakeMs); });
    for (int i = 0; i < 5000 && !shmNameExists(pair.name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    struct stat st {};
    ASSERT_EQ(::stat(("/dev/shm/" + pair.name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(pair.b.Open(pair.name, kSize, kHandshakeMs), 1);
    ASSERT_EQ(first.get(), 1);
    EXPECT_FALSE(shmNameExists(pair.name));
    EXPECT_EQ(pair.a.side(), 0);
    EXPECT_EQ(pair.b.side(), 1);
    // A second Open of an open end is refused.
    EXPECT_EQ(pair.a.Open(pair.name, kSize, 10), 0);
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
    // The peer's buffer is still free after the refused write; it takes one block, then is full.
    EXPECT_EQ(pair.a.Write(buf.data(), kBlock, 30, status), kBlock);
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

TEST(CSharedMemory, JoiningWithAnotherSizeFails)
{
    std::string name = CSharedMemory::uniqueName("VeldraTest");
    CSharedMemory a, b;
    auto first = std::async(std::launch::async, [&] { return a.Open(name, kSize, 500); });
    for (int i = 0; i < 5000 && !shmNameExists(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(b.Open(name, kSize + 1, 200), 0);
    EXPECT_EQ(first.get(), 0);
}

// Two processes open a channel; a third, started while both ends are open, cannot join.
TEST(CSharedMemory, TwoProcessesOpenAThirdCannot)
{
    std::string name = CSharedMemory::uniqueName("VeldraTest");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CSharedMemory end;
        if (end.Open(name, kSize, kHandshakeMs) != 1)
            _exit(10);
        std::vector<unsigned char> buf(kBlock);
        int32_t status = 0;
        // Echo one block, then wait until the parent closes.
        if (end.Read(buf.data(), kBlock, 20000, status) != kBlock)
            _exit(11);
        if (end.Write(buf.data(), kBlock, 20000, status) != kBlock)
            _exit(12);
        end.Read(buf.data(), kBlock, 20000, status);
        _exit(status == CSharedMemory::StatusPeerGone ? 0 : 13);
    }
    CSharedMemory end;
    ASSERT_EQ(end.Open(name, kSize, kHandshakeMs), 1);

    pid_t third = fork();
    ASSERT_GE(third, 0);
    if (third == 0) {
        CSharedMemory intruder;
        _exit(intruder.Open(name, kSize, 300) == 1 ? 1 : 0);
    }
    EXPECT_EQ(reap(third), 0);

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

// A peer killed in the middle of a message is reported as gone within a bounded time.
TEST(CSharedMemory, PeerKilledMidMessageGivesPeerGone)
{
    std::string name = CSharedMemory::uniqueName("VeldraTest");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CSharedMemory end;
        if (end.Open(name, kSize, kHandshakeMs) != 1)
            _exit(10);
        std::vector<unsigned char> buf(kBlock, 5);
        int32_t status = 0;
        end.Write(buf.data(), kBlock, 20000, status);  // the first of two chunks
        std::this_thread::sleep_for(std::chrono::milliseconds(20000));
        _exit(0);
    }
    CSharedMemory end;
    ASSERT_EQ(end.Open(name, kSize, kHandshakeMs), 1);
    std::vector<unsigned char> buf(kBlock);
    int32_t status = 0;
    ASSERT_EQ(end.Read(buf.data(), kBlock, 20000, status), kBlock);
    ::kill(child, SIGKILL);  // not reaped yet: the peer is a zombie and still counts as gone
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(end.Read(buf.data(), kBlock, -1, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusPeerGone);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(end.Write(buf.data(), kBlock, -1, status), 0);
    EXPECT_EQ(status, CSharedMemory::StatusPeerGone);
    reap(child);
}

TEST(SharedControlBlock, CreatedOwnerOnlyAndSharedBetweenOpeners)
{
    std::string name = CSharedMemory::uniqueName("VeldraTestCtl");
    platform::SharedControlBlock owner, other;
    ASSERT_TRUE(owner.create(name, 16));
    EXPECT_FALSE(platform::SharedControlBlock().create(name, 16));  // exclusive
    struct stat st {};
    ASSERT_EQ(::stat(("/dev/shm/" + name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(other.open(name, 32));  // smaller than asked for
    ASSERT_TRUE(other.open(name, 16));
    owner.removeName();
    EXPECT_FALSE(shmNameExists(name));
    EXPECT_EQ(other.word(8), 0);
    owner.setWord(8, 104);
    EXPECT_EQ(other.word(8), 104);
    other.setWord(8, 0);
    EXPECT_EQ(owner.word(8), 0);
    EXPECT_EQ(owner.word(16), 0);  // outside the block
    EXPECT_EQ(owner.word(3), 0);   // not a word offset
}
