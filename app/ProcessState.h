#pragma once

namespace ropeshot {

// Puts the game's class-wide state back to what a fresh process starts with: the ads and analytics
// managers' flags, counters and hooks, the level timer, the held social event, the app-analytics and
// vibration flags. That state lives for the whole process as the game expects; a runner starts a run as
// a new launch would, so a run in a process that ran others before it plays exactly as one on its own.
void ResetProcessState();

}  // namespace ropeshot
