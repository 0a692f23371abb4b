#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Ammunition;

// Keeps a reference to the weapon of the live level's player; reading it also settles the player's own
// reference to its weapon before play.
class GunManager : public engine::Component {
    ENGINE_TYPE(GunManager, engine::Component)

public:
    engine::Ref<game::Ammunition> currentGun;

    game::Ammunition* CurrentGun() const { return currentGun.Get(); }

    void Start() override;
    void OnDestroy() override;

    static void DeclareFields(engine::FieldList<GunManager>& f);

private:
    void FindCurrentGun();

    bool subscribed = false;
};

}  // namespace game
