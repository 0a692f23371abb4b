#pragma once

#include <gtest/gtest.h>

// The engine's core and store suites also run compiled to wasm under node, for the browser build
// (scripts/web.sh test). There the process and its files are emscripten's: no fork or signals, no resource
// limits, no permission bits or fifos, error texts of its own, and the browser's user folders. A test of any
// of that starts with ROPESHOT_SKIP_IN_BROWSER_BUILD(why).
#if defined(__EMSCRIPTEN__)
#define ROPESHOT_SKIP_IN_BROWSER_BUILD(why) GTEST_SKIP() << "not in the browser build: " << (why)
#else
#define ROPESHOT_SKIP_IN_BROWSER_BUILD(why) static_cast<void>(0)
#endif
