/*
 * Starts one thread per job and joins them all on destruction.
 */
#include "engine/services/BackgroundWork.h"

namespace engine {

BackgroundWork::~BackgroundWork() {
    for (std::thread& t : threads_) t.join();
}

void BackgroundWork::Run(std::function<void()> job) { threads_.emplace_back(std::move(job)); }

}  // namespace engine
