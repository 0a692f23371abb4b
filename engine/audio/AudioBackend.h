#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Sounds of the game world pause with the game; interface sounds (button taps) still play in a pause menu.
enum class SoundGroup { Game, Interface };

// What makes the sound: SDL2_mixer in a window, the silent backend headless. The audio service (Audio) is
// its only caller, on the main thread; gains are linear amplitudes in 0..1, already taking the player's
// volume settings into account where the call says so.
class AudioBackend {
public:
    using Handle = int;

    virtual ~AudioBackend() = default;
    // False when no device can be opened; `why` says why.
    virtual bool Init(std::string& why) = 0;
    virtual void Shutdown() = 0;

    // A sound effect, loaded whole. Empty with `error` set when the file cannot be used.
    virtual std::optional<Handle> LoadSound(const std::filesystem::path& file, std::string& error) = 0;
    // `gain` is this play's own level; the sound master level (SetSoundGain) multiplies it. `pitch` is a
    // playback-rate ratio (1: as recorded). A group that is paused starts nothing.
    virtual void PlaySound(Handle sound, SoundGroup group, float gain, float pitch) = 0;
    virtual void SetSoundGain(float gain) = 0;
    // Sounds of a paused group hold where they are and go on when it resumes.
    virtual void SetGroupPaused(SoundGroup group, bool paused) = 0;

    // The one music stream: a loop, streamed from its file.
    virtual std::optional<Handle> LoadMusic(const std::filesystem::path& file, std::string& error) = 0;
    // Replaces whatever music plays, fading the new one in over `fadeSeconds`.
    virtual void PlayMusic(Handle music, float fadeSeconds) = 0;
    virtual void StopMusic(float fadeSeconds) = 0;
    virtual void SetMusicGain(float gain) = 0;
    virtual void SetMusicPaused(bool paused) = 0;
};

}  // namespace engine
