/*
 * Dresses a rescued hostage figure and sets its arms waving, all once in Start. The selected skin
 * type comes from CustomizationManager, picks one entry of customHostageSetups, and that entry
 * decides the active items and the body tint. Theme parts are painted separately through
 * ColorManager, so they get their colour even when no setup matches.
 */
#include "game/gameplay/SavedHostage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/base/FindSetup.h"
#include "game/gameplay/BubblePoint.h"
#include "game/meta/CustomizationManager.h"
#include "game/props/ColorManager.h"

namespace game {

ENGINE_DEFINE_TYPE(SavedHostage)

void SavedHostage::DeclareFields(engine::FieldList<SavedHostage>& f) {
    f("point", &SavedHostage::point)("renderer", &SavedHostage::renderer)(
        "bodyPartRenderers", &SavedHostage::bodyPartRenderers)("themeRenderers", &SavedHostage::themeRenderers)(
        "cheeringArms", &SavedHostage::cheeringArms)("customHostageSetups", &SavedHostage::customHostageSetups);
}

void SavedHostage::Start() {
    const CustomizationManager* customization = CustomizationManager::InstanceFor(*this);
    // Without a manager the figure falls back to the Default skin, which then needs an entry in
    // the list too.
    const auto type = customization ? customization->HostageType() : Enums::Customization::HostageType::Default;
    customHostageSetup = FindSetup(customHostageSetups, &CustomHostageSetup::HostageType, type);
    if (customHostageSetup) {
        for (const engine::Ref<engine::GameObject>& item : customHostageSetup->ClothItems) {
            // Items are only switched on here, so those of the other skins must already be
            // inactive.
            if (engine::GameObject* go = item.Get()) go->SetActive(true);
        }
        if (engine::MeshRenderer* body = renderer.Get()) body->GetMaterial().SetColor(customHostageSetup->DummyColor);
        for (const engine::Ref<engine::MeshRenderer>& part : bodyPartRenderers) {
            if (engine::MeshRenderer* r = part.Get()) r->GetMaterial().SetColor(customHostageSetup->DummyColor);
        }
    } else {
        engine::Log::Error("saved hostage \"{}\": no setup for hostage skin {}", gameObject().Name(), static_cast<int>(type));
    }
    for (const engine::Ref<engine::MeshRenderer>& part : themeRenderers) {
        if (engine::MeshRenderer* r = part.Get()) ColorManager::Paint(r, &ColorSet::Hostage, *this);
    }
    // The arms swing out and back for as long as the figure stands, each the other way.
    float side = 1.0f;
    for (const engine::Ref<engine::GameObject>& arm : cheeringArms) {
        if (engine::GameObject* go = arm.Get()) {
            engine::Transform& t = go->transform();
            const glm::vec3 rest = t.LocalEulerAngles();
            // The yoyo runs between the rest pose and 28 degrees to one side of it, not through
            // both sides.
            engine::Tweens::LocalRotate(t, rest + glm::vec3(0, 0, side * kCheerDegrees), kCheerSeconds)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::InOutSine);
        }
        // Flips even for an empty reference, so an arm's direction depends on its place in the
        // list: the first turns +28, the second -28.
        side = -side;
    }
}

}  // namespace game
