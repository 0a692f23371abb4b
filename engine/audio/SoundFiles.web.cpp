/*
 * The Ogg Vorbis form of the same interface, which leaves the check to OggVorbisFile.
 */
#include "engine/audio/SoundFiles.h"

#include "engine/audio/OggVorbisFile.h"

namespace engine {

const char* SoundFiles::Extension() { return ".ogg"; }

bool SoundFiles::Inspect(const std::filesystem::path& file, std::string& error) {
    return OggVorbisFile::Inspect(file, error).has_value();
}

}  // namespace engine
