// The 3-D editor's four viewers redrawn with 2,000 boxes in the scene, beside four bare viewers
// of the toolkit (three plane viewers and an examiner viewer) showing a bare scene of the same
// boxes with the same cameras, in windows of the same size.
//   FourViewers: each of the editor's four viewers drawn once (the box-highlight action, the
//     titles, the grids and the axis, the perspective viewer's overlay).
//   BareViewers: each of the four bare viewers drawn once.
//   Goal: FourViewers within 1.2 x BareViewers.
// Run under the X virtual framebuffer. The machine is shared: run with --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true and compare
// the medians.
#include "editor3d/Editor.h"
#include "editor3d/PlainObjectAttributes.h"
#include "editor3d/viewers/FourView.h"
#include "foundation/Configuration.h"
#include "foundation/tests/ShippedLanguage.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableCubeKit.h"

#include <Inventor/Qt/SoQt.h>
#include <Inventor/Qt/viewers/SoQtExaminerViewer.h>
#include <Inventor/Qt/viewers/SoQtPlaneViewer.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoSceneManager.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoCamera.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTransform.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

using editor3d::Editor;
using editor3d::ViewerSlot;

constexpr int kObjects = 2000;
constexpr int kColumns = 50;
constexpr float kSpacing = 300.0f;
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 800;

SbVec3f boxPlace(int n)
{
    return SbVec3f((n % kColumns - kColumns / 2) * kSpacing, (n / kColumns - kObjects / kColumns / 2) * kSpacing, 0);
}

SoCube* sizedCube()
{
    auto* cube = new SoCube;
    cube->width = 120;
    cube->height = 120;
    cube->depth = 120;
    return cube;
}

// Events handed out until a condition holds (a bound keeps a broken display from hanging).
bool pumpUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 20000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Counts the frames a viewer draws: a callback node at the head of the viewer's own scene.
class FrameCounter {
public:
    void attach(SoQtViewer* viewer)
    {
        auto* node = new SoCallback;
        node->setCallback(counted, this);
        auto* top = static_cast<SoGroup*>(viewer->getSceneManager()->getSceneGraph());
        top->insertChild(node, 0);
    }
    int frames() const { return frames_; }

private:
    static void counted(void* data, SoAction* action)
    {
        if (action->isOfType(SoGLRenderAction::getClassTypeId()))
            ++static_cast<FrameCounter*>(data)->frames_;
    }
    int frames_ = 0;
};

class Host : public editor3d::EditorHost {
public:
    void setStatusText(const std::string&) override {}
};

// The editor in a window of its own, its four viewers over 2,000 boxes.
struct EditorViewers {
    EditorViewers()
    {
        theConfiguration()->editorViewerLayout = static_cast<int>(editor3d::ViewerLayout::AllFour);
        window.resize(kWindowWidth, kWindowHeight);
        fourView = new editor3d::FourView(&window);
        editor = std::make_unique<Editor>(*fourView, host, attributes);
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
        editor->loadSceneObjects(scene);
        scene->unref();
        editor->setEditMode(0);
        fourView->attachEditor(editor.get());
        for (ViewerSlot slot : editor3d::kViewerSlots)
            counters[editor3d::slotIndex(slot)].attach(fourView->viewer(slot));
        window.show();
        fourView->layoutViewers();
        shown = pumpUntil([&] {
            for (ViewerSlot slot : editor3d::kViewerSlots)
                if (!fourView->drawingArea(slot)->isVisible() || fourView->drawingArea(slot)->width() < 100 ||
                    counters[editor3d::slotIndex(slot)].frames() == 0)
                    return false;
            return true;
        });
    }
    ~EditorViewers()
    {
        fourView->detachEditor();
        delete fourView;
        editor.reset();
    }

    testsupport::ShippedLanguage language;
    Host host;
    editor3d::PlainObjectAttributes attributes;
    QWidget window;
    editor3d::FourView* fourView = nullptr;
    std::unique_ptr<Editor> editor;
    std::array<FrameCounter, editor3d::kViewerCount> counters;
    bool shown = false;
};

// Four bare viewers in a window of the same size, each over the same bare scene of the boxes,
// their cameras aimed as the editor aims its own.
struct BareViewers {
    BareViewers()
    {
        window.resize(kWindowWidth, kWindowHeight);
        auto* grid = new QGridLayout(&window);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(0);
        scene = new SoSeparator;
        scene->ref();
        for (int n = 0; n < kObjects; ++n) {
            auto* holder = new SoSeparator;
            auto* transform = new SoTransform;
            transform->translation = editor3d::programToViewer(boxPlace(n));
            holder->addChild(transform);
            holder->addChild(sizedCube());
            scene->addChild(holder);
        }
        for (ViewerSlot slot : editor3d::kViewerSlots) {
            const int i = editor3d::slotIndex(slot);
            auto* cell = new QWidget(&window);
            grid->addWidget(cell, i / 2, i % 2);
            SoQtFullViewer* viewer = nullptr;
            if (slot == ViewerSlot::Perspective) {
                auto* examiner = new SoQtExaminerViewer(cell);
                examiner->setAnimationEnabled(FALSE);
                viewer = examiner;
            } else {
                auto* plane = new SoQtPlaneViewer(cell);
                plane->setCameraType(SoOrthographicCamera::getClassTypeId());
                viewer = plane;
            }
            viewer->setDecoration(FALSE);
            viewer->setViewing(FALSE);
            viewer->setSceneGraph(scene);
            if (slot == ViewerSlot::Perspective)
                editor3d::aimPerspectiveCamera(viewer->getCamera());
            else
                editor3d::aimPlaneCamera(viewer->getCamera(), slot);
            auto* inner = new QGridLayout(cell);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->addWidget(viewer->getWidget());
            viewers[i] = viewer;
            counters[i].attach(viewer);
        }
        window.show();
        shown = pumpUntil([&] {
            for (int i = 0; i < editor3d::kViewerCount; ++i)
                if (!viewers[i]->getGLWidget()->isVisible() || viewers[i]->getGLWidget()->width() < 100 ||
                    counters[i].frames() == 0)
                    return false;
            return true;
        });
    }
    ~BareViewers()
    {
        for (SoQtFullViewer* viewer : viewers) {
            viewer->setSceneGraph(nullptr);
            delete static_cast<SoQtComponent*>(viewer);
        }
        scene->unref();
    }

    QWidget window;
    SoSeparator* scene = nullptr;
    std::array<SoQtFullViewer*, editor3d::kViewerCount> viewers{};
    std::array<FrameCounter, editor3d::kViewerCount> counters;
    bool shown = false;
};

void FourViewers(benchmark::State& state)
{
    initKitClasses();
    createGlobalFields();
    EditorViewers setup;
    if (!setup.shown) {
        state.SkipWithError("the editor's viewers were never shown");
        return;
    }
    const int before = setup.counters[0].frames();
    for (auto _ : state)
        for (ViewerSlot slot : editor3d::kViewerSlots)
            setup.fourView->viewer(slot)->render();
    if (setup.counters[0].frames() < before + int(state.iterations()))
        state.SkipWithError("a render drew no frame");
}
BENCHMARK(FourViewers)->Unit(benchmark::kMillisecond);

void BareViewersRedraw(benchmark::State& state)
{
    BareViewers setup;
    if (!setup.shown) {
        state.SkipWithError("the bare viewers were never shown");
        return;
    }
    const int before = setup.counters[0].frames();
    for (auto _ : state)
        for (SoQtFullViewer* viewer : setup.viewers)
            viewer->render();
    if (setup.counters[0].frames() < before + int(state.iterations()))
        state.SkipWithError("a render drew no frame");
}
BENCHMARK(BareViewersRedraw)->Name("BareViewers")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    SoDB::init();
    SoQt::init(static_cast<QWidget*>(nullptr));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
