/*
 * Judges the channel count before the rate, so a file with both wrong is reported for its
 * channels; 8000 and 192000 Hz themselves pass.
 */
#include "engine/audio/SoundInfo.h"

#include <fmt/format.h>

namespace engine {

std::string SoundInfo::FormatFault(uint32_t channels, uint32_t sampleRate) {
    if (channels < 1 || channels > kMaxChannels) {
        return fmt::format("{} channels; only mono and stereo are supported", channels);
    }
    if (sampleRate < 8000 || sampleRate > 192000) return fmt::format("a sample rate of {} Hz", sampleRate);
    return {};
}

}  // namespace engine
