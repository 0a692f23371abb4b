#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace game::test {

// A world with physics at the project's settings (one fixed step per 0.02 s frame) and helpers that build
// the bodies the props meet.
class PropScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    PropScene();

    // A box of `size` on `layer` at `at`, with a Rigidbody when `body` (dynamic unless kinematic).
    engine::GameObject& Box(std::string_view name, const glm::vec3& at, const glm::vec3& size, int layer = 0,
                            bool trigger = false);
    // A small sphere (radius 0.05) on `layer`, flying at `velocity` without gravity, as the rope tests throw.
    engine::Rigidbody& Throw(const glm::vec3& from, const glm::vec3& velocity, int layer);

    void Frames(int count);
    // Frames until the clock reads `seconds` (within half a frame).
    void RunUntil(double seconds);
    double Now() const;

    engine::World world_;
    engine::PhysicsWorld* physics_ = nullptr;
    engine::LogCapture log_;
};

}  // namespace game::test
