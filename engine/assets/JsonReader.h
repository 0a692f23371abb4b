#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// A quick reader of well-formed JSON text that builds the very document nlohmann's parser builds (the same
// value types, the last of two equal keys kept). It has no error messages: for text it does not accept
// (any syntax error, a number no double can hold, bytes that are not UTF-8, a leading byte-order mark) it
// gives nothing, and the full parser reads the text again to say where it is wrong. Text nested deeper
// than kMaxJsonNesting is not accepted either, so the caller's nesting check sees it and names the place.
class JsonReader {
public:
    static std::optional<nlohmann::json> Read(std::string_view text);

private:
    explicit JsonReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool Value(nlohmann::json& out);
    bool Object(nlohmann::json& out);
    bool Array(nlohmann::json& out);
    bool String(std::string& out);
    bool Number(nlohmann::json& out);
    bool Literal(std::string_view word);
    bool Escape(std::string& out);
    bool Utf8Sequence(std::string& out);
    bool Hex4(unsigned& code);
    void SkipSpace();

    const char* at_;
    const char* end_;
    int depth_ = 0;
};

}  // namespace engine
