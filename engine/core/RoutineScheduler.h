#pragma once

#include <memory>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;

// Owns the running routines of one world's components and resumes them in the routine phase of each
// frame, in the order they were started. Part of the world (it stops a component's routines when the
// component is deactivated or destroyed); the coroutine type itself is engine/routine's.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once until its first wait.
    RoutineId Start(const Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    void Clear();

    void ResumeDue(double now, uint64_t frame);
    size_t RunningCount() const;

    double Now() const { return clock_.now; }
    uint64_t Frame() const { return clock_.frame; }

    // Kept up to date by the world even between resume phases, so a wait started anywhere in a frame
    // counts from the current time.
    void SetClock(double now, uint64_t frame) { clock_ = {now, frame}; }

private:
    struct Entry {
        uint64_t id = 0;
        ObjectId owner;
        Routine::Handle root;
        std::unique_ptr<RoutineWait> wait;
        bool stopped = false;
        bool running = false;
    };
    void Run(Entry& e);
    void Destroy(Entry& e);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    RoutineClock clock_;
    int depth_ = 0;  // >0 while resuming: removal is deferred to Compact
};

}  // namespace engine
