#include "game/gameplay/Hostage.h"

#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"

namespace game {

ENGINE_DEFINE_TYPE(Hostage)

void Hostage::DeclareFields(engine::FieldList<Hostage>& f) { f("hostageParent", &Hostage::hostageParent); }

void Hostage::Destroy() {
    if (engine::GameObject* root = hostageParent.Get()) world().Destroy(*root, kRemoveDelay);
}

}  // namespace game
