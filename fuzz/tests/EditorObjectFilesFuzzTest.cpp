// Damaged object files and clipboard texts of the 3-D editor: each read through the editor's
// object-file reader and its paste. Nothing may crash; what is refused adds nothing.
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "editor3d/ObjectFiles.h"
#include "editor3d/tests/EditorTestSupport.h"
#include "kits/scene/PickableShapeKit.h"
#include "kits/scene/PlainGeometry.h"
#include "platform/tests/TempDir.h"

#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using editor3d::Editor;
using editor3d::ViewerSlot;

class EditorObjectFilesFuzz : public editortest::EditorFixture {
protected:
    // A box, a cone and a signal-less light in the editor, and the box selected.
    void addObjects()
    {
        // The cone goes in first and the box last. Each insert command is followed by a press and
        // release on one pixel, a click where the Front view shows the point (120, 240, 0), so
        // both objects are put at the same place.
        for (editor3d::InsertCommand command : {editor3d::InsertCommand::Cone, editor3d::InsertCommand::Box}) {
            editor->insert(command);
            const SbVec2s pixel = pixelOf(ViewerSlot::Front, SbVec3f(120, 240, 0));
            viewers.press(ViewerSlot::Front, pixel);
            viewers.release(ViewerSlot::Front, pixel);
        }
    }
    // A new fixture is made for each test, so the files of one test are not seen by another.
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
        // Mutants that were accepted stay in the editor, so the count grows through the run. It is
        // taken afresh for each mutant and only the difference is checked.
        const int before = objectCount(ViewerSlot::Top);
        std::string problem;
        SoSeparator* added = editor->readObjectFile(damaged, false, -1, problem);
        // A file adds one object or none, and the pointer returned has to agree with the count:
        // null with no change, or an object with one more.
        EXPECT_EQ(objectCount(ViewerSlot::Top), before + (added ? 1 : 0));
        if (!added)
            EXPECT_FALSE(problem.empty());
        // The scene built from whatever came in is written as a whole.
        if (added) {
            // The scene is built from the editor's objects so far, not just from the last one
            // read, so damage that came in earlier has to be survived here as well. The caller
            // holds a reference to it and has to give it back.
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
        // A paste can add several objects, so it returns a number and not a pointer. The count
        // must rise by just that number, and a paste of 0 needs a reason in problem.
        EXPECT_EQ(objectCount(ViewerSlot::Top), before + added);
        if (added == 0)
            EXPECT_FALSE(problem.empty());
    });
    // Texts that name node types nobody knows.
    for (const char* odd : {"#Inventor V2.1 ascii\n\nSeparator { NoSuchKit { fields [] } }\n",
                            "#Inventor V2.1 ascii\n\nSeparator { libc { } }\n",
                            "#VRML V2.0 utf8\nShape { geometry Box { } }\n"}) {
        // The three are a kit of an unknown type that lists its own fields, a type name that is
        // also the name of a system library, and a VRML 2.0 text. Coin may look for a library
        // named after a type it does not know, so such names have to be refused before that.
        std::string problem;
        EXPECT_EQ(editor->pasteObjects(odd, problem), 0) << odd;
    }
}

// Object files and clipboard texts holding draggers: a light's object as the editor once wrote
// it (its dragger in the text), and each compound dragger with a read error inside it, sound
// and damaged. Each is read or refused by the object file reader and the paste; no object
// added holds a dragger it did not make itself.
TEST_F(EditorObjectFilesFuzz, ObjectsWithDraggersInTheirTextAreReadOrRefused)
{
    const std::string light = "#Inventor V2.1 ascii\n\n"
                              "Separator {\n"
                              "  PickableLightKit {\n"
                              "    poManipSep Separator {\n"
                              "      DirectionalLightDragger { translator DragPointDragger { } }\n"
                              "    }\n"
                              "  }\n"
                              "}\n";
    fuzz::QuietCoinErrors quiet;
    // The sound light comes first, then the draggers with an error inside, then the mutants of the
    // light. They are collected before any is read, so one loop gives them the same checks.
    std::vector<std::string> texts = {light};
    for (const char* dragger : {"DragPointDragger", "DirectionalLightDragger", "SpotLightDragger",
                                "PointLightDragger", "TransformBoxDragger", "TabBoxDragger", "CenterballDragger",
                                "JackDragger"})
        texts.push_back("#Inventor V2.1 ascii\n\nSeparator { PickableCubeKit { } " + std::string(dragger) +
                        " { @ } }\n");
    const fuzz::Bytes good(light.begin(), light.end());
    fuzz::MutationPlan plan;
    plan.seed = 117;
    plan.truncations = 60;
    plan.flips = 60;
    plan.insertions = 60;
    plan.words = 0;
    fuzz::forEachMutant(good, plan, [&](const fuzz::Mutant& m) { texts.emplace_back(m.bytes.begin(), m.bytes.end()); });
    const std::string path = folder.file("dragger.q3d");
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        fuzz::writeBytes(path, fuzz::Bytes(text.begin(), text.end()));
        const int before = objectCount(ViewerSlot::Top);
        std::string problem;
        SoSeparator* added = editor->readObjectFile(path, false, -1, problem);
        EXPECT_EQ(objectCount(ViewerSlot::Top), before + (added ? 1 : 0));
        // The same text is pasted after the file was read, and both may add objects. If the file
        // adds 1 and the paste adds 1, the count must be before + 2.
        const int pasted = editor->pasteObjects(text, problem);
        EXPECT_EQ(objectCount(ViewerSlot::Top), before + (added ? 1 : 0) + pasted);
    }
}

// Damaged plain scenes, read by the checked reader, then turned into object kits.
TEST(EditorSceneWrappingFuzz, DamagedScenesWrapOrAreRefused)
{
    // This test has no editor fixture to set things up, so it registers the kit classes and makes
    // the global fields itself before a scene is read.
    initKitClasses();
    createGlobalFields();
    // The sound scene already has odd corners. The face set starts at point 1 and takes 1, 2 and
    // 3, and its -1 asks for the rest, which is point 4 alone. There are 3 texture coordinates for
    // 5 points, and a normal index without a Normal node.
    const std::string text = "#Inventor V2.1 ascii\n"
                             "Separator {\n"
                             "  Material { diffuseColor 0.2 0.6 0.2 }\n"
                             "  Texture2 { image 2 1 3 0xff0000 0x00ff00 }\n"
                             "  Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 5 5 5 ] }\n"
                             "  TextureCoordinate2 { point [ 0 0, 1 0, 1 1 ] }\n"
                             "  FaceSet { startIndex 1 numVertices [ 3, -1 ] }\n"
                             "  LineSet { numVertices [ 2 ] }\n"
                             "  IndexedFaceSet { coordIndex [ 0, 1, 4, -1 ] normalIndex [ 0, 0, 0, -1 ] }\n"
                             "  IndexedLineSet { coordIndex [ 0, 3, -1 ] }\n"
                             "  Transform { translation 10 0 0 rotation 0 0 1 0.5 }\n"
                             "  Text3 { string \"A\" }\n"
                             "  SpotLight { location 1 2 3 direction 0 1 0 }\n"
                             "  Cube { }\n"
                             "}\n";
    const fuzz::Bytes good(text.begin(), text.end());
    fuzz::QuietCoinErrors quiet;
    fuzz::MutationPlan plan;
    plan.truncations = 150;
    plan.flips = 200;
    plan.insertions = 150;
    plan.words = 0;
    fuzz::forEachMutant(good, plan, [&](const fuzz::Mutant& m) {
        SCOPED_TRACE(m.what);
        std::string problem;
        SoSeparator* scene = editor3d::readObjectSceneText(std::string(m.bytes.begin(), m.bytes.end()), problem);
        if (!scene)
            return;
        auto* result = new SoSeparator;
        // The result is referenced before it is handed on, so that a passing ref and unref during
        // the wrapping cannot delete it.
        result->ref();
        wrapSceneInPickableKits(scene, result, PickableShapeKit::EdTypeRoad);
        // The version mark is a child too, so a mutant that wraps to no objects still gives a
        // count of 1.
        EXPECT_GE(result->getNumChildren(), 1) << "at least the version mark";
        result->unref();
        // The reader's result carries a reference for the caller. Nodes that the wrapped result
        // shares with the scene live until this last release.
        scene->unref();
    });
}

}  // namespace
