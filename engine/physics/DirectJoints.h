#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class JointChain;

// Holds a tree of jointed bodies together the way a rope's links are held: the ConfigurableJoints on this
// object and below it that join two bodies of the tree (a ragdoll's limbs on its torso) form one
// JointChain, in hierarchy order, which the physics solves directly every substep. Bullet's iterations alone let limbs drift centimetres off a
// falling torso. Joints destroyed later simply drop out of the chain.
class DirectJoints : public Component {
    ENGINE_TYPE(DirectJoints, Component)

public:
    DirectJoints();
    ~DirectJoints() override;

    static void DeclareFields(FieldList<DirectJoints>& f);

    // The joints the chain holds now; 0 while disabled.
    size_t JointCount() const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Attach();

    std::unique_ptr<JointChain> chain_;
    bool started_ = false;
};

}  // namespace engine
