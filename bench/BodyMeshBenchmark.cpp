// Vehicle body meshes: building the mesh a calculation method deforms, adding the crushed copies
// of 300 output steps, and scrubbing the time over them.
//   WalkTessellateWeld: a generated body of 100,000 triangles in 8 shapes walked from its scene,
//     tessellated to a side limit that gives 2 to 5 split edges a triangle, and welded.
//   PlainSplitAndWeld: the reference: the same triangle arrays split by the same table in a plain
//     loop (each triangle's pieces split again at once) and welded through a hash map.
//   AddCrushedMeshes: 300 crushed steps (a few hundred moved vertices each) added to a kit on a
//     body of 50,000 corners.
//   BareCoordinateCopies: the reference: the same 300 x 8 coordinate lists copied into new
//     coordinate nodes under a group.
//   ScrubFlipBook: a frame of the body's kit with 300 crushed copies while the time jumps from copy
//     to copy; BareOneCopy: the reference: a bare scene of one copy, drawn in the same run.
// Before the benchmarks run it checks that the hashed weld and the resumed scan give, byte for
// byte, what the all-pairs weld and the restarting scan give on a body of 5,000 triangles.
// Drawing needs an OpenGL context: run under the X virtual framebuffer, for example
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ./veldra_body_mesh_bench
// Goals: WalkTessellateWeld within 2 x PlainSplitAndWeld; AddCrushedMeshes within 1.5 x
// BareCoordinateCopies; ScrubFlipBook within 1.3 x BareOneCopy.
#include "bench/SceneBenchSupport.h"
#include "damage/tests/BodyMeshTestSupport.h"
#include "damage/tests/GeneratedBody.h"
#include "damage/tests/QuadraticBodyMesh.h"

#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstring>
#include <unordered_map>

namespace {

using namespace bodymeshtest;

constexpr int kShapes = 8;
constexpr float kSideLimit = 1.2f;
constexpr int kSteps = 300;

// The case the meshes are made in: the shipped language and one vehicle in one event.
struct Bench {
    ShippedLanguage language;
    MeshCase meshCase;
};
// Made on first use, dropped by main before the application and the OpenGL context go.
std::unique_ptr<Bench> g_bench;
Bench& bench()
{
    if (!g_bench)
        g_bench = std::make_unique<Bench>();
    return *g_bench;
}

// ---- walk, tessellate, weld -------------------------------------------------------------------

void WalkTessellateWeld(benchmark::State& state)
{
    MeshCase& c = bench().meshCase;
    const std::vector<bodymesh::ShapeMesh> shapes = generatedbody::shapes(250, 200, kShapes);
    SoSeparator* body = generatedbody::scene(shapes);
    body->ref();
    c.data->records.mesh.tessellate = 1;
    c.data->records.mesh.maxSideLength = kSideLimit;
    VehicleBodyMesh mesh;
    for (auto _ : state) {
        mesh.clearCrushedMeshes(nullptr);
        mesh.generateBodyMeshInfo(&c.vehicle(), body, false, c.event);
        benchmark::DoNotOptimize(mesh.getUniqueVertexCount());
    }
    state.counters["triangles"] = 100000;
    state.counters["split_edges_per_triangle"] = double(mesh.splitCount()) / 100000.0;
    state.counters["triangles_after"] = mesh.getTriangleCount();
    state.counters["vertices"] = mesh.getUniqueVertexCount();
    c.data->records.mesh.tessellate = 0;
    body->unref();
}
BENCHMARK(WalkTessellateWeld)->Unit(benchmark::kMillisecond);

struct KeyHash {
    size_t operator()(const std::array<uint32_t, 3>& k) const
    {
        return (size_t(k[0]) * 73856093u) ^ (size_t(k[1]) * 19349663u) ^ (size_t(k[2]) * 83492791u);
    }
};

void PlainSplitAndWeld(benchmark::State& state)
{
    const std::vector<bodymesh::ShapeMesh> shapes = generatedbody::shapes(250, 200, kShapes);
    size_t triangles = 0, vertices = 0;
    for (auto _ : state) {
        std::vector<bodymesh::Triangle> done;
        std::vector<bodymesh::Triangle> stack;
        for (const bodymesh::ShapeMesh& shape : shapes)
            for (size_t t = 0; t < shape.coords.size() / 3; ++t) {
                bodymesh::Triangle tri;
                for (int k = 0; k < 3; ++k)
                    tri.c[k] = {shape.coords[3 * t + size_t(k)], shape.normals[3 * t + size_t(k)],
                                shape.texCoords[3 * t + size_t(k)]};
                stack.push_back(tri);
                while (!stack.empty()) {
                    const bodymesh::Triangle next = stack.back();
                    stack.pop_back();
                    const bodymesh::TriangleMeasure m =
                        bodymesh::measureTriangle(next.c[0].p, next.c[1].p, next.c[2].p, kSideLimit, {});
                    if (!m.isLong()) {
                        done.push_back(next);
                        continue;
                    }
                    for (const bodymesh::Triangle& piece : bodymesh::splitTriangle(next, m))
                        stack.push_back(piece);
                }
            }
        std::unordered_map<std::array<uint32_t, 3>, int32_t, KeyHash> unique;
        unique.reserve(done.size() * 2);
        std::vector<int32_t> faces;
        faces.reserve(done.size() * 3);
        for (const bodymesh::Triangle& tri : done)
            for (const bodymesh::Corner& corner : tri.c) {
                std::array<uint32_t, 3> key;
                std::memcpy(key.data(), corner.p.getValue(), 12);
                faces.push_back(unique.emplace(key, int32_t(unique.size())).first->second);
            }
        triangles = done.size();
        vertices = unique.size();
        benchmark::DoNotOptimize(faces.data());
    }
    state.counters["triangles_after"] = double(triangles);
    state.counters["vertices"] = double(vertices);
}
BENCHMARK(PlainSplitAndWeld)->Unit(benchmark::kMillisecond);

// ---- crushed copies -------------------------------------------------------------------------------

// A kit of the vehicle whose complex body is a generated body of about 50,000 corners, its mesh
// made, and 300 crushed steps moving the front a little further each time.
struct FlipBook {
    VehicleKit* kit = nullptr;
    VehicleBodyMesh mesh;
    std::vector<CaVeOutputTrackNode> steps;
    std::vector<bodymesh::ShapeMesh> shapes = generatedbody::shapes(100, 83, kShapes);

    FlipBook()
    {
        MeshCase& c = bench().meshCase;
        kit = c.kitShowing(generatedbody::scene(shapes));
        mesh.generateBodyMeshInfo(c.vehicle(), kit->getBodyDrawSwitch(), *c.event);
        for (int s = 0; s < kSteps; ++s) {
            const float plane = 95.0f - 20.0f * float(s + 1) / kSteps - mesh.getOrigin().x;
            std::vector<std::vector<float>> records;
            for (size_t i = 0; i < mesh.uniqueVertices().size(); ++i) {
                const SbVec3f& v = mesh.uniqueVertices()[i];
                if (v[0] > plane)
                    records.push_back(record(1, float(i), plane, v[1], v[2]));
            }
            steps.push_back(crushStep(0.01f * float(s + 1), records));
        }
    }
    void addAll()
    {
        for (const CaVeOutputTrackNode& step : steps) {
            mesh.addCrushedMesh(step, kit);
            mesh.addMeshTime(step.time, kit);
        }
    }
};

std::unique_ptr<FlipBook> g_flipBook;
FlipBook& flipBook()
{
    if (!g_flipBook)
        g_flipBook = std::make_unique<FlipBook>();
    return *g_flipBook;
}

void AddCrushedMeshes(benchmark::State& state)
{
    FlipBook& f = flipBook();
    size_t records = 0;
    for (const CaVeOutputTrackNode& step : f.steps)
        records += size_t(step.damageCount);
    for (auto _ : state) {
        state.PauseTiming();
        f.mesh.clearCrushedMeshes(f.kit);
        f.mesh.generateBodyMeshInfo(bench().meshCase.vehicle(), f.kit->getBodyDrawSwitch(), *bench().meshCase.event);
        state.ResumeTiming();
        f.addAll();
    }
    state.counters["corners"] = f.mesh.getCornerCount();
    state.counters["records_per_step"] = double(records) / kSteps;
}
BENCHMARK(AddCrushedMeshes)->Unit(benchmark::kMillisecond);

void BareCoordinateCopies(benchmark::State& state)
{
    FlipBook& f = flipBook();
    for (auto _ : state) {
        auto* group = new SoGroup;
        group->ref();
        for (int s = 0; s < kSteps; ++s)
            for (const bodymesh::ShapeMesh& shape : f.shapes) {
                auto* coords = new SoCoordinate3;
                coords->point.setValues(0, int(shape.coords.size()), shape.coords.data());
                group->addChild(coords);
            }
        state.PauseTiming();
        group->unref();
        state.ResumeTiming();
    }
}
BENCHMARK(BareCoordinateCopies)->Unit(benchmark::kMillisecond);

// ---- scrubbing ------------------------------------------------------------------------------------

std::unique_ptr<scenebench::OffscreenGl> g_gl;
scenebench::OffscreenGl& gl()
{
    if (!g_gl) {
        g_gl = std::make_unique<scenebench::OffscreenGl>();
        if (!g_gl->make(1280, 720))
            g_gl->fbo.reset();
    }
    return *g_gl;
}

SoSeparator* framed(SoNode* content)
{
    auto* root = new SoSeparator;
    root->ref();
    auto* camera = new SoPerspectiveCamera;
    camera->position.setValue(0, -300, 0);
    camera->pointAt(SbVec3f(0, 0, 0), SbVec3f(0, 0, -1));
    camera->nearDistance = 10;
    camera->farDistance = 1000;
    root->addChild(camera);
    root->addChild(new SoDirectionalLight);
    root->addChild(content);
    return root;
}

void ScrubFlipBook(benchmark::State& state)
{
    if (!gl().fbo) {
        state.SkipWithError("no OpenGL context (run under the X virtual framebuffer)");
        return;
    }
    FlipBook& f = flipBook();
    if (f.kit->getBodyGeometryCount() < 2 + kSteps)
        f.addAll();
    f.kit->connectBodyMeshToTime();
    SoSeparator* root = framed(f.kit->body());
    scenebench::OffscreenDrawing drawing(gl(), root, SbColor(0.6f, 0.6f, 0.6f));
    int frame = 0;
    for (auto _ : state) {
        // A jump of 37 steps each frame: every copy is drawn in turn, never the same twice running.
        scenebench::setTime(f.steps[size_t((frame++ * 37) % kSteps)].time);
        drawing.draw();
    }
    state.counters["copies"] = f.kit->getBodyGeometryCount() - 2;
    root->unref();
}
BENCHMARK(ScrubFlipBook)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BareOneCopy(benchmark::State& state)
{
    if (!gl().fbo) {
        state.SkipWithError("no OpenGL context (run under the X virtual framebuffer)");
        return;
    }
    FlipBook& f = flipBook();
    auto* copy = new SoSeparator;
    auto* binding = new SoNormalBinding;
    binding->value = SoNormalBinding::PER_VERTEX;
    copy->addChild(binding);
    for (int s = 0; s < f.mesh.getShapeCount(); ++s) {
        auto* shape = new SoSeparator;
        shape->addChild(f.mesh.shapeHints(s));
        auto* coords = new SoCoordinate3;
        coords->point = f.mesh.coordinates(s)->point;
        shape->addChild(coords);
        shape->addChild(f.mesh.normals(s));
        shape->addChild(f.mesh.material(s));
        shape->addChild(f.mesh.faceSet(s));
        copy->addChild(shape);
    }
    SoSeparator* root = framed(copy);
    scenebench::OffscreenDrawing drawing(gl(), root, SbColor(0.6f, 0.6f, 0.6f));
    int frame = 0;
    for (auto _ : state) {
        // The same time changes as the flip-book's frames, with nothing that follows them.
        scenebench::setTime(f.steps[size_t((frame++ * 37) % kSteps)].time);
        drawing.draw();
    }
    root->unref();
}
BENCHMARK(BareOneCopy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The fast rules against the quadratic ones on a body of 5,000 triangles with both regions on:
// the same bytes.
bool sameAsQuadratic()
{
    std::vector<bodymesh::ShapeMesh> fast = generatedbody::shapes(50, 50, kShapes);
    std::vector<bodymesh::ShapeMesh> slow = fast;
    bodymesh::MeshRegions regions;
    regions.superOn = true;
    regions.superX = 80;
    regions.superRadius = 30;
    regions.superSide = 2.5f;
    regions.cullOn = true;
    regions.cullX = 20;
    regions.cullRadius = 90;
    const std::vector<bool> follow(fast.size(), true);
    for (bodymesh::ShapeMesh& shape : fast)
        bodymesh::tessellateShape(shape, 4.0f, regions, true, nullptr);
    quadratic::tessellate(slow, 4.0f, regions, follow);
    auto same = [](const auto& a, const auto& b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
    };
    size_t triangles = 0;
    for (size_t s = 0; s < fast.size(); ++s) {
        if (!same(fast[s].coords, slow[s].coords) || !same(fast[s].normals, slow[s].normals) ||
            !same(fast[s].texCoords, slow[s].texCoords))
            return false;
        triangles += fast[s].coords.size() / 3;
    }
    std::vector<const std::vector<SbVec3f>*> coords;
    for (const bodymesh::ShapeMesh& shape : fast)
        coords.push_back(&shape.coords);
    const bodymesh::WeldedMesh hashed = bodymesh::weldVertices(coords);
    const bodymesh::WeldedMesh allPairs = quadratic::weld(slow);
    std::fprintf(stderr, "5,000 triangles tessellated to %zu, welded to %zu vertices\n", triangles,
                 hashed.uniqueVertices.size());
    return same(hashed.uniqueVertices, allPairs.uniqueVertices) && same(hashed.faces, allPairs.faces) &&
           same(hashed.cornerUnique, allPairs.cornerUnique) && same(hashed.cornerShape, allPairs.cornerShape) &&
           same(hashed.cornerIndex, allPairs.cornerIndex);
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    SoDB::init();
    SoDB::createGlobalField("time", SoSFFloat::getClassTypeId());
    const bool same = sameAsQuadratic();
    std::fprintf(stderr, "hashed weld and resumed scan equal to the quadratic forms: %s\n", same ? "yes" : "NO");
    if (!same)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_flipBook.reset();
    g_bench.reset();
    g_gl.reset();
    return 0;
}
