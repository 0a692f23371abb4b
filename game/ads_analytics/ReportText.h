#pragma once

namespace game {

// The ad and analytics report lines write booleans as the platform's own text does.
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace game
