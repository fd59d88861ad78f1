// Damaged scenes and drawings imported as the environment's geometry: the known reproducers (a
// face index far beyond the coordinates, face sets without coordinates, a number longer than the
// scene library's reader holds, faces and strips of two vertices, drawings that broke the
// converter) and mutated copies of sound scene files. An import either takes the scene or gives
// false; a refused scene says why and leaves the environment as it was.
#include "FuzzSupport.h"
#include "QuietCoinErrors.h"

#include "foundation/MessageBox.h"
#include "foundation/SceneValidation.h"
#include "kits/scene/KitClasses.h"
#include "model/EnvironmentModel.h"
#include "platform/tests/TempDir.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using namespace fuzz;

const std::string kData = VELDRA_TEST_DATA;

// A scene with one of every shape the checks know, each with the arrays it may index.
const char* const kRichScene = R"(#Inventor V2.1 ascii

Separator {
  Coordinate3 { point [ 0 0 0, 10 0 0, 10 10 0, 0 10 0, 5 5 3 ] }
  Normal { vector [ 0 0 1, 0 0 1, 0 0 1, 0 0 1, 0 0 1 ] }
  NormalBinding { value PER_VERTEX_INDEXED }
  Material { diffuseColor [ 1 0 0, 0 1 0, 0 0 1 ] }
  MaterialBinding { value PER_FACE_INDEXED }
  TextureCoordinate2 { point [ 0 0, 1 0, 1 1, 0 1, 0.5 0.5 ] }
  DEF Road IndexedFaceSet {
    coordIndex [ 0, 1, 2, -1, 0, 2, 3, -1 ]
    normalIndex [ 0, 1, 2, -1, 0, 2, 3, -1 ]
    materialIndex [ 0, 2 ]
    textureCoordIndex [ 0, 1, 2, -1, 0, 2, 3, -1 ]
  }
  MaterialBinding { value OVERALL }
  DEF Kerb IndexedLineSet { coordIndex [ 0, 1, 2, 3, 0, -1, 4, 2 ] }
  DEF Ramp IndexedTriangleStripSet { coordIndex [ 0, 1, 4, 2, -1 ] }
  Separator {
    Coordinate3 { point [ 0 0 1, 1 0 1, 1 1 1, 0 1 1, 2 2 1, 3 2 1 ] }
    DEF Pad FaceSet { startIndex 0 numVertices [ 3, 3 ] }
    DEF Edge LineSet { numVertices [ 2, 4 ] }
    Switch { whichChild 0 DEF Mark QuadMesh { verticesPerColumn 2 verticesPerRow 3 } }
  }
}
)";

const char* const kRichVrml = R"(#VRML V2.0 utf8

Transform {
  translation 1 2 3
  children [
    Shape {
      appearance Appearance { material Material { diffuseColor 0.5 0.5 0.5 } }
      geometry IndexedFaceSet {
        coord Coordinate { point [ 0 0 0, 10 0 0, 10 10 0, 0 10 0 ] }
        coordIndex [ 0, 1, 2, -1, 0, 2, 3, -1 ]
        color Color { color [ 1 0 0, 0 1 0 ] }
        colorPerVertex FALSE
        colorIndex [ 0, 1 ]
        normal Normal { vector [ 0 0 1 ] }
        normalIndex [ 0, 0, 0, -1, 0, 0, 0, -1 ]
        texCoord TextureCoordinate { point [ 0 0, 1 0, 1 1 ] }
        texCoordIndex [ 0, 1, 2, -1, 0, 2, 1, -1 ]
      }
    }
    Shape {
      geometry IndexedLineSet {
        coord Coordinate { point [ 0 0 0, 1 1 1, 2 2 2 ] }
        coordIndex [ 0, 1, 2, -1 ]
      }
    }
  ]
}
)";

class SceneFuzzTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SoDB::init();
        initKitClasses();
    }

    TempDir dir;
    MessageRecorder messages;
};


}  // namespace

TEST_F(SceneFuzzTest, KnownDamagedScenesAndDrawingsAreRefusedWithOneMessage)
{
    struct Case {
        const char* file;
        const char* said;  // a part of the one message shown
    } cases[] = {
        {"bad-face-index.iv", "coordinate index 30000"},
        {"face-set-without-coordinates.iv", "no coordinates"},
        {"face-set-without-coord.wrl", "no coordinates"},
        {"long-number.iv", "a number of more than 500 characters"},
        {"face-set-two-vertices.iv", "a face or strip of 2 vertices"},
        {"strip-set-two-vertices.iv", "a face or strip of 2 vertices"},
        {"dxflib-exception.dxf", "ErConverterFailed"},
        {"circle-at-1e308.dxf", "ErConverterFailed"},
    };
    for (const Case& c : cases) {
        EnvironmentModel model;
        ASSERT_TRUE(model.importGeometry((kData + "/plain-road.iv").c_str(), 0, 1.0f));
        const SoSeparator* before = model.sceneRoot();
        messages.clear();
        EXPECT_FALSE(model.importGeometry((kData + "/" + c.file).c_str(), 0, 1.0f)) << c.file;
        ASSERT_EQ(messages.shown().size(), 1u) << c.file;
        EXPECT_NE(messages.lastText().find(c.said), std::string::npos) << c.file << ": " << messages.lastText();
        EXPECT_NE(messages.lastText().find(c.file), std::string::npos) << "names the file: " << messages.lastText();
        EXPECT_EQ(model.sceneRoot(), before) << c.file;
    }
}

// Every mutant of a sound scene file is imported or refused; the sanitizers see any read
// outside an array while the import converts the shapes and gathers the surfaces.
TEST_F(SceneFuzzTest, MutatedSceneFilesImportOrFail)
{
    struct Source {
        const char* name;
        const char* text;
        uint64_t seed;
    } sources[] = {{"rich.iv", kRichScene, 31}, {"rich.wrl", kRichVrml, 32}};
    for (const Source& source : sources) {
        const Bytes good(source.text, source.text + std::char_traits<char>::length(source.text));
        const std::string path = dir.file(source.name);
        {
            writeBytes(path, good);
            EnvironmentModel model;
            ASSERT_TRUE(model.importGeometry(path.c_str(), 0, 1.0f)) << source.name << " " << messages.lastText();
        }
        MutationPlan plan;
        plan.seed = source.seed;
        plan.truncations = 60;
        plan.flips = 150;
        plan.words = 0;
        plan.insertions = 250;
        int refused = 0;
        forEachMutant(good, plan, [&](const Mutant& m) {
            writeBytes(path, m.bytes);
            messages.clear();
            EnvironmentModel model;
            if (!model.importGeometry(path.c_str(), 0, 1.0f)) {
                ++refused;
                EXPECT_LE(messages.shown().size(), 1u) << source.name << ": " << m.what;
            }
        });
        EXPECT_GT(refused, 0) << source.name;
    }
}

// Scenes with every index of a shape pushed to the bounds: the check and the scene library
// agree on each (under the sanitizers a wrong "valid" is a read outside an array).
TEST_F(SceneFuzzTest, IndicesAtAndBeyondTheirBounds)
{
    const std::string head = "#Inventor V2.1 ascii\nSeparator { Coordinate3 { point [0 0 0, 1 0 0, 0 1 0, 1 1 0] } "
                             "Normal { vector [0 0 1, 0 0 1] } TextureCoordinate2 { point [0 0, 1 1] } ";
    const char* const fields[] = {"coordIndex", "normalIndex", "textureCoordIndex"};
    const int values[] = {-2, -1, 0, 1, 2, 3, 4, 30000, 2147483647};
    int refused = 0;
    for (const char* field : fields) {
        for (int value : values) {
            for (int at = 0; at < 3; ++at) {
                int index[4] = {0, 1, 2, -1};
                index[at] = value;
                std::string list = std::to_string(index[0]) + ", " + std::to_string(index[1]) + ", " +
                                   std::to_string(index[2]) + ", -1";
                std::string shape = "IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] ";
                if (std::string(field) == "coordIndex")
                    shape = "IndexedFaceSet { coordIndex [ " + list + " ] ";
                else
                    shape += std::string(field) + " [ " + list + " ] ";
                const std::string text = head + shape + "} }";
                const std::string path = dir.file("bounds.iv");
                writeBytes(path, Bytes(text.begin(), text.end()));
                messages.clear();
                EnvironmentModel model;
                if (!model.importGeometry(path.c_str(), 0, 1.0f)) {
                    ++refused;
                    EXPECT_EQ(messages.shown().size(), 1u) << text;
                }
            }
        }
    }
    EXPECT_GT(refused, 0);
}

// Packed scenes are unpacked before they are looked at: damaged packings read as no scene, and
// what unpacks is checked like any scene.
TEST_F(SceneFuzzTest, MutatedPackedScenesReadOrFail)
{
    const std::string text = kRichScene;
    Bytes packed(compressBound(uLong(text.size())) + 64);
    z_stream stream {};
    ASSERT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    std::string problem;
    SoSeparator* good = readCheckedScene(packed.data(), packed.size(), &problem);
    ASSERT_NE(good, nullptr) << problem;
    good->ref();
    good->unref();

    MutationPlan plan;
    plan.seed = 33;
    plan.truncations = 100;
    plan.flips = 300;
    plan.words = 100;
    int refused = 0;
    forEachMutant(packed, plan, [&](const Mutant& m) {
        SoSeparator* scene = readCheckedScene(m.bytes.data(), m.bytes.size(), &problem);
        if (!scene) {
            ++refused;
            EXPECT_FALSE(problem.empty()) << m.what;
            return;
        }
        scene->ref();
        scene->unref();
    });
    EXPECT_GT(refused, 0);
}

// A scene whose textures, picture and included scene name a pipe, a folder and a device beside
// it: every mutant reads or is refused without waiting on the pipe.
TEST_F(SceneFuzzTest, MutatedScenesNamingPipesAndDevicesReadOrFail)
{
    ASSERT_EQ(mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
    ASSERT_EQ(mkdir(dir.file("folder.png").c_str(), 0700), 0);
    const std::string text = std::string(kRichScene) +
                             "Separator { Texture2 { filename \"pipe.png\" } Texture2 { filename \"folder.png\" }\n"
                             "  Image { filename \"pipe.png\" } Texture2 { filename \"/dev/zero\" }\n"
                             "  File { name \"pipe.png\" } Cube { } }\n";
    const Bytes good(text.begin(), text.end());
    const std::string path = dir.file("names.iv");
    // A hang ends the test program rather than the whole run's time.
    alarm(600);
    QuietCoinErrors quiet;
    writeBytes(path, good);
    std::string problem;
    SoSeparator* scene = readCheckedSceneFile(path, &problem);
    ASSERT_NE(scene, nullptr) << problem;
    scene->ref();
    scene->unref();

    MutationPlan plan;
    plan.seed = 34;
    plan.truncations = 40;
    plan.flips = 80;
    plan.words = 0;
    plan.insertions = 80;
    forEachMutant(good, plan, [&](const Mutant& m) {
        writeBytes(path, m.bytes);
        if (SoSeparator* mutant = readCheckedSceneFile(path, &problem)) {
            mutant->ref();
            mutant->unref();
        }
    });
    alarm(0);
}
