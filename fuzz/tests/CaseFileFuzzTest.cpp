// Damaged case files: every section registered, the file mutated, then read by the container.
// A read either succeeds or fails with a message; a failed read leaves the case loaded before
// exactly as it was.
#include "FuzzSupport.h"

#include "foundation/CaseFile.h"
#include "foundation/MessageBox.h"
#include "foundation/SceneValidation.h"
#include "kits/scene/KitClasses.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/TireNode.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "platform/tests/TempDir.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoInfo.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace fuzz;

// The scene graph and every kit class of the program, once for all tests.
class KitEnvironment : public ::testing::Environment {
public:
    void SetUp() override { initKitClasses(); }
};

const bool kitEnvironmentAdded = [] {
    ::testing::AddGlobalTestEnvironment(new KitEnvironment);
    return true;
}();

class CaseFileFuzzTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerHumanSection();
        registerVehicleSection();
        registerTireSection();
        registerEnvironmentSection();
    }
    void TearDown() override
    {
        registerCaseSection(CaseSection::Humans, nullptr);
        registerCaseSection(CaseSection::Vehicles, nullptr);
        registerCaseSection(CaseSection::Tires, nullptr);
        registerCaseSection(CaseSection::Environment, nullptr);
    }
public:
    struct Context {
        StandardGravity gravity;
        MessageRecorder messages;
        TempDir dir;
    };

protected:
    Context context;
};

SoSeparator* sampleScene()
{
    SoSeparator* root = new SoSeparator;
    SoInfo* info = new SoInfo;
    info->string = "QEL VERSION 1.0 FILE";
    SoTranslation* move = new SoTranslation;
    move->translation.setValue(10, 20, -30);
    SoMaterial* material = new SoMaterial;
    material->diffuseColor.setValue(0.2f, 0.3f, 0.4f);
    SoCube* cube = new SoCube;
    cube->setName("Kerb");
    cube->width = 48;
    root->addChild(info);
    root->addChild(move);
    root->addChild(material);
    root->addChild(cube);
    // A face set, so that damage can reach the indices of a shape.
    auto* coords = new SoCoordinate3;
    const float points[4][3] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    coords->point.setValues(0, 4, points);
    auto* lane = new SoIndexedFaceSet;
    lane->setName("Lane");
    const int32_t index[] = {0, 1, 2, 3, -1};
    lane->coordIndex.setValues(0, 5, index);
    root->addChild(coords);
    root->addChild(lane);
    return root;
}

void fillCase(CaseFile& c)
{
    HumanManager* humans = c.sectionAs<HumanManager>(CaseSection::Humans);
    ASSERT_NE(humans, nullptr);
    for (const char* name : {"Driver", "Pedestrian"}) {
        std::unique_ptr<HumanNode> human(new HumanNode(true, false));
        std::strcpy(human->info.name, name);
        human->info.location = std::strcmp(name, "Pedestrian") == 0 ? 9 : 2;
        human->segments[2].ellipsoids.count = 2;
        human->segments[2].jointList.count = 1;
        human->segments[2].jointList.entry[0].joint = 10;
        human->segments[2].jointList.entry[0].position = Vector3(0, 7, -9);
        human->setSourceName("generic.DB");
        humans->addNode(human.release());
    }
    VehicleManager* vehicles = c.sectionAs<VehicleManager>(CaseSection::Vehicles);
    ASSERT_NE(vehicles, nullptr);
    for (const char* name : {"Sedan", "Van"}) {
        std::unique_ptr<VehicleNode> node(new VehicleNode(false));
        node->setName(name);
        std::strcpy(node->info.description.Make, "Acme");
        std::strcpy(node->info.description.Model, "Model");
        node->setGeometryFileName(std::string("/geometry/") + name + ".wrl");
        node->repairBrakeDesignData();
        VeLight light;
        std::strcpy(light.nodeName, "Tail");
        const int32_t id = vehicles->allocateId();
        node->lights.ownerId = id;
        node->lights.add(light);
        vehicles->addNode(std::move(node), id);
    }
    TireManager* tires = c.sectionAs<TireManager>(CaseSection::Tires);
    ASSERT_NE(tires, nullptr);
    for (const char* name : {"Front", "Rear"}) {
        std::unique_ptr<TireNode> tire(new TireNode(false));
        std::strcpy(tire->record()->name, name);
        std::strcpy(tire->record()->description.model, name);
        tire->setComment(std::string("comment on ") + name);
        tires->addNode(tire.release());
    }
    auto* environment = c.sectionAs<EnvironmentHolder>(CaseSection::Environment);
    ASSERT_NE(environment, nullptr);
    EnvironmentModel& model = *environment->model();
    std::strcpy(model.info().name, "Oak Avenue");
    std::strcpy(model.info().location.name, "Springfield");
    model.info().signals.addSignals(2);
    model.cameras().setCameraAndCount(2, 0);
    model.cameras().setCurrent(2);
    model.setLoadedFlag(1);
    model.setScene(sampleScene(), false);
}

int32_t wordAt(const Bytes& bytes, size_t at)
{
    int32_t value = 0;
    if (at + 4 <= bytes.size())
        std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The words that frame the file: the seek table, the section heads and directories, and the
// first words of every record a directory points at.
std::vector<size_t> caseHotSpots(const Bytes& bytes)
{
    std::vector<size_t> spots;
    for (size_t at = CaseFile::kSeekTablePosition; at < CaseFile::kFirstSectionPosition; at += 4)
        spots.push_back(at);
    for (size_t slot = 0; slot < 6; ++slot) {
        const int32_t section = wordAt(bytes, CaseFile::kSeekTablePosition + 12 + 4 * slot);
        if (section <= 0 || static_cast<size_t>(section) + 12 > bytes.size())
            continue;
        for (size_t at = 0; at < 12; at += 4)
            spots.push_back(static_cast<size_t>(section) + at);
        const int32_t tag = wordAt(bytes, static_cast<size_t>(section));
        if (tag == kTagEnvironment) {
            for (size_t at = 12; at < 64; at += 4)
                spots.push_back(static_cast<size_t>(section) + at);
            continue;
        }
        const int32_t count = wordAt(bytes, static_cast<size_t>(section) + 8);
        for (int32_t k = 0; k >= 0 && k < count && k < 4; ++k) {
            const size_t entry = static_cast<size_t>(section) + 12 + 34 * static_cast<size_t>(k);
            spots.push_back(entry);
            const int32_t record = wordAt(bytes, entry);
            if (record > 0 && static_cast<size_t>(record) < bytes.size())
                for (size_t at = 0; at < 48; at += 2)
                    spots.push_back(static_cast<size_t>(record) + at);
        }
    }
    return spots;
}

// What a failed load must not have changed, cheaply compared.
std::string summary(CaseFile& c)
{
    std::string s = c.title() + "|" + c.path();
    auto* humans = c.sectionAs<HumanManager>(CaseSection::Humans);
    auto* vehicles = c.sectionAs<VehicleManager>(CaseSection::Vehicles);
    auto* tires = c.sectionAs<TireManager>(CaseSection::Tires);
    auto* environment = c.sectionAs<EnvironmentHolder>(CaseSection::Environment);
    if (!humans || !vehicles || !tires || !environment)
        return s + "|missing section";
    for (int32_t i = 0; i < humans->count(); ++i)
        s += "|" + humans->humanAt(i)->getName();
    for (int32_t i = 0; i < vehicles->count(); ++i)
        s += "|" + vehicles->vehicleAt(i)->getName();
    for (int32_t i = 0; i < tires->count(); ++i)
        s += "|" + tires->tireAt(i)->getName() + "/" + tires->tireAt(i)->comment();
    s += "|" + std::string(environment->name());
    return s;
}


// Writes the case, loads it into a kept container, then loads every mutant of the plan into that
// container: a failure must leave it as it was (the same summary, and now and then the same file
// when written again); a success replaces it, so the good file is loaded again.
void runCaseMutants(CaseFileFuzzTest::Context& t, MutationPlan plan)
{
    const std::string goodPath = t.dir.file("good.qel");
    {
        CaseFile original;
        fillCase(original);
        ASSERT_TRUE(original.saveAs(goodPath, "Fuzzed case"));
    }
    const Bytes good = fileBytes(goodPath);

    CaseFile kept;
    ASSERT_TRUE(kept.load(goodPath, false)) << t.messages.lastText();
    const std::string keptSummary = summary(kept);
    ASSERT_EQ(kept.sectionAs<HumanManager>(CaseSection::Humans)->count(), 2);
    ASSERT_EQ(kept.sectionAs<VehicleManager>(CaseSection::Vehicles)->count(), 2);
    ASSERT_EQ(kept.sectionAs<TireManager>(CaseSection::Tires)->count(), 2);

    // The kept case written again is byte for byte the file it came from.
    auto keptIsWhole = [&]() {
        const std::string keptPath = t.dir.file("kept.qel");
        if (!kept.saveAs(keptPath, kept.title()))
            return false;
        kept.setPath(goodPath);
        return fileBytes(keptPath) == good;
    };
    ASSERT_TRUE(keptIsWhole());

    if (plan.hotSpots.empty())
        plan.hotSpots = caseHotSpots(good);
    const std::string mutantPath = t.dir.file("mutant.qel");
    int failures = 0;
    forEachMutant(good, plan, [&](const Mutant& m) {
        writeBytes(mutantPath, m.bytes);
        t.messages.clear();
        if (kept.load(mutantPath, false)) {
            // A damaged file that still reads replaces the case; its scene, kept unread by the
            // load, is read as the first use of it (an event gathering the surfaces) reads it.
            auto* environment = kept.sectionAs<EnvironmentHolder>(CaseSection::Environment);
            ASSERT_NE(environment, nullptr) << m.what;
            t.messages.clear();
            environment->model()->collectSurfacePatches();
            EXPECT_LE(t.messages.texts().size(), 1u) << m.what;
            // Start again from the good one.
            ASSERT_TRUE(kept.load(goodPath, false)) << m.what;
            return;
        }
        ++failures;
        ASSERT_EQ(summary(kept), keptSummary) << m.what;
        if (failures % 16 == 0) {
            ASSERT_TRUE(keptIsWhole()) << m.what;
        }
        // The database reading of the same bytes into a light container fails or succeeds too.
        if (failures % 8 == 0) {
            CaseFile database(true);
            database.load(mutantPath, true);
        }
        // So does the listing of a section's directory, and the environment read alone.
        if (failures % 4 == 1) {
            for (int32_t tag : {kTagHumans, kTagVehicles, kTagEnvironment}) {
                CaseFile listing(false);
                SectionDirectory directory;
                listing.readSectionDirectory(mutantPath, directory, tag);
                listing.file().close();
            }
        }
    });
    EXPECT_GT(failures, 0);
    EXPECT_TRUE(keptIsWhole());
}

}  // namespace

// A case whose scene has one face index changed from 3 to 30000 (as it is stored, big-endian in
// the binary scene) passes the load's scan of the scene block (it counts nothing wrongly) and
// opens; the scene's check finds the index when the scene is first needed: one message naming the
// file and the fault, one report to the error console, no surface patches, and a save keeps the
// block as it was read.
TEST_F(CaseFileFuzzTest, CaseWithADamagedFaceIndexIsReportedWhenTheSceneIsFirstNeeded)
{
    const std::string goodPath = context.dir.file("good.qel");
    {
        CaseFile original;
        fillCase(original);
        ASSERT_TRUE(original.saveAs(goodPath, "Fuzzed case"));
    }
    Bytes bytes = fileBytes(goodPath);
    const unsigned char indices[] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0xff, 0xff, 0xff, 0xff};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(indices), std::end(indices),
                          [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
    ASSERT_NE(at, bytes.end()) << "the face indices in the scene block";
    const unsigned char far[] = {0, 0, 0x75, 0x30};  // 30000
    std::copy(std::begin(far), std::end(far), at + 12);
    const std::string damagedPath = context.dir.file("damaged.qel");
    writeBytes(damagedPath, bytes);

    CaseFile c;
    context.messages.clear();
    std::vector<std::string> reports;
    setSceneErrorSink([&](const std::string& report) { reports.push_back(report); });
    ASSERT_TRUE(c.load(damagedPath, false)) << context.messages.lastText();
    EXPECT_TRUE(context.messages.texts().empty());
    EnvironmentModel& model = *c.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model();
    model.collectSurfacePatches();
    setSceneErrorSink(nullptr);
    ASSERT_EQ(context.messages.texts().size(), 1u);
    EXPECT_NE(context.messages.lastText().find(damagedPath), std::string::npos) << context.messages.lastText();
    EXPECT_NE(context.messages.lastText().find("IndexedFaceSet \"Lane\": coordinate index 30000"), std::string::npos)
        << context.messages.lastText();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("IndexedFaceSet \"Lane\": coordinate index 30000"), std::string::npos) << reports[0];
    EXPECT_EQ(model.info().patches.total(), 0);
    const std::string savedPath = context.dir.file("saved.qel");
    ASSERT_TRUE(c.saveAs(savedPath, c.title()));
    const Bytes saved = fileBytes(savedPath);
    const size_t scene = std::string(bytes.begin(), bytes.end()).find("#Inventor V2.1 binary");
    ASSERT_NE(scene, std::string::npos);
    EXPECT_EQ(Bytes(saved.end() - long(bytes.size() - scene), saved.end()), Bytes(bytes.begin() + long(scene), bytes.end()));
}

TEST_F(CaseFileFuzzTest, TruncatedCaseFiles)
{
    MutationPlan plan;
    plan.seed = 11;
    plan.truncations = 200;
    plan.flips = 0;
    plan.words = 0;
    runCaseMutants(context, plan);
}

TEST_F(CaseFileFuzzTest, CaseFilesWithFlippedBytes)
{
    MutationPlan plan;
    plan.seed = 12;
    plan.truncations = 0;
    plan.flips = 100;
    plan.words = 0;
    runCaseMutants(context, plan);
}

TEST_F(CaseFileFuzzTest, CaseFilesWithExtremeCountsAndOffsets)
{
    MutationPlan plan;
    plan.seed = 13;
    plan.truncations = 0;
    plan.flips = 0;
    plan.words = 110;
    runCaseMutants(context, plan);
}

TEST_F(CaseFileFuzzTest, CaseFilesWithExtremeWordsAnywhere)
{
    MutationPlan plan;
    plan.seed = 14;
    plan.truncations = 0;
    plan.flips = 0;
    plan.words = 90;
    plan.hotSpots = {0};
    runCaseMutants(context, plan);
}

namespace {

// The section of the owner as the container writes it, alone in memory.
Bytes sectionBytes(CaseFile& c, CaseSection which)
{
    CBinFile out;
    out.openMemory();
    EXPECT_TRUE(c.section(which).writeSection(out, c));
    return out.memory();
}

// Reads the bytes as the section of a case file of the version, full and as a database does.
void readSectionAs(CaseSection which, const Bytes& bytes, int32_t version)
{
    for (bool database : {false, true}) {
        CaseFile container(database);
        container.setFileVersion(version);
        CBinFile in;
        in.openMemory(bytes);
        try {
            container.section(which).readSection(in, 0, database, container);
        } catch (const CFileException&) {
        }
    }
}

}  // namespace

// Each section alone, read as every file version chooses its layout: the older layouts read the
// newer bytes as damaged data of their own.
TEST_F(CaseFileFuzzTest, SectionsOfEveryVersion)
{
    CaseFile original;
    fillCase(original);
    const int32_t versions[] = {99, 97, 92, 88, 85, 82, 80, 77, 70, 62, 57, 45, 40};
    uint64_t seed = 15;
    for (CaseSection which : {CaseSection::Humans, CaseSection::Vehicles, CaseSection::Tires, CaseSection::Environment}) {
        const Bytes good = sectionBytes(original, which);
        ASSERT_FALSE(good.empty());
        MutationPlan plan;
        plan.seed = seed++;
        plan.truncations = 8;
        plan.flips = 4;
        plan.words = 6;
        plan.hotSpots = {0, 4, 8, 12};
        for (int32_t version : versions) {
            readSectionAs(which, good, version);
            forEachMutant(good, plan, [&](const Mutant& m) { readSectionAs(which, m.bytes, version); });
        }
    }
}

// Words across a whole section overwritten with extreme values, read at the newest version: the
// counts, lengths and indexes inside the records, wherever they are.
void extremeWordsThrough(CaseSection which, size_t inputs)
{
    CaseFile original;
    fillCase(original);
    const int32_t extremes[] = {-1, 0x7fffffff, static_cast<int32_t>(0x80000000u), 100000};
    const Bytes good = sectionBytes(original, which);
    ASSERT_GE(good.size(), 4u);
    // Each value starts at another word.
    const size_t stride = std::max<size_t>(4, (good.size() / inputs + 3) & ~size_t(3));
    size_t k = 0;
    for (size_t at = 0; at + 4 <= good.size(); at += stride, ++k) {
        Bytes bytes = good;
        const size_t shifted = std::min(good.size() - 4, at + 4 * (k % 4));
        std::memcpy(bytes.data() + shifted, &extremes[k % 4], 4);
        CaseFile container(false);
        CBinFile in;
        in.openMemory(bytes);
        try {
            container.section(which).readSection(in, 0, false, container);
        } catch (const CFileException&) {
        }
    }
}

TEST_F(CaseFileFuzzTest, ExtremeWordsThroughTheHumanSection)
{
    extremeWordsThrough(CaseSection::Humans, 300);
}

TEST_F(CaseFileFuzzTest, ExtremeWordsThroughTheVehicleSection)
{
    extremeWordsThrough(CaseSection::Vehicles, 400);
}

TEST_F(CaseFileFuzzTest, ExtremeWordsThroughTheTireSection)
{
    extremeWordsThrough(CaseSection::Tires, 500);
}

TEST_F(CaseFileFuzzTest, ExtremeWordsThroughTheEnvironmentSection)
{
    extremeWordsThrough(CaseSection::Environment, 500);
}

// The newest file under the version text of older ones (and damaged texts): every section is read
// with an older layout. Failures keep the loaded case.
TEST_F(CaseFileFuzzTest, CaseFilesClaimingOtherVersions)
{
    const std::string goodPath = context.dir.file("good.qel");
    {
        CaseFile original;
        fillCase(original);
        ASSERT_TRUE(original.saveAs(goodPath, "Fuzzed case"));
    }
    const Bytes good = fileBytes(goodPath);
    CaseFile kept;
    ASSERT_TRUE(kept.load(goodPath, false));
    const std::string keptSummary = summary(kept);
    const char* texts[] = {"Version 9.7", "Version 9.2", "Version 8.8", "Version 8.5", "Version 8.2",
                           "Version 8.0", "Version 7.7", "Version 7.0", "Version 6.2", "Version 5.7",
                           "Version 4.5", "Version 1.0", "Version 0.0", "Version -9.9", "Version 1e30",
                           "Version nan", "Version", "", "Version 99999999999"};
    const std::string mutantPath = context.dir.file("mutant.qel");
    for (const char* text : texts) {
        for (size_t cut : {good.size(), good.size() / 2, size_t(400)}) {
            Bytes bytes(good.begin(), good.begin() + static_cast<long>(cut));
            std::memset(bytes.data(), 0, CaseFile::kTextBlock);
            std::memcpy(bytes.data(), text, std::strlen(text));
            writeBytes(mutantPath, bytes);
            if (kept.load(mutantPath, false)) {
                ASSERT_TRUE(kept.load(goodPath, false)) << text;
                continue;
            }
            ASSERT_EQ(summary(kept), keptSummary) << text << " " << cut;
            CaseFile database(true);
            database.load(mutantPath, true);
        }
    }
}

// A case whose environment scene names as textures pictures that no reader of the program reads
// (the damaged GIF that crashed the scene library's image plug-in, its kin, other formats): the
// case opens, the scene is read when first needed, each picture is told as refused and left
// empty, and the rest of the scene is there.
TEST_F(CaseFileFuzzTest, CaseWhoseTexturesNameUnreadablePicturesOpensAndSaysSo)
{
    const auto pictures = refusedPictures(std::string(VELDRA_TEST_DATA) + "/texture-damaged.gif", 60);
    const std::string path = context.dir.file("pictures.qel");
    std::vector<std::string> names;
    {
        CaseFile original;
        fillCase(original);
        SoSeparator* scene = sampleScene();
        for (size_t i = 0; i < pictures.size(); ++i) {
            names.push_back(context.dir.file("picture" + std::to_string(i) + ".gif"));
            writeBytes(names.back(), pictures[i].second);
            auto* texture = new SoTexture2;
            texture->filename.enableNotify(FALSE);
            texture->filename = names.back().c_str();
            scene->insertChild(texture, 0);
        }
        original.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model()->setScene(scene, false);
        ASSERT_TRUE(original.saveAs(path, "Pictures"));
    }
    std::vector<std::string> told;
    setRefusedPictureSink([&](const std::string& file) { told.push_back(file); });
    CaseFile c;
    context.messages.clear();
    ASSERT_TRUE(c.load(path, false)) << context.messages.lastText();
    EnvironmentModel& model = *c.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model();
    model.collectSurfacePatches();
    setRefusedPictureSink(nullptr);
    ASSERT_NE(model.sceneRoot(), nullptr);
    EXPECT_NE(SoNode::getByName("Kerb"), nullptr);
    // The damaged GIF and the other formats are refused; a mutant that is still a sound GIF reads.
    for (size_t i : {size_t(0), pictures.size() - 1, pictures.size() - 2})
        EXPECT_NE(std::find(told.begin(), told.end(), names[i]), told.end()) << pictures[i].first;
    EXPECT_TRUE(context.messages.texts().empty()) << context.messages.lastText();
}

// A case whose environment scene names a pipe, a folder and a device as textures (files made so
// after the case was saved): the case opens and the scene is read when first needed, without
// waiting on the pipe; each name is reported once and left out, and the rest of the scene is
// there, also after the case is saved again.
TEST_F(CaseFileFuzzTest, CaseWhoseTexturesNameNoRegularFilesOpensWithoutWaiting)
{
    const std::string pipe = context.dir.file("pipe.png");
    const std::string folder = context.dir.file("folder.png");
    const std::string path = context.dir.file("textures.qel");
    {
        CaseFile original;
        fillCase(original);
        SoSeparator* scene = sampleScene();
        for (const std::string& name : {pipe, folder, std::string("/dev/zero")}) {
            auto* texture = new SoTexture2;
            // Not loaded here: only the name goes into the case.
            texture->filename.enableNotify(FALSE);
            texture->filename = name.c_str();
            scene->insertChild(texture, 0);
        }
        original.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model()->setScene(scene, false);
        ASSERT_TRUE(original.saveAs(path, "Textures"));
    }
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const Bytes bytes = fileBytes(path);
    // A hang ends the test program rather than the whole run's time.
    alarm(300);

    CaseFile c;
    context.messages.clear();
    std::vector<std::string> reports;
    setSceneErrorSink([&](const std::string& report) { reports.push_back(report); });
    ASSERT_TRUE(c.load(path, false)) << context.messages.lastText();
    EnvironmentModel& model = *c.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model();
    model.collectSurfacePatches();
    setSceneErrorSink(nullptr);
    alarm(0);
    ASSERT_NE(model.sceneRoot(), nullptr);
    for (const std::string& name : {pipe, folder, std::string("/dev/zero")}) {
        const auto said = std::count_if(reports.begin(), reports.end(), [&](const std::string& report) {
            return report.find("ErSceneFileNotRegular") != std::string::npos &&
                   report.find(name) != std::string::npos;
        });
        EXPECT_EQ(said, 1) << name;
    }
    EXPECT_NE(SoNode::getByName("Kerb"), nullptr);
    EXPECT_NE(SoNode::getByName("Lane"), nullptr);
    EXPECT_TRUE(context.messages.texts().empty()) << context.messages.lastText();

    // Saved again, the case keeps the rest of its scene; the names left out are gone.
    const std::string savedPath = context.dir.file("saved.qel");
    ASSERT_TRUE(c.saveAs(savedPath, c.title()));
    CaseFile reopened;
    reports.clear();
    setSceneErrorSink([&](const std::string& report) { reports.push_back(report); });
    ASSERT_TRUE(reopened.load(savedPath, false)) << context.messages.lastText();
    EnvironmentModel& again = *reopened.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model();
    again.collectSurfacePatches();
    setSceneErrorSink(nullptr);
    ASSERT_NE(again.sceneRoot(), nullptr);
    EXPECT_TRUE(reports.empty()) << reports.front();
    SoSearchAction search;
    search.setName("Kerb");
    search.apply(again.sceneRoot());
    EXPECT_NE(search.getPath(), nullptr);
}
