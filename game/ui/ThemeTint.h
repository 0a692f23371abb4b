#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/props/ColorSet.h"

namespace engine {
class Graphic;
struct FieldInfo;
}

namespace game {

// Paints an interface image or label with one colour of the current colour theme, so the screens match
// the level behind them: at start and on every return to Main, after ColorManager has moved to the next
// theme (it subscribes earlier, so it is told first).
class ThemeTint : public engine::Component {
    ENGINE_TYPE(ThemeTint, engine::Component)

public:
    engine::Ref<engine::Graphic> graphic;
    // A colour of ColorSet by its field name: "Wall", "ObjectMount", "ReboundObject", "Hostage",
    // "RopeFirstColor", "RopeSecondColor", "BackgroundTopColor", "BackgroundBottomColor", "TrajectoryColor".
    std::string colorName = "TrajectoryColor";
    // Multiplies the theme colour's alpha.
    float alpha = 1.0f;

    // The colour of that field name in a theme, or nullptr when ColorSet has no such colour field.
    static const engine::Color* Find(const ColorSet& set, std::string_view name);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<ThemeTint>& f);

private:
    void GameManager_OnStateChanged();
    void Paint();

    const engine::FieldInfo* field = nullptr;
    bool subscribed = false;
};

}  // namespace game
