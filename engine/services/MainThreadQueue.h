#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed from other threads (an SDK's background check) to the main thread. Post may be called from
// any thread; Drain runs on the main thread, once per frame in the input phase, the posted work in the
// order it was posted. Work posted while draining waits for the next frame.
class MainThreadQueue {
public:
    using Work = std::function<void()>;

    void Post(Work work);
    // Returns how many items ran.
    size_t Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Work> pending_;
};

}  // namespace engine
