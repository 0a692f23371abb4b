#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace fuzz {

// Seeded damage to binary files (the store's database): bytes flipped or set to edge values, truncation
// anywhere or at a page boundary, a page zeroed or copied over another, bytes inserted, and slices of other
// seeds spliced in. The same seed gives the same mutations.
class ByteMutator {
public:
    ByteMutator(uint32_t seed, std::vector<std::string> corpus);

    std::string Mutate(const std::string& bytes);

private:
    size_t Below(size_t n);

    std::mt19937 random_;
    std::vector<std::string> corpus_;
};

}  // namespace fuzz
