// The 3-D editor's core with 2,000 boxes in its four roots, beside bare scenes of the same shapes.
//   PickEditor: a click in the Top root (the selection's pick and pick filter, the selection in
//     all four roots, the tool controller's binding), then a click beside every object. A click
//     picks twice: on the press and on the release.
//   PickBare: plain ray picks of a bare scene of the same boxes at the same two pixels, four (as
//     the two clicks).
//     Goal: PickEditor within 1.5 x PickBare.
//   DragStepEditor: the selected box's transform moved one step (the controller's sensor, the
//     status text, the dialog refresh) and the Top root drawn offscreen.
//   DragStepBare: the same transform set in a bare scene of the boxes, drawn the same way.
//     Goal: DragStepEditor within 1.5 x DragStepBare.
//   BuildEditedScene: the edited scene built from the 2,000 objects (and dropped).
//   AppendBare: a plain loop appending the same 2,000 nodes to a new separator.
//     Goal: BuildEditedScene within 2 x AppendBare.
// Run under the X virtual framebuffer (the drag steps draw into an offscreen frame buffer). The machine is shared:
// run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// --benchmark_report_aggregates_only=true and compare the medians.
#include "editor3d/Editor.h"
#include "editor3d/PlainObjectAttributes.h"
#include "foundation/tests/ShippedLanguage.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PickableShapeKit.h"

#include <Inventor/SbTime.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/events/SoMouseButtonEvent.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>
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

constexpr int kObjects = 2000;
constexpr int kColumns = 50;
constexpr float kSpacing = 300.0f;
const SbViewportRegion kViewport(800, 600);

// The viewers as cameras above the roots.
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
                static_cast<SoOrthographicCamera*>(camera)->height = kColumns * kSpacing * 1.1f;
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

// Where box n stands in program axes (on the ground, the x-y plane the Top viewer shows, in
// rows along x).
SbVec3f boxPlace(int n)
{
    return SbVec3f((n % kColumns - kColumns / 2) * kSpacing, (n / kColumns - kObjects / kColumns / 2) * kSpacing, 0);
}

// A cube of the size the editor's Box tool makes (the default 2-unit cube would be no pixel wide
// in a viewer that shows the whole field).
SoCube* sizedCube()
{
    auto* cube = new SoCube;
    cube->width = 120;
    cube->height = 120;
    cube->depth = 120;
    return cube;
}

// The scene the editor loads: one box kit per object, each in its separator.
SoSeparator* boxScene()
{
    auto* scene = new SoSeparator;
    scene->ref();
    for (int n = 0; n < kObjects; ++n) {
        auto* kit = new PickableCubeKit;
        auto* object = new SoShapeKit;
        object->setPart("shape", sizedCube());
        kit->setObject(object);
        const SbVec3f at = boxPlace(n);
        kit->setPosition(at[0], at[1], at[2]);
        auto* holder = new SoSeparator;
        holder->addChild(kit);
        scene->addChild(holder);
    }
    return scene;
}

// The bare scene of the same shapes: a transform and a cube per object, seen from the Top viewer.
SoSeparator* bareScene(SoCamera* camera, std::vector<SoTransform*>& transforms)
{
    auto* root = new SoSeparator;
    root->ref();
    root->addChild(camera);
    root->addChild(new SoDirectionalLight);
    for (int n = 0; n < kObjects; ++n) {
        auto* holder = new SoSeparator;
        auto* transform = new SoTransform;
        transform->translation = editor3d::programToViewer(boxPlace(n));
        transforms.push_back(transform);
        holder->addChild(transform);
        holder->addChild(sizedCube());
        root->addChild(holder);
    }
    return root;
}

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

struct EditorWithBoxes {
    EditorWithBoxes()
    {
        initKitClasses();
        createGlobalFields();
        editor = std::make_unique<Editor>(viewers, host, attributes);
        for (ViewerSlot slot : editor3d::kViewerSlots)
            viewers.wrappers[editor3d::slotIndex(slot)]->addChild(editor->root(slot));
        SoSeparator* scene = boxScene();
        editor->loadSceneObjects(scene);
        scene->unref();
        editor->setEditMode(0);
    }
    ~EditorWithBoxes()
    {
        for (SoSeparator* wrapper : viewers.wrappers)
            while (wrapper->getNumChildren() > 2)
                wrapper->removeChild(2);
        editor.reset();
    }
    // Button 1 pressed and released at a pixel of the Top viewer.
    void click(SbVec2s pixel)
    {
        for (SoButtonEvent::State state : {SoButtonEvent::DOWN, SoButtonEvent::UP}) {
            SoMouseButtonEvent event;
            event.setButton(SoMouseButtonEvent::BUTTON1);
            event.setState(state);
            event.setPosition(pixel);
            event.setTime(SbTime::getTimeOfDay());
            SoHandleEventAction action(kViewport);
            action.setEvent(&event);
            action.apply(viewers.wrappers[editor3d::slotIndex(ViewerSlot::Top)]);
        }
    }
    SbVec2s pixelOf(const SbVec3f& program)
    {
        SbVec2s pixel;
        // The editor projects points of the program axes.
        editor->projectToScreen(editor->view(ViewerSlot::Top), program, pixel);
        return pixel;
    }

    testsupport::ShippedLanguage language;
    Viewers viewers;
    Host host;
    editor3d::PlainObjectAttributes attributes;
    std::unique_ptr<Editor> editor;
};

void PickEditor(benchmark::State& state)
{
    EditorWithBoxes setup;
    const SbVec2s onBox = setup.pixelOf(boxPlace(kObjects / 2 + kColumns / 3));
    const SbVec2s beside = setup.pixelOf(boxPlace(kObjects / 2) + SbVec3f(kSpacing / 2, 0, 0));
    setup.click(onBox);
    if (!setup.editor->currentObject()) {
        state.SkipWithError("the click missed the box");
        return;
    }
    for (auto _ : state) {
        setup.click(onBox);
        setup.click(beside);
    }
    if (setup.editor->currentObject())
        state.SkipWithError("the click beside left a selection");
}
BENCHMARK(PickEditor)->Unit(benchmark::kMicrosecond);

void PickBare(benchmark::State& state)
{
    initKitClasses();
    Viewers viewers;
    std::vector<SoTransform*> transforms;
    SoCamera* camera = viewers.cameras[editor3d::slotIndex(ViewerSlot::Top)];
    SoSeparator* root = bareScene(camera, transforms);
    SbVec2s onBox, beside;
    editor3d::projectToScreen(camera, kViewport, boxPlace(kObjects / 2 + kColumns / 3), onBox);
    editor3d::projectToScreen(camera, kViewport, boxPlace(kObjects / 2) + SbVec3f(kSpacing / 2, 0, 0), beside);
    SoRayPickAction pick(kViewport);
    // As the two clicks: a pick on the press and one on the release, on the box and beside it.
    auto pickAt = [&](SbVec2s pixel) {
        pick.setPoint(pixel);
        pick.apply(root);
        return pick.getPickedPoint() != nullptr;
    };
    if (!pickAt(onBox) || pickAt(beside)) {
        state.SkipWithError("the bare pick missed the box or hit beside it");
        root->unref();
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(pickAt(onBox));
        benchmark::DoNotOptimize(pickAt(onBox));
        benchmark::DoNotOptimize(pickAt(beside));
        benchmark::DoNotOptimize(pickAt(beside));
    }
    root->unref();
}
BENCHMARK(PickBare)->Unit(benchmark::kMicrosecond);

void DragStepEditor(benchmark::State& state)
{
    EditorWithBoxes setup;
    const SbVec3f place = boxPlace(kObjects / 2 + kColumns / 3);
    // The box selected as a pick selects it (the selection callbacks run).
    SoSelection* top = setup.editor->root(ViewerSlot::Top);
    SoNode* holder = top->getChild(Editor::kFirstObjectChild + kObjects / 2 + kColumns / 3);
    top->select(static_cast<SoSeparator*>(holder)->getChild(0));
    PickableShapeKit* box = setup.editor->currentObject();
    if (!box) {
        state.SkipWithError("no box selected");
        return;
    }
    OffscreenDrawing drawing(setup.viewers.wrappers[editor3d::slotIndex(ViewerSlot::Top)]);
    if (!drawing.ready()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    SoTransform* transform = box->getTransform();
    float step = 0;
    for (auto _ : state) {
        step += 1;
        transform->translation.setValue(editor3d::programToViewer(place + SbVec3f(step, 0, 0)));
        SoDB::getSensorManager()->processDelayQueue(TRUE);
        drawing.draw();
    }
    if (setup.host.status.empty())
        state.SkipWithError("no position shown");
}
BENCHMARK(DragStepEditor)->Unit(benchmark::kMillisecond);

void DragStepBare(benchmark::State& state)
{
    initKitClasses();
    Viewers viewers;
    std::vector<SoTransform*> transforms;
    SoCamera* camera = viewers.cameras[editor3d::slotIndex(ViewerSlot::Top)];
    SoSeparator* root = bareScene(camera, transforms);
    OffscreenDrawing drawing(root);
    if (!drawing.ready()) {
        state.SkipWithError("no OpenGL");
        root->unref();
        return;
    }
    SoTransform* transform = transforms[kObjects / 2 + kColumns / 3];
    const SbVec3f place = boxPlace(kObjects / 2 + kColumns / 3);
    float step = 0;
    for (auto _ : state) {
        step += 1;
        transform->translation.setValue(editor3d::programToViewer(place + SbVec3f(step, 0, 0)));
        SoDB::getSensorManager()->processDelayQueue(TRUE);
        drawing.draw();
    }
    root->unref();
}
BENCHMARK(DragStepBare)->Unit(benchmark::kMillisecond);

void BuildEditedScene(benchmark::State& state)
{
    EditorWithBoxes setup;
    for (auto _ : state) {
        SoSeparator* scene = setup.editor->buildEditedScene();
        benchmark::DoNotOptimize(scene);
        scene->unref();
    }
}
BENCHMARK(BuildEditedScene)->Unit(benchmark::kMicrosecond);

void AppendBare(benchmark::State& state)
{
    EditorWithBoxes setup;
    SoSelection* root = setup.editor->root(ViewerSlot::Perspective);
    for (auto _ : state) {
        auto* scene = new SoSeparator;
        scene->ref();
        for (int i = Editor::kFirstObjectChild; i < root->getNumChildren(); ++i)
            scene->addChild(root->getChild(i));
        benchmark::DoNotOptimize(scene);
        scene->unref();
    }
}
BENCHMARK(AppendBare)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
