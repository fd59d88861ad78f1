// The scene writer of the translator: what it writes is read back by the program's checked scene
// reader as the scene it built, strings included whatever characters they hold.
#include "translator/SceneTextWriter.h"

#include "foundation/SceneValidation.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText3.h>
#include <Inventor/nodes/SoTexture2.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace translator;

std::string libraryText(SoNode* root)
{
    SoOutput out;
    out.setBuffer(malloc(1024), 1024, realloc);
    SoWriteAction write(&out);
    write.apply(root);
    void* data = nullptr;
    size_t size = 0;
    out.getBuffer(data, size);
    std::string text(static_cast<const char*>(data), size);
    free(data);
    return text;
}

SoSeparator* readChecked(const std::string& text)
{
    std::string problem;
    SoSeparator* root = readCheckedScene(text.data(), text.size(), &problem);
    EXPECT_NE(root, nullptr) << problem << "\n" << text;
    if (root)
        root->ref();
    return root;
}

TEST(SceneTextWriter, EveryKindOfNodeReadsBackAsTheLibraryWouldWriteIt)
{
    SoDB::init();
    scene::Separator root;
    root.setName("Root");
    auto* hints = new scene::ShapeHints;
    hints->vertexOrdering = scene::ShapeHints::COUNTERCLOCKWISE;
    hints->faceType = scene::ShapeHints::UNKNOWN_FACE_TYPE;
    root.addChild(hints);
    auto* material = new scene::Material;
    material->diffuseColor.setValue(0.65f, 0, 0);
    root.addChild(material);
    auto* style = new scene::DrawStyle;
    style->lineWidth = 0;
    style->pointSize = 2.5f;
    style->linePattern = 0x11EF;
    style->linePatternScaleFactor = 2;
    root.addChild(style);
    auto* coordinates = new scene::Coordinate3;
    const Vec3f points[3] = {Vec3f(0, 0, 0), Vec3f(1e-07f, 3.4028235e+38f, -123.456f), Vec3f(0.1f, 0.2f, 0.3f)};
    coordinates->point.setValues(0, 3, points);
    root.addChild(coordinates);
    auto* lines = new scene::LineSet;
    lines->numVertices.setValue(2);
    root.addChild(lines);
    auto* homogeneous = new scene::Coordinate4;
    homogeneous->point.setNum(2);
    homogeneous->point.startEditing()[1].setValue(2, 2, 0, 2);
    root.addChild(homogeneous);
    auto* curve = new scene::NurbsCurve;
    curve->numControlPoints = 2;
    const float knots[4] = {0, 0, 1, 1};
    curve->knotVector.setValues(0, 4, knots);
    root.addChild(curve);
    auto* dot = new scene::PointSet;
    auto* property = new scene::VertexProperty;
    property->vertex.setValue(Vec3f(1, 2, 3));
    property->normalBinding = scene::VertexProperty::PER_FACE;
    dot->vertexProperty = property;
    root.addChild(dot);
    auto* placed = new scene::TransformSeparator;
    auto* matrix = new scene::MatrixTransform;
    matrix->matrix = std::vector<float> {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    placed->addChild(matrix);
    auto* turn = new scene::RotationXYZ;
    turn->axis = scene::RotationXYZ::Z;
    turn->angle = 0.5f;
    placed->addChild(turn);
    auto* font = new scene::Font;
    font->name = "Arial";
    font->size = 2.5f;
    placed->addChild(font);
    auto* text = new scene::Text3;
    text->string.set1Value(0, "Elm");
    text->string.set1Value(1, "Street");
    text->justification = scene::Text3::CENTER;
    text->parts = scene::Text3::FRONT | scene::Text3::BACK;
    placed->addChild(text);
    root.addChild(placed);
    auto* image = new scene::Separator;
    auto* texture = new scene::Texture2;
    texture->filename = "/a path/with \"quotes\".png";
    image->addChild(texture);
    auto* binding = new scene::TextureCoordinateBinding;
    binding->value = scene::TextureCoordinateBinding::PER_VERTEX;
    image->addChild(binding);
    auto* faces = new scene::FaceSet;
    faces->numVertices.setNum(0);
    image->addChild(faces);
    root.addChild(image);
    auto* empty = new scene::Coordinate3;
    empty->point.setNum(0);
    root.addChild(empty);

    const std::string ours = SceneTextWriter::toText(root);
    SoSeparator* again = readChecked(ours);
    ASSERT_NE(again, nullptr);
    const char* expected = R"(#Inventor V2.1 ascii

DEF Root Separator {
  ShapeHints {
    vertexOrdering COUNTERCLOCKWISE
    faceType UNKNOWN_FACE_TYPE
  }
  Material {
    diffuseColor 0.64999998 0 0
  }
  DrawStyle {
    pointSize 2.5
    lineWidth 0
    linePattern 0x11ef
    linePatternScaleFactor 2
  }
  Coordinate3 {
    point [ 0 0 0,
        1e-07 3.4028235e+38 -123.456,
        0.1 0.2 0.30000001 ]
  }
  LineSet {
    numVertices 2
  }
  Coordinate4 {
    point [ 0 0 0 0,
        2 2 0 2 ]
  }
  NurbsCurve {
    numControlPoints 2
    knotVector [ 0, 0, 1, 1 ]
  }
  PointSet {
    vertexProperty
    VertexProperty {
      vertex 1 2 3
      normalBinding PER_FACE
    }
  }
  TransformSeparator {
    MatrixTransform {
      matrix 0 1 0 0
      -1 0 0 0
      0 0 1 0
      5 6 7 1
    }
    RotationXYZ {
      axis Z
      angle 0.5
    }
    Font {
      name "Arial"
      size 2.5
    }
    Text3 {
      string [ "Elm", "Street" ]
      justification CENTER
      parts (FRONT | BACK)
    }
  }
  Separator {
    Texture2 {
      filename "/a path/with \"quotes\".png"
    }
    TextureCoordinateBinding {
      value PER_VERTEX
    }
    FaceSet {
      numVertices [  ]
    }
  }
  Coordinate3 {
    point [  ]
  }
}
)";
    SoSeparator* library = readChecked(expected);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(libraryText(again), libraryText(library)) << ours;
    again->unref();
    library->unref();
}

// Strings the drawing gives (texts, font names; file names are written the same way) come back from the checked reader as
// they were built: backslashes and quotes anywhere, at the end, doubled; non-ASCII characters.
TEST(SceneTextWriter, StringsComeBackFromTheCheckedReaderUnchanged)
{
    SoDB::init();
    const std::vector<std::string> strings = {
        "\\", "\\\\", "\"", "\\\"", "C:\\TEMP\\", "ends with a backslash\\", "\"quoted\"", "\\P paragraph \\~ codes",
        "Straße 12 – Ø 5 mm, 30 °, ± 0.1", "日本語のテキスト", "emoji 🚗", "", "tab\tand\nnewline",
    };
    scene::Separator root;
    for (const std::string& s : strings) {
        auto* font = new scene::Font;
        font->name = s;
        root.addChild(font);
        auto* text = new scene::Text3;
        text->string.set1Value(0, s);
        text->string.set1Value(1, s + "second");
        root.addChild(text);
    }
    const std::string written = SceneTextWriter::toText(root);
    SoSeparator* read = readChecked(written);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->getNumChildren(), static_cast<int>(2 * strings.size()));
    for (size_t k = 0; k < strings.size(); ++k) {
        // Control characters are written as spaces; a string that ends in a backslash (which the
        // reader has no form for) comes back with a space after it.
        std::string plain = strings[k];
        for (char& c : plain)
            if (c == '\t' || c == '\n')
                c = ' ';
        const std::string expected = plain + (!plain.empty() && plain.back() == '\\' ? " " : "");
        auto* font = static_cast<SoFont*>(read->getChild(static_cast<int>(2 * k)));
        auto* text = static_cast<SoText3*>(read->getChild(static_cast<int>(2 * k + 1)));
        EXPECT_EQ(std::string(font->name.getValue().getString()), expected) << k;
        ASSERT_EQ(text->string.getNum(), 2) << k;
        EXPECT_EQ(std::string(text->string[0].getString()), expected) << k;
        EXPECT_EQ(std::string(text->string[1].getString()), plain + "second") << k;
    }
    read->unref();
}

TEST(SceneTextWriter, BytesThatAreNoUtf8BecomeTheReplacementCharacter)
{
    EXPECT_EQ(SceneTextWriter::quoted("a\xff" "b"), "\"a\xEF\xBF\xBD" "b\"");
    EXPECT_EQ(SceneTextWriter::quoted("x\\y\"z"), "\"x\\y\\\"z\"");
    EXPECT_EQ(SceneTextWriter::quoted("C:\\TEMP\\"), "\"C:\\TEMP\\ \"");
}

TEST(SceneTextWriter, LargeScenesGoToTheSinkInPiecesAndASinkFailureIsKept)
{
    scene::Separator big;
    auto* coordinates = new scene::Coordinate3;
    coordinates->point.setNum(100000);
    Vec3f* points = coordinates->point.startEditing();
    for (int k = 0; k < 100000; ++k)
        points[k].setValue(1.5f, 2.5f, static_cast<float>(k));
    big.addChild(coordinates);
    int pieces = 0;
    SceneTextWriter writer([&pieces](const char*, size_t) { return ++pieces < 2; });
    writer.header();
    writer.write(big);
    EXPECT_FALSE(writer.finish());
    EXPECT_TRUE(writer.failed());
    EXPECT_GE(pieces, 2);
}

}  // namespace
