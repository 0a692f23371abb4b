#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fuzz {

// The words of one kind of file the mutations use besides the generic ones: text spliced in, keys to rename
// to or add, values swapped in.
struct JsonVocabulary {
    std::vector<std::string> tokens;
    std::vector<std::string> keys;
    std::vector<nlohmann::json> values;
};

// Seeded damage to JSON text for the readers' robustness tests: byte flips, truncation, deletions, a NUL
// byte, tokens and slices spliced in (from a corpus of valid files), deep nesting, and on text that still
// parses, swaps of a value for another (of another type, a number out of range, a huge array), key renames
// and additions. The same seed gives the same mutations.
class JsonMutator {
public:
    JsonMutator(uint32_t seed, std::vector<std::string> corpus, JsonVocabulary vocabulary);

    std::string Mutate(const std::string& text);

private:
    size_t Below(size_t n);
    std::string MutateText(std::string text);
    std::string MutateStructure(const std::string& text);
    nlohmann::json RandomValue(const nlohmann::json& donor);

    std::mt19937 random_;
    std::vector<std::string> corpus_;
    JsonVocabulary vocabulary_;
};

}  // namespace fuzz
