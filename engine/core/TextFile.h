#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// What a reader takes of each kind of file (docs/assets.md): far above anything the game ships (its
// largest asset file is under 100 KB), and small enough that a file past it is refused in moments rather
// than read for minutes.
inline constexpr size_t kMaxAssetFileBytes = size_t{4} << 20;  // scenes, templates, levels, data, build.json,
                                                               // physics.json
inline constexpr size_t kMaxSettingsFileBytes = size_t{64} << 10;  // settings files of the config folder

// The whole text of a regular file of at most maxBytes. Anything else gives nothing and the reason in
// problem: no file ("no such file"), a directory, a FIFO or a device (whose reading may block or never end:
// "not a regular file"), a larger file. What each kind of file may hold is in docs/assets.md.
std::optional<std::string> ReadFileText(const std::filesystem::path& file, size_t maxBytes, std::string& problem);

}  // namespace engine
