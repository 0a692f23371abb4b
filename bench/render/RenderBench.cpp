// CPU cost of one frame's drawing: 500 primitive renderers and an interface canvas of 100 elements.
//   BM_DrawList*: everything the CPU does for a frame (culling of hidden parts, sorting, particle quads,
//   canvas layout and batching) through the recording null renderer, without any GPU call.
//   BM_GlFrame*: the same plus the OpenGL submission, in a real window (only with a display; under
//   xvfb-run that is Mesa's software GL). Frame* waits for the GPU to finish, Submit* does not.
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr PrimitiveMesh kShapes[] = {PrimitiveMesh::Box, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                     PrimitiveMesh::Cylinder, PrimitiveMesh::Quad};

// A level-sized scene: `renderers` primitives over a 14 x 24 unit field (one in ten blended, a fifth
// with their own material copy), and a canvas of `elements` interface elements: panels and buttons with
// rounded corners, fill bars, and texts in Latin and Cyrillic.
class BenchScene {
public:
    BenchScene(int renderers, int elements, bool boxesOnly = false) {
        world.MakeCurrent();
        world.Service<Input>().SetScreenSize({1080, 1920});
        GameObject& cameraObject = world.CreateGameObject("Camera");
        cameraObject.transform().SetPosition({0, 0, -30});
        cameraObject.AddComponent<Camera>();
        world.CreateGameObject("Light").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
        backdrop.shader = MaterialShader::Gradient;
        backdrop.SetColor(Material::kTopColor, Color::FromRgba8(0x9ec9f0ffu));
        backdrop.SetColor(Material::kBottomColor, Color::FromRgba8(0xf6e3c1ffu));
        AddRenderer(PrimitiveMesh::Quad, backdrop);
        for (int i = 0; i < 4; ++i)
            palette[i].color = Color::FromRgba8(0xe0a0a0ffu + static_cast<unsigned>(i) * 0x102030u);
        Random random(7);
        for (int i = 0; i < renderers; ++i) {
            MeshRenderer& r = AddRenderer(boxesOnly ? PrimitiveMesh::Box : kShapes[i % 5], palette[i % 4]);
            r.transform().SetPosition(
                {random.Range(-7.0f, 7.0f), random.Range(-12.0f, 12.0f), random.Range(-2.0f, 2.0f)});
            r.transform().SetEulerAngles({random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0});
            r.transform().SetLocalScale(glm::vec3(random.Range(0.3f, 1.2f)));
            if (i % 5 == 0) r.GetMaterial().SetColor(Color{0.6f, 0.8f, 0.5f, i % 10 == 0 ? 0.5f : 1.0f});
        }
        BuildCanvas(elements);
    }

    World world;

private:
    MeshRenderer& AddRenderer(PrimitiveMesh mesh, Material& material) {
        GameObject& go = world.CreateGameObject("R");
        go.AddComponent<MeshFilter>().mesh = mesh;
        auto& r = go.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(&material);
        return r;
    }

    void BuildCanvas(int elements) {
        GameObject& canvas = world.CreateGameObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<CanvasGroup>();
        static const char* kTexts[] = {"LEVEL 12", "Tap to play", "Получить",
                                       "x2 COINS", "NO THANKS",   "Магазин"};
        for (int i = 0; i < elements; ++i) {
            GameObject& go = world.CreateGameObject("E", &canvas.transform());
            auto& rt = go.AddComponent<RectTransform>();
            rt.SetAnchors({0, 0}, {0, 0});
            rt.SetAnchoredPosition(
                {100.0f + static_cast<float>((i * 97) % 880), 100.0f + static_cast<float>((i * 173) % 1720)});
            rt.SetSizeDelta({260, 110});
            if (i % 5 < 3) {
                auto& image = go.AddComponent<Image>();
                image.SetCornerRadius(30);
                image.SetColor(Color::FromRgba8(0x4caf50ffu));
                if (i % 5 == 2) {
                    image.SetFillMethod(i % 2 ? FillMethod::Horizontal : FillMethod::Radial360);
                    image.SetFillAmount(0.6f);
                }
            } else {
                auto& text = go.AddComponent<Text>();
                text.SetText(kTexts[i % 6]);
                text.SetFontSize(54);
                text.SetBold(i % 2 == 0);
            }
        }
    }

    Material backdrop;
    Material palette[4];
};

void BM_DrawList(benchmark::State& state) {
    BenchScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    RenderSystem& render = scene.world.Service<RenderSystem>();
    scene.world.Service<CanvasDrawer>();
    DrawList list;
    render.BuildDrawList(list);  // glyphs are rasterised once, on the first frame
    for (auto _ : state) {
        render.BuildDrawList(list);
        benchmark::DoNotOptimize(list.canvasVertices.data());
    }
    state.counters["meshes"] = static_cast<double>(list.opaque.size() + list.transparent.size());
    state.counters["canvasBatches"] = static_cast<double>(list.canvasBatches.size());
}
BENCHMARK(BM_DrawList)->Args({500, 100})->Args({500, 0})->Args({0, 100})->Unit(benchmark::kMicrosecond);

// The whole Render phase through the recording null renderer, as a headless test with recording sees it.
void BM_RenderPhaseRecording(benchmark::State& state) {
    BenchScene scene(500, 100);
    NullRenderer recorder(true);
    scene.world.Service<RenderSystem>().SetBackend(&recorder);
    scene.world.Service<CanvasDrawer>();
    scene.world.Tick(0.02f);
    for (auto _ : state) scene.world.Service<RenderSystem>().DrawFrame();
    scene.world.Service<RenderSystem>().SetBackend(nullptr);
}
BENCHMARK(BM_RenderPhaseRecording)->Unit(benchmark::kMicrosecond);

// Headless: the null renderer wants no draw list, so the Render phase does nothing.
void BM_RenderPhaseHeadless(benchmark::State& state) {
    BenchScene scene(500, 100);
    NullRenderer null;
    scene.world.Service<RenderSystem>().SetBackend(&null);
    scene.world.Service<CanvasDrawer>();
    for (auto _ : state) scene.world.Service<RenderSystem>().DrawFrame();
    scene.world.Service<RenderSystem>().SetBackend(nullptr);
}
BENCHMARK(BM_RenderPhaseHeadless)->Unit(benchmark::kNanosecond);

void GlFrame(benchmark::State& state, bool finish) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    SdlWindow window;
    GlRenderer renderer;
    if (!window.Init(WindowSettings{}, "bench") || !renderer.Init()) {
        state.SkipWithError("no OpenGL 3.3 window");
        return;
    }
    {
        BenchScene scene(500, 100, state.range(0) == 1);
        window.PollEvents(scene.world.Service<Input>());
        RenderSystem& render = scene.world.Service<RenderSystem>();
        render.SetBackend(&renderer);
        scene.world.Service<CanvasDrawer>();
        render.DrawFrame();  // first uploads
        glFinish();
        for (auto _ : state) {
            render.DrawFrame();
            if (finish) glFinish();
            state.PauseTiming();
            window.Swap();
            if (!finish) glFinish();
            state.ResumeTiming();
        }
        state.counters["drawCalls"] = renderer.LastStats().drawCalls;
        render.SetBackend(nullptr);
    }
    renderer.Shutdown();
    window.Shutdown();
}
void BM_GlFrameSubmit(benchmark::State& state) {
    GlFrame(state, false);
}
void BM_GlFrameFinished(benchmark::State& state) {
    GlFrame(state, true);
}
// Argument 0: the mixed shapes; 1: boxes only, where software GL spends little on vertices and the figure
// is closer to the cost of the calls themselves.
BENCHMARK(BM_GlFrameSubmit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GlFrameFinished)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
