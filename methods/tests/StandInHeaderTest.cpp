// What the stand-in methods say of themselves when they start: the simulations take a collision
// pulse of every kind and can supply one to another event; the reconstructions take none.
#include "calc/PhysicsProcess.h"
#include "calc/records/CalcHeader.h"
#include "foundation/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>

#include "calc/tests/LinkTestSupport.h"

using namespace link_test;

namespace {

// The header the method sent on joining, as the event received it.
bool headerOf(const std::string& method, CALC_HEADER& header)
{
    RecordingUi ui;
    FakeEvent event;
    event.method = method;
    PhysicsProcess process(&ui);
    process.setMethodsFolder(kMethodsFolder);
    process.setTimeouts(shortTimeouts());
    if (!process.Start(&event))
        return false;
    process.Stop();
    const auto headers = event.storedOfType(int32_t(MessageType::CALC_HEADER));
    if (headers.size() != 1 || headers[0].payload.size() != size_t(CALC_HEADER::kImageSize))
        return false;
    std::memcpy(header.words, headers[0].payload.data(), sizeof header.words);
    return true;
}

}  // namespace

TEST(StandInHeader, SimulationsTakeAndSupplyEveryPulseKindReconstructionsNone)
{
    MessageRecorder boxes;
    const struct {
        const char* method;
        int32_t pulses;
    } cases[] = {{"TALVEC", 1}, {"TALVEC4", 1}, {"MORDEX", 0}};
    for (const auto& c : cases) {
        CALC_HEADER header;
        ASSERT_TRUE(headerOf(c.method, header)) << c.method << ": " << boxes.lastText();
        for (int kind = 0; kind < 4; ++kind) {
            EXPECT_EQ(header.word(CALC_HEADER::acceptsPulse + 4 * kind), c.pulses) << c.method << " kind " << kind;
            EXPECT_EQ(header.word(CALC_HEADER::providesPulse + 4 * kind), c.pulses) << c.method << " kind " << kind;
        }
        // The word after the four kinds is not a kind.
        EXPECT_EQ(header.word(CALC_HEADER::acceptsPulse + 16), 0) << c.method;
    }
}
