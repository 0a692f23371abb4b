/*
 * Runs each job inside Run itself, leaving destruction nothing to wait for.
 */
#include "engine/services/BackgroundWork.h"

namespace engine {

BackgroundWork::~BackgroundWork() = default;

void BackgroundWork::Run(std::function<void()> job) { job(); }

}  // namespace engine
