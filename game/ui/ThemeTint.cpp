/*
 * Looks up a field of ColorSet by name once, in Awake, and keeps its entry in the type's field
 * table rather than a colour. Paint then reads that entry from the set ColorManager holds at the
 * moment, so a theme change needs no new lookup. Start paints once and subscribes to the game's
 * state changes, and a change into Main paints again.
 */
#include "game/ui/ThemeTint.h"

#include "engine/core/GameObject.h"
#include "engine/core/FieldCodec.h"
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

namespace {

const engine::FieldInfo* ColourField(std::string_view name) {
    const engine::FieldInfo* field = engine::RecordType<ColorSet>().FindField(name);
    // The address of the ops table identifies the field's type, so a ColorSet field that is not a
    // Color counts as not found. The unchecked cast in ColourOf relies on this.
    return field && field->ops == &engine::OpsFor<engine::Color>() ? field : nullptr;
}

const engine::Color& ColourOf(const ColorSet& set, const engine::FieldInfo& field) {
    // The field table only hands out addresses; the set is read, never written.
    return *static_cast<const engine::Color*>(field.address(const_cast<ColorSet*>(&set)));
}

}  // namespace

const engine::Color* ThemeTint::Find(const ColorSet& set, std::string_view name) {
    const engine::FieldInfo* found = ColourField(name);
    // The pointer leads into `set` itself and must not outlive it.
    return found ? &ColourOf(set, *found) : nullptr;
}

void ThemeTint::Awake() {
    if (!graphic) graphic = GetComponent<engine::Graphic>();
    field = ColourField(colorName);
    if (!field)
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
    // The manager may be gone first when a scene is torn down.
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
    if (!themes || !target || !field) return;
    // A copy, so the theme keeps its own alpha and repeated paints don't compound: a theme alpha
    // of 0.8 with `alpha` 0.5 gives 0.4 each time.
    engine::Color colour = ColourOf(themes->ColorSet(), *field);
    colour.a *= alpha;
    target->SetColor(colour);
}

}  // namespace game
