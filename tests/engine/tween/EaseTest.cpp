/*
 * Checks the easing curves two ways: some against formulas written out here, and all those listed
 * by EnumNames for exact ends, clamped input and finite values. Both tests call EvaluateEase
 * directly, so no world or tween is needed.
 */
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace engine::test {
namespace {

TEST(TweenEase, NamedCurvesMatchTheirClosedForms) {
    struct Case {
        Ease ease;
        float (*formula)(float);
    };
    const Case cases[] = {
        {Ease::Linear, [](float t) { return t; }},
        {Ease::InQuad, [](float t) { return t * t; }},
        {Ease::OutQuad, [](float t) { return 1 - (1 - t) * (1 - t); }},
        {Ease::InOutQuad, [](float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
        {Ease::InCubic, [](float t) { return t * t * t; }},
        {Ease::OutCubic, [](float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }},
        {Ease::InSine, [](float t) { return 1 - std::cos(t * std::numbers::pi_v<float> / 2); }},
        {Ease::OutSine, [](float t) { return std::sin(t * std::numbers::pi_v<float> / 2); }},
    };
    for (const Case& c : cases) {
        // Ten samples, 0.05 to 0.95, so only the inside of each curve is compared; the exact ends
        // are left to the next test.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(EvaluateEase(c.ease, t), c.formula(t), 1e-5f)
                << static_cast<int>(c.ease) << " at " << t;
        }
    }
}

TEST(TweenEase, EveryCurveStartsAndEndsExactlyAndHasOneName) {
    std::set<std::string> names;
    for (const auto& [name, ease] : EnumNames(Ease{})) {
        // insert reports false for a name already in the set, so two curves sharing a name fail
        // here.
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f) << name;
        EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f) << name;
        // Out of range input is clamped rather than handed to glm, which asserts on it.
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f) << name;
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f) << name;
        EXPECT_TRUE(std::isfinite(EvaluateEase(ease, 0.37f))) << name;
    }
    // Relies on InOutBounce being the last enumerator and on values running from zero without
    // gaps; a curve added after it must replace it here.
    EXPECT_EQ(names.size(), static_cast<size_t>(Ease::InOutBounce) + 1);
    // Overshooting curves do overshoot: tweens must not clamp them.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace engine::test
