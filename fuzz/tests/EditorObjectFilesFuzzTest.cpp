// Damaged object files and clipboard texts of the 3-D editor: each read through the editor's
// object-file reader and its paste. Nothing may crash; what is refused adds nothing.
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "editor3d/tests/EditorTestSupport.h"
#include "platform/tests/TempDir.h"

#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using editor3d::Editor;
using editor3d::ViewerSlot;

class EditorObjectFilesFuzz : public editortest::EditorFixture {
protected:
    // A box, a cone and a signal-less light in the editor, and the box selected.
    void addObjects()
    {
        for (editor3d::InsertCommand command : {editor3d::InsertCommand::Cone, editor3d::InsertCommand::Box}) {
            editor->insert(command);
            const SbVec2s pixel = pixelOf(ViewerSlot::Front, SbVec3f(120, 240, 0));
            viewers.press(ViewerSlot::Front, pixel);
            viewers.release(ViewerSlot::Front, pixel);
        }
    }
    TempDir folder;
};

TEST_F(EditorObjectFilesFuzz, DamagedObjectFilesAreReadOrRefused)
{
    addObjects();
    ASSERT_NE(editor->currentSeparator(), nullptr);
    const std::string saved = folder.file("object.q3d");
    ASSERT_TRUE(editor->writeCurrentObject(saved));
    const fuzz::Bytes good = fuzz::fileBytes(saved);
    ASSERT_FALSE(good.empty());

    fuzz::QuietCoinErrors quiet;
    fuzz::MutationPlan plan;
    plan.truncations = 150;
    plan.flips = 150;
    plan.insertions = 150;
    plan.words = 0;
    const std::string damaged = folder.file("damaged.q3d");
    fuzz::forEachMutant(good, plan, [&](const fuzz::Mutant& m) {
        SCOPED_TRACE(m.what);
        fuzz::writeBytes(damaged, m.bytes);
        const int before = objectCount(ViewerSlot::Top);
        std::string problem;
        SoSeparator* added = editor->readObjectFile(damaged, false, -1, problem);
        EXPECT_EQ(objectCount(ViewerSlot::Top), before + (added ? 1 : 0));
        if (!added)
            EXPECT_FALSE(problem.empty());
        // The scene built from whatever came in is written as a whole.
        if (added) {
            SoSeparator* scene = editor->buildEditedScene();
            scene->unref();
        }
    });
}

TEST_F(EditorObjectFilesFuzz, DamagedClipboardTextsPasteOrAddNothing)
{
    addObjects();
    const std::string text = editor->copyObject();
    ASSERT_FALSE(text.empty());
    const fuzz::Bytes good(text.begin(), text.end());

    fuzz::QuietCoinErrors quiet;
    fuzz::MutationPlan plan;
    plan.truncations = 150;
    plan.flips = 150;
    plan.insertions = 150;
    plan.words = 0;
    fuzz::forEachMutant(good, plan, [&](const fuzz::Mutant& m) {
        SCOPED_TRACE(m.what);
        const int before = objectCount(ViewerSlot::Top);
        std::string problem;
        const int added = editor->pasteObjects(std::string(m.bytes.begin(), m.bytes.end()), problem);
        EXPECT_EQ(objectCount(ViewerSlot::Top), before + added);
        if (added == 0)
            EXPECT_FALSE(problem.empty());
    });
    // Texts that name node types nobody knows.
    for (const char* odd : {"#Inventor V2.1 ascii\n\nSeparator { NoSuchKit { fields [] } }\n",
                            "#Inventor V2.1 ascii\n\nSeparator { libc { } }\n",
                            "#VRML V2.0 utf8\nShape { geometry Box { } }\n"}) {
        std::string problem;
        EXPECT_EQ(editor->pasteObjects(odd, problem), 0) << odd;
    }
}

}  // namespace
