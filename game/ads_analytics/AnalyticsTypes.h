#pragma once

namespace game {

// Registers the analytics components so scene files can name them.
void RegisterAnalyticsTypes();

}  // namespace game
