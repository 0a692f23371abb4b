/*
 * Checks that the random generator is repeatable, uniform over integer ranges and well behaved at
 * the edges of its ranges. Repeatability is tested by drawing sequences from generators with equal
 * seeds and comparing them, including generators derived from others. Seeds are fixed throughout,
 * so the statistical case gives the same result on each run.
 */
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace engine {
namespace {

std::vector<uint32_t> Draws(Random& r, int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.NextU32());
    return out;
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    const auto first = Draws(a, 100);
    EXPECT_EQ(first, Draws(b, 100));
    EXPECT_NE(first, Draws(c, 100));
    a.Seed(42);
    EXPECT_EQ(first, Draws(a, 100));
    // xoshiro128** seeded through SplitMix64, as published; seeded runs must replay on every build.
    Random d(0);
    EXPECT_EQ(Draws(d, 4), (std::vector<uint32_t>{0xdec9045d, 0x9a089d75, 0xab77d362, 0xc3e16405}));
    a.Seed(42);
    EXPECT_EQ(Draws(a, 2), (std::vector<uint32_t>{0x69e85a2a, 0xf843fad0}));
}

TEST(Random, IntegerRangesAreUniformOverEveryValue) {
    struct Row {
        int min, max;
    };
    Random r(7);
    for (Row row : {Row{0, 2}, Row{0, 10}, Row{-5, 5}, Row{3, 4}, Row{0, 7}, Row{-100, 37}}) {
        SCOPED_TRACE(testing::Message() << "[" << row.min << ", " << row.max << ")");
        const int span = row.max - row.min;
        const int perBin = 2000;
        std::vector<int> counts(static_cast<size_t>(span), 0);
        for (int i = 0; i < span * perBin; ++i) {
            const int v = r.Range(row.min, row.max);
            // These assertions end the test before a value outside the range could index past
            // counts.
            ASSERT_GE(v, row.min);
            ASSERT_LT(v, row.max);
            ++counts[static_cast<size_t>(v - row.min)];
        }
        double chi2 = 0;
        for (int n : counts) {
            EXPECT_GT(n, 0);
            chi2 += (n - perBin) * (n - perBin) / static_cast<double>(perBin);
        }
        // Far above the 99.9% point of chi-square with span - 1 degrees of freedom (about span + 3.1 sqrt(2 span) + 10).
        EXPECT_LT(chi2, span + 4.0 * std::sqrt(2.0 * span) + 12.0);
    }
}

TEST(Random, EdgeRanges) {
    Random r(1);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed integer range yields its minimum.
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // This span is 2^32 - 1, too large for an int, so Range has to compute it without signed
        // overflow.
        const int wide = r.Range(INT_MIN, INT_MAX);
        EXPECT_LT(wide, INT_MAX);
        const float f = r.Range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        const float v = r.Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, NewGeneratorsRepeatWithTheirSource) {
    Random a(99), b(99);
    Random childA = a.NewGenerator();
    Random childB = b.NewGenerator();
    EXPECT_EQ(Draws(childA, 50), Draws(childB, 50));
    EXPECT_EQ(Draws(a, 10), Draws(b, 10)) << "the sources move on alike";
    Random second = a.NewGenerator();
    Random again = b.NewGenerator();
    EXPECT_EQ(Draws(second, 10), Draws(again, 10));
    Random fresh(99);
    Random first = fresh.NewGenerator();
    Random next = fresh.NewGenerator();
    EXPECT_NE(Draws(first, 10), Draws(next, 10)) << "successive generators differ";
}

}  // namespace
}  // namespace engine
