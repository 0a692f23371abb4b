#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/audio/SoundInfo.h"

namespace engine {

// An Ogg Vorbis file, checked without decoding it: the form the browser build's data package keeps the
// sounds and music in (a tenth of the download of the WAV files they are encoded from). The check reads
// the first page (the Vorbis identification header) and the last page (end of stream, the length in
// frames), each against its checksum, so a headless run and the asset check in the browser build see a
// file that is no sound, is not Vorbis or is cut short, as SDL2_mixer would at play time.
class OggVorbisFile {
public:
    using Info = SoundInfo;

    // Empty with `error` (what is wrong, without the file name) when the file is no usable sound.
    static std::optional<Info> Inspect(const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
