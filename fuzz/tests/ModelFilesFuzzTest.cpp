// Damaged files of the model: the user settings, material files, the location database, vehicle
// records and the old raw vehicle images. Each is written by the program, mutated and read back.
#include "FuzzSupport.h"

#include "foundation/CBinFile.h"
#include "foundation/Configuration.h"
#include "foundation/MessageBox.h"
#include "model/LocationDatabase.h"
#include "model/MaterialFile.h"
#include "model/TireSizeDesignation.h"
#include "model/VehicleNode.h"
#include "model/tests/VehicleTestSupport.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace fuzz;

TEST(ModelFilesFuzzTest, UserSettings)
{
    MessageRecorder messages;
    Configuration written;
    written.setCaseFolder("/cases/");
    written.setExportFormatFolder("/export/formats/");
    written.setEnvironmentText1("first");
    CBinFile out;
    out.openMemory();
    ASSERT_TRUE(written.write(out));
    const Bytes good = out.memory();

    MutationPlan plan;
    plan.seed = 41;
    for (size_t at = 0; at < 16; at += 2)
        plan.hotSpots.push_back(at);
    int refused = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        Configuration read;
        CBinFile in;
        in.openMemory(m.bytes);
        if (!read.read(in)) {
            ++refused;
            return;
        }
        // What was read writes again.
        CBinFile again;
        again.openMemory();
        EXPECT_TRUE(read.write(again)) << m.what;
    });
    EXPECT_GT(refused, 0);
}

TEST(ModelFilesFuzzTest, TireSizeDesignations)
{
    // Designations as tire records and dialogs carry them, damaged: every text is read or
    // refused with a code, and what is read gives a tire that can exist.
    const char* const designations[] = {"P215/65R15", "LT265/75R16 123/120Q", "33x12.50R15LT 108Q",
                                        "245/40R18 97Y XL", "7.50-16", "11R22.5 146/143L", "195R14"};
    MutationPlan plan;
    plan.truncations = 40;
    plan.flips = 200;
    plan.words = 40;
    plan.insertions = 200;
    for (const char* designation : designations) {
        plan.seed += 7;
        const Bytes good(designation, designation + std::strlen(designation));
        forEachMutant(good, plan, [&](const Mutant& m) {
            const std::string text(m.bytes.begin(), m.bytes.end());
            TireSizeValues v;
            const int32_t result = parseTireSizeDesignation(text.c_str(), 2, v);
            ASSERT_TRUE(result == 0 || result == -5501 || result == -5503) << m.what;
            for (float value : {v.sectionWidth, v.rimRadius, v.unloadedRadius, v.treadWidth, v.treadDepth, v.pressure})
                ASSERT_TRUE(std::isfinite(value) && value > 0) << m.what;
            if (result == 0)
                EXPECT_GT(v.unloadedRadius, v.rimRadius) << m.what;
        });
    }
}

struct MaterialKind {
    const char* name;
    void (MaterialProperties::*init)();
    bool (*write)(const MaterialProperties&, const std::string&);
    bool (*read)(MaterialProperties&, const std::string&, char*, int);
};

TEST(ModelFilesFuzzTest, MaterialFiles)
{
    const MaterialKind kinds[] = {
        {"combined", &MaterialProperties::initCombined, &MaterialFile::writeCombinedFile,
         &MaterialFile::readCombinedFile},
        {"environment", &MaterialProperties::initAsphalt, &MaterialFile::writeEnvironmentFile,
         &MaterialFile::readEnvironmentFile},
        {"human", &MaterialProperties::initHuman, &MaterialFile::writeHumanFile, &MaterialFile::readHumanVehicleFile},
        {"vehicle", &MaterialProperties::initVehicle, &MaterialFile::writeVehicleFile,
         &MaterialFile::readHumanVehicleFile},
    };
    MessageRecorder messages;
    TempDir dir;
    uint64_t seed = 42;
    for (const MaterialKind& kind : kinds) {
        MaterialProperties written;
        (written.*kind.init)();
        written.setName("User material 7");
        const std::string goodPath = dir.file(std::string(kind.name) + ".matl");
        ASSERT_TRUE(kind.write(written, goodPath)) << kind.name;
        const Bytes good = fileBytes(goodPath);

        MutationPlan plan;
        plan.seed = seed++;
        plan.truncations = 200;
        plan.flips = 150;
        plan.words = 150;
        plan.insertions = 250;
        const std::string path = dir.file("mutant.matl");
        int refused = 0;
        forEachMutant(good, plan, [&](const Mutant& m) {
            writeBytes(path, m.bytes);
            MaterialProperties read;
            (read.*kind.init)();
            const MaterialProperties before = read;
            // The message buffer has a guard after its stated size.
            char error[40];
            std::memset(error, '#', sizeof error);
            if (kind.read(read, path, error, 32)) {
                ASSERT_TRUE(kind.write(read, dir.file("again.matl"))) << kind.name << " " << m.what;
                return;
            }
            ++refused;
            ASSERT_NE(std::memchr(error, 0, 32), nullptr) << kind.name << " " << m.what;
            ASSERT_EQ(error[32], '#') << kind.name << " " << m.what;
            ASSERT_EQ(std::memcmp(&read, &before, sizeof read), 0) << kind.name << " " << m.what;
        });
        EXPECT_GT(refused, 0) << kind.name;
    }
}

TEST(ModelFilesFuzzTest, LocationDatabase)
{
    TempDir dir;
    CMyArr list;
    for (const char* name : {"Springfield", "Shelbyville", "Ogdenville"}) {
        EnLoc l;
        l.setName(name);
        l.setLatitude("39 47 N");
        l.setLongitude("89 39 W");
        l.gmtOffset = -6;
        list.add(l);
    }
    const std::string goodPath = dir.file("good.LDB");
    ASSERT_TRUE(writeLocationDatabase(list, goodPath));
    const Bytes good = fileBytes(goodPath);

    MutationPlan plan;
    plan.seed = 46;
    const std::string path = dir.file("mutant.LDB");
    forEachMutant(good, plan, [&](const Mutant& m) {
        writeBytes(path, m.bytes);
        CMyArr read;
        readLocationDatabase(read, path);
        ASSERT_LE(read.size(), 3u) << m.what;
        // Every record read writes again.
        ASSERT_TRUE(writeLocationDatabase(read, dir.file("again.LDB"))) << m.what;
    });
}

void fillVehicle(VehicleNode& n)
{
    n.setId(0x5645002);
    n.setName("Old truck");
    std::strcpy(n.info.description.Make, "Acme");
    n.info.description.Type = 4;
    n.setGeometryFileName("/geometry/truck.wrl");
    n.info.NumAxles = 3;
    for (int a = 0; a < 3; ++a)
        for (int s = 0; s < 2; ++s) {
            VeWheelInfo& w = n.wheels[a][s];
            w.location.loc[0] = a == 0 ? 80.0f : -60.0f - 40.0f * (a - 1);
            w.location.loc[1] = s == 0 ? 36.0f : -36.0f;
            w.numTires = a == 0 ? 1 : 2;
            w.tire.physical.unloadedRadius = 20;
            std::strcpy(w.tire.name, "Steer");
        }
    n.repairBrakeDesignData();
    VeLight light;
    std::strcpy(light.nodeName, "Tail");
    n.lights.ownerId = n.id();
    n.lights.add(light);
}

// The word offsets of a record's opening rows, where versions, ids and counts are.
std::vector<size_t> openingSpots(size_t count)
{
    std::vector<size_t> spots;
    for (size_t at = 0; at < count; at += 2)
        spots.push_back(at);
    return spots;
}

TEST(ModelFilesFuzzTest, VehicleRecords)
{
    StandardGravity gravity;
    MessageRecorder messages;
    VehicleNode source;
    fillVehicle(source);
    CBinFile out;
    out.openMemory();
    ASSERT_TRUE(source.ReadWrite(out, false));
    const Bytes good = out.memory();

    MutationPlan plan;
    plan.seed = 47;
    plan.truncations = 250;
    plan.flips = 200;
    plan.words = 300;
    plan.hotSpots = openingSpots(64);
    int refused = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        CBinFile in;
        in.openMemory(m.bytes);
        VehicleNode read;
        bool ok = false;
        try {
            ok = read.ReadWrite(in, true, 0, true);
        } catch (const CFileException&) {
        }
        if (!ok) {
            ++refused;
        } else {
            CBinFile again;
            again.openMemory();
            EXPECT_TRUE(read.ReadWrite(again, false)) << m.what;
        }
        CBinFile header;
        header.openMemory(m.bytes);
        VehicleNode light(true);
        try {
            light.ReadWrite(header, true, 0, true, true);
        } catch (const CFileException&) {
        }
    });
    EXPECT_GT(refused, 0);
}

TEST(ModelFilesFuzzTest, OldRawVehicleImages)
{
    StandardGravity gravity;
    MessageRecorder messages;
    VehicleNode source;
    fillVehicle(source);
    uint64_t seed = 48;
    for (int version : {50, 70, 84, 97}) {
        const Bytes good = rawVehicleImage(source, version, -1, 1);
        MutationPlan plan;
        plan.seed = seed++;
        plan.truncations = 120;
        plan.flips = 100;
        plan.words = 150;
        plan.hotSpots = openingSpots(16);
        // The rows that close the image: the name length, the flag and the light header.
        for (size_t back = 4; back <= 64 && back <= good.size(); back += 4)
            plan.hotSpots.push_back(good.size() - back);
        forEachMutant(good, plan, [&](const Mutant& m) {
            CBinFile in;
            in.openMemory(m.bytes);
            VehicleNode read;
            try {
                read.readLegacy(in, 0, true, version);
            } catch (const CFileException&) {
            }
            CBinFile header;
            header.openMemory(m.bytes);
            VehicleNode light(true);
            try {
                light.readHeaderLegacy(header, 0, version);
            } catch (const CFileException&) {
            }
        });
    }
}

}  // namespace
