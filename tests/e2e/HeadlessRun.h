#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"

namespace ropeshot::test {

// What the in-process end-to-end runs start from: headless, the save data in `dataDir`, a fixed seed.
// A run without a seed draws a fresh one, as a recording's replay needs.
RunOptions HeadlessRun(const std::filesystem::path& dataDir, std::optional<uint64_t> seed = 1);
// The same, playing the script {"events": events}, written to `scriptFile` first.
RunOptions HeadlessRun(const std::filesystem::path& dataDir, const std::filesystem::path& scriptFile,
                       const nlohmann::json& events, uint64_t seed = 1);

}  // namespace ropeshot::test
