// The Video Creator with ten events of the same four vehicles from the shipped database, each
// event with full tracks (20,000 output steps by default) and shifted to start where the one
// before it ends, so that every vehicle is handed from event to event nine times.
// 1. Frame time: the playback scene (one animation kit per vehicle, a model per event) drawn
//    offscreen into a 1280 x 720 frame buffer while the global "time" runs over the ten events,
//    beside the same kits in one event's scene over that event's time, frame by frame in the
//    same run (goal: within 1.2x).
// 2. Apply: the sync table and the playback scene built for the ten events, beside
//    CalcNode::buildSceneGraph of the same ten events, alternated in the same run (goal: within 2x).
// The tracks take about 5 GB at 20,000 steps (--steps makes them shorter).
// Needs an OpenGL context: run under the X virtual framebuffer, for example
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ./veldra_video_creator_bench
// Options: --frames N, --steps N, --rounds N, --png PATH (one frame of the playback, and PATH
// with "-event" before its extension for the event's scene).
#include "calc/CalcManager.h"
#include "bench/SceneBenchSupport.h"
#include "calc/CalcNode.h"
#include "foundation/CaseFile.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleAnimationKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "kits/vehicle/WheelSystemKit.h"
#include "model/EnvironmentHolder.h"
#include "model/HumanManager.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"
#include "results/PlaybackManager.h"
#include "results/PlaybackNode.h"
#include "results/PlaybackScene.h"
#include "results/PreviewNode.h"
#include "results/SyncTable.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace scenebench;

constexpr int kEvents = 10;
constexpr int kVehicles = 4;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kStepSeconds = 0.001f;
// How far each vehicle travels in one event (centimetres along +x).
constexpr float kLegLength = 500.0f;

struct Options {
    int frames = 300;
    int steps = 20000;
    int rounds = 3;
    std::string png;
};

Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--frames")
            o.frames = std::max(2, std::atoi(argv[i + 1]));
        else if (key == "--steps")
            o.steps = std::max(2, std::atoi(argv[i + 1]));
        else if (key == "--rounds")
            o.rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (key == "--png")
            o.png = argv[i + 1];
    }
    return o;
}

// Vehicle i in event k at the event's own time t of a leg of length T: one row of four, each
// vehicle going on from where the event before left it, with a weave and a turn of the yaw.
void vehiclePose(int i, int k, float t, float T, float kinematic[ve_out::kKinematic])
{
    const float s = t / T;
    kinematic[0] = kLegLength * (float(k) + s);
    kinematic[1] = 320.0f * float(i) + 60.0f * std::sin(6.2831853f * s);
    kinematic[2] = 0.0f;
    kinematic[5] = 0.3f * std::sin(6.2831853f * s);
    kinematic[10] = kLegLength / T;
}

struct Bench {
    Resources resources;
    std::unique_ptr<CaseFile> file;
    CalcManager* events = nullptr;
    PlaybackManager* results = nullptr;
    std::vector<CalcNode*> played;
    std::vector<int32_t> vehicleIds;
    float legTime = 0.0f;
};

bool loadCase(Bench& b)
{
    if (!startProgram(b.resources))
        return false;
    registerPlaybackSection();
    createDatabaseCatalog(0, genericDatabasePath());
    VdbCatalog* catalog = theVdbCatalog();
    b.file = std::make_unique<CaseFile>();
    auto* vehicles = b.file->sectionAs<VehicleManager>(CaseSection::Vehicles);
    b.events = b.file->sectionAs<CalcManager>(CaseSection::Events);
    b.results = b.file->sectionAs<PlaybackManager>(CaseSection::Playback);
    if (!catalog || catalog->vehicles().empty() || !vehicles || !b.events || !b.results) {
        std::fprintf(stderr, "the generic database is missing\n");
        return false;
    }
    for (int i = 0; i < kVehicles; ++i) {
        const int32_t id = addCatalogVehicle(*catalog, *b.file, *vehicles, i);
        if (id == 0)
            return false;
        b.vehicleIds.push_back(id);
    }
    return true;
}

// Event k: the four vehicles at the place where event k - 1 leaves them.
CalcNode* makeEvent(Bench& b, int k)
{
    auto* e = new CalcNode(b.events);
    b.events->addEvent(e);
    std::snprintf(e->eventName, sizeof e->eventName, "Leg %d", k + 1);
    e->info.numVehicles = kVehicles;
    for (int i = 0; i < kVehicles; ++i) {
        e->info.vehicleIds[i] = b.vehicleIds[size_t(i)];
        auto node = std::make_unique<CaVeDataNode>();
        PosVel& p = node->records.positions[0];
        p.isUsed = 1;
        p.xPos = kLegLength * float(k);
        p.yPos = 320.0f * float(i);
        e->vehicleData.add(std::move(node), b.vehicleIds[size_t(i)]);
        CalcObjectEntry& entry = e->header.objectEntries[e->header.numObjectEntries++];
        entry = CalcObjectEntry {};
        entry.headId = b.vehicleIds[size_t(i)];
    }
    e->header.words[CALC_HEADER::firstPositionWord / 4] = 1;
    e->InitVehicleNodeCopies();
    return e;
}

// A finished run's tracks; the wheels keep the places their kits gave them and spin.
void fillTracks(Bench& b, CalcNode& e, int k, int steps)
{
    const float T = kStepSeconds * float(steps - 1);
    b.legTime = T;
    for (int i = 0; i < kVehicles; ++i) {
        CaVeDataNode& node = *e.vehicleData.findVehicle(b.vehicleIds[size_t(i)]);
        const WheelPlaces wheels(node.getVehicleKit(0));
        for (int n = 0; n < steps; ++n) {
            auto step = std::make_unique<CaVeOutputTrackNode>();
            const float t = kStepSeconds * float(n);
            step->time = t;
            vehiclePose(i, k, t, T, step->kinematic);
            for (int a = 0; a < 3; ++a)
                for (int s = 0; s < 2; ++s)
                    wheels.wheel(step->wheels, a, s, t);
            node.outputTrack.append(std::move(step));
        }
    }
    e.hasResults = 1;
    e.calculated = 1;
}

// A camera looking down at a slant on the objects of a scene at a time.
SoSeparator* viewedRoot(SoNode* scene, SoNode* objects, float at)
{
    auto* camera = new SoPerspectiveCamera;
    auto* light = new SoDirectionalLight;
    light->direction.setValue(0.3f, 0.4f, 1.0f);
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(camera);
    root->addChild(light);
    root->addChild(scene);
    setTime(at);
    camera->position.setValue(0.0f, -900.0f, -2500.0f);
    camera->pointAt(SbVec3f(0.0f, 480.0f, 0.0f), SbVec3f(0, 0, -1));
    camera->viewAll(objects, SbViewportRegion(kWidth, kHeight), 1.0f);
    camera->nearDistance = 10.0f;
    camera->farDistance = 20000.0f;
    return root;
}

int triangles(SoNode* root)
{
    SoGetPrimitiveCountAction count(SbViewportRegion(kWidth, kHeight));
    count.apply(root);
    return count.getTriangleCount();
}

std::string withSuffix(const std::string& path, const std::string& suffix)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path + suffix : path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    QGuiApplication app(argc, argv);
    Bench b;
    auto start = Clock::now();
    if (!loadCase(b))
        return 1;
    for (int k = 0; k < kEvents; ++k) {
        CalcNode* e = makeEvent(b, k);
        // The scene as the event first shows it places the wheels; then the tracks.
        e->buildSceneGraph();
        fillTracks(b, *e, k, options.steps);
        e->buildSceneGraph();
        b.played.push_back(e);
    }
    const float T = b.legTime;
    std::printf("%d events of %d vehicles, %d steps each (%.0f ms to make)\n", kEvents, kVehicles, options.steps,
                msSince(start));

    // The Video Creator's node over one trajectory window per event; event k starts at k T.
    auto owned = std::make_unique<PlaybackNode>(b.results);
    PlaybackNode& node = *owned;
    for (int k = 0; k < kEvents; ++k) {
        CalcNode& e = *b.played[size_t(k)];
        e.report.setTimes(float(k) * T, 0.0f, T);
        e.setPlaybackTimes(float(k) * T, 0.0f, T);
        node.windows.ids[node.windows.count++] =
            b.results->addResultNode(std::make_unique<PreviewNode>(b.results, 15, e.id()));
    }
    b.results->addResultNode(std::move(owned));
    PlaybackNode::setSyncTableBuilder([](PlaybackNode& n) -> std::unique_ptr<PlaybackDrivers> {
        return SyncTable::build(n, [](int) { return true; });
    });

    // ---- Apply beside building the events' scenes, alternated.
    std::vector<double> applyMs, buildMs;
    for (int round = 0; round < options.rounds; ++round) {
        start = Clock::now();
        node.rebuildSyncTable();
        node.makeScene();
        applyMs.push_back(msSince(start));
        start = Clock::now();
        for (CalcNode* e : b.played)
            e->buildSceneGraph();
        buildMs.push_back(msSince(start));
        std::printf("round %d: apply %.1f ms, buildSceneGraph of the %d events %.1f ms, ratio %.4f\n", round + 1,
                    applyMs.back(), kEvents, buildMs.back(), applyMs.back() / buildMs.back());
    }
    // The playback scene over the scenes the events have now.
    node.rebuildSyncTable();
    node.makeScene();
    const double bestApply = *std::min_element(applyMs.begin(), applyMs.end());
    const double bestBuild = *std::min_element(buildMs.begin(), buildMs.end());
    std::printf("apply: best %.1f ms beside buildSceneGraph best %.1f ms, ratio %.4f (goal 2)\n", bestApply,
                bestBuild, bestApply / bestBuild);
    const PlaybackScene* scene = node.playbackScene();
    if (!scene || int(scene->vaks().size()) != kVehicles) {
        std::fprintf(stderr, "the playback scene has %zu vehicle kits, not %d\n", scene ? scene->vaks().size() : 0,
                     kVehicles);
        return 1;
    }
    std::printf("playback scene: %zu vehicle kits of %d models each\n", scene->vaks().size(),
                scene->vaks()[0].kit->modelCount());

    // ---- Frames.
    OffscreenGl gl;
    if (!gl.make(kWidth, kHeight)) {
        std::fprintf(stderr, "no OpenGL context (run under the X virtual framebuffer)\n");
        return 1;
    }
    std::printf("OpenGL: %s\n", reinterpret_cast<const char*>(gl.context->functions()->glGetString(GL_RENDERER)));
    const float playEnd = float(kEvents) * T;
    auto* playbackObjects = new SoSeparator;
    playbackObjects->ref();
    for (const PlaybackVak& vak : scene->vaks())
        playbackObjects->addChild(vak.kit);
    CalcNode& one = *b.played.front();
    auto* eventObjects = new SoSeparator;
    eventObjects->ref();
    for (int32_t id : b.vehicleIds)
        eventObjects->addChild(one.getVehicleKit(id, 0));
    SoSeparator* playbackRoot = viewedRoot(node.sceneKit(), playbackObjects, 0.5f * T);
    SoSeparator* eventRoot = viewedRoot(one.existingSceneKit(), eventObjects, 0.5f * T);
    playbackObjects->unref();
    eventObjects->unref();
    setTime(0.5f * T);
    std::printf("triangles at the middle of the first event: playback %d, event %d\n", triangles(playbackRoot),
                triangles(eventRoot));
    const SbColor sky(0.07f, 0.54f, 0.84f);
    OffscreenDrawing playbackDrawing(gl, playbackRoot, sky);
    OffscreenDrawing eventDrawing(gl, eventRoot, sky);
    setTime(0.0f);
    playbackDrawing.draw();
    eventDrawing.draw();

    // Both cameras ride along with the vehicles (framed at the middle of the first event), so
    // that each frame shows the four vehicles at the same size.
    auto* playbackCamera = static_cast<SoPerspectiveCamera*>(playbackRoot->getChild(0));
    auto* eventCamera = static_cast<SoPerspectiveCamera*>(eventRoot->getChild(0));
    const SbVec3f playbackEye = playbackCamera->position.getValue();
    const SbVec3f eventEye = eventCamera->position.getValue();
    auto follow = [](SoPerspectiveCamera* camera, const SbVec3f& eye, float legs) {
        camera->position.setValue(eye + SbVec3f(kLegLength * (legs - 0.5f), 0.0f, 0.0f));
    };
    const int frames = options.frames;
    std::vector<double> playbackMs, eventMs;
    for (int round = 0; round < options.rounds; ++round) {
        double playbackTotal = 0.0, eventTotal = 0.0;
        for (int f = 0; f < frames; ++f) {
            const float s = float(f) / float(frames - 1);
            start = Clock::now();
            setTime(playEnd * s);
            follow(playbackCamera, playbackEye, float(kEvents) * s);
            playbackDrawing.draw();
            playbackTotal += msSince(start);
            start = Clock::now();
            setTime(T * s);
            follow(eventCamera, eventEye, s);
            eventDrawing.draw();
            eventTotal += msSince(start);
        }
        playbackMs.push_back(playbackTotal / frames);
        eventMs.push_back(eventTotal / frames);
        std::printf("round %d: playback %.3f ms/frame, one event %.3f ms/frame, ratio %.2f\n", round + 1,
                    playbackMs.back(), eventMs.back(), playbackMs.back() / eventMs.back());
    }
    const double bestPlayback = *std::min_element(playbackMs.begin(), playbackMs.end());
    const double bestEvent = *std::min_element(eventMs.begin(), eventMs.end());
    std::printf("frames: %d x %d rounds at %dx%d; best playback %.3f ms/frame, best event %.3f ms/frame, ratio %.2f "
                "(goal 1.2)\n",
                frames, options.rounds, kWidth, kHeight, bestPlayback, bestEvent, bestPlayback / bestEvent);

    if (!options.png.empty()) {
        setTime(4.5f * T);
        follow(playbackCamera, playbackEye, 4.5f);
        playbackDrawing.draw();
        const bool savedPlayback = gl.savePng(options.png);
        setTime(0.5f * T);
        follow(eventCamera, eventEye, 0.5f);
        eventDrawing.draw();
        const bool savedEvent = gl.savePng(withSuffix(options.png, "-event"));
        std::printf("pictures: %s %s\n", savedPlayback ? "saved" : "NOT saved", savedEvent ? "saved" : "NOT saved");
    }
    playbackRoot->unref();
    eventRoot->unref();
    return 0;
}
