// The force-deflection graph of a combined material (point counts and steps, the cap at the
// maximum force, the unloading line and its bad slopes) and the New values and name check.
#include "events/setup/CombinedMaterialRules.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

using namespace contacts;

// The count follows from the whole part n of the deflection: six points below 6, then n + 2, with
// a ceiling of 200. So 5.9 still gives 6 points, 6.0 jumps to 8, and 198.5 gives 198 + 2 = 200.
// The step is the deflection divided by the number of gaps, one fewer than the points: 5.9 / 5 =
// 1.18.
TEST(CombinedMaterial, PointCountAndStepFollowTheMaximumDeflection)
{
    struct Row {
        double deflection;
        size_t points;
        double step;
    } const rows[] = {
        {5.0, 6, 1.0},
        {5.9, 6, 1.18},
        {6.0, 8, 6.0 / 7},
        {2.5, 6, 0.5},
        {0.0, 6, 0.0},
        {198.5, 200, 198.5 / 199},
        {1e9, 200, 1e9 / 199},  // no longer n + 2
    };
    const std::array<double, 4> linear {0, 10, 0, 0};
    for (const Row& r : rows) {
        // The force limit of 1e12 lies above the largest force here, 10 * 1e9 = 1e10, so the cap
        // plays no part in these rows.
        const ForceDeflection g = forceDeflection(linear, 1e12, r.deflection, 100);
        ASSERT_EQ(g.loading.size(), r.points) << r.deflection;
        // The tolerance grows with the step, since 1e9 / 199 cannot be held to an absolute 1e-9,
        // and stays at 1e-9 for steps below 1, including the zero step.
        EXPECT_NEAR(g.loading[1].x, r.step, 1e-9 * std::max(1.0, r.step)) << r.deflection;
        EXPECT_EQ(g.loading.front().x, 0.0);
        EXPECT_NEAR(g.loading.back().x, r.deflection, 1e-9 * std::max(1.0, r.deflection)) << r.deflection;
    }
    // A deflection that is not finite gives no point count, so the answer is an empty graph.
    // Callers must check for that before they take the first or last point.
    EXPECT_TRUE(forceDeflection(linear, 100, NAN, 100).loading.empty());
    EXPECT_TRUE(forceDeflection(linear, 100, INFINITY, 100).loading.empty());
}

TEST(CombinedMaterial, LoadingIsCappedAndTheUnloadingLineEndsAtZeroForce)
{
    // The New values in inch-pound units: F(5) = 491.4*5 - 18*25 - 3.4*125 = 1582 is capped at 1580.
    const auto& v = combinedMaterialNewValues();
    // Values 0 to 3 are the polynomial's coefficients, 6 is the force cap, 7 the largest
    // deflection and 8 the unloading slope. Reordering the value array would silently change this
    // graph.
    const ForceDeflection g = forceDeflection({v[0], v[1], v[2], v[3]}, v[6], v[7], v[8]);
    ASSERT_EQ(g.loading.size(), 6u);
    EXPECT_NEAR(g.loading[1].y, 491.4 - 18 - 3.4, 1e-3);
    EXPECT_NEAR(g.loading[5].y, 1580.0, 1e-3);
    ASSERT_TRUE(g.hasUnloading);
    // The unloading line runs back from the capped end point at the given slope until the force is
    // zero: 5 - 1580 / 370 is about 0.73.
    EXPECT_NEAR(g.unloadStart.x, 5 - 1580.0 / 370, 1e-4);
    EXPECT_GT(g.unloadStart.x, 0);
    EXPECT_EQ(g.unloadStart.y, 0);
    EXPECT_NEAR(g.unloadEnd.x, 5, 1e-6);
    EXPECT_NEAR(g.unloadEnd.y, 1580, 1e-3);
    EXPECT_FALSE(g.badUnloadSlope);

    // A line and a bad slope are separate answers. A slope too shallow to reach zero force at a
    // positive deflection still gives a line, flagged as bad, while zero and NaN give the flag
    // alone.
    struct Row {
        double slope;
        bool line, bad;
    } const rows[] = {
        {370, true, false},
        {100, true, true},  // 5 - 1580 / 100 < 0
        {0, false, true},   // never divided by
        {NAN, false, true},
    };
    for (const Row& r : rows) {
        const ForceDeflection s = forceDeflection({v[0], v[1], v[2], v[3]}, v[6], v[7], r.slope);
        EXPECT_EQ(s.hasUnloading, r.line) << r.slope;
        EXPECT_EQ(s.badUnloadSlope, r.bad) << r.slope;
        // The start point must be finite even where there is no line, so a division by the zero
        // slope would show up here as infinity.
        EXPECT_TRUE(std::isfinite(s.unloadStart.x)) << r.slope;
    }
}

TEST(CombinedMaterial, NewSetsTheDefaultsAndKeepsTheSpareValue)
{
    MaterialProperties m;
    m.setName("Bumper foam");
    // Filling every value with 7, which is not a default checked below, shows which ones New
    // overwrites. Value 11 must come out as 7 still.
    for (float& x : m.value)
        x = 7;
    applyCombinedNew(m);
    EXPECT_STREQ(m.name, "Default Combined Material");
    EXPECT_EQ(m.value[1], 491.4f);
    EXPECT_EQ(m.value[10], 0.5f);
    EXPECT_EQ(m.value[11], 7.0f);
    EXPECT_STREQ(combinedMaterialKeys()[5], "ComMaterialFriction");
    // Thirty characters is the longest name accepted; the pair of checks pins the limit from both
    // sides.
    EXPECT_TRUE(combinedNameFits(std::string(30, 'n')));
    EXPECT_FALSE(combinedNameFits(std::string(31, 'n')));
}

}  // namespace

namespace {

// Binary mode keeps line endings as they are on disk, so a comparison sees the real bytes. A file
// that cannot be opened reads as an empty string, not as an error.
std::string combinedFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CombinedMaterial, FilesWrittenReadBackAndWrittenAgainAreByteIdentical)
{
    // The process id in the folder name keeps test runs going on at the same time from overwriting
    // each other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("veldra-combined-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string first = (dir / "first.matl").string();
    const std::string second = (dir / "second.matl").string();

    MaterialProperties m;
    m.initCombined();
    // These three numbers are exact in binary floating point, so the comparison after reading can
    // ask for equality instead of closeness.
    m.value[0] = 12.25f;
    m.value[2] = -0.0625f;
    m.value[11] = 3.0f;
    EXPECT_EQ(saveCombinedMaterial(m, "Door panel", first), "");
    MaterialProperties read;
    // The target starts from a different initialiser than the material that was saved, so matching
    // values have to come from the file.
    read.initHuman();
    std::string error;
    ASSERT_TRUE(openCombinedMaterial(read, first, error)) << error;
    EXPECT_STREQ(read.name, "Door panel");
    for (int i = 0; i < MaterialProperties::kValueCount; ++i)
        EXPECT_EQ(read.value[i], m.value[i]) << i;
    // Saving reports through its return value: an empty string for success, otherwise the key of a
    // message. Opening returns a bool and puts its reason in the error argument.
    EXPECT_EQ(saveCombinedMaterial(read, read.name, second), "");
    EXPECT_EQ(combinedFileBytes(first), combinedFileBytes(second));
    // Two unreadable files would both give empty strings and compare equal, so the content must
    // also be shown to exist.
    EXPECT_FALSE(combinedFileBytes(first).empty());

    // A name the record cannot hold writes nothing; neither does a folder that is missing.
    const std::string longName = (dir / "long.matl").string();
    EXPECT_EQ(saveCombinedMaterial(m, std::string(31, 'x'), longName), "ErNameTooLong");
    EXPECT_FALSE(std::filesystem::exists(longName));
    EXPECT_EQ(saveCombinedMaterial(m, "Door panel", (dir / "missing" / "x.matl").string()), "ErMatFileWriteFailed");

    // A damaged or missing file leaves the working copy as it was and says why.
    const std::string damaged = (dir / "damaged.matl").string();
    {
        // Half of a valid file starts out well formed, so the reader may meet good fields before
        // it fails. Anything it had already put into the working copy would show in the checks
        // below.
        std::string text = combinedFileBytes(first);
        std::ofstream(damaged, std::ios::binary) << text.substr(0, text.size() / 2);
    }
    MaterialProperties kept;
    kept.initCombined();
    kept.setName("Kept");
    for (const std::string& path : {damaged, (dir / "none.matl").string()}) {
        // Each path gets a fresh copy of the kept material, so a change made by the first failure
        // cannot carry over into the second.
        MaterialProperties work(kept);
        EXPECT_FALSE(openCombinedMaterial(work, path, error)) << path;
        EXPECT_FALSE(error.empty()) << path;
        EXPECT_STREQ(work.name, "Kept") << path;
        EXPECT_EQ(std::memcmp(work.value, kept.value, sizeof work.value), 0) << path;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
