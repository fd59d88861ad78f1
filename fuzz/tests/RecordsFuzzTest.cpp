// Damaged exchange records: each record written by its own routine, mutated, and read back by
// the same routine. A read succeeds or fails; a record that was read writes again.
#include "FuzzSupport.h"

#include "calc/records/CalcHeader.h"
#include "calc/records/CalcInfo.h"
#include "calc/records/CollisionPulse.h"
#include "calc/records/ContactData.h"
#include "calc/records/PositionRecords.h"
#include "calc/records/DamageStudio.h"
#include "calc/records/DriverControls.h"
#include "calc/records/ResultRecords.h"
#include "calc/records/VehicleCalcRecords.h"
#include "foundation/CBinFile.h"
#include "foundation/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

namespace {

using namespace fuzz;

template <typename R>
Bytes writeRecord(R& record)
{
    CBinFile file;
    file.openMemory();
    EXPECT_EQ(record.ReadWrite(file, kTransferWrite), 1);
    return file.memory();
}

// Reads every mutant of the record's image into a fresh record; what reads writes again.
template <typename R>
void fuzzRecord(R& source, uint64_t seed, size_t truncations = 300, size_t flips = 300, size_t words = 500)
{
    MessageRecorder messages;
    const Bytes good = writeRecord(source);
    ASSERT_FALSE(good.empty());
    {
        R back;
        CBinFile in;
        in.openMemory(good);
        ASSERT_EQ(back.ReadWrite(in, kTransferRead), 1);
    }
    MutationPlan plan;
    plan.seed = seed;
    plan.truncations = truncations;
    plan.flips = flips;
    plan.words = words;
    for (size_t at = 0; at < good.size() && at < 64; at += 2)
        plan.hotSpots.push_back(at);
    int failures = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        R read;
        CBinFile in;
        in.openMemory(m.bytes);
        int r = 0;
        try {
            r = read.ReadWrite(in, kTransferRead);
        } catch (const CFileException&) {
            r = 0;
        }
        if (r != 1) {
            ++failures;
            return;
        }
        CBinFile out;
        out.openMemory();
        EXPECT_EQ(read.ReadWrite(out, kTransferWrite), 1) << m.what;
        if constexpr (std::is_copy_constructible_v<R>) {
            R copy(read);
            CBinFile again;
            again.openMemory();
            EXPECT_EQ(copy.ReadWrite(again, kTransferWrite), 1) << m.what;
        }
    });
    EXPECT_GT(failures, 0);
}

CALC_INFO busyInfo()
{
    CALC_INFO info;
    copyRecordText(info.eventTitle, "Two cars", sizeof info.eventTitle);
    info.numHumans = 1;
    info.humanIds[0] = 0x4855001;
    info.numVehicles = 2;
    info.vehicleIds[0] = 0x5645001;
    info.vehicleIds[1] = 0x5645002;
    info.numOthers = 1;
    info.otherIds[0] = 7;
    copyRecordText(info.methodOptions.optionNames[0], "Option", 31);
    copyRecordText(info.methodOptions.optionFiles[0], "/options/file", 260);
    copyRecordText(info.torvexOptions.modelText, "Model", 31);
    copyRecordText(info.runStamp.programTitle, "Program", 31);
    return info;
}

CALC_HEADER busyHeader()
{
    CALC_HEADER h;
    h.setWord(CALC_HEADER::isSimulation, 1);
    std::strcpy(h.methodText1, "Method");
    std::strcpy(h.methodText2, "Stand-in");
    h.numObjectEntries = 2;
    for (int e = 0; e < 2; ++e) {
        h.objectEntries[e].headId = 0x5645001 + e;
        h.objectEntries[e].memberIds[0] = 0x4855001 + e;
        for (int k = 1; k < CalcObjectEntry::kMaxMembers; ++k)
            h.objectEntries[e].memberIds[k] = -1;
    }
    return h;
}

TimeRow row(float t, float value)
{
    TimeRow r{};
    r.time = t;
    r.value = value;
    return r;
}

CaDriverControls busyDriver()
{
    CaDriverControls d;
    d.throttle.allocTable(0, 3);
    d.throttle.table(0)[2] = row(2.0f, 80.0f);
    d.brakes.allocTable(1, 2);
    d.brakes.table(1)[1] = row(1.5f, 300.0f);
    d.steer.tableInUse = 2;
    d.steer.allocTable(2, 4);
    d.steer.table(2)[3] = row(4.0f, 0.25f);
    d.gear.numShifts = 2;
    d.gear.shifts[1] = {1.25f, 3};
    d.pathFollower.usePathFollower = 1;
    d.lights.syncWithLights(3, {1, 6, 7, 8});
    d.lights.current = 2;
    return d;
}

}  // namespace

TEST(RecordsFuzzTest, EventDescription)
{
    CALC_INFO info = busyInfo();
    fuzzRecord(info, 21);
}

TEST(RecordsFuzzTest, MethodHeader)
{
    CALC_HEADER header = busyHeader();
    fuzzRecord(header, 22);
}

TEST(RecordsFuzzTest, MethodHeaderMessage)
{
    const CALC_HEADER source = busyHeader();
    const std::vector<char> good = source.image();
    MutationPlan plan;
    plan.seed = 23;
    plan.hotSpots = {428, 432, 436, 516};
    int refused = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        CALC_HEADER h = busyHeader();
        if (!h.fromImage(m.bytes.data(), m.bytes.size())) {
            ++refused;
            // Refused: the header is unchanged.
            EXPECT_EQ(h.image(), good) << m.what;
            return;
        }
        EXPECT_LE(h.usableEntries(), CALC_HEADER::kMaxObjectEntries) << m.what;
        h.findObject(0x4855002);
        for (int e = 0; e < h.usableEntries(); ++e)
            h.objectEntries[e].parentOf(0x4855001);
        EXPECT_EQ(h.image().size(), good.size()) << m.what;
    });
    EXPECT_GT(refused, 0);
}

TEST(RecordsFuzzTest, DriverControls)
{
    CaDriverControls driver = busyDriver();
    fuzzRecord(driver, 24);
}

TEST(RecordsFuzzTest, VehicleCalculationRecords)
{
    VehicleCalcRecords records;
    records.driver = busyDriver();
    records.pulse.allocTable(0, 2);
    fuzzRecord(records, 25, 300, 200, 300);
}

TEST(RecordsFuzzTest, CollisionPulse)
{
    CaCollisionPulse pulse;
    pulse.allocTable(0, 3);
    pulse.allocTable(1, 2);
    fuzzRecord(pulse, 26);
}

TEST(RecordsFuzzTest, DamageProfile)
{
    RPT_DAMAGE_PROFILE_DATA profile;
    profile.count = 2;
    profile.entries[1].id = 0x5645003;
    fuzzRecord(profile, 27, 200, 200, 200);
}

TEST(RecordsFuzzTest, MomentumDiagram)
{
    RPT_MOMENTUM_DIAGRAM_DAMAGE momentum;
    fuzzRecord(momentum, 28, 200, 200, 200);
}

TEST(RecordsFuzzTest, SiteDrawing)
{
    RPT_SITE_DRAWING site;
    site.count = 2;
    fuzzRecord(site, 29, 200, 200, 200);
}

TEST(RecordsFuzzTest, KeyResults)
{
    RPT_RECON_KEY_RESULTS_DATA key;
    fuzzRecord(key, 30, 200, 200, 200);
}

TEST(RecordsFuzzTest, CollisionsOfAVehicle)
{
    RPT_COLLISION_VEH collision;
    collision.numCollisions = 2;
    collision.collisions[0].listA = {1, 2, 3};
    collision.collisions[0].listB2 = {10, 20};
    collision.collisions[0].listB3 = {11, 21};
    collision.collisions[1].listA = {4};
    fuzzRecord(collision, 31, 300, 200, 300);
}

TEST(RecordsFuzzTest, DamageStudio)
{
    DamageStudioBlock studio;
    // A block of 2.5 MB: fewer, larger inputs.
    fuzzRecord(studio, 32, 30, 15, 20);
}

TEST(RecordsFuzzTest, ContactsPositionsAndPayloads)
{
    CaContactData contacts;
    ASSERT_TRUE(contacts.allocate(3));
    fuzzRecord(contacts, 33, 80, 80, 120);

    HumanPositions positions;
    fuzzRecord(positions, 34, 100, 100, 100);

    CaPayloadData payload;
    fuzzRecord(payload, 35, 200, 200, 200);

    VehicleDamageData damage;
    fuzzRecord(damage, 36, 200, 200, 200);
}

TEST(RecordsFuzzTest, OldDamageProfileImage)
{
    RPT_DAMAGE_PROFILE_DATA source;
    source.count = 3;
    std::strcpy(source.entries[0].damage.CDC, "01FDEW2");
    // The old image: the count, then per entry the id and the first 264 bytes of its damage.
    Bytes good(4);
    std::memcpy(good.data(), &source.count, 4);
    for (const auto& entry : source.entries) {
        const char* id = reinterpret_cast<const char*>(&entry.id);
        good.insert(good.end(), id, id + 4);
        const char* damage = reinterpret_cast<const char*>(&entry.damage);
        good.insert(good.end(), damage, damage + 264);
    }
    MutationPlan plan;
    plan.seed = 37;
    plan.hotSpots = {0};
    forEachMutant(good, plan, [&](const Mutant& m) {
        RPT_DAMAGE_PROFILE_DATA read;
        CBinFile in;
        in.openMemory(m.bytes);
        try {
            if (read.readLegacy(in) == 1) {
                ASSERT_GE(read.count, 0) << m.what;
                CBinFile out;
                out.openMemory();
                EXPECT_EQ(read.ReadWrite(out, kTransferWrite), 1) << m.what;
            }
        } catch (const CFileException&) {
        }
    });
}
