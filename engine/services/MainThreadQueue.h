#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed from other threads (an SDK's background check) to the main thread. Post may be called from
// any thread; Drain runs on the main thread, once per frame in the input phase, the posted work in the
// order it was posted. Work posted while draining waits for the next frame.
//
// Work that another thread is going to post can be promised first: Drain then waits for it, so it lands
// in the first frame after the promise however the threads happen to be scheduled, and a headless run
// repeats exactly.
class MainThreadQueue {
public:
    using Work = std::function<void()>;
    // A promise still open after this long is given up on for the frame, with one warning line.
    static constexpr std::chrono::seconds kPromiseTimeout{10};

    // Main thread.
    void Promise();
    // Any thread. fulfils: this is the work of one open promise.
    void Post(Work work, bool fulfils = false);
    // Returns how many items ran.
    size_t Drain();
    size_t Pending() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable fulfilled_;
    std::vector<Work> pending_;
    int open_ = 0;
};

}  // namespace engine
