#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/routine/Coroutine.h"

// The coroutine type and its waits. It knows nothing of objects: engine/core's RoutineScheduler owns the
// routines of components and resumes them.

namespace engine {

// The game time and frame that waits count from, kept by whoever resumes the routines.
struct RoutineClock {
    double now = 0;      // scaled game time
    uint64_t frame = 0;
};

// The wait a routine is suspended on; shared by a routine and the nested routines it awaits, so the
// scheduler only ever looks at one place.
struct RoutineWait {
    double wakeTime = 0;            // scaled game time
    uint64_t earliestFrame = 0;     // never resumes in the frame it suspended in
    std::function<bool()> until;    // WaitUntil
    coro::coroutine_handle<> leaf;  // the innermost routine to resume
    bool handoff = false;           // the running routine passed control on to `leaf` (ResumeRoutine)
    bool done = false;
    bool failed = false;            // an exception ended a routine of the chain: the whole chain stops
    std::string failure;            // what that exception said, for the scheduler to report
    const RoutineClock* clock = nullptr;
};

// Resumes the wait's routine, then each routine that control passes to (an awaited routine starting, an
// awaiting one whose awaited routine finished), until the chain waits or is done. Control passes by
// returning here rather than by symmetric transfer, whose tail call WebAssembly has only as an extension.
void ResumeRoutine(RoutineWait& wait);

struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

// A delayed routine: a C++20 coroutine owned by a component and started with Component::StartRoutine.
// Inside, `co_await Wait{seconds}`, `co_await NextFrame{}`, `co_await WaitUntil{pred}` or another Routine.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait* wait = nullptr;
        coro::coroutine_handle<> parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting another routine runs it to completion as part of this one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename P>
        void await_suspend(coro::coroutine_handle<P> parent) noexcept {
            RoutineWait* wait = parent.promise().wait;
            child.promise().parent = parent;
            child.promise().wait = wait;
            wait->leaf = child;
            wait->handoff = true;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return {handle_}; }
    Awaiter operator co_await() && noexcept { return {handle_}; }

private:
    Handle handle_;
};

// Suspends for this many seconds of scaled game time (at least until the next frame).
struct Wait {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends until the predicate holds, checked once per frame in the routine phase.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
