#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace asset_test {

// Seeded damage to JSON text for the loader's robustness tests: byte flips, truncation, deletions, token
// and slice splices (from a corpus of valid files), deep nesting, and on text that still parses, swaps of a
// value for one of another type, key renames and huge arrays. The same seed gives the same mutations.
class AssetMutator {
public:
    AssetMutator(uint32_t seed, std::vector<std::string> corpus);

    std::string Mutate(const std::string& text);

private:
    size_t Below(size_t n);
    std::string MutateText(std::string text);
    std::string MutateStructure(const std::string& text);

    std::mt19937 random_;
    std::vector<std::string> corpus_;
};

}  // namespace asset_test
