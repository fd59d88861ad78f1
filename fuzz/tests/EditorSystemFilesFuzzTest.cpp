// Damaged copies of the 3-D editor's system scene files (the grids, the axis, the overlay) in a
// system folder of the test's own: each read with the editor's reader, and an editor made over
// some of them, which then takes an object and builds its edited scene. Nothing may crash; an
// unreadable file leaves the editor with its five fixed children per root.
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "editor3d/tests/EditorTestSupport.h"
#include "platform/tests/TempDir.h"

#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using editor3d::Editor;
using editor3d::ViewerSlot;

const char* const kSystemFiles[] = {"TopGrid.iv", "FrontGrid.iv", "RightGrid.iv", "axis.iv", "overlay.iv"};

TEST(EditorSystemFilesFuzz, DamagedGridsAxisAndOverlayAreReadOrRefused)
{
    initKitClasses();
    createGlobalFields();
    testsupport::ShippedLanguage language;
    const std::string shipped = language.table.sysFolder();
    TempDir root;
    const std::string sys = root.path() + "/SupportFiles/sys/";
    std::filesystem::create_directories(sys);
    for (const char* name : kSystemFiles)
        std::filesystem::copy_file(shipped + name, sys + name);
    language.table.setRootFolder(root.path() + "/");
    ASSERT_EQ(language.table.sysFolder(), sys);

    fuzz::QuietCoinErrors quiet;
    editortest::FakeViewers viewers;
    editortest::FakeHost host;
    editor3d::PlainObjectAttributes attributes;
    for (const char* name : kSystemFiles) {
        const fuzz::Bytes good = fuzz::fileBytes(shipped + name);
        ASSERT_FALSE(good.empty()) << name;
        fuzz::MutationPlan plan;
        plan.truncations = 120;
        plan.flips = 120;
        plan.insertions = 120;
        plan.words = 0;
        int visited = 0;
        fuzz::forEachMutant(good, plan, [&](const fuzz::Mutant& m) {
            SCOPED_TRACE(std::string(name) + ": " + m.what);
            fuzz::writeBytes(sys + name, m.bytes);
            if (SoSeparator* scene = Editor::readSystemFile(name))
                scene->unref();
            // Every tenth mutant also in a whole editor.
            if (visited++ % 10 != 0)
                return;
            Editor editor(viewers, host, attributes);
            for (ViewerSlot slot : editor3d::kViewerSlots)
                ASSERT_EQ(editor.root(slot)->getNumChildren(), Editor::kFirstObjectChild);
            editor.insert(editor3d::InsertCommand::Box);
            SoSeparator* edited = editor.buildEditedScene();
            ASSERT_NE(edited, nullptr);
            EXPECT_EQ(edited->getNumChildren(), 2) << "the mark and the box";
            edited->unref();
        });
        fuzz::writeBytes(sys + name, good);
    }
}

}  // namespace
