#include "engine/physics/DirectJoints.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/JointChain.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_DEFINE_TYPE(DirectJoints)

DirectJoints::DirectJoints() = default;
DirectJoints::~DirectJoints() = default;

void DirectJoints::DeclareFields(FieldList<DirectJoints>& /*f*/) {}

size_t DirectJoints::JointCount() const { return chain_ ? chain_->Joints().size() : 0; }

// The joints below wake after this component in a tree being built, so the chain is made once they all
// have, and made again each time the component comes back on.
void DirectJoints::Start() {
    started_ = true;
    Attach();
}

void DirectJoints::OnEnable() {
    if (started_) Attach();
}

void DirectJoints::OnDisable() { chain_.reset(); }

void DirectJoints::Attach() {
    if (gameObject().IsTemplate()) return;
    std::vector<Ref<Joint>> joints;
    for (ConfigurableJoint* joint : gameObject().GetComponentsInChildren<ConfigurableJoint>()) {
        // A joint to a body elsewhere (a rope's end made fast to the torso) belongs to that other chain.
        const Rigidbody* other = joint->ConnectedBody();
        if (other && other->transform().IsChildOf(transform())) joints.emplace_back(joint);
    }
    if (!chain_) chain_ = std::make_unique<JointChain>(world().Service<PhysicsWorld>());
    chain_->SetJoints(std::move(joints));
}

}  // namespace engine
