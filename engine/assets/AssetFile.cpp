#include "engine/assets/AssetFile.h"

#include <fstream>

#include <fmt/format.h>

namespace engine {
namespace {

struct TextPosition {
    size_t line = 1;
    size_t column = 1;
};

TextPosition PositionOf(std::string_view text, size_t offset) {
    TextPosition p;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// Offset of the first bracket that opens level kMaxJsonNesting + 1, outside strings; npos when none.
size_t FindExcessNesting(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// The parser quotes the text it last read, which may hold bytes that are not UTF-8; error lines end up in
// JSON reports, so they stay plain ASCII.
std::string Printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    return out;
}

// nlohmann's message reads "[json.exception.parse_error.101] parse error at line 2, column 11: what".
std::string ParseErrorText(const std::string& what) {
    const size_t at = what.find(", column ");
    if (at != std::string::npos) {
        const size_t colon = what.find(": ", at);
        if (colon != std::string::npos) return Printable(what.substr(colon + 2));
    }
    const size_t bracket = what.find("] ");
    return Printable(bracket == std::string::npos ? what : what.substr(bracket + 2));
}

}  // namespace

std::string ErrorLine(std::string_view file, std::string_view pointer, std::string_view message) {
    if (pointer.empty()) return fmt::format("{}: {}", file, message);
    return fmt::format("{}: {}: {}", file, pointer, message);
}

std::optional<std::string> NormalizeAssetPath(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.find('\\') != std::string_view::npos ||
        relativePath.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::filesystem::path p = std::filesystem::path(relativePath).lexically_normal();
    if (p.empty() || p.is_absolute() || p.has_root_name()) return std::nullopt;
    const auto first = p.begin();
    if (first == p.end() || *first == ".." || *first == ".") return std::nullopt;
    std::string s = p.generic_string();
    if (s.empty() || s.back() == '/') return std::nullopt;
    return s;
}

std::optional<nlohmann::json> ParseAssetJson(std::string_view text, std::string_view label,
                                             std::vector<std::string>& errors) {
    if (const size_t deep = FindExcessNesting(text); deep != std::string_view::npos) {
        const TextPosition p = PositionOf(text, deep);
        errors.push_back(fmt::format("{}: line {}, column {}: nesting deeper than {} levels", label, p.line, p.column,
                                     kMaxJsonNesting));
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        const TextPosition p = PositionOf(text, e.byte > 0 ? e.byte - 1 : 0);
        errors.push_back(
            fmt::format("{}: line {}, column {}: {}", label, p.line, p.column, ParseErrorText(e.what())));
    } catch (const nlohmann::json::out_of_range& e) {
        // "number overflow parsing '1e999'": no position is given, so the number is looked for in the text.
        const std::string what = e.what();
        const size_t open = what.find("parsing '");
        const size_t close = open == std::string::npos ? open : what.find('\'', open + 9);
        const std::string number = close == std::string::npos ? "" : what.substr(open + 9, close - open - 9);
        const size_t at = number.empty() ? std::string_view::npos : text.find(number);
        if (at == std::string_view::npos) {
            errors.push_back(ErrorLine(label, "", "a number is out of range"));
        } else {
            const TextPosition p = PositionOf(text, at);
            errors.push_back(fmt::format("{}: line {}, column {}: number {} is out of range", label, p.line, p.column,
                                         Printable(number)));
        }
    } catch (const std::exception& e) {
        errors.push_back(ErrorLine(label, "", Printable(e.what())));
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ReadAssetJson(const std::filesystem::path& file, std::string_view label,
                                            std::vector<std::string>& errors) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        errors.push_back(ErrorLine(label, "", std::filesystem::exists(file, ec) ? "not a regular file" : "no such file"));
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    std::string text(ec ? 0 : static_cast<size_t>(size), '\0');
    if (ec || !in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        errors.push_back(ErrorLine(label, "", "cannot read the file"));
        return std::nullopt;
    }
    return ParseAssetJson(text, label, errors);
}

}  // namespace engine
