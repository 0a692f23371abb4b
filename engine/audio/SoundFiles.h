#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The form a sound or music file takes in this build, and the check of one that needs no device. The
// desktop plays the 16-bit WAV files kept in assets/audio/; the browser build's data package holds them
// encoded as Ogg Vorbis (web/CMakeLists.txt), a tenth of the download. SDL2_mixer reads either by its
// content.
class SoundFiles {
public:
    // With its dot: ".wav" on the desktop, ".ogg" in the browser.
    static const char* Extension();
    // False with `error` (what is wrong, without the file name) when the file is no sound this build plays.
    static bool Inspect(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
