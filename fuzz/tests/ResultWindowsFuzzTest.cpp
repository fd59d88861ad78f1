// Damaged result-window sections: the section and its variable-list block mutated and read by
// the result-window list, and whole case files mutated around that section and read by the
// container. A read either succeeds or fails with "ErPlaybackBadFileReadMsg" (or the message of
// another section); a failed case read leaves the case loaded before as it was.
#include "FuzzSupport.h"

#include "platform/tests/TempDir.h"
#include "results/tests/ResultsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace fuzz;
using resultstest::FakeHost;
using resultstest::FixtureCase;

// A case of one event, a text, a trajectory and a Video Creator window open, one chosen
// variable; saved at path.
void writeGoodCase(const std::string& path)
{
    FixtureCase c;
    FakeHost host;
    const int32_t event = c.event->id();
    const int32_t text = c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 13, event));
    const int32_t trajectory = c.manager->addResultNode(std::make_unique<PreviewNode>(c.manager, 15, event));
    auto videoCreator = std::make_unique<PlaybackNode>(c.manager);
    videoCreator->windows.count = 1;
    videoCreator->windows.ids[0] = trajectory;
    videoCreator->signal.id = 1;
    std::strcpy(videoCreator->signal.name, "S:1");
    const int32_t playback = c.manager->addResultNode(std::move(videoCreator));
    for (int32_t id : {text, trajectory, playback})
        c.manager->resultNode(id)->setName("window " + std::to_string(id & kSlotMask));
    host.openWindow(ResultList::TextReport, text);
    host.openWindow(ResultList::Trajectory, trajectory);
    host.openWindow(ResultList::VideoCreator, playback);
    PlaybackVarListMgr& lists = c.manager->varLists();
    lists.addEvent(event);
    lists.Init();
    lists.vehicleList(0).addVariable(c.event, c.vehicle, {0, 1});
    lists.setPickedPoint(0.5f, 0.5f, 0.0f, 1);
    ASSERT_TRUE(c.caseFile->saveAs(path, "Windows"));
}

std::string playbackSummary(CaseFile& file)
{
    auto* manager = file.sectionAs<PlaybackManager>(CaseSection::Playback);
    if (!manager)
        return "no list";
    std::string text = std::to_string(manager->count()) + ":";
    for (int32_t i = 0; i < manager->count(); ++i) {
        PlayPrevNode* node = manager->resultNodeAt(i);
        text += std::to_string(node->kind()) + "/" + node->getName() + "/" + std::to_string(node->x) + ";";
    }
    const PlaybackVarListMgr& lists = manager->varLists();
    return text + std::to_string(lists.eventCount()) + "," + std::to_string(lists.vehicleCount()) + "," +
           std::to_string(lists.getDisplayItemCount());
}

bool failedWithItsMessage(const MessageRecorder& messages)
{
    return !messages.shown().empty();
}

}  // namespace

TEST(ResultWindowsFuzz, DamagedSectionsAreReadOrRefusedWithTheMessage)
{
    StandardGravity gravity;
    ShippedLanguage language;
    TempDir dir;
    MessageRecorder messages;
    const std::string goodPath = dir.file("good.qel");
    writeGoodCase(goodPath);
    const Bytes file = fileBytes(goodPath);
    FixtureCase c;
    ASSERT_TRUE(c.caseFile->load(goodPath, false)) << messages.lastText();
    const CaseSeekTable& table = c.caseFile->seekTable();
    ASSERT_GT(table.environmentOffset, table.playbackOffset);
    const Bytes good(file.begin() + table.playbackOffset, file.begin() + table.environmentOffset);
    // The section's counts and offsets: directory head and entries, the records' window count,
    // the block's version and counts.
    MutationPlan plan;
    plan.seed = 40;
    plan.truncations = 200;
    plan.flips = 300;
    plan.words = 400;
    for (size_t at = 0; at < 12 + 3 * 34; at += 4)
        plan.hotSpots.push_back(at);
    for (size_t at = good.size() - 60; at < good.size(); at += 2)
        plan.hotSpots.push_back(at);
    int failures = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        messages.clear();
        PlaybackManager manager(c.caseFile.get());
        CBinFile in;
        in.openMemory(m.bytes);
        if (manager.read(in, 0, 0)) {
            // What was read is written again as it stands.
            CBinFile out;
            out.openMemory();
            EXPECT_TRUE(manager.write(out)) << m.what;
            return;
        }
        ++failures;
        ASSERT_TRUE(failedWithItsMessage(messages)) << m.what;
        EXPECT_EQ(messages.lastText(), languageText("ErPlaybackBadFileReadMsg")) << m.what;
    });
    EXPECT_GT(failures, 0);
}

TEST(ResultWindowsFuzz, ADamagedCaseLeavesTheOpenCaseAsItWas)
{
    StandardGravity gravity;
    ShippedLanguage language;
    TempDir dir;
    MessageRecorder messages;
    const std::string goodPath = dir.file("good.qel");
    writeGoodCase(goodPath);
    const Bytes good = fileBytes(goodPath);
    FixtureCase kept;
    ASSERT_TRUE(kept.caseFile->load(goodPath, false)) << messages.lastText();
    const std::string keptSummary = playbackSummary(*kept.caseFile);
    ASSERT_EQ(keptSummary.substr(0, 2), "3:");
    const CaseSeekTable table = kept.caseFile->seekTable();
    MutationPlan plan;
    plan.seed = 41;
    plan.truncations = 0;
    plan.flips = 150;
    plan.words = 250;
    // Every word of the section is a hot spot (offsets within the section, where the mutations
    // land).
    for (size_t at = 0; at < size_t(table.environmentOffset - table.playbackOffset); at += 4)
        plan.hotSpots.push_back(at);
    const std::string mutantPath = dir.file("mutant.qel");
    int failures = 0;
    Bytes section(good.begin() + table.playbackOffset, good.begin() + table.environmentOffset);
    forEachMutant(section, plan, [&](const Mutant& m) {
        if (m.bytes.size() != section.size())
            return;
        Bytes mutant = good;
        std::copy(m.bytes.begin(), m.bytes.end(), mutant.begin() + table.playbackOffset);
        writeBytes(mutantPath, mutant);
        messages.clear();
        if (kept.caseFile->load(mutantPath, false)) {
            ASSERT_TRUE(kept.caseFile->load(goodPath, false)) << m.what;
            return;
        }
        ++failures;
        ASSERT_TRUE(failedWithItsMessage(messages)) << m.what;
        ASSERT_EQ(playbackSummary(*kept.caseFile), keptSummary) << m.what;
    });
    EXPECT_GT(failures, 0);
}
