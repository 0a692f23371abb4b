#pragma once

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace engine::test {

inline constexpr float kFrame = 0.02f;

class TweenFixture : public ::testing::Test {
protected:
    World world;
    GameObject& box = world.CreateGameObject("Box");
    Transform& t = box.transform();
    std::vector<std::string> calls;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick(kFrame);
    }
    // Frames until `seconds` of game time have passed since now (rounded to whole frames).
    void Seconds(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

    static float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }
};

}  // namespace engine::test
