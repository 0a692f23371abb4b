#include "app/WindowedLoop.h"

#include "engine/core/Log.h"

namespace ropeshot {

int RunWindowed(Runner&, const RunOptions&) {
    engine::Log::Error("this build has no window yet; run with --headless");
    return 1;
}

}  // namespace ropeshot
