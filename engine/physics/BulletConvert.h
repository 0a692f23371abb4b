#pragma once

// Conversions between glm and Bullet, used only inside the physics adapter.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// The target links Debian's default (single-precision) Bullet libraries; a translation unit built with
// BT_USE_DOUBLE_PRECISION would disagree with them about every struct layout.
static_assert(sizeof(btScalar) == sizeof(float), "Bullet headers and libraries must agree on precision");

namespace engine::bullet {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

}  // namespace engine::bullet
