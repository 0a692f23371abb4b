/*
 * Keeps local position, rotation and scale as the source of truth and derives world values from
 * them on demand. A write stores local fields, then marks this transform and all below it stale;
 * the next read rebuilds the matrix, its inverse or the rotation through the parent chain and
 * caches it. World-space setters convert their argument through the parent into local values
 * first. A change of parent goes through the owning world, which also keeps the list of roots and
 * the activation state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// One counter serves all transforms, so two separate writes cannot leave the same version behind.
// It starts handing out at 1, which sets a written transform apart from a fresh one at 0.
uint64_t NextVersion() {
    static uint64_t counter = 0;
    return ++counter;
}
}  // namespace

// The walk does not stop at a child that is already dirty: its version must still move, or a
// system that noted the last version would miss this change.
void Transform::MarkDirty() {
    const uint64_t v = NextVersion();
    dirty_ = inverseDirty_ = rotationDirty_ = true;
    version_ = v;
    if (children_.empty()) return;  // most writes: no walk, no allocation
    // Iterative: deep chains (rope links are siblings, but nested UI can be deep) must not recurse far.
    std::vector<Transform*> stack(children_.begin(), children_.end());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->dirty_ = t->inverseDirty_ = t->rotationDirty_ = true;
        t->version_ = v;
        for (Transform* c : t->children_) stack.push_back(c);
    }
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return EulerDegreesFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEulerDegrees(degrees)); }

const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (dirty_) {
        // Scale applies first, then rotation, then translation. A local position of (1,0,0) under
        // an unrotated parent at (10,0,0) with scale 2 ends at (12,0,0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        localToWorld_ = parent_ ? parent_->LocalToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return localToWorld_;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    if (inverseDirty_) {
        // Can be inverted only while no scale factor here or above is 0.
        worldToLocal_ = glm::inverse(LocalToWorldMatrix());
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
    // The w of 1 lets the parent's translation take part: under a parent at (10,0,0) with scale 2,
    // world (14,0,0) becomes local (2,0,0).
    SetLocalPosition(parent_ ? glm::vec3(parent_->WorldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

glm::quat Transform::Rotation() const {
    if (rotationDirty_) {
        // Composed from here up, not from the parent's cached value: the products keep their order.
        glm::quat r = localRotation_;
        // For root A, its child B and this C, the loop yields A * (B * C). Scale stays out of it.
        for (const Transform* t = parent_; t; t = t->parent_) r = t->localRotation_ * r;
        rotation_ = r;
        rotationDirty_ = false;
    }
    return rotation_;
}

void Transform::SetRotation(const glm::quat& r) {
    // Solves parent * local = r for the local rotation.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * r : r);
}

glm::vec3 Transform::EulerAngles() const { return EulerDegreesFromQuat(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEulerDegrees(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    if (parent_) {
        localPosition_ = glm::vec3(parent_->WorldToLocalMatrix() * glm::vec4(p, 1.0f));
        localRotation_ = glm::normalize(glm::inverse(parent_->Rotation()) * r);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(r);
    }
    MarkDirty();
}

glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale_;
    // Multiplies axis by axis and ignores rotations in between: (1,2,1) under (3,1,1) gives
    // (3,2,1) even if the child is turned by 90 degrees.
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // In Self space the delta is turned but not scaled, so a delta of length 1 moves one world
    // unit at whatever scale.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q = QuatFromEulerDegrees(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - Position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    glm::vec3 f = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // Looking within about 0.8 degrees of straight up or down with the default worldUp would make
    // the cross product below nearly zero, so +z takes over as up.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    const glm::mat3 basis(r, u, f);
    SetRotation(glm::quat_cast(basis));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses self-parenting. A loop in the
    // chain would keep the walks to the root from ending.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("cannot parent \"{}\" under its own descendant \"{}\"", owner_.Name(), parent->owner_.Name());
        return;
    }
    // A dying object is already listed for deletion; moved elsewhere, it would leave its new
    // parent with a dangling child pointer.
    if (owner_.dying_) {
        Log::Error("cannot move \"{}\": it is being destroyed", owner_.Name());
        return;
    }
    // Read before the move, because afterwards the world values derive from the new parent.
    const glm::vec3 p = Position();
    const glm::quat r = Rotation();
    const glm::vec3 s = LossyScale();
    owner_.world().Reparent(*this, parent);
    if (!worldPositionStays) return;
    // The scale that keeps the world size, as far as a per-axis scale can under the new parent's.
    const glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    // World size 6 under a parent of scale 2 becomes local 3; an axis with parent scale 0 takes
    // the world size undivided. The direct write is covered by the MarkDirty in the next call.
    for (int i = 0; i < 3; ++i) localScale_[i] = ps[i] != 0.0f ? s[i] / ps[i] : s[i];
    SetPositionAndRotation(p, r);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Inactive children are found too, and among equal names the first sibling wins. An empty path
// returns this transform, and "arm/" finds the same child as "arm".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            if (c->owner_.Name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

size_t Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // The index counts among the remaining siblings: moving A to 2 in [A,B,C] leaves [B,C], then
    // gives [B,C,A]. Larger values are clamped to the end.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::min(index, s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size());
}

// Unlinks without marking anything dirty; the caller must give the transform its new place, or
// delete it.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    parent_ = nullptr;
}

}  // namespace engine
