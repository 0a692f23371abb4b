/*
 * Times one system at a time: tween updates, canvas draw list building, canvas raycasts and
 * animator steps. Each benchmark builds its own World and scene ahead of the timed loop, so setup
 * stays out of the figures. The loop then calls the measured system or component directly instead
 * of ticking the world, which keeps other per-frame work out. The two canvas benchmarks share
 * BuildCanvas at 100 elements, while the tween benchmark uses it for an empty canvas to hang its
 * own elements on.
 */
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTweens.h"

namespace {

using namespace engine;

// A canvas of `count` elements: screens of ten buttons, each button an image with a label.
GameObject& BuildCanvas(World& world, int count) {
    world.Service<Input>().SetScreenSize({540, 960});
    GameObject& root = world.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    GameObject* screen = nullptr;
    for (int i = 0; i < count; ++i) {
        // Every tenth index becomes a full-size screen instead of a button, so a count of 100
        // gives 10 screens with 9 buttons each. Index 0 is such a case, which is why `screen` is
        // set before the first button needs a parent.
        if (i % 10 == 0) {
            screen = &world.CreateGameObject("Screen", &root.transform());
            auto& rt = screen->AddComponent<RectTransform>();
            rt.SetAnchors({0, 0}, {1, 1});
            rt.SetSizeDelta({0, 0});
            screen->AddComponent<CanvasGroup>();
            continue;
        }
        GameObject& button = world.CreateGameObject("Button" + std::to_string(i), &screen->transform());
        auto& rt = button.AddComponent<RectTransform>();
        // Multiplying and wrapping scatters the buttons the same way on every run, so results can
        // be compared. Button 11 lands at x = 1067 % 900 - 450 = -283 and y = 583 - 850 = -267.
        rt.SetAnchoredPosition(
            {static_cast<float>((i * 97) % 900) - 450.0f, static_cast<float>((i * 53) % 1700) - 850.0f});
        rt.SetSizeDelta({160, 80});
        button.AddComponent<Image>().SetCornerRadius(20);
        // Even indices only: 4 of the 9 buttons on a screen carry a label, 40 in all at a count of
        // 100.
        if (i % 2 == 0) button.AddComponent<Text>().SetText("PLAY");
    }
    return root;
}

// 200 tweens, all running for the whole measurement: moves, scales, punches, rotations, colours, fills,
// sizes and fades, a few of them inside sequences.
void BM_TweenFrame200(benchmark::State& state) {
    World world;
    GameObject& canvas = BuildCanvas(world, 0);
    // Sized up front because the colour tweens below keep pointers to its elements; growing it
    // later would leave them dangling.
    std::vector<Color> colours(40);
    int made = 0;
    for (int i = 0; i < 40; ++i) {
        GameObject& prop = world.CreateGameObject("Prop");
        Transform& t = prop.transform();
        Tweens::Move(t, {1, 2, 3}, 5.0f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Scale(t, 2.0f, 3.0f).SetLoops(-1);
        Tweens::LocalRotate(t, {0, 0, 90}, 4.0f).SetEase(Ease::InOutSine).SetLoops(-1);
        Color* c = &colours[static_cast<size_t>(i)];
        Tweens::Color(
            world, [c] { return *c; }, [c](const Color& v) { *c = v; }, Color{1, 0, 0, 0.5f}, 2.0f)
            .SetLink(prop)
            .SetLoops(-1);
        made += 4;
    }
    // The props account for 160 tweens. Whole elements are then added until the total reaches 200:
    // seven of them, two with a sequence, bring `made` to 160 + 7 * 6 + 2 = 204.
    for (int i = 0; made < 200; ++i) {
        GameObject& element = world.CreateGameObject("Element", &canvas.transform());
        auto& rt = element.AddComponent<RectTransform>();
        auto& image = element.AddComponent<Image>();
        auto& group = element.AddComponent<CanvasGroup>();
        Tweens::AnchorPos(rt, {100, 100}, 2.0f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Size(rt, {700, 700}, 1.0f).SetLoops(-1);
        // Without endless loops this tween would finish after 18 updates of 0.02 s, and the load
        // would shrink during the measurement.
        Tweens::Fill(image, 0.0f, 0.35f).SetLoops(-1);
        Tweens::Fade(group, 0.0f, 1.0f).SetLoops(-1);
        Tweens::PunchScale(element.transform(), glm::vec3(0.2f), 0.33f).SetLoops(-1);
        Tweens::PunchRotation(element.transform(), {0, 0, 3}, 2.0f).SetLoops(-1);
        if (i % 5 == 0) {
            // A sequence adds one to `made`, although it holds two fades.
            Tweens::NewSequence(world)
                .Append(Tweens::Fade(image, 0.0f, 1.0f))
                .Append(Tweens::Fade(image, 1.0f, 1.0f))
                .SetLoops(-1);
            made += 1;
        }
        made += 6;
    }
    TweenSystem& tweens = world.Service<TweenSystem>();
    // One whole world tick runs before timing starts, so what the first frame does is not part of
    // the figures.
    world.Tick(0.02f);
    for (auto _ : state) {
        tweens.Update(0.02f, 0.02f);
    }
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(BM_TweenFrame200)->Unit(benchmark::kMicrosecond);

void BM_CanvasDrawList100(benchmark::State& state) {
    World world;
    BuildCanvas(world, 100);
    UiSystem& ui = world.Service<UiSystem>();
    std::vector<UiDrawItem> items;
    for (auto _ : state) {
        // Clearing keeps the vector's storage, so once it has grown, its reallocation is not
        // measured again. It happens at the start of an iteration, which leaves the last list in
        // place for the item counter below.
        items.clear();
        ui.CollectDrawItems(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(BM_CanvasDrawList100)->Unit(benchmark::kMicrosecond);

void BM_CanvasRaycast100(benchmark::State& state) {
    World world;
    BuildCanvas(world, 100);
    UiSystem& ui = world.Service<UiSystem>();
    float x = 0;
    for (auto _ : state) {
        // Sweeps the point across the screen at half height in steps of 7: 0, 7, up to 546, then
        // back to 0. The calls therefore meet different buttons and gaps instead of repeating one
        // answer.
        x = x > 540 ? 0 : x + 7;
        benchmark::DoNotOptimize(ui.Raycast({x, 480}));
    }
}
BENCHMARK(BM_CanvasRaycast100)->Unit(benchmark::kMicrosecond);

// Ten characters of five bones, two layers each, one of them cross-fading.
void BM_AnimatorFrame10(benchmark::State& state) {
    World world;
    AnimatorController controller;
    AnimatorMachine& m = controller.machine;
    const char* bones[] = {"Hips", "Chest", "Head", "ArmL", "ArmR"};
    AnimationClip dance{"Dance", 1.0f, true, {}, {}};
    AnimationClip aim{"Aim", 1.0f, false, {}, {}};
    for (const char* b : bones) {
        // The last key equals the first, so the looping clip has no jump where it wraps. The aim
        // clip has a single key and is a still pose.
        dance.rotations.push_back({b,
                                   {0, 0.5f, 1},
                                   {QuatFromEulerDegrees({0, 0, 0}), QuatFromEulerDegrees({0, 0, 30}),
                                    QuatFromEulerDegrees({0, 0, 0})}});
        aim.rotations.push_back({b, {0}, {QuatFromEulerDegrees({0, 20, 0})}});
    }
    // The machine must be complete before an animator receives the controller, because binding
    // stores pointers to these clips.
    m.clips = {dance, aim};
    AnimatorLayer base;
    base.states = {{"Dance", "Dance", 1.0f, {}}, {"Aim", "Aim", 1.0f, {}}};
    AnimatorLayer upper;
    upper.mask = {"Chest", "ArmL", "ArmR"};
    upper.states = {{"Aim", "Aim", 1.0f, {}}};
    m.layers = {base, upper};
    std::vector<Animator*> animators;
    for (int i = 0; i < 10; ++i) {
        GameObject& body = world.CreateGameObject("Character");
        Transform* parent = &body.transform();
        // Each bone becomes the child of the one before, so the character is a chain five deep and
        // not a branching skeleton.
        for (const char* b : bones) parent = &world.CreateGameObject(b, parent).transform();
        auto& animator = body.AddComponent<Animator>();
        // Set after the bones exist, since tracks are bound to child objects by name at this
        // moment.
        animator.SetController(&controller);
        animators.push_back(&animator);
    }
    // At 0.02 s a step this blend takes about 50,000 steps, so the first character keeps sampling
    // two states on its base layer where the others sample one.
    animators[0]->CrossFade("Aim", 1000.0f);
    for (auto _ : state) {
        for (Animator* a : animators) a->Step(0.02f);
    }
}
BENCHMARK(BM_AnimatorFrame10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
