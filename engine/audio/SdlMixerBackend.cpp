/*
 * Keeps loaded sounds and music in lists whose indexes are the handles callers hold, and plays
 * sounds on a fixed set of mixer channels. voices_ runs parallel to those channels and records
 * what the mixer is not asked for: which sound started when, its own gain and its pitched copy.
 * Loading and playing need a successful Init, while gains and pauses set earlier are remembered
 * and take effect later. Shutdown frees both lists, so handles from before it must not be used
 * again.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/Resample.h"
#include "engine/audio/SoundFiles.h"

namespace engine {

// Keeps SDL2_mixer's types out of the header. Entries are only appended until Shutdown clears the
// lists, because removing one would shift the handles after it.
struct SdlMixerBackend::Impl {
    std::vector<Mix_Chunk*> chunks;
    std::vector<Mix_Music*> musics;
};

namespace {

constexpr int kBufferFrames = 1024;

// A gain of 0.5 gives 64 of 128. The clamp matters below zero too: SDL2_mixer takes a negative
// volume as a query and changes nothing.
int MixLevel(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

int Milliseconds(float seconds) { return static_cast<int>(std::lround(std::max(seconds, 0.0f) * 1000.0f)); }

// Channels 0 to 11 belong to SoundGroup::Game, 12 to 15 to the other group.
bool InGroup(int voice, SoundGroup group) {
    const bool game = voice < SdlMixerBackend::kGameVoices;
    return game == (group == SoundGroup::Game);
}

}  // namespace

SdlMixerBackend::SdlMixerBackend() : impl_(std::make_unique<Impl>()) {}

SdlMixerBackend::~SdlMixerBackend() { Shutdown(); }

bool SdlMixerBackend::Init(std::string& why) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // The format is fixed so chunks can be resampled as 16-bit stereo; SDL converts for the device.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, kBufferFrames, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) !=
        0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    // The device may run at another frequency than the one asked for, so the real values are read
    // back; PlaySound needs channels_ to work out the size of a frame.
    Mix_QuerySpec(&frequency_, &format, &channels_);
    Mix_AllocateChannels(kVoices);
    open_ = true;
    // Gains set before the device was open reach the mixer here.
    for (int v = 0; v < kVoices; ++v) ApplyVoiceGain(v);
    Mix_VolumeMusic(MixLevel(musicGain_));
    return true;
}

void SdlMixerBackend::Shutdown() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    // Halted first: freeing music that is fading out would wait for the fade.
    Mix_HaltMusic();
    for (Voice& voice : voices_) {
        // The copy must go before the reset, which would lose its pointer. The reset also puts the
        // sound back to -1, so an old handle matches no voice.
        ReleaseVariant(voice);
        voice = Voice{};
    }
    for (Mix_Chunk* chunk : impl_->chunks) Mix_FreeChunk(chunk);
    for (Mix_Music* music : impl_->musics) Mix_FreeMusic(music);
    impl_->chunks.clear();
    impl_->musics.clear();
    // Chunks and music are freed while the mixer is still open; the device and then the audio
    // subsystem close after them.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

std::optional<AudioBackend::Handle> SdlMixerBackend::LoadSound(const std::filesystem::path& file,
                                                               std::string& error) {
    if (!open_) {
        error = "no audio device";
        return std::nullopt;
    }
    // SDL2_mixer decodes what it can of a damaged file and plays that without a word.
    if (!SoundFiles::Inspect(file, error)) return std::nullopt;
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        error = Mix_GetError();
        return std::nullopt;
    }
    impl_->chunks.push_back(chunk);
    return static_cast<Handle>(impl_->chunks.size() - 1);
}

// A free voice of the group; else, when the sound already has its share of voices, the oldest of those;
// else the oldest voice of the group.
int SdlMixerBackend::PickVoice(Handle sound, SoundGroup group) const {
    int free = -1, oldestSame = -1, oldest = -1, copies = 0;
    for (int v = 0; v < kVoices; ++v) {
        if (!InGroup(v, group)) continue;
        const Voice& voice = voices_[static_cast<size_t>(v)];
        // A paused channel still counts as playing, so a pause does not make its voice free.
        if (!Mix_Playing(v)) {
            if (free < 0) free = v;
            continue;
        }
        if (voice.sound == sound) {
            ++copies;
            if (oldestSame < 0 || voice.started < voices_[static_cast<size_t>(oldestSame)].started) oldestSame = v;
        }
        if (oldest < 0 || voice.started < voices_[static_cast<size_t>(oldest)].started) oldest = v;
    }
    // Tested before the free voice: a fifth play of a sound replaces its oldest copy even when
    // other channels are idle.
    if (copies >= kCopiesPerSound) return oldestSame;
    return free >= 0 ? free : oldest;
}

// The channel must be halted first. Mix_QuickLoad_RAW only wraps the samples, so Mix_FreeChunk
// frees the wrapper and the vector keeps owning the memory.
void SdlMixerBackend::ReleaseVariant(Voice& voice) {
    if (voice.variantChunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(voice.variantChunk));
    voice.variantChunk = nullptr;
    voice.variant.clear();
}

void SdlMixerBackend::ApplyVoiceGain(int voice) const {
    // The two gains multiply: 0.5 for the voice and 0.5 for all sounds give 0.25, level 32.
    Mix_Volume(voice, MixLevel(voices_[static_cast<size_t>(voice)].gain * soundGain_));
}

void SdlMixerBackend::PlaySound(Handle sound, SoundGroup group, float gain, float pitch) {
    if (!open_ || sound < 0 || static_cast<size_t>(sound) >= impl_->chunks.size()) return;
    // A sound asked for during its group's pause is dropped, not held back, so the resume brings
    // no burst of late sounds.
    if (group == SoundGroup::Game ? gamePaused_ : interfacePaused_) return;
    const int v = PickVoice(sound, group);
    if (v < 0) return;
    Voice& voice = voices_[static_cast<size_t>(v)];
    // The voice may still be playing its old copy: stop it before that copy is freed.
    Mix_HaltChannel(v);
    ReleaseVariant(voice);
    Mix_Chunk* chunk = impl_->chunks[static_cast<size_t>(sound)];
    // Within a thousandth of normal pitch the shared chunk plays directly, without the cost of a
    // copy.
    if (std::abs(pitch - 1.0f) > 1e-3f) {
        // alen counts bytes: in stereo a frame takes 4, so 4096 bytes are 1024 frames.
        const size_t frames = chunk->alen / (sizeof(int16_t) * static_cast<size_t>(channels_));
        voice.variant = Resample(reinterpret_cast<const int16_t*>(chunk->abuf), frames, channels_, pitch);
        // When no copy can be made, for example at pitch 0, the sound plays at its normal pitch.
        if (!voice.variant.empty()) {
            // The chunk points into voice.variant, which must stay unchanged until the channel is
            // halted.
            Mix_Chunk* copy = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(voice.variant.data()),
                                                static_cast<Uint32>(voice.variant.size() * sizeof(int16_t)));
            if (copy) {
                voice.variantChunk = copy;
                chunk = copy;
            }
        }
    }
    voice.sound = sound;
    // A running number rather than a time, so two plays never tie when PickVoice looks for the
    // oldest.
    voice.started = ++plays_;
    voice.gain = std::clamp(gain, 0.0f, 1.0f);
    // Set before the start, or the first samples could sound at the level of the voice's previous
    // sound.
    ApplyVoiceGain(v);
    Mix_PlayChannel(v, chunk, 0);
}

void SdlMixerBackend::SetSoundGain(float gain) {
    soundGain_ = std::clamp(gain, 0.0f, 1.0f);
    if (!open_) return;
    for (int v = 0; v < kVoices; ++v) ApplyVoiceGain(v);
}

void SdlMixerBackend::SetGroupPaused(SoundGroup group, bool paused) {
    (group == SoundGroup::Game ? gamePaused_ : interfacePaused_) = paused;
    if (!open_) return;
    for (int v = 0; v < kVoices; ++v) {
        if (!InGroup(v, group)) continue;
        if (paused) {
            Mix_Pause(v);
        } else {
            Mix_Resume(v);
        }
    }
}

std::optional<AudioBackend::Handle> SdlMixerBackend::LoadMusic(const std::filesystem::path& file,
                                                               std::string& error) {
    if (!open_) {
        error = "no audio device";
        return std::nullopt;
    }
    if (!SoundFiles::Inspect(file, error)) return std::nullopt;
    Mix_Music* music = Mix_LoadMUS(file.string().c_str());
    if (!music) {
        error = Mix_GetError();
        return std::nullopt;
    }
    impl_->musics.push_back(music);
    return static_cast<Handle>(impl_->musics.size() - 1);
}

void SdlMixerBackend::PlayMusic(Handle music, float fadeSeconds) {
    if (!open_ || music < 0 || static_cast<size_t>(music) >= impl_->musics.size()) return;
    // Without this, starting new music while the old is fading out would block until the fade
    // ends. The -1 below loops the music until it is stopped.
    Mix_HaltMusic();
    Mix_FadeInMusic(impl_->musics[static_cast<size_t>(music)], -1, Milliseconds(fadeSeconds));
    // Starting a stream resumes it; music started in a pause waits for the pause to end.
    if (musicPaused_) Mix_PauseMusic();
}

void SdlMixerBackend::StopMusic(float fadeSeconds) {
    if (!open_) return;
    // A paused stream does not advance, so a fade would not run; it is halted at once instead.
    if (fadeSeconds > 0 && !musicPaused_) {
        Mix_FadeOutMusic(Milliseconds(fadeSeconds));
    } else {
        Mix_HaltMusic();
    }
}

void SdlMixerBackend::SetMusicGain(float gain) {
    musicGain_ = std::clamp(gain, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(MixLevel(musicGain_));
}

void SdlMixerBackend::SetMusicPaused(bool paused) {
    musicPaused_ = paused;
    if (!open_) return;
    if (paused) {
        Mix_PauseMusic();
    } else {
        Mix_ResumeMusic();
    }
}

int SdlMixerBackend::VoicesPlaying() const { return open_ ? Mix_Playing(-1) : 0; }

int SdlMixerBackend::VoicesPlaying(Handle sound) const {
    if (!open_) return 0;
    int n = 0;
    for (int v = 0; v < kVoices; ++v) {
        // A voice keeps its sound's handle after the sound ends, so the channel is asked as well.
        if (voices_[static_cast<size_t>(v)].sound == sound && Mix_Playing(v)) ++n;
    }
    return n;
}

bool SdlMixerBackend::MusicPlaying() const { return open_ && Mix_PlayingMusic() != 0; }

}  // namespace engine
