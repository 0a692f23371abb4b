#include "engine/services/MainThreadQueue.h"

namespace engine {

void MainThreadQueue::Post(Work work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
    std::vector<Work> ready;
    {
        std::lock_guard lock(mutex_);
        ready.swap(pending_);
    }
    // Run outside the lock: the work may post again.
    for (Work& work : ready) work();
    return ready.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace engine
