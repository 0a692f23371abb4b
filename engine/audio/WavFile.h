#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SoundInfo.h"

namespace engine {

// 16-bit PCM in a RIFF WAVE file: the one format the game's sounds and music are kept in. Reading checks
// what SDL2_mixer would otherwise refuse at play time, so a headless run and the asset check see the same
// faults a window does.
class WavFile {
public:
    using Info = SoundInfo;
    struct Data {
        Info info;
        std::vector<int16_t> samples;  // interleaved, frames * channels
    };

    // The header only; empty with `error` (what is wrong, without the file name) when the file is no
    // usable sound.
    static std::optional<Info> Inspect(const std::filesystem::path& file, std::string& error);
    static std::optional<Data> Read(const std::filesystem::path& file, std::string& error);
    // False with `error` when the file cannot be written.
    static bool Write(const std::filesystem::path& file, const Data& data, std::string& error);
};

}  // namespace engine
