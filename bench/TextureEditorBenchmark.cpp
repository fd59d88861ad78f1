// The texture editor's Accept on many objects, beside the scene library's own work.
//   AcceptOn500: 500 boxes handed over to the texture editor; Accept lays one of two pictures on
//     all of them (the picture changes every time, so each texture reads its file), with the
//     edges, the transform and the shared mapping.
//   SetBare500: the same fields set on 500 bare texture and texture-transform nodes.
//     Goal: AcceptOn500 within 2 x SetBare500.
// The machine is shared: run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// --benchmark_report_aggregates_only=true and compare the medians.
#include "editor3d/TextureDialogRules.h"
#include "kits/scene/GlobalFields.h"
#include "kits/scene/KitClasses.h"
#include "kits/scene/PickableCubeKit.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTexture2Transform.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kObjects = 500;

const std::string kPictures[2] = {
    std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/Images/Environments/EnvTextures/brick.png",
    std::string(VELDRA_SOURCE_ROOT) + "/resources/SupportFiles/Images/Environments/EnvTextures/grass.png"};

void initTextureScenes()
{
    static bool done = false;
    if (done)
        return;
    SoDB::init();
    initKitClasses();
    createGlobalFields();
    done = true;
}

void AcceptOn500(benchmark::State& state)
{
    initTextureScenes();
    auto* texture = new SoTexture2;
    auto* transform = new SoTexture2Transform;
    std::vector<PickableCubeKit*> kits;
    editor3d::TextureEditing editing(texture, transform, nullptr, nullptr);
    for (int i = 0; i < kObjects; ++i) {
        auto* kit = new PickableCubeKit;
        kit->ref();
        kits.push_back(kit);
        kit->editTexture(&editing);
    }
    editing.setPreviewSize(120);
    editing.chooseMapping(2);
    int turn = 0;
    for (auto _ : state) {
        editing.chooseImage(kPictures[turn++ % 2]);
        editing.chooseOption(turn % 2);
        editing.applyField(editor3d::TextureField::Rotate, static_cast<float>(turn % 360));
        editing.accept();
        benchmark::DoNotOptimize(kits.back()->getPart("poTexFunc", FALSE));
    }
    for (PickableCubeKit* kit : kits)
        kit->unref();
}
BENCHMARK(AcceptOn500)->Unit(benchmark::kMillisecond);

void SetBare500(benchmark::State& state)
{
    initTextureScenes();
    std::vector<SoTexture2*> textures;
    std::vector<SoTexture2Transform*> transforms;
    for (int i = 0; i < kObjects; ++i) {
        textures.push_back(new SoTexture2);
        textures.back()->ref();
        transforms.push_back(new SoTexture2Transform);
        transforms.back()->ref();
    }
    int turn = 0;
    for (auto _ : state) {
        const std::string& picture = kPictures[turn++ % 2];
        const float angle = static_cast<float>(turn % 360) * 3.14159265f / 180;
        for (int i = 0; i < kObjects; ++i) {
            SoTexture2* t = textures[static_cast<size_t>(i)];
            t->filename = picture.c_str();
            t->wrapS = turn % 2 ? SoTexture2::CLAMP : SoTexture2::REPEAT;
            t->wrapT = turn % 2 ? SoTexture2::CLAMP : SoTexture2::REPEAT;
            t->model = SoTexture2::MODULATE;
            t->blendColor.setValue(0, 0, 0);
            SoTexture2Transform* m = transforms[static_cast<size_t>(i)];
            m->translation.setValue(0, 0);
            m->rotation = angle;
            m->scaleFactor.setValue(1.0f / 120, 1.0f / 120);
            m->center.setValue(0.5f, 0.5f);
        }
        benchmark::DoNotOptimize(textures.back());
    }
    for (int i = 0; i < kObjects; ++i) {
        textures[static_cast<size_t>(i)]->unref();
        transforms[static_cast<size_t>(i)]->unref();
    }
}
BENCHMARK(SetBare500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
