#include "game/ui/ThemeTint.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeDefinition.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameManager.h"
#include "game/props/ColorManager.h"

namespace game {

ENGINE_DEFINE_TYPE(ThemeTint)

void ThemeTint::DeclareFields(engine::FieldList<ThemeTint>& f) {
    f("graphic", &ThemeTint::graphic)("colorName", &ThemeTint::colorName)("alpha", &ThemeTint::alpha);
}

engine::Color ColorSet::*ThemeTint::Member(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, engine::Color ColorSet::*>, 9> kMembers{{
        {"Wall", &ColorSet::Wall},
        {"ObjectMount", &ColorSet::ObjectMount},
        {"ReboundObject", &ColorSet::ReboundObject},
        {"Hostage", &ColorSet::Hostage},
        {"RopeFirstColor", &ColorSet::RopeFirstColor},
        {"RopeSecondColor", &ColorSet::RopeSecondColor},
        {"BackgroundTopColor", &ColorSet::BackgroundTopColor},
        {"BackgroundBottomColor", &ColorSet::BackgroundBottomColor},
        {"TrajectoryColor", &ColorSet::TrajectoryColor},
    }};
    for (const auto& [key, value] : kMembers) {
        if (key == name) return value;
    }
    return nullptr;
}

void ThemeTint::Awake() {
    if (!graphic) graphic = GetComponent<engine::Graphic>();
    member = Member(colorName);
    if (!member)
        engine::Log::Error("ThemeTint on \"{}\": \"{}\" is not a colour of a theme", gameObject().Name(),
                           colorName);
    if (!graphic)
        engine::Log::Error("ThemeTint on \"{}\": there is no image or text to paint", gameObject().Name());
}

void ThemeTint::Start() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnStateChanged.Add(this, &ThemeTint::GameManager_OnStateChanged);
        subscribed = true;
    }
    Paint();
}

void ThemeTint::OnDestroy() {
    if (!subscribed) return;
    if (GameManager* manager = GameManager::Instance())
        manager->OnStateChanged.Remove(this, &ThemeTint::GameManager_OnStateChanged);
    subscribed = false;
}

void ThemeTint::GameManager_OnStateChanged() {
    const GameManager* manager = GameManager::Instance();
    if (manager && manager->CurrentGameState() == GameState::Main) Paint();
}

void ThemeTint::Paint() {
    const ColorManager* themes = ColorManager::Instance();
    engine::Graphic* target = graphic.Get();
    if (!themes || !target || !member) return;
    engine::Color colour = themes->ColorSet().*member;
    colour.a *= alpha;
    target->SetColor(colour);
}

}  // namespace game
