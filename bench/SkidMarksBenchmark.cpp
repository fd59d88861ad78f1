// Skid marks of 10 vehicles x 6 tyres x 10,000 samples (600,000 samples, 60 tracks).
//   Build: every sample added, as the event code fills the node.
//   FirstFrame: the first draw after the build, which works out every sample's edge points.
//   FrameAtEnd: a frame at the end of the track (every segment drawn), edges already known.
//   Segments: the segments of a frame at the end gathered without drawing (the CPU part).
//   LineSet: a plain line set of the same 600,000 points drawn in the same run, for scale.
// Drawing needs an OpenGL context: run under the X virtual framebuffer, for example
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" ./veldra_skid_marks_bench
// A frame at 30 frames a second has 33 ms.
#include "kits/scene/AllSkidsNode.h"
#include "kits/scene/KitClasses.h"

#include <Inventor/SbViewportRegion.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kVehicles = 10;
constexpr int kTires = 6;
constexpr int kSamples = 10000;
constexpr float kStep = 0.01f;
constexpr float kEnd = kSamples * kStep;

SbVec3f samplePoint(int vehicle, int tire, int i)
{
    const float t = static_cast<float>(i) * kStep;
    return SbVec3f(20.0f * t, 5.0f * vehicle + 0.8f * (tire % 2) + 2.0f * std::sin(0.05f * t), 0.0f);
}

AllSkidsNode* buildMarks()
{
    auto* skids = new AllSkidsNode;
    for (int v = 0; v < kVehicles; ++v)
        for (int i = 0; i < kSamples; ++i)
            for (int w = 0; w < kTires; ++w)
                skids->addSkidPoint(v, w / 2, w % 2, 0, static_cast<float>(i) * kStep, samplePoint(v, w, i), 0.22f,
                                    0.8f, 0.32f, 0.3f, 0.01f, 0.05f, 0.02f, 0.1f);
    return skids;
}

// An offscreen frame buffer to draw into, made once.
struct Gl {
    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    bool ready = false;
};

Gl& gl()
{
    static Gl made = [] {
        Gl g;
        static int argc = 1;
        static char name[] = "veldra_skid_marks_bench";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
        g.surface = std::make_unique<QOffscreenSurface>();
        g.surface->create();
        g.context = std::make_unique<QOpenGLContext>();
        if (!g.context->create() || !g.context->makeCurrent(g.surface.get()))
            return g;
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        g.fbo = std::make_unique<QOpenGLFramebufferObject>(800, 600, format);
        g.ready = g.fbo->bind();
        return g;
    }();
    return made;
}

// The scene under a camera that sees every track.
SoSeparator* framed(SoNode* content)
{
    auto* root = new SoSeparator;
    root->ref();
    auto* camera = new SoOrthographicCamera;
    camera->position.setValue(kEnd * 10.0f, 25.0f, -100.0f);
    camera->height = kEnd * 20.0f;
    camera->nearDistance = 1.0f;
    camera->farDistance = 200.0f;
    camera->pointAt(SbVec3f(kEnd * 10.0f, 25.0f, 0.0f), SbVec3f(0, -1, 0));
    root->addChild(camera);
    root->addChild(content);
    return root;
}

void drawFrame(SoSeparator* root)
{
    QOpenGLFunctions* f = gl().context->functions();
    f->glViewport(0, 0, 800, 600);
    f->glClearColor(0.7f, 0.7f, 0.7f, 1);
    f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SoGLRenderAction render(SbViewportRegion(800, 600));
    render.setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
    render.apply(root);
    f->glFinish();
}

void Build(benchmark::State& state)
{
    initKitClasses();
    for (auto _ : state) {
        AllSkidsNode* skids = buildMarks();
        skids->ref();
        benchmark::DoNotOptimize(skids->trackCount());
        state.PauseTiming();
        skids->unref();
        state.ResumeTiming();
    }
    state.counters["samples"] = kVehicles * kTires * kSamples;
}
BENCHMARK(Build)->Unit(benchmark::kMillisecond);

void FirstFrame(benchmark::State& state)
{
    initKitClasses();
    if (!gl().ready) {
        state.SkipWithError("no OpenGL context (run under the X virtual framebuffer)");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        AllSkidsNode* skids = buildMarks();
        skids->time = kEnd;
        SoSeparator* root = framed(skids);
        state.ResumeTiming();
        drawFrame(root);
        state.PauseTiming();
        root->unref();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstFrame)->Unit(benchmark::kMillisecond);

void FrameAtEnd(benchmark::State& state)
{
    initKitClasses();
    if (!gl().ready) {
        state.SkipWithError("no OpenGL context (run under the X virtual framebuffer)");
        return;
    }
    AllSkidsNode* skids = buildMarks();
    skids->time = kEnd;
    SoSeparator* root = framed(skids);
    drawFrame(root);
    for (auto _ : state)
        drawFrame(root);
    root->unref();
}
BENCHMARK(FrameAtEnd)->Unit(benchmark::kMillisecond);

void Segments(benchmark::State& state)
{
    initKitClasses();
    AllSkidsNode* skids = buildMarks();
    skids->ref();
    std::vector<AllSkidsNode::Segment> out;
    skids->collectSegments(kEnd, out);
    for (auto _ : state) {
        out.clear();
        skids->collectSegments(kEnd, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["segments"] = static_cast<double>(out.size());
    skids->unref();
}
BENCHMARK(Segments)->Unit(benchmark::kMillisecond);

void LineSet(benchmark::State& state)
{
    initKitClasses();
    if (!gl().ready) {
        state.SkipWithError("no OpenGL context (run under the X virtual framebuffer)");
        return;
    }
    auto* content = new SoSeparator;
    auto* points = new SoCoordinate3;
    std::vector<SbVec3f> all;
    all.reserve(static_cast<size_t>(kVehicles) * kTires * kSamples);
    for (int v = 0; v < kVehicles; ++v)
        for (int w = 0; w < kTires; ++w)
            for (int i = 0; i < kSamples; ++i)
                all.push_back(samplePoint(v, w, i));
    points->point.setValues(0, static_cast<int>(all.size()), all.data());
    content->addChild(points);
    auto* lines = new SoLineSet;
    for (int l = 0; l < kVehicles * kTires; ++l)
        lines->numVertices.set1Value(l, kSamples);
    content->addChild(lines);
    SoSeparator* root = framed(content);
    drawFrame(root);
    for (auto _ : state)
        drawFrame(root);
    root->unref();
}
BENCHMARK(LineSet)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
