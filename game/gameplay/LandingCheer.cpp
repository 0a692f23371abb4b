/*
 * Spawns a standing figure when a hostage enters the trigger. The entering object is filtered by
 * layer, then by component, then against the hostages already handled, and only then is a figure
 * created and placed.
 */
#include "game/gameplay/LandingCheer.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/base/Constants.h"
#include "game/core/Level.h"
#include "game/gameplay/Hostage.h"
#include "game/gameplay/SavedHostage.h"

namespace game {

ENGINE_DEFINE_TYPE(LandingCheer)

void LandingCheer::DeclareFields(engine::FieldList<LandingCheer>& f) {
    f("figurePrefab", &LandingCheer::figurePrefab)("standHeight", &LandingCheer::standHeight)(
        "halfWidth", &LandingCheer::halfWidth);
}

void LandingCheer::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.gameObject();
    if (entering.Layer() != Constants::GameConst::LAYER_HOSTAGE_ID) return;
    Hostage* hostage = entering.GetComponent<Hostage>();
    const SavedHostage* prefab = figurePrefab.Get();
    if (!hostage || !prefab) return;
    // Further enter callbacks for the same hostage end here, before a second figure is made.
    if (std::find(cheered.begin(), cheered.end(), hostage) != cheered.end()) return;
    cheered.emplace_back(hostage);
    Level* level = GetComponentInParent<Level>();
    engine::GameObject& figure = world().Instantiate(prefab->gameObject(), level ? &level->transform() : nullptr);
    const glm::vec3 here = transform().Position();
    // With this object at x = 4 and halfWidth 1.5, a hostage at x = 7 gets its figure at 5.5.
    // halfWidth must not be negative, as std::clamp needs ordered bounds.
    const float x = std::clamp(entering.transform().Position().x, here.x - halfWidth, here.x + halfWidth);
    figure.transform().SetPositionAndRotation({x, here.y + standHeight, here.z}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace game
