#pragma once

#include <memory>

namespace ropeshot {

class Runner;
struct RunOptions;

// Runs the game in a window until the user closes it, and returns the process exit code. In the browser build
// it returns 0 once the game has started, and the game runs on in the page's frames (engine::MainLoop).
int RunWindowed(std::unique_ptr<Runner> runner, const RunOptions& options);

}  // namespace ropeshot
