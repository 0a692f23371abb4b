/*
 * Builds the same swinging-rope scene twice, once from engine objects and once from raw Bullet
 * bodies and joints, so that their cost and joint gaps can be compared. The two factory functions
 * at the end hand out either one behind the RopeSwingScene interface. Each constructor lays out
 * every rope already tilted, with the pivots of neighbouring parts meeting; Tick then advances the
 * scene by kStep and WorstGap reads how far the pivots have drifted apart. Sizes, masses and
 * limits are written out in both classes, so a change to one has to be repeated in the other.
 */
#include "RopeSwingScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/RopePhysics.h"

namespace bench {
namespace {

// Degrees per radian: the engine's rope takes its angular limits in degrees, so 1 rad goes in as
// about 57.3.
constexpr float kDegrees = 57.2957795f;
// The game's rope layer (links on it do not touch each other).
constexpr int kRopeLayer = 16;

// The direction of a hanging rope: (0, -1, 0) turned by kTilt about z, about (0.707, -0.707, 0).
glm::vec3 Down() { return {std::sin(kTilt), -std::cos(kTilt), 0}; }

class EngineScene final : public RopeSwingScene {
public:
    EngineScene(int ropes, int links, int solverIterations, bool directSolve) {
        engine::PhysicsWorld& physics = world_.Service<engine::PhysicsWorld>();
        physics.SetGravity({0, -9.81f, 0});
        // One physics step per tick, to match the single step of the Bullet scene.
        physics.SetSubsteps(1);
        const glm::quat tilt = glm::angleAxis(kTilt, glm::vec3(0, 0, 1));
        for (int r = 0; r < ropes; ++r) {
            const glm::vec3 anchorAt(static_cast<float>(r), 5, 0);
            engine::GameObject& anchor = world_.CreateGameObject("Anchor");
            anchor.transform().SetPosition(anchorAt);

            const float span = kLinkLength * static_cast<float>(links);
            engine::GameObject& load = world_.CreateGameObject("Load");
            // The capsule's half height is 0.3, so its centre lies that far beyond the rope's end.
            // With 20 links the span is 2, the centre is 2.3 from the anchor, and the child "Top"
            // at local y 0.3 comes back to 2.0.
            load.transform().SetPositionAndRotation(anchorAt + Down() * (span + 0.3f), tilt);
            auto& body = load.AddComponent<engine::Rigidbody>();
            body.SetMass(5);
            body.SetAngularDrag(0);
            body.SetSleepThreshold(0);
            auto& capsule = load.AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(0.2f);
            capsule.SetHeight(0.6f);
            engine::GameObject& top = world_.CreateGameObject("Top", &load.transform());
            top.transform().SetLocalPosition({0, 0.3f, 0});

            engine::GameObject& ropeObject = world_.CreateGameObject("Rope");
            ropeObject.SetLayer(kRopeLayer);
            auto& rope = ropeObject.AddComponent<engine::RopePhysics>();
            rope.startObject = &anchor;
            rope.endObject = &top;
            // 1 / 0.1 gives 10 links per unit, so the span of 2 computed above for 20 links asks
            // for 20.
            rope.linksPerUnit = 1.0f / kLinkLength;
            rope.diameter = kLinkLength;
            rope.linkMass = 0.5f;
            rope.angularXLimit = rope.angularYLimit = rope.angularZLimit = kAngleLimit * kDegrees;
            rope.solverIterations = solverIterations;
            rope.directSolve = directSolve;
            // Comes after all the settings, and before the loop below, which changes the links it
            // has made.
            rope.Regenerate();
            // What the game's rope does to its links: triggers that only report what passes through them.
            for (const auto& ref : rope.Links()) {
                engine::GameObject* link = ref.Get();
                if (auto* box = link ? link->GetComponent<engine::BoxCollider>() : nullptr) box->SetIsTrigger(true);
                if (auto* linkBody = link ? link->GetComponent<engine::Rigidbody>() : nullptr) linkBody->SetSleepThreshold(0);
            }
            ropes_.push_back(&rope);
        }
    }

    void Tick() override { world_.Tick(kStep); }

    float WorstGap() const override {
        float worst = 0;
        for (const engine::RopePhysics* rope : ropes_) worst = std::max(worst, rope->WorstJointGap());
        return worst;
    }

private:
    engine::World world_;
    // Not owned: the rope components belong to objects of world_.
    std::vector<engine::RopePhysics*> ropes_;
};

class BulletScene final : public RopeSwingScene {
public:
    BulletScene(int ropes, int links, int solverIterations)
        : dispatcher_(&configuration_), world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          box_(btVector3(kLinkLength / 2, kLinkLength / 2, kLinkLength / 2)), capsule_(0.2f, 0.2f), pin_(0.01f) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        const btQuaternion tilt(btVector3(0, 0, 1), kTilt);
        const btVector3 down(std::sin(kTilt), -std::cos(kTilt), 0);
        for (int r = 0; r < ropes; ++r) {
            const btVector3 anchorAt(static_cast<float>(r), 5, 0);
            btRigidBody* previous = Add(pin_, 0, btTransform(btQuaternion::getIdentity(), anchorAt), true);
            // The anchor is not rotated but the links are, so the first joint's frame on the
            // anchor carries the tilt. The joint thus starts at angle zero, not 45 degrees into
            // its 1 rad limit.
            btTransform previousFrame(tilt, btVector3(0, 0, 0));
            for (int i = 0; i < links; ++i) {
                // Link i is centred half a link past its upper end: 0.05 for the first, 1.95 for
                // the twentieth. Its upper pivot then falls on the lower pivot of the link before.
                const btVector3 centre = anchorAt + down * (kLinkLength * (static_cast<float>(i) + 0.5f));
                btRigidBody* link = Add(box_, 0.5f, btTransform(tilt, centre), true);
                auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(
                    *previous, *link, previousFrame,
                    btTransform(btQuaternion::getIdentity(), btVector3(0, kLinkLength / 2, 0)));
                // Equal lower and upper limits lock an axis, so the joint leaves only rotation
                // free.
                joint->setLinearLowerLimit(btVector3(0, 0, 0));
                joint->setLinearUpperLimit(btVector3(0, 0, 0));
                joint->setAngularLowerLimit(btVector3(-kAngleLimit, -kAngleLimit, -kAngleLimit));
                joint->setAngularUpperLimit(btVector3(kAngleLimit, kAngleLimit, kAngleLimit));
                joint->setOverrideNumSolverIterations(solverIterations);
                // The true turns off collision between the two joined bodies, which touch or
                // overlap at the pivot.
                world_.addConstraint(joint.get(), true);
                joints_.push_back(std::move(joint));
                previous = link;
                // From the second link on, the joint starts at the lower end of the previous link,
                // which shares the tilt and needs no rotation here.
                previousFrame = btTransform(btQuaternion::getIdentity(), btVector3(0, -kLinkLength / 2, 0));
            }
            const btVector3 loadAt = anchorAt + down * (kLinkLength * static_cast<float>(links) + 0.3f);
            btRigidBody* load = Add(capsule_, 5, btTransform(tilt, loadAt), false);
            auto fixed = std::make_unique<btFixedConstraint>(
                *previous, *load, previousFrame, btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)));
            fixed->setOverrideNumSolverIterations(solverIterations);
            world_.addConstraint(fixed.get(), true);
            joints_.push_back(std::move(fixed));
        }
    }

    // The world keeps raw pointers, and bodies_ and joints_ are destroyed before it, so everything
    // is taken out first; constraints go before the bodies they refer to.
    ~BulletScene() override {
        for (auto& j : joints_) world_.removeConstraint(j.get());
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
    }

    // Time step and fixed step are equal, so each call makes one full step without interpolation.
    void Tick() override { world_.stepSimulation(kStep, 1, kStep); }

    float WorstGap() const override {
        float worst = 0;
        for (const auto& j : joints_) {
            // Each pivot is stored in its body's local space; the body's transform brings it into
            // world space, where the two should coincide.
            const btVector3 a = j->getRigidBodyA().getCenterOfMassTransform() * j->getFrameOffsetA().getOrigin();
            const btVector3 b = j->getRigidBodyB().getCenterOfMassTransform() * j->getFrameOffsetB().getOrigin();
            worst = std::max(worst, (a - b).length());
        }
        return worst;
    }

private:
    // Creates a body, adds it to the world and keeps it in bodies_. Mass 0 makes it static, with
    // zero inertia. The returned pointer stays valid as bodies_ grows, since only the owning
    // pointers move.
    btRigidBody* Add(btCollisionShape& shape, float mass, const btTransform& pose, bool noResponse) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        // Added to the existing flags, so that the pin keeps its static flag.
        if (noResponse) body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world_.addRigidBody(body.get());
        bodies_.push_back(std::move(body));
        return bodies_.back().get();
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    btBoxShape box_;
    // Bullet's capsule height excludes the caps: 0.2 + 2 x 0.2 gives the 0.6 set as the engine
    // capsule's height.
    btCapsuleShape capsule_;
    btSphereShape pin_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints_;
};

}  // namespace

std::unique_ptr<RopeSwingScene> MakeEngineScene(int ropes, int links, int solverIterations, bool directSolve) {
    return std::make_unique<EngineScene>(ropes, links, solverIterations, directSolve);
}

std::unique_ptr<RopeSwingScene> MakeBulletScene(int ropes, int links, int solverIterations) {
    return std::make_unique<BulletScene>(ropes, links, solverIterations);
}

}  // namespace bench
