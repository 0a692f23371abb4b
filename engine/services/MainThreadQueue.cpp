/*
 * Collects work under a mutex and runs it in Drain, which first waits on the condition variable
 * until the count of open promises is zero.
 */
#include "engine/services/MainThreadQueue.h"

#include "engine/core/Log.h"

namespace engine {

void MainThreadQueue::Promise() {
    std::lock_guard lock(mutex_);
    ++open_;
}

void MainThreadQueue::Post(Work work, bool fulfils) {
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(work));
        // The test keeps the count from going below zero when nothing was promised.
        if (fulfils && open_ > 0) --open_;
    }
    if (fulfils) fulfilled_.notify_all();
}

size_t MainThreadQueue::Drain() {
    std::vector<Work> ready;
    bool late = false;
    {
        std::unique_lock lock(mutex_);
        // wait_for returns the predicate's value, so late means a promise is still open; it stays
        // counted, and the next Drain waits for it again.
        late = !fulfilled_.wait_for(lock, kPromiseTimeout, [this] { return open_ == 0; });
        ready.swap(pending_);
    }
    if (late) Log::Warning("work promised to the main thread is late; the frame goes on without it");
    // Run outside the lock: the work may post or promise again.
    for (Work& work : ready) work();
    return ready.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace engine
