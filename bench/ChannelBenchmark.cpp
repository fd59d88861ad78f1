// The shared-memory channel between two processes, each measure beside its baseline between
// the same two processes:
//   a stream of output steps (one 32768-byte chunk each) from the method to the program,
//   beside a memcpy of the same bytes (both buffers page-aligned);
//   a stream of 1 KiB messages framed as the link frames them (each in its 32768-byte chunk, of
//   which only the message's bytes are copied), beside a plain pipe carrying the same messages;
//   the round trip of one opcode chunk, beside a one-byte pipe ping-pong (one handshake).
// The stream's "vs_handshake" counter is its step rate over the ping-pong rate measured at
// start; the channel should reach at least 0.5.
#include "platform/CSharedMemory.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t kChannelSize = 32769;
constexpr int32_t kChunk = 32768;
constexpr int32_t kSmallMessage = 1024;  // payload; the frame adds the 8-byte head
enum Request : int32_t { kQuit = 0, kSendSteps = 1, kEcho = 2, kSendSmall = 3, kPipeSmall = 4 };

CSharedMemory g_channel;
int g_pingOut = -1;  // parent -> child
int g_pingIn = -1;   // child -> parent
int g_streamIn = -1;  // child -> parent, the plain pipe of the message stream
double g_handshakeRate = 0;

int32_t word(const std::vector<unsigned char>& chunk, int at)
{
    int32_t v;
    std::memcpy(&v, chunk.data() + at, 4);
    return v;
}

void setWord(std::vector<unsigned char>& chunk, int at, int32_t v)
{
    std::memcpy(chunk.data() + at, &v, 4);
}

// Page-aligned bytes: two buffers of a copy never share their offset within a page by accident
// of the allocator (16 bytes apart modulo 4096 slows memcpy many times on some processors).
struct AlignedBytes {
    unsigned char* data = nullptr;
    explicit AlignedBytes(size_t n, unsigned char fill, size_t offset = 0)
    {
        void* p = nullptr;
        if (posix_memalign(&p, 4096, n + offset) == 0) {
            data = static_cast<unsigned char*>(p) + offset;
            std::memset(p, fill, n + offset);
        }
        base_ = p;
    }
    ~AlignedBytes() { std::free(base_); }
    AlignedBytes(const AlignedBytes&) = delete;
    AlignedBytes& operator=(const AlignedBytes&) = delete;

private:
    void* base_ = nullptr;
};

bool writeAll(int fd, const void* p, size_t n)
{
    const char* c = static_cast<const char*>(p);
    while (n > 0) {
        ssize_t done = write(fd, c, n);
        if (done <= 0)
            return false;
        c += done;
        n -= size_t(done);
    }
    return true;
}

bool readAll(int fd, void* p, size_t n)
{
    char* c = static_cast<char*>(p);
    while (n > 0) {
        ssize_t got = read(fd, c, n);
        if (got <= 0)
            return false;
        c += got;
        n -= size_t(got);
    }
    return true;
}

// The method's side: answers requests on the channel and pings on the pipe.
[[noreturn]] void serve(int memory, int pingIn, int pingOut, int streamOut)
{
    CSharedMemory channel;
    if (channel.Join(memory, kChannelSize, 20000) != 1)
        _exit(2);
    std::thread pinger([&] {
        char byte;
        while (read(pingIn, &byte, 1) == 1)
            if (write(pingOut, &byte, 1) != 1)
                break;
    });
    std::vector<unsigned char> chunk(kChunk), step(kChunk, 0x5a);
    setWord(step, 0, 88);  // an output-step message
    setWord(step, 4, 8 + 4000);
    int32_t status = 0;
    for (;;) {
        if (channel.Read(chunk.data(), kChunk, -1, status) != kChunk)
            break;
        int32_t request = word(chunk, 0);
        if (request == kQuit)
            break;
        if (request == kSendSteps) {
            for (int32_t i = word(chunk, 4); i > 0; --i)
                channel.Write(step.data(), kChunk, -1, status);
        } else if (request == kEcho) {
            channel.Write(chunk.data(), kChunk, -1, status);
        } else if (request == kSendSmall || request == kPipeSmall) {
            // A message as the link frames it: type, total length, payload.
            unsigned char head[8];
            const int32_t type = 97, total = kSmallMessage + 8;
            std::memcpy(head, &type, 4);
            std::memcpy(head + 4, &total, 4);
            for (int32_t i = word(chunk, 4); i > 0; --i) {
                if (request == kSendSmall)
                    channel.WriteParts(head, 8, step.data(), kSmallMessage, kChunk, -1, status);
                else if (!writeAll(streamOut, head, 8) || !writeAll(streamOut, step.data(), kSmallMessage))
                    break;
            }
        }
    }
    close(pingIn);
    pinger.join();
    _exit(0);
}

bool request(int32_t what, int32_t count)
{
    std::vector<unsigned char> chunk(kChunk, 0);
    setWord(chunk, 0, what);
    setWord(chunk, 4, count);
    int32_t status = 0;
    return g_channel.Write(chunk.data(), kChunk, -1, status) == kChunk;
}

double measureHandshakeRate()
{
    constexpr int rounds = 5000;
    char byte = 1;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
        if (write(g_pingOut, &byte, 1) != 1 || read(g_pingIn, &byte, 1) != 1)
            return 0;
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return rounds / took.count();
}

void BM_ChannelOutputStepStream(benchmark::State& state)
{
    std::vector<unsigned char> chunk(kChunk);
    int32_t status = 0;
    for (auto _ : state) {
        state.PauseTiming();
        request(kSendSteps, 256);
        state.ResumeTiming();
        for (int i = 0; i < 256; ++i)
            if (g_channel.Read(chunk.data(), kChunk, -1, status) != kChunk)
                state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations() * 256);
    state.SetBytesProcessed(state.iterations() * 256 * int64_t(kChunk));
    state.counters["vs_handshake"] = benchmark::Counter(
        double(state.iterations()) * 256 / std::max(g_handshakeRate, 1.0), benchmark::Counter::kIsRate);
}

void BM_MemcpyOutputStep(benchmark::State& state)
{
    AlignedBytes from(kChunk, 0x5a), to(kChunk, 0);
    for (auto _ : state) {
        std::memcpy(to.data, from.data, kChunk);
        benchmark::DoNotOptimize(to.data);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * int64_t(kChunk));
}

// The receive side as the link reads: the chunk's carried bytes into a buffer, the message's
// length from its head.
void BM_ChannelSmallMessageStream(benchmark::State& state)
{
    constexpr int kMessages = 1024;
    std::vector<unsigned char> chunk(kChunk);
    int32_t status = 0;
    for (auto _ : state) {
        state.PauseTiming();
        request(kSendSmall, kMessages);
        state.ResumeTiming();
        for (int i = 0; i < kMessages; ++i) {
            int32_t carried = 0;
            if (g_channel.ReadBlock(chunk.data(), kChunk, carried, -1, status) != kChunk || carried != kSmallMessage + 8)
                state.SkipWithError("read failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.SetBytesProcessed(state.iterations() * kMessages * int64_t(kSmallMessage + 8));
}

void BM_PipeSmallMessageStream(benchmark::State& state)
{
    constexpr int kMessages = 1024;
    std::vector<unsigned char> buffer(kChunk);
    for (auto _ : state) {
        state.PauseTiming();
        request(kPipeSmall, kMessages);
        state.ResumeTiming();
        for (int i = 0; i < kMessages; ++i) {
            int32_t total = 0;
            if (!readAll(g_streamIn, buffer.data(), 8))
                state.SkipWithError("pipe failed");
            std::memcpy(&total, buffer.data() + 4, 4);
            if (total != kSmallMessage + 8 || !readAll(g_streamIn, buffer.data() + 8, size_t(total - 8)))
                state.SkipWithError("pipe failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.SetBytesProcessed(state.iterations() * kMessages * int64_t(kSmallMessage + 8));
}

void BM_ChannelOpcodeRoundTrip(benchmark::State& state)
{
    std::vector<unsigned char> chunk(kChunk, 0);
    int32_t status = 0;
    for (auto _ : state) {
        request(kEcho, 0);
        if (g_channel.Read(chunk.data(), kChunk, -1, status) != kChunk)
            state.SkipWithError("read failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PipePingPong(benchmark::State& state)
{
    char byte = 1;
    for (auto _ : state)
        if (write(g_pingOut, &byte, 1) != 1 || read(g_pingIn, &byte, 1) != 1)
            state.SkipWithError("pipe failed");
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ChannelOutputStepStream)->UseRealTime();
BENCHMARK(BM_MemcpyOutputStep);
BENCHMARK(BM_ChannelSmallMessageStream)->UseRealTime();
BENCHMARK(BM_PipeSmallMessageStream)->UseRealTime();
BENCHMARK(BM_ChannelOpcodeRoundTrip)->UseRealTime();
BENCHMARK(BM_PipePingPong)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (g_channel.Create(kChannelSize) != 1)
        return 1;
    int toChild[2], toParent[2], stream[2];
    if (pipe(toChild) != 0 || pipe(toParent) != 0 || pipe(stream) != 0)
        return 1;
    pid_t child = fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        close(toChild[1]);
        close(toParent[0]);
        close(stream[0]);
        serve(g_channel.descriptor(), toChild[0], toParent[1], stream[1]);
    }
    close(toChild[0]);
    close(toParent[1]);
    close(stream[1]);
    g_streamIn = stream[0];
    g_pingOut = toChild[1];
    g_pingIn = toParent[0];
    if (g_channel.Open(child, 20000) != 1) {
        std::fprintf(stderr, "The channel to the second process did not open.\n");
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 1;
    }
    g_handshakeRate = measureHandshakeRate();
    std::printf("One-byte pipe ping-pong: %.0f round trips/s (the handshake-bound rate)\n", g_handshakeRate);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    request(kQuit, 0);
    close(g_pingOut);
    g_channel.Close();
    waitpid(child, nullptr, 0);
    return 0;
}
