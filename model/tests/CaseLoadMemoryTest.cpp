// A case read again and again fills the memory its arrays had before: the page faults of a load
// do not grow with the number of loads, nor do they come back for the large arrays.
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"

#include "CoinTestSetup.h"
#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "platform/LargeBlocks.h"
#include "platform/tests/TempDir.h"

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/resource.h>

namespace {

long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

class CaseLoadMemory : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        registerEnvironmentSection();
    }
    void TearDown() override { registerCaseSection(CaseSection::Environment, nullptr); }
    MessageRecorder messages;
};

TEST_F(CaseLoadMemory, ASecondLoadOfALargeCaseFindsItsArraysInPlace)
{
    // 40,000 surface patches: six megabytes, some fifteen hundred pages.
    constexpr size_t kPatches = 40000;
    const long patchPages = static_cast<long>(kPatches * sizeof(EnSurfacePatch) / 4096);
    TempDir dir;
    const std::string path = dir.file("large.qel");
    {
        CaseFile made(false);
        EnvironmentModel* model = made.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model();
        auto* root = new SoSeparator;
        root->addChild(new SoCube);
        model->setScene(root, false);
        EnPatchList& patches = model->info().patches;
        patches.merged.assign(kPatches, EnSurfacePatch {});
        for (size_t i = 0; i < kPatches; ++i) {
            patches.merged[i].corners[0][0] = static_cast<float>(i);
            std::strcpy(patches.merged[i].material, "Asphalt");
        }
        patches.roadCount = static_cast<int32_t>(kPatches);
        ASSERT_TRUE(made.saveAs(path, "Large")) << messages.lastText();
    }
    long faults[3] = {};
    for (long& loadFaults : faults) {
        const long before = minorFaults();
        CaseFile loaded(false);
        ASSERT_TRUE(loaded.load(path, false)) << messages.lastText();
        loadFaults = minorFaults() - before;
        const EnPatchList& read = loaded.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model()->info().patches;
        ASSERT_EQ(read.merged.size(), kPatches);
        EXPECT_EQ(read.merged[kPatches - 1].corners[0][0], static_cast<float>(kPatches - 1));
        EXPECT_STREQ(read.merged[12345].material, "Asphalt");
    }
    // The second and third loads touch memory in place: far fewer faults than the array's pages.
    EXPECT_LT(faults[1], patchPages / 4) << "first load " << faults[0];
    EXPECT_LT(faults[2], patchPages / 4) << "first load " << faults[0];
}

}  // namespace
