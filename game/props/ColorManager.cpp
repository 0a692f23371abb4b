/*
 * Owns the theme list and the index of the current theme, which the other props read through
 * Instance(). Awake claims the instance and completes the list, Start subscribes and makes the
 * first choice, and each later change to Main chooses again. Only the background is repainted
 * here; other renderers get the theme current when Paint is called for them.
 */
#include "game/props/ColorManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/props/Background.h"
#include "game/props/ColorThemes.h"

namespace game {

ENGINE_DEFINE_TYPE(ColorManager)

namespace {

engine::Ref<ColorManager> instance;

// Shown only when the scene gives no theme: quiet greys under which dark figures still read.
game::ColorSet FallbackTheme() {
    // The rope colours are not set here and keep the default of ColorSet.
    game::ColorSet set;
    set.Name = "Fallback";
    set.Wall = engine::Color::FromRgba8(0xB8BCC4FFu);
    set.ObjectMount = engine::Color::FromRgba8(0x6E7380FFu);
    set.ReboundObject = engine::Color::FromRgba8(0x9AA3B5FFu);
    set.Hostage = engine::Color::FromRgba8(0x5B6170FFu);
    set.BackgroundTopColor = engine::Color::FromRgba8(0xF2F3F5FFu);
    set.BackgroundBottomColor = engine::Color::FromRgba8(0xDADDE3FFu);
    set.TrajectoryColor = engine::Color::FromRgba8(0x4A5060FFu);
    return set;
}

}  // namespace

void ColorManager::DeclareFields(engine::FieldList<ColorManager>& f) {
    f("background", &ColorManager::background)("forceColorSet", &ColorManager::forceColorSet)(
        "setNumber", &ColorManager::setNumber)("colorSet", &ColorManager::colorSet)("themes", &ColorManager::themes);
}

ColorManager* ColorManager::Instance() { return instance.Get(); }

const game::ColorSet& ColorManager::ColorSet() const {
    // Static because the method returns a reference, which has to outlive the call.
    static const game::ColorSet fallback = FallbackTheme();
    // With an empty list the index stays 0, which is not below size 0, so the fallback is
    // returned. The negative test comes before the cast to an unsigned type.
    if (currentColorSet < 0 || static_cast<size_t>(currentColorSet) >= colorSet.size()) return fallback;
    return colorSet[static_cast<size_t>(currentColorSet)];
}

// The pointer to member picks the field: &game::ColorSet::Wall reads Wall from whichever theme is
// current. Nothing is remembered about the renderer, so a new theme needs another call.
void ColorManager::Paint(engine::MeshRenderer* renderer, engine::Color game::ColorSet::*colour,
                         const engine::Component& painter) {
    const ColorManager* manager = Instance();
    if (!renderer || !manager) {
        engine::Log::Error("{} on \"{}\": {} is missing", painter.Type().Name(), painter.gameObject().Name(),
                           renderer ? "the ColorManager" : "the renderer");
        return;
    }
    renderer->GetMaterial().SetColor(manager->ColorSet().*colour);
}

void ColorManager::Awake() {
    // A duplicate leaves before it takes the instance or copies any themes, so the live manager is
    // undisturbed.
    if (ColorManager* live = Instance(); live && live != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
    // Asset themes follow the scene's own, and setNumber counts through both: with three own
    // themes, setNumber 3 is the first from the asset.
    if (themes) colorSet.insert(colorSet.end(), themes->colorSet.begin(), themes->colorSet.end());
    if (colorSet.empty()) {
        engine::Log::Error("ColorManager \"{}\": no colour themes; levels are drawn in neutral greys",
                           gameObject().Name());
    }
    // Has to follow the insertion, so that the draw covers the asset themes as well.
    randomColor.SetCount(static_cast<int32_t>(colorSet.size()));
}

void ColorManager::Start() {
    if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelCompleted.Add(this, &ColorManager::OnLevelCompleted);
    else engine::Log::Error("ColorManager \"{}\": there is no LevelManager", gameObject().Name());
    if (GameManager* game = GameManager::Instance()) game->OnStateChanged.Add(this, &ColorManager::Instance_OnStateChanged);
    else engine::Log::Error("ColorManager \"{}\": there is no GameManager", gameObject().Name());
    // The theme is chosen before the background is painted, because Background reads it back
    // through Instance().
    ColorSetChange();
    if (background) background->SetColor();
    else engine::Log::Error("ColorManager \"{}\": the background is missing", gameObject().Name());
}

void ColorManager::OnDestroy() {
    // A destroyed duplicate must not clear the instance that belongs to the live manager.
    if (Instance() != this) return;
    if (LevelManager* levels = LevelManager::Instance()) levels->OnLevelCompleted.Remove(this, &ColorManager::OnLevelCompleted);
    if (GameManager* game = GameManager::Instance()) game->OnStateChanged.Remove(this, &ColorManager::Instance_OnStateChanged);
    instance.Reset();
}

void ColorManager::ColorSetChange() {
    if (colorSet.empty()) return;
    const auto count = static_cast<int32_t>(colorSet.size());
    // A negative index is no more in the list than one past its end.
    if (forceColorSet && (setNumber < 0 || setNumber >= count)) forceColorSet = false;
    // Drawn while forced too, so the bag moves on as it would.
    const int32_t drawn = randomColor.GetAvailable(world().GetRandom());
    // With five themes, a forced setNumber 4 shows the last one, while 5 has cleared the flag
    // above and the drawn index is used.
    currentColorSet = forceColorSet ? setNumber : drawn;
}

void ColorManager::Instance_OnStateChanged() {
    const GameManager* game = GameManager::Instance();
    // Other state changes keep the theme, so the colours hold until the game enters Main again.
    if (!game || game->CurrentGameState() != GameState::Main) return;
    ColorSetChange();
    if (background) background->SetColor();
}

// Subscribed because the level flow offers it; a won level changes nothing until the game returns to Main.
void ColorManager::OnLevelCompleted() {}

}  // namespace game
