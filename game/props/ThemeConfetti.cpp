/*
 * Start subscribes to the game manager's state changes and OnDestroy unsubscribes. In between, the
 * handler reads the current state from the manager, colours and plays the effects on Complete, and
 * empties the confetti on Main.
 */
#include "game/props/ThemeConfetti.h"

#include "engine/core/TypeDefinition.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameManager.h"
#include "game/props/ColorManager.h"

namespace game {

ENGINE_DEFINE_TYPE(ThemeConfetti)

void ThemeConfetti::DeclareFields(engine::FieldList<ThemeConfetti>& f) { f("confetti", &ThemeConfetti::confetti)("themed", &ThemeConfetti::themed); }

void ThemeConfetti::Start() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Add(this, &ThemeConfetti::Instance_OnStateChanged);
        // Remembered so that OnDestroy removes only a handler that was really added.
        subscribed = true;
    }
}

void ThemeConfetti::OnDestroy() {
    if (!subscribed) return;
    // Looked up again because the manager may already be gone when this object is destroyed.
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Remove(this, &ThemeConfetti::Instance_OnStateChanged);
    }
}

void ThemeConfetti::Instance_OnStateChanged() {
    engine::ParticleSystem* particles = confetti.Get();
    const GameManager* manager = GameManager::Instance();
    if (!particles || !manager) return;
    switch (manager->CurrentGameState()) {
        case GameState::Complete:
            // Without a colour manager the confetti still plays, with the palette it already has.
            if (const ColorManager* colors = ColorManager::Instance()) {
                const ColorSet& theme = colors->ColorSet();
                particles->palette = {theme.Wall, theme.ObjectMount, theme.ReboundObject, theme.Hostage,
                                      theme.TrajectoryColor};
                // These effects only receive the palette; nothing here plays them.
                for (const engine::Ref<engine::ParticleSystem>& other : themed) {
                    if (other) other->palette = particles->palette;
                }
            }
            // Comes after the palette is set, so the burst starts in the theme's colours.
            particles->Play();
            break;
        case GameState::Main:
            particles->Stop();
            particles->Clear();
            break;
        case GameState::Game:
        case GameState::Losing: break;
    }
}

}  // namespace game
