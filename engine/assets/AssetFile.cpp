#include "engine/assets/AssetFile.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/assets/JsonReader.h"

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

// Builds the document as nlohmann's own parser does, and knows the JSON pointer of the value being read,
// so that a number no double can hold is reported where it stands.
class DomBuilder final : public nlohmann::json_sax<nlohmann::json> {
public:
    struct Failed {
        bool numberOutOfRange = false;
        size_t offset = 0;
        std::string pointer;
        std::string token;
        std::string what;
    };

    nlohmann::json Take() { return std::move(root_); }
    const std::optional<Failed>& Failure() const { return failed_; }

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t& value) override { return Add(nlohmann::json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(nlohmann::json::object()); }
    bool key(string_t& name) override {
        open_.back().key = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(nlohmann::json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& error) override {
        Failed f;
        f.numberOutOfRange = dynamic_cast<const nlohmann::detail::out_of_range*>(&error) != nullptr;
        f.offset = position;
        f.token = lastToken;
        f.what = error.what();
        if (f.numberOutOfRange) f.pointer = PointerOfNext();
        failed_ = std::move(f);
        return false;
    }

private:
    struct OpenContainer {
        nlohmann::json* value;
        std::string token;  // this container's own pointer token
        std::string key;    // objects: the key of the member being read
    };

    // Where the next value goes, and its pointer token.
    nlohmann::json* Slot(std::string* token) {
        if (open_.empty()) return &root_;
        OpenContainer& c = open_.back();
        if (c.value->is_array()) {
            if (token) *token = std::to_string(c.value->size());
            c.value->push_back(nullptr);
            return &c.value->back();
        }
        if (token) *token = Escaped(c.key);
        return &(*c.value)[c.key];
    }
    template <typename V>
    bool Add(V&& value) {
        *Slot(nullptr) = std::forward<V>(value);
        return true;
    }
    bool Open(nlohmann::json container) {
        std::string token;
        nlohmann::json* slot = Slot(&token);
        *slot = std::move(container);
        open_.push_back({slot, std::move(token), {}});
        return true;
    }
    bool Close() {
        open_.pop_back();
        return true;
    }
    std::string PointerOfNext() const {
        std::string pointer;
        for (size_t i = 1; i < open_.size(); ++i) pointer += "/" + open_[i].token;
        if (!open_.empty()) {
            const OpenContainer& c = open_.back();
            pointer += "/" + (c.value->is_array() ? std::to_string(c.value->size()) : Escaped(c.key));
        }
        return pointer;
    }
    static std::string Escaped(std::string_view key) {
        std::string out;
        for (const char c : key) {
            if (c == '~') out += "~0";
            else if (c == '/') out += "~1";
            else out += c;
        }
        return out;
    }

    nlohmann::json root_;
    std::vector<OpenContainer> open_;
    std::optional<Failed> failed_;
};

}  // namespace

std::string ErrorLine(std::string_view file, std::string_view pointer, std::string_view message) {
    if (pointer.empty()) return fmt::format("{}: {}", file, message);
    return fmt::format("{}: {}: {}", file, pointer, message);
}

// Whether a path is already in its one spelling: names joined by single slashes, none of them "." or "..",
// no slash first or last. Files name each other this way nearly always, and lexically_normal costs more.
bool IsPlainAssetPath(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, slash - start);
        if (name.empty() || name == "." || name == "..") return false;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> NormalizeAssetPath(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.find('\\') != std::string_view::npos ||
        relativePath.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    if (IsPlainAssetPath(relativePath)) return std::string(relativePath);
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
    // Asset files are well formed nearly always: the quick reader builds them (it holds to the nesting bound
    // and takes no NUL byte), and the checks and the full parser below see only what it does not accept,
    // to say where the text is wrong.
    if (auto document = JsonReader::Read(text)) return document;
    if (const size_t deep = FindExcessNesting(text); deep != std::string_view::npos) {
        const TextPosition p = PositionOf(text, deep);
        errors.push_back(fmt::format("{}: line {}, column {}: nesting deeper than {} levels", label, p.line, p.column,
                                     kMaxJsonNesting));
        return std::nullopt;
    }
    // The parser takes a NUL byte for the end of the text and would accept whatever follows it; JSON text
    // cannot hold one anywhere.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        const TextPosition p = PositionOf(text, nul);
        errors.push_back(fmt::format("{}: line {}, column {}: a NUL byte, which JSON text cannot hold", label, p.line,
                                     p.column));
        return std::nullopt;
    }
    try {
        DomBuilder builder;
        if (nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) return builder.Take();
        if (!builder.Failure()) {
            errors.push_back(ErrorLine(label, "", "cannot be parsed"));
            return std::nullopt;
        }
        const DomBuilder::Failed& failed = *builder.Failure();
        if (failed.numberOutOfRange) {
            // The offset is the end of the number.
            const size_t start = failed.offset >= failed.token.size() ? failed.offset - failed.token.size() : 0;
            const TextPosition p = PositionOf(text, start);
            errors.push_back(ErrorLine(label, failed.pointer.empty() ? "/" : failed.pointer,
                                       fmt::format("number {} is out of range (line {}, column {})",
                                                   Printable(failed.token), p.line, p.column)));
        } else {
            const TextPosition p = PositionOf(text, failed.offset > 0 ? failed.offset - 1 : 0);
            errors.push_back(fmt::format("{}: line {}, column {}: {}", label, p.line, p.column,
                                         ParseErrorText(failed.what)));
        }
    } catch (const std::exception& e) {
        errors.push_back(ErrorLine(label, "", Printable(e.what())));
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ReadAssetJson(const std::filesystem::path& file, std::string_view label,
                                            std::vector<std::string>& errors, size_t maxBytes) {
    std::string problem;
    const std::optional<std::string> text = ReadFileText(file, maxBytes, problem);
    if (!text) {
        errors.push_back(ErrorLine(label, "", problem));
        return std::nullopt;
    }
    return ParseAssetJson(*text, label, errors);
}

}  // namespace engine
