#pragma once

#include <span>
#include <utility>

namespace engine {

// How the ad stand-in answers a show request: the ad is watched to the end, closed before its end, or fails
// to play. Headless runs take these from the script; in a window the player answers through the panel.
enum class AdAnswer { Watch, Skip, Fail };

// "watch", "skip", "fail": the names scripts and settings use.
std::span<const std::pair<const char*, AdAnswer>> EnumNames(AdAnswer);
const char* AdAnswerName(AdAnswer answer);

}  // namespace engine
