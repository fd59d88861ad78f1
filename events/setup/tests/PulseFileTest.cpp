// Collision pulse files: what the writer writes byte for byte, what the reader takes from a
// file of either version, the kind's extension on a position pulse's name, and files the reader
// refuses without touching the record.
#include "app/tests/AppTestSupport.h"
#include "events/setup/PulseFile.h"
#include "foundation/MessageBox.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

// Checks the collision pulse format from both ends. Helpers build a record of predictable numbers
// and read or overwrite raw files, so a test can compare bytes at fixed offsets or damage one
// field and see what the reader makes of it. The tests take a record to bytes, to disk and back
// into a second record, then try older, renamed, overwritten, unwritable and damaged files. The
// fixture supplies the language texts, records the messages shown and keeps the files in a
// temporary folder.
PulseRow pulseFileRow(float time, float base)
{
    PulseRow row{};
    row.time = time;
    for (int i = 0; i < 6; ++i)
        row.values[i] = base + float(i);
    return row;
}

// Row r has time 0.01 * r and values r to r + 5, so row 2 holds 0.02 and 2 to 7; the factors run
// from 0.5 to 5.5. The name is the same whatever the kind, so a test about names must overwrite
// it.
CaCollisionPulse pulseWithRows(int kind, int rows)
{
    CaCollisionPulse pulse;
    pulse.allocTable(kind, rows);
    for (int r = 0; r < rows; ++r)
        pulse.table(kind)[size_t(r)] = pulseFileRow(0.01f * float(r), float(r));
    std::snprintf(pulse.pulseName, sizeof pulse.pulseName, "%s", "Front.AccPulse");
    for (int i = 0; i < 6; ++i)
        pulse.factors[i] = 0.5f + float(i);
    pulse.pulseThreshold = 3.5f;
    pulse.pulseStartTime = 0.125f;
    pulse.pulseImpulseCenter[0] = 10;
    pulse.pulseImpulseCenter[1] = -4;
    pulse.pulseImpulseCenter[2] = 7;
    return pulse;
}

std::vector<char> pulseFileOnDisk(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void putPulseFile(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Overwrites one field of a file image. The caller names T to fix the width written, and the field
// must lie inside the buffer, as nothing checks it. Offsets such as 21 are not aligned for the
// type, hence memcpy.
template <typename T>
void putField(std::vector<char>& bytes, size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

class PulseFileTest : public ::testing::Test {
protected:
    apptest::ShippedLanguage language;
    MessageRecorder messages;
    TempDir dir;
};

}  // namespace

TEST_F(PulseFileTest, TheWriterLaysOutEveryFieldAndTheReaderGivesItBack)
{
    const CaCollisionPulse pulse = pulseWithRows(CaCollisionPulse::acceleration, 3);
    const std::vector<char> bytes = pulseFileBytes(pulse, CaCollisionPulse::acceleration);
    // An ASSERT, because the reads at fixed offsets below would run past a shorter buffer.
    ASSERT_EQ(int64_t(bytes.size()), pulseFileSize(3));
    // Twenty characters and the terminating zero make 21 bytes, which puts the version at 21, the
    // source at 23, the name at 27 and the row count at 58.
    EXPECT_EQ(std::memcmp(bytes.data(), "Collision Pulse File\0", 21), 0);
    int16_t version = 0;
    int32_t source = 0, rows = 0;
    std::memcpy(&version, bytes.data() + 21, 2);
    std::memcpy(&source, bytes.data() + 23, 4);
    std::memcpy(&rows, bytes.data() + 58, 4);
    EXPECT_EQ(version, 2);
    EXPECT_EQ(source, -1);
    EXPECT_STREQ(bytes.data() + 27, "Front.AccPulse");
    EXPECT_EQ(rows, 3);
    float f = 0;
    // Rows start at 62 and take 28 bytes, a time and six values, so the third begins at 118.
    // Doubling 0.01f is exact, so the plain comparison with 0.02f holds.
    std::memcpy(&f, bytes.data() + 62 + 28 * 2, 4);
    EXPECT_EQ(f, 0.02f);  // the third row's time
    std::memcpy(&f, bytes.data() + 62 + 28 * 3 + 4, 4);
    EXPECT_EQ(f, 1.5f);  // the lateral factor
    // The six factors take 24 bytes after the rows, so the options start at 86 + 84 = 170 and the
    // start time lies 4 bytes in, at 174.
    std::memcpy(&f, bytes.data() + 86 + 28 * 3 + 4, 4);
    EXPECT_EQ(f, 0.125f);  // the start time

    // Written to disk, read into another record, written again: the same bytes.
    const std::string path = dir.file("Front.AccPulse");
    ASSERT_EQ(writePulseFile(path, pulse, CaCollisionPulse::acceleration), PulseFileStatus::Ok);
    EXPECT_EQ(pulseFileOnDisk(path), bytes);
    CaCollisionPulse back;
    // A new record already has one acceleration row; freeing it makes the reader build the table
    // from nothing.
    back.freeTable(CaCollisionPulse::acceleration);
    ASSERT_EQ(readPulseFile(path, back, CaCollisionPulse::acceleration), PulseFileStatus::Ok);
    EXPECT_EQ(back.tableImage(CaCollisionPulse::acceleration), pulse.tableImage(CaCollisionPulse::acceleration));
    EXPECT_STREQ(back.pulseName, "Front.AccPulse");
    EXPECT_EQ(back.factors[5], 5.5f);
    EXPECT_EQ(back.pulseImpulseCenter[1], -4.0f);
    EXPECT_EQ(pulseFileBytes(back, CaCollisionPulse::acceleration), bytes);
    // An empty table is a file of 106 bytes.
    CaCollisionPulse empty;
    // A new record holds no position rows, which is why this kind is used: 62 bytes up to the
    // rows, 24 of factors and 20 of options.
    EXPECT_EQ(int64_t(pulseFileBytes(empty, CaCollisionPulse::position).size()), pulseFileSize(0));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PulseFileTest, AVersionOneFileLeavesTheOptionsAsTheyWere)
{
    std::vector<char> bytes = pulseFileBytes(pulseWithRows(CaCollisionPulse::velocity, 2), CaCollisionPulse::velocity);
    bytes.resize(size_t(pulseFileSizeVersion1(2)));
    putField<int16_t>(bytes, 21, 1);
    const std::string path = dir.file("old.VelPulse");
    putPulseFile(path, bytes);
    CaCollisionPulse pulse;
    // These differ from the 3.5 and 7 in the written record, so an option taken from there would
    // show.
    pulse.pulseThreshold = 9;
    pulse.pulseImpulseCenter[2] = 8;
    ASSERT_EQ(readPulseFile(path, pulse, CaCollisionPulse::velocity), PulseFileStatus::Ok);
    EXPECT_EQ(pulse.count(CaCollisionPulse::velocity), 2);
    EXPECT_EQ(pulse.factors[0], 0.5f);
    EXPECT_EQ(pulse.pulseThreshold, 9.0f);
    EXPECT_EQ(pulse.pulseImpulseCenter[2], 8.0f);
    // The other kinds' tables are not touched.
    EXPECT_EQ(pulse.count(CaCollisionPulse::acceleration), 1);
}

TEST_F(PulseFileTest, APositionPulsesNameTakesTheExtensionOfTheKindItIsReadFor)
{
    struct Case {
        const char* stored;
        int kind;
        const char* expected;
    };
    // Only the exact ending .PosPulse, dot and case included, is replaced. A name that is nothing
    // but the extension still changes.
    const Case cases[] = {
        {"Crash1.PosPulse", CaCollisionPulse::velocity, "Crash1.VelPulse"},
        {"Crash1.PosPulse", CaCollisionPulse::acceleration, "Crash1.AccPulse"},
        {"Crash1.PosPulse", CaCollisionPulse::impulse, "Crash1.ImpPulse"},
        {"Crash1.PosPulse", CaCollisionPulse::position, "Crash1.PosPulse"},
        {"Crash1.pospulse", CaCollisionPulse::velocity, "Crash1.pospulse"},
        {"PosPulse", CaCollisionPulse::velocity, "PosPulse"},
        {".PosPulse", CaCollisionPulse::velocity, ".VelPulse"},
    };
    for (const Case& c : cases) {
        CaCollisionPulse written = pulseWithRows(c.kind, 1);
        std::snprintf(written.pulseName, sizeof written.pulseName, "%s", c.stored);
        // The path has no extension, so the expected name can come only from the stored name and
        // the kind asked for.
        const std::string path = dir.file("renamed");
        ASSERT_EQ(writePulseFile(path, written, c.kind), PulseFileStatus::Ok);
        CaCollisionPulse read;
        ASSERT_EQ(readPulseFile(path, read, c.kind), PulseFileStatus::Ok);
        EXPECT_STREQ(read.pulseName, c.expected) << c.stored << " kind " << c.kind;
    }
}

TEST_F(PulseFileTest, ANewFileOverALongerOneLeavesNoOldTail)
{
    const std::string path = dir.file("Over.PosPulse");
    ASSERT_EQ(writePulseFile(path, pulseWithRows(CaCollisionPulse::position, 40), CaCollisionPulse::position),
              PulseFileStatus::Ok);
    const CaCollisionPulse shorter = pulseWithRows(CaCollisionPulse::position, 2);
    ASSERT_EQ(writePulseFile(path, shorter, CaCollisionPulse::position), PulseFileStatus::Ok);
    // Forty rows took 1226 bytes and two take 162. The size is checked on disk because the reader
    // ignores trailing bytes and would accept an old tail.
    EXPECT_EQ(int64_t(pulseFileOnDisk(path).size()), pulseFileSize(2));
    CaCollisionPulse read;
    ASSERT_EQ(readPulseFile(path, read, CaCollisionPulse::position), PulseFileStatus::Ok);
    EXPECT_EQ(read.count(CaCollisionPulse::position), 2);
}

TEST_F(PulseFileTest, AFileThatCannotBeWrittenIsReported)
{
    // A folder where the file should go cannot be replaced by the file: it stays as it was.
    const std::string path = dir.file("Kept.AccPulse");
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    const std::string inside = path + "/inner";
    // With a file inside, the folder cannot simply be removed to make room, and the content shows
    // later that nothing was lost.
    std::ofstream(inside) << "x";
    const CaCollisionPulse pulse = pulseWithRows(CaCollisionPulse::acceleration, 2);
    EXPECT_EQ(writePulseFile(path, pulse, CaCollisionPulse::acceleration), PulseFileStatus::CannotWrite);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.lastText().find("Kept.AccPulse"), std::string::npos) << messages.lastText();
    EXPECT_EQ(pulseFileOnDisk(inside), std::vector<char>({'x'}));
    EXPECT_EQ(writePulseFile(dir.file("no/such/folder.AccPulse"), pulse, CaCollisionPulse::acceleration),
              PulseFileStatus::CannotWrite);
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST_F(PulseFileTest, AFileTheReaderRefusesChangesNothing)
{
    const CaCollisionPulse good = pulseWithRows(CaCollisionPulse::impulse, 3);
    const std::vector<char> bytes = pulseFileBytes(good, CaCollisionPulse::impulse);
    std::vector<std::pair<const char*, std::vector<char>>> damaged;
    std::vector<char> header = bytes;
    header[3] = 'x';
    damaged.push_back({"header", header});
    std::vector<char> huge = bytes;
    // This count times 28 does not fit in 32 bits, so a size worked out in that width would wrap.
    putField<int32_t>(huge, 58, 0x7fffffff);
    damaged.push_back({"row count beyond the file", huge});
    std::vector<char> negative = bytes;
    // The size needed would be 106 - 140 = -34, which a mere test for a long enough file would
    // pass.
    putField<int32_t>(negative, 58, -5);
    damaged.push_back({"negative row count", negative});
    std::vector<char> oneMore = bytes;
    // Four rows end at 174, still inside the 190 bytes, but the factors after them would end at
    // 198, so checking the rows alone would miss this.
    putField<int32_t>(oneMore, 58, 4);
    damaged.push_back({"one row more than the file holds", oneMore});
    damaged.push_back({"cut in the rows", std::vector<char>(bytes.begin(), bytes.begin() + 70)});
    damaged.push_back({"cut in the options", std::vector<char>(bytes.end() - 30, bytes.end())});
    // The 186 bytes left still hold the rows and factors, which end at 170; only the last number
    // of the impulse centre is missing.
    std::vector<char> cutOptions(bytes.begin(), bytes.end() - 4);
    damaged.push_back({"version 2 without whole options", cutOptions});
    damaged.push_back({"empty", {}});
    for (const auto& [what, file] : damaged) {
        const std::string path = dir.file("damaged");
        putPulseFile(path, file);
        // Row count, name and source event differ from the file's, so a reader that copied fields
        // before finishing its checks would be caught below.
        CaCollisionPulse pulse = pulseWithRows(CaCollisionPulse::impulse, 2);
        std::snprintf(pulse.pulseName, sizeof pulse.pulseName, "%s", "Mine");
        pulse.sourceEventId = 7;
        const CaCollisionPulseImage before = pulse.image();
        const std::vector<char> table = pulse.tableImage(CaCollisionPulse::impulse);
        messages.clear();
        EXPECT_EQ(readPulseFile(path, pulse, CaCollisionPulse::impulse), PulseFileStatus::BadFile) << what;
        const CaCollisionPulseImage after = pulse.image();
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << what;
        EXPECT_EQ(pulse.tableImage(CaCollisionPulse::impulse), table) << what;
        EXPECT_EQ(messages.lastText(), languageText("ErBadFile")) << what;
    }
    messages.clear();
    CaCollisionPulse pulse;
    EXPECT_EQ(readPulseFile(dir.file("absent.ImpPulse"), pulse, CaCollisionPulse::impulse),
              PulseFileStatus::CannotOpen);
    EXPECT_EQ(messages.lastText(), languageText("ErFileOpen"));
}

TEST_F(PulseFileTest, ANameWithoutItsEndIsEndedAtThirtyCharacters)
{
    std::vector<char> bytes = pulseFileBytes(pulseWithRows(CaCollisionPulse::position, 1), CaCollisionPulse::position);
    // Fills all 31 bytes of the name field, terminator included, so a plain string copy would run
    // on into the row count at 58.
    std::memset(bytes.data() + 27, 'A', 31);
    PulseFileContents contents;
    ASSERT_EQ(parsePulseFile(bytes.data(), bytes.size(), contents), PulseFileStatus::Ok);
    CaCollisionPulse pulse;
    // Parsing is given no record; the record changes only in this separate step.
    applyPulseFile(contents, pulse, CaCollisionPulse::position);
    EXPECT_EQ(std::strlen(pulse.pulseName), 30u);
    // Bytes after the last field are ignored.
    bytes.insert(bytes.end(), 50, '\x7f');
    EXPECT_EQ(parsePulseFile(bytes.data(), bytes.size(), contents), PulseFileStatus::Ok);
}
