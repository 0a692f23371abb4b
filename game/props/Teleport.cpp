/*
 * Start reports a missing exit, and OnTriggerEnter filters by layer, finds the topmost body to
 * move and places it at the exit.
 */
#include "game/props/Teleport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/Constants.h"

namespace game {

ENGINE_DEFINE_TYPE(Teleport)

void Teleport::DeclareFields(engine::FieldList<Teleport>& f) { f("input", &Teleport::input)("output", &Teleport::output); }

bool Teleport::Carries(int layer) {
    using G = Constants::GameConst;
    return layer == G::LAYER_BOMB_ID || layer == G::LAYER_AMMUNATION_ID || layer == G::LAYER_HOSTAGE_ID;
}

void Teleport::CheckFields(std::vector<std::string>& problems) const {
    if (!output) problems.emplace_back("output is not set: the teleport has no exit");
}

void Teleport::Start() {
    if (output || reported) return;
    reported = true;
    engine::Log::Error("Teleport on \"{}\": output is not set; the teleport has no exit and lets everything pass",
                       gameObject().Name());
}

void Teleport::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* exit = output.Get();
    const int layer = other.gameObject().Layer();
    if (!exit || !Carries(layer)) return;
    engine::GameObject* moved = &other.gameObject();
    // Climbs while the parent shares the entering layer and has a Rigidbody. For a hand under an
    // arm under a torso, all such bodies, the torso is moved; a plain container above it ends the
    // climb and stays put.
    for (engine::Transform* up = moved->transform().Parent(); up; up = up->Parent()) {
        engine::GameObject& parent = up->gameObject();
        if (parent.Layer() != layer || !parent.GetComponent<engine::Rigidbody>()) break;
        moved = &parent;
    }
    // The position changes while the object is inactive, so it is not moved as a live body.
    moved->SetActive(false);
    moved->transform().SetPosition(exit->transform().Position());
    moved->SetActive(true);
}

}  // namespace game
