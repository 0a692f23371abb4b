#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// What a sound file's header says it holds, whatever its form (WavFile, OggVorbisFile).
struct SoundInfo {
    static constexpr int kMaxChannels = 2;

    int sampleRate = 0;
    int channels = 0;
    size_t frames = 0;
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }

    // Empty when the game plays sounds of this many channels at this rate; else what is wrong.
    static std::string FormatFault(uint32_t channels, uint32_t sampleRate);
};

}  // namespace engine
