#pragma once

#include <functional>
#include <thread>
#include <vector>

namespace engine {

// Runs jobs away from the main thread: each on a thread of its own on the desktop (BackgroundWork.cpp), at once
// on the calling thread in the browser build, which has no threads (BackgroundWork.web.cpp). A job hands its
// result back through MainThreadQueue, so on both the result lands in the next frame. Destruction waits for
// jobs still running.
class BackgroundWork {
public:
    BackgroundWork() = default;
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void Run(std::function<void()> job);

private:
    std::vector<std::thread> threads_;
};

}  // namespace engine
