#pragma once

#include <vector>

namespace engine {

class Animator;
class World;

// Steps every enabled Animator of a world once per frame in FramePhase::Animation, in the order they were
// enabled (world service: world.Service<AnimationSystem>()).
class AnimationSystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Step(float deltaTime);

private:
    World& world_;
    int phaseKey_ = 0;
    std::vector<Animator*> animators_;
};

}  // namespace engine
