#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Random;
}

namespace game {

// A shuffle bag of the indices 0 .. count - 1: every index comes out once per bag, and a new bag starts
// when the old one is used up (so its first draw may repeat the last draw of the old one).
class RandomNoRepeate {
public:
    // Sets the size of a full bag and refills it.
    void SetCount(int32_t value);
    int32_t Count() const { return count; }

    // Draws uniformly from what is left of the bag, refilling it first when it is empty. With a count of 0
    // there is nothing to draw and 0 is returned.
    int32_t GetAvailable(engine::Random& random);

    // What the current bag still holds, in the order the indices were put in.
    const std::vector<int32_t>& Available() const { return available; }

private:
    void Refill();

    std::vector<int32_t> available;
    int32_t count = 0;
};

}  // namespace game
