/*
 * Adds two things to the inherited trip: an optional start at the midpoint, and a turn on trigger
 * contact. The turn flips only moveForward, leaving progress alone, so the path continues without
 * a jump.
 */
#include "game/props/MoverRebound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeDefinition.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace game {

ENGINE_DEFINE_TYPE(MoverRebound)

void MoverRebound::DeclareFields(engine::FieldList<MoverRebound>& f) {
    f("axis", &MoverRebound::axis)("startInCenter", &MoverRebound::startInCenter)(
        "reboundCheckLayer", &MoverRebound::reboundCheckLayer);
}

glm::vec3 MoverRebound::AxisDirection() const {
    return axis == Axis::X ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
}

// The first trip then runs from the midpoint back to the start, where it pauses and turns.
void MoverRebound::BeforeFirstWait() {
    if (!startInCenter) return;
    progress = 0.5f;
    transform().SetPosition(PositionAt(progress));
}

void MoverRebound::OnTriggerEnter(engine::Collider& other) {
    // Usable() stays false until Start has accepted executionTime, so earlier contacts change
    // nothing.
    if (!Usable() || !reboundCheckLayer.Contains(other.gameObject().Layer())) return;
    const double now = world().GetTime().TimeSeconds();
    // After a turn at 3.0 s, a contact at 3.4 s is ignored and one at 3.5 s turns it again.
    if (now - lastTime < kReboundInterval) return;
    lastTime = now;
    moveForward = !moveForward;
}

}  // namespace game
