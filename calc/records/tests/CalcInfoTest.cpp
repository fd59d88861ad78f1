/*
 * Checks the stored form and the memory image of CALC_INFO and of the option blocks inside it. A
 * record goes through writeRecord into a byte vector and comes back through readRecord, while
 * image() gives the fixed layout whose offsets are compared. Blocks of older versions are built by
 * hand with BlockBuilder, and damaged ones come from patching or cutting a good block. A read
 * returns 1 on success and 0 on failure. Where a test asks for the bytes used, they must equal the
 * block size, or the next block in a file would be read out of step.
 */
#include "calc/records/CalcInfo.h"

#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// The three id lists are filled to their limits of 20, 20 and 40, and values are set inside the
// nested blocks too, so that a field lost or swapped in a transfer shows in the byte comparisons.
CALC_INFO filledInfo()
{
    CALC_INFO info;
    std::strcpy(info.eventTitle, "Intersection, north approach");
    info.numHumans = 20;
    info.numVehicles = 20;
    info.numOthers = 40;
    for (int i = 0; i < 20; ++i) {
        info.humanIds[i] = 0x4855000 + i;
        info.vehicleIds[i] = 0x5645000 + i;
    }
    for (int i = 0; i < 40; ++i)
        info.otherIds[i] = 1000 + i;
    info.simControls.maxTime = 7.5f;
    info.simControls.maxBisections = 9;
    info.methodOptions.optionsSet = 1;
    std::strcpy(info.methodOptions.optionNames[4], "Friction model");
    info.methodOptions.modes[5] = 3;
    info.methodOptions.values[19] = -2.5f;
    std::strcpy(info.methodOptions.optionFiles[2], "/data/terrain/site.dat");
    info.torvexOptions.useModel = 1;
    info.torvexOptions.modelVersion = 3;
    std::strcpy(info.torvexOptions.modelText, "mesh model");
    info.torvexOptions.useTimeIntervals = 1;
    info.surfaceInfo = SurfaceInfoOptions();
    info.surfaceInfo.searchMethod = 3;
    info.showPath.pathType = 0;
    std::strcpy(info.runStamp.programTitle, "VELDRA Version 3.1");
    std::strcpy(info.runStamp.runTime, "10:42:07");
    std::strcpy(info.runStamp.runDate, "16.12.2026");
    return info;
}

TEST(CalcInfo, WrittenReadAndWrittenAgainGivesIdenticalBytes)
{
    CALC_INFO info = filledInfo();
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(info, &bytes));

    CALC_INFO back;
    ASSERT_EQ(readRecord(back, bytes), 1);
    // Comparing whole images also covers fields that have no assertion of their own.
    EXPECT_EQ(std::memcmp(back.image().data(), info.image().data(), sizeof(CALC_INFO)), 0);
}

TEST(CalcInfo, DefaultImageHoldsTheDefaultsAtTheirOffsets)
{
    CALC_INFO info;
    std::vector<char> image = info.image();
    // The offsets below rest on id lists of fixed width: the counts lie at 32, 32 + 4 + 20 * 4 =
    // 116 and 116 + 4 + 80 = 200, and the last list ends at 200 + 4 + 160 = 364.
    ASSERT_EQ(image.size(), 2276u);

    struct FloatAt {
        size_t offset;
        float value;
    };
    const FloatAt floats[] = {
        {364, 0.0002f}, {368, 0.001f}, {372, 0.001f}, {376, 0.01f}, {380, 0.05f}, {384, 0.1f},
        {388, 5.0f},    {392, 35.2f},  {396, 0.08726646f}, {404, 0.12f}, {408, 0.0f}, {412, 0.0f},
        {2044, 1.0f},   {2056, 20.0f}, {2112, 5.0f},  {2164, 0.0f},
    };
    // Exact comparison works because the defaults are stored constants, not computed results.
    for (const auto& f : floats)
        EXPECT_EQ(valueAt<float>(image.data(), f.offset), f.value) << "offset " << f.offset;

    struct IntAt {
        size_t offset;
        int32_t value;
    };
    const IntAt ints[] = {
        {32, 0},    {116, 0},   {200, 0},   {400, 12},  {416, 0},   {2036, 0},  {2040, 0},  {2048, 0},
        {2052, 1},  {2060, 1},  {2064, 0},  {2076, 0},  {2080, 2},  {2084, 4},  {2088, 2},  {2092, 0},
        {2096, 0},  {2100, 1},  {2104, 0},  {2108, 0},  {2116, 0},  {2152, 0},  {2156, 2},  {2160, 1},
        {2168, 1},  {2172, 1},  {2176, 1},
    };
    for (const auto& i : ints)
        EXPECT_EQ(valueAt<int32_t>(image.data(), i.offset), i.value) << "offset " << i.offset;

    // Title, padding, option texts and paths, the TORVEX text, the run stamp and the tail are 0.
    const std::pair<size_t, size_t> zeroRanges[] = {{0, 32}, {420, 576}, {736, 2036}, {2120, 2152}, {2180, 2276}};
    // Each pair is half-open: the first offset is checked, the second is where the next field
    // starts.
    for (auto [from, to] : zeroRanges)
        for (size_t o = from; o < to; ++o)
            ASSERT_EQ(image[o], 0) << "offset " << o;
}

TEST(CalcInfo, VersionOneBlockKeepsSurfaceInfoSetsCircularPathAndClearsRunStamp)
{
    SimulationControls sim;
    CalcMethodOptions options;
    TorvexOptions torvex;
    BlockBuilder block;
    // Id lists are stored at full width whatever their count says, so one human id is followed by
    // 19 empty slots and two vehicle ids by 18. Leaving out the padding would shift the counts
    // that follow.
    block.i16(1).text("Old event").i32(1).i32(0x4855001).zeros(19 * 4).i32(2).i32(0x5645001).i32(0x5645002);
    block.zeros(18 * 4).i32(0).zeros(40 * 4);
    block.append(writeRecord(sim)).append(writeRecord(options)).append(writeRecord(torvex));

    CALC_INFO info;
    // The stamp is dirtied first, so the final comparison shows that the read clears it and does
    // not just leave a new record's zeros in place.
    std::strcpy(info.runStamp.programTitle, "stale");
    std::strcpy(info.runStamp.runDate, "stale");
    int64_t used = 0;
    ASSERT_EQ(readRecord(info, block.bytes(), &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(block.size()));
    EXPECT_STREQ(info.eventTitle, "Old event");
    EXPECT_EQ(info.numVehicles, 2);
    EXPECT_EQ(info.vehicleIds[1], 0x5645002);
    EXPECT_EQ(info.surfaceInfo.searchMethod, 2);
    EXPECT_EQ(info.surfaceInfo.direction, 1);
    EXPECT_EQ(info.surfaceInfo.zComponentLimit, 0.0f);
    EXPECT_EQ(info.showPath.showCurvedPath, 1);
    EXPECT_EQ(info.showPath.pathType, 0);
    EXPECT_EQ(info.showPath.tangentTo, 0);
    RunStamp cleared;
    EXPECT_EQ(std::memcmp(&info.runStamp, &cleared, sizeof cleared), 0);
}

TEST(CalcInfo, OlderOptionBlocksReadWithTheirDefaults)
{
    // TORVEX options of version 4: no model version word, which then reads as 3.
    TorvexOptions fresh;
    // The default of 4 differs from the 3 expected after the read, which shows that an old block
    // sets the field and does not leave it alone.
    EXPECT_EQ(fresh.modelVersion, 4);
    BlockBuilder torvex;
    torvex.i16(4).i32(1).i32(1).f32(2.0f).i32(1);
    for (int i = 0; i < 8; ++i)
        torvex.i32(100 + i);  // 16..44
    for (int i = 0; i < 8; ++i)
        torvex.i32(200 + i);  // 52..80
    torvex.text("old").i32(1);
    TorvexOptions t;
    int64_t used = 0;
    ASSERT_EQ(readRecord(t, torvex.bytes(), &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(torvex.size()));
    EXPECT_EQ(t.modelVersion, 3);
    // Each word has its own value, so a shift by one word shows: the first group must end with 107
    // in param44 and the second must start with 200 in param52.
    EXPECT_EQ(t.searchMode, 100);
    EXPECT_EQ(t.param44, 107);
    EXPECT_EQ(t.param52, 200);
    EXPECT_EQ(t.param80, 207);
    EXPECT_STREQ(t.modelText, "old");
    EXPECT_EQ(t.useTimeIntervals, 1);

    // Method options of version 1 leave the file paths as they were.
    CalcMethodOptions o;
    std::strcpy(o.optionFiles[0], "kept.dat");
    BlockBuilder methods;
    methods.i16(1).i32(1);
    for (int i = 0; i < 5; ++i)
        methods.text("n");
    methods.zeros(40 * 4);
    ASSERT_EQ(readRecord(o, methods.bytes(), &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(methods.size()));
    EXPECT_STREQ(o.optionFiles[0], "kept.dat");
    EXPECT_EQ(o.optionsSet, 1);
}

TEST(CalcInfo, TitleOfThirtyCharactersIsKeptWholeAndLongerOnesAreCut)
{
    CALC_INFO info;
    const std::string thirty(30, 'T');
    std::strcpy(info.eventTitle, thirty.c_str());
    std::vector<char> bytes = writeRecord(info);
    // The title's length follows the 2-byte version word and does not count a terminator.
    EXPECT_EQ(valueAt<int32_t>(bytes.data(), 2), 30);
    CALC_INFO back;
    ASSERT_EQ(readRecord(back, bytes), 1);
    EXPECT_EQ(std::string(back.eventTitle), thirty);

    // A title stored with a length of 40 (a writer whose text overran the array writes the
    // array's 31 bytes) reads as its first 30 characters and the reader stays in step.
    std::vector<char> rest(bytes.begin() + 2 + 4 + 30, bytes.end());
    BlockBuilder block;
    // Only the head is replaced, so its version has to match the layout of the remaining bytes,
    // which writeRecord produced. The reader must keep 30 characters but consume 31 bytes, or
    // numHumans would start on the wrong byte.
    block.i16(4).i32(40).raw(std::string(30, 'L').data(), 30).u8(0);
    std::vector<char> longTitle = block.bytes();
    longTitle.insert(longTitle.end(), rest.begin(), rest.end());
    CALC_INFO cut;
    ASSERT_EQ(readRecord(cut, longTitle), 1);
    EXPECT_EQ(std::string(cut.eventTitle), std::string(30, 'L'));
}

TEST(CalcInfo, CopyIsFieldWise)
{
    CALC_INFO a = filledInfo();
    CALC_INFO b;
    b = a;
    EXPECT_EQ(std::memcmp(a.image().data(), b.image().data(), sizeof(CALC_INFO)), 0);
    CALC_INFO c(a);
    EXPECT_EQ(writeRecord(c), writeRecord(a));
}

struct CountCase {
    const char* name;
    // Valid for an empty title only, because title characters would push the counts back.
    size_t fileOffset;  // in a block with an empty title
    int32_t value;
};

TEST(CalcInfo, CountsOutsideTheirListsFailTheBlock)
{
    // Version 2, an empty title (4 bytes), numHumans at 6, numVehicles at 90, numOthers at 174.
    const CountCase cases[] = {
        {"humans -1", 6, -1},     {"humans 21", 6, 21},        {"humans max", 6, INT_MAX},
        {"vehicles 21", 90, 21},  {"vehicles min", 90, INT_MIN}, {"others 41", 174, 41},
        {"others -40", 174, -40},
    };
    CALC_INFO good;
    // The version word takes 2 bytes and the title length 4, which puts the first count at 6. A
    // count and its 20 ids take 84 bytes, giving 90 and then 174.
    std::vector<char> bytes = writeRecord(good);
    for (const auto& c : cases) {
        std::vector<char> damaged = bytes;
        std::memcpy(damaged.data() + c.fileOffset, &c.value, 4);
        // The target starts with counts at their limits, so the range checks after the failed read
        // show that the bad count was not left in the record.
        CALC_INFO info = filledInfo();
        EXPECT_EQ(readRecord(info, damaged), 0) << c.name;
        EXPECT_LE(info.numHumans, 20) << c.name;
        EXPECT_GE(info.numHumans, 0) << c.name;
        EXPECT_LE(info.numVehicles, 20) << c.name;
        EXPECT_GE(info.numVehicles, 0) << c.name;
        EXPECT_LE(info.numOthers, 40) << c.name;
        EXPECT_GE(info.numOthers, 0) << c.name;
    }
    // The limits themselves are accepted.
    CALC_INFO full = filledInfo();
    EXPECT_TRUE(roundTripsIdentically(full));
}

TEST(CalcInfo, TruncatedBlocksFail)
{
    CALC_INFO info = filledInfo();
    std::vector<char> bytes = writeRecord(info);
    // The cuts fall inside the version word, inside the title length, inside the human ids (they
    // run from 38 to 118 after a 28-character title), halfway, and one byte before the end.
    for (size_t cut : {size_t(1), size_t(5), size_t(100), bytes.size() / 2, bytes.size() - 1}) {
        std::vector<char> shortBytes(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        CALC_INFO back;
        EXPECT_EQ(readRecord(back, shortBytes), 0) << cut;
    }
}

TEST(CalcInfo, SharedTripleAndSixfoldTransfers)
{
    float six[6] = {1, 2, 3, 4, 5, 6};
    CBinFile file;
    file.openMemory();
    ASSERT_EQ(readWriteVec6(six, file, kTransferWrite), 1);
    ASSERT_EQ(file.memory().size(), 2u + 24u);
    EXPECT_EQ(valueAt<int16_t>(file.memory().data(), 0), 1);
    float back[6] = {};
    CBinFile in;
    // A second file opened on the written bytes starts reading at their beginning.
    in.openMemory(file.memory());
    ASSERT_EQ(readWriteVec6(back, in, kTransferRead), 1);
    EXPECT_EQ(std::memcmp(six, back, sizeof six), 0);

    ShowPathOptions path;
    CBinFile out3;
    out3.openMemory();
    // The options are passed as three consecutive 4-byte words, so a change to that struct's
    // layout would change what is transferred.
    ASSERT_EQ(readWriteVec3(&path, out3, kTransferWrite), 1);
    EXPECT_EQ(out3.memory().size(), 2u + 12u);
}

}  // namespace
