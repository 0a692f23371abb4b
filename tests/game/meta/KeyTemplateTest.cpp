/*
 * Loads the key's JSON template into an otherwise empty world with a physics service, then checks
 * how the key grows in and how bodies flying through its trigger are reported. The constructor
 * registers the types, instantiates the template and subscribes a counter to OnCollected. The
 * tests throw bodies with Throw and move time on in steps of kFrame through Frames and Seconds.
 * The outcome is read from collected_, the key's scale and the thrown bodies' positions and
 * velocities.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/Ease.h"
#include "game/base/Constants.h"
#include "game/meta/MetaTypes.h"
#include "game/meta/Key.h"
#include "support/Frame.h"

namespace game::test {
namespace {

using Layers = Constants::GameConst;

// The plane projectiles fly in.
constexpr float kPlayZ = -0.5f;

// The authored key template at the origin of the play plane, with the shipped physics settings.
class KeyTemplateTest : public ::testing::Test {
protected:
    KeyTemplateTest() {
        engine::Paths::SetAssetDir(ROPESHOT_ASSET_DIR);
        engine::RegisterAssetTypes();
        engine::RegisterRenderTypes();
        engine::RegisterAnimTypes();
        engine::RegisterPhysicsTypes();
        RegisterMetaTypes();
        world_.MakeCurrent();
        world_.Service<engine::PhysicsWorld>();
        auto& database = world_.Service<engine::AssetDatabase>();
        database.SetAssetDir(ROPESHOT_ASSET_DIR);
        engine::GameObject* root = database.Template("templates/level/key.json");
        EXPECT_THAT(database.Errors(), ::testing::IsEmpty());
        // EXPECT_THAT does not stop the constructor, so a template that failed to load ends the
        // setup here with key_ still null. That is why each test asserts key_ before using it.
        if (!root) return;
        engine::GameObject& copy = world_.Instantiate(*root);
        copy.transform().SetPosition({0, 0, kPlayZ});
        key_ = copy.GetComponent<Key>();
        if (key_) key_->OnCollected.Add(engine::HandlerKey::Of(this, 1), [this] { ++collected_; });
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world_.Tick(kFrame);
    }
    // Adding one half before the cast rounds to the nearest whole frame; plain truncation could
    // lose a frame when the quotient comes out just under an integer.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // A body shaped and set up like the arrow, flying in a straight line (no gravity, so the comparison
    // below is about the key alone).
    engine::Rigidbody& Throw(const glm::vec3& from, const glm::vec3& velocity, int layer) {
        engine::Rigidbody* body = nullptr;
        {
            // Body and collider are assembled inside one construction scope, which closes before
            // SetVelocity, so the velocity goes to a body that already has its mass, flags and
            // shape.
            engine::World::ConstructionScope scope(world_);
            engine::GameObject& go = world_.CreateGameObject("Thrown");
            go.SetLayer(layer);
            go.transform().SetPosition(from);
            body = &go.AddComponent<engine::Rigidbody>();
            body->mass = 0.2f;
            body->useGravity = false;
            body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
            go.AddComponent<engine::BoxCollider>().SetSize({0.9f, 0.08f, 0.08f});
        }
        body->SetVelocity(velocity);
        return *body;
    }

    engine::World world_;
    Key* key_ = nullptr;
    int collected_ = 0;
};

TEST_F(KeyTemplateTest, TheKeyGrowsInOverOneSecondAndHasAPlainTrigger) {
    ASSERT_NE(key_, nullptr);
    const engine::Collider* trigger = key_->GetComponent<engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    // With no body on the key, a contact depends on the projectile's own Rigidbody and on the two
    // layers being allowed to collide, which the next check covers.
    EXPECT_EQ(key_->GetComponent<engine::Rigidbody>(), nullptr) << "a static trigger, moved by nothing";
    EXPECT_TRUE(world_.Service<engine::PhysicsWorld>().Settings().LayersCollide(key_->gameObject().Layer(),
                                                                               Layers::LAYER_AMMUNATION_ID));

    // The growth starts from exactly zero, still seen after the first frame. Half a second later
    // the scale must lie on the default ease at 0.5, with 0.03 of slack for frame timing. After
    // another 0.6 s the one-second growth is over, so exact equality with 1 is expected.
    Frames(1);
    EXPECT_EQ(key_->transform().LocalScale(), glm::vec3(0.0f));
    Seconds(0.5f);
    EXPECT_NEAR(key_->transform().LocalScale().x, engine::EvaluateEase(engine::kDefaultEase, 0.5f), 0.03f);
    Seconds(0.6f);
    EXPECT_EQ(key_->transform().LocalScale(), glm::vec3(1.0f));
}

// At every speed the aiming allows (up to 30 units/s) a projectile through the key is reported once and
// flies on exactly as a twin that meets nothing; other layers are not reported.
TEST_F(KeyTemplateTest, ProjectilesPassThroughUndeflectedAndAreReportedOnce) {
    ASSERT_NE(key_, nullptr);
    Seconds(1.1f);  // full size
    const struct {
        int layer;
        float speed;
        int reported;
    } cases[] = {{Layers::LAYER_AMMUNATION_ID, 5.0f, 1},
                 {Layers::LAYER_AMMUNATION_ID, 15.0f, 1},
                 {Layers::LAYER_AMMUNATION_ID, 30.0f, 1},
                 {Layers::LAYER_HOSTAGE_ID, 10.0f, 0},
                 {Layers::LAYER_ROPE_ID, 10.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " at " << c.speed);
        // The same key and subscription serve all five cases, so the count has to start from zero
        // for each throw.
        collected_ = 0;
        const glm::vec3 velocity{c.speed, 0.2f * c.speed, 0};
        // Dividing by the speed gives the same path in each case. At speed 5 the velocity is (5,
        // 1, 0) and the factor 0.4, so the body starts 2 units left of the key and 0.4 below it;
        // 0.8 s later it is as far beyond on the other side.
        const glm::vec3 start = glm::vec3(0, 0, kPlayZ) - velocity * (2.0f / c.speed);
        engine::Rigidbody& through = Throw(start, velocity, c.layer);
        // The twin flies 20 units away in z, clear of the key, for the same number of steps.
        // Comparing against it instead of a computed end point keeps integration and rounding
        // errors out of the result.
        engine::Rigidbody& twin = Throw(start + glm::vec3(0, 0, 20), velocity, c.layer);
        Seconds(4.0f / c.speed);  // twice the way to the key
        EXPECT_EQ(collected_, c.reported);
        EXPECT_LT(glm::distance(through.Velocity(), velocity), 1e-3f);
        EXPECT_LT(glm::distance(through.transform().Position(), twin.transform().Position() - glm::vec3(0, 0, 20)),
                  1e-3f);
        EXPECT_GT(through.transform().Position().x, 1.0f) << "past the key";
        world_.Destroy(through.gameObject());
        world_.Destroy(twin.gameObject());
        // A frame passes so that both bodies are gone before the next pair starts from the same
        // places.
        Frames(1);
    }
}

}  // namespace
}  // namespace game::test
