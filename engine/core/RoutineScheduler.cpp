#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineId RoutineScheduler::Start(const Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto e = std::make_unique<Entry>();
    e->id = nextId_++;
    e->owner = owner.Id();
    e->root = h;
    e->wait = std::make_unique<RoutineWait>();
    e->wait->clock = &clock_;
    e->wait->leaf = h;
    h.promise().wait = e->wait.get();
    Entry& ref = *e;
    entries_.push_back(std::move(e));
    Run(ref);
    if (ref.wait->done && depth_ == 0) Compact();
    return {ref.id};
}

void RoutineScheduler::Run(Entry& e) {
    e.running = true;
    ++depth_;
    ResumeRoutine(*e.wait);
    --depth_;
    e.running = false;
    if (!e.wait->failure.empty()) {
        Log::Error("{}", e.wait->failure);
        e.wait->failure.clear();
    }
    if (e.stopped || e.wait->done) Destroy(e);
}

void RoutineScheduler::Destroy(Entry& e) {
    e.stopped = true;
    // A routine that stops itself is still on the stack: its frame goes when it next suspends (Run).
    if (e.running || !e.root) return;
    e.root.destroy();
    e.root = {};
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e->id == id.value && !e->stopped) Destroy(*e);
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    const ObjectId id = owner.Id();
    for (auto& e : entries_) {
        if (e->owner == id && !e->stopped) Destroy(*e);
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) Destroy(*e);
    if (depth_ == 0) entries_.clear();
}

void RoutineScheduler::ResumeDue(double now, uint64_t frame) {
    SetClock(now, frame);
    // Routines started during this phase ran already; they are resumed from the next frame. The depth also
    // covers WaitUntil predicates, which may stop routines: nothing is removed until the loop is over.
    ++depth_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped || e.wait->done) continue;
        if (!ObjectTable::IsAlive(e.owner)) {
            Destroy(e);
            continue;
        }
        const RoutineWait& w = *e.wait;
        if (frame < w.earliestFrame || now + Time::kDeadlineSlack < w.wakeTime) continue;
        if (w.until && !w.until()) continue;
        if (e.stopped) continue;  // its own predicate stopped it
        Run(e);
    }
    --depth_;
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->root; });
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const std::unique_ptr<Entry>& e) { return !e->stopped; }));
}

}  // namespace engine
