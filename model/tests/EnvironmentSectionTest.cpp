/*
 * Checks that the environment section of a case or database file comes back as it was written and
 * is refused when damaged. The tests fill a model, let writeSection turn its holder into bytes and
 * read those bytes into a fresh holder at the same offset. That offset matters because the section
 * stores a position counted from the start of the file. Two tests use case files on disk instead;
 * they register the section type before creating a CaseFile and unregister it at the end. The
 * fixture's recorder collects the messages that a failed read raises.
 */
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"

#include "CoinTestSetup.h"
#include "foundation/CBinFile.h"
#include "foundation/MessageBox.h"

#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// Sections written here are read back as the newest version.
constexpr int kVersion = CaseFile::kNewestVersion;

class EnvironmentSectionTest : public SceneKitTest {
protected:
    // Lets a test check both that a good read stays silent and that a bad one says why.
    MessageRecorder messages;
};

// Four plain nodes, none of them pickable, so setScene leaves all four in the root and the tests
// can count them after reading. The root is returned without a reference, for setScene to take.
SoSeparator* sampleScene()
{
    SoSeparator* root = new SoSeparator;
    SoTranslation* move = new SoTranslation;
    move->translation.setValue(10, 20, -30);
    SoMaterial* material = new SoMaterial;
    material->diffuseColor.setValue(0.2f, 0.3f, 0.4f);
    SoCube* cube = new SoCube;
    cube->setName("Kerb");
    cube->width = 48;
    SoInfo* info = new SoInfo;
    info->string = "QEL VERSION 1.0 FILE";
    root->addChild(info);
    root->addChild(move);
    root->addChild(material);
    root->addChild(cube);
    return root;
}

// Fills a bit of each block of the section: information, patches, signals, cameras and scene. No
// texture path is set, so setting the scene marks the geometry file as enabled.
void fillModel(EnvironmentModel& model)
{
    EnInfo& info = model.info();
    std::strcpy(info.name, "Oak Avenue");
    std::strcpy(info.location.name, "Springfield");
    info.patches.merged.assign(2, EnSurfacePatch{});
    info.patches.roadCount = 2;
    info.signals.addSignals(2);
    model.cameras().setCameraAndCount(2, 0);
    // Camera 2 is the last of the cameras set up by the call before, which has to come first.
    model.cameras().setCurrent(2);
    model.setLoadedFlag(1);
    model.setScene(sampleScene(), false);
}

// Writes the section behind the prefix and returns the whole file, prefix included, so the section
// starts at prefix.size(). Failure is an EXPECT because gtest's ASSERT cannot be used in a
// function that returns a value.
std::vector<char> writeSection(EnvironmentHolder& holder, std::vector<char> prefix = {})
{
    CBinFile out;
    out.openMemory(std::move(prefix));
    out.seek(0, CBinFile::end);
    EXPECT_EQ(holder.write(out), 0);
    return out.memory();
}

}  // namespace

TEST_F(EnvironmentSectionTest, FullSectionRoundTripIsByteIdenticalWithTheScene)
{
    EnvironmentHolder holder(false);
    fillModel(*holder.model());
    // The section sits after other content and is followed by more.
    std::vector<char> prefix(37, 'p');
    std::vector<char> first = writeSection(holder, prefix);
    const std::vector<char> trailer = {'t', 'r', 'a', 'i', 'l'};
    std::vector<char> withTrailer = first;
    withTrailer.insert(withTrailer.end(), trailer.begin(), trailer.end());

    CBinFile in;
    in.openMemory(withTrailer);
    EnvironmentHolder back(false);
    // 37 is the prefix length. It is odd, so nothing in the section can rely on starting at a
    // multiple of four.
    ASSERT_EQ(back.read(in, 37, kVersion), 1) << messages.lastText();
    // A good read must raise no message at all, not merely return 1.
    EXPECT_TRUE(messages.texts().empty());
    // Reading stopped exactly after the scene end tag.
    EXPECT_EQ(in.tell(), static_cast<int64_t>(first.size()));
    EXPECT_STREQ(back.name(), "Oak Avenue");
    EnvironmentModel& model = *back.model();
    EXPECT_EQ(model.loadedFlag(), 1);
    EXPECT_EQ(model.info().signals.count(), 2);
    EXPECT_EQ(model.cameras().current(), 2);
    ASSERT_NE(model.sceneRoot(), nullptr);
    EXPECT_EQ(model.sceneRoot()->getNumChildren(), 4);
    EXPECT_EQ(model.info().geometryFile.enabled, 1);

    // The same prefix is needed again: the section stores a position counted from the start of the
    // file, so another length would change the bytes.
    std::vector<char> second = writeSection(back, prefix);
    EXPECT_EQ(second, first);
}

TEST_F(EnvironmentSectionTest, ASceneWithSharedNodesKeepsItsBytesOverSaveLoadSave)
{
    // Imported scenes share materials, coordinates and whole objects, named or not.
    auto* root = new SoSeparator;
    auto* paint = new SoMaterial;  // unnamed, used three times
    paint->diffuseColor.setValue(0.8f, 0.1f, 0.1f);
    auto* concrete = new SoMaterial;  // named, used twice
    concrete->setName("Concrete");
    auto* post = new SoSeparator;  // unnamed object placed twice
    post->addChild(paint);
    post->addChild(new SoCube);
    auto* sign = new SoSeparator;  // named object placed twice
    sign->setName("Sign");
    sign->addChild(concrete);
    sign->addChild(paint);
    // Each pass adds three children, so post sits at 1 and 4 and sign at 2 and 5. The nodes added
    // after the loop follow at 6, 7 and 8, which makes nine.
    for (int i = 0; i < 2; ++i) {
        auto* move = new SoTranslation;
        move->translation.setValue(100.0f * i, 0, 0);
        root->addChild(move);
        root->addChild(post);
        root->addChild(sign);
    }
    root->addChild(concrete);
    root->addChild(paint);
    auto* lone = new SoCube;
    lone->setName("Lone");
    root->addChild(lone);

    EnvironmentHolder holder(false);
    holder.model()->setScene(root, false);
    std::vector<char> bytes = writeSection(holder);
    // The second round reads what the first one wrote again, so a change that appears only after a
    // reload is caught too.
    for (int round = 0; round < 2; ++round) {
        CBinFile in;
        in.openMemory(bytes);
        EnvironmentHolder back(false);
        ASSERT_EQ(back.read(in, 0, kVersion), 1) << messages.lastText();
        SoSeparator* scene = back.model()->sceneRoot();
        ASSERT_EQ(scene->getNumChildren(), 9);
        // Sharing survives, names stay those given.
        EXPECT_EQ(scene->getChild(1), scene->getChild(4));
        EXPECT_EQ(scene->getChild(2), scene->getChild(5));
        EXPECT_EQ(scene->getChild(2)->getName(), SbName("Sign"));
        // A shared node is written once and then referred to, even when it has no name. The label
        // used for that in the file must not come back as the node's name.
        EXPECT_EQ(scene->getChild(1)->getName(), SbName(""));
        EXPECT_EQ(scene->getChild(7)->getName(), SbName(""));
        EXPECT_EQ(scene->getChild(6)->getName(), SbName("Concrete"));
        EXPECT_EQ(scene->getChild(8)->getName(), SbName("Lone"));
        std::vector<char> again = writeSection(back);
        EXPECT_EQ(again, bytes) << "round " << round;
        bytes = again;
    }
}

TEST_F(EnvironmentSectionTest, SceneOffsetFieldHoldsItsOwnPosition)
{
    EnvironmentHolder holder(false);
    std::vector<char> bytes = writeSection(holder, std::vector<char>(11, 'x'));
    // Tag 1473 follows the information, camera and overlay blocks; find it from the end's tag.
    int32_t endTag = 0;
    // The end tag is the last thing in the section, so it fills the final four bytes.
    std::memcpy(&endTag, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(endTag, kEnvironmentSceneEndTag);
    bool found = false;
    // Goes on byte by byte, because the 11-byte prefix leaves the tag unaligned. A match needs the
    // tag followed by its own position: a tag at 211 must be followed by 215. The tag's value
    // turning up by chance in other data is thus passed over.
    for (size_t at = 11; at + 8 <= bytes.size(); ++at) {
        int32_t tag = 0, position = 0;
        std::memcpy(&tag, bytes.data() + at, 4);
        std::memcpy(&position, bytes.data() + at + 4, 4);
        if (tag == kEnvironmentSceneTag && position == static_cast<int32_t>(at + 4)) {
            found = true;
            break;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(EnvironmentSectionTest, DatabaseSectionHoldsTheNameOnly)
{
    EnvironmentHolder holder(true);
    holder.setLightName("Parking lot");
    holder.setLoadedFlag(1);
    std::vector<char> bytes = writeSection(holder);
    // The name starts at byte 109 and the remaining 31 bytes belong to it; the case without a name
    // below cuts the file at the same place.
    ASSERT_EQ(bytes.size(), 140u);
    EXPECT_EQ(std::string(bytes.data() + 109), "Parking lot");

    CBinFile in;
    in.openMemory(bytes);
    EnvironmentHolder back(true);
    ASSERT_EQ(back.readLight(in, 0), 1);
    EXPECT_STREQ(back.name(), "Parking lot");
    EXPECT_EQ(back.loadedFlag(), 1);

    struct Case {
        const char* what;
        std::vector<char> bytes;
        int64_t offset;
        bool message;
    };
    // Byte 4 is the first byte of the model tag, just behind the four bytes of the section tag.
    std::vector<char> wrongModelTag = bytes;
    wrongModelTag[4] = 0;
    const Case cases[] = {
        {"offset below -1", bytes, -2, true},
        {"wrong section tag", std::vector<char>(bytes.begin() + 1, bytes.end()), 0, true},
        {"wrong model tag", wrongModelTag, 0, false},
        {"no flag", std::vector<char>(bytes.begin(), bytes.begin() + 8), 0, true},
        {"no name", std::vector<char>(bytes.begin(), bytes.begin() + 109), 0, true},
    };
    // Each failure must return 0, but a wrong model tag does so without a message, while the other
    // cases report one.
    for (const Case& c : cases) {
        CBinFile file;
        file.openMemory(c.bytes);
        EnvironmentHolder light(true);
        messages.clear();
        EXPECT_EQ(light.readLight(file, c.offset), 0) << c.what;
        EXPECT_EQ(!messages.texts().empty(), c.message) << c.what;
    }
}

TEST_F(EnvironmentSectionTest, DamagedSectionsFailCleanly)
{
    EnvironmentHolder holder(false);
    fillModel(*holder.model());
    const std::vector<char> good = writeSection(holder);

    // Offsets inside the section, in the order it is written.
    const size_t infoAt = 9;
    // Adds up the parts of the information written ahead of the patch counts, which gives 1710. A
    // change in the size of one of them has to be followed here, or the patches below hit other
    // fields.
    const size_t patchCountsAt = infoAt + 100 + 93 + 16 + 3 * 416 + 32 + 48 + 164;
    // The information varies in length with its patches and signals, so its end is found by
    // reading it once instead of by adding sizes.
    CBinFile probe;
    probe.openMemory(good);
    probe.seek(infoAt, CBinFile::begin);
    EnInfo scratch;
    ASSERT_EQ(scratch.read(probe, kVersion), 1);
    const size_t camerasAt = static_cast<size_t>(probe.tell());
    const size_t overlaysAt = camerasAt + 2208;
    // The overlay block takes 10 bytes plus 32 for each overlay, and its count stands 4 bytes in.
    // With one overlay the scene tag follows 42 bytes after the block's start.
    size_t sceneTagAt = overlaysAt + 10;
    {
        int32_t n = 0;
        std::memcpy(&n, good.data() + overlaysAt + 4, 4);
        sceneTagAt += 32 * static_cast<size_t>(n);
    }
    int32_t tag = 0;
    std::memcpy(&tag, good.data() + sceneTagAt, 4);
    // Confirms the offsets worked out above; if one were wrong, the cases below would damage the
    // wrong place and prove nothing.
    ASSERT_EQ(tag, kEnvironmentSceneTag);
    // The signal table's count sits 2 bytes after its start, which follows the second location.
    size_t signalsAt = camerasAt;
    {
        // The table closes the information, so writing it alone into memory gives its size, and
        // stepping back that far from the cameras gives its start.
        CBinFile table;
        table.openMemory();
        scratch.signals.transfer(table, kTransferWrite);
        signalsAt -= table.memory().size();
    }

    // Overwrites four bytes in a copy, so each case carries exactly one fault and the good section
    // stays whole.
    auto patched = [&](size_t at, int32_t value) {
        std::vector<char> bytes = good;
        std::memcpy(bytes.data() + at, &value, 4);
        return bytes;
    };
    auto cut = [&](size_t size) { return std::vector<char>(good.begin(), good.begin() + size); };
    std::vector<char> garbageScene = good;
    // The scene's own data begins 8 bytes after the tag, behind the tag and the stored position;
    // 40 bytes of it are overwritten.
    std::memset(garbageScene.data() + sceneTagAt + 8, 0x5a, 40);

    struct Case {
        const char* what;
        std::vector<char> bytes;
        int64_t offset;
    };
    // The cases follow the order of the section. Counts that are negative or larger than the file
    // can hold must be refused too. The cut of 30 bytes takes the 4-byte end tag and the last 26
    // bytes of the scene.
    const Case cases[] = {
        {"offset below -1", good, -5},
        {"wrong section tag", patched(0, 1002), 0},
        {"wrong model tag", patched(4, 1401), 0},
        {"empty", {}, 0},
        {"cut in the information", cut(infoAt + 300), 0},
        {"negative patch count", patched(patchCountsAt, -1), 0},
        {"patch total beyond the file", patched(patchCountsAt + 8, 0x10000000), 0},
        {"signal count beyond the file", patched(signalsAt + 2, 5000), 0},
        {"negative signal count", patched(signalsAt + 2, -2), 0},
        {"overlay tag missing", patched(overlaysAt, 0), 0},
        {"overlay count too large", patched(overlaysAt + 4, 1000), 0},
        {"scene tag wrong", patched(sceneTagAt, 1474), 0},
        {"scene missing", cut(sceneTagAt + 8), 0},
        {"scene garbage", garbageScene, 0},
        {"scene cut short", cut(good.size() - 30), 0},
        {"end tag missing", cut(good.size() - 4), 0},
        {"end tag wrong", patched(good.size() - 4, 1489), 0},
    };
    for (const Case& c : cases) {
        CBinFile in;
        in.openMemory(c.bytes);
        // A new holder and a cleared recorder for each case keep one failure from being counted
        // for the next.
        EnvironmentHolder back(false);
        messages.clear();
        EXPECT_EQ(back.read(in, c.offset, kVersion), 0) << c.what;
        // A damaged scene is reported by its own message (naming the fault), the rest by the
        // section's.
        bool reported = false;
        // Searching backwards from position 0 tests only the start of the text, since the words
        // after the first line name the particular fault.
        for (const std::string& text : messages.texts())
            reported = reported || text == "ErEnvBadFileReadMsg" || text.rfind("ErSceneRefused\n", 0) == 0 ||
                       text == "ErSceneUnreadable";
        EXPECT_TRUE(reported) << c.what;
    }
}

TEST_F(EnvironmentSectionTest, NewModelState)
{
    EnvironmentModel model;
    EXPECT_EQ(model.loadedFlag(), 0);
    // A new model is not empty throughout: it starts with one overlay and one camera, but with no
    // scene content.
    EXPECT_EQ(model.overlays().count(), 1);
    EXPECT_TRUE(model.overlays().isActive());
    ASSERT_NE(model.sceneRoot(), nullptr);
    EXPECT_EQ(model.sceneRoot()->getNumChildren(), 0);
    EXPECT_EQ(model.cameras().count(), 1);
    EXPECT_EQ(model.info().geometryFile.enabled, 0);

    // The path has to be in place before setScene, which decides there which file is marked; the
    // texture then wins over the geometry.
    std::strcpy(model.info().textureFile.path, "aerial.rgb");
    model.setScene(sampleScene(), false);
    EXPECT_EQ(model.info().textureFile.enabled, 1);
    EXPECT_EQ(model.info().geometryFile.enabled, 0);
}

TEST_F(EnvironmentSectionTest, SunDirectionFollowsTheInformation)
{
    EnInfo info;
    info.location.setLatitude("40N");
    info.location.setLongitude("75W");
    info.location.gmtOffset = -5;
    std::strcpy(info.time, "1300");
    ASSERT_EQ(info.updateSunDirection(), 0);
    // Early afternoon on the longest day: the sun is high (z points down).
    EXPECT_LT(info.sun[2], -0.8f);
    float before[3] = {info.sun[0], info.sun[1], info.sun[2]};
    // There is no month 13 and no day 45. The update must fail and leave the previous direction
    // untouched, compared bit for bit.
    std::strcpy(info.date, "13/45/2010");
    EXPECT_EQ(info.updateSunDirection(), -1);
    EXPECT_EQ(std::memcmp(before, info.sun, sizeof(before)), 0);
}

TEST_F(EnvironmentSectionTest, CaseAndDatabaseFilesCarryTheEnvironment)
{
    // Has to come before a CaseFile is created, so that the container holds an environment section
    // to ask for.
    registerEnvironmentSection();
    // mkdtemp writes the final name into this array, so it must be a writable buffer and not a
    // pointer to a literal.
    char folder[] = "/tmp/veldra-env-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string casePath = std::string(folder) + "/case.qel";
    const std::string dbPath = std::string(folder) + "/env.db";
    {
        // The container goes out of scope before the file is loaded, so what the next block sees
        // can only come from disk.
        CaseFile container(false);
        auto* holder = container.sectionAs<EnvironmentHolder>(CaseSection::Environment);
        ASSERT_NE(holder, nullptr);
        fillModel(*holder->model());
        ASSERT_TRUE(container.saveAs(casePath, "Case"));
    }
    {
        CaseFile loaded(false);
        ASSERT_TRUE(loaded.load(casePath, false)) << messages.lastText();
        auto* holder = loaded.sectionAs<EnvironmentHolder>(CaseSection::Environment);
        ASSERT_NE(holder, nullptr);
        EXPECT_STREQ(holder->name(), "Oak Avenue");
        EXPECT_EQ(holder->model()->sceneRoot()->getNumChildren(), 4);
    }
    {
        // A database container creates a holder that is not full: it carries the name but no whole
        // model, which is why the name is set on the holder itself.
        CaseFile database(true);
        auto* holder = database.sectionAs<EnvironmentHolder>(CaseSection::Environment);
        ASSERT_NE(holder, nullptr);
        EXPECT_FALSE(holder->isFull());
        holder->setLightName("Bridge");
        int32_t size = 0;
        ASSERT_TRUE(database.saveAsWithSize(dbPath, "Database", size));
        CaseFile back(true);
        ASSERT_TRUE(back.load(dbPath, true)) << messages.lastText();
        EXPECT_STREQ(back.sectionAs<EnvironmentHolder>(CaseSection::Environment)->name(), "Bridge");
    }
    // Takes the registration back, so later tests in the same program do not find it.
    registerCaseSection(CaseSection::Environment, nullptr);
    std::remove(casePath.c_str());
    std::remove(dbPath.c_str());
    // rmdir removes only an empty folder, so both files are deleted first.
    rmdir(folder);
}

TEST_F(EnvironmentSectionTest, CaseFilesReopenWithEveryCameraSetTheEditingLeaves)
{
    // Removing cameras and choosing one leave current indexes past the count, counts below one
    // and free-camera choices; each such case must open again as it was saved.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*edit)(CameraSetup&);
    } cases[] = {
        {"current past the count after a removal",
         [](CameraSetup& c) {
             // Index 4 is made and chosen, one camera is removed, and then index 7 is chosen,
             // which lies past those left.
             c.setCameraAndCount(4, -1);
             c.setCurrent(4);
             c.removeCamera(1);
             c.setCurrent(7);
         }},
        {"last camera removed", [](CameraSetup& c) { c.removeCamera(0); }},
        {"removed once too often",
         [](CameraSetup& c) {
             c.removeCamera(0);
             c.removeCamera(0);
         }},
        {"current below the free camera", [](CameraSetup& c) { c.setCurrent(-3); }},
        {"ten cameras, the last current",
         [](CameraSetup& c) {
             // Indexes run from 0, so index 9 is the tenth camera.
             c.setCameraAndCount(9, 0);
             c.setCurrent(9);
         }},
    };
    registerEnvironmentSection();
    char folder[] = "/tmp/veldra-cams-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string casePath = std::string(folder) + "/case.qel";
    for (const Case& c : cases) {
        int32_t count = 0, current = 0;
        {
            CaseFile container(false);
            auto* holder = container.sectionAs<EnvironmentHolder>(CaseSection::Environment);
            ASSERT_NE(holder, nullptr);
            fillModel(*holder->model());
            // The edit follows fillModel, which sets up cameras of its own and would otherwise
            // undo it.
            c.edit(holder->model()->cameras());
            // The expected values are taken from the edited model and not written down here, so
            // the test asks only that the file keeps them, however odd they are.
            count = holder->model()->cameras().count();
            current = holder->model()->cameras().current();
            ASSERT_TRUE(container.saveAs(casePath, "Case")) << c.what;
        }
        // Every case saves to the same path, so this load also relies on the save having replaced
        // the file of the case before.
        CaseFile loaded(false);
        messages.clear();
        ASSERT_TRUE(loaded.load(casePath, false)) << c.what << ": " << messages.lastText();
        auto* holder = loaded.sectionAs<EnvironmentHolder>(CaseSection::Environment);
        EXPECT_EQ(holder->model()->cameras().count(), count) << c.what;
        EXPECT_EQ(holder->model()->cameras().current(), current) << c.what;
        EXPECT_STREQ(holder->name(), "Oak Avenue") << c.what;
    }
    registerCaseSection(CaseSection::Environment, nullptr);
    std::remove(casePath.c_str());
    rmdir(folder);
}

TEST_F(EnvironmentSectionTest, SceneReadErrorsGoToTheSink)
{
    // This is a text that is deliberately not reported; the variations below show how closely it
    // must match.
    const std::string texture = "Inventor read error:  Could not read texture file \r\n\tOccurred at line 3";
    EXPECT_TRUE(isIgnoredSceneReadError(texture));
    std::string shifted = texture;
    // Position 22 is the start of "Could", so the extra space shifts the rest of the text by one
    // and the error is no longer ignored.
    shifted.insert(22, " ");
    EXPECT_FALSE(isIgnoredSceneReadError(shifted));
    // The same words without the line break and the place of the error do not match either.
    EXPECT_FALSE(isIgnoredSceneReadError("Inventor read error:  Could not read texture file"));
    EXPECT_FALSE(isIgnoredSceneReadError("Coin read error: Unknown node type"));

    std::vector<std::string> reports;
    // The sink keeps a reference to the local vector, so it has to be removed before the test
    // ends.
    setSceneErrorSink([&reports](const std::string& text) { reports.push_back(text); });
    EnvironmentHolder holder(false);
    std::vector<char> bytes = writeSection(holder);
    // Spoil the scene's text so the kit reports a read error.
    const char marker[] = "Separator";
    // The length of 9 leaves out the marker's closing zero, which the scene text does not contain
    // after the word. Changing one letter keeps the file's length, so only the node name is wrong
    // and not a position.
    auto at = std::search(bytes.begin(), bytes.end(), marker, marker + 9);
    ASSERT_NE(at, bytes.end());
    *at = 'Q';
    CBinFile in;
    in.openMemory(bytes);
    EnvironmentHolder back(false);
    EXPECT_EQ(back.read(in, 0, kVersion), 0);
    setSceneErrorSink(nullptr);
    ASSERT_FALSE(reports.empty());
    // Each report is closed by an empty line, which keeps one apart from the next in a log.
    EXPECT_EQ(reports.front().substr(reports.front().size() - 4), "\r\n\r\n");
}
