#include "engine/store/Persistence.h"

#include <emscripten.h>

#include "engine/core/Log.h"

// web/storage.js
extern "C" {
void ropeshot_storage_start();
void ropeshot_storage_write();

// How storage.js reports into the game's log: level 0 info, 1 warning, 2 error.
EMSCRIPTEN_KEEPALIVE void ropeshot_storage_report(int level, const char* text) {
    if (level <= 0)
        engine::Log::Info("{}", text);
    else if (level == 1)
        engine::Log::Warning("{}", text);
    else
        engine::Log::Error("{}", text);
}
}

namespace engine {

void Persistence::Start() {
    static bool started = false;
    if (started) return;
    started = true;
    ropeshot_storage_start();
}

void Persistence::Flush() { ropeshot_storage_write(); }

}  // namespace engine
