#pragma once

#include <string_view>

namespace engine {

// The status of a progression event; Undefined is the SDK's value 0.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

// "undefined", "start", "complete", "fail".
const char* ProgressionStatusName(ProgressionStatus status);

// The game-analytics SDK: initialisation and progression events with a status, one progression text and
// an optional score.
class GameAnalytics {
public:
    virtual ~GameAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, std::string_view progression, int score) = 0;
};

}  // namespace engine
