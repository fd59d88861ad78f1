// Objects entering the 3-D editor in bulk, beside the scene library's own work on the same scene.
//   WrapImported: an imported scene of 10,000 textured cubes sharing 20 images turned into
//     pickable kits (one texture node per image).
//   VisitBare: a plain callback action over the same scene visiting every shape (its material,
//     model matrix and texture image taken, as the wrap takes them).
//     Goal: WrapImported within 3 x VisitBare.
//   PasteObjects: a clipboard text of 2,000 box objects pasted into an editor (read, checked,
//     each object added to the four roots and placed 24 units off).
//   ReadAllBare: the same text read by the scene library alone.
//     Goal: PasteObjects within 1.5 x ReadAllBare.
// The machine is shared: run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// --benchmark_report_aggregates_only=true and compare the medians.
#include "editor3d/Editor.h"
#include "editor3d/ObjectFiles.h"
#include "editor3d/PlainObjectAttributes.h"
#include "foundation/tests/ShippedLanguage.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableCubeKit.h"
#include "kits/scene/PlainGeometry.h"

#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/nodekits/SoShapeKit.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoSelection.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTranslation.h>

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

namespace {

using editor3d::Editor;
using editor3d::ViewerSlot;

constexpr int kShapes = 10000;
constexpr int kImages = 20;
constexpr int kPasted = 2000;

void initScenes()
{
    static bool done = false;
    if (done)
        return;
    SoDB::init();
    initKitClasses();
    createGlobalFields();
    done = true;
}

// Cubes in rows, every one under one of 20 textures of 16 x 16 pixels.
SoSeparator* importedScene()
{
    std::vector<SoTexture2*> textures;
    for (int i = 0; i < kImages; ++i) {
        auto* texture = new SoTexture2;
        std::vector<unsigned char> pixels(16 * 16 * 3, static_cast<unsigned char>(i * 12));
        texture->image.setValue(SbVec2s(16, 16), 3, pixels.data());
        textures.push_back(texture);
    }
    auto* scene = new SoSeparator;
    scene->ref();
    for (int n = 0; n < kShapes; ++n) {
        auto* part = new SoSeparator;
        auto* move = new SoTranslation;
        move->translation.setValue(float(n % 100) * 300, float(n / 100) * 300, 0);
        part->addChild(move);
        part->addChild(textures[static_cast<size_t>(n % kImages)]);
        part->addChild(new SoCube);
        scene->addChild(part);
    }
    return scene;
}

void WrapImported(benchmark::State& state)
{
    initScenes();
    SoSeparator* scene = importedScene();
    for (auto _ : state) {
        auto* result = new SoSeparator;
        result->ref();
        wrapSceneInPickableKits(scene, result, 2);
        benchmark::DoNotOptimize(result->getNumChildren());
        state.PauseTiming();
        result->unref();
        state.ResumeTiming();
    }
    scene->unref();
}
BENCHMARK(WrapImported)->Unit(benchmark::kMillisecond);

SoCallbackAction::Response visitShape(void* data, SoCallbackAction* action, const SoNode*)
{
    SbColor ambient, diffuse, specular, emission;
    float shininess = 0, transparency = 0;
    action->getMaterial(ambient, diffuse, specular, emission, shininess, transparency);
    SbVec2s size;
    int components = 0;
    const unsigned char* image = action->getTextureImage(size, components);
    const SbMatrix& matrix = action->getModelMatrix();
    *static_cast<float*>(data) += diffuse[0] + matrix[3][0] + (image ? size[0] : 0);
    return SoCallbackAction::CONTINUE;
}

void VisitBare(benchmark::State& state)
{
    initScenes();
    SoSeparator* scene = importedScene();
    float sum = 0;
    for (auto _ : state) {
        SoCallbackAction action;
        action.addPreCallback(SoShape::getClassTypeId(), visitShape, &sum);
        action.apply(scene);
        benchmark::DoNotOptimize(sum);
    }
    scene->unref();
}
BENCHMARK(VisitBare)->Unit(benchmark::kMillisecond);

// The viewers as bare cameras; the program does nothing.
class Viewers : public editor3d::EditorViewers {
public:
    Viewers()
    {
        for (ViewerSlot slot : editor3d::kViewerSlots) {
            SoCamera* camera = slot == ViewerSlot::Perspective ? static_cast<SoCamera*>(new SoPerspectiveCamera)
                                                               : static_cast<SoCamera*>(new SoOrthographicCamera);
            camera->ref();
            cameras[editor3d::slotIndex(slot)] = camera;
        }
    }
    ~Viewers() override
    {
        for (SoCamera* camera : cameras)
            camera->unref();
    }
    SoCamera* camera(ViewerSlot slot) const override { return cameras[editor3d::slotIndex(slot)]; }
    SbViewportRegion viewportRegion(ViewerSlot) const override { return SbViewportRegion(800, 600); }
    void setBoxHighlightVisible(bool) override {}
    void render() override {}
    std::array<SoCamera*, editor3d::kViewerCount> cameras{};
};

// The clipboard text of 2,000 box objects, each in its object separator.
std::string pastedText()
{
    auto* list = new SoSeparator;
    list->ref();
    for (int n = 0; n < kPasted; ++n) {
        auto* kit = new PickableCubeKit;
        auto* object = new SoShapeKit;
        object->setPart("shape", new SoCube);
        kit->setObject(object);
        kit->setPosition(float(n % 50) * 300, float(n / 50) * 300, 0);
        auto* holder = new SoSeparator;
        holder->addChild(kit);
        list->addChild(holder);
    }
    auto* wrapper = new SoSeparator;
    wrapper->ref();
    wrapper->addChild(list);
    std::string text = editor3d::sceneText(wrapper);
    wrapper->unref();
    list->unref();
    return text;
}

void PasteObjects(benchmark::State& state)
{
    initScenes();
    testsupport::ShippedLanguage language;
    const std::string text = pastedText();
    Viewers viewers;
    editor3d::EditorHost host;
    editor3d::PlainObjectAttributes attributes;
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Editor>(viewers, host, attributes);
        state.ResumeTiming();
        std::string problem;
        const int added = editor->pasteObjects(text, problem);
        if (added != kPasted)
            state.SkipWithError(("pasted " + std::to_string(added) + ": " + problem).c_str());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(PasteObjects)->Unit(benchmark::kMillisecond);

void ReadAllBare(benchmark::State& state)
{
    initScenes();
    const std::string text = pastedText();
    for (auto _ : state) {
        SoInput in;
        in.setBuffer(text.data(), text.size());
        SoSeparator* scene = SoDB::readAll(&in);
        scene->ref();
        benchmark::DoNotOptimize(scene->getNumChildren());
        state.PauseTiming();
        scene->unref();
        state.ResumeTiming();
    }
}
BENCHMARK(ReadAllBare)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
