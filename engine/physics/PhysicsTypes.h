#pragma once

#include <cstdint>
#include <span>
#include <utility>

namespace engine {

// How AddForce and AddTorque treat their argument: Force and Acceleration act over the next fixed step
// (Acceleration ignores mass); Impulse and VelocityChange change the velocity at once (VelocityChange
// ignores mass).
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Axes a body may not move along or turn about, in world space.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

// Every mode sweeps fast bodies against solid colliders (the game's quality bar forbids tunnelling even
// for bodies left on Discrete); the continuous modes start sweeping at a quarter of the body's smallest
// extent per step instead of at its whole extent.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

enum class ConfigurableJointMotion { Locked, Limited, Free };

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

std::span<const std::pair<const char*, ForceMode>> EnumNames(ForceMode);
std::span<const std::pair<const char*, RigidbodyConstraints>> EnumNames(RigidbodyConstraints);
std::span<const std::pair<const char*, CollisionDetectionMode>> EnumNames(CollisionDetectionMode);
std::span<const std::pair<const char*, ConfigurableJointMotion>> EnumNames(ConfigurableJointMotion);

}  // namespace engine
