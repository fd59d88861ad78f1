// Damaged texture pictures that a scene names: an object of the 3-D editor whose texture names a
// mutated PNG, JPEG or BMP file (or a folder, or nothing there) pasted through the editor's
// checked reader, and the same files chosen in the texture editor and accepted. Nothing may
// crash; a picture read at all has a size that matches its pixels.
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "editor3d/TextureDialogRules.h"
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

#include <filesystem>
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

}  // namespace
