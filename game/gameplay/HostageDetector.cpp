/*
 * Turns a hostage's entry into the trigger into a save: it finds the tally, reports the hostage
 * there, then removes the Hostage component.
 */
#include "game/gameplay/HostageDetector.h"

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/base/Constants.h"
#include "game/core/GameManager.h"
#include "game/gameplay/Hostage.h"
#include "game/gameplay/HostageManager.h"

namespace game {

ENGINE_DEFINE_TYPE(HostageDetector)

void HostageDetector::DeclareFields(engine::FieldList<HostageDetector>& f) {
    f("hostageManager", &HostageDetector::hostageManager);
}

void HostageDetector::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& entering = other.gameObject();
    if (entering.Layer() != Constants::GameConst::LAYER_HOSTAGE_ID) return;
    // Looked up on the entering object itself, so a limb on the hostage layer without a Hostage of
    // its own does not count.
    Hostage* hostage = entering.GetComponent<Hostage>();
    if (!hostage) return;
    HostageManager* tally = hostageManager.Get();
    if (!tally) {
        const GameManager* manager = GameManager::Instance();
        tally = manager ? manager->HostageManager() : nullptr;
    }
    if (tally) tally->RemoveHostage(hostage);
    // Comes after the tally, which still needs the hostage for its events and root. With the
    // component gone, the body can no longer be reported as lost while it awaits removal.
    world().Destroy(*hostage);
}

}  // namespace game
