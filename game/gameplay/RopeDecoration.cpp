#include "game/gameplay/RopeDecoration.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/rope/RopePhysics.h"
#include "game/base/FindSetup.h"
#include "game/gameplay/Rope.h"

namespace game {

ENGINE_DEFINE_TYPE(RopeDecoration)

void RopeDecoration::DeclareFields(engine::FieldList<RopeDecoration>& f) {
    f("decorations", &RopeDecoration::decorations);
}

void RopeDecoration::Start() {
    // A rope that could not be built has said why.
    const Rope* rope = GetComponent<Rope>();
    const CustomRopeSetup* skin = rope ? rope->CurrentSetup() : nullptr;
    const engine::RopePhysics* physics = rope ? rope->GetRope() : nullptr;
    if (!skin || !physics) return;
    const RopeDecorationSetup* setup = FindSetup(decorations, &RopeDecorationSetup::RopeType, skin->RopeType);
    if (!setup || !setup->decoration || setup->everyLinks < 1) return;
    const auto& links = physics->Links();
    // Starting half a step in keeps the ends, where the rope meets its mount and its load, bare.
    for (size_t i = static_cast<size_t>(setup->everyLinks / 2); i < links.size(); i += static_cast<size_t>(setup->everyLinks)) {
        engine::GameObject* link = links[i].Get();
        if (!link) continue;
        engine::GameObject& piece = world().Instantiate(*setup->decoration, &link->transform());
        // Every other piece turned half round the rope, so leaves and twists alternate sides.
        if (pieceCount % 2 == 1) piece.transform().Rotate({0.0f, 180.0f, 0.0f}, engine::Space::Self);
        ++pieceCount;
    }
}

}  // namespace game
