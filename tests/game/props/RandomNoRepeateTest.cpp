/*
 * Checks a bag of indices that is drawn at random without repeats and refills once it runs out.
 * The generator is passed in at each draw, so fixed seeds make the runs repeatable. Tests collect
 * a run in draw order, then sort it to compare it with the full set.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/core/Random.h"
#include "game/props/RandomNoRepeate.h"

namespace game::test {
namespace {

std::vector<int32_t> Draw(RandomNoRepeate& bag, engine::Random& random, int count) {
    std::vector<int32_t> drawn;
    for (int i = 0; i < count; ++i) drawn.push_back(bag.GetAvailable(random));
    return drawn;
}

std::vector<int32_t> Indices(int32_t count) {
    std::vector<int32_t> all(static_cast<size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    return all;
}

TEST(RandomNoRepeateTest, EveryBagHoldsEachIndexOnce) {
    for (int32_t count : {1, 2, 3, 6}) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(::testing::Message() << "count " << count << ", seed " << seed);
            engine::Random random(seed);
            RandomNoRepeate bag;
            bag.SetCount(count);
            // Each round draws exactly one bagful, so the rounds after the first cover the refill.
            for (int round = 0; round < 5; ++round) {
                std::vector<int32_t> drawn = Draw(bag, random, count);
                // This must precede the sort, which destroys the draw order. Neighbours across two
                // rounds are not compared.
                for (size_t i = 1; i < drawn.size(); ++i) EXPECT_NE(drawn[i], drawn[i - 1]) << "round " << round;
                std::sort(drawn.begin(), drawn.end());
                EXPECT_EQ(drawn, Indices(count)) << "round " << round;
            }
        }
    }
}

TEST(RandomNoRepeateTest, DrawsAreNotAlwaysInTheSameOrder) {
    engine::Random random(5);
    RandomNoRepeate bag;
    bag.SetCount(4);
    std::vector<std::vector<int32_t>> orders;
    for (int round = 0; round < 20; ++round) orders.push_back(Draw(bag, random, 4));
    std::sort(orders.begin(), orders.end());
    // Unique drops only adjacent equals, hence the sort. Four indices have 24 orders; 20 rounds
    // must show at least six of them.
    EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 5);
}

TEST(RandomNoRepeateTest, SetCountStartsAFullBag) {
    engine::Random random(9);
    RandomNoRepeate bag;
    bag.SetCount(5);
    // Two of the five indices stay in the bag, so the next SetCount has leftovers to discard.
    Draw(bag, random, 3);
    bag.SetCount(3);
    EXPECT_THAT(bag.Available(), ::testing::ElementsAre(0, 1, 2));
    std::vector<int32_t> drawn = Draw(bag, random, 3);
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, Indices(3));
}

TEST(RandomNoRepeateTest, AnEmptyBagGivesZero) {
    engine::Random random(1);
    // Covers a bag whose count was never set as well as one set to zero.
    RandomNoRepeate bag;
    EXPECT_EQ(bag.GetAvailable(random), 0);
    bag.SetCount(0);
    EXPECT_EQ(bag.GetAvailable(random), 0);
}

}  // namespace
}  // namespace game::test
