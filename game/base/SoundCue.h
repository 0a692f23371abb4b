#pragma once

#include <array>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace engine {
class World;
}

namespace game {

// One moment of the game that makes a sound: the file in assets/audio/ (made by tools/synth from
// tools/synth/audio.json) and how loud and how varied it plays. The player's sound volume scales it.
struct SoundCue {
    std::string_view name;
    float volume = 1.0f;
    // Each play's pitch varies by up to this much, so repeats do not drone.
    float pitchVariation = 0.0f;
    engine::SoundGroup group = engine::SoundGroup::Game;
};

// Plays the cue through the world's audio (also journalled as a "sound" event).
void PlaySound(engine::World& world, const SoundCue& cue);

namespace sounds {

inline constexpr SoundCue kThrowArrow{"throw_arrow", 0.7f, 0.08f};
inline constexpr SoundCue kThrowHammer{"throw_hammer", 0.75f, 0.06f};
inline constexpr SoundCue kThrowShuriken{"throw_shuriken", 0.65f, 0.06f};
inline constexpr SoundCue kRopeCut{"rope_cut", 0.9f, 0.1f};
inline constexpr SoundCue kHostageSaved{"hostage_saved", 0.9f, 0.03f};
inline constexpr SoundCue kHostageLost{"hostage_lost", 0.85f};
inline constexpr SoundCue kBombBlast{"bomb_blast", 1.0f, 0.05f};
inline constexpr SoundCue kWoodBreak{"wood_break", 0.8f, 0.1f};
inline constexpr SoundCue kRockBreak{"rock_break", 0.85f, 0.1f};
inline constexpr SoundCue kKeyPickup{"key_pickup", 0.85f};
// For the chest room and the rewards: a coin credited, a chest opened.
inline constexpr SoundCue kCoin{"coin", 0.6f, 0.04f};
inline constexpr SoundCue kChestOpen{"chest_open", 0.9f};
inline constexpr SoundCue kLevelWon{"level_won", 0.85f};
inline constexpr SoundCue kLevelLost{"level_lost", 0.85f};
// Interface sounds still play while the game is paused.
inline constexpr SoundCue kButtonTap{"button_tap", 0.55f, 0.04f, engine::SoundGroup::Interface};

inline constexpr std::array kAll = {kThrowArrow, kThrowHammer, kThrowShuriken, kRopeCut,   kHostageSaved,
                                    kHostageLost, kBombBlast,  kWoodBreak,     kRockBreak, kKeyPickup,
                                    kCoin,        kChestOpen,  kLevelWon,      kLevelLost, kButtonTap};

// The loop under the start screen and play; it fades out when a level ends and back in with the next.
inline constexpr std::string_view kMusic = "music_play";
inline constexpr float kMusicFadeInSeconds = 1.5f;
inline constexpr float kMusicFadeOutSeconds = 0.5f;

}  // namespace sounds
}  // namespace game
