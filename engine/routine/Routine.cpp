/*
 * Runs a chain of nested coroutines through one shared RoutineWait. Starting or finishing a nested
 * routine changes the leaf and sets the handoff flag, and ResumeRoutine loops on that flag; a
 * timed wait only writes its conditions and leaves the flag clear, which ends the loop.
 */
#include "engine/routine/Routine.h"

#include <exception>

namespace engine {

void ResumeRoutine(RoutineWait& wait) {
    do {
        wait.handoff = false;
        wait.leaf.resume();
    } while (wait.handoff && !wait.done);
}

void Routine::promise_type::FinalAwaiter::await_suspend(coro::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (!p.wait) return;
    // An exception is handled before the final suspend, so the failed flag is already set here and
    // the parent is not resumed.
    if (p.parent && !p.wait->failed) {
        p.wait->leaf = p.parent;
        p.wait->handoff = true;
        return;
    }
    p.wait->done = true;
}

void Routine::promise_type::unhandled_exception() {
    // The awaiting routines stop too: they must not carry on as if the step they waited for had succeeded.
    if (!wait) return;
    wait->failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        wait->failure = std::string("a routine stopped on an exception: ") + e.what();
    } catch (...) {
        wait->failure = "a routine stopped on an unknown exception";
    }
}

namespace {
void SuspendUntil(Routine::Handle h, double wake) {
    RoutineWait& w = *h.promise().wait;
    w.wakeTime = wake;
    w.earliestFrame = w.clock->frame + 1;
    // Drops the predicate of an earlier WaitUntil, so WaitUntil must set its own after this call.
    w.until = nullptr;
}
}  // namespace

void Wait::await_suspend(Routine::Handle h) const noexcept {
    SuspendUntil(h, h.promise().wait->clock->now + static_cast<double>(seconds));
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    SuspendUntil(h, h.promise().wait->clock->now);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    SuspendUntil(h, h.promise().wait->clock->now);
    h.promise().wait->until = predicate;
}

}  // namespace engine
