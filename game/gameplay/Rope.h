#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/rope/TubeMesh.h"
#include "game/base/CustomRopeSetup.h"

namespace engine {
class ConfigurableJoint;
class GameObject;
class MeshFilter;
class MeshRenderer;
class Rigidbody;
class RopePhysics;
}  // namespace engine

namespace game {

class Hostage;
class RopeCollisionHandler;

// One rope of a level: hangs `attachableObject` (a hostage's body part or a prop) from
// `attachableArchorObject`. It simulates nothing itself: when created it adds the engine's rope-physics
// component for the selected rope skin, lets it generate the links between `beginPoint` and `endPoint`,
// and turns every link into a cut detector. A projectile or a destroyer passing through a link cuts the
// rope there (at most once per 0.2 s); the first cut tells the hostage it carries.
class Rope : public engine::Component {
    ENGINE_TYPE(Rope, engine::Component)

public:
    // One sweep of a projectile through neighbouring links cuts the rope only once.
    static constexpr double kCutInterval = 0.2;
    static constexpr float kLinkMass = 0.5f;
    static constexpr float kCutOffLinkMass = 0.1f;
    static constexpr float kJointBreakLimit = 9999.0f;
    static constexpr float kDiameter = 0.1f;
    static constexpr int kLinkSolverIterations = 100;
    static constexpr float kChainLinksPerUnit = 8.0f;
    static constexpr float kTubeLinksPerUnit = 10.0f;

    // Must hold an entry for every RopeType.
    std::vector<CustomRopeSetup> customRopeSetups;
    engine::Ref<engine::Rigidbody> attachableObject;
    engine::Ref<engine::GameObject> attachableArchorObject;
    float linkJointSpring = 0;
    float linkJointDamper = 0;
    float linkJointMaxForce = 0;
    float linkJointAngularXLimit = 0;
    float linkJointAngularYLimit = 0;
    float linkJointAngularZLimit = 0;
    // The upper end; moved under the anchor object when the rope is built.
    engine::Ref<engine::GameObject> beginPoint;
    // The lower end, carrying a rigid body; moved under the hanging body and fixed to it.
    engine::Ref<engine::GameObject> endPoint;

    engine::RopePhysics* GetRope() const { return rope.Get(); }
    bool IsTorn() const { return isTorn; }
    void SetIsTorn(bool value) { isTorn = value; }
    // The entry chosen for the selected skin, or nullptr when the rope could not be built.
    const CustomRopeSetup* CurrentSetup() const { return customRopeSetup; }
    // The links' joints, in link order; entries read empty once their joint is gone.
    const std::vector<engine::Ref<engine::ConfigurableJoint>>& ConfigurableJoints() const { return configurableJoints; }
    const std::vector<engine::Ref<RopeCollisionHandler>>& RopeCollisionHandlers() const { return ropeCollisionHandlers; }

    // Builds and sets up the rope.
    void Awake() override;
    // Redraws the tube over the links where they are now (procedural skins), while frames are drawn.
    void LateUpdate() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<Rope>& f);

private:
    bool BuildRope();
    void SetupRope();
    void RopeCollisionHandler_OnJointCollision(engine::ConfigurableJoint* joint);
    Hostage* CarriedHostage() const;

    const CustomRopeSetup* customRopeSetup = nullptr;
    engine::Ref<engine::RopePhysics> rope;
    std::vector<engine::Ref<engine::ConfigurableJoint>> configurableJoints;
    std::vector<engine::Ref<RopeCollisionHandler>> ropeCollisionHandlers;
    engine::Ref<engine::MeshRenderer> renderer;
    engine::Ref<engine::MeshFilter> tubeFilter;
    // Rebuilt every frame; kept so that its buffers are reused.
    engine::TubeMesh tube;
    bool isTorn = false;
    double lastTime = 0;
};

}  // namespace game
