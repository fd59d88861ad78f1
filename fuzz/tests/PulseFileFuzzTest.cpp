// Damaged collision pulse files read through the pulse file reader: it never crashes, a file it
// refuses leaves the record exactly as it was, and a file it takes gives a table of the row
// count the file names.
#include "events/setup/PulseFile.h"
#include "foundation/MessageBox.h"
#include "fuzz/tests/FuzzSupport.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PulseFileFuzzTest, DamagedPulseFiles)
{
    MessageRecorder messages;
    TempDir dir;
    CaCollisionPulse source;
    source.allocTable(CaCollisionPulse::velocity, 4);
    for (int r = 0; r < 4; ++r)
        source.table(CaCollisionPulse::velocity)[size_t(r)] = PulseRow{0.01f * float(r), {1, 2, 3, 4, 5, 6}};
    std::snprintf(source.pulseName, sizeof source.pulseName, "%s", "Side.PosPulse");
    const fuzz::Bytes good = pulseFileBytes(source, CaCollisionPulse::velocity);
    fuzz::MutationPlan plan;
    plan.seed = 46;
    for (size_t at = 21; at < 66; ++at)
        plan.hotSpots.push_back(at);
    const std::string path = dir.file("fuzzed.VelPulse");
    int taken = 0, refused = 0;
    fuzz::forEachMutant(good, plan, [&](const fuzz::Mutant& m) {
        fuzz::writeBytes(path, m.bytes);
        CaCollisionPulse pulse;
        pulse.allocTable(CaCollisionPulse::velocity, 2);
        pulse.pulseThreshold = 5;
        const CaCollisionPulseImage before = pulse.image();
        const std::vector<char> table = pulse.tableImage(CaCollisionPulse::velocity);
        PulseFileContents contents;
        const PulseFileStatus parsed = parsePulseFile(m.bytes.data(), m.bytes.size(), contents);
        const PulseFileStatus read = readPulseFile(path, pulse, CaCollisionPulse::velocity);
        EXPECT_EQ(read, parsed) << m.what;
        if (read != PulseFileStatus::Ok) {
            ++refused;
            const CaCollisionPulseImage after = pulse.image();
            EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << m.what;
            EXPECT_EQ(pulse.tableImage(CaCollisionPulse::velocity), table) << m.what;
            return;
        }
        ++taken;
        int32_t rows = 0;
        std::memcpy(&rows, m.bytes.data() + 58, 4);
        EXPECT_EQ(pulse.count(CaCollisionPulse::velocity), rows) << m.what;
        EXPECT_LE(int64_t(rows) * 28 + 86, int64_t(m.bytes.size())) << m.what;
        EXPECT_LT(std::strlen(pulse.pulseName), sizeof pulse.pulseName) << m.what;
    });
    EXPECT_GT(taken, 0);
    EXPECT_GT(refused, 0);
}
