/*
 * Flashes every renderer under the struck object and makes some of its parts jump, using tweens
 * that end at the look they started from.
 */
#include "game/gameplay/HitFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace game {

void HitFlash::Play(engine::GameObject& struck) {
    engine::World& world = struck.world();
    for (engine::MeshRenderer* renderer : struck.GetComponentsInChildren<engine::MeshRenderer>()) {
        // A flash already running ends first, so the colour it started from is the one restored.
        engine::Tweens::Kill(*renderer, true);
        // The tween may outlive the renderer, so both lambdas hold a Ref and test it.
        const engine::Ref<engine::MeshRenderer> target = renderer;
        // Yoyo loops alternate there and back: 2 * 2 = 4 legs of 0.14 s, about 0.56 s in all. The
        // count must stay even to finish on the original colour.
        engine::Tweens::Color(
            world, [target] { return target ? target->GetMaterial().GetColor() : engine::Color::Clear(); },
            [target](const engine::Color& c) {
                if (target) target->GetMaterial().SetColor(c);
            },
            kFlashColor, kFlashSeconds)
            .SetLoops(2 * kFlashes, engine::LoopType::Yoyo)
            .SetTarget(engine::Tweens::TargetOf(*renderer))
            .SetLink(renderer->gameObject());
        engine::Transform& part = renderer->transform();
        // Scaling a part that has a collider, or the root above them all, would change what bodies
        // collide with.
        if (&renderer->gameObject() == &struck || renderer->GetComponent<engine::Collider>()) continue;
        // Ends a running jump first, so the scale read below is the resting one.
        engine::Tweens::Kill(part, true);
        engine::Tweens::PunchScale(part, part.LocalScale() * glm::vec3(0.15f, 0.5f, 0.15f), kJumpSeconds, 8, 0.5f);
    }
}

}  // namespace game
