#pragma once

#include "game/props/Axis.h"
#include "game/props/MoverBase.h"

namespace game {

// Slides its object back and forth along a world axis, pausing at both ends (MoverBase gives the timing).
class Mover final : public MoverBase {
    ENGINE_TYPE(Mover, MoverBase)

public:
    game::Axis axis = game::Axis::X;

    static void DeclareFields(engine::FieldList<Mover>& f);

protected:
    glm::vec3 AxisDirection() const override { return game::AxisDirection(axis); }
};

}  // namespace game
