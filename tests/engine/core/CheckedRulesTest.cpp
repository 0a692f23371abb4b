#include <functional>

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Ref.h"

// The rules the engine states and debug builds assert. A death test only dies where asserts are on; where
// they are off, EXPECT_DEBUG_DEATH runs the statement, so each one is harmless without the check.
// GoogleTest under node (the browser build's suites) has no death tests, and that build has asserts off.
#if !GTEST_HAS_DEATH_TEST && defined(NDEBUG)
#define EXPECT_DEBUG_DEATH(statement, regex) statement
#endif

namespace engine::test {
namespace {

using CheckedRules = WorldTest;

// Runs `act` from the probe's first Update, that is, in the middle of a frame.
void DuringUpdate(std::function<void()> act) {
    OnHook() = [act = std::move(act)](Probe&, std::string_view hook) mutable {
        if (hook != "Update" || !act) return;
        auto once = std::move(act);
        act = nullptr;
        once();
    };
}

TEST_F(CheckedRules, DestroyImmediateFromAFrameHookNamesDestroy) {
    GameObject& victim = world.CreateGameObject("Victim");
    WithProbe("Host");
    DuringUpdate([&] { world.DestroyImmediate(victim); });
    EXPECT_DEBUG_DEATH(Frame(), "use Destroy");
}

// Where the rule allows it: loaders, templates, between frames and teardown. Each case destroys its
// victim at once and must see it gone at once.
TEST_F(CheckedRules, DestroyImmediateServesLoadersAndTeardown) {
    struct DestroyCase {
        const char* name;
        bool inTemplateStorage;
        std::function<void(World&, GameObject& victim)> run;
    };
    const DestroyCase cases[] = {
        {"between frames", false, [](World& w, GameObject& victim) { w.DestroyImmediate(victim); }},
        {"a loader during a frame, inside a construction scope", false,
         [](World& w, GameObject& victim) {
             w.CreateGameObject("Host").AddComponent<Probe>();
             DuringUpdate([&] {
                 World::ConstructionScope scope(w);
                 w.DestroyImmediate(victim);
             });
             w.Tick(0.02f);
         }},
        {"an object in template storage during a frame", true,
         [](World& w, GameObject& victim) {
             w.CreateGameObject("Host").AddComponent<Probe>();
             DuringUpdate([&] { w.DestroyImmediate(victim); });
             w.Tick(0.02f);
         }},
        {"a hook of the scene being unloaded by a load during a frame", false,
         [](World& w, GameObject& victim) {
             w.DontDestroyOnLoad(victim);
             w.SetSceneLoader([](World&, int) { return true; });
             ASSERT_TRUE(w.LoadSceneNow(0));
             w.CreateGameObject("Leaving").AddComponent<Probe>();
             OnHook() = [&](Probe&, std::string_view hook) {
                 if (hook == "OnDestroy") w.DestroyImmediate(victim);
             };
             w.LoadScene(1);
             w.Tick(0.02f);
         }},
    };
    for (const DestroyCase& c : cases) {
        SCOPED_TRACE(c.name);
        OnHook() = nullptr;
        World w;
        w.MakeCurrent();
        GameObject& victim = c.inTemplateStorage ? w.CreateTemplateObject("Victim") : w.CreateGameObject("Victim");
        const Ref<GameObject> ref(&victim);
        c.run(w, victim);
        EXPECT_FALSE(ref);
    }
    OnHook() = nullptr;
    world.MakeCurrent();
}

TEST_F(CheckedRules, DestroyImmediateFromAHookOfTheWorldsEnd) {
    auto* w = new World;
    w->MakeCurrent();
    GameObject& victim = w->CreateGameObject("Victim");
    const Ref<GameObject> ref(&victim);
    w->CreateGameObject("Last").AddComponent<Probe>();
    OnHook() = [&](Probe&, std::string_view hook) {
        if (hook == "OnDestroy" && ref) w->DestroyImmediate(*ref);
    };
    delete w;
    OnHook() = nullptr;
    EXPECT_FALSE(ref);
    world.MakeCurrent();
}

TEST_F(CheckedRules, DereferencingAnEmptyRefNamesTheTest) {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are off in this build, and the dereference would crash";
#else
    GameObject& gone = world.CreateGameObject("Gone");
    const Ref<GameObject> destroyed(&gone);
    world.DestroyImmediate(gone);
    const Ref<GameObject> never;
    EXPECT_DEATH((void)destroyed->Name(), "test it first");
    EXPECT_DEATH((void)&*never, "use Get\\(\\)");
#endif
}

}  // namespace
}  // namespace engine::test
