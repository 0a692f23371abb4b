#pragma once

namespace ropeshot {

class Runner;
struct RunOptions;

// Runs the game in a window until the user closes it; returns the process exit code.
int RunWindowed(Runner& runner, const RunOptions& options);

}  // namespace ropeshot
