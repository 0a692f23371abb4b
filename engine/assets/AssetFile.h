#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/TextFile.h"

namespace engine {

// Nesting of arrays and objects a file may use. The loader walks object entries recursively; the bound
// keeps a hostile file from exhausting the stack, and hand-written content never comes near it.
inline constexpr int kMaxJsonNesting = 128;

// "file: /json/pointer: message", or "file: message" for the document as a whole.
std::string ErrorLine(std::string_view file, std::string_view pointer, std::string_view message);

// A path relative to the asset folder in its one spelling ("templates/arrow.json"), or nothing for paths
// that are empty, absolute or lead outside the folder.
std::optional<std::string> NormalizeAssetPath(std::string_view relativePath);

// Parses JSON text. Syntax errors (a NUL byte among them), and excessive nesting become one line
// "label: line L, column C: ..."; a number no double can hold, one line
// "label: /json/pointer: number ... is out of range (line L, column C)".
std::optional<nlohmann::json> ParseAssetJson(std::string_view text, std::string_view label,
                                             std::vector<std::string>& errors);
// Reads (as ReadFileText, problems as "label: problem") and parses a file.
std::optional<nlohmann::json> ReadAssetJson(const std::filesystem::path& file, std::string_view label,
                                            std::vector<std::string>& errors,
                                            size_t maxBytes = kMaxAssetFileBytes);

}  // namespace engine
