/*
 * Keeps the state of a world's sound and passes it to the installed backend, or to the silent one.
 * Play and PlayMusic turn a name into a backend handle through Load, which caches the result, and
 * then start it. Levels, pause and focus are held here as well as sent on, so SetBackend can bring
 * a new backend to the same state.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundFiles.h"
#include "engine/core/Journal.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"

namespace engine {
namespace {

float Clamp01(float v, const char* what) {
    // std::clamp would let a NaN through, so it becomes 0 first.
    if (std::isnan(v)) v = 0;
    const float clamped = std::clamp(v, 0.0f, 1.0f);
    if (clamped != v) Log::Warning("audio: a {} volume of {} is outside 0..1; {} is used", what, v, clamped);
    return clamped;
}

// A level of 0.5 gives an amplitude of 0.25, about 12 dB below full.
float Gain(float volume) { return volume * volume; }

}  // namespace

Audio::Audio(World&) {}

Audio::~Audio() { SetBackend(nullptr); }

Audio& Audio::Of(World& world) { return world.Service<Audio>(); }

std::filesystem::path Audio::FileOf(std::string_view name) {
    return std::filesystem::path(kFolder) / (std::string(name) + SoundFiles::Extension());
}

void Audio::SetBackend(AudioBackend* backend) {
    if (backend == backend_) return;
    // The old backend is stopped while backend_ still points at it.
    if (backend_ && !music_.empty()) backend_->StopMusic(0);
    backend_ = backend;
    // Handles mean something only to the backend that gave them out, so both caches are emptied
    // before anything is loaded. Names that failed before are tried again too.
    sounds_.clear();
    musics_.clear();
    // Gains and pauses go first, so the music below starts at the right level and stays held if
    // paused.
    ApplyState();
    if (!music_.empty()) {
        if (auto handle = Load(music_, true)) Backend().PlayMusic(*handle, 0);
    }
}

std::optional<AudioBackend::Handle> Audio::Load(std::string_view name, bool music) {
    auto& cache = music ? musics_ : sounds_;
    const std::string key(name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::filesystem::path relative = FileOf(name);
    std::string error;
    std::optional<AudioBackend::Handle> handle =
        music ? Backend().LoadMusic(Paths::AssetDir() / relative, error)
              : Backend().LoadSound(Paths::AssetDir() / relative, error);
    if (!handle) {
        Log::Error("{}: {}; the game plays on without this {}", relative.generic_string(), error,
                   music ? "music" : "sound");
    }
    // A failure is stored as an empty handle, so the file is not tried again until the caches are
    // cleared.
    cache.emplace(key, handle);
    return handle;
}

void Audio::Play(std::string_view name, const SoundPlay& play) {
    Journal::Record("sound", name);
    const auto handle = Load(name, false);
    if (!handle) return;
    // The cap of 0.9 keeps the drawn factor above zero. A pitch of 2 with a variation of 0.5 plays
    // at a rate between 1 and 3.
    const float variation = std::clamp(play.pitchVariation, 0.0f, 0.9f);
    const float drawn = variation > 0 ? 1.0f + variation_.Range(-variation, variation) : 1.0f;
    const float pitch = std::clamp(play.pitch * drawn, kMinPitch, kMaxPitch);
    Backend().PlaySound(*handle, play.group, std::clamp(play.volume, 0.0f, 1.0f), pitch);
}

void Audio::PlayMusic(std::string_view name, float fadeSeconds) {
    if (name == music_) return;
    if (name.empty()) {
        StopMusic(fadeSeconds);
        return;
    }
    // Set even if the file turns out unusable: asking again for the same name then does nothing,
    // and a new backend gets its own try at it.
    music_ = std::string(name);
    Journal::Record("music", music_);
    if (const auto handle = Load(name, true)) {
        Backend().PlayMusic(*handle, std::max(fadeSeconds, 0.0f));
    } else {
        // The former track must not play on under the new name.
        Backend().StopMusic(0);
    }
}

void Audio::StopMusic(float fadeSeconds) {
    if (music_.empty()) return;
    // The name goes at once, though the sound may still be fading, so the same music can be
    // started again during the fade.
    music_.clear();
    Journal::Record("music", nullptr);
    Backend().StopMusic(std::max(fadeSeconds, 0.0f));
}

void Audio::SetSoundVolume(float volume) {
    soundVolume_ = Clamp01(volume, "sound");
    Backend().SetSoundGain(Gain(soundVolume_));
}

void Audio::SetMusicVolume(float volume) {
    musicVolume_ = Clamp01(volume, "music");
    Backend().SetMusicGain(Gain(musicVolume_));
}

void Audio::SetGamePaused(bool paused) {
    gamePaused_ = paused;
    ApplyState();
}

void Audio::SetFocused(bool focused) {
    focused_ = focused;
    ApplyState();
}

// Sends the whole state, not just what changed. Pause and focus are separate flags, so regaining
// focus does not resume a paused game.
void Audio::ApplyState() {
    AudioBackend& b = Backend();
    b.SetSoundGain(Gain(soundVolume_));
    b.SetMusicGain(Gain(musicVolume_));
    b.SetGroupPaused(SoundGroup::Game, gamePaused_ || !focused_);
    b.SetGroupPaused(SoundGroup::Interface, !focused_);
    b.SetMusicPaused(gamePaused_ || !focused_);
}

}  // namespace engine
