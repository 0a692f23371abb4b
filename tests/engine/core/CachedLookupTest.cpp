#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeDefinition.h"

namespace engine::test {

// Component classes for the lookups: Holder and Grip declare their types, Loose does not, Handle is a
// plain interface.
struct Handle {
    virtual ~Handle() = default;
};
class Holder : public Component {
    ENGINE_TYPE(Holder, Component)
};
class Grip : public Holder, public Handle {
    ENGINE_TYPE(Grip, Holder)
};
class Loose : public Holder {};
ENGINE_DEFINE_TYPE(Holder)
ENGINE_DEFINE_TYPE(Grip)

namespace {

// The world matrix and rotation of a chain, built independently from the local values.
glm::mat4 WorldMatrix(const Transform& t) {
    const glm::mat4 local = glm::translate(glm::mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                            glm::scale(glm::mat4(1), t.LocalScale());
    return t.Parent() ? WorldMatrix(*t.Parent()) * local : local;
}
glm::quat WorldRotation(const Transform& t) {
    return t.Parent() ? WorldRotation(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

bool Near(const glm::mat4& a, const glm::mat4& b) {
    for (int i = 0; i < 4; ++i) {
        if (glm::distance(a[i], b[i]) > 1e-4f) return false;
    }
    return true;
}

using CachedLookupTest = WorldTest;

// The inverse matrix and the world rotation are kept between changes: every change here or above, and a
// new parent, must show in the next read.
TEST_F(CachedLookupTest, WorldInverseAndRotationFollowEveryChange) {
    Transform& root = world.CreateGameObject("root").transform();
    Transform& mid = world.CreateGameObject("mid", &root).transform();
    Transform& leaf = world.CreateGameObject("leaf", &mid).transform();
    Transform& other = world.CreateGameObject("other").transform();
    other.SetLocalEulerAngles({0, 0, 60});
    leaf.SetLocalPosition({0, 0, 1});
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moves", [&] { root.SetLocalPosition({1, 2, 3}); }},
        {"root turns", [&] { root.SetLocalEulerAngles({0, 90, 0}); }},
        {"root grows", [&] { root.SetLocalScale({2, 2, 2}); }},
        {"mid turns", [&] { mid.SetLocalEulerAngles({30, 0, 0}); }},
        {"leaf turns", [&] { leaf.SetRotation(QuatFromEulerDegrees({10, 20, 30})); }},
        {"leaf moves in the world", [&] { leaf.SetPositionAndRotation({5, -1, 2}, glm::quat(1, 0, 0, 0)); }},
        {"mid gets another parent", [&] { mid.SetParent(&other, false); }},
        {"the new parent turns", [&] { other.SetLocalEulerAngles({45, 0, 0}); }},
    };
    for (const auto& [name, change] : changes) {
        // Read first, so that the values are cached when the change comes.
        (void)leaf.WorldToLocalMatrix();
        (void)leaf.Rotation();
        change();
        EXPECT_TRUE(Near(leaf.WorldToLocalMatrix(), glm::inverse(WorldMatrix(leaf)))) << name;
        EXPECT_GT(std::abs(glm::dot(leaf.Rotation(), WorldRotation(leaf))), 1 - 1e-5f) << name;
        const glm::vec3 p(0.3f, -2, 7);
        EXPECT_LT(glm::distance(leaf.InverseTransformPoint(leaf.TransformPoint(p)), p), 1e-4f) << name;
    }
}

// Components whose class declares its type are found through the engine's type chain, which must answer
// as dynamic_cast does: derived classes match their bases, a class without a type of its own only itself.
TEST_F(CachedLookupTest, ComponentLookupsMatchTheClassHierarchy) {
    GameObject& go = world.CreateGameObject("go");
    Probe& probe = go.AddComponent<Probe>();
    Holder& holder = go.AddComponent<Holder>();
    Loose& loose = go.AddComponent<Loose>();
    Grip& grip = go.AddComponent<Grip>();

    EXPECT_EQ(go.GetComponent<Probe>(), &probe);
    EXPECT_EQ(go.GetComponent<Holder>(), &holder);
    EXPECT_EQ(go.GetComponent<Loose>(), &loose) << "Loose shares Holder's type, yet a Holder is no Loose";
    EXPECT_EQ(go.GetComponent<Grip>(), &grip);
    EXPECT_EQ(go.GetComponent<Handle>(), &grip);
    EXPECT_EQ(go.GetComponent<Component>(), &probe);
    std::vector<Holder*> holders;
    go.GetComponents(holders);
    EXPECT_EQ(holders, (std::vector<Holder*>{&holder, &loose, &grip}));
    std::vector<Grip*> grips;
    go.GetComponents(grips);
    EXPECT_EQ(grips, std::vector<Grip*>{&grip});

    GameObject& bare = world.CreateGameObject("bare");
    bare.AddComponent<Probe>();
    EXPECT_EQ(bare.GetComponent<Holder>(), nullptr);
    EXPECT_EQ(bare.GetComponent<Loose>(), nullptr);
    EXPECT_EQ(bare.GetComponent<Handle>(), nullptr);
}

}  // namespace
}  // namespace engine::test
