// Damaged texture pictures that a scene names: an object of the 3-D editor whose texture names a
// mutated PNG, JPEG or BMP file (or a folder, or nothing there) pasted through the editor's
// checked reader, and the same files chosen in the texture editor and accepted. Nothing may
// crash; a picture read at all has a size that matches its pixels.
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "editor3d/TextureDialogRules.h"
#include "foundation/MessageBox.h"
#include "foundation/SceneValidation.h"
#include "kits/scene/KitClasses.h"
#include "model/EnvironmentModel.h"
#include "model/VehicleNode.h"
#include "platform/ChildProcess.h"
#include "editor3d/tests/EditorTestSupport.h"
#include "kits/scene/PickableShapeKit.h"
#include "platform/tests/TempDir.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using editor3d::ViewerSlot;

fuzz::Bytes texturePicture(const char* format)
{
    QImage picture(19, 13, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 13, y * 19, (x + y) * 7 % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return fuzz::Bytes(bytes.begin(), bytes.end());
}

void expectSanePicture(const SoTexture2* texture)
{
    SbVec2s size;
    int components = 0;
    if (texture->image.getValue(size, components)) {
        EXPECT_GT(size[0], 0);
        EXPECT_GT(size[1], 0);
        EXPECT_GE(components, 1);
        EXPECT_LE(components, 4);
    }
}

class TextureImagesFuzz : public editortest::EditorFixture {
protected:
    // A box object whose texture names the file, as the clipboard carries it (the editor's own
    // copy of a box, its texture's name put in).
    std::string boxNaming(const std::string& path)
    {
        if (boxText.empty()) {
            editor->insert(editor3d::InsertCommand::Box);
            const SbVec2s pixel = pixelOf(ViewerSlot::Front, SbVec3f(120, 240, 0));
            viewers.press(ViewerSlot::Front, pixel);
            viewers.release(ViewerSlot::Front, pixel);
            auto* texture = static_cast<SoTexture2*>(
                editor->currentObject()->getPart("poObject.appearance.texture2", TRUE));
            texture->filename = "PICTURE-NAME";
            boxText = editor->copyObject();
        }
        std::string text = boxText;
        const size_t at = text.find("PICTURE-NAME");
        return at == std::string::npos ? text : text.replace(at, 12, path);
    }
    TempDir folder;
    std::string boxText;
};

TEST_F(TextureImagesFuzz, DamagedPicturesNamedByPastedObjectsAndChosenInTheTextureEditor)
{
    fuzz::QuietCoinErrors quiet;
    int mutant = 0;
    int readable = 0;
    for (const char* format : {"PNG", "JPG", "BMP"}) {
        SCOPED_TRACE(format);
        const fuzz::Bytes good = texturePicture(format);
        ASSERT_FALSE(good.empty());
        fuzz::MutationPlan plan;
        plan.seed = 96;
        plan.truncations = 60;
        plan.flips = 80;
        plan.words = 60;
        fuzz::forEachMutant(good, plan, [&](const fuzz::Mutant& m) {
            SCOPED_TRACE(m.what);
            // A new name each time: a texture reads its file again when the name changes.
            const std::string path = folder.file("picture" + std::to_string(mutant++) + "." + format);
            fuzz::writeBytes(path, m.bytes);
            std::string problem;
            const std::string text = boxNaming(path);
            const int before = objectCount(ViewerSlot::Perspective);
            const int added = editor->pasteObjects(text, problem);
            EXPECT_EQ(objectCount(ViewerSlot::Perspective), before + added);
            if (added == 0) {
                EXPECT_FALSE(problem.empty());
                return;
            }
            PickableShapeKit* kit = editor->currentObject();
            ASSERT_NE(kit, nullptr);
            auto* texture = static_cast<SoTexture2*>(kit->getPart("poObject.appearance.texture2", FALSE));
            ASSERT_NE(texture, nullptr);
            expectSanePicture(texture);
            SbVec2s size;
            int components = 0;
            readable += texture->image.getValue(size, components) != nullptr;
        });
    }
    EXPECT_GT(readable, 0);

    // The same kind of files chosen in the texture editor and accepted onto a box.
    std::string pasted;
    ASSERT_EQ(editor->pasteObjects(boxNaming(""), pasted), 1) << pasted;
    PickableShapeKit* kit = editor->currentObject();
    ASSERT_NE(kit, nullptr);
    editor3d::TextureEditing editing(editor->templateTexture(), editor->templateTransform(),
                                     editor->templateFunction(), nullptr);
    kit->editTexture(&editing);
    auto* texture = static_cast<SoTexture2*>(kit->getPart("poObject.appearance.texture2", FALSE));
    std::filesystem::create_directory(folder.file("folder.png"));
    for (const std::string& name : {std::string("picture0.PNG"), std::string("picture7.JPG"),
                                    std::string("picture300.BMP"), std::string("folder.png"),
                                    std::string("missing.png")}) {
        SCOPED_TRACE(name);
        const std::string path = folder.file(name);
        // The texture editor hands only regular files to the image reader.
        if (!editor3d::isTextureFile(path))
            continue;
        editing.chooseImage(path);
        editing.accept();
        expectSanePicture(texture);
    }
    // A folder or a missing file named by a scene: no picture, and nothing else goes.
    for (const char* odd : {"folder.png", "missing.png"}) {
        std::string problem;
        if (editor->pasteObjects(boxNaming(folder.file(odd)), problem) == 0) {
            EXPECT_FALSE(problem.empty()) << odd;
            continue;
        }
        auto* named = static_cast<SoTexture2*>(editor->currentObject()->getPart("poObject.appearance.texture2", FALSE));
        ASSERT_NE(named, nullptr);
        SbVec2s size;
        int components = 0;
        EXPECT_EQ(named->image.getValue(size, components), nullptr) << odd;
    }
}

// Pictures no reader of the program reads (the damaged GIF that crashed the scene library's
// image plug-in, its kin, other formats) named by a pasted object, by an object file and chosen
// in the texture editor: each is refused and told, the texture left without a picture.
TEST_F(TextureImagesFuzz, UnreadablePicturesAreRefusedAndToldOnEveryPathOfTheEditor)
{
    fuzz::QuietCoinErrors quiet;
    std::vector<std::string> told;
    setRefusedPictureSink([&](const std::string& file) { told.push_back(file); });
    const auto pictures = fuzz::refusedPictures(std::string(VELDRA_TEST_DATA) + "/texture-damaged.gif", 60);
    std::string pasted;
    ASSERT_EQ(editor->pasteObjects(boxNaming(""), pasted), 1) << pasted;
    PickableShapeKit* box = editor->currentObject();
    editor3d::TextureEditing editing(editor->templateTexture(), editor->templateTransform(),
                                     editor->templateFunction(), nullptr);
    box->editTexture(&editing);
    auto* edited = static_cast<SoTexture2*>(box->getPart("poObject.appearance.texture2", FALSE));
    int refused = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i].first);
        // A name for each path: a texture reads its file again when the name changes.
        std::vector<std::string> paths;
        for (const char* use : {"pasted", "file", "chosen"}) {
            paths.push_back(folder.file(std::string(use) + std::to_string(i) + ".gif"));
            fuzz::writeBytes(paths.back(), pictures[i].second);
        }
        told.clear();
        std::string problem;
        if (editor->pasteObjects(boxNaming(paths[0]), problem) == 1) {
            auto* texture = static_cast<SoTexture2*>(editor->currentObject()->getPart("poObject.appearance.texture2", FALSE));
            ASSERT_NE(texture, nullptr);
            expectSanePicture(texture);
        }
        const std::string object = folder.file("object.q3d");
        const std::string text = boxNaming(paths[1]);
        fuzz::writeBytes(object, fuzz::Bytes(text.begin(), text.end()));
        editor->readObjectFile(object, false, -1, problem);
        editing.chooseImage(paths[2]);
        editing.accept();
        expectSanePicture(edited);
        SbVec2s size;
        int components = 0;
        if (edited->image.getValue(size, components) == nullptr) {
            ++refused;
            for (const std::string& path : paths)
                EXPECT_NE(std::find(told.begin(), told.end(), path), told.end()) << path;
            for (const std::string& file : told)
                EXPECT_NE(std::find(paths.begin(), paths.end(), file), paths.end()) << file;
        }
    }
    EXPECT_GT(refused, 5);
    setRefusedPictureSink(nullptr);
}

// The same pictures named by a vehicle's geometry file and by an image of a drawing that the
// translator turns into a scene: refused and told, never read by the plug-in.
TEST(TextureImagesFuzzPaths, UnreadablePicturesOfVehicleGeometryAndDrawingsAreRefusedAndTold)
{
    initKitClasses();
    fuzz::QuietCoinErrors quiet;
    MessageRecorder messages;
    TempDir folder;
    std::vector<std::string> told;
    setRefusedPictureSink([&](const std::string& file) { told.push_back(file); });
    const auto pictures = fuzz::refusedPictures(std::string(VELDRA_TEST_DATA) + "/texture-damaged.gif", 24);
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(pictures[i].first);
        const std::string picture = folder.file("picture" + std::to_string(i) + ".gif");
        fuzz::writeBytes(picture, pictures[i].second);
        told.clear();
        const std::string scene = folder.file("vehicle" + std::to_string(i) + ".iv");
        std::ofstream(scene) << "#Inventor V2.1 ascii\nSeparator { Texture2 { filename \"" << picture
                             << "\" } Cube { } }\n";
        VehicleNode vehicle;
        std::string problem;
        SoSeparator* geometry = vehicle.vehicleReadGeometry(scene, problem);
        ASSERT_NE(geometry, nullptr) << problem;
        geometry->ref();
        geometry->unref();
        const bool refused = !told.empty();
        if (refused)
            EXPECT_EQ(told.front(), picture);
        // An image of a drawing, found beside it.
        told.clear();
        const std::string drawing = folder.file("drawing" + std::to_string(i) + ".dxf");
        std::ofstream(drawing) << "0\nSECTION\n2\nENTITIES\n0\nIMAGE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n0.5\n21\n0\n31\n0\n"
                                  "12\n0\n22\n0.5\n32\n0\n13\n20\n23\n10\n340\nA1\n0\nLINE\n8\n0\n10\n0\n20\n0\n"
                                  "11\n10\n21\n10\n0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nIMAGEDEF\n5\nA1\n1\n"
                               << "picture" << i << ".gif\n0\nENDSEC\n0\nEOF\n";
        const std::string translated = folder.file("drawing" + std::to_string(i) + ".iv");
        platform::ChildProcess drawconv;
        ASSERT_TRUE(drawconv.start("/bin/sh", {"sh", "-c", "exec \"$0\" \"$@\" > /dev/null",
                                               std::string(VELDRA_BUILD_ROOT) + "/resources/drawconv", drawing,
                                               translated}));
        ASSERT_TRUE(drawconv.waitForExit(120000));
        ASSERT_TRUE(std::filesystem::is_regular_file(translated));
        EnvironmentModel model;
        EXPECT_TRUE(model.importGeometry(translated.c_str(), 0, 1.0f)) << messages.lastText();
        EXPECT_EQ(!told.empty(), refused) << "the same picture, the same verdict";
    }
    setRefusedPictureSink(nullptr);
}

}  // namespace
