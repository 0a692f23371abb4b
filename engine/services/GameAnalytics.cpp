/*
 * Maps a progression status to its lower-case name; a value outside the enumerators, such as 7
 * from a cast, gives "unknown".
 */
#include "engine/services/GameAnalytics.h"

namespace engine {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Undefined: return "undefined";
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "unknown";
}

}  // namespace engine
