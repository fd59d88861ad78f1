// A whole calculation without any window: a case built from the shipped generic database, an
// event run through the stand-in method, saved and opened again.
#include "calc/PhysicsLinkUi.h"
#include "calc/PhysicsProcess.h"
#include "calc/tests/CalcTestSupport.h"
#include "foundation/AppServices.h"
#include "foundation/FormatText.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/TireManager.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableShapeKit.h"
#include "platform/tests/TempDir.h"

#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoSeparator.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace {

const std::string kShippedDatabase = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/DB/generic.DB";
const std::string kMethods = std::string(VELDRA_BUILD_ROOT) + "/resources/SupportFiles/CalcMethods/";
constexpr float kPi = 3.14159265f;

// The plain link window of a program without windows, plus what it was asked to show.
class HeadlessUi : public PlainPhysicsLinkUi {
public:
    void postMessage(const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        posted.push_back(text);
    }
    void showMessageNow(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> posted;
    std::vector<std::string> shown;

private:
    std::mutex mutex_;
};

struct Start {
    float x, y, yaw, speed, yawRate;
};

// Vehicle 1 on the default surface, vehicle 2 on a patch of lower friction.
constexpr Start kStarts[2] = {{0.0f, 0.0f, 0.0f, 600.0f, 0.0f}, {0.0f, 800.0f, kPi / 2, 400.0f, 0.2f}};
constexpr float kPatchFriction = 0.4f;

EnSurfacePatch patchAround(float x, float y, float friction)
{
    EnSurfacePatch patch;
    std::memset(&patch, 0, sizeof patch);
    const float corners[3][3] = {{x - 2000, y - 300, 0}, {x + 2000, y - 300, 0}, {x, y + 3000, 0}};
    std::memcpy(patch.corners, corners, sizeof corners);
    patch.normal[2] = 1;
    patch.surfaceType = 2;
    patch.one = 1;
    MaterialProperties material;
    material.initAsphalt();
    material.value[5] = friction;
    std::memcpy(patch.material, &material, sizeof patch.material);
    return patch;
}

// The event of the test: both vehicles at their starts, the human in the driver's seat of the first.
CalcNode* buildEvent(CaseFile& caseFile, const std::vector<int32_t>& vehicleIds, int32_t humanId)
{
    auto* events = caseFile.sectionAs<CalcManager>(CaseSection::Events);
    auto* e = new CalcNode(events);
    events->addEvent(e);
    std::strcpy(e->calcMethodName, "TALVEC");
    std::snprintf(e->eventName, sizeof e->eventName, "TALVEC, slide");
    std::strcpy(e->info.eventTitle, "slide");
    e->setCalcMethodDefaults();
    e->info.simControls.outputInterval = 0.05f;
    e->info.simControls.maxTime = 10.0f;
    e->info.numVehicles = int32_t(vehicleIds.size());
    for (size_t i = 0; i < vehicleIds.size(); ++i) {
        e->info.vehicleIds[i] = vehicleIds[i];
        CaVeDataNode& v = addVehicle(*e, vehicleIds[i]);
        v.takeCaseVehicle("headless test");
        v.recomputeTireTerrain();
        PosVel& p = v.records.positions[0];
        p.isUsed = 1;
        p.xPos = kStarts[i].x;
        p.yPos = kStarts[i].y;
        p.zPos = 20;
        p.yaw = kStarts[i].yaw;
        p.uVel = kStarts[i].speed;
        p.totalVel = kStarts[i].speed;
        p.yawRate = kStarts[i].yawRate;
    }
    e->info.numHumans = 1;
    e->info.humanIds[0] = humanId;
    CaHuDataNode& h = addHuman(*e, humanId);
    for (int s = 0; s < HumanPositions::kSegments; ++s) {
        PosVel& p = h.positions.at(0, s);
        p.isUsed = 1;
        p.xPos = kStarts[0].x + 10.0f + float(s);
        p.yPos = kStarts[0].y + 15.0f;
        p.zPos = 20.0f + float(s);
    }
    e->InitVehicleNodeCopies();
    e->addObjectVariables();
    e->markDirty("DirtyTest");
    return e;
}

// The speed a vehicle slides with at time t, starting at v0 with deceleration a.
float slideSpeed(float v0, float a, float t)
{
    return std::max(0.0f, v0 - a * t);
}

// What the run left in the event, checked against the formulas of a slide at mu x g.
void checkEvent(const CalcNode& e, float gravity, const std::string& when)
{
    SCOPED_TRACE(when);
    EXPECT_EQ(e.calculated, 1);
    EXPECT_EQ(e.needsRecalc, 0);
    EXPECT_EQ(e.hasResults, 1);
    const float mus[2] = {0.7f, kPatchFriction};
    ASSERT_EQ(e.vehicleData.count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("vehicle " + std::to_string(i + 1));
        const CaVeDataNode& v = *e.vehicleData.vehicleAt(i);
        const float v0 = kStarts[i].speed;
        const float a = mus[i] * gravity;
        const float stop = v0 / a;
        // The set-up names what the stand-in computes, and nothing else.
        EXPECT_EQ(v.outputSetup.kinematic[8], 1) << "speed";
        EXPECT_EQ(v.outputSetup.kinematic[0], 1) << "x";
        EXPECT_EQ(v.outputSetup.kinematic[6], 0) << "not computed";
        EXPECT_EQ(v.outputSetup.kinetic[0], 0) << "no forces";
        ASSERT_GE(v.outputTrack.count(), 10);
        float previous = -1;
        for (int32_t k = 0; k < v.outputTrack.count(); ++k) {
            const CaVeOutputTrackNode& step = *v.outputTrack.stepAt(k);
            EXPECT_GT(step.time, previous);
            previous = step.time;
            EXPECT_NEAR(step.kinematic[8], slideSpeed(v0, a, step.time), 0.05f) << "t=" << step.time;
            const bool sliding = step.time < stop;
            EXPECT_NEAR(step.kinematic[18], sliding ? a : 0.0f, 0.01f) << "t=" << step.time;
        }
        const CaVeOutputTrackNode& last = *v.outputTrack.stepAt(v.outputTrack.count() - 1);
        EXPECT_NEAR(last.kinematic[8], 0.0f, 0.05f) << "at rest at the end";
        // The distance to rest along the initial heading: v0^2 / (2 a).
        const float d = v0 * v0 / (2 * a);
        EXPECT_NEAR(last.kinematic[0], kStarts[i].x + d * std::cos(kStarts[i].yaw), 0.5f);
        EXPECT_NEAR(last.kinematic[1], kStarts[i].y + d * std::sin(kStarts[i].yaw), 0.5f);
        EXPECT_NEAR(last.kinematic[5], kStarts[i].yaw + kStarts[i].yawRate * stop, 1e-3f) << "heading turned until rest";
        // Key results: initial speed and deceleration, final speed.
        const RPT_RECON_KEY_RESULTS_DATA* key = v.reconKeyResults();
        ASSERT_NE(key, nullptr);
        EXPECT_NEAR(key->initialVelocity, v0, 1e-3f);
        EXPECT_NEAR(key->initialDecel, a, 1e-3f);
        EXPECT_NEAR(key->finalVelocity, 0.0f, 1e-3f);
        EXPECT_EQ(key->deltaV, 0.0f) << "no collision claimed";
        // The momentum diagrams: per unit of mass, the speed along the heading before, at rest after.
        for (const RPT_MOMENTUM_DIAGRAM_DAMAGE* momentum : {e.momentumDamage(), e.momentumScene()}) {
            ASSERT_NE(momentum, nullptr);
            EXPECT_EQ(momentum->entries[i].id, v.id());
            EXPECT_NEAR(momentum->entries[i].first[0], v0 * std::cos(kStarts[i].yaw), 0.01f);
            EXPECT_NEAR(momentum->entries[i].first[1], v0 * std::sin(kStarts[i].yaw), 0.01f);
            EXPECT_NEAR(momentum->entries[i].second[0], 0.0f, 0.01f);
        }
        // The damage profile: a front profile of three zones without crush.
        const RPT_DAMAGE_PROFILE_DATA* profile = e.damageProfile();
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->count, 2);
        EXPECT_EQ(profile->entries[i].id, v.id());
        EXPECT_EQ(profile->entries[i].damage.CDC[2], 'F');
        EXPECT_EQ(profile->entries[i].damage.numZones, 3);
        EXPECT_FLOAT_EQ(profile->entries[i].damage.width, 60.0f);
        EXPECT_FLOAT_EQ(profile->entries[i].damage.crushDepths[0], 0.0f);
    }
    // The event lasts until the slower-stopping vehicle rests.
    const float end = std::max(kStarts[0].speed / (0.7f * gravity), kStarts[1].speed / (kPatchFriction * gravity));
    EXPECT_NEAR(e.getEndTime(), end, 1e-3f);

    // The human rides with the first vehicle: its pelvis keeps its offset to the vehicle.
    ASSERT_EQ(e.humanData.count(), 1);
    const CaHuDataNode& h = *e.humanData.humanAt(0);
    const CaVeDataNode& carrier = *e.vehicleData.vehicleAt(0);
    ASSERT_EQ(h.outputTrack.count(), carrier.outputTrack.count());
    for (int32_t k = 0; k < h.outputTrack.count(); k += 7) {
        const CaHuOutputTrackNode& hs = *h.outputTrack.stepAt(k);
        const CaVeOutputTrackNode& vs = *carrier.outputTrack.stepAt(k);
        EXPECT_NEAR(hs.kinematic[0] - vs.kinematic[0], 10.0f, 0.01f);
        EXPECT_NEAR(hs.kinematic[1] - vs.kinematic[1], 15.0f, 0.01f);
    }

    // The messages report says what was computed; the results table has a row per vehicle.
    const MsgList* text = e.report.section(MsgReport::sectionOfType(97));
    ASSERT_NE(text, nullptr);
    const std::string said = getMsgListText(*text).value_or("");
    EXPECT_NE(said.find("Stand-in method TALVEC"), std::string::npos) << said;
    EXPECT_NE(said.find("mu x g"), std::string::npos) << said;
    EXPECT_NE(said.find("Not computed"), std::string::npos) << said;
    const MsgList* table = e.report.section(MsgReport::sectionOfType(100));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), 1u);
    auto* results = dynamic_cast<const TableMsg*>(table->front().get());
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->rows(), 2);
    EXPECT_EQ(results->columns(), 6);
    // As the Results report shows it (display units, g at the case's gravity): each vehicle by
    // its name, with its start speed, deceleration, time and distance to rest.
    const ScopedGravity caseGravity(gravity);
    const std::string shown = getMsgListText(*table).value_or("");
    EXPECT_NE(shown.find("Time to rest"), std::string::npos) << shown;
    const Resources& units = *theResources();
    for (int i = 0; i < 2; ++i) {
        const CaVeDataNode& v = *e.vehicleData.vehicleAt(i);
        const float v0 = kStarts[i].speed, a = mus[i] * gravity;
        const std::string name = v.getName();
        ASSERT_FALSE(name.empty());
        const size_t row = shown.find(name);
        ASSERT_NE(row, std::string::npos) << name << "\n" << shown;
        const std::string line = shown.substr(row, shown.find('\n', row) - row);
        for (const std::string& value : {formatText("%.2f", mus[i]), formatText("%.1f", units.convertUnits(3, v0, 1)),
                                         formatText("%.1f", units.convertUnits(6, a, 1)),
                                         formatText("%.2f", v0 / a), formatText("%.1f", units.convertUnits(1, v0 * v0 / (2 * a), 1))})
            EXPECT_NE(line.find(value), std::string::npos) << value << " in\n" << line;
    }
}

// The sections a case holds, as the program registers them.
void registerSections()
{
    registerHumanSection();
    registerVehicleSection();
    registerTireSection();
    registerEnvironmentSection();
    registerEventSection();
}

// A road of one triangle under the second vehicle's whole slide, clear of the first vehicle; it
// faces up (z points down), as the surface filter wants.
PickableShapeKit* headlessRoadKit()
{
    initKitClasses();
    auto* kit = new PickableShapeKit;
    kit->setSurfaceType(PickableShapeKit::EdTypeRoad);
    kit->poName = "Asphalt";
    auto* object = static_cast<SoShapeKit*>(kit->getPart("poObject", TRUE));
    auto* coords = static_cast<SoCoordinate3*>(object->getPart("coordinate3", TRUE));
    const float x = kStarts[1].x - 2000, y = kStarts[1].y - 300;
    coords->point.set1Value(0, x, y, 0);
    coords->point.set1Value(1, x, y + 5000, 0);
    coords->point.set1Value(2, x + 5000, y, 0);
    auto* face = new SoIndexedFaceSet;
    const int32_t index[] = {0, 1, 2, -1};
    face->coordIndex.setValues(0, 4, index);
    object->setPart("shape", face);
    return kit;
}

// How the ground of lower friction under the second vehicle comes into the environment: a patch
// put straight into the list sent, or a road of the scene whose material's friction was changed,
// gathered into patches as before an event is sent.
enum class Ground { PatchList, RoadOfTheScene };

// Two vehicles (no trailer) and a human of the shipped database in the case, ground of lower
// friction under the second vehicle, and the event. Null when the database lacks them.
CalcNode* buildCase(CaseFile& c, CaseFile& database, Ground ground = Ground::PatchList)
{
    auto* dbVehicles = database.sectionAs<VehicleManager>(CaseSection::Vehicles);
    auto* dbHumans = database.sectionAs<HumanManager>(CaseSection::Humans);
    if (!dbVehicles || !dbHumans || dbHumans->count() < 1)
        return nullptr;
    std::vector<int32_t> vehicleIds;
    for (int i = 0; i < dbVehicles->count() && vehicleIds.size() < 2; ++i) {
        const auto& source = *static_cast<VehicleNode*>(dbVehicles->nodeAt(i));
        if (source.info.description.Type == 5)
            continue;
        auto* v = new VehicleNode(false);
        v->copyData(source);
        const int32_t id = vehicleIds.empty() ? kVehicle1 : kVehicle2;
        c.sectionAs<VehicleManager>(CaseSection::Vehicles)->addNode(v, id);
        vehicleIds.push_back(id);
    }
    if (vehicleIds.size() != 2)
        return nullptr;
    auto* human = new HumanNode(true);
    human->copyData(*dbHumans->humanAt(0));
    human->info.location = 0;  // the driver of the first vehicle
    human->setSourceName("generic.DB");
    c.sectionAs<HumanManager>(CaseSection::Humans)->addNode(human, kHuman1);

    auto* holder = c.sectionAs<EnvironmentHolder>(CaseSection::Environment);
    if (!holder || !holder->model())
        return nullptr;
    EnvironmentModel& environment = *holder->model();
    if (ground == Ground::PatchList) {
        EnPatchList& patches = environment.info().patches;
        patches.merged.push_back(patchAround(kStarts[1].x, kStarts[1].y, kPatchFriction));
        patches.roadCount = 1;
    } else {
        PickableShapeKit* road = headlessRoadKit();
        auto* root = new SoSeparator;
        root->addChild(road);
        environment.setScene(root, false);
        // The road's physical data changed as the material dialog leaves it: asphalt with a
        // "Friction" of 0.4.
        MaterialProperties material;
        material.initAsphalt();
        material.value[5] = kPatchFriction;
        road->setSurfaceProperties(material);
        environment.collectSurfacePatches();
    }
    return buildEvent(c, vehicleIds, kHuman1);
}

}  // namespace

TEST(HeadlessCalculation, ACaseFromTheGenericDatabaseRunsSavesAndReopens)
{
    ShippedLanguage language;
    MessageRecorder boxes;
    TempDir dir;
    registerSections();
    CaseFile database(true);
    ASSERT_TRUE(database.load(kShippedDatabase, true)) << boxes.lastText();

    const std::string path = dir.file("slide.qel");
    float gravity = 0;
    {
        CaseFile c;
        CalcNode* e = buildCase(c, database);
        ASSERT_NE(e, nullptr);
        gravity = e->gravity();
        ASSERT_GT(gravity, 0);
        EXPECT_EQ(e->needsRecalc, 1);

        HeadlessUi ui;
        e->setLinkUi(&ui);
        PhysicsProcess process(&ui);
        process.setMethodsFolder(kMethods);
        ASSERT_TRUE(process.Start(e)) << boxes.lastText();
        ASSERT_TRUE(process.SendAndVerify()) << boxes.lastText();
        EXPECT_TRUE(process.Run());
        if (process.IsConnected())
            process.Stop();
        EXPECT_TRUE(ui.shown.empty()) << ui.shown.front();
        EXPECT_TRUE(ui.posted.empty()) << ui.posted.front();
        e->setLinkUi(nullptr);
        checkEvent(*e, gravity, "after the run");
        ASSERT_TRUE(c.saveAs(path, "Slide")) << boxes.lastText();
    }

    CaseFile back;
    ASSERT_TRUE(back.load(path, false)) << boxes.lastText();
    auto* events = back.sectionAs<CalcManager>(CaseSection::Events);
    ASSERT_EQ(events->count(), 1);
    checkEvent(*events->eventAt(0), gravity, "reopened");
    EXPECT_TRUE(boxes.texts().empty()) << boxes.lastText();
}

TEST(HeadlessCalculation, AMethodDyingMidRunLeavesTheEventNotCalculatedAndSaysSo)
{
    ShippedLanguage language;
    MessageRecorder boxes;
    registerSections();
    CaseFile database(true);
    ASSERT_TRUE(database.load(kShippedDatabase, true)) << boxes.lastText();
    CaseFile c;
    CalcNode* e = buildCase(c, database);
    ASSERT_NE(e, nullptr);
    // A run done before: the event counts as calculated until the new run breaks off.
    e->calculated = 1;
    e->clearDirty();

    HeadlessUi ui;
    e->setLinkUi(&ui);
    PhysicsProcess process(&ui);
    process.setMethodsFolder(kMethods);
    process.setExtraEnvironment({"VELDRA_STANDIN_DIE=run"});
    ASSERT_TRUE(process.Start(e));
    ASSERT_TRUE(process.SendAndVerify());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(process.Run());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << "the program goes on";
    EXPECT_FALSE(process.IsConnected());
    EXPECT_EQ(e->calculated, 0);
    EXPECT_EQ(e->needsRecalc, 1);
    EXPECT_EQ(std::string(e->dirtyReason), languageText("DirtyCalculationIncomplete"));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0], languageText("ErMethodEndedDuringRun"));
    // The steps before the end stay, the last one before half of the run.
    const CaVeDataNode& v = *e->vehicleData.vehicleAt(0);
    EXPECT_GT(v.outputTrack.count(), 0);
    EXPECT_LT(e->getEndTime(), 0.5f * kStarts[1].speed / (kPatchFriction * e->gravity()) + 0.06f);

    // The program stays usable: the same event runs to its end now.
    process.setExtraEnvironment({});
    ASSERT_TRUE(process.Start(e));
    ASSERT_TRUE(process.SendAndVerify());
    EXPECT_TRUE(process.Run());
    e->setLinkUi(nullptr);
    checkEvent(*e, e->gravity(), "run again");
}

// A method whose steps of every second round name 65,536 contacts without their values: under a
// method that takes contacts (the event has no interactions) those steps are refused, counted,
// and said once at the run's end; the event holds the other steps and is not shown as plainly
// calculated. Under one that takes no contacts the same steps are taken, holding none. Either
// way the case saves and reopens.
TEST(HeadlessCalculation, HostileStepCountsAreRefusedOrTakenAndTheCaseSavesAndReopens)
{
    ShippedLanguage language;
    MessageRecorder boxes;
    TempDir dir;
    registerSections();
    CaseFile database(true);
    ASSERT_TRUE(database.load(kShippedDatabase, true)) << boxes.lastText();
    struct Case {
        const char* method;
        bool refused;
    };
    for (const Case& c : {Case{"TALVEC", true}, Case{"MORDEX", false}}) {
        SCOPED_TRACE(c.method);
        const std::string path = dir.file(std::string(c.method) + ".qel");
        int32_t steps = 0;
        std::string reason;
        {
            CaseFile file;
            CalcNode* e = buildCase(file, database);
            ASSERT_NE(e, nullptr);
            std::strcpy(e->calcMethodName, c.method);
            HeadlessUi ui;
            e->setLinkUi(&ui);
            PhysicsProcess process(&ui);
            process.setMethodsFolder(kMethods);
            process.setExtraEnvironment({"VELDRA_STANDIN_HOSTILE=counts", "VELDRA_STANDIN_STEPS=6"});
            ASSERT_TRUE(process.Start(e)) << boxes.lastText();
            ASSERT_TRUE(process.SendAndVerify()) << boxes.lastText();
            EXPECT_TRUE(process.Run());
            if (process.IsConnected())
                process.Stop();
            e->setLinkUi(nullptr);
            EXPECT_TRUE(ui.shown.empty()) << ui.shown.front();
            const CaVeDataNode& v = *e->vehicleData.vehicleAt(0);
            steps = v.outputTrack.count();
            for (int32_t k = 0; k < steps; ++k)
                EXPECT_EQ(v.outputTrack.stepAt(k)->contactCount, 0) << k;
            if (c.refused) {
                // Rounds 1, 3 and 5 of both vehicles: six steps, said in one message.
                EXPECT_EQ(steps, 3);
                ASSERT_EQ(ui.posted.size(), 1u);
                EXPECT_EQ(ui.posted[0], formatText(languageText("ErMethodStepsRefused"), 6,
                                                   "vehicle step with more contacts than the event has interactions"));
                EXPECT_EQ(e->needsRecalc, 1);
                EXPECT_EQ(std::string(e->dirtyReason), formatText(languageText("DirtyStepsRefused"), 6));
            } else {
                EXPECT_EQ(steps, 6);
                EXPECT_TRUE(ui.posted.empty()) << ui.posted.front();
                EXPECT_EQ(e->needsRecalc, 0);
            }
            EXPECT_EQ(e->refusedSteps(), 0) << "said once";
            reason = e->dirtyReason;
            ASSERT_TRUE(file.saveAs(path, "Hostile")) << boxes.lastText();
        }
        EXPECT_LT(std::filesystem::file_size(path), 20u * 1024 * 1024);
        CaseFile back;
        ASSERT_TRUE(back.load(path, false)) << boxes.lastText();
        auto* events = back.sectionAs<CalcManager>(CaseSection::Events);
        ASSERT_EQ(events->count(), 1);
        const CalcNode& e = *events->eventAt(0);
        EXPECT_EQ(e.vehicleData.vehicleAt(0)->outputTrack.count(), steps);
        EXPECT_EQ(std::string(e.dirtyReason), reason);
        EXPECT_TRUE(boxes.texts().empty()) << boxes.lastText();
    }
}

TEST(HeadlessCalculation, TheFrictionOfARoadOfTheSceneReachesTheMethod)
{
    ShippedLanguage language;
    MessageRecorder boxes;
    registerSections();
    CaseFile database(true);
    ASSERT_TRUE(database.load(kShippedDatabase, true)) << boxes.lastText();
    CaseFile c;
    CalcNode* e = buildCase(c, database, Ground::RoadOfTheScene);
    ASSERT_NE(e, nullptr);
    const EnPatchList& patches = c.sectionAs<EnvironmentHolder>(CaseSection::Environment)->model()->info().patches;
    ASSERT_EQ(patches.roadCount, 1);
    ASSERT_EQ(patches.total(), 1);

    HeadlessUi ui;
    e->setLinkUi(&ui);
    PhysicsProcess process(&ui);
    process.setMethodsFolder(kMethods);
    ASSERT_TRUE(process.Start(e)) << boxes.lastText();
    ASSERT_TRUE(process.SendAndVerify()) << boxes.lastText();
    EXPECT_TRUE(process.Run());
    if (process.IsConnected())
        process.Stop();
    e->setLinkUi(nullptr);
    EXPECT_TRUE(ui.shown.empty()) << ui.shown.front();
    // The method slides each vehicle at the friction of the ground it received under it: the
    // road's 0.4 under the second, its default 0.7 elsewhere.
    checkEvent(*e, e->gravity(), "a road of friction 0.4 under the second vehicle");
}
