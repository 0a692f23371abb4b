/*
 * Supplies name tables for four physics enums, pairing each enumerator's text with its value. The
 * unnamed parameter only selects the overload; its value is not used. The tables are static, so
 * the returned spans stay valid after the call. Nothing ties a table to its enum at compile time:
 * a new enumerator needs its own entry here.
 */
#include "engine/physics/PhysicsTypes.h"

namespace engine {

std::span<const std::pair<const char*, ForceMode>> EnumNames(ForceMode) {
    static constexpr std::pair<const char*, ForceMode> kNames[] = {{"Force", ForceMode::Force},
                                                                   {"Impulse", ForceMode::Impulse},
                                                                   {"VelocityChange", ForceMode::VelocityChange},
                                                                   {"Acceleration", ForceMode::Acceleration}};
    return kNames;
}

// Combined flags have entries beside the single bits: FreezePosition is 2 + 4 + 8 = 14,
// FreezeRotation 16 + 32 + 64 = 112 and FreezeAll 126. Other combinations, such as X and Y
// position (6), equal no entry and can only be expressed through several names.
std::span<const std::pair<const char*, RigidbodyConstraints>> EnumNames(RigidbodyConstraints) {
    using C = RigidbodyConstraints;
    static constexpr std::pair<const char*, C> kNames[] = {
        {"None", C::None},
        {"FreezePositionX", C::FreezePositionX},
        {"FreezePositionY", C::FreezePositionY},
        {"FreezePositionZ", C::FreezePositionZ},
        {"FreezeRotationX", C::FreezeRotationX},
        {"FreezeRotationY", C::FreezeRotationY},
        {"FreezeRotationZ", C::FreezeRotationZ},
        {"FreezePosition", C::FreezePosition},
        {"FreezeRotation", C::FreezeRotation},
        {"FreezeAll", C::FreezeAll}};
    return kNames;
}

std::span<const std::pair<const char*, CollisionDetectionMode>> EnumNames(CollisionDetectionMode) {
    using M = CollisionDetectionMode;
    static constexpr std::pair<const char*, M> kNames[] = {{"Discrete", M::Discrete},
                                                           {"Continuous", M::Continuous},
                                                           {"ContinuousDynamic", M::ContinuousDynamic},
                                                           {"ContinuousSpeculative", M::ContinuousSpeculative}};
    return kNames;
}

std::span<const std::pair<const char*, ConfigurableJointMotion>> EnumNames(ConfigurableJointMotion) {
    using M = ConfigurableJointMotion;
    static constexpr std::pair<const char*, M> kNames[] = {
        {"Locked", M::Locked}, {"Limited", M::Limited}, {"Free", M::Free}};
    return kNames;
}

}  // namespace engine
