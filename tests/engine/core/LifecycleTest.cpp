/*
 * Checks when component hooks run, from creation through frames, deactivation and scene loads to
 * destruction, mostly by comparing the exact sequence of calls. Probes log entries such as
 * "A.Awake" to the list behind Calls(), and tests add marks of their own with Record. OnHook()
 * holds one callback that runs after a probe has logged a hook; through it a case acts in the
 * middle of a phase. Log and callback are shared by all tests here, so they have to be reset, and
 * a callback that refers to locals must not be called after those are gone. Tables go through
 * RunCases with a new world for each row.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine::test {
namespace {

struct Case {
    const char* name;
    std::function<void(World&)> run;
    // Holds the marks made with Record as well as the hooks, in one order, so it also shows what
    // happened before or after a given statement.
    Sequence expected;
};

// Each case builds in a fresh world and compares the hooks it saw.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        OnHook() = nullptr;
        {
            // The comparison is made while the world still lives, so hooks set off by its end are
            // not part of the expected sequence; the next row clears them from the log.
            World world;
            world.MakeCurrent();
            c.run(world);
            EXPECT_EQ(Calls(), c.expected);
        }
        // Callbacks may refer to the world that has just gone, so none is left behind for the next
        // user of the log.
        OnHook() = nullptr;
    }
}

// Outside a construction scope and under an active parent, Awake and OnEnable have already run
// when this returns. In a scope or under an inactive parent they are still to come.
GameObject& Probed(World& w, std::string_view name, Transform* parent = nullptr) {
    GameObject& go = w.CreateGameObject(name, parent);
    go.AddComponent<Probe>();
    return go;
}

// The mark separates the ticks in the log. The default of 0.02 s is one full fixed step; 0.01 s is
// half of one, so it runs FixedUpdate only when an earlier frame left the other half over.
void Frame(World& w, float dt = 0.02f) {
    Record("frame");
    w.Tick(dt);
}

// The callback is called for the hooks of all probes, so a case has to pick out one hook of one
// probe before it acts.
bool IsHook(Probe& p, std::string_view hook, std::string_view tag, std::string_view wanted) {
    return hook == wanted && p.Tag() == tag;
}

TEST(Creation, HooksRunInHierarchyOrderOnceTheWholeTreeExists) {
    RunCases({
        {"a construction scope wakes after building, in hierarchy order",
         [](World& w) {
             // The scope closes when the lambda returns, which is before RunCases compares. Waking
             // follows the tree and not the order of creation: R comes first although its probe
             // was added last, and C comes before S although it was made after it.
             World::ConstructionScope scope(w);
             GameObject& r = w.CreateGameObject("R");
             Probed(w, "S");
             Probed(w, "C", &r.transform());
             r.AddComponent<Probe>();
             Record("built");
         },
         {"built", "R.Awake", "R.OnEnable", "C.Awake", "C.OnEnable", "S.Awake", "S.OnEnable"}},
        {"a copy wakes after the whole tree is copied",
         [](World& w) {
             GameObject& t = w.CreateTemplateObject("T");
             t.AddComponent<Probe>();
             w.CreateTemplateObject("U", &t.transform()).AddComponent<Probe>();
             // U has not woken at this point, but it must already be there with its component, so
             // that an Awake can look up other parts of the copy.
             OnHook() = [](Probe& p, std::string_view hook) {
                 if (IsHook(p, hook, "T", "Awake")) {
                     Transform* u = p.transform().Find("U");
                     Record(u && u->gameObject().GetComponent<Probe>() ? "U is there" : "U is missing");
                 }
             };
             w.Instantiate(t);
         },
         {"T.Awake", "U is there", "T.OnEnable", "U.Awake", "U.OnEnable"}},
        {"outside a scope a component wakes as it is added",
         [](World& w) {
             Probed(w, "A");
             Record("added");
         },
         {"A.Awake", "A.OnEnable", "added"}},
        {"an inactive object wakes when first activated, and only once",
         [](World& w) {
             {
                 // The scope ends with X already inactive, so closing it wakes nothing and "built"
                 // is the first entry.
                 World::ConstructionScope scope(w);
                 Probed(w, "X").SetActive(false);
             }
             Record("built");
             // The list of roots includes inactive objects, which is how X can be fetched here.
             GameObject& x = *w.RootObjects()[0];
             x.SetActive(true);
             x.SetActive(false);
             x.SetActive(true);
         },
         {"built", "X.Awake", "X.OnEnable", "X.OnDisable", "X.OnEnable"}},
        {"a component added to an inactive object waits for activation",
         [](World& w) {
             GameObject& x = w.CreateGameObject("X");
             x.SetActive(false);
             x.AddComponent<Probe>();
             Record("added");
             x.SetActive(true);
         },
         {"added", "X.Awake", "X.OnEnable"}},
        {"children of an inactive parent wake with it",
         [](World& w) {
             GameObject& p = w.CreateGameObject("P");
             // The parent goes inactive before it has children, so the two probes are added
             // without waking.
             p.SetActive(false);
             Probed(w, "C", &p.transform());
             Probed(w, "D", &p.transform());
             Record("built");
             p.SetActive(true);
         },
         {"built", "C.Awake", "C.OnEnable", "D.Awake", "D.OnEnable"}},
        {"a disabled component gets Awake, and OnEnable only when enabled",
         [](World& w) {
             Probe* probe = nullptr;
             {
                 World::ConstructionScope scope(w);
                 probe = &w.CreateGameObject("A").AddComponent<Probe>();
                 // Disabled before the scope closes. Awake depends only on the object being
                 // active, so it still runs there, while OnEnable waits for SetEnabled(true).
                 probe->SetEnabled(false);
             }
             Record("built");
             probe->SetEnabled(true);
         },
         {"A.Awake", "built", "A.OnEnable"}},
        {"an object created in Awake wakes inside it",
         [](World& w) {
             OnHook() = [&w](Probe& p, std::string_view hook) {
                 // B is created while the closing scope is waking A, so it is not held back: both
                 // of its hooks fall between A's Awake and A's OnEnable.
                 if (IsHook(p, hook, "A", "Awake")) Probed(w, "B");
             };
             World::ConstructionScope scope(w);
             Probed(w, "A");
         },
         {"A.Awake", "B.Awake", "B.OnEnable", "A.OnEnable"}},
        {"deactivated in its own Awake: OnEnable waits for activation",
         [](World& w) {
             OnHook() = [](Probe& p, std::string_view hook) {
                 // OnEnable has not run yet, so switching off here gives no OnDisable. The later
                 // activation gives OnEnable alone, because Awake has already run.
                 if (hook == "Awake") p.gameObject().SetActive(false);
             };
             GameObject& a = Probed(w, "A");
             Record("built");
             a.SetActive(true);
         },
         {"A.Awake", "built", "A.OnEnable"}},
        {"activated inside a construction scope: wakes when the scope closes",
         [](World& w) {
             GameObject& x = w.CreateGameObject("X");
             x.SetActive(false);
             x.AddComponent<Probe>();
             // X existed before the scope was opened, yet its waking is still put off, so "inside"
             // is logged first.
             World::ConstructionScope scope(w);
             x.SetActive(true);
             Record("inside");
         },
         {"inside", "X.Awake", "X.OnEnable"}},
        {"deactivated inside a construction scope: OnDisable at once",
         [](World& w) {
             GameObject& a = Probed(w, "A");
             // A scope delays waking only. Switching off is not delayed, so OnDisable comes before
             // "inside".
             World::ConstructionScope scope(w);
             a.SetActive(false);
             Record("inside");
         },
         {"A.Awake", "A.OnEnable", "A.OnDisable", "inside"}},
    });
}

TEST(Start, RunsOnceAtTheBeginningOfTheFirstFrameAfterCreation) {
    RunCases({
        {"created before the first frame",
         [](World& w) {
             Probed(w, "A");
             // Start comes ahead of the first FixedUpdate, and the second frame has none.
             Frame(w);
             Frame(w);
         },
         {"A.Awake", "A.OnEnable", "frame", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "frame",
          "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
        {"before Update when the frame has no fixed step",
         [](World& w) {
             Probed(w, "A");
             Frame(w, 0.01f);
         },
         {"A.Awake", "A.OnEnable", "frame", "A.Start", "A.Update", "A.LateUpdate"}},
        {"created during Update: Start next frame, no hooks before it",
         [](World& w) {
             OnHook() = [&w](Probe& p, std::string_view hook) {
                 // The test for frame 1 keeps A from creating another B in the second frame. B
                 // wakes at once but gets neither Start nor LateUpdate in the frame that made it.
                 if (IsHook(p, hook, "A", "Update") && w.GetTime().FrameCount() == 1) Probed(w, "B");
             };
             Probed(w, "A");
             Frame(w);
             Frame(w);
         },
         {"A.Awake", "A.OnEnable", "frame", "A.Start", "A.FixedUpdate", "A.Update", "B.Awake", "B.OnEnable",
          "A.LateUpdate", "frame", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
          "A.LateUpdate", "B.LateUpdate"}},
        {"disabled: starts at the first frame start after it is enabled",
         [](World& w) {
             // The three frames of 0.01 s show the carry: it grows while A is disabled, so the
             // second frame has a full step and A gets FixedUpdate, and the third has none.
             // Disabling and enabling again after Start brings OnDisable and OnEnable but no
             // second Start.
             Probe& a = w.CreateGameObject("A").AddComponent<Probe>();
             a.SetEnabled(false);
             Frame(w, 0.01f);
             a.SetEnabled(true);
             Frame(w, 0.01f);
             a.SetEnabled(false);
             a.SetEnabled(true);
             Frame(w, 0.01f);
         },
         {"A.Awake", "A.OnEnable", "A.OnDisable", "frame", "A.OnEnable", "frame", "A.Start", "A.FixedUpdate",
          "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnEnable", "frame", "A.Update", "A.LateUpdate"}},
        {"on an object activated later",
         [](World& w) {
             GameObject& a = w.CreateGameObject("A");
             a.SetActive(false);
             a.AddComponent<Probe>();
             Frame(w, 0.01f);
             // Awake and OnEnable run right here between the frames; Start has to wait for the
             // next tick.
             a.SetActive(true);
             Frame(w, 0.01f);
         },
         {"frame", "A.Awake", "A.OnEnable", "frame", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
    });
}

// What the picture of a frame would show unprepared: active, enabled components whose Start is still to come.
TEST(Start, PendingOnlyForActiveEnabledComponentsNotYetStarted) {
    World w;
    w.MakeCurrent();
    EXPECT_FALSE(w.StartsPending());
    w.CreateGameObject("A").AddComponent<Probe>();
    EXPECT_TRUE(w.StartsPending());
    w.Tick(0.01f);
    EXPECT_FALSE(w.StartsPending());

    // Waiting on an inactive object or a disabled component leaves nothing to draw unprepared.
    GameObject& hidden = w.CreateGameObject("B");
    hidden.SetActive(false);
    hidden.AddComponent<Probe>();
    Probe& off = w.CreateGameObject("C").AddComponent<Probe>();
    // C was enabled when it was added and so was waiting for its Start; disabling it takes it out
    // of the count.
    off.SetEnabled(false);
    EXPECT_FALSE(w.StartsPending());
    // A component destroyed before it started does not count either.
    Probe& doomed = w.CreateGameObject("D").AddComponent<Probe>();
    EXPECT_TRUE(w.StartsPending());
    // The object is deleted only at the end of a frame, but its component stops counting as soon
    // as destruction is requested, without a tick.
    w.Destroy(doomed.gameObject());
    EXPECT_FALSE(w.StartsPending());
}

// Records once when started, up to the first co_await, and then once each time it is resumed; the
// loop has no end of its own. The tag is taken by value because the coroutine keeps its own copy,
// whereas a reference could outlive the caller's string.
Routine RecordEachFrame(std::string tag) {
    for (;;) {
        Record(tag);
        co_await NextFrame{};
    }
}

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    World w;
    Calls().clear();
    for (auto [phase, name] : {std::pair{FramePhase::Input, "Input"}, {FramePhase::FixedStep, "FixedStep"},
                               {FramePhase::Tweens, "Tweens"}, {FramePhase::Animation, "Animation"},
                               {FramePhase::Render, "Render"}}) {
        // The handler runs long after this loop, so it holds its own copy of the name.
        w.AddPhaseHandler(phase, [n = name](float) { Record(n); });
    }
    // B is made before A, so B's hooks come first in a phase. When A's Update asks for its
    // destruction, B has already had its own Update.
    GameObject& doomed = Probed(w, "B");
    Probed(w, "A");
    OnHook() = [&](Probe& p, std::string_view hook) {
        if (IsHook(p, hook, "A", "Start")) p.StartRoutine(RecordEachFrame("routine"));
        if (IsHook(p, hook, "A", "Update") && w.GetTime().FrameCount() == 1) w.Destroy(doomed);
    };
    // Drops the Awake and OnEnable calls of the setup, so that the comparison starts with the
    // frame.
    Calls().clear();
    // 0.05 s is two fixed steps with 0.01 s carried; the carry plus 0.01 s makes one more, then none.
    Frame(w, 0.05f);
    // The FixedStep handler follows the FixedUpdate calls of its step, so two steps show the group
    // twice, while the other phases come once. B gets no LateUpdate, and its OnDisable and
    // OnDestroy fall between A's LateUpdate and Render. The routine logs inside the StartRoutine
    // call, right after A.Start.
    EXPECT_EQ(Calls(), (Sequence{"frame",       "B.Start",     "A.Start",     "routine",     "Input",
                                 "B.FixedUpdate", "A.FixedUpdate", "FixedStep", "B.FixedUpdate", "A.FixedUpdate",
                                 "FixedStep",   "B.Update",    "A.Update",    "Tweens",
                                 "Animation",   "A.LateUpdate", "B.OnDisable", "B.OnDestroy", "Render"}));
    Calls().clear();
    Frame(w, 0.01f);
    Frame(w, 0.01f);
    // From the second frame on the routine resumes after the Update calls and before Tweens.
    EXPECT_EQ(Calls(), (Sequence{"frame", "Input", "A.FixedUpdate", "FixedStep", "A.Update", "routine", "Tweens",
                                 "Animation", "A.LateUpdate", "Render", "frame", "Input", "A.Update", "routine",
                                 "Tweens", "Animation", "A.LateUpdate", "Render"}));
    // The callback refers to the world and to doomed, so it is dropped before the world goes and
    // A's last hooks run.
    OnHook() = nullptr;
}

TEST(FrameOrder, PhaseHandlerMayRemoveItselfWithoutSkippingTheNext) {
    World w;
    Sequence seen;
    // The handler refers to this variable and reads it only during a tick, when AddPhaseHandler
    // has long returned the id.
    int first = 0;
    first = w.AddPhaseHandler(FramePhase::Tweens, [&](float) {
        seen.push_back("first");
        w.RemovePhaseHandler(first);
    });
    w.AddPhaseHandler(FramePhase::Tweens, [&](float) { seen.push_back("second"); });
    w.Tick(0.02f);
    w.Tick(0.02f);
    // The handler removes itself while the phase is running. "second" must still be called in that
    // tick, and "first" is missing from the next one.
    EXPECT_EQ(seen, (Sequence{"first", "second", "second"}));
}

TEST(Destruction, TakesEffectAtTheEndOfTheFrame) {
    auto destroyIn = [](std::string tag, std::string hook, auto what) {
        // Captures by value, because the callback runs after destroyIn has returned and its
        // arguments are gone. The test for frame 1 keeps the action from being repeated in later
        // frames.
        OnHook() = [=](Probe& p, std::string_view h) {
            if (IsHook(p, h, tag, hook) && p.world().GetTime().FrameCount() == 1) what(p);
        };
    };
    RunCases({
        {"an object destroyed in Update: no LateUpdate, then OnDisable and OnDestroy",
         [&](World& w) {
             destroyIn("A", "Update", [](Probe& p) { Destroy(p.gameObject()); });
             Probed(w, "A");
             Frame(w);
             // An extra frame, which must log nothing but its own mark.
             Frame(w);
         },
         {"A.Awake", "A.OnEnable", "frame", "A.Start", "A.FixedUpdate", "A.Update", "A.OnDisable", "A.OnDestroy",
          "frame"}},
        {"a component destroying itself goes alone",
         [&](World& w) {
             {
                 World::ConstructionScope scope(w);
                 // Two probes sit on one object. The second is renamed inside the scope, before
                 // anything wakes, so that even its Awake is logged as K.
                 Probed(w, "A").AddComponent<Probe>().SetName("K");
             }
             // A has already had Update when it is destroyed, so it only misses LateUpdate. K, on
             // the same object, runs on; its FixedUpdate in the second frame comes from two halves
             // of a step.
             destroyIn("A", "Update", [](Probe& p) { Destroy(p); });
             Frame(w, 0.01f);
             Frame(w, 0.01f);
         },
         {"A.Awake", "A.OnEnable", "K.Awake", "K.OnEnable", "frame", "A.Start", "K.Start", "A.Update", "K.Update",
          "K.LateUpdate", "A.OnDisable", "A.OnDestroy", "frame", "K.FixedUpdate", "K.Update", "K.LateUpdate"}},
        {"children go with their parent, parent first",
         [](World& w) {
             GameObject& p = Probed(w, "P");
             Probed(w, "C", &p.transform());
             Probed(w, "D", &p.transform());
             // E stands under another root and is the control: it gets its full frame while the
             // tree of P is going.
             Probed(w, "E", &w.CreateGameObject("Q").transform());
             // Asked for before the first frame, so P, C and D get neither Start nor Update. At
             // the end OnDisable runs for the whole tree before the first OnDestroy.
             w.Destroy(p);
             Frame(w, 0.01f);
         },
         {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "D.Awake", "D.OnEnable", "E.Awake", "E.OnEnable", "frame",
          "E.Start", "E.Update", "E.LateUpdate", "P.OnDisable", "C.OnDisable", "D.OnDisable", "P.OnDestroy",
          "C.OnDestroy", "D.OnDestroy"}},
        {"never woken: no OnDisable, no OnDestroy",
         [](World& w) {
             GameObject& x = w.CreateGameObject("X");
             x.SetActive(false);
             x.AddComponent<Probe>();
             w.Destroy(x);
             Frame(w, 0.01f);
         },
         {"frame"}},
        {"awoken but disabled: OnDestroy without OnDisable",
         [](World& w) {
             GameObject& a = Probed(w, "A");
             // OnDisable runs here already, so it must not come a second time with the
             // destruction.
             a.GetComponent<Probe>()->SetEnabled(false);
             w.Destroy(a);
             Frame(w, 0.01f);
         },
         {"A.Awake", "A.OnEnable", "A.OnDisable", "frame", "A.OnDestroy"}},
        {"destroyed twice: once",
         [](World& w) {
             GameObject& a = Probed(w, "A");
             // Four requests, for the component and for its object, must still give a single
             // OnDisable and a single OnDestroy.
             w.Destroy(*a.GetComponent<Probe>());
             w.Destroy(*a.GetComponent<Probe>());
             w.Destroy(a);
             w.Destroy(a);
             Frame(w, 0.01f);
         },
         {"A.Awake", "A.OnEnable", "frame", "A.OnDisable", "A.OnDestroy"}},
        {"destroying another from OnDestroy: both go in the same frame",
         [](World& w) {
             GameObject& b = Probed(w, "B");
             GameObject& a = Probed(w, "A");
             OnHook() = [&b](Probe& p, std::string_view hook) {
                 // This runs while the frame's destructions are being carried out, after B has had
                 // its whole frame. The request is still served in the same pass, so the world is
                 // empty once the tick returns.
                 if (IsHook(p, hook, "A", "OnDestroy")) Destroy(b);
             };
             w.Destroy(a);
             Frame(w, 0.01f);
             Record(w.ObjectCount() == 0 ? "empty" : "not empty");
         },
         {"B.Awake", "B.OnEnable", "A.Awake", "A.OnEnable", "frame", "B.Start", "B.Update", "B.LateUpdate",
          "A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy", "empty"}},
    });
}

TEST_F(WorldTest, RefsReadEmptyOnceTheTargetIsDeleted) {
    GameObject& a = WithProbe("A");
    Ref<GameObject> object = &a;
    Ref<Probe> probe = a.GetComponent<Probe>();
    // A reference to a derived class converts to one of its base, and it must turn empty together
    // with the reference it came from.
    Ref<Component> base = probe;
    world.Destroy(a);
    EXPECT_TRUE(object && probe && base) << "deletion waits for the end of the frame";
    // The object knows at once that it is going, although references to it still hold until the
    // frame ends.
    EXPECT_TRUE(a.IsDestroyed());
    world.Tick(0.02f);
    EXPECT_FALSE(object);
    EXPECT_FALSE(probe);
    EXPECT_EQ(base.Get(), nullptr);
    EXPECT_TRUE(object == nullptr);
    // A new object may take the freed slot; the old handle must not see it.
    GameObject& b = world.CreateGameObject("B");
    EXPECT_FALSE(object);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(WorldTest, TimedDestructionWaitsForThatMuchGameTime) {
    GameObject& a = WithProbe("A");
    Ref<GameObject> ref = &a;
    world.GetTime().SetTimeScale(0.5f);
    world.Tick(0.02f);
    world.Destroy(a, 0.5f);
    int frames = 0;
    // The limit of 1000 frames keeps the loop from running forever if the object is never deleted.
    while (ref && frames < 1000) {
        world.Tick(0.02f);
        ++frames;
    }
    EXPECT_EQ(frames, 50) << "0.5 s of game time at time scale 0.5 is 50 frames of 0.02 s";
}

TEST_F(WorldTest, ObjectsCreatedUnderADyingObjectGoWithIt) {
    GameObject& p = WithProbe("P");
    // Both children are made when the destruction of P has already begun. The comparison with "P"
    // matters: without it the new probes' own last hooks would create further children in turn.
    OnHook() = [this](Probe& probe, std::string_view hook) {
        if (hook == "OnDestroy" && probe.Tag() == "P") WithProbe("Late", &probe.transform());
        if (hook == "OnDisable" && probe.Tag() == "P") WithProbe("Later", &probe.transform());
    };
    world.Destroy(p);
    world.Tick(0.02f);
    // Neither late child may survive the tick, whether as a counted object or as a root.
    EXPECT_EQ(world.ObjectCount(), 0u);
    EXPECT_TRUE(world.RootObjects().empty());
}

TEST(Deactivation, RunsOnDisableForTheSubtreeAndOnEnableOnReturn) {
    RunCases({
        {"subtree off and on again: OnEnable, never a second Start",
         [](World& w) {
             GameObject& p = Probed(w, "P");
             Probed(w, "C", &p.transform());
             Frame(w, 0.01f);
             // Removes the first frame, which holds the only Start, so that a second one would
             // stand out.
             Calls().clear();
             p.SetActive(false);
             // The two halves of a fixed step meet in this frame, while the tree is switched off.
             // That is why no FixedUpdate is expected, here or in the next frame.
             Frame(w, 0.01f);
             p.SetActive(true);
             Frame(w, 0.01f);
         },
         {"P.OnDisable", "C.OnDisable", "frame", "P.OnEnable", "C.OnEnable", "frame", "P.Update", "C.Update",
          "P.LateUpdate", "C.LateUpdate"}},
        {"a child inactive itself stays inactive",
         [](World& w) {
             GameObject& p = Probed(w, "P");
             GameObject& c = Probed(w, "C", &p.transform());
             // C's own flag is off from here on, so switching P off and on gives C no hooks at
             // all.
             c.SetActive(false);
             p.SetActive(false);
             p.SetActive(true);
             Record(c.ActiveInHierarchy() ? "C active" : "C inactive");
         },
         {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "C.OnDisable", "P.OnDisable", "P.OnEnable",
          "C inactive"}},
        {"moving under an inactive parent and back",
         [](World& w) {
             GameObject& off = w.CreateGameObject("Off");
             off.SetActive(false);
             GameObject& c = Probed(w, "C");
             // Moving under an inactive parent acts like a deactivation, and moving back to the
             // root like an activation, although C's own flag never changes.
             c.transform().SetParent(&off.transform());
             c.transform().SetParent(nullptr);
         },
         {"C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable"}},
        {"deactivating from OnDisable of the same subtree",
         [](World& w) {
             GameObject& p = Probed(w, "P");
             GameObject& c = Probed(w, "C", &p.transform());
             OnHook() = [&c](Probe& probe, std::string_view hook) {
                 // P's deactivation is still on its way to C when C is switched off by itself. C
                 // must get OnDisable once and not twice.
                 if (IsHook(probe, hook, "P", "OnDisable")) c.SetActive(false);
             };
             p.SetActive(false);
             OnHook() = nullptr;
             // Only P returns: the callback cleared C's own flag, and activating the parent does
             // not set it again.
             p.SetActive(true);
         },
         {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.OnDisable", "C.OnDisable", "P.OnEnable"}},
    });
}

TEST_F(WorldTest, APartMovedBackwardsWhileItsTreeWakesStillWakes) {
    // During A's Awake, B (not reached yet) moves under A (already passed): B wakes at the move.
    {
        World::ConstructionScope scope(world);
        GameObject& root = world.CreateGameObject("Root");
        GameObject& a = WithProbe("A", &root.transform());
        WithProbe("B", &root.transform());
        // Set before the block ends, because the closing of the scope is what wakes the tree.
        OnHook() = [&](Probe& p, std::string_view hook) {
            if (hook == "Awake" && p.Tag() == "A") root.transform().Find("B")->SetParent(&a.transform());
        };
    }
    OnHook() = nullptr;
    // B is logged once: it is neither missed at its new place nor woken again when the walk goes
    // on.
    EXPECT_EQ(Calls(), (Sequence{"A.Awake", "B.Awake", "B.OnEnable", "A.OnEnable"}));
}

TEST_F(WorldTest, TemplatesNeverWake) {
    GameObject& t = world.CreateTemplateObject("T");
    t.AddComponent<Probe>();
    world.CreateTemplateObject("U", &t.transform()).AddComponent<Probe>();
    // Switching an ordinary object off and on would wake it; a template has to stay asleep.
    t.SetActive(false);
    t.SetActive(true);
    world.Tick(0.02f);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(world.RootObjects().empty());
    EXPECT_EQ(world.Find("T"), nullptr);
    EXPECT_FALSE(t.GetComponent<Probe>()->IsActiveAndEnabled());
}


TEST_F(WorldTest, LookupsSearchTheHierarchyDepthFirst) {
    GameObject& root = world.CreateGameObject("root");
    GameObject& a = WithProbe("a", &root.transform());
    GameObject& a1 = WithProbe("a1", &a.transform());
    GameObject& b = WithProbe("b", &root.transform());
    // b keeps its Probe but is inactive, which sets the default searches apart from those called
    // with true.
    b.SetActive(false);
    auto tags = [](const std::vector<Probe*>& probes) {
        Sequence out;
        for (Probe* p : probes) out.push_back(p->Tag());
        return out;
    };
    EXPECT_EQ(root.GetComponentInChildren<Probe>(), a.GetComponent<Probe>());
    EXPECT_EQ(tags(root.GetComponentsInChildren<Probe>()), (Sequence{"a", "a1"}));
    EXPECT_EQ(tags(root.GetComponentsInChildren<Probe>(true)), (Sequence{"a", "a1", "b"}));
    EXPECT_EQ(b.GetComponentInChildren<Probe>(), nullptr) << "inactive objects are skipped unless asked for";
    EXPECT_EQ(b.GetComponentInChildren<Probe>(true), b.GetComponent<Probe>());
    EXPECT_EQ(a1.GetComponentInParent<Probe>(), a1.GetComponent<Probe>()) << "the object itself comes first";
    // The search goes upwards only, and root has neither a Probe of its own nor a parent, so the
    // probes below it do not count.
    EXPECT_EQ(root.GetComponentInParent<Probe>(), nullptr);
    EXPECT_EQ(a1.GetComponent<Component>(), a1.GetComponent<Probe>());
    // A lookup by a type known only at run time must find the same component as the template form.
    EXPECT_EQ(a1.GetComponent(Probe::StaticType()), a1.GetComponent<Probe>());
    EXPECT_EQ(world.Find("a1"), &a1);
    EXPECT_EQ(world.Find("b"), nullptr) << "Find sees active objects only";
}

TEST_F(WorldTest, SceneLoadsReplaceTheSceneAtTheEndOfTheFrameAndKeepPersistentObjects) {
    // The loader logs its call and then builds in a scope, so the new scene wakes when the loader
    // returns, with its objects complete. Returning true reports success.
    world.SetSceneLoader([this](World& w, int index) {
        Record("load " + std::to_string(index));
        World::ConstructionScope scope(w);
        WithProbe("scene" + std::to_string(index));
        return true;
    });
    ASSERT_TRUE(world.LoadSceneNow(0));
    world.DontDestroyOnLoad(WithProbe("kept"));
    // Gives both objects their Start and leaves 0.01 s over, so that the first compared frame has
    // a fixed step and the second has none.
    world.Tick(0.01f);
    Calls().clear();
    OnHook() = [this](Probe& p, std::string_view hook) {
        // Only a request: scene0 still gets LateUpdate in this frame. The new scene's object has
        // another tag, so no further load follows.
        if (hook == "Update" && p.Tag() == "scene0") world.LoadScene(1);
    };
    Frame(0.01f);
    Frame(0.01f);
    // The old scene is fully destroyed before the loader runs, and scene1 starts in the next
    // frame. "kept" gets no OnDisable or OnDestroy, and it now updates ahead of scene1, having
    // been there before it.
    EXPECT_EQ(Calls(), (Sequence{"frame", "scene0.FixedUpdate", "kept.FixedUpdate", "scene0.Update", "kept.Update",
                                 "scene0.LateUpdate", "kept.LateUpdate", "scene0.OnDisable", "scene0.OnDestroy", "load 1",
                                 "scene1.Awake", "scene1.OnEnable", "frame", "scene1.Start", "kept.Update",
                                 "scene1.Update", "kept.LateUpdate", "scene1.LateUpdate"}));
    EXPECT_EQ(world.ActiveSceneIndex(), 1);
    // The two roots are the kept object and the one of scene1.
    EXPECT_EQ(world.RootObjects().size(), 2u);
}

}  // namespace
}  // namespace engine::test
