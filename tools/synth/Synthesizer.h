#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "tools/synth/SynthDescription.h"

namespace ropeshot::synth {

// One file the description makes: "<name>.wav" in the audio folder.
struct Rendered {
    std::string name;
    engine::WavFile::Data wav;
};

// Renders the sounds and the music loops of a description.
class Synthesizer {
public:
    // Two renders of the same description on different machines may differ by rounding in the maths
    // library; a file is stale only when a sample differs by more than this.
    static constexpr int kTolerance = 4;

    // Layers mixed, any DC offset taken out, faded over the last milliseconds, scaled to its peak.
    static engine::WavFile::Data RenderSound(const SoundDesign& sound, int sampleRate);
    // The loop, its notes' tails and echoes wrapped round to its start so it repeats without a seam.
    static engine::WavFile::Data RenderMusic(const MusicDesign& music);
    static std::vector<Rendered> RenderAll(const SynthDescription& description);

    // Empty when `file` holds what `expected` holds, within kTolerance; else what differs.
    static std::optional<std::string> Compare(const engine::WavFile::Data& expected,
                                              const engine::WavFile::Data& file);
};

}  // namespace ropeshot::synth
