/*
 * Keeps the list of enabled animators and steps them from a world phase handler that is registered
 * for as long as this object lives.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    phaseKey_ = world_.AddPhaseHandler(FramePhase::Animation, [this](float deltaTime) { Step(deltaTime); });
}

AnimationSystem::~AnimationSystem() {
    // The handler captures `this`, so it must not outlive the system.
    world_.RemovePhaseHandler(phaseKey_);
}

void AnimationSystem::Add(Animator& animator) {
    // A repeated Add changes nothing, so an animator is not stepped twice a frame.
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) {
        animators_.push_back(&animator);
    }
}

void AnimationSystem::Remove(Animator& animator) {
    std::erase(animators_, &animator);
}

void AnimationSystem::Step(float deltaTime) {
    // Stepping runs no game code, so the list cannot change under it.
    for (Animator* animator : animators_) animator->Step(deltaTime);
}

}  // namespace engine
