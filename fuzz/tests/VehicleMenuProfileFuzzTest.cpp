// The vehicle inertia dialog's profile values read from damaged profile files: each choice comes
// out as the file's "0" or "1", else its default, and the choices written afterwards read back.
#include "editors/vehicle/MassPropertiesRules.h"
#include "fuzz/tests/FuzzSupport.h"
#include "platform/ProfileFile.h"
#include "platform/tests/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using namespace fuzz;

Bytes readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(VehicleMenuProfileFuzz, DamagedProfileValuesGiveTheFilesChoiceOrTheDefault)
{
    TempDir folder;
    const std::string path = folder.file("veldra.ini");
    platform::writeProfileString(path, "Settings", "Units", "US");
    writeInertiaDialogChoices(path, {false, true});
    platform::writeProfileString(path, "Playback", "Interval", "0.0333");
    const Bytes good = readAll(path);
    ASSERT_FALSE(good.empty());
    MutationPlan plan;
    plan.seed = 69;
    plan.truncations = 120;
    plan.flips = 200;
    plan.words = 100;
    plan.insertions = 300;
    const std::string text(good.begin(), good.end());
    for (const char* key : {"BasicConfig", "UpdateCheck"}) {
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos);
        for (size_t near = at; near < at + 16 && near < good.size(); ++near)
            plan.hotSpots.push_back(near);
    }
    forEachMutant(good, plan, [&](const Mutant& m) {
        writeBytes(path, m.bytes);
        const InertiaDialogChoices read = readInertiaDialogChoices(path);
        auto expected = [&](const char* key, bool fallback) {
            const std::string value = platform::getProfileString(path, "VeInertiaDlg", key, "", 8);
            return value == "1" ? true : value == "0" ? false : fallback;
        };
        EXPECT_EQ(read.basicView, expected("BasicConfig", true)) << m.what;
        EXPECT_EQ(read.autoUpdate, expected("UpdateCheck", false)) << m.what;
        // The next OK writes both choices over whatever the file held.
        writeInertiaDialogChoices(path, {true, true});
        const InertiaDialogChoices again = readInertiaDialogChoices(path);
        EXPECT_TRUE(again.basicView) << m.what;
        EXPECT_TRUE(again.autoUpdate) << m.what;
    });
}

}  // namespace
