#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// One hanging figure of a level, on its main body. The tally listens to its two events.
class Hostage : public engine::Component {
    ENGINE_TYPE(Hostage, engine::Component)

public:
    static constexpr float kRemoveDelay = 0.1f;

    // The hostage's root, removed when it leaves play.
    engine::Ref<engine::GameObject> hostageParent;

    // The hostage has been hit by a destroyer.
    engine::Event<> OnHostageDamaged;
    // The hostage reports itself saved.
    engine::Event<Hostage*> OnHostageIsSaved;

    // Removes hostageParent 0.1 s from now.
    void Destroy();

    static void DeclareFields(engine::FieldList<Hostage>& f);
};

}  // namespace game
