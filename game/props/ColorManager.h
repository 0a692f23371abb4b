#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/props/ColorSet.h"
#include "game/props/RandomNoRepeate.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class Background;
class ColorThemes;

// Holds the colour themes of the levels and picks one at start and a new one on every entry into Main, so
// that every attempt, a retry included, looks different; a shuffle bag keeps themes from repeating until
// each has been shown. One per scene, reached through Instance().
class ColorManager final : public engine::Component {
    ENGINE_TYPE(ColorManager, engine::Component)

public:
    engine::Ref<game::Background> background;
    // Always use theme setNumber; dropped for the rest of the scene when setNumber is not in the list.
    bool forceColorSet = false;
    int32_t setNumber = 0;
    std::vector<game::ColorSet> colorSet;
    // Optional: themes kept in a data asset, added after colorSet when the manager is created.
    engine::Ref<game::ColorThemes> themes;

    static ColorManager* Instance();

    // The current theme; a neutral fallback while the list is empty.
    const game::ColorSet& ColorSet() const;
    int32_t CurrentColorSet() const { return currentColorSet; }

    // Gives the renderer its own material copy with the main colour taken from the current theme; a missing
    // renderer or manager is a set-up error logged with the painter's object.
    static void Paint(engine::MeshRenderer* renderer, engine::Color game::ColorSet::*colour,
                      const engine::Component& painter);

    // A second manager removes its whole object.
    void Awake() override;
    // Subscribes to the level flow and the game state, chooses the first theme and paints the background.
    void Start() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<ColorManager>& f);

private:
    void ColorSetChange();
    void Instance_OnStateChanged();
    void OnLevelCompleted();

    RandomNoRepeate randomColor;
    int32_t currentColorSet = 0;
};

}  // namespace game
