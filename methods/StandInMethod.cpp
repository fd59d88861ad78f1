// A stand-in calculation method. It is installed under every method name the program knows
// and behaves as a method does on the channel, with simple physics (methods/StandInPhysics.h):
//   at connect it sends its method header (capability words chosen by its name, no object units);
//   between BEGIN_DATA and END_DATA it takes the program's data (positions and velocities, the
//   vehicles' connection points, the humans' tables and locations, the gravity and the surface
//   patches; everything else is passed over by its framing), then answers the verification:
//   when it takes the data, first its header again with the event's object units (vehicles
//   with the vehicles they tow, each human with the vehicle it rides with);
//   on RUN it sends the output-track set-ups of its vehicles and humans, then at the event's
//   output interval one output step per object followed by OUTPUT_STEP, until every vehicle
//   rests (or the event's maximum time); then the key results it computed, the momentum
//   diagrams and damage profile of its first two vehicles, a messages report that says what it
//   computed, and FINISHED. An event without vehicles or humans (the link's
//   own tests) gets one time step for no object per round;
//   HOLVAN also crushes: it says it uses the vehicles' body meshes and, from its second output
//   step on, sends with each vehicle's step the vertices of the body mesh it received that lie
//   ahead of the plane 5 length units behind the mesh's front, pushed back onto that plane (one
//   deformed-vertex record each, the step's crush flag set);
//   it pauses (PAUSED, then waits for STEP) and stops when asked through the control block
//   or the channel, answers STOP with STOP and ends. It keeps reading while it sends.
// Tests change its behaviour through the environment:
//   VELDRA_STANDIN_VERIFY_ERROR=<code>  refuse the data, reporting that error code first
//   (without it, a method refuses an event whose calculation options hold a choice or flag it
//   does not know, with ERR_BAD_CALC_OPTIONS, and names the option on its standard error)
//   VELDRA_STANDIN_DIE=verify|run       end abruptly before the verdict / in the middle of a run
//   VELDRA_STANDIN_IGNORE_STOP=1        never answer STOP
//   VELDRA_STANDIN_STOP_AT=verify|run|stop  stop its own process (SIGSTOP) and so stay alive without
//                                       answering: before the verdict / after the third output
//                                       round of a run / on STOP, before the answer
//   VELDRA_STANDIN_STEPS=<n>            output rounds of a run, whatever the motion (default: until
//                                       every vehicle rests; 5 for an event without objects)
//   VELDRA_STANDIN_STEP_DELAY_MS=<ms>   pause between steps (default 0)
//   VELDRA_STANDIN_RECORD=<path>        append one line per received message, "type length hex" with
//                                       the payload's bytes in hex (methods/StandInRecordLog.h reads it)
//   VELDRA_STANDIN_PIPE=<path>          (benchmark) on RUN, first write the run's output messages,
//                                       each as its 8-byte head and payload, to that named pipe
//   VELDRA_STANDIN_SEND_LENGTH=<total>  after the header, send a message claiming that total length
//   VELDRA_STANDIN_CUT_MESSAGE=1        after the header, send the first chunk of a longer message and end
//   VELDRA_STANDIN_REPLAY=<path>        after the header, write the file's bytes as they are, one
//                                       channel block per chunk (the last one shorter), then go on
//   VELDRA_STANDIN_REPLAY_TRIMMED=1     with it, each block carries its bytes only up to its last one
//                                       that is not zero (the rest reads as zeros), as a method that
//                                       sends a message in parts does
//   VELDRA_STANDIN_HOSTILE=<how>        after the header, turn against the program:
//       truncate  try to shrink and grow the shared memory of the channel and the control block,
//                 then go on as usual
//       hold      set every word of the channel's control block to 1 (every slot looks taken by
//                 a writer) and stay alive doing nothing
//       stop      stop its own process (SIGSTOP)
//       scribble  keep writing random words over the whole channel memory and the control block
//                 while going on as usual
//       counts    send the vehicle steps of every second round with a contact count of 65,536
//                 and no contact values
#include "calc/PhysicsProtocol.h"
#include "methods/StandInPhysics.h"
#include "platform/CSharedMemory.h"
#include "platform/SharedControlBlock.h"

#include <algorithm>
#include <cmath>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

using namespace physics_protocol;

namespace {

int envInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::string envText(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string baseName(const char* path)
{
    std::string p = path ? path : "";
    size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

void dieAbruptly()
{
    std::raise(SIGKILL);
}

// The stand-in that sends crushed body meshes.
bool crushesBodies(const std::string& name)
{
    return name == "HOLVAN";
}

// How far behind the front of a body mesh the crushing stand-in pushes its vertices.
constexpr float kCrushDepth = 5.0f;

// The header a method sends: 91 capability words and two texts; the object units are added
// once the event's data is in (standin::putObjectUnits). The words follow the kind of method
// (methods/README.md lists them): a simulation takes every driver control, the wheels' failures
// and brakes, a payload, restraints, contacts, accelerometers, collision pulses and the collision
// mesh; a reconstruction works on the key positions from the vehicles' crush and shows its path.
std::vector<unsigned char> methodHeader(const std::string& name)
{
    std::vector<unsigned char> header(3796, 0);
    auto word = [&](int offset, int32_t value) { writeInt32(header.data() + offset, value); };
    const bool reconstruction = name == "MORDEX" || name == "BRUNIK" || name == "KENFAL" || name == "VUSK";
    const bool threeD = name == "TALVEC4" || name == "SOLPAR" || name == "HOLVAN" || name == "GRIMEL" || name == "QOJ";
    word(0, reconstruction ? 1 : 0);  // the path display follows the event's own path option
    word(4, reconstruction ? 0 : 1);  // isSimulation
    word(8, threeD ? 1 : 0);          // isThreeDimensional
    for (int position = 0; position < 8; ++position) {
        bool calculated = !reconstruction || position == 3 || position == 4 || position == 7;
        word(12 + 4 * position, calculated ? 1 : 0);
    }
    if (reconstruction) {
        word(52, 1);   // damage profiles of the vehicles
        word(276, 1);  // the curved path between the key positions
    } else {
        // Payload: centre of gravity x, y, z and roll, pitch, yaw inertia.
        for (int offset = 64; offset <= 84; offset += 4)
            word(offset, 1);
        // Driver controls: throttle (WOT, tractive, friction), brakes (pedal, wheel, friction),
        // wheel data, gears, steering (wheel, tires), the path follower with its ways to steer
        // (variable steering, variable torque), its speed follower and neuromuscular filter, and
        // the lights.
        for (int offset : {92, 96, 100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140, 144, 148, 272})
            word(offset, 1);
        // Wheels: tire blow-out, tire-terrain contact, wheel displacement, lock-up torque, brake
        // lining and drum temperatures, adjuster slack and brake failure.
        for (int offset = 192; offset <= 224; offset += 4)
            word(offset, offset == 208 ? 0 : 1);
        // Accelerometers, belts, airbags, contacts.
        for (int offset : {228, 232, 236, 240})
            word(offset, 1);
        // Collision pulses of all four kinds (position, velocity, acceleration, impulse) as input,
        // and its results can supply each kind to another event.
        for (int kind = 0; kind < 4; ++kind) {
            word(152 + 4 * kind, 1);
            word(172 + 4 * kind, 1);
        }
        // The collision mesh: TORVEX options, the vehicle mesh and its per-partner pair values.
        for (int offset : {256, 260, 268})
            word(offset, 1);
    }
    word(248, 1);  // hasCalcOptions
    // usesBodyMesh is the same word as the damage-profiles report flag below: every simulation that
    // offers that report keeps the body meshes; only HOLVAN sends crushed meshes back.
    if (crushesBodies(name)) {
        word(288, 1);
        // The damage studio's results: the collision impulse of each crushed body.
        word(280 + 4 * 3, 1);
    }
    // The reports it sends, by report index: damage profiles (2), messages (10), both momentum
    // diagrams (11, 12), results (15), the site drawing of the event's scene (16), and the
    // trajectory simulation (17) and variable output (18) of its output.
    for (int report : {2, 10, 11, 12, 15, 16, 17, 18})
        word(280 + 4 * report, 1);
    std::snprintf(reinterpret_cast<char*>(header.data() + 364), 31, "%s", name.c_str());
    std::snprintf(reinterpret_cast<char*>(header.data() + 395), 31, "%s", "Stand-in method");
    return header;
}

// The event record's message, and the code of a refused calculation option (ErrorRet.h).
constexpr int32_t kCalcInfoMessage = 47;
constexpr int32_t kBadCalcOptions = -23;

// The choices and flags each method reads from the event record's method options, with the
// values it knows: "choice n" at byte 616 + 4n, "flag n" at byte 576 + 4n. Answers the first slot
// holding another value (empty when every one is known, or the options were never set).
std::string refusedOptionSlot(const std::string& name, const std::vector<unsigned char>& info)
{
    struct Slot {
        bool flag;
        int index;
        int32_t low, high;
    };
    static const std::vector<std::pair<std::string, std::vector<Slot>>> table = {
        {"TALVEC4", {{false, 0, 0, 2}, {false, 1, 0, 3}, {false, 2, 0, 1}, {false, 3, 0, 1}, {false, 4, 0, 2},
                     {false, 5, 0, 1}, {true, 0, 0, 1}}},
        {"SOLPAR", {{false, 0, 0, 2}, {false, 1, 0, 1}}},
        {"BRUNIK", {{false, 0, 0, 1}, {false, 1, 0, 1}}},
        {"DOWRIN", {{false, 0, 0, 2}, {false, 2, 0, 2}, {true, 0, 0, 1}}},
        {"FAXELT", {{false, 0, 0, 2}}},
        {"GRIMEL", {{false, 0, 0, 1}, {true, 0, 0, 1}, {true, 1, 0, 1}, {true, 2, 0, 1}, {true, 3, 0, 1},
                    {true, 4, 0, 1}, {true, 5, 0, 1}}},
        {"VUSK", {{false, 0, 0, 2}, {false, 1, 0, 2}, {true, 0, 0, 1}, {true, 1, 0, 1}}},
        {"QOJ", {{false, 0, 0, 1}, {false, 1, 0, 1}}},
        {"RAVLIN", {{false, 1, 0, 2}, {false, 2, 0, 2}, {false, 3, 0, 4}, {false, 4, 0, 2}, {false, 5, 0, 1},
                    {true, 0, 0, 1}, {true, 2, 0, 1}}},
        {"MORDEX", {{false, 0, 0, 3}, {false, 1, 1, 1000}, {true, 0, 0, 1}, {true, 1, 0, 1}, {true, 2, 0, 1},
                    {true, 3, 0, 1}}},
    };
    constexpr size_t kOptionsSet = 416, kFlags = 576, kChoices = 616;
    if (info.size() < kChoices + 40 || readInt32(info.data() + kOptionsSet) == 0)
        return std::string();
    for (const auto& [method, slots] : table) {
        if (method != name)
            continue;
        for (const Slot& slot : slots) {
            const int32_t value = readInt32(info.data() + (slot.flag ? kFlags : kChoices) + 4 * size_t(slot.index));
            if (value < slot.low || value > slot.high)
                return std::string(slot.flag ? "flag " : "choice ") + std::to_string(slot.index);
        }
    }
    return std::string();
}

// The whole memory behind a descriptor, mapped a second time, for the hostile behaviours.
struct RawMemory {
    unsigned char* bytes = nullptr;
    size_t size = 0;

    explicit RawMemory(int fd)
    {
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= 0)
            return;
        void* p = mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            bytes = static_cast<unsigned char*>(p);
            size = size_t(st.st_size);
        }
    }
};

[[noreturn]] void stayAlive()
{
    for (;;)
        pause();
}

// Sizes of the records the stand-in sends (set-ups and steps without optional blocks).
constexpr size_t kVehicleSetupBytes = 5892;
constexpr size_t kHumanSetupBytes = 3624;
constexpr size_t kVehicleStepBytes = 5912;
constexpr size_t kHumanStepBytes = 3628;
// Key results: indices of the values after the object id.
constexpr int kKeyInitialSpeed = 0;
constexpr int kKeyInitialDecel = 1;
constexpr int kKeyFinalSpeed = 12;
// Quantities of the report's numbers.
constexpr int32_t kLength = 1;
constexpr int32_t kVelocity = 3;
constexpr int32_t kAcceleration = 6;
constexpr int32_t kTime = 20;
constexpr int32_t kFriction = 29;

// A messages-report stream: text records and one table, each closed by its end mark.
struct ReportStream {
    std::vector<unsigned char> bytes;

    void i32(int32_t v)
    {
        unsigned char b[4];
        writeInt32(b, v);
        bytes.insert(bytes.end(), b, b + 4);
    }
    void f32(float v)
    {
        int32_t raw;
        std::memcpy(&raw, &v, 4);
        i32(raw);
    }
    void end()
    {
        bytes.push_back(15);
        bytes.push_back(15);
    }
    // A text record: code 65, count, the bytes without terminator.
    void line(const std::string& text)
    {
        i32(65);
        i32(int32_t(text.size() + 1));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back('\n');
        end();
    }
    // A string of a table: count with terminator, then the bytes.
    void tableString(const std::string& text)
    {
        i32(int32_t(text.size() + 1));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    // One row per vehicle: its name (its id when it has none), mu and deceleration at its start,
    // initial speed, time and distance to rest. Headings centred, cells right-aligned.
    void table(const standin::Motion& motion)
    {
        const int32_t columns = 6;
        const int32_t rows = int32_t(motion.slides.size());
        i32(70);
        i32(rows);
        i32(columns);
        i32(0);  // the headers name the columns
        i32(rows * columns);
        for (int32_t r = 0; r < rows; ++r) {
            const standin::Slide& s = motion.slides[size_t(r)];
            const float values[] = {s.mu(), s.initialSpeed(), s.deceleration(),
                                    std::isfinite(s.stopTime()) ? s.stopTime() : -1.0f,
                                    std::isfinite(s.stopDistance()) ? s.stopDistance() : -1.0f};
            const std::string& name = motion.names[size_t(r)];
            i32(1010101);  // text
            i32(r);
            i32(0);
            tableString(name.empty() ? std::to_string(s.id()) : name);
            for (int c = 0; c < 5; ++c) {
                i32(1010104);  // real number
                i32(r);
                i32(c + 1);
                f32(values[c]);
            }
        }
        struct Column {
            int32_t quantity;
            int32_t width;
            const char* lines;
            const char* format;
        };
        const Column heads[] = {{-1, 32, "Vehicle\n", "%s"},
                                {kFriction, 10, "Friction\nat start", "%.2f"},
                                {kVelocity, 15, "Initial speed\n(%s)", "%.1f"},
                                {kAcceleration, 20, "Deceleration\nat start (%s)", "%.1f"},
                                {kTime, 15, "Time to rest\n(%s)", "%.2f"},
                                {kLength, 18, "Distance to rest\n(%s)", "%.1f"}};
        constexpr int32_t kCentred = 315, kRight = 316, kLeft = 314;
        i32(columns);
        for (int32_t c = 0; c < columns; ++c) {
            i32(c);
            i32(heads[c].quantity);
            i32(heads[c].width);
            i32(heads[c].width);
            i32(kCentred);
            i32(c == 0 ? kLeft : kRight);
            tableString(heads[c].lines);
            tableString(heads[c].format);
        }
        end();
    }
};

class Method {
public:
    Method(CSharedMemory& channel, platform::SharedControlBlock& control, std::string name, int channelFd,
           int controlFd)
        : channel_(channel), control_(control), name_(std::move(name)), channelFd_(channelFd), controlFd_(controlFd)
    {
        verifyError_ = envInt("VELDRA_STANDIN_VERIFY_ERROR", 0);
        die_ = envText("VELDRA_STANDIN_DIE");
        ignoreStop_ = envInt("VELDRA_STANDIN_IGNORE_STOP", 0) != 0;
        hostileCounts_ = envText("VELDRA_STANDIN_HOSTILE") == "counts";
        stopAt_ = envText("VELDRA_STANDIN_STOP_AT");
        steps_ = envInt("VELDRA_STANDIN_STEPS", -1);
        stepDelayMs_ = envInt("VELDRA_STANDIN_STEP_DELAY_MS", 0);
        std::string record = envText("VELDRA_STANDIN_RECORD");
        if (!record.empty())
            record_ = std::fopen(record.c_str(), "a");
    }
    ~Method()
    {
        if (record_)
            std::fclose(record_);
    }

    int run()
    {
        std::vector<unsigned char> header = methodHeader(name_);
        if (!send(int32_t(MessageType::CALC_HEADER), header.data(), int32_t(header.size())))
            return 4;
        if (const char* total = std::getenv("VELDRA_STANDIN_SEND_LENGTH")) {
            std::vector<unsigned char> chunk(kChunkSize, 0);
            writeInt32(chunk.data(), int32_t(MessageType::RPT_MESSAGES));
            writeInt32(chunk.data() + 4, int32_t(std::strtol(total, nullptr, 10)));
            int32_t status = 0;
            channel_.Write(chunk.data(), kChunkSize, -1, status);
        }
        if (envInt("VELDRA_STANDIN_CUT_MESSAGE", 0) != 0) {
            std::vector<unsigned char> chunk(kChunkSize, 0x11);
            writeInt32(chunk.data(), int32_t(MessageType::RPT_MESSAGES));
            writeInt32(chunk.data() + 4, kHeaderSize + 40000);
            int32_t status = 0;
            channel_.Write(chunk.data(), kChunkSize, -1, status);
            dieAbruptly();
        }
        replayChunks(envText("VELDRA_STANDIN_REPLAY"));
        beHostile();
        std::thread reader(&Method::readLoop, this);
        int code = work();
        channel_.Close();  // ends the reader's wait
        reader.join();
        return code;
    }

private:
    enum class Command { None, Run, Stop, Gone };

    // Bytes framed (or misframed) elsewhere, written block by block as the program receives
    // chunks; a program that closed the channel ends the writing.
    void replayChunks(const std::string& path)
    {
        if (path.empty())
            return;
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return;
        const bool trimmed = envInt("VELDRA_STANDIN_REPLAY_TRIMMED", 0) != 0;
        std::vector<unsigned char> block(kChunkSize);
        for (;;) {
            const size_t n = std::fread(block.data(), 1, block.size(), file);
            if (n == 0)
                break;
            size_t carried = n;
            while (trimmed && carried > 0 && block[carried - 1] == 0)
                --carried;
            int32_t status = 0;
            channel_.WriteParts(block.data(), int32_t(carried), nullptr, 0, int32_t(n), 5000, status);
            if (status != CSharedMemory::StatusDone)
                break;
        }
        std::fclose(file);
    }

    void beHostile()
    {
        const std::string how = envText("VELDRA_STANDIN_HOSTILE");
        if (how == "truncate") {
            for (int fd : {channelFd_, controlFd_}) {
                if (ftruncate(fd, 0) == 0 || ftruncate(fd, 4096) == 0 || ftruncate(fd, 1 << 20) == 0)
                    std::fprintf(stderr, "stand-in: the shared memory changed its size\n");
            }
        } else if (how == "hold") {
            // Every word of the control block 1: both ends look open, both buffers look claimed.
            RawMemory memory(channelFd_);
            for (size_t i = 0; memory.bytes && i + 4 <= std::min(CSharedMemory::kControlBytes, memory.size); i += 4) {
                const int32_t one = 1;
                std::memcpy(memory.bytes + i, &one, 4);
            }
            stayAlive();
        } else if (how == "stop") {
            std::raise(SIGSTOP);
        } else if (how == "scribble") {
            std::thread([this] {
                RawMemory channel(channelFd_), control(controlFd_);
                uint32_t x = 2463534242u;
                for (;;) {
                    for (RawMemory* memory : {&channel, &control}) {
                        for (size_t i = 0; memory->bytes && i + 4 <= memory->size; i += 4 * (1 + x % 61)) {
                            x ^= x << 13;
                            x ^= x >> 17;
                            x ^= x << 5;
                            std::memcpy(memory->bytes + i, &x, 4);
                        }
                    }
                    std::this_thread::yield();
                }
            }).detach();
        }
    }

    bool send(int32_t type, const void* data, int32_t length)
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        return sendFramedParts(type, data, length, [&](const void* head, int32_t headLength, const void* part,
                                                       int32_t partLength) {
            int32_t status = 0;
            channel_.WriteParts(head, headLength, part, partLength, kChunkSize, -1, status);
            return status == CSharedMemory::StatusDone;
        });
    }

    bool sendOpcode(PhysicsOpcode opcode)
    {
        int32_t word = int32_t(opcode);
        return send(int32_t(MessageType::OPCODE), &word, 4);
    }

    // Reads whole messages, copying only the bytes each chunk carries.
    bool readMessage(int32_t& type, std::vector<unsigned char>& payload)
    {
        int32_t status = 0, carried = 0;
        const int32_t n = channel_.ReadBlock(firstChunk_.data(), kChunkSize, carried, -1, status);
        if (status != CSharedMemory::StatusDone || n != kChunkSize || carried < kHeaderSize)
            return false;
        type = readInt32(firstChunk_.data());
        const int32_t total = readInt32(firstChunk_.data() + 4);
        if (total < kHeaderSize || total > kMaxReceivedLength)
            return false;
        const int32_t length = total - kHeaderSize;
        payload.assign(size_t(length), 0);
        int32_t have = std::min(length, kFirstChunkPayload);
        const int32_t given = std::min(have, carried - kHeaderSize);
        if (given > 0)
            std::memcpy(payload.data(), firstChunk_.data() + kHeaderSize, size_t(given));
        while (have < length) {
            int32_t got = 0;
            const int32_t want = std::min(length - have, kChunkSize);
            if (channel_.ReadBlock(payload.data() + have, want, got, -1, status) != kChunkSize ||
                status != CSharedMemory::StatusDone)
                return false;
            have += want;
        }
        return true;
    }

    void post(Command command)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (command == Command::Stop)
            stopRequested_ = true;
        else if (command == Command::Gone)
            gone_ = true;
        else
            pending_ = command;
        cond_.notify_all();
    }

    void writeRecordLine(int32_t type, const std::vector<unsigned char>& payload)
    {
        static const char digits[] = "0123456789abcdef";
        std::string line = std::to_string(type) + " " + std::to_string(payload.size());
        if (!payload.empty()) {
            line += ' ';
            for (unsigned char byte : payload) {
                line += digits[byte >> 4];
                line += digits[byte & 15];
            }
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), record_);
        std::fflush(record_);
    }

    void readLoop()
    {
        int32_t type = 0;
        std::vector<unsigned char> payload;
        while (readMessage(type, payload)) {
            if (record_) {
                writeRecordLine(type, payload);
            }
            if (type != int32_t(MessageType::OPCODE)) {
                std::lock_guard<std::mutex> lock(dataMutex_);
                data_.take(type, payload.data(), int32_t(payload.size()));
                if (type == kCalcInfoMessage)
                    calcInfo_ = payload;
                continue;
            }
            if (payload.size() < 4)
                continue;
            switch (readInt32(payload.data())) {
            case int32_t(PhysicsOpcode::BEGIN_DATA): {
                std::lock_guard<std::mutex> lock(dataMutex_);
                data_.clear();
                break;
            }
            case int32_t(PhysicsOpcode::END_DATA):
                verify();
                break;
            case int32_t(PhysicsOpcode::RUN):
                post(Command::Run);
                break;
            case int32_t(PhysicsOpcode::STEP): {
                std::lock_guard<std::mutex> lock(mutex_);
                stepReceived_ = true;
                cond_.notify_all();
                break;
            }
            case int32_t(PhysicsOpcode::STOP):
                if (stopAt_ == "stop")
                    std::raise(SIGSTOP);
                if (!ignoreStop_)
                    post(Command::Stop);
                break;
            default:
                break;
            }
        }
        post(Command::Gone);
    }

    void verify()
    {
        if (die_ == "verify")
            dieAbruptly();
        if (stopAt_ == "verify")
            std::raise(SIGSTOP);
        int32_t refusal = verifyError_;
        std::vector<unsigned char> info;
        {
            std::lock_guard<std::mutex> lock(dataMutex_);
            info = calcInfo_;
        }
        const std::string slot = refusedOptionSlot(name_, info);
        if (refusal == 0 && !slot.empty()) {
            std::fprintf(stderr, "%s: the calculation option %s holds a value the method does not know\n",
                         name_.c_str(), slot.c_str());
            refusal = kBadCalcOptions;
        }
        if (refusal != 0) {
            send(int32_t(MessageType::ERROR_MSG), &refusal, 4);
            send(int32_t(MessageType::VERIFY_ERROR), nullptr, 0);
        } else {
            // The data is taken: the header again, now with the event's object units, before
            // the verdict, so the event holds them before anything runs.
            std::vector<unsigned char> header = methodHeader(name_);
            {
                std::lock_guard<std::mutex> lock(dataMutex_);
                standin::putObjectUnits(header.data(), standin::objectUnits(data_));
            }
            send(int32_t(MessageType::CALC_HEADER), header.data(), int32_t(header.size()));
            send(int32_t(MessageType::VERIFY_SUCCESS), nullptr, 0);
        }
    }

    int32_t request() const { return control_.word(kRequestWordOffset); }

    // Waits for STEP after a pause; false when a stop came instead.
    bool waitForStep()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stepReceived_ && !stopRequested_ && !gone_ && request() != kRequestStop)
            cond_.wait_for(lock, std::chrono::milliseconds(10));
        bool resumed = stepReceived_;
        stepReceived_ = false;
        return resumed && !stopRequested_ && !gone_;
    }

    bool stopping()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopRequested_ || gone_ || request() == kRequestStop;
    }

    // Answers a pause request: PAUSED, then waits for STEP. False when the run is to end.
    bool answerPause()
    {
        if (request() != kRequestPause)
            return true;
        control_.setWord(kRequestWordOffset, kRequestNone);  // the request is answered
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stepReceived_ = false;
        }
        sendOpcode(PhysicsOpcode::PAUSED);
        return waitForStep();
    }

    // Between rounds: stop, pause and the selected failure. False when the run is to end.
    bool betweenRounds(int round, int rounds)
    {
        if (stopping() || !answerPause())
            return false;
        if (die_ == "run" && round == rounds / 2)
            dieAbruptly();
        if (stopAt_ == "run" && round == 3)
            std::raise(SIGSTOP);
        if (stepDelayMs_ > 0 && round > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(stepDelayMs_));
        return true;
    }

    // An event without vehicles or humans: one time step for no object per round.
    void tickRun()
    {
        const int rounds = steps_ >= 0 ? steps_ : 5;
        for (int step = 0; step < rounds; ++step) {
            if (!betweenRounds(step, rounds))
                return;
            unsigned char record[16] = {};
            writeInt32(record, 0);
            writeInt32(record + 4, step);
            float time = 0.01f * float(step);
            std::memcpy(record + 8, &time, 4);
            if (!send(int32_t(MessageType::VEH_OUTPUTTRACK), record, sizeof record) ||
                !sendOpcode(PhysicsOpcode::OUTPUT_STEP))
                return;
        }
        sendOpcode(PhysicsOpcode::FINISHED);
    }

    static void putFloat(std::vector<unsigned char>& bytes, size_t at, float value)
    {
        std::memcpy(bytes.data() + at, &value, 4);
    }

    // The set-ups: which kinematic variables the steps of each object record.
    bool sendSetups(const standin::Motion& motion)
    {
        for (const standin::Slide& slide : motion.slides) {
            std::vector<unsigned char> setup(kVehicleSetupBytes, 0);
            writeInt32(setup.data(), slide.id());
            for (int variable : standin::Slide::kinematicFlags())
                writeInt32(setup.data() + 4 + 4 * variable, 1);
            writeInt32(setup.data() + 576, 1);  // no damage values
            if (!send(int32_t(MessageType::VEH_OUTPUTTRACK_SETUP), setup.data(), int32_t(setup.size())))
                return false;
            std::vector<unsigned char> recon(68, 0);
            writeInt32(recon.data(), slide.id());
            for (int result : {kKeyInitialSpeed, kKeyInitialDecel, kKeyFinalSpeed})
                writeInt32(recon.data() + 4 + 4 * result, 1);
            if (!send(int32_t(MessageType::VEH_RECON_RESULTS_SETUP), recon.data(), int32_t(recon.size())))
                return false;
        }
        for (const standin::Rider& rider : motion.riders) {
            std::vector<unsigned char> setup(kHumanSetupBytes, 0);
            writeInt32(setup.data(), rider.id());
            for (int segment = 0; segment < 15; ++segment)
                for (int k = 0; k < 6; ++k)
                    writeInt32(setup.data() + 4 + 4 * (segment * 22 + k), 1);
            if (!send(int32_t(MessageType::HUM_OUTPUTTRACK_SETUP), setup.data(), int32_t(setup.size())))
                return false;
        }
        return true;
    }

    // The key results the stand-in computes: initial speed, deceleration, final speed.
    bool sendKeyResults(const standin::Motion& motion)
    {
        for (const standin::Slide& slide : motion.slides) {
            std::vector<unsigned char> record(68, 0);
            writeInt32(record.data(), slide.id());
            putFloat(record, 4 + 4 * kKeyInitialSpeed, slide.initialSpeed());
            putFloat(record, 4 + 4 * kKeyInitialDecel, slide.deceleration());
            putFloat(record, 4 + 4 * kKeyFinalSpeed, slide.speedAt(motion.endTime));
            if (!send(int32_t(MessageType::RPT_RECON_KEY_RESULTS_DATA), record.data(), int32_t(record.size())))
                return false;
        }
        return true;
    }

    // The momentum diagrams and the damage profile of the first two vehicles, from their motion:
    // momentum per unit of mass (the stand-in knows no masses) from the speed and heading at the
    // start and at the end; no collision is computed, so the damage profile is a front profile of
    // three zones without crush.
    bool sendDiagrams(const standin::Motion& motion)
    {
        if (motion.slides.empty())
            return true;
        const size_t count = std::min<size_t>(2, motion.slides.size());
        std::vector<unsigned char> momentum(568, 0);
        for (size_t i = 0; i < count; ++i) {
            const standin::Slide& slide = motion.slides[i];
            const size_t at = 8 + i * 28;
            writeInt32(momentum.data() + at, slide.id());
            const float before = slide.speedAt(0), after = slide.speedAt(motion.endTime);
            const float h0 = slide.headingAt(0), h1 = slide.headingAt(motion.endTime);
            putFloat(momentum, at + 4, before * std::cos(h0));
            putFloat(momentum, at + 8, before * std::sin(h0));
            putFloat(momentum, at + 16, after * std::cos(h1));
            putFloat(momentum, at + 20, after * std::sin(h1));
        }
        if (!send(int32_t(MessageType::RPT_MOMENTUM_DIAGRAM_DAMAGE), momentum.data(), int32_t(momentum.size())) ||
            !send(int32_t(MessageType::RPT_MOMENTUM_DIAGRAM_SCENE), momentum.data(), int32_t(momentum.size())))
            return false;
        std::vector<unsigned char> profile(5444, 0);
        writeInt32(profile.data(), int32_t(count));
        for (size_t i = 0; i < count; ++i) {
            const size_t at = 4 + i * 272;
            writeInt32(profile.data() + at, motion.slides[i].id());
            unsigned char* damage = profile.data() + at + 4;
            damage[0] = 1;  // a valid deformation code
            std::memcpy(damage + 2, "12FDEW1", 7);
            writeInt32(damage + 84, 3);
            putFloat(profile, at + 4 + 88, 60.0f);  // width of the crush region
        }
        return send(int32_t(MessageType::RPT_DAMAGE_PROFILE_DATA), profile.data(), int32_t(profile.size()));
    }

    // The crushing stand-in's collision table of each vehicle it crushed: one impulse whose window
    // lies around the first crushed step. The slot is the vehicle's place in the event's list.
    bool sendImpulses(const standin::Motion& motion)
    {
        if (!crushesBodies(name_) || motion.slides.size() < 1)
            return true;
        const float crushed = steps_ >= 0 ? motion.interval : motion.timeOfRound(1);
        for (size_t slot = 0; slot < motion.slides.size() && slot < 20; ++slot) {
            const auto mesh = meshes_.find(motion.slides[slot].id());
            if (mesh == meshes_.end())
                continue;
            const std::vector<unsigned char> entry = standin::frontCrushImpulse(
                mesh->second, kCrushDepth, std::max(0.0f, crushed - motion.interval / 2), crushed + motion.interval / 2);
            if (entry.empty())
                continue;
            const int32_t count[2] = {int32_t(slot), 1};
            std::vector<unsigned char> impulse(8, 0);
            const int32_t head[2] = {int32_t(slot), 0};
            std::memcpy(impulse.data(), head, sizeof head);
            impulse.insert(impulse.end(), entry.begin(), entry.end());
            if (!send(int32_t(MessageType::RPT_COLLISION_VEH), count, int32_t(sizeof count)) ||
                !send(int32_t(MessageType::RPT_COLLISION_IMPULSE), impulse.data(), int32_t(impulse.size())))
                return false;
        }
        return true;
    }

    bool sendReport(const standin::Motion& motion)
    {
        ReportStream text;
        text.line("Stand-in method " + name_ + ": simple physics only.");
        text.line("Each vehicle slides to rest along its initial direction of travel, decelerated at mu x g "
                  "(mu of the surface patch under it at each point of its path, 0.7 where there is none); "
                  "its heading turns at its initial yaw rate until it rests.");
        text.line("Occupants ride rigidly with the nearest vehicle; pedestrians stay where they stand.");
        text.line("Not computed: tire, suspension, collision, driver and restraint forces, damage, contacts.");
        if (crushesBodies(name_))
            text.line("From the second step on, each vehicle's body mesh is shown crushed: its vertices within 5 "
                      "length units of its front are pushed back to that depth (a picture of crush, not a "
                      "collision).");
        if (motion.cutByMaxTime)
            text.line("The run ended at the event's maximum time before every vehicle rested.");
        if (!send(int32_t(MessageType::RPT_MESSAGES), text.bytes.data(), int32_t(text.bytes.size())))
            return false;
        if (motion.slides.empty())
            return true;
        ReportStream table;
        table.table(motion);
        return send(int32_t(MessageType::RPT_RESULTS), table.bytes.data(), int32_t(table.bytes.size()));
    }

    // The output steps of the rounds, each message handed to emit; between rounds, when asked,
    // the pause, stop and failure handling of a run. False when the run is to end.
    template <typename Emit>
    bool streamRounds(const standin::Motion& motion, int rounds, bool interactive, Emit&& emit)
    {
        std::vector<unsigned char> vehicleStep(kVehicleStepBytes, 0);
        std::vector<unsigned char> humanStep(kHumanStepBytes, 0);
        writeInt32(vehicleStep.data() + 584, 1);  // no damage values
        const int32_t outputStep = int32_t(PhysicsOpcode::OUTPUT_STEP);
        for (int round = 0; round < rounds; ++round) {
            if (interactive && !betweenRounds(round, rounds))
                return false;
            const float t = steps_ >= 0 ? float(round) * motion.interval : motion.timeOfRound(round);
            for (const standin::Slide& slide : motion.slides) {
                writeInt32(vehicleStep.data(), slide.id());
                putFloat(vehicleStep, 4, t);
                slide.kinematics(t, reinterpret_cast<float*>(vehicleStep.data() + 8));
                if (hostileCounts_)
                    writeInt32(vehicleStep.data() + 4452, round % 2 == 1 ? 65536 : 0);
                const auto crush = crush_.find(slide.id());
                if (round >= 1 && crush != crush_.end() && !crush->second.empty()) {
                    // The step with its deformed vertices: present (0 at 584), their count, the
                    // crush flag, and the records after the step's fixed part.
                    std::vector<unsigned char> crushed = vehicleStep;
                    const std::vector<float>& records = crush->second;
                    writeInt32(crushed.data() + 584, 0);
                    writeInt32(crushed.data() + 588, int32_t(records.size() / standin::kDeformedVertexFloats));
                    writeInt32(crushed.data() + 592, 1);
                    const auto* bytes = reinterpret_cast<const unsigned char*>(records.data());
                    crushed.insert(crushed.end(), bytes, bytes + records.size() * sizeof(float));
                    if (!emit(int32_t(MessageType::VEH_OUTPUTTRACK), crushed.data(), int32_t(crushed.size())))
                        return false;
                    continue;
                }
                if (!emit(int32_t(MessageType::VEH_OUTPUTTRACK), vehicleStep.data(), int32_t(vehicleStep.size())))
                    return false;
            }
            for (const standin::Rider& rider : motion.riders) {
                writeInt32(humanStep.data(), rider.id());
                putFloat(humanStep, 4, t);
                rider.kinematics(t, reinterpret_cast<float*>(humanStep.data() + 8));
                if (!emit(int32_t(MessageType::HUM_OUTPUTTRACK), humanStep.data(), int32_t(humanStep.size())))
                    return false;
            }
            if (!emit(int32_t(MessageType::OPCODE), &outputStep, 4))
                return false;
        }
        return true;
    }

    // For the benchmark: the same messages, each as its 8-byte head and its payload, written to
    // the named pipe before the run goes over the channel.
    void streamToPipe(const standin::Motion& motion, int rounds)
    {
        const std::string path = envText("VELDRA_STANDIN_PIPE");
        if (path.empty())
            return;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        auto writeAll = [fd](const void* p, size_t n) {
            const char* c = static_cast<const char*>(p);
            while (n > 0) {
                const ssize_t done = ::write(fd, c, n);
                if (done <= 0)
                    return false;
                c += done;
                n -= size_t(done);
            }
            return true;
        };
        streamRounds(motion, rounds, false, [&](int32_t type, const void* data, int32_t length) {
            unsigned char head[kHeaderSize];
            writeInt32(head, type);
            writeInt32(head + 4, length + kHeaderSize);
            return writeAll(head, sizeof head) && writeAll(data, size_t(length));
        });
        ::close(fd);
    }

    void calculate()
    {
        standin::EventData data;
        {
            std::lock_guard<std::mutex> lock(dataMutex_);
            data = data_;
        }
        const standin::Motion motion(data);
        crush_.clear();
        meshes_.clear();
        if (crushesBodies(name_))
            for (const auto& [vehicle, vertices] : data.meshes) {
                crush_[vehicle] = standin::frontCrushRecords(vertices, kCrushDepth);
                meshes_[vehicle] = vertices;
            }
        if (motion.slides.empty() && motion.riders.empty()) {
            tickRun();
            return;
        }
        const int rounds = steps_ >= 0 ? steps_ : motion.rounds;
        streamToPipe(motion, rounds);
        if (!sendSetups(motion))
            return;
        if (!streamRounds(motion, rounds, true, [this](int32_t type, const void* data, int32_t length) {
                return send(type, data, length);
            }))
            return;
        if (sendKeyResults(motion) && sendDiagrams(motion) && sendImpulses(motion) && sendReport(motion))
            sendOpcode(PhysicsOpcode::FINISHED);
    }

    int work()
    {
        for (;;) {
            Command command = Command::None;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                cond_.wait(lock, [&] { return pending_ != Command::None || stopRequested_ || gone_; });
                if (gone_)
                    return 1;
                if (stopRequested_) {
                    command = Command::Stop;
                } else {
                    command = pending_;
                    pending_ = Command::None;
                }
            }
            if (command == Command::Run) {
                calculate();
                continue;
            }
            if (command == Command::Stop) {
                sendOpcode(PhysicsOpcode::STOP);
                return 0;
            }
        }
    }

    CSharedMemory& channel_;
    platform::SharedControlBlock& control_;
    std::string name_;
    int channelFd_ = -1;
    int controlFd_ = -1;
    int32_t verifyError_ = 0;
    std::vector<unsigned char> calcInfo_;  // the last event record received
    std::string die_;
    std::string stopAt_;
    bool ignoreStop_ = false;
    bool hostileCounts_ = false;
    int steps_ = 5;
    int stepDelayMs_ = 0;
    std::FILE* record_ = nullptr;
    // The deformed-vertex records the crushing stand-in sends for each vehicle.
    std::map<int32_t, std::vector<float>> crush_;
    // The body meshes it was sent, for the collision impulses of their crush.
    std::map<int32_t, std::vector<float>> meshes_;

    std::vector<unsigned char> firstChunk_ = std::vector<unsigned char>(size_t(kChunkSize));
    std::mutex dataMutex_;
    standin::EventData data_;

    std::mutex sendMutex_;
    std::mutex mutex_;
    std::condition_variable cond_;
    Command pending_ = Command::None;
    bool stopRequested_ = false;
    bool stepReceived_ = false;
    bool gone_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string name = baseName(argc > 0 ? argv[0] : "");
    const int channelFd = envInt(kChannelDescriptorVariable, -1);
    if (channelFd < 0) {
        std::fprintf(stderr, "%s: a calculation method is started by the program, not by hand.\n", name.c_str());
        return 2;
    }
    const int controlFd = envInt(kControlDescriptorVariable, -1);
    platform::SharedControlBlock control;
    if (controlFd >= 0)
        control.open(controlFd, kControlBlockSize);
    CSharedMemory channel;
    if (channel.Join(channelFd, kChannelSize, envInt("VELDRA_STANDIN_HANDSHAKE_MS", 15000)) != 1)
        return 3;
    Method method(channel, control, name, channelFd, controlFd);
    return method.run();
}
