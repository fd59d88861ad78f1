// Damaged copies of the shipped body-data file: cut short, with flipped bytes, with text and
// numbers put in at random, with lines lost, doubled or their numbers swapped for extreme ones.
// Each generation gives one of the generator's codes, never a crash, and a human it accepts holds
// numbers only. Damaged tables of the file's writer are written or refused with a message.
#include "FuzzSupport.h"

#include "editors/human/GebodModel.h"
#include "editors/human/GebodSourceTables.h"
#include "model/HumanNode.h"
#include "platform/tests/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

namespace {

using namespace fuzz;

const std::string kShippedGebod = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/Gebod.dat";

std::vector<std::string> textLines(const Bytes& bytes)
{
    std::vector<std::string> lines;
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

Bytes joinLines(const std::vector<std::string>& lines)
{
    Bytes out;
    for (const std::string& line : lines) {
        out.insert(out.end(), line.begin(), line.end());
        out.push_back('\n');
    }
    return out;
}

// Whole-line and whole-number damage a byte mutation rarely makes.
void forEachTextMutant(const Bytes& good, size_t count, const std::function<void(const Mutant&)>& visit)
{
    static const char* const numbers[] = {"1e308", "-1e308", "1e-308", "0", "-0", "3.4e38", "-3.4e38", "1e38", "2.27e212",
                                          "99999999999", "-1", "15", "-15", "2147483648", "0x7f", "1e", "."};
    const std::vector<std::string> lines = textLines(good);
    Random random(87);
    for (size_t k = 0; k < count; ++k) {
        std::vector<std::string> damaged = lines;
        const size_t at = random.below(damaged.size());
        std::string what;
        switch (random.below(4)) {
        case 0:
            damaged.erase(damaged.begin() + static_cast<long>(at));
            what = "line " + std::to_string(at) + " lost";
            break;
        case 1:
            damaged.insert(damaged.begin() + static_cast<long>(at), damaged[at]);
            what = "line " + std::to_string(at) + " doubled";
            break;
        default: {
            // A number of the line (after its label) swapped for an extreme one.
            std::string& line = damaged[at];
            if (line.size() <= 13 || line[0] == '#')
                continue;
            std::vector<size_t> starts;
            for (size_t i = 12; i < line.size(); ++i)
                if (line[i] != ' ' && line[i - 1] == ' ')
                    starts.push_back(i);
            if (starts.empty())
                continue;
            const size_t start = starts[random.below(starts.size())];
            const size_t end = std::min(line.find(' ', start), line.size());
            const char* number = numbers[random.below(std::size(numbers))];
            line.replace(start, end - start, number);
            what = "line " + std::to_string(at) + " number at " + std::to_string(start) + " = " + number;
        }
        }
        visit({what, joinLines(damaged)});
    }
}

bool wholeHuman(const HumanNode& human)
{
    auto finite = [](const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); };
    for (int s = 0; s < kHumanSegmentCount; ++s) {
        const HuSegment& seg = human.segments[s];
        const HuContactEllipsoid& e = seg.ellipsoids.ellipsoid[0];
        // Every segment has a mass and moments as the human holds them (floats), not only as computed.
        if (!(seg.mass > 0) || !(seg.inertia.x > 0) || !(seg.inertia.y > 0) || !(seg.inertia.z > 0))
            return false;
        if (!std::isfinite(seg.mass) || !finite(seg.inertia) || !finite(e.coordinates) || !finite(e.semiAxes) ||
            !finite(e.principalAxes) || seg.ellipsoids.count != 1 || seg.jointList.count > 4)
            return false;
        for (int i = 0; i < seg.jointList.count; ++i)
            if (!finite(seg.jointList.entry[i].position) || seg.jointList.entry[i].joint < 0 ||
                seg.jointList.entry[i].joint >= kHumanJointCount)
                return false;
    }
    for (int j = 0; j < kHumanJointCount; ++j) {
        const HuJoint& joint = human.joints[j];
        for (const Vector3* v : {&joint.angleMax, &joint.angleMin, &joint.linearElasticCoeff, &joint.dampingConst,
                                 &joint.tolAngleMax, &joint.tolAngleMin})
            if (!finite(*v))
                return false;
    }
    return true;
}

TEST(GebodFileFuzz, DamagedFilesGiveACode)
{
    const Bytes good = fileBytes(kShippedGebod);
    ASSERT_GT(good.size(), 10000u) << kShippedGebod;
    TempDir dir;
    const std::string path = dir.file("Gebod.dat");
    const std::set<int32_t> codes = {0,           kGebodEndOfFile, kGebodLineLength, kGebodTab,
                                     kGebodNumbers, kGebodPercentile, kGebodProfile,  kGebodTooManyJoints};
    const GebodSubject subjects[] = {GebodSubject::Child, GebodSubject::Female, GebodSubject::Male};
    size_t index = 0, accepted = 0, refused = 0;
    auto generate = [&](const Mutant& m) {
        writeBytes(path, m.bytes);
        GebodModel model;
        model.dataFile = path;
        model.subjectType = static_cast<int32_t>(subjects[index++ % 3]);
        model.basis = 3;
        model.weightIsValue = model.subjectType == 0 ? 1 : 0;
        model.heightIsValue = model.subjectType == 0 ? 1 : 0;
        model.weight = 45;
        model.height = 45;
        HumanNode human(true, false);
        const int32_t code = model.generate(human);
        EXPECT_TRUE(codes.count(code)) << m.what << ": " << code;
        if (code == 0) {
            ++accepted;
            EXPECT_TRUE(wholeHuman(human)) << m.what;
        } else {
            ++refused;
        }
    };
    MutationPlan plan;
    plan.seed = 87;
    plan.truncations = 150;
    plan.flips = 200;
    plan.words = 60;
    plan.insertions = 120;
    forEachMutant(good, plan, generate);
    forEachTextMutant(good, 250, generate);
    // Both outcomes were met: the damage reached the numbers as well as the line rules.
    EXPECT_GT(accepted, 10u);
    EXPECT_GT(refused, 100u);
}

TEST(GebodFileFuzz, DamagedTablesAreWrittenOrRefused)
{
    const std::string tables = std::string(VELDRA_SOURCE_ROOT) + "/resources-src/body-data";
    TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(tables))
        if (entry.path().extension() == ".csv")
            std::filesystem::copy_file(entry.path(), dir.file(entry.path().filename().string()));
    for (const char* name : {"joints.csv", "percentiles.csv", "geometry-correction-weights.csv"}) {
        const std::string path = dir.file(name);
        const Bytes good = fileBytes(path);
        ASSERT_FALSE(good.empty()) << name;
        MutationPlan plan;
        plan.seed = 870;
        plan.truncations = 25;
        plan.flips = 30;
        plan.words = 12;
        plan.insertions = 35;
        size_t refused = 0;
        forEachMutant(good, plan, [&](const Mutant& m) {
            writeBytes(path, m.bytes);
            try {
                const GebodSource source = readGebodSource(dir.path());
                const std::string text = formatGebodFile(source.tables, source.heading, source.notes);
                // What the writer accepts, the generator reads back.
                std::istringstream in(text);
                GebodTables back;
                EXPECT_EQ(readGebodFile(in, back), 0) << name << ": " << m.what;
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()), "") << m.what;
                ++refused;
            }
        });
        writeBytes(path, good);
        EXPECT_GT(refused, 5u) << name;
    }
}

}  // namespace
