// Damaged text sources of the database libraries: the description reader and the object makers
// that txtpack runs refuse them with a message or make an object, and txtpack itself answers
// with status 0 or 1 and a listing whose first line is 0 or an error code above 5000. Damaged
// listing files give a code or the fallback.
#include "FuzzSupport.h"

#include "app/commands/ConverterLaunch.h"
#include "editors/brake/BrakeTorqueModel.h"
#include "model/DatabaseDescription.h"
#include "model/HumanNode.h"
#include "model/TireNode.h"
#include "model/VehicleNode.h"
#include "platform/ChildProcess.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using namespace fuzz;

const std::string kSources = std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/DB/Source/";

// Makes the objects of a description as txtpack does; false when refused.
bool makeObjects(const std::string& text)
{
    std::istringstream in(text);
    try {
        std::map<std::string, VeTireInfo> tires;
        for (const DescriptionBlock& b : readDatabaseDescription(in)) {
            if (b.kind == "tire")
                tires[b.text("name")] = *makeDescribedTire(b)->record();
            else if (b.kind == "human")
                makeDescribedHuman(b);
            else if (b.kind == "vehicle")
                makeDescribedVehicle(b, tires, describedBrakeFigures);
        }
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

TEST(DatabaseSourceFuzzTest, DamagedSourcesAreMadeOrRefused)
{
    ScopedGravity gravity;
    for (const char* name : {"generic-tractor-3-axle-conventional.veh", "adult-male-50th.deg", "p195-65r15-touring.tir"}) {
        const Bytes good = fileBytes(kSources + name);
        ASSERT_FALSE(good.empty()) << name;
        ASSERT_TRUE(makeObjects(std::string(good.begin(), good.end()))) << name;
        MutationPlan plan;
        plan.seed = 77;
        plan.truncations = 120;
        plan.flips = 150;
        plan.words = 60;
        plan.insertions = 250;
        int refused = 0;
        forEachMutant(good, plan, [&](const Mutant& m) {
            if (!makeObjects(std::string(m.bytes.begin(), m.bytes.end())))
                ++refused;
        });
        EXPECT_GT(refused, 0) << name;
    }
}

TEST(DatabaseSourceFuzzTest, TheBuilderAnswersEveryDamagedSource)
{
    const std::string builder = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/txtpack";
    const Bytes good = fileBytes(kSources + "generic-mid-size-4-door-sedan.veh");
    TempDir dir;
    MutationPlan plan;
    plan.seed = 78;
    plan.truncations = 8;
    plan.flips = 8;
    plan.words = 4;
    plan.insertions = 12;
    int failed = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        writeBytes(dir.file("source.veh"), m.bytes);
        const std::string output = dir.file("out.vbin");
        platform::ChildProcess child;
        ASSERT_TRUE(child.start(builder, {"txtpack", dir.file("source.veh"), output}));
        ASSERT_TRUE(child.waitForExit(60000)) << m.what;
        const int status = child.exitCode();
        const int code = libraryListingCode(output + ".LST", -1);
        if (status == 0) {
            EXPECT_EQ(code, -1) << m.what << ": a success lists 0";
            EXPECT_TRUE(std::filesystem::exists(output)) << m.what;
        } else {
            ++failed;
            EXPECT_EQ(status, 1) << m.what;
            EXPECT_GT(code, 5000) << m.what;
            EXPECT_FALSE(std::filesystem::exists(output)) << m.what << ": no half-written library";
        }
        std::filesystem::remove(output);
    });
    EXPECT_GT(failed, 0);
}

TEST(DatabaseSourceFuzzTest, DamagedListingFiles)
{
    TempDir dir;
    const Bytes good = {'5', '7', '0', '3', '\n', 's', 'o', 'u', 'r', 'c', 'e', '\n'};
    MutationPlan plan;
    plan.seed = 79;
    plan.insertions = 60;
    forEachMutant(good, plan, [&](const Mutant& m) {
        writeBytes(dir.file("x.LST"), m.bytes);
        const int code = libraryListingCode(dir.file("x.LST"), -7);
        EXPECT_TRUE(code == -7 || (code > 0 && code < 1000000)) << m.what;
    });
    EXPECT_EQ(libraryListingCode(dir.file("missing.LST"), -7), -7);
}

}  // namespace
