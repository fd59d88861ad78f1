// A calculation method written from methods/README.md alone (tests/minimal/MinimalMethod.cpp)
// takes part in whole calculations: it joins the channel, sends its header, is verified, runs,
// pauses when asked through the control block, goes on, finishes, answers STOP and ends.
#include "calc/PhysicsEvent.h"
#include "calc/PhysicsLinkUi.h"
#include "calc/PhysicsProcess.h"
#include "calc/records/CalcHeader.h"
#include "foundation/MessageBox.h"
#include "platform/CSharedMemory.h"

#include <deque>
#include <sys/stat.h>
#include <functional>
#include <gtest/gtest.h>

using namespace physics_protocol;

#include "calc/tests/LinkTestSupport.h"

using namespace link_test;

namespace {

const std::string kMinimalFolder = std::string(VELDRA_BUILD_ROOT) + "/methods/minimal/";

// Hands the run's loop the input the test queued (a pause, then going on).
class PausingUi : public RecordingUi {
public:
    std::deque<std::function<void()>> input;
    std::function<void()> onStep;
    std::function<void()> onStopped;
    int steps = 0;

    int waitForLinkOrInput(LinkSignals& signals, uint32_t mask, int timeoutMs) override
    {
        if (!input.empty())
            return kWindowInput;
        return signals.waitAny(mask, timeoutMs);
    }
    bool dispatchInput() override
    {
        while (!input.empty()) {
            auto next = std::move(input.front());
            input.pop_front();
            next();
        }
        return true;
    }
    void stepRefreshed(int32_t, float) override
    {
        ++steps;
        if (onStep)
            onStep();
    }
    void postCalculationStopped() override
    {
        if (onStopped)
            onStopped();
    }
};

}  // namespace

TEST(MinimalMethod, TheLayoutOfThePageIsTheChannels)
{
    // The page's numbers: 16 slots a ring, the control block's share, the memory's size.
    EXPECT_EQ(CSharedMemory::kSlots, 16);
    EXPECT_EQ(CSharedMemory::kControlBytes, 1024u);
    CSharedMemory channel;
    ASSERT_EQ(channel.Create(kChannelSize), 1);
    struct stat st {};
    ASSERT_EQ(fstat(channel.descriptor(), &st), 0);
    EXPECT_EQ(st.st_size, 1051648);
}

TEST(MinimalMethod, RunsAWholeCalculationWithAPause)
{
    MessageRecorder boxes;
    PausingUi ui;
    FakeEvent event;
    event.method = "MINIMAL";
    PhysicsProcess process(&ui);
    process.setMethodsFolder(kMinimalFolder);
    process.setTimeouts(shortTimeouts());
    process.setExtraEnvironment({"MINIMAL_STEPS=30"});
    ASSERT_TRUE(process.Start(&event)) << "the method joined the channel";
    const int pid = process.processId();
    ASSERT_TRUE(process.SendAndVerify());
    // The header at the start without units, then again with the event's objects, each alone.
    const auto headers = event.storedOfType(int32_t(MessageType::CALC_HEADER));
    ASSERT_EQ(headers.size(), 2u);
    CALC_HEADER atStart, withData;
    ASSERT_TRUE(atStart.fromImage(headers[0].payload.data(), headers[0].payload.size()));
    ASSERT_TRUE(withData.fromImage(headers[1].payload.data(), headers[1].payload.size()));
    EXPECT_EQ(atStart.numObjectEntries, 0);
    ASSERT_EQ(withData.numObjectEntries, 3);
    const int32_t heads[] = {0x56450000, 0x56450001, 0x48550000};
    for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(withData.findObject(heads[e]), std::make_pair(e, -1)) << e;
        EXPECT_EQ(withData.objectEntries[e].memberIds[0], -1) << e;
        EXPECT_EQ(withData.objectEntries[e].entryWord, 0) << e;
    }
    // The pause is asked before the run begins: the method takes it at its first step however
    // fast it runs (asked after a step shown, a fast method may have finished already). The
    // window's pause then waits for the answer.
    bool paused = false;
    process.setControlRequest(kRequestPause);
    ui.input.push_back([&] { process.WaitForPhysics(); });
    ui.onStopped = [&] {
        paused = true;
        ui.input.push_back([&] { EXPECT_TRUE(process.Continue()); });
    };
    EXPECT_TRUE(process.Run());
    EXPECT_TRUE(paused);
    EXPECT_EQ(process.controlRequest(), 0) << "the method took the pause request";
    EXPECT_EQ(event.storedOfType(int32_t(MessageType::VEH_OUTPUTTRACK)).size(), 30u);
    EXPECT_FALSE(process.IsConnected()) << "stopped after FINISHED";
    EXPECT_EQ(process.lastExitCode(), 0) << "it answered STOP and ended";
    EXPECT_TRUE(processGone(pid));
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_TRUE(boxes.texts().empty()) << boxes.lastText();
}

TEST(MinimalMethod, AnswersAStopInTheMiddleOfARun)
{
    MessageRecorder boxes;
    PausingUi ui;
    FakeEvent event;
    event.method = "MINIMAL";
    PhysicsProcess process(&ui);
    process.setMethodsFolder(kMinimalFolder);
    process.setTimeouts(shortTimeouts());
    process.setExtraEnvironment({"MINIMAL_STEPS=100000000"});
    ASSERT_TRUE(process.Start(&event));
    ASSERT_TRUE(process.SendAndVerify());
    ui.onStep = [&] {
        if (ui.steps == 3)
            ui.input.push_back([&] { process.Abort(); });
    };
    EXPECT_TRUE(process.Run());
    EXPECT_FALSE(process.IsConnected());
    EXPECT_EQ(process.lastExitCode(), 0) << "it answered STOP and ended";
    EXPECT_TRUE(boxes.texts().empty()) << boxes.lastText();
}
