// A vertex drag on a drawn surface of 20,000 vertices in the 3-D editor, beside a bare scene.
//   VertexDragEditor: the surface loaded into the editor, selected, in vertex mode, one vertex
//     picked with a click in the Top root (its coordinate manipulator in place); each step moves
//     that vertex as a drag does (the manipulator's point, its dragger following, the tool
//     controller's point sensor, the position readout) and draws the Top root offscreen.
//   VertexDragBare: one point of a bare SoCoordinate3 under an SoIndexedFaceSet of the same mesh
//     (with the surface's shape hints: faces that may be concave) set and the scene drawn the
//     same way.
//     Goal: VertexDragEditor within 1.5 x VertexDragBare.
// Run under the X virtual framebuffer. The machine is shared: run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true and compare
// the medians.
#include "editor3d/Editor.h"
#include "editor3d/EditorToolController.h"
#include "editor3d/PlainObjectAttributes.h"
#include "foundation/tests/ShippedLanguage.h"
#include "kits/scene/Coordinate3Manip.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableSurfaceKit.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/sensors/SoSensorManager.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace {

using editor3d::Editor;
using editor3d::ViewerSlot;

// 200 by 100 vertices, 12 units apart, in the program's x-y plane (which the Top viewer shows).
constexpr int kAcross = 200;
constexpr int kDown = 100;
constexpr float kSpacing = 12.0f;
const SbViewportRegion kViewport(800, 600);
// The vertex dragged: in the middle of the mesh.
constexpr int kDragged = kDown / 2 * kAcross + kAcross / 2;

SbVec3f vertexPlace(int n)
{
    return SbVec3f((n % kAcross - kAcross / 2) * kSpacing, (n / kAcross - kDown / 2) * kSpacing, 0);
}

void fillMesh(SoCoordinate3* points, SoIndexedFaceSet* faces)
{
    std::vector<SbVec3f> at;
    for (int n = 0; n < kAcross * kDown; ++n)
        at.push_back(vertexPlace(n));
    points->point.setValues(0, static_cast<int>(at.size()), at.data());
    std::vector<int32_t> index;
    for (int row = 0; row + 1 < kDown; ++row)
        for (int column = 0; column + 1 < kAcross; ++column) {
            const int corner = row * kAcross + column;
            for (int vertex : {corner, corner + 1, corner + kAcross + 1, corner + kAcross, -1})
                index.push_back(vertex);
        }
    faces->coordIndex.setValues(0, static_cast<int>(index.size()), index.data());
}

class Viewers : public editor3d::EditorViewers {
public:
    Viewers()
    {
        SoDB::init();
        for (ViewerSlot slot : editor3d::kViewerSlots) {
            const int i = editor3d::slotIndex(slot);
            SoCamera* camera = nullptr;
            if (slot == ViewerSlot::Perspective) {
                camera = new SoPerspectiveCamera;
                editor3d::aimPerspectiveCamera(camera);
            } else {
                camera = new SoOrthographicCamera;
                editor3d::aimPlaneCamera(camera, slot);
                static_cast<SoOrthographicCamera*>(camera)->height = kDown * kSpacing * 1.2f;
            }
            cameras[i] = camera;
            wrappers[i] = new SoSeparator;
            wrappers[i]->ref();
            wrappers[i]->addChild(camera);
            wrappers[i]->addChild(new SoDirectionalLight);
        }
    }
    ~Viewers() override
    {
        for (SoSeparator* wrapper : wrappers) {
            while (wrapper->getNumChildren() > 2)
                wrapper->removeChild(2);
            wrapper->unref();
        }
    }
    SoCamera* camera(ViewerSlot slot) const override { return cameras[editor3d::slotIndex(slot)]; }
    SbViewportRegion viewportRegion(ViewerSlot) const override { return kViewport; }
    void setBoxHighlightVisible(bool) override {}
    void render() override {}

    std::array<SoCamera*, editor3d::kViewerCount> cameras{};
    std::array<SoSeparator*, editor3d::kViewerCount> wrappers{};
};

class Host : public editor3d::EditorHost {
public:
    void setStatusText(const std::string& text) override { status = text; }
    std::string status;
};

// A scene drawn into an offscreen frame buffer, each frame finished before it returns.
class OffscreenDrawing {
public:
    explicit OffscreenDrawing(SoNode* root) : root_(root), action_(kViewport)
    {
        surface_.create();
        if (!context_.create() || !context_.makeCurrent(&surface_))
            return;
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        const SbVec2s size = kViewport.getViewportSizePixels();
        fbo_ = std::make_unique<QOpenGLFramebufferObject>(size[0], size[1], format);
        action_.setCacheContext(SoGLCacheContextElement::getUniqueCacheContext());
        ready_ = fbo_->bind();
    }
    bool ready() const { return ready_; }
    void draw()
    {
        QOpenGLFunctions* f = context_.functions();
        const SbVec2s size = kViewport.getViewportSizePixels();
        f->glViewport(0, 0, size[0], size[1]);
        f->glClearColor(0.1f, 0.5f, 0.85f, 1.0f);
        f->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        f->glEnable(GL_DEPTH_TEST);
        action_.apply(root_);
        f->glFinish();
    }

private:
    SoNode* root_;
    SoGLRenderAction action_;
    QOffscreenSurface surface_;
    QOpenGLContext context_;
    std::unique_ptr<QOpenGLFramebufferObject> fbo_;
    bool ready_ = false;
};

void VertexDragEditor(benchmark::State& state)
{
    initKitClasses();
    createGlobalFields();
    testsupport::ShippedLanguage language;
    Viewers viewers;
    Host host;
    editor3d::PlainObjectAttributes attributes;
    auto editor = std::make_unique<Editor>(viewers, host, attributes);
    for (ViewerSlot slot : editor3d::kViewerSlots)
        viewers.wrappers[editor3d::slotIndex(slot)]->addChild(editor->root(slot));
    {
        auto* kit = new PickableSurfaceKit;
        auto* object = new SoShapeKit;
        auto* points = new SoCoordinate3;
        auto* faces = new SoIndexedFaceSet;
        fillMesh(points, faces);
        object->setPart("coordinate3", points);
        object->setPart("shape", faces);
        kit->setObject(object);
        auto* scene = new SoSeparator;
        scene->ref();
        auto* holder = new SoSeparator;
        holder->addChild(kit);
        scene->addChild(holder);
        editor->loadSceneObjects(scene);
        scene->unref();
    }
    editor->setEditMode(0);
    SoSelection* top = editor->root(ViewerSlot::Top);
    auto* holder = static_cast<SoSeparator*>(top->getChild(Editor::kFirstObjectChild));
    top->select(holder->getChild(0));
    auto* surface = editor->toolController().currentSurfaceKit();
    if (!surface) {
        state.SkipWithError("no surface selected");
        return;
    }
    surface->setEditMode(PickableSurfaceKit::VertexEditing);
    // The vertex picked with a click on it in the Top viewer.
    SbVec2s pixel;
    editor->projectToScreen(editor->view(ViewerSlot::Top), vertexPlace(kDragged), pixel);
    for (SoButtonEvent::State press : {SoButtonEvent::DOWN, SoButtonEvent::UP}) {
        SoMouseButtonEvent event;
        event.setButton(SoMouseButtonEvent::BUTTON1);
        event.setState(press);
        event.setPosition(pixel);
        event.setTime(SbTime::getTimeOfDay());
        SoHandleEventAction action(kViewport);
        action.setEvent(&event);
        action.apply(viewers.wrappers[editor3d::slotIndex(ViewerSlot::Top)]);
    }
    Coordinate3Manip* manip = surface->vertexManip();
    if (!manip || manip->editIndex.getValue() != kDragged) {
        state.SkipWithError("the click picked no vertex or another");
        return;
    }
    OffscreenDrawing drawing(viewers.wrappers[editor3d::slotIndex(ViewerSlot::Top)]);
    if (!drawing.ready()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    const SbVec3f start = vertexPlace(kDragged);
    float step = 0;
    host.status.clear();
    for (auto _ : state) {
        step += 0.5f;
        manip->point.set1Value(kDragged, start + SbVec3f(step, step, step));
        SoDB::getSensorManager()->processDelayQueue(TRUE);
        drawing.draw();
    }
    if (host.status.empty())
        state.SkipWithError("no position shown");
    for (SoSeparator* wrapper : viewers.wrappers)
        while (wrapper->getNumChildren() > 2)
            wrapper->removeChild(2);
    editor.reset();
}
BENCHMARK(VertexDragEditor)->Unit(benchmark::kMillisecond);

void VertexDragBare(benchmark::State& state)
{
    initKitClasses();
    Viewers viewers;
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(viewers.cameras[editor3d::slotIndex(ViewerSlot::Top)]);
    root->addChild(new SoDirectionalLight);
    // Program axes to the viewers' space, as the editor's roots have it.
    auto* axes = new SoMatrixTransform;
    axes->matrix = editor3d::axisMatrix();
    root->addChild(axes);
    auto* points = new SoCoordinate3;
    auto* faces = new SoIndexedFaceSet;
    fillMesh(points, faces);
    auto* hints = new SoShapeHints;
    hints->faceType = SoShapeHints::UNKNOWN_FACE_TYPE;
    root->addChild(hints);
    root->addChild(points);
    root->addChild(faces);
    OffscreenDrawing drawing(root);
    if (!drawing.ready()) {
        state.SkipWithError("no OpenGL");
        root->unref();
        return;
    }
    const SbVec3f start = vertexPlace(kDragged);
    float step = 0;
    for (auto _ : state) {
        step += 0.5f;
        points->point.set1Value(kDragged, start + SbVec3f(step, step, step));
        SoDB::getSensorManager()->processDelayQueue(TRUE);
        drawing.draw();
    }
    root->unref();
}
BENCHMARK(VertexDragBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
