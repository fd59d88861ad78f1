#include "calc/PhysicsEvent.h"
#include "calc/PhysicsLinkUi.h"
#include "calc/PhysicsProcess.h"
#include "foundation/MessageBox.h"
#include "methods/StandInRecordLog.h"
#include "foundation/PathMgr.h"
#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/Resources.h"
#include "platform/Environment.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

using namespace physics_protocol;

#include "LinkTestSupport.h"

using namespace link_test;

namespace {

// A small language table of its own: two method error codes and the place words.
class SmallLanguageTable {
public:
    // Writes the table to a temporary file, loads it and installs it for the whole program, so
    // texts are looked up here until the destructor runs. A failed load is merely remembered, so a
    // test has to check loaded() first.
    SmallLanguageTable()
    {
        char pattern[] = "/tmp/veldra-lang-XXXXXX";
        // mkstemp replaces the X's in place, so the pattern must be a writable array and the path
        // is copied after the call.
        int fd = mkstemp(pattern);
        path_ = pattern;
        std::string text =
            "Error\tERR_WHEEL\tE\n\t\"Wheel fault\"\nError\tERR_SMALL\tE\n\t\"Small fault\"\n"
            "Label\tVeAxle1\n\t\"Axle 1\"\nLabel\tVeAxle2\n\t\"Axle 2\"\nLabel\tVeAxle3\n\t\"Axle 3\"\n"
            "Label\tVeBadAxle\n\t\"Bad Axle\"\nLabel\tVeRightSide\n\t\"Right\"\nLabel\tVeLeftSide\n\t\"Left\"\n"
            "Label\tVeNoSide\n\t\"No\"\nLabel\tOuterOut\n\t\"Outer\"\nLabel\tInnerOut\n\t\"Inner\"\n";
        ::write(fd, text.data(), text.size());
        ::close(fd);
        // The two lists pair up by position: ERR_WHEEL is -5678 and ERR_SMALL is -12. The file
        // holds the names without numbers, so a received code finds its text through this pairing.
        table_.setErrorCodes({"ERR_WHEEL", "ERR_SMALL"}, {-5678, -12});
        loaded_ = table_.loadLanguageFile(path_);
        setTheResources(&table_);
    }
    ~SmallLanguageTable()
    {
        // Cleared before table_ is destroyed; otherwise later tests would look up their texts in a
        // dead object.
        setTheResources(nullptr);
        std::remove(path_.c_str());
    }
    bool loaded() const { return loaded_; }

private:
    std::string path_;
    Resources table_;
    bool loaded_ = false;
};


// process is declared after ui and event and is therefore destroyed before them, while the objects
// its receive thread writes to still exist. Keep that order when adding members.
struct LinkFixture : ::testing::Test {
    RecordingUi ui;
    FakeEvent event;
    MessageRecorder boxes;
    PhysicsProcess process {&ui};
    std::string recordPath;

    void SetUp() override
    {
        process.setMethodsFolder(kMethodsFolder);
        process.setTimeouts(shortTimeouts());
        char pattern[] = "/tmp/veldra-standin-XXXXXX";
        int fd = mkstemp(pattern);
        ::close(fd);
        recordPath = pattern;
    }
    void TearDown() override { std::remove(recordPath.c_str()); }

    void standIn(std::vector<std::string> options)
    {
        options.push_back("VELDRA_STANDIN_RECORD=" + recordPath);
        process.setExtraEnvironment(options);
    }
    std::vector<std::pair<int, int>> receivedByStandIn()
    {
        std::vector<std::pair<int, int>> out;
        for (const standin::ReceivedMessage& message : standin::readRecordLog(recordPath))
            out.emplace_back(message.type, int(message.bytes.size()));
        return out;
    }
};

}  // namespace

// Both kinds of slash, a line break and two dots in a row are refused, the dots even inside a name
// as in a..b. A blank within the name is accepted.
TEST(PhysicsProcessNames, OnlyPlainProgramNamesAreMethods)
{
    struct Case {
        const char* name;
        bool plain;
    } cases[] = {
        {"TALVEC", true}, {"TALVEC4", true}, {"my method", true},
        {"", false}, {".", false}, {"..", false}, {"../TALVEC", false}, {"sub/TALVEC", false},
        {"C:\\bin\\TALVEC", false}, {"/bin/sh", false}, {"TAL\nVEC", false}, {"a..b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhysicsProcess::isPlainMethodName(c.name), c.plain) << c.name;
}

// The refusal comes before a process exists, so the process id stays 0. The boxes are cleared for
// each name, which makes the comparison prove one box per attempt; with no language table
// installed the box shows the bare key.
TEST_F(LinkFixture, MethodNameWithSeparatorOrMissingProgramIsRefused)
{
    for (const char* name : {"../methods/TALVEC", "sub/TALVEC", "NOSUCHMETHOD"}) {
        boxes.clear();
        event.method = name;
        EXPECT_FALSE(process.Start(&event)) << name;
        EXPECT_FALSE(process.IsConnected());
        EXPECT_EQ(process.processId(), 0) << "nothing was started for " << name;
        EXPECT_EQ(boxes.texts(), std::vector<std::string> {"ErCannotExecute"}) << name;
    }
}

TEST_F(LinkFixture, FullCalculationAgainstTheStandIn)
{
    standIn({"VELDRA_STANDIN_STEPS=7"});
    ASSERT_TRUE(process.Start(&event));
    ASSERT_TRUE(process.IsConnected());
    // Kept here because the check after Stop needs the id of the process that ran.
    const int pid = process.processId();

    ASSERT_TRUE(process.SendAndVerify());
    // The header came first, with the method's name and no object units; once the data was in,
    // it came again, before the verdict, with the event's units: the two vehicles (this event's
    // human records are too short for the method to take, so the human is in none).
    auto headers = event.storedOfType(int32_t(MessageType::CALC_HEADER));
    ASSERT_EQ(headers.size(), 2u);
    // Offsets used below: the method's name is at 364, the number of object units at 428, and
    // entries of 84 bytes follow from 432. Entry 1 thus starts at 432 + 84 = 516 and the first
    // unused one at 432 + 168 = 600.
    ASSERT_EQ(headers[0].payload.size(), 3796u);
    EXPECT_STREQ(headers[0].payload.data() + 364, "TALVEC");
    EXPECT_EQ(readInt32(headers[0].payload.data() + 428), 0);
    ASSERT_EQ(headers[1].payload.size(), 3796u);
    // 428 bytes end just before the unit count, which is meant to differ: 0 in the first header, 2
    // in the second.
    EXPECT_EQ(std::memcmp(headers[1].payload.data(), headers[0].payload.data(), 428), 0)
        << "the same capability words and texts";
    EXPECT_EQ(readInt32(headers[1].payload.data() + 428), 2);
    const int32_t heads[] = {0x56450000, 0x56450001, 0};
    for (int e = 0; e < 2; ++e) {
        const char* entry = headers[1].payload.data() + 432 + 84 * e;
        EXPECT_EQ(readInt32(entry), heads[e]) << e;
        EXPECT_EQ(readInt32(entry + 4), -1) << e << ": no members";
        EXPECT_EQ(readInt32(entry + 80), 0) << e;
    }
    EXPECT_EQ(readInt32(headers[1].payload.data() + 432 + 84 * 2), heads[2]) << "an unused entry";

    // Everything sent arrived, in order and at its full length.
    auto op = [](PhysicsOpcode) { return std::make_pair(1, 4); };  // every opcode: type 1, 4 bytes
    // Each pair is a message type and its payload size. The sizes come from FakeEvent: 40000 bytes
    // for vehicle 0x56450000, 100 for the other, 4 for an id. The 12 bytes of type 87 are the
    // settings record, two 32-bit integers and a float.
    std::vector<std::pair<int, int>> expected = {
        op(PhysicsOpcode::BEGIN_DATA), op(PhysicsOpcode::CALC), {47, 2276},
        op(PhysicsOpcode::VEHICLE), {13, 40000}, op(PhysicsOpcode::CALCVEH), {50, 4},
        op(PhysicsOpcode::VEHICLE), {13, 100}, op(PhysicsOpcode::CALCVEH), {50, 4},
        op(PhysicsOpcode::HUMAN), {12, 4}, op(PhysicsOpcode::CALCHUM), {79, 4},
        op(PhysicsOpcode::ENVIRON), {80, 32761}, op(PhysicsOpcode::CASE), {87, 12},
        op(PhysicsOpcode::END_DATA),
    };
    EXPECT_EQ(receivedByStandIn(), expected);

    ASSERT_TRUE(process.SendOpcode(PhysicsOpcode::RUN));
    // A wait takes signals as bits and returns an index: 1u << 5 asks for signal 5. The steps
    // travel ahead of FINISHED and are stored in that order, so once it is seen the steps can be
    // counted without another wait.
    ASSERT_EQ(process.signals().waitAny(1u << 5, kSignalWaitMs), 5) << "FINISHED";
    // Nothing in this test takes or resets signal 3, so it is still set from the steps.
    EXPECT_TRUE(process.signals().isSet(3));
    auto steps = event.storedOfType(int32_t(MessageType::VEH_OUTPUTTRACK));
    ASSERT_EQ(steps.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(readInt32(steps[i].payload.data() + 4), i);

    EXPECT_TRUE(process.Stop());
    EXPECT_FALSE(process.IsConnected());
    EXPECT_EQ(process.lastExitCode(), 0) << "the method answered STOP and ended by itself";
    EXPECT_TRUE(processGone(pid)) << "reaped";
    EXPECT_TRUE(process.finished());
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(boxes.texts().empty());
    EXPECT_FALSE(process.Stop()) << "nothing connected any more";
}

TEST_F(LinkFixture, PauseThroughTheControlBlockAndContinue)
{
    // Far more steps than the test ever waits for: the pause always falls in the middle of the
    // run, however slowly the test itself is scheduled.
    standIn({"VELDRA_STANDIN_STEPS=100000000", "VELDRA_STANDIN_STEP_DELAY_MS=2"});
    ASSERT_TRUE(process.Start(&event));
    ASSERT_TRUE(process.SendAndVerify());
    ASSERT_TRUE(process.SendOpcode(PhysicsOpcode::RUN));
    ASSERT_EQ(process.signals().waitAny(1u << 3, kSignalWaitMs), 3);
    process.setControlRequest(kRequestPause);
    // While waiting is on, an arriving step sets no step signal. After the reset below, signal 3
    // therefore stays clear until Continue turns waiting off.
    process.setWaiting(true);
    ASSERT_EQ(process.signals().waitAny(1u << 4, kSignalWaitMs), 4) << "PAUSED";
    EXPECT_EQ(process.controlRequest(), 0) << "the method took the request";
    // Steps from before the pause left signal 3 set, and a wait does not clear it. Without this
    // reset the wait after Continue would return at once for an old step and prove nothing.
    process.signals().reset(3);
    process.signals().reset(4);
    // Every step sent before PAUSED is stored; none follows until the program continues.
    const size_t before = event.storedOfType(88).size();
    EXPECT_GT(before, 0u);
    // At 2 ms a step, a method that had not paused could send about 50 more steps in these 100 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(event.storedOfType(88).size(), before) << "no step while paused";
    ASSERT_TRUE(process.Continue());
    EXPECT_FALSE(process.waiting());
    ASSERT_EQ(process.signals().waitAny(1u << 3, kSignalWaitMs), 3) << "steps again after STEP";
    EXPECT_GT(event.storedOfType(88).size(), before);
    EXPECT_TRUE(process.Stop());
    EXPECT_EQ(process.lastExitCode(), 0) << "the method answered STOP and ended by itself";
}

// A new start while the old method streams steps: what the old method still sends is never
// stored in the new event.
TEST_F(LinkFixture, RestartDuringARunStoresNothingOfTheOldMethodInTheNewEvent)
{
    // No step delay is set, so that steps are likely to be under way when the second Start
    // arrives.
    standIn({"VELDRA_STANDIN_STEPS=100000000"});
    ASSERT_TRUE(process.Start(&event));
    ASSERT_TRUE(process.SendAndVerify());
    ASSERT_TRUE(process.SendOpcode(PhysicsOpcode::RUN));
    ASSERT_EQ(process.signals().waitAny(1u << 3, kSignalWaitMs), 3);
    // This event is destroyed before the fixture's process. Stop has to end the connection inside
    // this test, or the receive thread could store into an event that is gone.
    FakeEvent next;
    ASSERT_TRUE(process.Start(&next));
    EXPECT_EQ(process.event(), &next);
    EXPECT_TRUE(process.Stop());
    // stored is filled by the receive thread, so access to it goes through the event's mutex.
    std::lock_guard<std::mutex> lock(next.mutex);
    for (const FakeEvent::Stored& s : next.stored)
        EXPECT_EQ(s.type, int32_t(MessageType::CALC_HEADER)) << "only the new method's header";
}

// Stop waits 200 ms for the answer, then polls 3 times at 50 ms for the exit, and kills the method
// after that: about 350 ms of waiting in all.
TEST_F(LinkFixture, MethodIgnoringStopIsKilledAfterTheWaits)
{
    standIn({"VELDRA_STANDIN_IGNORE_STOP=1"});
    auto t = shortTimeouts();
    t.stopAnswerMs = 200;
    t.exitPolls = 3;
    t.exitPollMs = 50;
    process.setTimeouts(t);
    ASSERT_TRUE(process.Start(&event));
    const int pid = process.processId();
    ASSERT_TRUE(process.SendAndVerify());
    EXPECT_TRUE(process.Stop());
    EXPECT_EQ(process.lastExitCode(), 128 + SIGKILL);
    EXPECT_TRUE(processGone(pid));
    EXPECT_TRUE(ui.messages().empty()) << "a stop of ours is no transmission error";
}

TEST_F(LinkFixture, MethodDyingDuringVerificationFailsInsteadOfHanging)
{
    standIn({"VELDRA_STANDIN_DIE=verify"});
    auto t = shortTimeouts();
    t.verifyMs = 600000;  // the end of the receive thread ends the wait, not this bound
    t.stopAnswerMs = 600000;
    process.setTimeouts(t);
    ASSERT_TRUE(process.Start(&event));
    const int pid = process.processId();
    auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(process.SendAndVerify());
    EXPECT_TRUE(process.signals().receiveEnded());
    EXPECT_TRUE(process.Stop());
    // Both long bounds are 600 s, so ending within 120 s proves that the end of the receive thread
    // cut the waits short. The clock starts after Start, which keeps the launch out of the
    // measurement.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(120));
    // A method ended by a signal is reported as 128 plus the signal's number, here 128 + 9 = 137.
    EXPECT_EQ(process.lastExitCode(), 128 + SIGKILL);
    EXPECT_TRUE(processGone(pid));
    EXPECT_EQ(ui.messages(), std::vector<std::string> {"Error transmitting data to physics:  Physics disconnected."});
}

TEST_F(LinkFixture, MethodDyingDuringARunEndsTheReceiveThread)
{
    standIn({"VELDRA_STANDIN_DIE=run", "VELDRA_STANDIN_STEPS=10"});
    auto t = shortTimeouts();
    t.stopAnswerMs = 600000;
    process.setTimeouts(t);
    ASSERT_TRUE(process.Start(&event));
    ASSERT_TRUE(process.SendAndVerify());
    ASSERT_TRUE(process.SendOpcode(PhysicsOpcode::RUN));
    // The mask names signal 5 alone, yet the wait also returns when the receive thread ends, with
    // kReceiveEnded. Callers must compare the result and not take a return for FINISHED.
    EXPECT_EQ(process.signals().waitAny(1u << 5, kSignalWaitMs), LinkSignals::kReceiveEnded);
    // The method dies after 5 of its 10 steps; the steps that arrived before its death stay in the
    // event.
    EXPECT_EQ(event.storedOfType(88).size(), 5u);
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(process.Stop());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(120)) << "no STOP wait for a dead method";
}

// Covers three ways to a text: -5678 is in the table as it stands, -1012345678 carries a place in
// front of the same 5678, and -99 is unknown and shown as a number.
TEST_F(LinkFixture, RefusedVerificationShowsTheMethodsError)
{
    struct Case {
        const char* code;
        std::string shown;
    } cases[] = {
        {"-5678", "Wheel fault"},
        {"-1012345678", "Wheel fault\n\nTruck, Axle 3, No Side, Inner"},
        {"-99", "Unknown error (-99)"},
    };
    SmallLanguageTable table;
    ASSERT_TRUE(table.loaded());
    for (const Case& c : cases) {
        boxes.clear();
        standIn({std::string("VELDRA_STANDIN_VERIFY_ERROR=") + c.code});
        ASSERT_TRUE(process.Start(&event));
        EXPECT_FALSE(process.SendAndVerify());
        // A refused verification closes the connection itself, so the loop can start the method
        // again without calling Stop.
        EXPECT_FALSE(process.IsConnected());
        EXPECT_EQ(boxes.texts(), std::vector<std::string> {c.shown}) << c.code;
        EXPECT_EQ(PhysicsProcess::lastProcessError(), 0);
    }
}

TEST_F(LinkFixture, SecondVerificationPassRestartsTheMethod)
{
    // prepareBodyMeshes counts a pass and compares: 1 >= 2 is false after the first verification,
    // so SendAndVerify restarts the method and sends again; 2 >= 2 is true and ends it. The caller
    // sees one successful call but a different process id.
    event.passesNeeded = 2;
    standIn({});
    ASSERT_TRUE(process.Start(&event));
    const int firstPid = process.processId();
    ASSERT_TRUE(process.SendAndVerify());
    EXPECT_EQ(event.passes, 2);
    EXPECT_NE(process.processId(), firstPid);
    EXPECT_TRUE(processGone(firstPid));
    // Each start sends its header without units, each accepted data its header with them.
    const auto headers = event.storedOfType(2);
    ASSERT_EQ(headers.size(), 4u);
    for (size_t i = 0; i < headers.size(); ++i)
        EXPECT_EQ(readInt32(headers[i].payload.data() + 428), i % 2 == 0 ? 0 : 2) << i;
    EXPECT_TRUE(process.Stop());
}

// A length counts the message's header too, and the type and length words alone take 8 bytes, so 4
// is too short. -1 is negative and 2147483647 is the largest 32-bit value. Each case has its own
// link and window, so its one message stands alone.
TEST_F(LinkFixture, LengthsOutsideTheBoundsCloseTheConnection)
{
    for (const char* total : {"4", "-1", "2147483647"}) {
        RecordingUi localUi;
        PhysicsProcess link(&localUi);
        link.setMethodsFolder(kMethodsFolder);
        link.setTimeouts(shortTimeouts());
        link.setExtraEnvironment({std::string("VELDRA_STANDIN_SEND_LENGTH=") + total});
        ASSERT_TRUE(link.Start(&event));
        // With an empty mask no signal can end the wait; what remains is the end of the receive
        // thread or the time-out.
        EXPECT_EQ(link.signals().waitAny(0, kSignalWaitMs), LinkSignals::kReceiveEnded) << total;
        EXPECT_EQ(localUi.messages(), std::vector<std::string> {"ErChannelBadLength"}) << total;
        EXPECT_TRUE(link.Stop());
    }
}

// An output step that its chunk carries whole is stored from the channel's memory; one whose
// chunk carries its bytes only up to its last one that is not zero (the rest reads as zeros) is
// copied out first. The same chunks, sent whole and then so cut, give the event the same bytes:
// a vehicle step that ends in zeros and a human step.
TEST_F(LinkFixture, StepsStoredFromTheChannelEqualStepsCopiedOutOfIt)
{
    std::vector<char> vehicle(5912, 0), human(3628, 0);
    // Fills bytes 0 to 5811 and leaves the last 100 at zero. The values run from 1 to 200, so no
    // zero occurs earlier and the trimmed chunk carries exactly 5812 of the 5912 payload bytes.
    for (size_t i = 0; i + 100 < vehicle.size(); ++i)
        vehicle[i] = char(1 + i % 200);
    // The last byte, at 3627, is 3 + 127 = 130 and not zero. Trimming finds nothing to cut here,
    // so the human step is carried whole in both runs.
    for (size_t i = 0; i < human.size(); ++i)
        human[i] = char(3 + i % 250);
    std::vector<char> stream;
    for (const auto& [type, payload] : {std::make_pair(MessageType::VEH_OUTPUTTRACK, &vehicle),
                                        std::make_pair(MessageType::HUM_OUTPUTTRACK, &human)}) {
        // Each message gets a full chunk, zero beyond its end: type at 0, length at 4, payload
        // after the header. The length includes the header, so the vehicle step says 5912 +
        // kHeaderSize.
        std::vector<char> chunk(size_t(kChunkSize), 0);
        writeInt32(chunk.data(), int32_t(type));
        writeInt32(chunk.data() + 4, int32_t(payload->size()) + kHeaderSize);
        std::memcpy(chunk.data() + kHeaderSize, payload->data(), payload->size());
        stream.insert(stream.end(), chunk.begin(), chunk.end());
    }
    char pattern[] = "/tmp/veldra-replay-XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, stream.data(), stream.size()), ssize_t(stream.size()));
    ::close(fd);
    for (const char* trimmed : {"0", "1"}) {
        SCOPED_TRACE(std::string("trimmed ") + trimmed);
        RecordingUi localUi;
        FakeEvent received;
        PhysicsProcess link(&localUi);
        link.setMethodsFolder(kMethodsFolder);
        link.setTimeouts(shortTimeouts());
        link.setExtraEnvironment({std::string("VELDRA_STANDIN_REPLAY=") + pattern,
                                  std::string("VELDRA_STANDIN_REPLAY_TRIMMED=") + trimmed});
        ASSERT_TRUE(link.Start(&received));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Steps set no signal when handed over as data, so the wait just paces the loop at 20 ms a
        // turn. The human step is last in the stream; once it is stored, the vehicle step is too.
        // The end of the receive thread or the deadline stops the loop if it never comes.
        while (received.storedOfType(int32_t(MessageType::HUM_OUTPUTTRACK)).empty() &&
               !link.signals().receiveEnded() && std::chrono::steady_clock::now() < deadline)
            link.signals().waitAny(0, 20);
        const auto steps = received.storedOfType(int32_t(MessageType::VEH_OUTPUTTRACK));
        const auto humans = received.storedOfType(int32_t(MessageType::HUM_OUTPUTTRACK));
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].payload, vehicle);
        ASSERT_EQ(humans.size(), 1u);
        EXPECT_EQ(humans[0].payload, human);
        EXPECT_TRUE(link.Stop());
        EXPECT_TRUE(localUi.messages().empty());
    }
    std::remove(pattern);
}

// The message announces 40000 bytes but the method delivers the first 32760. The event still gets
// one message of the full announced length, whose remaining 7240 bytes are zero and not leftovers
// of earlier data.
TEST_F(LinkFixture, MessageCutShortKeepsZerosAndEndsTheReceiveThread)
{
    standIn({"VELDRA_STANDIN_CUT_MESSAGE=1"});
    ASSERT_TRUE(process.Start(&event));
    EXPECT_EQ(process.signals().waitAny(0, kSignalWaitMs), LinkSignals::kReceiveEnded);
    auto cut = event.storedOfType(int32_t(MessageType::RPT_MESSAGES));
    ASSERT_EQ(cut.size(), 1u);
    ASSERT_EQ(cut[0].payload.size(), 40000u);
    EXPECT_EQ(cut[0].payload[0], 0x11);
    EXPECT_EQ(cut[0].payload[32759], 0x11);
    for (size_t i = 32760; i < 40000; ++i)
        ASSERT_EQ(cut[0].payload[i], 0) << i;
    EXPECT_TRUE(process.Stop());
    // The cut is reported once; the thread ends without reading the closed channel again.
    EXPECT_EQ(ui.messages(), std::vector<std::string> {"Error transmitting data to physics:  Physics disconnected."});
}

// A method that turns against the program once connected never blocks it beyond its time-outs,
// nor crashes it; a method that only tries to resize the shared memory cannot, and the
// calculation goes on.
TEST_F(LinkFixture, HostileMethodsNeverBlockNorCrashTheProgram)
{
    // A scribbling method may happen to leave the handshake or the verification intact: either
    // outcome is fine there, as long as the program neither blocks nor crashes.
    enum Outcome { Calculates, Refused, Either };
    struct Case {
        const char* how;
        Outcome outcome;
    } cases[] = {{"truncate", Calculates}, {"hold", Refused}, {"stop", Refused}, {"scribble", Either}};
    // Starts from the usual test bounds and shortens those used after the connection is made; the
    // handshake keeps its 20 s.
    auto t = shortTimeouts();
    t.sendMs = 500;
    t.verifyMs = 3000;
    t.stopWriteMs = 300;
    t.stopAnswerMs = 500;
    t.exitPollMs = 50;
    t.exitPolls = 3;
    for (const Case& c : cases) {
        RecordingUi localUi;
        FakeEvent localEvent;
        PhysicsProcess link(&localUi);
        link.setMethodsFolder(kMethodsFolder);
        // The hostile methods never answer in time whatever the bounds, so short bounds keep
        // the test quick. The method that calculates answers each wait: its bounds are generous,
        // as on a busy machine it may be slow to take the data, to answer STOP and to end.
        const PhysicsProcess::Timeouts bounds = c.outcome == Calculates ? shortTimeouts() : t;
        link.setTimeouts(bounds);
        link.setExtraEnvironment({std::string("VELDRA_STANDIN_HOSTILE=") + c.how, "VELDRA_STANDIN_STEPS=5"});
        const size_t boxesBefore = boxes.texts().size();
        const bool linked = link.Start(&localEvent);
        if (!linked && c.outcome == Either) {
            // Scribbling can already spoil the handshake: the start is refused with its one
            // message, and the method is gone.
            EXPECT_FALSE(link.IsConnected()) << c.how;
            // processGone is false for an id of 0, so this also demands that a process had been
            // launched and that its id is still known after the failed start.
            EXPECT_TRUE(processGone(link.processId())) << c.how;
            EXPECT_EQ(boxes.texts().size(), boxesBefore + 1) << c.how;
            // The box of the refused start is expected. Dropping it lets the check after the loop
            // demand that no other case opened one.
            boxes.clear();
            continue;
        }
        ASSERT_TRUE(linked) << c.how;
        const int pid = link.processId();
        // Taken after Start, which is why the handshake's bound is not part of the sum below.
        auto started = std::chrono::steady_clock::now();
        const bool verified = link.SendAndVerify();
        if (c.outcome == Calculates) {
            EXPECT_TRUE(verified) << c.how;
            ASSERT_TRUE(link.SendOpcode(PhysicsOpcode::RUN)) << c.how;
            EXPECT_EQ(link.signals().waitAny(1u << 5, kSignalWaitMs), 5) << c.how << ": FINISHED";
            EXPECT_EQ(localEvent.storedOfType(int32_t(MessageType::VEH_OUTPUTTRACK)).size(), 5u) << c.how;
        } else if (c.outcome == Refused) {
            EXPECT_FALSE(verified) << c.how;
        }
        // The result is not checked, since it depends on the case: Stop returns false when a
        // failed verification has already closed the connection, and true when there is still one
        // to end.
        link.Stop();
        EXPECT_FALSE(link.IsConnected()) << c.how;
        EXPECT_TRUE(processGone(pid)) << c.how;
        // No wait goes beyond its bound: this only catches a wait without end.
        const int64_t boundsMs = int64_t(bounds.sendMs) + bounds.verifyMs + bounds.stopWriteMs +
                                 bounds.stopAnswerMs + int64_t(bounds.exitPolls) * bounds.exitPollMs;
        // For the refused cases the sum is 500 + 3000 + 300 + 500 + 3 * 50 = 4450 ms; the extra
        // minute allows for a busy machine.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(boundsMs + 60000)) << c.how;
        if (c.outcome == Calculates) {
            EXPECT_EQ(link.lastExitCode(), 0) << c.how << ": answered STOP and ended";
        }
    }
    EXPECT_TRUE(boxes.texts().empty());
}

// Nothing of a connection has a name in the system's shared memory, while it runs or after.
TEST_F(LinkFixture, NoNamedSharedObjectIsLeftBehindOrOpenToOthers)
{
    // Counts the entries whose name begins with one of the two prefixes: rfind with position 0 can
    // match at the start of the name alone, and the comparison adds 1 or 0.
    auto named = [] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/shm")) {
            const std::string name = entry.path().filename().string();
            count += name.rfind("QELComm", 0) == 0 || name.rfind("QELPhySharedObject", 0) == 0;
        }
        return count;
    };
    // Compared with a count from before the start, so entries that were there already do not fail
    // the test.
    const int before = named();
    standIn({"VELDRA_STANDIN_STEPS=100000000"});
    ASSERT_TRUE(process.Start(&event));
    ASSERT_TRUE(process.SendAndVerify());
    EXPECT_EQ(named(), before);
    EXPECT_TRUE(process.Stop());
    EXPECT_EQ(named(), before);
}

// HandleMessage runs on the test's own thread here, with no method and no receive thread, so each
// effect can be checked right after the call without a wait.
TEST(PhysicsProcessMessages, ReceivedMessagesAreDispatchedByType)
{
    RecordingUi ui;
    FakeEvent event;
    PhysicsProcess link(&ui);
    // A start that fails still remembers the event, which is all this test needs.
    MessageRecorder boxes;
    event.method = "NOSUCHMETHOD";
    link.setMethodsFolder(kMethodsFolder);
    EXPECT_FALSE(link.Start(&event));
    ASSERT_EQ(link.event(), &event);

    // Wraps a control opcode as the receive thread would get it: message type 1 with a 4-byte
    // payload. A result of 1 means go on receiving, 0 means end.
    auto opcode = [&](int32_t op) { return link.HandleMessage(reinterpret_cast<const char*>(&op), 1, 4); };
    EXPECT_EQ(opcode(2), 1);
    EXPECT_TRUE(link.signals().isSet(0));
    EXPECT_EQ(opcode(5), 1);
    EXPECT_TRUE(link.signals().isSet(4));
    // The same opcode 101 is sent with waiting on and then off; the signal differs, while the
    // result is 1 both times.
    link.setWaiting(true);
    EXPECT_EQ(opcode(101), 1);
    EXPECT_FALSE(link.signals().isSet(3)) << "no step signal while waiting";
    link.setWaiting(false);
    EXPECT_EQ(opcode(101), 1);
    EXPECT_TRUE(link.signals().isSet(3));
    EXPECT_EQ(opcode(102), 1);
    EXPECT_TRUE(link.signals().isSet(5));
    EXPECT_EQ(opcode(43), 1);  // ignored
    EXPECT_EQ(opcode(77), 1);
    EXPECT_EQ(ui.messages(), std::vector<std::string> {"Unhandled OPCODE: 77"});
    EXPECT_EQ(opcode(150), 0) << "STOP ends the receive thread";
    EXPECT_TRUE(link.signals().isSet(6));

    // The two verdict messages carry no payload, so a null pointer with length 0 has to be
    // accepted.
    EXPECT_EQ(link.HandleMessage(nullptr, 10, 0), 1);
    EXPECT_TRUE(link.signals().isSet(1));
    EXPECT_EQ(link.HandleMessage(nullptr, 11, 0), 1);
    EXPECT_TRUE(link.signals().isSet(2));
    int32_t code = -42;
    link.HandleMessage(reinterpret_cast<const char*>(&code), 111, 4);
    EXPECT_EQ(PhysicsProcess::lastProcessError(), -42);
    // The last error is shared by all links of the program; left at -42 it would carry over into
    // other tests.
    PhysicsProcess::setLastProcessError(0);

    char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Seven of these ten types are stored; 12, 109 and 300 are dropped, yet still return 1, so an
    // unexpected type does not end the connection. 108 and 110 also refresh the windows, hence two
    // refreshes below.
    for (int32_t type : {2, 9, 88, 97, 107, 108, 110, 12, 109, 300})
        EXPECT_EQ(link.HandleMessage(data, type, 8), 1);
    std::vector<int32_t> storedTypes;
    for (const auto& s : event.stored)
        storedTypes.push_back(s.type);
    EXPECT_EQ(storedTypes, (std::vector<int32_t> {2, 9, 88, 97, 107, 108, 110}));
    EXPECT_EQ(ui.refreshed(), (std::vector<int32_t> {event.eventId(), event.eventId()}));
}

// Every message type and every control opcode against the dispatch table: which are stored,
// which refresh the damage-studio windows, which opcodes pass silently.
TEST(PhysicsProcessMessages, EveryTypeAndOpcodeFollowsTheDispatchTable)
{
    RecordingUi ui;
    FakeEvent event;
    PhysicsProcess link(&ui);
    MessageRecorder boxes;
    event.method = "NOSUCHMETHOD";
    link.setMethodsFolder(kMethodsFolder);
    EXPECT_FALSE(link.Start(&event));

    char data[8] = {};
    std::vector<int32_t> expectedStored, expectedRefreshed;
    for (int32_t type = -1; type <= 120; ++type) {
        if (type == 1 || type == 10 || type == 11 || type == 111)
            continue;  // opcodes, verdicts and errors, below
        EXPECT_EQ(link.HandleMessage(data, type, 8), 1) << type;
        // The rule gives 8 types from 2 to 9, 21 from 88 to 108, and 110: 30 stored messages. Type
        // 109 lies between two stored ones and is left out.
        if ((type >= 2 && type <= 9) || (type >= 88 && type <= 108) || type == 110)
            expectedStored.push_back(type);
        if (type == 108 || type == 110)
            expectedRefreshed.push_back(event.eventId());
    }
    std::vector<int32_t> storedTypes;
    for (const auto& s : event.stored)
        storedTypes.push_back(s.type);
    EXPECT_EQ(storedTypes, expectedStored);
    EXPECT_EQ(ui.refreshed(), expectedRefreshed);
    for (int i = 0; i < LinkSignals::kCount; ++i)
        EXPECT_FALSE(link.signals().isSet(i)) << "data messages set no signal " << i;

    const std::vector<int32_t> silent = {4, 6, 7, 8, 9, 27, 28, 29, 30, 34, 37, 38, 39, 41, 42, 43, 100, 103};
    const std::vector<std::pair<int32_t, int>> signalling = {{2, 0}, {5, 4}, {101, 3}, {102, 5}};
    std::vector<std::string> expectedMessages;
    // Walks 161 opcodes, 150 being left for the end. 18 are silent and 4 set a signal, so 139 are
    // expected to report themselves as unhandled.
    for (int32_t op = -1; op <= 160; ++op) {
        if (op == 150)
            continue;
        // Signals stay set until they are reset, so without this an earlier opcode's signal would
        // still show in the checks for the next one.
        link.signals().clearAll();
        EXPECT_EQ(link.HandleMessage(reinterpret_cast<const char*>(&op), 1, 4), 1) << op;
        // Stays -1 for an opcode without a signal. No index equals -1, so the loop below then
        // expects all signals to be clear.
        int signal = -1;
        for (const auto& [code, index] : signalling)
            if (code == op)
                signal = index;
        for (int i = 0; i < LinkSignals::kCount; ++i)
            EXPECT_EQ(link.signals().isSet(i), i == signal) << "opcode " << op << " signal " << i;
        if (signal < 0 && std::find(silent.begin(), silent.end(), op) == silent.end())
            expectedMessages.push_back(formatText("Unhandled OPCODE: %d", op));
    }
    EXPECT_EQ(ui.messages(), expectedMessages);
    // Sent last and apart from the loop, because it is the one opcode here that returns 0.
    int32_t stop = 150;
    EXPECT_EQ(link.HandleMessage(reinterpret_cast<const char*>(&stop), 1, 4), 0);
    EXPECT_TRUE(link.signals().isSet(6));
}

TEST(PhysicsProcessMessages, LocatedErrorsNameTheirPlace)
{
    // In 1012345678 the last four digits, 5678, choose the error text. The 2, 3 and 4 before them
    // give Axle 3, No Side and Inner, and the 01 ahead of these is the vehicle's slot. Axle, side
    // and tire count from 0, so 1010000012 is error 12 at Axle 1, Right Side, Outer. With one tire
    // at the wheel the tire word is omitted.
    struct Case {
        int32_t code;
        int tires;
        std::string shown;
    } cases[] = {
        {-1012345678, 2, "Wheel fault\n\nTruck, Axle 3, No Side, Inner"},
        {-1012345678, 1, "Wheel fault\n\nTruck, Axle 3, No Side"},
        {-1010000012, 2, "Small fault\n\nTruck, Axle 1, Right Side, Outer"},
        {-1011190012, 4, "Small fault\n\nTruck, Axle 2, Left Side"},  // tire digit 9: none
        {-1013000012, 2, "Small fault\n\nTruck, Bad Axle, Right Side, Outer"},
        {-1020000012, 2, "Small fault"},  // no vehicle at slot 2: no place
        {-1990000012, 2, "Small fault"},
    };
    SmallLanguageTable table;
    ASSERT_TRUE(table.loaded());
    for (const Case& c : cases) {
        MessageRecorder boxes;
        FakeEvent event;
        event.method = "NOSUCHMETHOD";
        event.tiresAtWheel = c.tires;
        PhysicsProcess link;
        link.setMethodsFolder(kMethodsFolder);
        // Fails for want of a program but attaches the event, which is asked for the vehicle's
        // name and tires. The box of that failure is cleared next, so the located error is the one
        // text left.
        link.Start(&event);
        boxes.clear();
        // Set by hand, as a received error message would do; the 0 expected afterwards shows that
        // showing the error also clears it.
        PhysicsProcess::setLastProcessError(c.code);
        link.ShowLocatedError(c.code);
        EXPECT_EQ(boxes.texts(), std::vector<std::string> {c.shown}) << c.code;
        EXPECT_EQ(PhysicsProcess::lastProcessError(), 0);
    }
}

// A new process makes itself the active one. Destroying one that is not active leaves the pointer
// alone, and destroying the active one sets it to null. The first is on the heap so that the test
// can choose when it goes.
TEST(PhysicsProcessMessages, ActiveProcessIsNeverADestroyedOne)
{
    auto* first = new PhysicsProcess;
    EXPECT_EQ(PhysicsProcess::activeProcess(), first);
    {
        PhysicsProcess second;
        EXPECT_EQ(PhysicsProcess::activeProcess(), &second);
        // Makes the first process active again while the second still lives, so the second's
        // destruction at the brace must not clear the pointer.
        PhysicsProcess::registerActive(first);
    }
    EXPECT_EQ(PhysicsProcess::activeProcess(), first);
    delete first;
    EXPECT_EQ(PhysicsProcess::activeProcess(), nullptr);
}

// Every key the link names is in the shipped language file, which still loads.
TEST(PhysicsProcessMessages, ShippedLanguageFileHoldsTheLinksKeys)
{
    MessageRecorder boxes;
    Resources table;
    const std::string sys = std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/sys/";
    std::vector<std::string> names;
    std::vector<int32_t> values;
    // The unit names are read and handed to the table before the language file is loaded; keep
    // this order.
    ASSERT_TRUE(table.parseEnumHeader(sys + "units.h", names, values));
    table.setUnitTypes(names);
    ASSERT_TRUE(table.loadLanguageFile(sys + "language.rsc")) << boxes.lastText();
    for (const char* key : {"ErCannotExecute", "ErCannotConnect", "ErChannelBadLength", "VeAxle1", "VeAxle2", "VeAxle3",
                            "VeBadAxle", "VeRightSide", "VeLeftSide", "VeNoSide", "OuterOut", "InnerOut"})
        EXPECT_TRUE(table.hasLabel(key)) << key;
    ResourceNode* node = table.findNode("ErChannelBadLength");
    ASSERT_NE(node, nullptr);
    // Filling in 4 checks that the shipped text has a place for the length and that the rest of
    // the sentence is as expected.
    EXPECT_EQ(formatText(node->text, 4), "Error transmitting data to physics:  a message of length 4 was received. "
                                         "The connection is closed.");
}

TEST(PhysicsProcessNames, MethodsFolderComesFromTheFolderTableUnlessSet)
{
    PhysicsProcess link;
    EXPECT_EQ(link.methodsFolder(), folderPath(DP_CALCMETHODS));
    link.setMethodsFolder("/tmp/methods");
    // The setter adds the closing slash that was missing from the given path.
    EXPECT_EQ(link.methodsFolder(), "/tmp/methods/");
}

// The record holds the diagnosis level at 0, the switch for total mass dimensions at 4 and the
// skid mark delta as a float at 8. These offsets are read by the method program, so moving a field
// breaks the exchange.
TEST(PhysicsProcessMessages, CaseSettingsRecordCarriesThePreferences)
{
    Configuration configuration;
    configuration.userPrefs.diagLevel = 3;
    configuration.totalMassDimensions = 1;
    configuration.userPrefs.skidMarkDelta = 0.75f;
    auto record = calcSettingsRecord(&configuration);
    EXPECT_EQ(readInt32(record.data()), 3);
    EXPECT_EQ(readInt32(record.data() + 4), 1);
    float delta = 0;
    // Copied bytewise, because the record is raw memory and not a float object. 0.75 has an exact
    // binary form, so comparing with equality is sound.
    std::memcpy(&delta, record.data() + 8, 4);
    EXPECT_EQ(delta, 0.75f);
    // Without a configuration the record is still complete: the level is 0 and the delta is that
    // of a newly made UserPrefs.
    auto defaults = calcSettingsRecord(nullptr);
    EXPECT_EQ(readInt32(defaults.data()), 0);
    std::memcpy(&delta, defaults.data() + 8, 4);
    EXPECT_EQ(delta, UserPrefs().skidMarkDelta);
}
