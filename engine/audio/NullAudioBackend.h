#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// Makes no sound (headless runs, tests, a machine without an audio device). It still reads each file's
// header, so a missing or broken sound is reported headless just as in a window.
class NullAudioBackend final : public AudioBackend {
public:
    bool Init(std::string&) override { return true; }
    void Shutdown() override {}

    std::optional<Handle> LoadSound(const std::filesystem::path& file, std::string& error) override;
    void PlaySound(Handle, SoundGroup, float, float) override {}
    void SetSoundGain(float) override {}
    void SetGroupPaused(SoundGroup, bool) override {}

    std::optional<Handle> LoadMusic(const std::filesystem::path& file, std::string& error) override;
    void PlayMusic(Handle, float) override {}
    void StopMusic(float) override {}
    void SetMusicGain(float) override {}
    void SetMusicPaused(bool) override {}

private:
    Handle next_ = 0;
};

}  // namespace engine
