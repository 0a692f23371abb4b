/*
 * Maps ad answers to their text names through one static table, which the reverse lookup scans,
 * giving "unknown" for a value outside it.
 */
#include "engine/services/AdAnswer.h"

namespace engine {

std::span<const std::pair<const char*, AdAnswer>> EnumNames(AdAnswer) {
    static constexpr std::pair<const char*, AdAnswer> kNames[] = {
        {"watch", AdAnswer::Watch},
        {"skip", AdAnswer::Skip},
        {"fail", AdAnswer::Fail},
    };
    return kNames;
}

const char* AdAnswerName(AdAnswer answer) {
    for (const auto& [name, value] : EnumNames(answer)) {
        if (value == answer) return name;
    }
    return "unknown";
}

}  // namespace engine
