#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through SDL2_mixer: 16-bit stereo at 44.1 kHz (or the device's own rate), a fixed set of voices
// per group, and the music stream. A pitched play resamples the sound into a copy that the voice keeps
// until it starts its next sound. SDL_AUDIODRIVER picks the driver as for any SDL program ("disk" writes
// what would be heard to SDL_DISKAUDIOFILE). Files are checked as the silent backend checks them
// (SoundFiles) before SDL2_mixer loads them.
class SdlMixerBackend final : public AudioBackend {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kGameVoices = 12;
    static constexpr int kInterfaceVoices = 4;
    // The same sound sounds on at most this many voices at once; another play of it takes the oldest, so
    // a burst of coins cannot crowd every other sound out.
    static constexpr int kCopiesPerSound = 4;

    SdlMixerBackend();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool Init(std::string& why) override;
    void Shutdown() override;

    std::optional<Handle> LoadSound(const std::filesystem::path& file, std::string& error) override;
    void PlaySound(Handle sound, SoundGroup group, float gain, float pitch) override;
    void SetSoundGain(float gain) override;
    void SetGroupPaused(SoundGroup group, bool paused) override;

    std::optional<Handle> LoadMusic(const std::filesystem::path& file, std::string& error) override;
    void PlayMusic(Handle music, float fadeSeconds) override;
    void StopMusic(float fadeSeconds) override;
    void SetMusicGain(float gain) override;
    void SetMusicPaused(bool paused) override;

    // Voices sounding or held by a pause now, in all or of one sound.
    int VoicesPlaying() const;
    int VoicesPlaying(Handle sound) const;
    bool MusicPlaying() const;
    int DeviceFrequency() const { return frequency_; }

private:
    struct Impl;
    struct Voice {
        Handle sound = -1;
        uint64_t started = 0;
        float gain = 0;
        std::vector<int16_t> variant;  // the pitched copy this voice plays, when it plays one
        void* variantChunk = nullptr;
    };
    static constexpr int kVoices = kGameVoices + kInterfaceVoices;

    int PickVoice(Handle sound, SoundGroup group) const;
    void ReleaseVariant(Voice& voice);
    void ApplyVoiceGain(int voice) const;

    std::unique_ptr<Impl> impl_;
    std::array<Voice, kVoices> voices_{};
    uint64_t plays_ = 0;
    float soundGain_ = 1.0f;
    float musicGain_ = 1.0f;
    bool gamePaused_ = false;
    bool interfacePaused_ = false;
    bool musicPaused_ = false;
    bool open_ = false;
    int frequency_ = 0;
    int channels_ = 0;
};

}  // namespace engine
