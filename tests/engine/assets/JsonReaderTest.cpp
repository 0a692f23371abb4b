/*
 * These tests hold JsonReader::Read against nlohmann's full parser. AgreesWithFullParser runs one
 * text through both and, when both give a document, walks the two trees with SameDocument. When
 * the quick reader gives nothing, Depth helps decide whether it was entitled to. The same check is
 * fed hand-picked cases, the game's own files and mutated text. Two further tests pin the error
 * lines of ParseAssetJson and the single spelling that NormalizeAssetPath gives to a path.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/assets/AssetFile.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/TextFile.h"
#include "fuzz/JsonMutator.h"

namespace asset_test {
namespace {

// Equal values of equal kinds all the way down: nlohmann's == takes 1, 1u and 1.0 for one value.
::testing::AssertionResult SameDocument(const nlohmann::json& quick, const nlohmann::json& full,
                                        const std::string& where = "") {
    if (quick.type() != full.type()) {
        return ::testing::AssertionFailure() << where << ": " << quick.type_name() << " against " << full.type_name();
    }
    if (quick.is_object()) {
        if (quick.size() != full.size()) return ::testing::AssertionFailure() << where << ": member count";
        // Both iterators move in step, which needs the equal sizes checked above. nlohmann::json
        // keeps members sorted by key, so the order in the text plays no part.
        for (auto a = quick.begin(), b = full.begin(); a != quick.end(); ++a, ++b) {
            if (a.key() != b.key()) return ::testing::AssertionFailure() << where << ": key " << a.key();
            // The location grows by one step per level, so a mismatch in the first element of
            // member "a" is reported at "/a/0".
            if (auto r = SameDocument(*a, *b, where + "/" + a.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (quick.is_array()) {
        if (quick.size() != full.size()) return ::testing::AssertionFailure() << where << ": element count";
        for (size_t i = 0; i < quick.size(); ++i) {
            if (auto r = SameDocument(quick[i], full[i], where + "/" + std::to_string(i)); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    // -0.0 == 0.0 holds for doubles, so the comparison below would miss a lost minus sign. The
    // type check at the top has already made both sides floats.
    if (quick.is_number_float() && std::signbit(quick.get<double>()) != std::signbit(full.get<double>())) {
        return ::testing::AssertionFailure() << where << ": sign of zero";
    }
    if (quick != full) return ::testing::AssertionFailure() << where << ": " << quick.dump() << " against " << full.dump();
    return ::testing::AssertionSuccess();
}

// Deepest bracket nesting outside strings, counted without a parser so that it also works on
// damaged text. For [[1], "]["] the count goes 1, 2, 1, skips the string and ends at 0, which
// gives 2.
int Depth(const std::string& text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string. A backslash at
            // the very end moves i past the size and the loop stops.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // Surplus closing brackets take the count below zero, but such text is malformed, so
            // the full parser fails too and the depth decides nothing.
            --depth;
        }
    }
    return deepest;
}

// The quick reader must build what the full parser builds, and give nothing only where the full parser
// fails too (or for a byte-order mark, nesting past the bound and a NUL byte, which the full parser would take
// for the end of the text, all left to ParseAssetJson's own checks).
::testing::AssertionResult AgreesWithFullParser(const std::string& text) {
    const auto quick = engine::JsonReader::Read(text);
    // No callback and no exceptions: a failure comes back as a discarded value, which is_discarded
    // tells apart from a parsed null.
    const nlohmann::json full = nlohmann::json::parse(text, nullptr, false);
    const bool fullFailed = full.is_discarded();
    const bool bom = text.size() >= 3 && text.compare(0, 3, "\xef\xbb\xbf") == 0;
    if (quick && fullFailed) return ::testing::AssertionFailure() << "accepted what the full parser rejects";
    // Nesting of exactly kMaxJsonNesting gives the reader no excuse; one level more does.
    const bool deep = Depth(text) > engine::kMaxJsonNesting;
    const bool nul = text.find('\0') != std::string::npos;
    if (!quick && !fullFailed && !bom && !deep && !nul) return ::testing::AssertionFailure() << "rejected well-formed text";
    if (quick) return SameDocument(*quick, full);
    return ::testing::AssertionSuccess();
}

// The expected verdict is written out because agreement alone is too weak: the full parser skips a
// byte-order mark, so AgreesWithFullParser would pass whether the reader took that text or refused
// it.
TEST(JsonReader, BuildsWhatTheFullParserBuildsOrLeavesTheTextToIt) {
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {R"({"b": [1, -2, 3.5, true, false, null, "x"], "a": {}, "c": []})", true},
        {"0", true},
        {"-0", true},
        {"-0.0", true},
        {"18446744073709551615", true},
        {"18446744073709551616", true},  // past 64 bits: a double
        {"-9223372036854775808", true},
        {"-9223372036854775809", true},
        {"1e-400", true},
        {"2.5E+3", true},
        {" \t\r\n[ ] ", true},
        {R"({"k": 1, "k": 2})", true},
        {R"("\u00e9\ud83d\ude00\u0000\"\\\/\b\f\n\r\t")", true},
        {"\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"", true},
        {"", false},
        {"  ", false},
        {"01", false},
        {"1.", false},
        {".5", false},
        {"+1", false},
        {"-", false},
        {"1e", false},
        {"1e400", false},
        {"[1,]", false},
        {R"({"a": 1,})", false},
        {"{a: 1}", false},
        {"tru", false},
        {"truex", false},
        {"[1] x", false},
        {R"("\x")", false},
        {"\"\x01\"", false},
        {R"("\ud800")", false},
        {R"("\udc00")", false},
        {R"("\ud800\u0041")", false},
        {"\"\xc0\xaf\"", false},
        {"\"\xed\xa0\x80\"", false},
        {"\"\xf4\x90\x80\x80\"", false},
        {"\"\xe2\x82\"", false},
        {"\"open", false},
        {"\xef\xbb\xbf{}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::JsonReader::Read(c.text).has_value(), c.accepted);
        EXPECT_TRUE(AgreesWithFullParser(c.text));
    }
}

TEST(JsonReader, ReadsEveryFileOfTheGameAsTheFullParserDoes) {
    size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ROPESHOT_ASSET_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::string problem;
        const auto text = engine::ReadFileText(entry.path(), engine::kMaxAssetFileBytes, problem);
        // The text is dereferenced below, so a file that cannot be read has to end the test here.
        ASSERT_TRUE(text) << problem;
        SCOPED_TRACE(entry.path().string());
        // Stricter than agreement, which would let the reader pass over a file with a byte-order
        // mark or too deep a nesting.
        ASSERT_TRUE(engine::JsonReader::Read(*text)) << "a file of the game is left to the full parser";
        EXPECT_TRUE(AgreesWithFullParser(*text));
        ++files;
    }
    // Without a lower bound, a wrong or empty directory would pass with nothing compared.
    EXPECT_GT(files, 100u);
}

TEST(JsonReader, AgreesWithTheFullParserOnDamagedText) {
    const std::vector<std::string> corpus = {
        R"({"name": "hostage", "position": [1.5, -2, 0.25], "tags": ["a", "\u00e9"], "on": true, "n": null})",
        R"([{"k": 18446744073709551615}, {"k": -9223372036854775808}, {"k": 1e-7}, "caf\u00e9 ok"])",
    };
    const fuzz::JsonVocabulary vocabulary{
        {"\"\\ud83d\\ude00\"", "1e400", "-0", "01", "\xc3\xa9", "\xed\xa0\x80", "\\u"}, {"name", "k"}, {}};
    fuzz::JsonMutator mutator(20261225, corpus, vocabulary);
    for (int i = 0; i < 3000; ++i) {
        // The index alternates between the two corpus texts, so each is mutated 1500 times.
        const std::string text = mutator.Mutate(corpus[static_cast<size_t>(i) % corpus.size()]);
        // Stops at the first disagreement and prints the mutated text, which can then be added to
        // the fixed cases above.
        ASSERT_TRUE(AgreesWithFullParser(text)) << "mutation " << i << ": " << text;
    }
}

TEST(JsonReader, ErrorLinesStayThoseOfTheFullParser) {
    std::vector<std::string> errors;
    EXPECT_FALSE(engine::ParseAssetJson("{\n  \"a\": 01\n}", "f.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    // rfind from position 0 can match only at the start, so this is a prefix test. The column and
    // the words after it are left open.
    EXPECT_EQ(errors[0].rfind("f.json: line 2, column ", 0), 0u) << errors[0];
    errors.clear();
    EXPECT_FALSE(engine::ParseAssetJson(R"({"a": [1e400]})", "f.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    // The path leads to element 0 of "a", and the column is that of the number's first character:
    // {"a": [ fills columns 1 to 7, so 1e400 starts at 8.
    EXPECT_EQ(errors[0], "f.json: /a/0: number 1e400 is out of range (line 1, column 8)");
}

}  // namespace
}  // namespace asset_test

namespace asset_test {
namespace {

TEST(AssetPath, EachPathHasOneSpellingWhetherPlainOrNot) {
    // An empty optional means the path is refused. Doubled slashes, "." and an inner ".." are
    // folded away, but a path that climbs out, is absolute, ends in a slash or uses a backslash is
    // refused. "templates/.." is refused as well, since it folds to the asset directory itself.
    // "..." is an ordinary name.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"templates/arrow.json", "templates/arrow.json"},
        {"a", "a"},
        {"templates//arrow.json", "templates/arrow.json"},
        {"./templates/arrow.json", "templates/arrow.json"},
        {"templates/./arrow.json", "templates/arrow.json"},
        {"templates/x/../arrow.json", "templates/arrow.json"},
        {"templates/..", std::nullopt},
        {"../arrow.json", std::nullopt},
        {"/templates/arrow.json", std::nullopt},
        {"templates/", std::nullopt},
        {"templates\\arrow.json", std::nullopt},
        {"", std::nullopt},
        {"..", std::nullopt},
        {"...", "..."},
    };
    for (const auto& [path, normal] : cases) {
        EXPECT_EQ(engine::NormalizeAssetPath(path), normal) << path;
    }
}

}  // namespace
}  // namespace asset_test
