// Recording: 300 rendered 1280 x 720 frames encoded through the program's video encoder, beside
// the ffmpeg command line encoding the same raw frames with the same codec and settings in the
// same run, for H.264 in MP4 and full frames in AVI (goal: within 1.2x of the command line). The
// recorder the Video Creator records through (each rendered frame handed over, then written into
// a full-frame AVI file) is measured the same way: alone, in MPEG output (the MP4 file encoded on
// a worker thread while the frames are recorded, then finished: how an MPEG recording is made),
// and followed by the conversion of the AVI file (how a recording of a compressed AVI is made).
#include "platform/ChildProcess.h"
#include "platform/video/VideoFile.h"
#include "results/VideoRecording.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 300;
constexpr int kQuality = 7500;  // the compression options' default quality

std::string g_folder;

// Processor seconds of this process (every thread) or of its children waited for.
double cpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Waits, outside the timed part, until the files the earlier runs wrote are on the disk: a full
// frame file is 830 MB, and without this each run would also pay for writing out the one before
// it, which depends on the order of the rows rather than on the encoder.
void settleDisk(benchmark::State* timed)
{
    if (timed)
        timed->PauseTiming();
    ::sync();
    if (timed)
        timed->ResumeTiming();
}

// Frames as a 3-D view renders them: smooth shading, a moving object, some edges.
const std::vector<std::vector<uint8_t>>& renderedFrames()
{
    static std::vector<std::vector<uint8_t>> frames = [] {
        std::vector<std::vector<uint8_t>> out;
        for (int n = 0; n < 30; ++n) {
            std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
                    bool car = std::abs(x - 200 - n * 25) < 80 && std::abs(y - 400) < 40;
                    p[0] = car ? 200 : uint8_t(100 + y / 8);
                    p[1] = car ? 30 : uint8_t(120 + (x / 16) % 8);
                    p[2] = car ? 40 : uint8_t(200 - y / 6);
                }
            out.push_back(std::move(rgb));
        }
        return out;
    }();
    return frames;
}

const std::string& rawFile()
{
    static std::string path = [] {
        std::string file = g_folder + "/frames.rgb";
        std::ofstream out(file, std::ios::binary);
        for (int n = 0; n < kFrames; ++n) {
            const auto& frame = renderedFrames()[size_t(n) % renderedFrames().size()];
            out.write(reinterpret_cast<const char*>(frame.data()), std::streamsize(frame.size()));
        }
        return file;
    }();
    return path;
}

void encodeThroughProgram(benchmark::State& state, video::Container container, video::Codec codec, const char* name)
{
    video::EncoderSettings settings;
    settings.container = container;
    settings.codec = codec;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.quality = kQuality;
    for (auto _ : state) {
        settleDisk(&state);
        video::Encoder encoder;
        if (!encoder.open(g_folder + "/" + name, settings)) {
            state.SkipWithError(encoder.error().c_str());
            return;
        }
        for (int n = 0; n < kFrames; ++n) {
            const auto& frame = renderedFrames()[size_t(n) % renderedFrames().size()];
            encoder.addFrame(frame.data(), kWidth, kHeight, kWidth * 3);
        }
        if (!encoder.close()) {
            state.SkipWithError(encoder.error().c_str());
            return;
        }
    }
}

// The Video Creator's way: every rendered frame is given to the recorder, which writes it; an
// MPEG recording is then converted.
enum class Mpeg { None, WhileRecording, Converted };

void recordThroughRecorder(benchmark::State& state, Mpeg mpeg, const char* name)
{
    VideoRecorder recorder;
    recorder.setCompressOptions(CompressionOptions::forCodec(video::Codec::FullFrames, 0, kQuality));
    recorder.setAviFormat(mpeg != Mpeg::WhileRecording);
    double cpu = 0;
    for (auto _ : state) {
        settleDisk(&state);
        const double cpuAtStart = cpuSeconds(RUSAGE_SELF);
        if (!recorder.open(g_folder + "/" + name, kWidth, kHeight, 30)) {
            state.SkipWithError(recorder.error().c_str());
            return;
        }
        for (int n = 0; n < kFrames; ++n) {
            const auto& frame = renderedFrames()[size_t(n) % renderedFrames().size()];
            recorder.setRenderedFrame(frame.data(), kWidth, kHeight, kWidth * 3);
            if (!recorder.addFrame()) {
                state.SkipWithError(recorder.error().c_str());
                return;
            }
        }
        if (!recorder.close()) {
            state.SkipWithError(recorder.error().c_str());
            return;
        }
        std::string message;
        if (mpeg == Mpeg::WhileRecording &&
            !finishRecordingMpeg(recorder.takeMpegWhileRecording(), recorder.path(), message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        if (mpeg == Mpeg::Converted && !convertRecordingToMpeg(recorder.path(), mpegPathFor(recorder.path()), message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        cpu += cpuSeconds(RUSAGE_SELF) - cpuAtStart;
    }
    // Every thread's processor time (the encoder's threads too), for a machine that others load.
    state.counters["cpu_s"] = cpu / double(state.iterations());
}

void encodeThroughCommandLine(benchmark::State& state, std::vector<std::string> codecArgs, const char* name)
{
    const std::string input = rawFile();
    std::vector<std::string> args {"ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                                   std::to_string(kWidth) + "x" + std::to_string(kHeight), "-r", "30", "-i", input};
    args.insert(args.end(), codecArgs.begin(), codecArgs.end());
    args.push_back(g_folder + "/" + name);
    double cpu = 0;
    for (auto _ : state) {
        settleDisk(nullptr);
        const double cpuAtStart = cpuSeconds(RUSAGE_CHILDREN);
        const auto start = std::chrono::steady_clock::now();
        platform::ChildProcess child;
        if (!child.start("/usr/bin/ffmpeg", args, {}, {}, g_folder)) {
            state.SkipWithError("ffmpeg cannot be started (install it with scripts/install-deps)");
            return;
        }
        child.waitForExit(600000);
        if (child.exitCode() != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpu += cpuSeconds(RUSAGE_CHILDREN) - cpuAtStart;
    }
    state.counters["cpu_s"] = cpu / double(state.iterations());
}

// The command line's settings that match the encoder's at the default quality.
std::vector<std::string> h264Args()
{
    return {"-c:v", "libx264", "-preset", "medium", "-crf", std::to_string(35 - kQuality * 25 / 10000), "-pix_fmt",
            "yuv420p"};
}

}  // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/veldra-video-bench-XXXXXX";
    g_folder = ::mkdtemp(pattern);
    renderedFrames();
    rawFile();
    benchmark::RegisterBenchmark("H264Mp4/program", encodeThroughProgram, video::Container::Mp4, video::Codec::H264,
                                 "program.mp4")
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark("H264Mp4/ffmpeg", encodeThroughCommandLine, h264Args(), "cli.mp4")
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark("FullFramesAvi/program", encodeThroughProgram, video::Container::Avi,
                                 video::Codec::FullFrames, "program.avi")
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark("FullFramesAvi/ffmpeg", encodeThroughCommandLine,
                                 std::vector<std::string> {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, "cli.avi")
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark("H264Mp4/recorder", recordThroughRecorder, Mpeg::WhileRecording, "recorder-mpeg.avi")
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark("H264Mp4/recorder-converted", recordThroughRecorder, Mpeg::Converted,
                                 "recorder-converted.avi")
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    benchmark::RegisterBenchmark("FullFramesAvi/recorder", recordThroughRecorder, Mpeg::None, "recorder.avi")
        ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::string clean = "rm -rf '" + g_folder + "'";
    return std::system(clean.c_str()) == 0 ? 0 : 1;
}
