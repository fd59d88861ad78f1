/*
 * Checks how position, damage and payload records are stored, read back, copied and dumped to the
 * debug log. roundTripsIdentically writes, reads and rewrites a record and compares the two
 * images, which cannot reveal a field skipped in both directions, so block sizes and single values
 * are checked too. Blocks of older versions are trimmed from a current one or built by hand, and a
 * marker in the field they lack shows that reading leaves it alone.
 */
#include "calc/records/PositionRecords.h"

#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Roll, pitch, vVel and wVel keep their defaults, which the dump test expects to print as zero.
PosVel movingPosition()
{
    PosVel p;
    p.isUsed = 1;
    p.xPos = 120.5f;
    p.yPos = -36.0f;
    p.zPos = -18.25f;
    p.yaw = 1.5f;
    p.flag28 = 1;
    p.uVel = 528.0f;
    p.sideslip = 0.1f;
    p.totalVel = 530.0f;
    p.yawRate = -0.3f;
    p.vector64[2] = 4.0f;
    p.flag76 = 1;
    return p;
}

TEST(PositionRecords, PosVelBlocksOfBothVersions)
{
    PosVel p = movingPosition();
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(p, &bytes));
    EXPECT_EQ(bytes.size(), 2u + 74u);

    // Version 1 is the same without the last word.
    std::vector<char> v1 = bytes;
    // The version word is stored low byte first, so byte 0 alone makes it 1. The 70 bytes kept
    // after it are the 74 of the full body less the four of flag76.
    v1[0] = 1;
    v1.resize(2 + 70);
    PosVel back;
    back.flag76 = 9;
    int64_t used = 0;
    ASSERT_EQ(readRecord(back, v1, &used), 1);
    EXPECT_EQ(used, 72);
    EXPECT_EQ(back.flag76, 9);
    EXPECT_EQ(back.totalVel, 530.0f);
    EXPECT_EQ(back.vector64[2], 4.0f);
}

TEST(PositionRecords, VehicleAndHumanPositionSetsRoundTrip)
{
    PosVel eight[8];
    // Apart from xPos the eight positions are equal; the index stored there exposes any that are
    // written or read out of order.
    for (int i = 0; i < 8; ++i) {
        eight[i] = movingPosition();
        eight[i].xPos = static_cast<float>(i);
    }
    CBinFile out;
    out.openMemory();
    ASSERT_EQ(readWriteVehiclePositions(eight, out, kTransferWrite), 1);
    // Two bytes lead the set, then each position takes as much as a block of its own, 2 + 74
    // bytes: 2 + 8 * 76 = 610.
    EXPECT_EQ(out.memory().size(), 2u + 8u * 76u);
    PosVel back[8];
    CBinFile in;
    in.openMemory(out.memory());
    ASSERT_EQ(readWriteVehiclePositions(back, in, kTransferRead), 1);
    EXPECT_EQ(std::memcmp(back, eight, sizeof eight), 0);

    HumanPositions human;
    human.at(7, 14) = movingPosition();
    human.at(3, 2).yaw = 2.0f;
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(human, &bytes));
    EXPECT_EQ(bytes.size(), 4u + 120u * 76u);
    HumanPositions copy;
    copy = human;
    EXPECT_EQ(std::memcmp(&copy, &human, sizeof human), 0);
}

TEST(PositionRecords, DamageDefaultsAndDump)
{
    VehicleDamageData d;
    EXPECT_STREQ(d.CDC, "None");
    EXPECT_EQ(d.basis, 1);
    EXPECT_EQ(d.numZones, 3);
    EXPECT_EQ(d.useEBS, 1);
    EXPECT_EQ(d.stiffA[8], 500.0f);
    EXPECT_EQ(d.stiffB[0], 50.0f);
    EXPECT_EQ(d.cdcEntered, 0);

    // Must exist before dump() runs: its constructor switches the log on and removes an earlier
    // log file. lines() drops the time stamps, so whole texts can be compared.
    DebugLogCapture log;
    d.dump();
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "VehicleDamageData info:  validCDC=0...autocalcpdof=0...CDC=None...PDOF[0]=0.000000..."
                        "impulseCenter[0]=0.000000");
    EXPECT_EQ(lines[2], "numZones=3...width=0.000000...offset=0.000000...crushDepths[0]=0.000000...zoneWidths[0]="
                        "0.000000");
    EXPECT_EQ(lines[3], "useDepth=1...useOffset=1...useWidth=1...usePdof=1...useImpulse=1...useEBS=1...energy=0.000000"
                        "...force=0.000000");
}

TEST(PositionRecords, DamageRoundTripOlderVersionAndLongCode)
{
    VehicleDamageData d;
    std::strcpy(d.CDC, "12FDEW3");
    d.validCDC = 1;
    d.PDOF[2] = 0.5f;
    d.frict[1] = 0.3f;
    d.numZones = 6;
    d.crushDepths[9] = 12.0f;
    d.stiffB[8] = 77.0f;
    d.energy = 123456.0f;
    d.cdcEntered = 9;
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(d, &bytes));

    // Version 1 lacks the last float, which keeps its value.
    std::vector<char> v1 = bytes;
    v1[0] = 1;
    v1.resize(v1.size() - 4);
    VehicleDamageData back;
    back.cdcEntered = -1;
    ASSERT_EQ(readRecord(back, v1), 1);
    EXPECT_EQ(back.cdcEntered, -1);
    EXPECT_EQ(back.stiffB[8], 77.0f);
    EXPECT_STREQ(back.CDC, "12FDEW3");

    // A code of eight or more characters is stored as its first seven.
    for (const char* code : {"12FDEW34", "12FDEW345"}) {
        VehicleDamageData longCode;
        std::strcpy(longCode.CDC, code);
        VehicleDamageData read;
        ASSERT_EQ(readRecord(read, writeRecord(longCode)), 1) << code;
        EXPECT_STREQ(read.CDC, "12FDEW3") << code;
    }

    VehicleDamageData copy;
    copy = d;
    // Comparing written images judges the copy by what is stored, including the length of the code
    // text.
    EXPECT_EQ(writeRecord(copy), bytes);
}

TEST(PositionRecords, PayloadDefaultsRoundTripAndDump)
{
    CaPayloadData p;
    EXPECT_EQ(p.payloads[5].weight, 100.0f);
    EXPECT_EQ(p.payloads[0].mass, 0.2588f);
    EXPECT_EQ(p.payloads[3].inertia[2], 100.0f);
    p.currPayload = 2;
    p.payloads[2].payloadExists = 1;
    p.payloads[2].cg[1] = -10.0f;
    p.payloads[2].delta[2] = 3.0f;
    p.payloads[2].value64 = 8.0f;
    std::vector<char> bytes;
    ASSERT_TRUE(roundTripsIdentically(p, &bytes));
    // Each payload takes 1 + 60 bytes and then the four of value64, so the block has 2 + 4 + 6 *
    // 65 = 396 bytes.
    EXPECT_EQ(bytes.size(), 2u + 4u + 6u * (1u + 60u + 4u));

    std::vector<char> v1;
    // A payload has 61 bytes here, 1 + 12 + 4 + 4 + 12 + 8 + 8 + 12, with no value64 at its end.
    // The block is therefore 2 + 4 + 6 * 61 = 372 bytes long.
    BlockBuilder b;
    b.i16(1).i32(1);
    for (int i = 0; i < 6; ++i)
        b.u8(1).zeros(12).f32(200.0f).f32(0.5f).zeros(12).i32(1).i32(0).f32(0.2f).f32(0.4f).zeros(12);
    CaPayloadData old;
    old.payloads[4].value64 = 6.0f;
    int64_t used = 0;
    ASSERT_EQ(readRecord(old, b.bytes(), &used), 1);
    EXPECT_EQ(used, static_cast<int64_t>(b.size()));
    EXPECT_EQ(old.payloads[4].weight, 200.0f);
    EXPECT_EQ(old.payloads[4].value64, 6.0f);

    DebugLogCapture log;
    // Dumps a fresh record, so the line shows defaults and not the values set in p.
    CaPayloadData().dump();
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "CaPayloadData info:  currPayload=0...payloadExists=0...cg.x=0.000000...cg.y=0.000000..."
                        "cg-z=0.000000...weight=100.000000...mass=0.258800");
}

TEST(PositionRecords, PosVelDumpLine)
{
    DebugLogCapture log;
    // The dumped line ends at wVel; sideslip, totalVel and yawRate have values here but do not
    // appear in it.
    movingPosition().dump();
    std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "PosVel info:  xPos=120.500000...yPos=-36.000000...zPos=-18.250000...roll=0.000000..."
                        "pitch=0.000000...yaw=1.500000...uVel=528.000000...vVel=0.000000...wVel=0.000000");
}

TEST(PositionRecords, EventPositionKeys)
{
    EXPECT_STREQ(kEventPositionKeys[0], "EPVInitial");
    EXPECT_STREQ(kEventPositionKeys[3], "EPVImpact");
    EXPECT_STREQ(kEventPositionKeys[7], "EPVRest");
}

}  // namespace
