/*
 * Turns JSON text into an nlohmann document in one forward pass by recursive descent. Read sets a
 * reader over the text, Value picks a method by the next character, and Object and Array call
 * Value again for what they hold. The parsing methods share one cursor, at_, which they move
 * towards end_: each starts on the first character of its piece and, on success, stops just past
 * the last. A false from a parsing method travels straight up to Read, which drops the half-built
 * document, so failing methods need not restore at_, depth_ or their output.
 */
#include "engine/assets/JsonReader.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "engine/assets/AssetFile.h"

namespace engine {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Writes one code point as one to four bytes, the lead byte telling the length and each further
// byte carrying six bits. For 0xe9 the second branch gives 0xc3 (0xc0 | 3) and 0xa9 (0x80 | 0x29).
// It does not check its input: Escape has already ruled out lone surrogates, and a joined pair
// cannot exceed 0x10ffff.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xc0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xe0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (code & 0x3f));
    }
}

}  // namespace

std::optional<nlohmann::json> JsonReader::Read(std::string_view text) {
    // The full parser skips a byte-order mark; so rare in asset files that it is left to it.
    if (!text.empty() && static_cast<unsigned char>(text.front()) == 0xef) return std::nullopt;
    JsonReader reader(text);
    nlohmann::json document;
    reader.SkipSpace();
    if (!reader.Value(document)) return std::nullopt;
    // Only white space may follow the one value; text such as "{} x" stops short of end_ and is
    // refused.
    reader.SkipSpace();
    if (reader.at_ != reader.end_) return std::nullopt;
    return document;
}

void JsonReader::SkipSpace() {
    while (at_ < end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
}

// Chooses by the first character alone and leaves the rest to the chosen method. `out` may already
// be changed when this returns false, so callers must not use it then.
bool JsonReader::Value(nlohmann::json& out) {
    if (at_ == end_) return false;
    switch (*at_) {
        case '{':
        case '[': {
            // Counts open containers, not values, and bounds the recursion through Object and
            // Array. Exactly kMaxJsonNesting levels pass; one more is refused. The count goes down
            // again on leaving, so siblings do not add up.
            if (++depth_ > kMaxJsonNesting) return false;
            const bool read = *at_ == '{' ? Object(out) : Array(out);
            --depth_;
            return read;
        }
        case '"': {
            std::string s;
            if (!String(s)) return false;
            out = std::move(s);
            return true;
        }
        case 't':
            out = true;
            return Literal("true");
        case 'f':
            out = false;
            return Literal("false");
        case 'n':
            out = nullptr;
            return Literal("null");
        // Anything else must be a number. Number demands a digit or a minus sign first, so a stray
        // character, such as the ']' after a trailing comma in "[1,]", is refused there.
        default: return Number(out);
    }
}

bool JsonReader::Literal(std::string_view word) {
    // The length is compared first so that memcmp stays inside the text. What follows the word is
    // not looked at: in "truex" the x is left for the caller, which refuses it.
    if (static_cast<size_t>(end_ - at_) < word.size() || std::memcmp(at_, word.data(), word.size()) != 0) {
        return false;
    }
    at_ += word.size();
    return true;
}

bool JsonReader::Object(nlohmann::json& out) {
    ++at_;
    out = nlohmann::json::object();
    // Refers to the map inside `out`, so members go straight into the result. `out` must not be
    // assigned again while this reference is in use.
    auto& members = out.get_ref<nlohmann::json::object_t&>();
    SkipSpace();
    if (at_ < end_ && *at_ == '}') {
        ++at_;
        return true;
    }
    for (;;) {
        SkipSpace();
        // A key is required here on each round, also after a comma, which is what refuses
        // "{\"a\":1,}".
        if (at_ == end_ || *at_ != '"') return false;
        std::string key;
        if (!String(key)) return false;
        SkipSpace();
        if (at_ == end_ || *at_ != ':') return false;
        ++at_;
        SkipSpace();
        nlohmann::json value;
        if (!Value(value)) return false;
        // Of two equal keys the later one holds, as in nlohmann's own parser.
        members.insert_or_assign(std::move(key), std::move(value));
        SkipSpace();
        if (at_ == end_) return false;
        if (*at_ == '}') {
            ++at_;
            return true;
        }
        if (*at_ != ',') return false;
        ++at_;
    }
}

bool JsonReader::Array(nlohmann::json& out) {
    ++at_;
    out = nlohmann::json::array();
    auto& elements = out.get_ref<nlohmann::json::array_t&>();
    SkipSpace();
    if (at_ < end_ && *at_ == ']') {
        ++at_;
        return true;
    }
    for (;;) {
        SkipSpace();
        // The element is read in place instead of being moved in afterwards. The reference from
        // back() stays good during the call because nested reads change only that element, not
        // this vector.
        elements.emplace_back();
        if (!Value(elements.back())) return false;
        SkipSpace();
        if (at_ == end_) return false;
        if (*at_ == ']') {
            ++at_;
            return true;
        }
        if (*at_ != ',') return false;
        ++at_;
    }
}

// Starts on the opening quote and ends past the closing one. Plain ASCII is copied in whole runs;
// only a quote, a backslash, a control character or a byte from 0x80 up stops a run and is handled
// by itself.
bool JsonReader::String(std::string& out) {
    ++at_;
    for (;;) {
        const char* run = at_;
        while (at_ < end_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
            ++at_;
        }
        out.append(run, static_cast<size_t>(at_ - run));
        if (at_ == end_) return false;
        const auto c = static_cast<unsigned char>(*at_);
        if (c == '"') {
            ++at_;
            return true;
        }
        // JSON wants control characters escaped, so a raw line break or tab inside a string is
        // refused.
        if (c < 0x20) return false;
        if (c == '\\') {
            if (!Escape(out)) return false;
        } else if (!Utf8Sequence(out)) {
            return false;
        }
    }
}

// Reads exactly four hex digits, either case, most significant first: "00e9" becomes 0xe9. The
// length check up front lets the loop read without testing end_.
bool JsonReader::Hex4(unsigned& code) {
    if (end_ - at_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = *at_++;
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return false;
        code = (code << 4) | digit;
    }
    return true;
}

bool JsonReader::Escape(std::string& out) {
    ++at_;
    if (at_ == end_) return false;
    const char c = *at_++;
    switch (c) {
        case '"': out += '"'; return true;
        case '\\': out += '\\'; return true;
        case '/': out += '/'; return true;
        case 'b': out += '\b'; return true;
        case 'f': out += '\f'; return true;
        case 'n': out += '\n'; return true;
        case 'r': out += '\r'; return true;
        case 't': out += '\t'; return true;
        case 'u': break;
        default: return false;
    }
    unsigned code;
    if (!Hex4(code)) return false;
    // The second half of a surrogate pair cannot stand first.
    if (code >= 0xdc00 && code <= 0xdfff) return false;
    if (code >= 0xd800 && code <= 0xdbff) {
        unsigned low;
        if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
        at_ += 2;
        if (!Hex4(low) || low < 0xdc00 || low > 0xdfff) return false;
        code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
    }
    AppendUtf8(out, code);
    return true;
}

// The sequences RFC 3629 allows, as the full parser checks them: no overlong forms, no surrogates, nothing
// past U+10FFFF.
bool JsonReader::Utf8Sequence(std::string& out) {
    const auto lead = static_cast<unsigned char>(*at_);
    int length;
    // Bounds for the second byte only; later bytes may be anything in 0x80..0xbf. Some leads
    // narrow them: after 0xe0 a second byte under 0xa0 would be overlong, and after 0xed one over
    // 0x9f would be a surrogate.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return false;
    }
    if (end_ - at_ < length) return false;
    for (int k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(at_[k]);
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xbf;
        if (c < lo || c > hi) return false;
    }
    out.append(at_, static_cast<size_t>(length));
    at_ += length;
    return true;
}

// Integers that fit 64 bits keep their kind (negative ones signed, the rest unsigned); all others, and
// numbers with a fraction or an exponent, are doubles read as strtod reads them.
bool JsonReader::Number(nlohmann::json& out) {
    const char* start = at_;
    const bool negative = *at_ == '-';
    if (negative) ++at_;
    if (at_ == end_ || !IsDigit(*at_)) return false;
    // A leading zero stands alone. In "012" the number ends after the 0, and the caller then
    // refuses the 1.
    if (*at_ == '0') {
        ++at_;
    } else {
        while (at_ < end_ && IsDigit(*at_)) ++at_;
    }
    bool integral = true;
    if (at_ < end_ && *at_ == '.') {
        integral = false;
        ++at_;
        if (at_ == end_ || !IsDigit(*at_)) return false;
        while (at_ < end_ && IsDigit(*at_)) ++at_;
    }
    if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
        integral = false;
        ++at_;
        if (at_ < end_ && (*at_ == '+' || *at_ == '-')) ++at_;
        if (at_ == end_ || !IsDigit(*at_)) return false;
        while (at_ < end_ && IsDigit(*at_)) ++at_;
    }
    if (integral) {
        uint64_t magnitude = 0;
        bool fits = true;
        for (const char* p = start + (negative ? 1 : 0); p < at_; ++p) {
            const auto digit = static_cast<uint64_t>(*p - '0');
            // Tests for overflow before it happens. With 1844674407370955161 read so far, a next
            // digit 5 gives the largest uint64_t and passes; a 6 lowers the limit to ...160 and
            // fails, so the number is read as a double.
            if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) {
                fits = false;
                break;
            }
            magnitude = magnitude * 10 + digit;
        }
        if (fits && !negative) {
            out = magnitude;
            return true;
        }
        // The magnitude of the smallest int64_t is one more than the largest int64_t, so it cannot
        // be cast and negated; that single value is named directly below.
        constexpr uint64_t kMostNegative = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1;
        if (fits && magnitude <= kMostNegative) {
            out = magnitude == kMostNegative ? std::numeric_limits<int64_t>::min()
                                             : -static_cast<int64_t>(magnitude);
            return true;
        }
    }
    // The text need not end after the number, so strtod reads a copy that does.
    const std::string token(start, at_);
    const double value = std::strtod(token.c_str(), nullptr);
    // strtod gives infinity for a number too large, such as 1e999, and that is refused; one too
    // small comes back as zero or nearly so and is kept.
    if (!std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace engine
