// The bytes an environment is stored as stay those the program has always written: the case
// section of an environment made from a drawing as drawconv translates it (its scene and its
// surface patches), and the patches of a scene of objects placed in every way the 3-D editor and
// older cases place them. The expected bytes in tests/data were written by the program before the
// import, the patch collection and the scene read were made to take time in proportion to the
// objects. A stored section read back and written again keeps its bytes, and its nodes carry no
// reference-only names.
#include "CoinTestSetup.h"
#include "EnvironmentSceneFixtures.h"

#include "foundation/CBinFile.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "foundation/WorkProgress.h"
#include "kits/scene/PickableShapeKit.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/EnvironmentScene.h"

#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoScale.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

const std::string kData = VELDRA_SOURCE_ROOT "/model/tests/data/";

std::vector<char> bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

std::vector<char> sectionOf(EnvironmentHolder& holder)
{
    CBinFile out;
    out.openMemory();
    EXPECT_EQ(holder.write(out), 0);
    return out.memory();
}

std::vector<char> patchBytes(EnvironmentModel& model)
{
    const EnPatchList& list = model.info().patches;
    std::vector<char> bytes;
    for (int32_t count : {list.roadCount, list.zoneCount, list.curbCount, list.waterCount})
        bytes.insert(bytes.end(), reinterpret_cast<const char*>(&count), reinterpret_cast<const char*>(&count) + 4);
    const char* merged = reinterpret_cast<const char*>(list.merged.data());
    bytes.insert(bytes.end(), merged, merged + list.merged.size() * sizeof(EnSurfacePatch));
    return bytes;
}

// The nodes under the node (kits' parts included) named as the writer names a node only for its
// references, and the nodes named at all.
struct Names {
    int referenceOnly = 0;
    int named = 0;
};
void countNames(SoNode* node, std::unordered_set<SoNode*>& seen, Names& names)
{
    if (!node || !seen.insert(node).second)
        return;
    const SbName name = node->getName();
    names.named += name.getLength() > 0;
    names.referenceOnly += name == "_" || (name.getLength() > 0 && name.getString()[0] == '+');
    if (SoChildList* children = node->getChildren())
        for (int i = 0; i < children->getLength(); ++i)
            countNames((*children)[i], seen, names);
}

// Road, zone, curb and water objects placed every way a scene places them: moved by transforms
// before them in their group and in their own shape kit, under separators, under a switch that
// shows none of its children, twice through two separators sharing one, inside the shape kit of
// another object (a group of objects), inside another kind of kit, and faces facing down.
SoSeparator* placedObjects()
{
    auto* root = new SoSeparator;
    auto* turn = new SoRotation;
    turn->rotation.setValue(SbVec3f(1, 0, 0), 3.14159265f);
    root->addChild(turn);
    root->addChild(makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(0, 0, 0), flatTriangle(20, 0, 0, 10, false)},
                                "Road"));
    auto* moved = new SoSeparator;
    auto* move = new SoTranslation;
    move->translation.setValue(100, 50, -2);
    moved->addChild(move);
    moved->addChild(makePickable(PickableShapeKit::EdTypeZone, {flatTriangle(0, 0, 1)}, "Grass"));
    auto* scale = new SoScale;
    scale->scaleFactor.setValue(2, 2, 1);
    moved->addChild(scale);
    PickableShapeKit* curb = makePickable(PickableShapeKit::EdTypeCurb, {flatTriangle(5, 5, 0, 4, false)}, "Curb");
    auto* own = static_cast<SoTransform*>(static_cast<SoShapeKit*>(curb->getPart("poObject", TRUE))->getPart("transform", TRUE));
    own->translation.setValue(0, 0, -3);
    moved->addChild(curb);
    root->addChild(moved);
    // A Transform straight under the root moves everything after it.
    auto* after = new SoTransform;
    after->translation.setValue(0, 300, 0);
    root->addChild(after);
    auto* hidden = new SoSwitch;
    hidden->whichChild = SO_SWITCH_NONE;
    hidden->addChild(makePickable(PickableShapeKit::EdTypeWater, {flatTriangle(0, 0, 4)}, "Pond"));
    root->addChild(hidden);
    auto* shared = new SoSeparator;
    shared->addChild(makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(50, 50, 0)}, "Shared"));
    for (float x : {0.0f, 500.0f}) {
        auto* place = new SoSeparator;
        auto* at = new SoTranslation;
        at->translation.setValue(x, 0, 0);
        place->addChild(at);
        place->addChild(shared);
        root->addChild(place);
    }
    PickableShapeKit* group = makePickable(PickableShapeKit::EdTypeZone, {flatTriangle(0, 0, 6)}, "Group");
    auto* groupObject = static_cast<SoShapeKit*>(group->getPart("poObject", TRUE));
    groupObject->setPart("childList[0]", makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(9, 9, 7)}, "Member"));
    root->addChild(group);
    auto* other = new SoShapeKit;
    other->setPart("childList[0]", makePickable(PickableShapeKit::EdTypeRoad, {flatTriangle(1, 1, 8)}, "Marker"));
    root->addChild(other);
    auto* matrix = new SoMatrixTransform;
    SbMatrix m;
    m.setTransform(SbVec3f(3, 4, 5), SbRotation(SbVec3f(0, 0, 1), 0.5f), SbVec3f(1, 1, 1));
    matrix->matrix = m;
    root->addChild(matrix);
    root->addChild(makePickable(PickableShapeKit::EdTypeWater, {flatTriangle(0, 0, 9), flatTriangle(30, 0, 9)}, "Lake"));
    return root;
}

// Road, zone, curb and water objects in object separators, as the 3-D editor and the import keep
// them, moved by transforms between and inside them and by their own shape kits, some straight in
// the root (gathered apart when the scene is shown), faces facing up and down.
SoSeparator* separatedObjects()
{
    auto* root = new SoSeparator;
    auto* turn = new SoRotation;
    turn->rotation.setValue(SbVec3f(1, 0, 0), 3.14159265f);
    root->addChild(turn);
    const int types[] = {PickableShapeKit::EdTypeRoad, PickableShapeKit::EdTypeZone, PickableShapeKit::EdTypeCurb,
                         PickableShapeKit::EdTypeWater, PickableShapeKit::EdTypeOther};
    for (int i = 0; i < 12; ++i) {
        const float x = float(i) * 30.0f;
        PickableShapeKit* kit = makePickable(types[i % 5], {flatTriangle(x, 0, float(i)), flatTriangle(x, 15, 1, 5, i % 2 == 0)},
                                             i % 3 ? "Asphalt" : "Gravel");
        if (i % 4 == 1) {
            auto* own = static_cast<SoTransform*>(static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE))->getPart("transform", TRUE));
            own->translation.setValue(0, 2, -1);
            own->rotation.setValue(SbVec3f(0, 0, 1), 0.25f * float(i));
        }
        if (i % 3 == 2) {
            root->addChild(kit);
        } else {
            auto* holder = new SoSeparator;
            if (i % 2) {
                auto* move = new SoTranslation;
                move->translation.setValue(0, 40, 2);
                holder->addChild(move);
            }
            holder->addChild(kit);
            root->addChild(holder);
        }
        if (i == 5) {
            auto* scale = new SoScale;
            scale->scaleFactor.setValue(1, 2, 3);
            root->addChild(scale);
        }
    }
    return root;
}

// The progress windows the work asked for: each one's title and the positions it was moved to.
struct ProgressRecord {
    std::string title;
    int high = 0;
    std::vector<int> positions;
};

class RecordedProgress : public WorkProgress {
public:
    explicit RecordedProgress(std::vector<ProgressRecord>& records) : records_(records) {}
    void begin(const std::string& title, int high, int) override
    {
        records_.push_back({title, high, {}});
        index_ = records_.size() - 1;
    }
    void update(int position) override { records_[index_].positions.push_back(position); }

private:
    std::vector<ProgressRecord>& records_;
    size_t index_ = 0;
};

class EnvironmentBytes : public SceneKitTest {
protected:
    void SetUp() override
    {
        SceneKitTest::SetUp();
        initKitClasses();
    }
    void TearDown() override { setSurfaceFilterSource(nullptr); }
    MessageRecorder messages;
};

}  // namespace

// The drawing's scene imported as the program imports drawconv's scene (turned over, each shape
// made a pickable object), its objects connected to their overlays, and the section written.
TEST_F(EnvironmentBytes, AnEnvironmentFromADrawingIsStoredAsBefore)
{
    EnvironmentHolder holder(false);
    EnvironmentModel& model = *holder.model();
    ASSERT_TRUE(model.importGeometry((kData + "site-drawing.iv").c_str(), 1, 1.0f));
    model.ConnectOverlaysToScene(model.sceneRoot());
    const std::vector<char> section = sectionOf(holder);
    const std::vector<char> expected = bytesOf(kData + "site-drawing.section");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(section.size(), expected.size());
    EXPECT_TRUE(section == expected) << "the section's bytes differ from those the program wrote before";
    EXPECT_TRUE(messages.texts().empty());
}

// A scene of every kind of shape and light, imported as the program imports a scene file (each
// shape made a pickable object with what its traversal gives it), is stored as before.
TEST_F(EnvironmentBytes, AnEnvironmentFromASceneOfEveryShapeIsStoredAsBefore)
{
    EnvironmentHolder holder(false);
    EnvironmentModel& model = *holder.model();
    ASSERT_TRUE(model.importGeometry((kData + "shapes-scene.iv").c_str(), 0, 2.0f)) << messages.lastText();
    model.ConnectOverlaysToScene(model.sceneRoot());
    const std::vector<char> section = sectionOf(holder);
    const std::vector<char> expected = bytesOf(kData + "shapes-scene.section");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(section.size(), expected.size());
    EXPECT_TRUE(section == expected) << "the section's bytes differ from those the program wrote before";
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
}

// Faces of a scene indexed with normals bound per face keep that binding when they become an
// object: the case stored with them reads again, and writes the same bytes.
TEST_F(EnvironmentBytes, FacesWithNormalsBoundPerFaceAreStoredSoThatTheyReadAgain)
{
    const std::string path = ::testing::TempDir() + "per-face-normals.iv";
    std::ofstream(path) << "#Inventor V2.1 ascii\n\nSeparator {\n"
                           "  Coordinate3 { point [ 0 0 0, 4 0 0, 4 4 0, 0 4 0, 2 6 1 ] }\n"
                           "  Normal { vector [ 0 0 1, 0 0 1, 0 1 0 ] }\n"
                           "  NormalBinding { value PER_FACE_INDEXED }\n"
                           "  IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 0, 2, 3, -1, 3, 2, 4, -1 ] normalIndex [ 0, 1, 2 ] }\n"
                           "}\n";
    EnvironmentHolder holder(false);
    ASSERT_TRUE(holder.model()->importGeometry(path.c_str(), 0, 1.0f)) << messages.lastText();
    const std::vector<char> section = sectionOf(holder);
    CBinFile in;
    in.openMemory(section);
    EnvironmentHolder back(false);
    ASSERT_EQ(back.read(in, 0, CaseFile::kNewestVersion), 1) << messages.lastText();
    ASSERT_NE(back.model()->sceneRoot(), nullptr);
    EXPECT_GT(back.model()->sceneRoot()->getNumChildren(), 0) << "the scene was refused";
    EXPECT_TRUE(sectionOf(back) == section);
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
}

// The stored section, read as a case reads it and its scene read when first needed, is written
// as before: the section of the drawing to the same bytes again, the section of every kind of
// shape to the bytes the program wrote again before (some of its objects are written otherwise
// once read: that stays). No node of a scene read keeps a name it was given only for its
// references, and the patches collected again from it are those stored.
TEST_F(EnvironmentBytes, TheStoredSectionReadsAsBefore)
{
    const struct {
        const char* stored;
        const char* written;
        int named;  // drawconv's name of its scene, the named separators of the shapes
    } cases[] = {{"site-drawing.section", "site-drawing.section", 1}, {"shapes-scene.section", "shapes-scene.rewritten", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::vector<char> stored = bytesOf(kData + c.stored);
        ASSERT_FALSE(stored.empty());
        CBinFile in;
        in.openMemory(stored);
        EnvironmentHolder back(false);
        ASSERT_EQ(back.read(in, 0, CaseFile::kNewestVersion), 1) << messages.lastText();
        EnvironmentModel& model = *back.model();
        ASSERT_NE(model.sceneRoot(), nullptr);
        EXPECT_FALSE(model.sceneIsPending());
        std::unordered_set<SoNode*> seen;
        Names names;
        countNames(model.sceneRootWithLights(), seen, names);
        EXPECT_EQ(names.referenceOnly, 0);
        EXPECT_EQ(names.named, c.named);
        model.gatherPickableObjects(true);
        const std::vector<char> written = sectionOf(back);
        EXPECT_TRUE(written == bytesOf(kData + c.written));
        // Collected again from the scene read, the patches are those stored.
        const std::vector<char> patches = patchBytes(model);
        model.collectSurfacePatches(true);
        EXPECT_TRUE(patchBytes(model) == patches);
        EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
    }
}

// The patches of objects placed every way, and of objects in separators alone, with the upward
// filter on (as without an event) and off, are those the program collected before: when the scene
// is set (every object in the root) and again once the objects of the root are gathered for
// showing.
TEST_F(EnvironmentBytes, PatchesOfObjectsPlacedEveryWayAreCollectedAsBefore)
{
    for (bool filtered : {true, false}) {
        setSurfaceFilterSource([filtered] {
            SurfaceFilter filter;
            filter.on = filtered;
            return filter;
        });
        for (const bool separated : {false, true}) {
            EnvironmentModel model;
            model.setScene(separated ? separatedObjects() : placedObjects(), false);
            std::vector<char> patches = patchBytes(model);
            model.collectSurfacePatches(true);
            const std::vector<char> gathered = patchBytes(model);
            patches.insert(patches.end(), gathered.begin(), gathered.end());
            const std::string name = kData + (separated ? "separated" : "placed") + "-objects-" +
                                     (filtered ? "up" : "all") + ".patches";
            const std::vector<char> expected = bytesOf(name);
            ASSERT_FALSE(expected.empty()) << name;
            EXPECT_TRUE(patches == expected) << name;
        }
    }
}

// With the shell's progress windows installed, the import of a scene of many shapes, its save, the
// scan and the read of the stored section and the release of the scene each tell their progress,
// forward only, to the end; what is stored is the same bytes as without the windows.
TEST_F(EnvironmentBytes, LongStepsTellTheirProgressAndStoreTheSameBytes)
{
    const std::string path = ::testing::TempDir() + "many-shapes.iv";
    {
        std::ofstream scene(path);
        scene << "#Inventor V2.1 ascii\n\nSeparator {\n";
        for (int i = 0; i < 300; ++i)
            scene << "  Separator { Coordinate3 { point [ " << i << " 0 0, " << i + 1 << " 1 0, " << i << " 2 1 ] }\n"
                  << "    LineSet { numVertices 3 } }\n"
                  << "  Separator { Coordinate3 { point [ " << i << " 5 0, " << i + 1 << " 5 0, " << i << " 6 0 ] }\n"
                  << "    FaceSet { numVertices 3 } }\n";
        scene << "}\n";
    }
    auto importAndSave = [&](EnvironmentHolder& holder) {
        EXPECT_TRUE(holder.model()->importGeometry(path.c_str(), 1, 1.0f)) << messages.lastText();
        holder.model()->ConnectOverlaysToScene(holder.model()->sceneRoot());
        return sectionOf(holder);
    };
    EnvironmentHolder plain(false);
    const std::vector<char> expected = importAndSave(plain);

    std::vector<ProgressRecord> records;
    setWorkProgressMaker([&records] { return std::make_unique<RecordedProgress>(records); });
    struct Uninstall {
        ~Uninstall() { setWorkProgressMaker(nullptr); }
    } uninstall;
    auto checkRecord = [&](const std::string& titleKey, bool toTheEnd) {
        SCOPED_TRACE(titleKey);
        ASSERT_FALSE(records.empty());
        const ProgressRecord record = records.front();
        records.erase(records.begin());
        EXPECT_EQ(record.title, languageText(titleKey));
        ASSERT_FALSE(record.positions.empty());
        for (size_t i = 1; i < record.positions.size(); ++i)
            EXPECT_GT(record.positions[i], record.positions[i - 1]);
        EXPECT_LE(record.positions.back(), record.high);
        if (toTheEnd)
            EXPECT_EQ(record.positions.back(), record.high);
        // More than the first and last steps: the work moved the bar as it went.
        EXPECT_GE(record.positions.size(), 4u);
    };

    EnvironmentHolder holder(false);
    const std::vector<char> section = importAndSave(holder);
    checkRecord("EnvironmentImportProgressTitle", true);
    checkRecord("EnvironmentSaveProgressTitle", true);
    EXPECT_TRUE(section == expected) << "the section's bytes differ from those written without the windows";

    CBinFile in;
    in.openMemory(section);
    EnvironmentHolder back(false);
    ASSERT_EQ(back.read(in, 0, CaseFile::kNewestVersion), 1) << messages.lastText();
    checkRecord("SceneReadProgressTitle", false);
    ASSERT_NE(back.model()->sceneRoot(), nullptr);
    checkRecord("SceneReadProgressTitle", true);
    EXPECT_GT(back.model()->sceneRoot()->getNumChildren(), 0);

    back.release();
    checkRecord("EnvironmentCloseProgressTitle", false);
    EXPECT_EQ(back.model()->sceneRoot()->getNumChildren(), 0);
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(messages.texts().empty()) << messages.lastText();
}
