/*
 * Checks when routines run, resume and stop. Starting a routine runs it at once up to its first
 * wait; after that, world ticks resume it, between Update and LateUpdate. The routines write
 * "tag@frame" into the shared record, which the tests compare with an exact sequence. Frame 0 is
 * the time before the first tick, so a routine started by the test body begins there.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/routine/Routine.h"

namespace engine::test {
namespace {

// Owns routines and has no hooks of its own, so the record shows only what the routines write.
class Host : public Component {
    ENGINE_TYPE(Host, Component)
};
ENGINE_DEFINE_TYPE(Host)

// Routines record "tag@frame" so each row shows in which frame every step ran.
void Mark(World& w, const std::string& what) { Record(what + "@" + std::to_string(w.GetTime().FrameCount())); }

void Frames(World& w, int n) {
    for (int i = 0; i < n; ++i) w.Tick(0.02f);
}

// Counts live coroutine frames: a stopped routine must free its frame.
struct Alive {
    int* count;
    explicit Alive(int* c) : count(c) { ++*count; }
    ~Alive() { --*count; }
};

Routine Waits(World& w, float seconds) {
    Mark(w, "begin");
    co_await Wait{seconds};
    Mark(w, "end");
}

// The tag is taken by value so that the coroutine frame owns it; a reference to the caller's
// temporary would dangle after the first wait.
Routine EveryFrame(World& w, std::string tag, int* alive = nullptr) {
    int unused = 0;
    // The guard lives in the coroutine frame. The loop never ends, so the count drops only when
    // the frame is destroyed. Without a counter it counts into a local declared before it, which
    // outlives it.
    Alive guard(alive ? alive : &unused);
    for (;;) {
        Mark(w, tag);
        co_await NextFrame{};
    }
}

Routine Inner(World& w) {
    Mark(w, "inner");
    co_await Wait{0.04f};
    Mark(w, "inner done");
}

Routine Outer(World& w) {
    Mark(w, "outer");
    co_await Inner(w);
    Mark(w, "outer resumed");
    co_await Inner(w);
    Mark(w, "outer done");
}

Routine Throws(World& w, bool nested) {
    Mark(w, "throws");
    co_await NextFrame{};
    if (nested) {
        // The inner routine throws one frame after it starts, and the exception comes out of this
        // await, so the mark below is not reached.
        co_await Throws(w, false);
        Mark(w, "after nested throw");
    } else {
        throw std::runtime_error("boom");
    }
}

class RoutineTest : public WorldTest {
protected:
    // The base fixture is built first, so the world exists and is current when the host is
    // created.
    Host& host = world.CreateGameObject("Host").AddComponent<Host>();
};

TEST_F(RoutineTest, WaitCountsScaledGameTime) {
    struct Row {
        float timeScale;
        int frames;  // of 0.02 s real time
    };
    // Each tick adds 0.02 s times the scale. The 0.5 s wait thus takes 25 ticks at scale 1, 50 at
    // 0.5, and 13 at 2, where 12.5 rounds up to a whole frame.
    for (Row row : {Row{1.0f, 25}, Row{0.5f, 50}, Row{2.0f, 13}}) {
        SCOPED_TRACE(row.timeScale);
        world.GetTime().SetTimeScale(row.timeScale);
        Calls().clear();
        host.StartRoutine(Waits(world, 0.5f));
        int frames = 0;
        // The second record is "end"; the limit of 200 keeps a routine that never finishes from
        // hanging the test.
        for (; Calls().size() < 2 && frames < 200; ++frames) world.Tick(0.02f);
        EXPECT_EQ(frames, row.frames);
    }
}

TEST_F(RoutineTest, WaitZeroAndNextFrameResumeInTheNextFrameAfterUpdate) {
    WithProbe("P");
    // Drops what adding the probe recorded, so the expected sequence begins with Start.
    Calls().clear();
    OnHook() = [this](Probe&, std::string_view hook) {
        if (hook == "Update" && world.GetTime().FrameCount() == 1) {
            host.StartRoutine(Waits(world, 0));
            host.StartRoutine(EveryFrame(world, "tick"));
        }
    };
    Frames(world, 3);
    EXPECT_EQ(Calls(), (Sequence{"P.Start", "P.FixedUpdate", "P.Update", "begin@1", "tick@1", "P.LateUpdate",
                                 "P.FixedUpdate", "P.Update", "end@2", "tick@2", "P.LateUpdate", "P.FixedUpdate",
                                 "P.Update", "tick@3", "P.LateUpdate"}));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFirstFrameThePredicateHolds) {
    bool open = false;
    // The coroutine reaches its captures through the closure, so the closure must be a named
    // object that outlives the routine.
    auto gate = [&]() -> Routine {
        co_await WaitUntil{[&] { return open; }};
        Mark(world, "open");
        co_await WaitUntil{[] { return true; }};
        Mark(world, "already open");
    };
    host.StartRoutine(gate());
    Frames(world, 3);
    EXPECT_TRUE(Calls().empty());
    open = true;
    Frames(world, 1);
    // A predicate that already holds costs no frame: both marks fall in frame 4.
    EXPECT_EQ(Calls(), (Sequence{"open@4", "already open@4"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToTheEnd) {
    host.StartRoutine(Outer(world));
    Frames(world, 6);
    // Each inner wait of 0.04 s takes two ticks. The outer routine resumes in the frame its inner
    // one ends, so the second starts at 2 and ends at 4.
    EXPECT_EQ(Calls(), (Sequence{"outer@0", "inner@0", "inner done@2", "outer resumed@2", "inner@2", "inner done@4",
                                 "outer done@4"}));
}

TEST(Routines, StopWithTheirComponentAndFreeTheirFrames) {
    struct Row {
        const char* name;
        std::function<void(Host&, RoutineId)> stop;
        Sequence expected;
    };
    const Sequence stoppedAtOnce{"kept@0", "doomed@0", "kept@1", "doomed@1", "kept@2", "kept@3"};
    // Destruction waits for the end of the frame; the routine still runs in that frame.
    const Sequence stoppedAtFrameEnd{"kept@0", "doomed@0", "kept@1", "doomed@1", "kept@2", "doomed@2", "kept@3"};
    const std::vector<Row> rows = {
        {"StopRoutine", [](Host& h, RoutineId id) { h.StopRoutine(id); }, stoppedAtOnce},
        {"StopAllRoutines", [](Host& h, RoutineId) { h.StopAllRoutines(); }, stoppedAtOnce},
        {"deactivation", [](Host& h, RoutineId) { h.gameObject().SetActive(false); }, stoppedAtOnce},
        {"parent deactivation", [](Host& h, RoutineId) { h.transform().Parent()->gameObject().SetActive(false); },
         stoppedAtOnce},
        {"component destroyed", [](Host& h, RoutineId) { Destroy(h); }, stoppedAtFrameEnd},
        {"parent destroyed", [](Host& h, RoutineId) { Destroy(h.transform().Parent()->gameObject()); },
         stoppedAtFrameEnd},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Calls().clear();
        int frames = 0;
        {
            World w;
            Host& keeper = w.CreateGameObject("Keeper").AddComponent<Host>();
            GameObject& parent = w.CreateGameObject("Parent");
            Host& host = w.CreateGameObject("Host", &parent.transform()).AddComponent<Host>();
            keeper.StartRoutine(EveryFrame(w, "kept", &frames));
            const RoutineId id = host.StartRoutine(EveryFrame(w, "doomed", &frames));
            Frames(w, 1);
            row.stop(host, id);
            Frames(w, 2);
            EXPECT_EQ(Calls(), row.expected);
            // Only the keeper's coroutine frame is left; the doomed one was freed when its routine
            // stopped, not when the world ended.
            EXPECT_EQ(frames, 1);
        }
        // Destroying the world frees the keeper's frame too.
        EXPECT_EQ(frames, 0);
    }
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    RoutineId id;
    auto selfStopping = [&]() -> Routine {
        // Waiting first lets StartRoutine return and fill in id, which the routine then uses to
        // stop itself.
        co_await NextFrame{};
        Mark(world, "stopping");
        // Stopping does not interrupt the running code; it goes on to its next co_await and is not
        // resumed from there.
        host.StopRoutine(id);
        Mark(world, "runs on to its next wait");
        co_await NextFrame{};
        Mark(world, "never");
    };
    id = host.StartRoutine(selfStopping());
    host.StartRoutine(EveryFrame(world, "other"));
    Frames(world, 3);
    EXPECT_EQ(Calls(),
              (Sequence{"other@0", "stopping@1", "runs on to its next wait@1", "other@1", "other@2", "other@3"}));
}

TEST_F(RoutineTest, AWaitUntilPredicateMayStopRoutines) {
    for (bool holds : {false, true}) {
        SCOPED_TRACE(holds);
        Calls().clear();
        host.StartRoutine(EveryFrame(world, "a"));
        auto stopper = [&]() -> Routine {
            co_await WaitUntil{[&] {
                // Holds off until both a and b have recorded, so the stop comes in the next frame,
                // after a has run and before b.
                if (Calls().size() < 2) return false;
                host.StopAllRoutines();
                // Even a true result must not resume the routine, because the predicate has just
                // stopped it.
                return holds;
            }};
            Mark(world, "never");
        };
        host.StartRoutine(stopper());
        host.StartRoutine(EveryFrame(world, "b"));
        Frames(world, 2);
        // The world is shared by both passes, so frames are counted back from the current one: the
        // first pass gives a@0, b@0, a@1 and the second a@2, b@2, a@3.
        EXPECT_EQ(Calls(), (Sequence{"a@" + std::to_string(world.GetTime().FrameCount() - 2),
                                     "b@" + std::to_string(world.GetTime().FrameCount() - 2),
                                     "a@" + std::to_string(world.GetTime().FrameCount() - 1)}));
    }
}

TEST_F(RoutineTest, AnExceptionStopsTheRoutineAndIsLogged) {
    LogCapture log;
    host.StartRoutine(Throws(world, false));
    host.StartRoutine(Throws(world, true));
    host.StartRoutine(EveryFrame(world, "other"));
    EXPECT_NO_THROW(Frames(world, 3));
    // One error for each started routine: the nested pair logs its exception once, not once per
    // level.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("a routine stopped on an exception: boom"));
    EXPECT_EQ(Calls(), (Sequence{"throws@0", "throws@0", "other@0", "throws@1", "other@1", "other@2", "other@3"}))
        << "the routine awaiting the one that threw stops too";
}

TEST_F(RoutineTest, InactiveComponentsCannotStartRoutines) {
    LogCapture log;
    host.gameObject().SetActive(false);
    // The returned id tests false, and the empty record shows that the body did not run even to
    // its first wait.
    EXPECT_FALSE(host.StartRoutine(EveryFrame(world, "x")));
    EXPECT_TRUE(log.Contains("was not started"));
    EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace engine::test
