/*
 * Stands in for loading by inspecting the file and, if it is usable, handing out the next number
 * as its handle; sounds and music share the one counter.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/audio/SoundFiles.h"

namespace engine {

std::optional<AudioBackend::Handle> NullAudioBackend::LoadSound(const std::filesystem::path& file,
                                                                std::string& error) {
    if (!SoundFiles::Inspect(file, error)) return std::nullopt;
    return next_++;
}

std::optional<AudioBackend::Handle> NullAudioBackend::LoadMusic(const std::filesystem::path& file,
                                                                std::string& error) {
    return LoadSound(file, error);
}

}  // namespace engine
