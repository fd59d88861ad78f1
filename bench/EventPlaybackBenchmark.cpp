// Playback of an event: 10 vehicles from the shipped database and 4 pedestrians, each with a full
// track of output steps (20,000 by default), their scene built as the event builds it after a
// calculation. The scene is drawn offscreen into a 1280 x 720 frame buffer while the event
// animator steps the global "time" from the start to the end of the tracks, beside a bare scene
// of the same triangles (plain separators, one per shape, each moved by its own translation every
// frame) drawn in the same run. Rounds alternate the two so that the load of the machine falls on
// both. Then the cost of one arriving output step: storing it as the receive thread does, and
// what the GUI thread does with it (the kits' new keys and the event's refresh after a step).
// Needs an OpenGL context: run under the X virtual framebuffer, for example
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ./veldra_event_playback_bench
// Options: --frames N, --steps N, --rounds N, --step-batches N, --only event|bare (one scene alone, for a
// profiler), --png PATH (one frame of the event, and PATH with
// "-bare" before its extension for the bare scene, "-close" for a close look at a pedestrian).
#include "bench/SceneBenchSupport.h"
#include "calc/CalcManager.h"
#include "calc/CalcNode.h"
#include "calc/EventAnimator.h"
#include "foundation/CaseFile.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/HumanKit.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/SceneKit.h"
#include "kits/vehicle/VehicleKit.h"
#include "kits/vehicle/WheelSystemKit.h"
#include "model/EnvironmentHolder.h"
#include "model/HumanManager.h"
#include "model/HumanNode.h"
#include "model/TireManager.h"
#include "model/VdbCatalog.h"
#include "model/records/MessageType.h"
#include "model/VehicleManager.h"
#include "model/VehicleNode.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetPrimitiveCountAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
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
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace scenebench;

constexpr int kVehicles = 10;
constexpr int kHumans = 4;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kStepSeconds = 0.001f;

struct Options {
    int frames = 300;
    int steps = 20000;
    int rounds = 3;
    int stepBatches = 1000;
    std::string png;
    std::string only;  // "event" or "bare": draw that scene alone (for a profiler)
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
        else if (key == "--step-batches")
            o.stepBatches = std::max(1, std::atoi(argv[i + 1]));
        else if (key == "--only")
            o.only = argv[i + 1];
        else if (key == "--png")
            o.png = argv[i + 1];
    }
    return o;
}

// ---- the event ---------------------------------------------------------------------------------

// Where vehicle i starts: two rows of five, noses along +x.
SbVec3f vehicleStart(int i)
{
    return SbVec3f(450.0f * float(i % 5), 320.0f * float(i / 5), 0.0f);
}

// Vehicle i at time t of a run of length T: along +x with a slow weave and a turn of the yaw.
void vehiclePose(int i, float t, float T, float kinematic[ve_out::kKinematic])
{
    const float s = t / T;
    const SbVec3f start = vehicleStart(i);
    kinematic[0] = start[0] + 500.0f * s;
    kinematic[1] = start[1] + 60.0f * std::sin(6.2831853f * s + float(i));
    kinematic[2] = start[2];
    kinematic[3] = 0.0f;
    kinematic[4] = 0.0f;
    kinematic[5] = 0.3f * std::sin(6.2831853f * s + float(i));
    kinematic[10] = 500.0f / T;  // forward speed, in the velocity key
}

// Pedestrian j: walks across in front of the rows, arms and legs swinging.
void humanPose(int j, float t, float T, float* kinematic, float* joint)
{
    const float s = t / T;
    kinematic[0] = -300.0f + 550.0f * float(j);
    kinematic[1] = -250.0f + 500.0f * s;
    kinematic[2] = 0.0f;
    kinematic[5] = 1.5707963f;
    for (int n = 0; n < 14; ++n) {
        float* record = joint + n * 21;
        record[1] = 0.4f * std::sin(40.0f * s + float(n));
    }
}

struct Bench {
    Resources resources;
    std::unique_ptr<CaseFile> file;
    CalcManager* events = nullptr;
    CalcNode* event = nullptr;
    std::vector<int32_t> vehicleIds;
    std::vector<int32_t> humanIds;
    float endTime = 0.0f;
};

bool loadCase(Bench& b)
{
    if (!startProgram(b.resources))
        return false;
    createDatabaseCatalog(0, genericDatabasePath());
    VdbCatalog* catalog = theVdbCatalog();
    b.file = std::make_unique<CaseFile>();
    auto* vehicles = b.file->sectionAs<VehicleManager>(CaseSection::Vehicles);
    auto* humans = b.file->sectionAs<HumanManager>(CaseSection::Humans);
    b.events = b.file->sectionAs<CalcManager>(CaseSection::Events);
    if (!catalog || catalog->vehicles().empty() || catalog->humans().empty() || !vehicles || !humans || !b.events) {
        std::fprintf(stderr, "the generic database is missing\n");
        return false;
    }
    for (int i = 0; i < kVehicles; ++i) {
        const int32_t id = addCatalogVehicle(*catalog, *b.file, *vehicles, i);
        if (id == 0)
            return false;
        b.vehicleIds.push_back(id);
    }
    for (int j = 0; j < kHumans; ++j) {
        const VdbHumanSummary& summary = catalog->humans()[size_t(j) % catalog->humans().size()];
        std::unique_ptr<HumanNode> human = catalog->loadHumanByInfo(summary.info);
        if (!human)
            return false;
        std::snprintf(human->info.name, sizeof human->info.name, "Human %d", j + 1);
        HumanNode* added = human.get();
        humans->addNode(human.release());
        b.humanIds.push_back(added->id());
    }
    return true;
}

// The event: every object used at the initial position, which the method calculates; the
// pedestrians stand on their own (no carrier vehicle).
void makeEvent(Bench& b)
{
    auto* e = new CalcNode(b.events);
    b.events->addEvent(e);
    b.event = e;
    e->info.numVehicles = kVehicles;
    e->info.numHumans = kHumans;
    for (int i = 0; i < kVehicles; ++i) {
        e->info.vehicleIds[i] = b.vehicleIds[size_t(i)];
        auto node = std::make_unique<CaVeDataNode>();
        PosVel& p = node->records.positions[0];
        p.isUsed = 1;
        const SbVec3f at = vehicleStart(i);
        p.xPos = at[0];
        p.yPos = at[1];
        p.zPos = at[2];
        e->vehicleData.add(std::move(node), b.vehicleIds[size_t(i)]);
    }
    for (int j = 0; j < kHumans; ++j) {
        e->info.humanIds[j] = b.humanIds[size_t(j)];
        auto node = std::make_unique<CaHuDataNode>();
        node->positions.at(0, 0).isUsed = 1;
        e->humanData.add(std::move(node), b.humanIds[size_t(j)]);
    }
    e->header.words[CALC_HEADER::firstPositionWord / 4] = 1;
    e->InitVehicleNodeCopies();
}

// Fills every track with the given number of steps, as a finished run leaves them. The wheels
// keep the places their kits gave them; they spin and steer.
void fillTracks(Bench& b, int steps)
{
    CalcNode& e = *b.event;
    const float T = kStepSeconds * float(steps - 1);
    b.endTime = T;
    for (int i = 0; i < kVehicles; ++i) {
        CaVeDataNode& node = *e.vehicleData.findVehicle(b.vehicleIds[size_t(i)]);
        const WheelPlaces wheels(node.getVehicleKit(0));
        for (int k = 0; k < steps; ++k) {
            auto step = std::make_unique<CaVeOutputTrackNode>();
            const float t = kStepSeconds * float(k);
            step->time = t;
            vehiclePose(i, t, T, step->kinematic);
            for (int a = 0; a < 3; ++a)
                for (int s = 0; s < 2; ++s)
                    wheels.wheel(step->wheels, a, s, t)[7] = a == 0 ? 0.2f * std::sin(6.2831853f * t / T) : 0.0f;
            node.outputTrack.append(std::move(step));
        }
    }
    for (int j = 0; j < kHumans; ++j) {
        CaHuDataNode& node = *e.humanData.findHuman(b.humanIds[size_t(j)]);
        for (int k = 0; k < steps; ++k) {
            auto step = std::make_unique<CaHuOutputTrackNode>();
            const float t = kStepSeconds * float(k);
            step->time = t;
            humanPose(j, t, T, step->kinematic, step->joint);
            node.outputTrack.append(std::move(step));
        }
    }
    e.hasResults = 1;
    e.calculated = 1;
}

// ---- drawing -----------------------------------------------------------------------------------

// What the event animator renders into: one scene drawn into the frame buffer.
class FboArea : public AnimatorRenderArea {
public:
    FboArea(OffscreenGl& gl, SoNode* root) : drawing_(gl, root, SbColor(0.55f, 0.62f, 0.70f)) {}
    SoGLRenderAction* glRenderAction() override { return drawing_.action(); }
    void render() override { drawing_.draw(); }

private:
    OffscreenDrawing drawing_;
};

// ---- the bare scene ----------------------------------------------------------------------------

// What the event's scene draws, shape by shape, at the current time. A primitive shape (sphere,
// cylinder, cone, cube) is drawn by the same node under a plain matrix with its complexity, so it
// draws the very same triangles; a shape drawn from coordinates is copied as its triangles in
// world coordinates.
struct Piece {
    std::string type;
    SbColor colour;
    float transparency = 0.0f;
    const SoShape* primitive = nullptr;
    SbMatrix matrix;
    float complexity = 0.5f;
    SoComplexity::Type complexityType = SoComplexity::OBJECT_SPACE;
    std::vector<SbVec3f> points;
    std::vector<SbVec3f> normals;
};

struct Collector {
    std::vector<Piece> pieces;
    Piece* current = nullptr;
};

bool isPrimitive(const SoNode* shape)
{
    return shape->isOfType(SoSphere::getClassTypeId()) || shape->isOfType(SoCylinder::getClassTypeId()) ||
           shape->isOfType(SoCone::getClassTypeId()) || shape->isOfType(SoCube::getClassTypeId());
}

SoCallbackAction::Response preShape(void* data, SoCallbackAction* action, const SoNode* shape)
{
    // A shape met twice (shared geometry) is drawn twice: a piece for each meeting.
    auto* c = static_cast<Collector*>(data);
    c->pieces.emplace_back();
    Piece& piece = c->pieces.back();
    SbColor ambient, diffuse, specular, emission;
    float shininess = 0, transparency = 0;
    action->getMaterial(ambient, diffuse, specular, emission, shininess, transparency, 0);
    piece.colour = diffuse;
    piece.transparency = transparency;
    piece.type = shape->getTypeId().getName().getString();
    if (isPrimitive(shape)) {
        piece.primitive = static_cast<const SoShape*>(shape);
        piece.matrix = action->getModelMatrix();
        piece.complexity = action->getComplexity();
        piece.complexityType = action->getComplexityType();
        c->current = nullptr;
        return SoCallbackAction::PRUNE;
    }
    c->current = &piece;
    return SoCallbackAction::CONTINUE;
}

void triangle(void* data, SoCallbackAction* action, const SoPrimitiveVertex* v1, const SoPrimitiveVertex* v2,
              const SoPrimitiveVertex* v3)
{
    auto* c = static_cast<Collector*>(data);
    if (!c->current)
        return;
    const SbMatrix& model = action->getModelMatrix();
    for (const SoPrimitiveVertex* v : {v1, v2, v3}) {
        SbVec3f p, n;
        model.multVecMatrix(v->getPoint(), p);
        model.multDirMatrix(v->getNormal(), n);
        n.normalize();
        c->current->points.push_back(p);
        c->current->normals.push_back(n);
    }
}

struct Bare {
    SoSeparator* content = nullptr;
    // One matrix per piece, written every frame; the piece's own matrix beside it.
    std::vector<SoMatrixTransform*> moves;
    std::vector<SbMatrix> matrices;
};

Bare bareCopy(SoNode* eventRoot)
{
    Collector collector;
    SoCallbackAction action(SbViewportRegion(kWidth, kHeight));
    std::map<std::string, int> visited;
    if (std::getenv("VELDRA_BENCH_VERBOSE"))
        action.addPreCallback(
            SoNode::getClassTypeId(),
            [](void* data, SoCallbackAction*, const SoNode* node) {
                ++(*static_cast<std::map<std::string, int>*>(data))[node->getTypeId().getName().getString()];
                return SoCallbackAction::CONTINUE;
            },
            &visited);
    action.addPreCallback(SoShape::getClassTypeId(), preShape, &collector);
    action.addTriangleCallback(SoShape::getClassTypeId(), triangle, &collector);
    action.apply(eventRoot);
    if (std::getenv("VELDRA_BENCH_VERBOSE")) {
        std::map<std::string, std::pair<int, long>> byType;
        for (const Piece& piece : collector.pieces) {
            byType[piece.type].first += 1;
            byType[piece.type].second += long(piece.points.size() / 3);
        }
        for (const auto& [type, n] : visited)
            std::printf("  visited %s: %d\n", type.c_str(), n);
        int transparent = 0;
        for (const Piece& piece : collector.pieces)
            transparent += piece.transparency > 0.0f ? 1 : 0;
        std::printf("  %d of %zu shapes drawn transparent\n", transparent, collector.pieces.size());
        for (const auto& [type, n] : byType)
            std::printf("  %s: %d shapes, %ld copied triangles\n", type.c_str(), n.first, n.second);
    }
    Bare bare;
    bare.content = new SoSeparator;
    bare.content->ref();
    for (const Piece& piece : collector.pieces) {
        if (!piece.primitive && piece.points.empty())
            continue;
        auto* moving = new SoSeparator;
        auto* move = new SoMatrixTransform;
        moving->addChild(move);
        bare.moves.push_back(move);
        bare.matrices.push_back(piece.primitive ? piece.matrix : SbMatrix::identity());
        auto* material = new SoMaterial;
        material->diffuseColor.setValue(piece.colour);
        material->transparency.setValue(piece.transparency);
        moving->addChild(material);
        if (piece.primitive) {
            auto* complexity = new SoComplexity;
            complexity->value = piece.complexity;
            complexity->type = piece.complexityType;
            moving->addChild(complexity);
            moving->addChild(const_cast<SoShape*>(piece.primitive));
        } else {
            auto* shape = new SoSeparator;
            auto* hints = new SoShapeHints;
            hints->vertexOrdering = SoShapeHints::UNKNOWN_ORDERING;
            shape->addChild(hints);
            auto* binding = new SoNormalBinding;
            binding->value = SoNormalBinding::PER_VERTEX;
            shape->addChild(binding);
            auto* normals = new SoNormal;
            normals->vector.setValues(0, int(piece.normals.size()), piece.normals.data());
            auto* points = new SoCoordinate3;
            points->point.setValues(0, int(piece.points.size()), piece.points.data());
            auto* triangles = new SoFaceSet;
            const std::vector<int32_t> threes(piece.points.size() / 3, 3);
            triangles->numVertices.setValues(0, int(threes.size()), threes.data());
            shape->addChild(normals);
            shape->addChild(points);
            shape->addChild(triangles);
            moving->addChild(shape);
        }
        bare.content->addChild(moving);
    }
    return bare;
}

// Every piece moves by its own matrix, as every animated part of the event does.
void moveBare(Bare& bare, float s)
{
    for (size_t k = 0; k < bare.moves.size(); ++k) {
        SbMatrix m = bare.matrices[k];
        m[3][0] += 0.001f * s * float(k % 7);
        bare.moves[k]->matrix.setValue(m);
    }
}

// ---- measuring ---------------------------------------------------------------------------------

struct Counts {
    int triangles = 0, lines = 0, points = 0;
};

Counts countPrimitives(SoNode* root)
{
    SoGetPrimitiveCountAction count(SbViewportRegion(kWidth, kHeight));
    count.apply(root);
    return {count.getTriangleCount(), count.getLineCount(), count.getPointCount()};
}

std::string withSuffix(const std::string& path, const char* suffix)
{
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path + suffix : path.substr(0, dot) + suffix + path.substr(dot);
}

// One output step for every object at time t, as the method's messages carry them (after the
// message header: the object id first).
void arriveSteps(Bench& b, float t, std::vector<char>& vehicleBytes, std::vector<char>& humanBytes,
                 double& receiveMs)
{
    CalcNode& e = *b.event;
    const auto start = Clock::now();
    for (int i = 0; i < kVehicles; ++i) {
        std::memcpy(vehicleBytes.data(), &b.vehicleIds[size_t(i)], 4);
        std::memcpy(vehicleBytes.data() + 4, &t, 4);
        float kinematic[ve_out::kKinematic] = {};
        vehiclePose(i, t, b.endTime, kinematic);
        std::memcpy(vehicleBytes.data() + 8, kinematic, sizeof kinematic);
        e.storeMessage(int32_t(MessageType::VEH_OUTPUTTRACK), vehicleBytes.data(), int32_t(vehicleBytes.size()));
    }
    for (int j = 0; j < kHumans; ++j) {
        std::memcpy(humanBytes.data(), &b.humanIds[size_t(j)], 4);
        std::memcpy(humanBytes.data() + 4, &t, 4);
        e.storeMessage(int32_t(MessageType::HUM_OUTPUTTRACK), humanBytes.data(), int32_t(humanBytes.size()));
    }
    receiveMs += msSince(start);
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    QGuiApplication app(argc, argv);
    Bench b;
    auto start = Clock::now();
    if (!loadCase(b))
        return 1;
    makeEvent(b);
    std::printf("case loaded: %d vehicles, %d humans (%.0f ms)\n", kVehicles, kHumans, msSince(start));

    // The scene as the event first shows it, which places the wheels; then the tracks of a
    // finished run and the scene rebuilt from them.
    start = Clock::now();
    b.event->buildSceneGraph();
    fillTracks(b, options.steps);
    const double fillMs = msSince(start);
    start = Clock::now();
    b.event->buildSceneGraph();
    b.event->setPlaybackTimes(0.0f, 0.0f, b.endTime);
    std::printf("tracks of %d steps filled (%.0f ms); scene rebuilt with every key (%.0f ms)\n", options.steps,
                fillMs, msSince(start));

    OffscreenGl gl;
    if (!gl.make(kWidth, kHeight)) {
        std::fprintf(stderr, "no OpenGL context (run under the X virtual framebuffer)\n");
        return 1;
    }
    std::printf("OpenGL: %s\n", reinterpret_cast<const char*>(gl.context->functions()->glGetString(GL_RENDERER)));

    SceneKit* sceneKit = b.event->existingSceneKit();
    auto* camera = new SoPerspectiveCamera;
    auto* light = new SoDirectionalLight;
    light->direction.setValue(0.3f, 0.4f, 1.0f);
    auto* eventRoot = new SoSeparator;
    eventRoot->ref();
    eventRoot->addChild(camera);
    eventRoot->addChild(light);
    eventRoot->addChild(sceneKit);

    // Looking down on the middle of the run at a slant, from behind the rows (z is down).
    setTime(0.5f * b.endTime);
    camera->position.setValue(900.0f, -900.0f, -2500.0f);
    camera->pointAt(SbVec3f(900.0f, 160.0f, 0.0f), SbVec3f(0, 0, -1));
    {
        // Framed on the moving objects (the scene kit also holds far helpers such as light bulbs).
        auto* objects = new SoGroup;
        objects->ref();
        for (int32_t id : b.vehicleIds)
            objects->addChild(b.event->getVehicleKit(id, 0));
        for (int32_t id : b.humanIds)
            objects->addChild(b.event->getHumanKit(id, 0));
        camera->viewAll(objects, SbViewportRegion(kWidth, kHeight), 1.0f);
        objects->unref();
        // The bounding sphere fits the height; the rows are wide and flat: narrow the view.
        camera->heightAngle = camera->heightAngle.getValue() * 0.6f;
    }
    camera->nearDistance = 10.0f;
    camera->farDistance = 20000.0f;

    const Counts counts = countPrimitives(eventRoot);
    Bare bare = bareCopy(eventRoot);
    auto* bareRoot = new SoSeparator;
    bareRoot->ref();
    bareRoot->addChild(camera);
    bareRoot->addChild(light);
    bareRoot->addChild(bare.content);
    const Counts bareCounts = countPrimitives(bareRoot);
    std::printf("event scene: %d triangles, %d lines, %d points; bare copy: %d triangles in %zu shapes\n",
                counts.triangles, counts.lines, counts.points, bareCounts.triangles, bare.moves.size());

    const int32_t ids[] = {b.event->id()};
    EventAnimator animator(4, 1, ids, b.events);
    FboArea eventArea(gl, eventRoot);
    FboArea bareArea(gl, bareRoot);
    // A first frame of each builds what the drawing keeps between frames.
    animator.setTime(0.0f, &eventArea);
    moveBare(bare, 0.0f);
    bareArea.render();

    const int frames = options.frames;
    std::vector<double> eventMs, bareMs;
    // Frame by frame, the event's frame and then the bare scene's, so that a change in the load
    // of the machine falls on both alike.
    for (int round = 0; round < options.rounds; ++round) {
        double eventTotal = 0.0, bareTotal = 0.0;
        for (int f = 0; f < frames; ++f) {
            const float s = float(f) / float(frames - 1);
            if (options.only != "bare") {
                start = Clock::now();
                animator.setTime(b.endTime * s, &eventArea);
                eventTotal += msSince(start);
            }
            if (options.only != "event") {
                start = Clock::now();
                moveBare(bare, s);
                bareArea.render();
                bareTotal += msSince(start);
            }
        }
        eventMs.push_back(eventTotal / frames);
        bareMs.push_back(bareTotal / frames);
        if (options.only.empty())
            std::printf("round %d: event %.2f ms/frame, bare %.2f ms/frame, ratio %.2f\n", round + 1, eventMs.back(),
                        bareMs.back(), eventMs.back() / bareMs.back());
    }
    if (!options.only.empty())
        return 0;
    const double bestEvent = *std::min_element(eventMs.begin(), eventMs.end());
    const double bestBare = *std::min_element(bareMs.begin(), bareMs.end());
    std::printf("frames: %d x %d rounds at %dx%d; best event %.2f ms/frame, best bare %.2f ms/frame, ratio %.2f "
                "(goal 1.3)\n",
                frames, options.rounds, kWidth, kHeight, bestEvent, bestBare, bestEvent / bestBare);

    // One more pass of each, split: the change of a frame (the new time and its notifications,
    // or the new matrices) and its drawing (which evaluates the engines the drawing reads).
    double eventChange = 0, eventDraw = 0, bareChange = 0, bareDraw = 0;
    for (int f = 0; f < frames; ++f) {
        start = Clock::now();
        setTime(b.endTime * float(f) / float(frames - 1));
        eventArea.glRenderAction()->invalidateState();
        eventChange += msSince(start);
        start = Clock::now();
        eventArea.render();
        eventDraw += msSince(start);
    }
    for (int f = 0; f < frames; ++f) {
        start = Clock::now();
        moveBare(bare, float(f) / float(frames - 1));
        bareChange += msSince(start);
        start = Clock::now();
        bareArea.render();
        bareDraw += msSince(start);
    }
    std::printf("split: event change %.3f + draw %.2f ms/frame; bare change %.3f + draw %.2f ms/frame\n",
                eventChange / frames, eventDraw / frames, bareChange / frames, bareDraw / frames);

    if (!options.png.empty()) {
        animator.setTime(0.5f * b.endTime, &eventArea);
        const bool savedEvent = gl.savePng(options.png);
        bareArea.render();
        const bool savedBare = gl.savePng(withSuffix(options.png, "-bare"));
        // A close look from the side at the second pedestrian and the vehicles behind it.
        const SbVec3f eye = camera->position.getValue();
        const SbRotation turn = camera->orientation.getValue();
        const float angle = camera->heightAngle.getValue();
        float pedestrian[hu_out::kKinematic] = {}, joints[hu_out::kJoint] = {};
        humanPose(1, 0.5f * b.endTime, b.endTime, pedestrian, joints);
        const SbVec3f at(pedestrian[0], pedestrian[1], pedestrian[2]);
        camera->position.setValue(at + SbVec3f(-150.0f, -500.0f, -120.0f));
        camera->pointAt(at + SbVec3f(150.0f, 0.0f, -30.0f), SbVec3f(0, 0, -1));
        camera->heightAngle = 0.7f;
        animator.setTime(0.5f * b.endTime, &eventArea);
        const bool savedClose = gl.savePng(withSuffix(options.png, "-close"));
        camera->position.setValue(eye);
        camera->orientation.setValue(turn);
        camera->heightAngle = angle;
        std::printf("pictures: %s %s %s\n", savedEvent ? "saved" : "NOT saved", savedBare ? "saved" : "NOT saved",
                    savedClose ? "saved" : "NOT saved");
    }

    // Steps arriving during a run, after the full tracks: each batch is one step of every
    // object, stored as the receive thread stores it, then handled on the GUI thread.
    std::vector<char> vehicleBytes(size_t(output_wire::kVehicleStepFixed), 0);
    std::vector<char> humanBytes(size_t(output_wire::kHumanStepFixed), 0);
    double receiveMs = 0.0;
    std::vector<double> guiMs;
    for (int k = 0; k < options.stepBatches; ++k) {
        const float t = b.endTime + kStepSeconds * float(k + 1);
        arriveSteps(b, t, vehicleBytes, humanBytes, receiveMs);
        start = Clock::now();
        b.event->updateToCurrentStep();
        b.event->refreshAfterStep();
        guiMs.push_back(msSince(start));
    }
    const int objects = kVehicles + kHumans;
    double total = 0.0;
    for (double ms : guiMs)
        total += ms;
    const size_t worst = size_t(std::max_element(guiMs.begin(), guiMs.end()) - guiMs.begin());
    const double worstMs = guiMs[worst];
    std::sort(guiMs.begin(), guiMs.end());
    const double perBatch = total / double(guiMs.size());
    std::printf("arriving steps: %d batches of one step for each of %d objects\n", options.stepBatches, objects);
    std::printf("  receive (storing, the link's thread): %.4f ms/batch\n", receiveMs / options.stepBatches);
    std::printf("  GUI (the kits' keys, the refresh after a step): mean %.4f ms/batch (%.4f ms per object step), "
                "median %.4f, 99th percentile %.4f, worst %.4f (batch %zu)\n",
                perBatch, perBatch / objects, guiMs[guiMs.size() / 2], guiMs[guiMs.size() * 99 / 100], worstMs,
                worst + 1);
    std::printf("  a batch's mean GUI time is %.4f of a best event frame (%.2f ms)\n", perBatch / bestEvent,
                bestEvent);

    bareRoot->unref();
    bare.content->unref();
    eventRoot->unref();
    return 0;
}
