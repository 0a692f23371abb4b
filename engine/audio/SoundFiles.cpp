/*
 * The WAV form of the interface: WavFile checks the header, and its details are dropped.
 */
#include "engine/audio/SoundFiles.h"

#include "engine/audio/WavFile.h"

namespace engine {

const char* SoundFiles::Extension() { return ".wav"; }

bool SoundFiles::Inspect(const std::filesystem::path& file, std::string& error) {
    return WavFile::Inspect(file, error).has_value();
}

}  // namespace engine
