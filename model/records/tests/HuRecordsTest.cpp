// The images of a new human's records, checked offset by offset against their tables, and the
// information record's two stored sizes.
#include "model/records/HuRecords.h"

#include "foundation/CBinFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// One row of a layout table. The double holds an int32_t exactly and is narrowed back to the type
// that isFloat selects, so integers and floats can share one list.
struct Expect {
    int offset;
    bool isFloat;
    double value;
};

// Copying the four bytes with memcpy reads an int out of the record without breaking aliasing or
// alignment rules, whatever the offset.
int32_t intAt(const void* image, int offset)
{
    int32_t v = 0;
    std::memcpy(&v, static_cast<const char*>(image) + offset, 4);
    return v;
}

float floatAt(const void* image, int offset)
{
    float v = 0;
    std::memcpy(&v, static_cast<const char*>(image) + offset, 4);
    return v;
}

// Offsets missing from the table go unchecked. EXPECT rather than ASSERT lets one run report every
// wrong offset.
void checkValues(const void* image, const std::vector<Expect>& table)
{
    for (const Expect& e : table) {
        if (e.isFloat)
            EXPECT_FLOAT_EQ(floatAt(image, e.offset), static_cast<float>(e.value)) << "at " << e.offset;
        else
            EXPECT_EQ(intAt(image, e.offset), static_cast<int32_t>(e.value)) << "at " << e.offset;
    }
}

}  // namespace

TEST(HuRecords, InformationDefaultsAtTheirOffsets)
{
    HuInfo info;
    const char* raw = reinterpret_cast<const char*>(&info);
    EXPECT_STREQ(raw, "Untitled Human");
    checkValues(&info, {{32, false, 2},  {36, false, 0},  {40, false, 0},    {44, false, 1},    {48, false, 2},
                        {116, true, 50}, {120, true, 130}, {124, true, 50},  {128, true, 68},   {132, false, 1},
                        {136, false, 3}, {140, false, 0}, {144, false, 1},   {148, false, 1},   {152, true, 24}});
    // These offsets are tested as single bytes because several, such as 83 and 115, are not on a
    // four-byte boundary.
    for (int offset : {52, 83, 114, 115, 156, 187})
        EXPECT_EQ(raw[offset], '\0') << "at " << offset;
}

TEST(HuRecords, BodyRecordDefaultsAtTheirOffsets)
{
    HuSegment segment;
    checkValues(&segment, {{0, true, 1},   {4, true, 0},    {8, true, 0},     {12, true, 0.3},
                           {16, true, 30}, {20, true, 30},  {24, true, 30},
                           {28, false, 0}, {32, false, 0},  // ellipsoid count and current index
                           {480, false, 0}, {484, false, 0}});  // joint list count and its integer
    for (int e = 0; e < kHumanMaxContactEllipsoids; ++e) {
        SCOPED_TRACE(e);
        // Ellipsoids are 148 bytes each from byte 36, so number 2 starts at 332 and ends at 480,
        // where the joint list count stands.
        const char* ellipsoid = reinterpret_cast<const char*>(&segment) + 36 + 148 * e;
        EXPECT_EQ(ellipsoid[0], '\0');
        for (int offset = 32; offset < 68; offset += 4)
            EXPECT_EQ(floatAt(ellipsoid, offset), 0.0f) << "at " << offset;
        EXPECT_STREQ(ellipsoid + 68, "Default Human Material");
        // The material starts at 68 and its values follow a 32-byte name, so the extra 4 selects
        // the second value.
        EXPECT_FLOAT_EQ(floatAt(ellipsoid, 68 + 32 + 4), 982.8f);
    }
    for (int offset = 488; offset < 552; offset += 4)
        EXPECT_EQ(intAt(&segment, offset), 0) << "at " << offset;

    HuJoint joint;
    for (int offset = 0; offset < 148; offset += 4)
        EXPECT_EQ(intAt(&joint, offset), 0) << "at " << offset;

    HuInjuryTolerance tolerance;
    const float tolerances[11] = {1000, 0, 0, 0, 0, 0, 0, 0.1f, 0.1f, 0.1f, 0.1f};
    for (int i = 0; i < 11; ++i)
        EXPECT_FLOAT_EQ(floatAt(&tolerance, 4 * i), tolerances[i]) << "value " << i;
}

TEST(HuRecords, InformationImageSizeFollowsTheCaseVersion)
{
    struct Case {
        int32_t version;
        int32_t size;
    };
    // The size changes between versions 88 and 89, so both sides of that step are tried along with
    // a version further away on each side.
    for (const Case& c : {Case{60, 132}, Case{88, 132}, Case{89, 188}, Case{99, 188}}) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(HuInfo::imageSize(c.version), c.size);
        HuInfo source;
        std::strcpy(source.name, "Pedestrian");
        source.location = 9;
        source.height = 70.5f;
        source.subjectType = 4;
        source.ageMonths = 96;
        std::vector<char> bytes(reinterpret_cast<const char*>(&source),
                                reinterpret_cast<const char*>(&source) + c.size);
        // The extra byte shows that the read stops at the expected size: exactly one byte must be
        // left over.
        bytes.push_back('!');
        CBinFile in;
        in.openMemory(bytes);
        HuInfo read;
        ASSERT_EQ(read.transfer(in, kTransferRead, c.version), 1);
        EXPECT_EQ(in.bytesLeft(), 1);
        EXPECT_STREQ(read.name, "Pedestrian");
        EXPECT_EQ(read.location, 9);
        EXPECT_FLOAT_EQ(read.height, 70.5f);
        // A 132-byte image ends before these two fields, so they keep the constructor's 1 and 24
        // instead of the stored 4 and 96.
        EXPECT_EQ(read.subjectType, c.size == 188 ? 4 : 1);
        EXPECT_FLOAT_EQ(read.ageMonths, c.size == 188 ? 96.0f : 24.0f);
    }
    // Writing always gives the whole record.
    HuInfo info;
    CBinFile out;
    out.openMemory();
    // Version 88 would read 132 bytes, yet the same version writes 188: the version passed in
    // shortens reads only.
    ASSERT_EQ(info.transfer(out, kTransferWrite, 88), 1);
    EXPECT_EQ(out.memory().size(), 188u);
}
