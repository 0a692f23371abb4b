/*
 * Builds a hanging rope out of physics links and cuts it when a link reports a touch. Awake first
 * has BuildRope check the references and generate the links, then SetupRope attaches the load and
 * subscribes to a handler on each link. From then on those handlers drive the cutting: a report
 * lightens the links past the struck one, destroys its joint and lets go of the load. The order of
 * the stored joints matters, since a cut uses it to tell which links lie beyond.
 */
#include "game/gameplay/Rope.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/rope/RopePhysics.h"
#include "game/app/VibroSettings.h"
#include "game/base/Constants.h"
#include "game/base/FindSetup.h"
#include "game/base/SoundCue.h"
#include "game/gameplay/Hostage.h"
#include "game/gameplay/RopeCollisionHandler.h"
#include "game/meta/CustomizationManager.h"

namespace game {

ENGINE_DEFINE_TYPE(Rope)

void Rope::DeclareFields(engine::FieldList<Rope>& f) {
    f("customRopeSetups", &Rope::customRopeSetups)("attachableObject", &Rope::attachableObject)(
        "attachableArchorObject", &Rope::attachableArchorObject)("linkJointSpring", &Rope::linkJointSpring)(
        "linkJointDamper", &Rope::linkJointDamper)("linkJointMaxForce", &Rope::linkJointMaxForce)(
        "linkJointAngularXLimit", &Rope::linkJointAngularXLimit)("linkJointAngularYLimit", &Rope::linkJointAngularYLimit)(
        "linkJointAngularZLimit", &Rope::linkJointAngularZLimit)("beginPoint", &Rope::beginPoint)(
        "endPoint", &Rope::endPoint);
}

void Rope::Awake() {
    // SetupRope dereferences attachableObject and endPoint unchecked, relying on the tests that
    // BuildRope has passed by the time it returns true.
    if (BuildRope()) SetupRope();
}

bool Rope::BuildRope() {
    using RopeType = Enums::Customization::RopeType;
    const CustomizationManager* customization = CustomizationManager::InstanceFor(*this);
    const RopeType type = customization ? customization->RopeType() : RopeType::Rope;
    customRopeSetup = FindSetup(customRopeSetups, &CustomRopeSetup::RopeType, type);
    engine::GameObject* begin = beginPoint.Get();
    engine::GameObject* end = endPoint.Get();
    engine::GameObject* anchor = attachableArchorObject.Get();
    engine::Rigidbody* hanging = attachableObject.Get();
    if (!customRopeSetup) {
        engine::Log::Error("rope \"{}\": no setup for rope skin {}", gameObject().Name(), static_cast<int>(type));
        return false;
    }
    if (!begin || !end || !anchor || !hanging) {
        engine::Log::Error("rope \"{}\": beginPoint, endPoint, attachableArchorObject and attachableObject must all be set",
                           gameObject().Name());
        return false;
    }
    if (!end->GetComponent<engine::Rigidbody>()) {
        engine::Log::Error("rope \"{}\": endPoint \"{}\" must carry a rigid body", gameObject().Name(), end->Name());
        return false;
    }

    // The level is left untouched until every check above has passed, so a rope that fails to
    // build keeps its ends under their old parents.
    begin->transform().SetParent(&anchor->transform(), true);
    end->transform().SetParent(&hanging->gameObject().transform(), true);

    engine::RopePhysics& physics = gameObject().AddComponent<engine::RopePhysics>();
    rope = &physics;
    const bool chain = customRopeSetup->RopeType == RopeType::Chain;
    if (chain) {
        physics.kind = engine::RopeKind::LinkedObjects;
        physics.linkTemplate = customRopeSetup->segmentObject;
        physics.linkAxis = engine::RopeAxis::Y;
        physics.linkTwist = 90.0f;
        physics.linkOffset = -0.25f;
        physics.linksPerUnit = kChainLinksPerUnit;
    } else {
        physics.kind = engine::RopeKind::Procedural;
        physics.linksPerUnit = kTubeLinksPerUnit;
    }
    physics.breakForce = kJointBreakLimit;
    physics.breakTorque = kJointBreakLimit;
    physics.diameter = kDiameter;
    physics.startObject = begin;
    physics.endObject = end;
    // The length is the straight distance between the two ends, so the rope is generated without
    // slack.
    physics.length = glm::distance(begin->transform().Position(), end->transform().Position());
    physics.linkMass = kLinkMass;
    physics.jointSpring = linkJointSpring;
    physics.jointDamper = linkJointDamper;
    physics.jointMaxForce = linkJointMaxForce;
    physics.angularXLimit = linkJointAngularXLimit;
    physics.angularYLimit = linkJointAngularYLimit;
    physics.angularZLimit = linkJointAngularZLimit;
    physics.solverIterations = kLinkSolverIterations;
    // Comes after all the settings above, and before SetupRope, which walks the generated links as
    // children of this object.
    physics.Regenerate();

    // Only a skin other than the chain sets tubeFilter, and LateUpdate takes an empty tubeFilter
    // as the sign that there is no tube to rebuild. Mesh components already on the object are
    // reused.
    if (!chain) {
        engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
        if (!filter) filter = &gameObject().AddComponent<engine::MeshFilter>();
        engine::MeshRenderer* drawer = GetComponent<engine::MeshRenderer>();
        if (!drawer) drawer = &gameObject().AddComponent<engine::MeshRenderer>();
        drawer->SetSharedMaterial(customRopeSetup->Material.Get());
        tubeFilter = filter;
        renderer = drawer;
    } else if (engine::MeshRenderer* drawer = GetComponent<engine::MeshRenderer>()) {
        drawer->SetEnabled(false);
    }
    return true;
}

void Rope::SetupRope() {
    engine::Rigidbody& hanging = *attachableObject;
    engine::GameObject& end = *endPoint;
    // The load is held kinematic while it is being joined and the links are fitted out, and is
    // released near the end of this method.
    hanging.SetIsKinematic(true);
    end.AddComponent<engine::FixedJoint>().SetConnectedBody(&hanging);

    configurableJoints.clear();
    ropeCollisionHandlers.clear();
    const std::vector<engine::Transform*> links = transform().Children();
    for (engine::Transform* child : links) {
        engine::GameObject& link = child->gameObject();
        link.SetLayer(Constants::GameConst::LAYER_ROPE_ID);
        // Joints are stored in child order, which the cut handler relies on. A link without a
        // ConfigurableJoint is left out of this list but still gets a handler.
        if (auto* joint = link.GetComponent<engine::ConfigurableJoint>()) configurableJoints.emplace_back(joint);
        auto& handler = link.AddComponent<RopeCollisionHandler>();
        handler.OnJointCollision.Add(this, &Rope::RopeCollisionHandler_OnJointCollision);
        ropeCollisionHandlers.emplace_back(&handler);
        if (auto* body = link.GetComponent<engine::Rigidbody>()) {
            body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
        }
    }

    // A load with no Hostage on it or above it, such as a prop, simply has nobody to tell.
    if (Hostage* hostage = CarriedHostage()) hostage->AddRope(this);
    hanging.SetIsKinematic(false);
    if (auto* endBody = end.GetComponent<engine::Rigidbody>()) endBody->SetIsKinematic(false);
    // Starting the interval here means that touches in roughly the first 0.2 s after setup cut
    // nothing.
    lastTime = world().GetTime().TimeSeconds();
}

Hostage* Rope::CarriedHostage() const {
    const engine::Rigidbody* hanging = attachableObject.Get();
    return hanging ? hanging->GetComponentInParent<Hostage>() : nullptr;
}

void Rope::RopeCollisionHandler_OnJointCollision(engine::ConfigurableJoint* joint) {
    const double now = world().GetTime().TimeSeconds();
    // After a cut at 3.00 s, a touch at 3.10 s is dropped without sound or haptics, while one at
    // 3.25 s cuts again. The slack lets a touch through that falls a hair short of the full
    // interval.
    if (now - lastTime < kCutInterval - engine::Time::kDeadlineSlack) return;
    VibroSettings::PlayHaptic(engine::HapticPattern::LightImpact);
    PlaySound(world(), sounds::kRopeCut);

    bool struckMet = false;
    for (const engine::Ref<engine::ConfigurableJoint>& entry : configurableJoints) {
        engine::ConfigurableJoint* linkJoint = entry.Get();
        if (!linkJoint) continue;
        // Entries after the struck joint get the lighter mass. With five joints and index 2
        // struck, links 3 and 4 drop from 0.5 to 0.1, while 0 to 2 keep theirs. Joints lost to
        // earlier cuts read empty and are skipped.
        if (struckMet) {
            if (auto* body = linkJoint->GetComponent<engine::Rigidbody>()) body->SetMass(kCutOffLinkMass);
        } else if (linkJoint == joint) {
            struckMet = true;
        }
    }

    if (const engine::GameObject* effect = customRopeSetup ? customRopeSetup->BreakEffectPrefab.Get() : nullptr) {
        world().Instantiate(*effect, joint->transform().Position(), effect->transform().LocalRotation());
    }
    // Destroyed only after the effect above has taken its position from the joint.
    world().Destroy(*joint);
    isTorn = true;
    // Clearing the reference makes this block run for the first cut alone; later cuts still
    // destroy joints but no longer reach the hostage. CarriedHostage reads the same reference, so
    // the reset has to come last.
    if (attachableObject) {
        if (Hostage* hostage = CarriedHostage()) hostage->RemoveRope(this);
        attachableObject.Reset();
    }
    lastTime = now;
}

void Rope::LateUpdate() {
    engine::MeshFilter* filter = tubeFilter.Get();
    const engine::RopePhysics* physics = rope.Get();
    if (!filter || !physics) return;
    // Headless nothing draws the tube, and nothing else reads it.
    if (!world().Service<engine::RenderSystem>().Draws()) return;
    physics->BuildTubeMesh(tube);
    filter->DynamicMesh().SetTriangles(tube.positions, tube.normals, tube.indices, tube.sectionIndices);
}

void Rope::OnDestroy() {
    // The subscriptions name this rope as their target, so they are removed before it goes.
    // Handlers that are already gone read empty and are skipped.
    for (const engine::Ref<RopeCollisionHandler>& handler : ropeCollisionHandlers) {
        if (RopeCollisionHandler* h = handler.Get()) h->OnJointCollision.Remove(this, &Rope::RopeCollisionHandler_OnJointCollision);
    }
}

}  // namespace game
