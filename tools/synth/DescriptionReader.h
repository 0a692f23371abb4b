#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "tools/synth/SynthDescription.h"

namespace ropeshot::synth {

// Reads the synthesiser's description. Every fault is reported, as "file: /json/pointer: what is wrong",
// unknown keys included (a misspelt key would otherwise be a silent default); nothing is rendered from a
// description with faults.
class DescriptionReader {
public:
    static std::optional<SynthDescription> Read(const std::filesystem::path& file, std::vector<std::string>& errors);
    static std::optional<SynthDescription> Parse(const nlohmann::json& document, std::string_view file,
                                          std::vector<std::string>& errors);
    // The frequency of a note name ("A4" = 440 Hz, "C#5", "Bb2"); empty when it is not one.
    static std::optional<double> NoteHz(std::string_view name);
};

}  // namespace ropeshot::synth
