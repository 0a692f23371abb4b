#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Random.h"

namespace engine {

class World;

// How one sound is played.
struct SoundPlay {
    float volume = 1.0f;  // this play's level, 0..1, under the player's sound volume
    float pitch = 1.0f;   // playback-rate ratio
    // Each play draws its rate from pitch * [1 - v, 1 + v], so a sound repeated quickly does not drone.
    float pitchVariation = 0.0f;
    SoundGroup group = SoundGroup::Game;
};

// The sound of one world (world service: Audio::Of(world)): effects by name from <asset folder>/audio/,
// one music loop, the player's sound and music levels, and silence while the game is paused (its own
// sounds and the music; interface taps still sound) or the window has lost focus (everything).
//
// Every play and music change is a journal event ("sound": name, "music": name or null when it stops),
// whatever the backend, so headless reports list them. Files load on first use; one that cannot be used
// is logged once, naming it, and that sound stays silent for the run. Without an installed backend the
// silent one serves.
class Audio {
public:
    static constexpr const char* kFolder = "audio";
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;

    explicit Audio(World& world);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    static Audio& Of(World& world);
    // The file a sound or music name stands for, relative to the asset folder: "audio/<name>.wav" (".ogg" in
    // the browser: SoundFiles).
    static std::filesystem::path FileOf(std::string_view name);

    // Not owned: the caller keeps it alive while installed and uninstalls it (nullptr) before destroying
    // it. The levels, pauses and the playing music carry over to the new backend.
    void SetBackend(AudioBackend* backend);

    void Play(std::string_view name, const SoundPlay& play = {});
    // Starts the loop, fading in; asking for the music already playing changes nothing.
    void PlayMusic(std::string_view name, float fadeSeconds = 0);
    void StopMusic(float fadeSeconds = 0);
    // Empty while no music plays.
    const std::string& Music() const { return music_; }

    // The player's levels in 0..1 (values outside are clamped). Loudness follows the square of the level,
    // so the middle of a slider sounds about half as loud as its top.
    void SetSoundVolume(float volume);
    float SoundVolume() const { return soundVolume_; }
    void SetMusicVolume(float volume);
    float MusicVolume() const { return musicVolume_; }

    void SetGamePaused(bool paused);
    bool GamePaused() const { return gamePaused_; }
    void SetFocused(bool focused);
    bool Focused() const { return focused_; }

private:
    AudioBackend& Backend() { return backend_ ? *backend_ : silent_; }
    // The backend's handle for a name, loading it on first use; empty (and logged once) when unusable.
    std::optional<AudioBackend::Handle> Load(std::string_view name, bool music);
    void ApplyState();

    NullAudioBackend silent_;
    AudioBackend* backend_ = nullptr;
    // Pitch draws come from a source of their own: adding or removing a sound never shifts the game's
    // random draws, so seeded runs and winning scripts stay as they were.
    Random variation_{0x50d5};
    std::unordered_map<std::string, std::optional<AudioBackend::Handle>> sounds_;
    std::unordered_map<std::string, std::optional<AudioBackend::Handle>> musics_;
    std::string music_;
    float soundVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    bool gamePaused_ = false;
    bool focused_ = true;
};

}  // namespace engine
