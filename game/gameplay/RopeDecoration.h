#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/gameplay/RopeDecorationSetup.h"

namespace game {

// Dresses the links of the Rope on the same object in the look of its skin (leaves of a liana, the twist
// of hemp, the insulators of a wire): copies of the skin's decoration become children of its links, so they
// swing and fall with them. Purely visual: the copies carry no colliders and the links keep their bodies.
class RopeDecoration : public engine::Component {
    ENGINE_TYPE(RopeDecoration, engine::Component)

public:
    std::vector<RopeDecorationSetup> decorations;

    // After the rope has built its links when it woke.
    void Start() override;

    int PieceCount() const { return pieceCount; }

    static void DeclareFields(engine::FieldList<RopeDecoration>& f);

private:
    int pieceCount = 0;
};

}  // namespace game
